/*
 * Moves data between the objects and trains of the active track and the editing dialogs, and holds
 * the small rules those dialogs use. Each Exchange method takes a mode: Load copies fields of the
 * train or object at a grid cell into the dialog, Store writes them back and has the presenter
 * redraw the train's row, or rebuild the track when a time change reorders it. Objects and trains
 * are found through the grid positions stored on them, so the lookups depend on the last build
 * having set those positions. Free helpers normalize time entries, check train numbers, turn track
 * captions into rename text, build track range texts, and copy a cell into the zoom grid with its
 * font sizes scaled.
 */
#include "dialogexchange.h"

#include "datatogrid.h"
#include "gridmodel.h"
#include "wagoneditor.h"

#include "model/ovmain.h"
#include "model/track.h"
#include "model/vocabulary.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <exception>

// Null when no track is active; otherwise the track's own row lookup decides which train is
// returned.
TOVTrain *TDialogExchange::TrainOfRow(const TPageControl &pages, int row) const
{
    const TOVTrack *track = Presenter.ActiveTrack(pages);
    return track ? track->TrainAtGridRow(row) : nullptr;
}

// Linear search of every object of every train on the active track for the stored position (row,
// col); the first match wins. trainOut is written only on a match, so callers preset it.
TOVWaggon *TDialogExchange::ObjectAt(const TPageControl &pages, int row, int col, TOVTrain **trainOut) const
{
    const TOVTrack *track = Presenter.ActiveTrack(pages);
    if (!track)
        return nullptr;
    for (TOVTrain *train : track->Trains)
        for (TOVWaggon *object : train->Waggons)
            if (object->GridRow == row && object->GridCol == col) {
                if (trainOut)
                    *trainOut = train;
                return object;
            }
    return nullptr;
}

// Redraws at the train's stored GridRow; does nothing when no track is active or the track has no
// grid.
void TDialogExchange::Redraw(const TPageControl &pages, TOVTrain &train)
{
    if (const TOVTrack *track = Presenter.ActiveTrack(pages))
        if (TGridModel *grid = TOVDataToGrid::GridOf(*track))
            Presenter.RedrawTrain(*grid, train, train.GridRow);
}

namespace {

// An absent text gives 0, so an unknown stored value selects the dialog list's first entry instead
// of none.
int IndexOr0(const QStringList &list, const QString &text)
{
    const int index = list.indexOf(text);
    return index < 0 ? 0 : index;
}

// The letters of a symbols field into a dialog list; U ticks `notDaily`.
QList<QChar> LoadSymbols(QString &field, const QList<TPictoPrio> &priorities, bool *notDaily)
{
    // Beyond four letters the field is sorted by priority, and the trimmed or sorted result is
    // written back into the field, so a Load also rewrites the object's stored symbols.
    QString letters = field.trimmed();
    if (letters.size() > 4)
        letters = TWagonEditor::SortByPriority(letters, priorities);
    field = letters;
    QList<QChar> items;
    for (const QChar c : letters) {
        if (c == QLatin1Char(' '))
            continue;
        // Only the upper field passes notDaily; there the mark ticks the box and yields no item,
        // and Store adds it back when the box is ticked without days.
        if (notDaily && c == NotDailyMark) {
            *notDaily = true;
            continue;
        }
        // An unknown letter gets an item without text, which stores no letter.
        items << (SymbolText(c).isEmpty() ? QChar() : c);
    }
    return items;
}

// Null items, the unknown letters, are dropped here, so they are lost on Store.
QString StoreSymbols(const QList<QChar> &items)
{
    QString letters;
    for (const QChar c : items)
        if (!c.isNull())
            letters += c;
    return letters;
}

} // namespace

// Returns the type of the train that owns the object, or empty when no object sits at (row, col).
// Exceptions are swallowed, and the type is still returned when the train was found first.
QString TDialogExchange::ExchangeWaggonDialog(int mode, const TPageControl &pages, TWagonEditor &dialog, int row,
                                              int col)
{
    TOVTrain *train = nullptr;
    try {
        TOVWaggon *object = ObjectAt(pages, row, col, &train);
        if (!object)
            return {};
        const QStringList &days = TWagonEditor::WeekdayTexts();
        if (mode == Load) {
            dialog.DestStation = object->DiffDest;
            dialog.WagonNr = object->No;
            // The width choices depend on the settings and the object's length; WidthIndex is -1
            // when there are none.
            dialog.Widths = WidthVariants(Main.Settings, object->Length);
            dialog.WidthIndex = dialog.Widths.isEmpty() ? -1 : IndexOfWidth(dialog.Widths, object->DiffWidthIndex);
            dialog.NotDaily = object->UseLimitation;
            dialog.From = IndexOr0(days, object->FromName());
            dialog.AndOr = IndexOr0(TWagonEditor::AndOrTexts(), object->AndOr);
            dialog.To = IndexOr0(days, object->ToName());
            dialog.ClassIndex = TWagonEditor::ClassIndexOfType(object->Type);
            dialog.Upper = LoadSymbols(object->Symbols, Main.SymbolPriorities, &dialog.NotDaily);
            dialog.Lower = LoadSymbols(object->SymbolsRegio, Main.SymbolPriorities, nullptr);
        } else if (mode == Store) {
            object->DiffDest = dialog.DestStation;
            object->No = dialog.WagonNr;
            // An out-of-range choice leaves both the width index and the width unchanged.
            if (dialog.WidthIndex >= 0 && dialog.WidthIndex < dialog.Widths.size()) {
                const TOVDiffWaggonWidth &width = dialog.Widths.at(dialog.WidthIndex);
                object->DiffWidthIndex = width.Index;
                (object->Length == 1 ? object->ShortWidth : object->LongWidth) = width.Width;
            }
            // An out-of-range list index stores an empty text.
            const auto text = [](const QStringList &list, int index) {
                return index >= 0 && index < list.size() ? list.at(index) : QString();
            };
            object->SetFrom(text(days, dialog.From));
            object->SetAndOr(text(TWagonEditor::AndOrTexts(), dialog.AndOr));
            object->SetTo(text(days, dialog.To));
            object->UseLimitation = dialog.NotDaily;
            // An invalid class index keeps the type; a class with negative WaggonAlign keeps the
            // current orientation.
            if (dialog.ClassIndex >= 0 && dialog.ClassIndex < WaggonClasses().size()) {
                const TWaggonClass &chosen = WaggonClasses().at(dialog.ClassIndex);
                object->Type = QString(chosen.Code);
                if (chosen.WaggonAlign >= 0)
                    object->WaggonAlign = chosen.WaggonAlign;
            }
            object->Symbols = StoreSymbols(dialog.Upper);
            object->SymbolsRegio = StoreSymbols(dialog.Lower);
            // Not daily without days: the poster draws the wavy line.
            if (dialog.NotDaily && dialog.From == 0 && dialog.To == 0) {
                // The mark goes after a space and into Placeholder, so the next Load finds it in
                // Symbols and ticks NotDaily again.
                object->Symbols += QLatin1Char(' ') + QString(NotDailyMark);
                object->Placeholder = QString(NotDailyMark);
                object->UseLimitation = true;
            } else {
                object->Placeholder.clear();
            }
            Redraw(pages, *train);
        }
    } catch (const std::exception &) {
    }
    return train ? train->Type : QString();
}

// Load selects the last loco type with text whose Code equals the object's Type, or -1 when none
// matches. Store accepts only a valid index whose entry has text. Returns false only when no
// object is there or an exception occurs.
bool TDialogExchange::ExchangeLocoDialog(int mode, const TPageControl &pages, int &listIndex, int row, int col)
{
    try {
        TOVTrain *train = nullptr;
        TOVWaggon *object = ObjectAt(pages, row, col, &train);
        if (!object)
            return false;
        const QList<TLocoType> &types = LocoTypes();
        if (mode == Load) {
            listIndex = -1;
            for (int i = 0; i < types.size(); ++i)
                if (!types[i].Text.isEmpty() && object->Type == QString(types[i].Code))
                    listIndex = i;
        } else if (mode == Store && listIndex >= 0 && listIndex < types.size() && !types[listIndex].Text.isEmpty()) {
            object->Type = QString(types[listIndex].Code);
            Redraw(pages, *train);
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool TDialogExchange::ExchangeTimeDialog(int mode, const TPageControl &pages, QString &time, int row)
{
    try {
        if (TOVTrain *train = TrainOfRow(pages, row)) {
            if (mode == Load) {
                time = train->Time;
            } else if (mode == Store) {
                // Compared before assigning, so an unchanged time never reorders the track.
                const bool changed = train->Time != time;
                train->Time = time;
                TOVTrack *track = Presenter.ActiveTrack(pages);
                if (changed && track && MoveToItsTime(*track, *train))
                    return Presenter.RebuildTrack(*track);
                Redraw(pages, *train);
            }
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Moves the train to its place by time, compared as case-insensitive strings. The first loop
// leaves any track whose other trains are out of time order unchanged. The target index counts the
// others not later than the train, so it goes after equal times. Example: the train at index 0 set
// to 09.30 with others 08.00, 09.00, 10.00 gives to = 2, and it is moved from 0 to 2.
bool TDialogExchange::MoveToItsTime(TOVTrack &track, TOVTrain &train)
{
    const auto later = [](const TOVTrain *a, const TOVTrain *b) {
        return a->Time.compare(b->Time, Qt::CaseInsensitive) > 0;
    };
    // A track in an order of the user's own (by number, by hand) keeps it.
    const TOVTrain *previous = nullptr;
    for (const TOVTrain *other : track.Trains) {
        if (other == &train)
            continue;
        if (previous && later(previous, other))
            return false;
        previous = other;
    }
    const int from = track.Trains.IndexOf(&train);
    int to = 0;
    for (const TOVTrain *other : track.Trains)
        if (other != &train && !later(other, &train))
            ++to;
    // from is negative when the train is not on this track.
    if (from < 0 || from == to)
        return false;
    track.Trains.Move(from, to);
    return true;
}

// Four type and number pairs; Load and Store both trim. With no train at the row nothing changes,
// and true is still returned.
bool TDialogExchange::ExchangeTrainNumberDialog(int mode, const TPageControl &pages, TTrainNumberFields &fields,
                                                int row)
{
    try {
        TOVTrain *train = TrainOfRow(pages, row);
        if (!train)
            return true;
        QString *types[4] = {&train->Type, &train->Type2, &train->Type3, &train->Type4};
        QString *numbers[4] = {&train->No, &train->No2, &train->No3, &train->No4};
        for (int i = 0; i < 4; ++i) {
            if (mode == Load) {
                fields.Type[i] = types[i]->trimmed();
                fields.No[i] = numbers[i]->trimmed();
            } else if (mode == Store) {
                *types[i] = fields.Type[i].trimmed();
                *numbers[i] = fields.No[i].trimmed();
            }
        }
        if (mode == Store)
            Redraw(pages, *train);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

namespace TimeField {

// Accepts "H.MM" or "HH.MM" with ASCII digits, the first hour digit possibly blank, and rewrites
// text as "HH.MM"; text is unchanged on failure. Examples: "7.05" becomes " 7.05", then "07.05";
// "24.00" becomes "00.00"; "25.00" is rejected.
bool Normalize(QString &text)
{
    QString field = text;
    // The mask leaves the optional first hour digit blank.
    if (field.size() == 4 && field.at(1) == QLatin1Char('.'))
        field.prepend(QLatin1Char(' '));
    // isDigit accepts non-ASCII digits too; the code check keeps only ASCII ones.
    const auto digit = [&field](int i) { return field.at(i).isDigit() && field.at(i).unicode() < 128; };
    if (field.size() != 5 || field.at(2) != QLatin1Char('.') || !digit(1) || !digit(3) || !digit(4)
        || !(digit(0) || field.at(0) == QLatin1Char(' ')))
        return false;
    const int h = field.left(2).trimmed().toInt();
    const int m = field.mid(3, 2).toInt();
    // A typing error must not turn silently into another time.
    if (h > 24 || m > 59)
        return false;
    QString hours;
    if (h == 24)
        hours = QStringLiteral("00");
    else if (h < 10)
        hours = QLatin1Char('0') + QString(field.at(1));
    else
        hours = field.left(2);
    text = hours + QLatin1Char('.') + field.mid(3, 2);
    return true;
}

QString ConversionMessage(const QString &text)
{
    return QStringLiteral("'") + text
           + QStringLiteral("' ist keine gültige Uhrzeit. Bitte SS.MM zwischen 00.00 und 23.59 eingeben.");
}

} // namespace TimeField

// An empty result means the entries pass. The first number is required; in the other three pairs a
// type without a number is rejected.
QString CheckTrainNumbers(const TTrainNumberFields &fields)
{
    if (fields.No[0].trimmed().isEmpty())
        return QStringLiteral("Die Zugnummer darf nicht leer sein!");
    for (int i = 1; i < 4; ++i)
        if (!fields.Type[i].trimmed().isEmpty() && fields.No[i].trimmed().isEmpty())
            return QStringLiteral("Die Zugnummer darf nicht leer sein!");
    return {};
}

namespace TrackRename {

QString Offered(const QString &caption)
{
    // A caption with "ohne Gleisnummer" loses five characters, any other loses six, the length of
    // the "Gleis " prefix that Accepted adds.
    return caption.contains(QStringLiteral("ohne Gleisnummer")) ? caption.mid(5) : caption.mid(6);
}

QString Accepted(const QString &entry)
{
    const QString name = entry.trimmed();
    // An empty or blank entry gives an empty string rather than a bare prefix.
    return name.isEmpty() ? QString() : QStringLiteral("Gleis ") + name;
}

} // namespace TrackRename

namespace ZoomRules {

double FactorOfPosition(int position)
{
    // Positions 1 to 5 run from 3.5 down to 1.5 in steps of 0.5; any other position gives 2.5.
    switch (position) {
    case 1: return 3.5;
    case 2: return 3.0;
    case 3: return 2.5;
    case 4: return 2.0;
    case 5: return 1.5;
    default: return 2.5;
    }
}

QString ScaleFontSizes(const QString &text, double factor)
{
    // Each quoted "Npt" value is multiplied and truncated, line by line; text between matches is
    // copied unchanged. Examples: "10pt" at 2.5 gives "25pt", "9pt" at 1.5 gives "13pt".
    static const QRegularExpression size(QStringLiteral("\"(\\d+)pt\""));
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        QString scaled;
        int last = 0;
        for (auto it = size.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const int value = static_cast<int>(std::trunc(match.captured(1).toInt() * factor));
            scaled += line.mid(last, match.capturedStart() - last) + QStringLiteral("\"%1pt\"").arg(value);
            last = match.capturedEnd();
        }
        line = scaled + line.mid(last);
    }
    return lines.join(QLatin1Char('\n'));
}

QString FactorText(double factor)
{
    // One decimal place in the user's locale, so the separator may be a comma.
    return QStringLiteral("Vergrösserung:  x") + QLocale().toString(factor, 'f', 1);
}

QString CellCoordText(int col, int row)
{
    if (col == -1 || row == -1)
        return QStringLiteral("Zelle: -/-");
    // The column is shown counted from 1 and the row reduced by 1; column 0, row 2 shows "Zelle:
    // 1/1".
    return QStringLiteral("Zelle: %1/%2").arg(col + 1).arg(row - 1);
}

} // namespace ZoomRules

namespace TrackRange {

QStringList Entries(int layout)
{
    // Layout 1 offers five entries, any other layout six.
    if (layout == 1)
        return {QStringLiteral("links"), QStringLiteral("rechts"), QStringLiteral("vorne"), QStringLiteral("hinten"),
                QStringLiteral("<Abschnitt> - <Abschnitt>")};
    return {QStringLiteral("linker Zugteil"),
            QStringLiteral("rechter Zugteil"),
            QStringLiteral("vorderer Zugteil"),
            QStringLiteral("hinterer Zugteil"),
            QStringLiteral("<Abschnitt> bis <Abschnitt>"),
            QStringLiteral("Gleisabschnitt - <Abschnitt> bis <Abschnitt>")};
}

QString Preview(int layout, int entry, const QString &first, const QString &second)
{
    const QStringList entries = Entries(layout);
    if (entry < 0 || entry >= entries.size())
        return {};
    // Entries 0 to 3 are fixed texts; entry 4 joins the two sections with the layout's separator,
    // for example layout 2 with "A" and "C" gives "A bis C"; entry 5 adds the section prefix.
    if (entry < 4)
        return entries.at(entry);
    if (entry == 4)
        return first + (layout == 1 ? QStringLiteral(" - ") : QStringLiteral(" bis ")) + second;
    return QStringLiteral("Gleisabschnitt ") + first + QStringLiteral(" - ") + second;
}

} // namespace TrackRange

namespace ZoomRules {

QPoint MouseCell(const TGridModel &grid, int col, int row)
{
    // A position outside the grid comes back unchanged.
    if (col < 0 || row < 0 || col >= grid.ColCount() || row >= grid.RowCount())
        return {col, row};
    const QPoint base = grid.BaseCell(col, row);
    // A merged cell maps to its base cell only when both show the same text.
    if (grid.IsMerged(col, row) && grid.CellText(base.x(), base.y()) == grid.CellText(col, row))
        return base;
    return {col, row};
}

void CopyCell(const TGridModel &source, int col, int row, double factor, TGridModel &zoom)
{
    // The zoom grid always shows the copy in its cell (0, 0), so it is made at least one by one.
    if (zoom.RowCount() < 1)
        zoom.SetRowCount(1);
    if (zoom.ColCount() < 1)
        zoom.SetColCount(1);
    const TGridCell &cell = source.Cell(col, row);
    zoom.SetBackground(0, 0, cell.Background);
    if (cell.Picture) {
        // The shared picture is copied before its margin is set, so the source cell's picture
        // keeps its own.
        TCellPicture picture = *cell.Picture;
        picture.Margin = 1;
        zoom.SetPicture(0, 0, std::make_shared<const TCellPicture>(picture));
    } else {
        zoom.SetPicture(0, 0, nullptr);
    }
    zoom.SetCellText(0, 0, ScaleFontSizes(cell.Text, factor));
}

} // namespace ZoomRules
