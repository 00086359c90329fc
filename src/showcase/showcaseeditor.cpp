/*
 * Edits rows and the header of a showcase order that the dialog owns through the referenced
 * pointer. Select copies a row into Fields and remembers it as Current. Apply reads Fields through
 * ReadEditor and either appends a row or overwrites Current, then sorts and clears; Delete and
 * ResetOrders also end with Clear. LoadHeader and StoreHeader move station, period and occasion
 * between the order and Header, and every refusal sets RedField.
 */
#include "showcaseeditor.h"

#include "showcaserules.h"
#include "showcasetables.h"

#include "model/dialogs.h"

// The position in this list is the language item index: Select stores it in Fields.Language, and
// ReadEditor turns an index back into its text, falling back to "DE" outside the list.
const QStringList TShowcaseEditor::LanguageItems{QStringLiteral("DE"), QStringLiteral("DE/EN"), QStringLiteral("DE/FR"),
                                                 QStringLiteral("DE/EN/FR")};

void TShowcaseEditor::Clear()
{
    Fields = TShowcaseEditorFields();
    // Dropping Current makes the next Apply add a row instead of overwriting the last selected
    // one.
    Current = nullptr;
}

void TShowcaseEditor::Select(TOVShowCaseRows *row)
{
    if (!row) {
        Clear();
        return;
    }
    Current = row;
    Fields.TrackNumber = row->Gleis;
    // Sizes are shown with a decimal comma, so a stored 841.5 appears as "841,5", which ReadEditor
    // refuses until a whole number is typed.
    Fields.FullHeight = ShowcaseRules::FormatLocaleReal(row->PaperFormat_Height);
    Fields.FullWidth = ShowcaseRules::FormatLocaleReal(row->PaperFormat_Width);
    Fields.VisibleHeight = ShowcaseRules::FormatLocaleReal(row->ShownPaperFormat_Height);
    Fields.VisibleWidth = ShowcaseRules::FormatLocaleReal(row->ShownPaperFormat_Width);
    // ShowCaseType 1 to 4 becomes item 0 to 3; other values are clamped, e.g. 0 shows item 0 and 6
    // shows item 3.
    Fields.Vitrine = std::clamp(row->ShowCaseType - 1, 0, 3);
    Fields.Number = QString::number(row->CountKantorix);
    Fields.CompleteTrack = row->CompleteTrack;
    // Any material but "Banner" shows as item 0, and a true Order flag shows as item 0 ("Ja").
    Fields.Material = row->Material == QLatin1String("Banner") ? 1 : 0;
    Fields.Order = row->Order ? 0 : 1;
    // Fields is not reset first, so a language outside LanguageItems leaves the previously shown
    // language item selected.
    const int language = LanguageItems.indexOf(row->Language);
    if (language >= 0)
        Fields.Language = language;
}

void TShowcaseEditor::LoadHeader(const std::function<QString(const QString &)> &lookupStation)
{
    if (!Order)
        return;
    if (!Order->StationName.isEmpty()) {
        // A lookup result that is empty or "0" counts as not found, and the stored name is shown;
        // empty period values leave their header fields as they were.
        const QString found = lookupStation ? lookupStation(Order->StationName) : QString();
        Header.Station = found.isEmpty() || found == QLatin1String("0") ? Order->StationName : found;
    }
    if (!Order->OrderRangeFrom.isEmpty())
        Header.From = Order->OrderRangeFrom;
    if (!Order->OrderRangeTo.isEmpty())
        Header.To = Order->OrderRangeTo;
    // An occasion the dialog does not offer gives -1, and StoreHeader then keeps the stored
    // occasion.
    Header.Occasion = ShowcaseRules::OccasionItem(Order->OrderOccasion);
}

void TShowcaseEditor::SortRows()
{
    if (Order)
        ShowcaseRules::SortRows(*Order);
}

QString TShowcaseEditor::FilterNumber(const QString &text)
{
    return ShowcaseRules::FilterPositiveNumber(text);
}

bool TShowcaseEditor::ReadEditor(TOVShowCaseRows &values)
{
    // A number that is not above 0 is emptied when its field is left; the
    // same holds when the editor is applied without leaving the field.
    // Each number with its name in the refusal and the range it must keep:
    // whole millimetres for the sizes, whole copies for the count.
    const struct {
        TField Field;
        const QString *Text;
        const char *Message;
        const char *Name;
        int Highest;
        const char *Unit;
    } required[] = {
        {TField::FullHeight, &Fields.FullHeight, "Eine Vitrinenhöhe muss angegeben werden !", "Gesamthöhe", 99999,
         "mm"},
        {TField::FullWidth, &Fields.FullWidth, "Eine Vitrinenbreite muss angegeben werden !", "Gesamtbreite", 99999,
         "mm"},
        {TField::VisibleHeight, &Fields.VisibleHeight, "Sichtbare Höhe muss angegeben werden !", "Sichtbare Höhe",
         99999, "mm"},
        {TField::VisibleWidth, &Fields.VisibleWidth, "Sichtbare Breite muss angegeben werden !", "Sichtbare Breite",
         99999, "mm"},
        {TField::Number, &Fields.Number, "Anzahl der Exemplare muss angeben werden !", "Anzahl", 9999, "Stk."},
    };
    // First pass: missing values only, in table order, so the first empty field is the one
    // reported. A count that reads as 0 or less counts as missing, while a size of 0 goes on to
    // the range check.
    int numbers[5] = {};
    for (int i = 0; i < 5; ++i) {
        const QString text = required[i].Text->trimmed();
        const bool number = ShowcaseRules::ReadWholeNumber(text, numbers[i]);
        if (text.isEmpty() || (i == 4 && number && numbers[i] <= 0)) {
            RedField = required[i].Field;
            Dialogs().Error({QString::fromUtf8(required[i].Message)});
            return false;
        }
    }
    // Second pass: each text must be a whole number from 1 to its Highest; e.g. "12,5" as the full
    // width names Gesamtbreite '12,5' and 1 bis 99999 mm. values is written only after both passes
    // succeed.
    for (int i = 0; i < 5; ++i) {
        if (!ShowcaseRules::ReadWholeNumber(*required[i].Text, numbers[i]) || numbers[i] < 1
            || numbers[i] > required[i].Highest) {
            RedField = required[i].Field;
            Dialogs().Error({QStringLiteral("Fehler beim Anlegen der Vitrinen-Bestellung -> Maße prüfen! %1 '%2': "
                                            "bitte eine ganze Zahl von 1 bis %3 %4 eingeben.")
                                 .arg(QString::fromUtf8(required[i].Name), required[i].Text->trimmed())
                                 .arg(required[i].Highest)
                                 .arg(QString::fromUtf8(required[i].Unit))});
            return false;
        }
    }
    values.PaperFormat_Height = numbers[0];
    values.PaperFormat_Width = numbers[1];
    values.ShownPaperFormat_Height = numbers[2];
    values.ShownPaperFormat_Width = numbers[3];
    values.CountKantorix = numbers[4];
    values.ShowCaseType = Fields.Vitrine + 1;
    values.Material = Fields.Material == 1 ? QStringLiteral("Banner") : QStringLiteral("BLF");
    values.Order = Fields.Order == 0;
    values.CompleteTrack = Fields.CompleteTrack;
    values.Language = LanguageItems.value(Fields.Language, LanguageItems.first());
    return true;
}

bool TShowcaseEditor::Apply()
{
    RedField = TField::None;
    // The order is created before any check, so a refused apply can still leave a new order
    // without rows.
    if (!Order)
        Order = std::make_unique<TOVShowCase>();
    TOVShowCaseRows values;
    if (!Current) {
        if (CollectivePage) {
            // Only one collective row is kept: applying a new one while the order already has it
            // stores nothing, clears the editor and reports success.
            if (Order->CollectiveRow()) {
                Clear();
                return true;
            }
            if (!ReadEditor(values))
                return false;
            values.Gleis = TOVShowCase::CollectiveTrack;
            values.CompleteTrack = false;
        } else {
            const QString track = Fields.TrackNumber.trimmed();
            // The track is checked before the numbers, so a missing track is the fault reported
            // first.
            if (track.isEmpty()) {
                RedField = TField::TrackNumber;
                Dialogs().Error({QStringLiteral("Eine gültige Gleissnummer muss angegeben werden !")});
                return false;
            }
            if (!ReadEditor(values))
                return false;
            values.Gleis = track;
        }
        Order->AddRow(values);
    } else {
        if (!ReadEditor(values))
            return false;
        // The whole row is overwritten; only Owner, Reprint and PageRow carry over, and PageRow
        // keeps the row bound to its grid row.
        values.Gleis = CollectivePage ? TOVShowCase::CollectiveTrack : Fields.TrackNumber.trimmed();
        // Values the editor does not show stay with the row.
        values.Owner = Current->Owner;
        values.Reprint = Current->Reprint;
        values.PageRow = Current->PageRow;
        *Current = values;
    }
    // Sorting reorders only the row pointers; Clear then drops Current.
    SortRows();
    Clear();
    return true;
}

bool TShowcaseEditor::Delete()
{
    if (!Current || !Order)
        return false;
    const QString what =
        Current->IsCollective() ? QStringLiteral(" Sammel-TAVO") : QStringLiteral("Gleis ") + Current->Gleis;
    const bool yes = Dialogs().AskYesNo(
        {QStringLiteral("Soll der Vitrinen Eintrag für ") + what + QStringLiteral(" wirklich gelöscht werden ?")});
    bool deleted = false;
    if (yes) {
        // The row is found by its track text, so the first row with the same track as Current is
        // removed. Clear runs whether or not the user agreed, and the result is false when the
        // user declined or no row matched.
        for (int i = 0; i < Order->Rows.Count(); ++i)
            if (Order->Rows[i]->Gleis == Current->Gleis) {
                Order->Rows.Delete(i);
                deleted = true;
                break;
            }
    }
    Clear();
    return deleted;
}

void TShowcaseEditor::ResetOrders()
{
    // Unmarks ordering on every row without asking.
    if (Order)
        for (TOVShowCaseRows *row : Order->Rows)
            row->Order = false;
    Clear();
}

bool TShowcaseEditor::StoreHeader()
{
    RedField = TField::None;
    const auto refuse = [this](TField field, const QString &message) {
        RedField = field;
        Dialogs().Error({message});
        return false;
    };
    // The checks run station, start, end, then the order of the dates; the order is created and
    // written only after all of them pass, so a refusal changes nothing.
    if (Header.Station.trimmed().isEmpty())
        return refuse(TField::StationName, QStringLiteral("Ein Bahnhofsname muss angegeben werden !"));
    if (Header.From.trimmed().isEmpty())
        return refuse(TField::From, QStringLiteral("Ein Datum muss angegeben werden !"));
    if (Header.To.trimmed().isEmpty())
        return refuse(TField::To, QStringLiteral("Ein Datum muss angegeben werden !"));
    // Dates that cannot be read as day.month.year never cause this refusal.
    if (ShowcaseRules::PeriodEndsBeforeStart(Header.From, Header.To))
        return refuse(TField::To, ShowcaseRules::PeriodOrderMessage());
    if (!Order)
        Order = std::make_unique<TOVShowCase>();
    Order->StationName = Header.Station.trimmed();
    Order->OrderRangeFrom = Header.From.trimmed();
    Order->OrderRangeTo = Header.To.trimmed();
    // -1 keeps the occasion already stored.
    if (Header.Occasion >= 0)
        Order->OrderOccasion = ShowcaseRules::OccasionForItem(Header.Occasion);
    return true;
}

QStringList TShowcaseEditor::CollectiveTrackList() const
{
    return ShowcaseTables::CollectiveTracks(Order.get());
}
