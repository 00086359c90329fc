/*
 * Builds, copies and edits a train's head data, and reads its objects and remark lines. The
 * stored-data constructor and SetAll fill the head fields in one go and pass the four widths
 * through SetWidths. CopyHead and CopyWhole make new trains; CopyWhole also clones each object
 * with a pointer to the copy. WaggonAtColumn and the remark functions only read or rewrite this
 * train's own fields.
 */
#include "train.h"

#include "blanks.h"

TOVTrain::TOVTrain() = default;

TOVTrain::TOVTrain(const TStored &s, TOwnedList<TOVWaggon> waggons, const TTrainWidths &widths)
    : Time(s.Time), Type(s.Type), TrainTypeIndex(s.TrainTypeIndex), No(s.No), Type2(s.Type2), No2(s.No2),
      Type3(s.Type3), No3(s.No3), Type4(s.Type4), No4(s.No4), LH(s.LH), Name(s.Name), Anno(s.Anno),
      AnnoRawData(s.AnnoRawData), Dest(s.Dest), DestVia(s.DestVia),
      TrainBeginIndex(s.TrainBeginIndex == -1 ? 7 : s.TrainBeginIndex), TrainAlignment(s.TrainAlignment),
      SecondDestination(s.SecondDestination), ThirdFourthDestination(s.ThirdFourthDestination),
      Waggons(std::move(waggons))
{
    SetWidths(widths);
}

std::unique_ptr<TOVTrain> TOVTrain::CopyHead(const TOVTrain &source)
{
    // GridRow, ImportMark, the objects and the current object are not copied, so they keep the
    // defaults of a new train.
    auto copy = std::make_unique<TOVTrain>();
    copy->Time = source.Time;
    copy->Type = source.Type;
    copy->TrainTypeIndex = source.TrainTypeIndex;
    copy->No = source.No;
    copy->Type2 = source.Type2;
    copy->No2 = source.No2;
    copy->Type3 = source.Type3;
    copy->No3 = source.No3;
    copy->Type4 = source.Type4;
    copy->No4 = source.No4;
    copy->Name = source.Name;
    copy->Anno = source.Anno;
    copy->AnnoRawData = source.AnnoRawData;
    copy->Dest = source.Dest;
    copy->DestVia = source.DestVia;
    copy->TrainBeginIndex = source.TrainBeginIndex;
    copy->LH = source.LH;
    copy->SecondDestination = source.SecondDestination;
    copy->ThirdFourthDestination = source.ThirdFourthDestination;
    copy->SetWidths(source.Widths());
    copy->TrainAlignment = source.TrainAlignment;
    return copy;
}

std::unique_ptr<TOVTrain> TOVTrain::CopyWhole() const
{
    // TrainBeginIndex, TrainAlignment, ImportMark and GridRow are left out of this copy, so they
    // stay at their defaults of 7, -1, empty and 0.
    auto copy = std::make_unique<TOVTrain>();
    copy->Time = Time;
    copy->Type = Type;
    copy->TrainTypeIndex = TrainTypeIndex;
    copy->No = No;
    copy->Type2 = Type2;
    copy->No2 = No2;
    copy->Type3 = Type3;
    copy->No3 = No3;
    copy->Type4 = Type4;
    copy->No4 = No4;
    copy->LH = LH;
    copy->Name = Name;
    copy->Anno = Anno;
    copy->AnnoRawData = AnnoRawData;
    copy->SecondDestination = SecondDestination;
    copy->ThirdFourthDestination = ThirdFourthDestination;
    copy->Dest = Dest;
    copy->DestVia = DestVia;
    copy->SetWidths(Widths());
    for (const TOVWaggon *object : Waggons)
        copy->Waggons.Append(object->Clone(copy.get()));
    return copy;
}

bool TOVTrain::SetAll(const QString &importMark, const QString &time, const QString &type, int trainTypeIndex,
                      const QString &no, const QString &type2, const QString &no2, const QString &type3,
                      const QString &no3, const QString &type4, const QString &no4, const QString &lh,
                      const QString &name, const QString &anno, const QString &annoRawData, const QString &dest,
                      const QStringList &destVia, const TTrainWidths &widths)
{
    // SetAll leaves the grid row, begin index, alignment, destination flags and objects as they
    // were, and always returns true.
    ImportMark = importMark;
    Time = time;
    Type = type;
    TrainTypeIndex = trainTypeIndex;
    No = no;
    Type2 = type2;
    No2 = no2;
    Type3 = type3;
    No3 = no3;
    Type4 = type4;
    No4 = no4;
    LH = lh;
    Name = name;
    Anno = anno;
    AnnoRawData = annoRawData;
    Dest = dest;
    DestVia = destVia;
    SetWidths(widths);
    return true;
}

void TOVTrain::SetWidths(const TTrainWidths &widths)
{
    LongWaggonWidth = widths.LongWaggon;
    ShortWaggonWidth = widths.ShortWaggon;
    ShortSplitterWidth = widths.ShortSplitter;
    LongSplitterWidth = widths.LongSplitter;
}

TTrainWidths TOVTrain::Widths() const
{
    return {LongWaggonWidth, ShortWaggonWidth, ShortSplitterWidth, LongSplitterWidth};
}

TOVWaggon *TOVTrain::WaggonAtColumn(int column) const
{
    // The scan stops at the first object past `column`, so it relies on Waggons being sorted by
    // ascending column. With objects at 7 and 9, a search for column 8 stops at 9 and finds
    // nothing.
    for (TOVWaggon *waggon : Waggons) {
        if (waggon->GridCol == column)
            return waggon;
        if (waggon->GridCol > column)
            return nullptr;
    }
    return nullptr;
}

QStringList TOVTrain::AnnoLines() const
{
    // "a\nb\n" splits into "a", "b" and "", and the last piece is dropped. An empty Anno gives one
    // empty piece, and so no lines at all.
    QStringList lines = Anno.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void TOVTrain::TrimAnno()
{
    QStringList lines = AnnoLines();
    // Going backwards keeps the indices of the lines not yet checked valid while lines are
    // removed.
    for (int i = lines.size() - 1; i >= 0; --i)
        if (TrimText(lines[i]).isEmpty())
            lines.removeAt(i);
    // Only a named train is held to four lines, and the excess is cut from the end: five lines
    // under a name keep the first four.
    if (!TrimText(Name).isEmpty())
        while (lines.size() > 4)
            lines.removeLast();
    // Every kept line, the last one included, ends with a line feed, and AnnoLines drops the empty
    // piece after it again when reading.
    QString result;
    for (const QString &line : std::as_const(lines))
        result += TrimText(line) + QLatin1Char('\n');
    Anno = result;
}
