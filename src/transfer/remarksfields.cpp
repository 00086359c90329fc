/*
 * Moves a train's name and remark text into the five-entry form of the remarks dialog and back,
 * and measures the block those fields would print on the poster. Load and Store are the only
 * members that touch the train; the preview methods work on the fields alone.
 */
#include "transfer/remarksfields.h"

#include "model/train.h"

#include <algorithm>

namespace {

QString WithoutLeadingBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i);
}

} // namespace

TRemarksFields TRemarksFields::Load(const TOVTrain &train)
{
    TRemarksFields fields;
    fields.Name = train.Name;
    const QStringList lines = train.Anno.split(QLatin1Char('\n'));
    for (int i = 0; i < EntryCount && i < lines.size(); ++i)
        fields.Entries[i] = WithoutLeadingBlanks(lines[i]);
    if (!train.AnnoRawData.isEmpty()) {
        fields.RawData = train.AnnoRawData.split(QLatin1Char('\n'));
        // Text ending in a newline splits into a final empty item, which is removed here.
        // Non-empty text always yields at least one item, so last() has one.
        if (fields.RawData.last().isEmpty())
            fields.RawData.removeLast();
    }
    return fields;
}

void TRemarksFields::Store(TOVTrain &train) const
{
    train.Name = Name;
    QString anno;
    // Every entry ends with a newline, empty ones included, and TrimAnno does the dropping.
    for (const QString &entry : Entries)
        anno += entry.trimmed() + QLatin1Char('\n');
    train.Anno = anno;
    train.TrimAnno();
}

QStringList TRemarksFields::PreviewLines() const
{
    QStringList lines;
    if (!Name.isEmpty())
        lines.append(Name);
    for (const QString &entry : Entries)
        if (!entry.isEmpty())
            lines.append(entry);
    return lines;
}

int TRemarksFields::WidestPreviewLine(const TTextWidthFn &widthOf) const
{
    const QStringList lines = PreviewLines();
    // A name plus four entries makes five lines, so that block is measured at size 12.
    const TFontSpec font = RemarkFont(FontSize(static_cast<int>(lines.size())));
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, widthOf(line.trimmed(), font));
    return widest;
}
