/*
 * Converts a showcase order to and from the text fields of its dialogs. Load functions turn order
 * or row values into strings and replace out-of-range values with defaults. Store functions parse
 * the strings back and stop at the first bad entry, showing an error through Dialogs and returning
 * false. StorePartNumber checks the period before touching the order, while StoreShowcaseFormat
 * parses everything into a temporary row before writing. Both create the order when there is none.
 * RowForPage ties a page row to its order row for loading, storing and deleting.
 */
#include "showcasedetails.h"

#include "showcaserules.h"

#include "model/dialogs.h"

#include <QDate>
#include <QRegularExpression>

namespace ShowcaseDetails {

QString NoDateCaption()
{
    return QStringLiteral("Datum auswählen");
}

QStringList OrderKindItems()
{
    return {QStringLiteral("Alle Gleise bestellen (Normalfall bei Fahrplanumstellung)"),
            QStringLiteral("Nur markierte, komplette Gleise nachbestellen"),
            QStringLiteral("Nur markierte, einzelne Züge nachbestellen"),
            QStringLiteral("Nur Tavolex mit allen Zügen von allen Gleisen")};
}

namespace {
const QStringList Months{QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MÄR"), QStringLiteral("APR"),
                         QStringLiteral("MAI"), QStringLiteral("JUN"), QStringLiteral("JUL"), QStringLiteral("AUG"),
                         QStringLiteral("SEP"), QStringLiteral("OKT"), QStringLiteral("NOV"), QStringLiteral("DEZ")};

QString DateOf(const QString &caption)
{
    // The placeholder caption counts as no date.
    return caption == NoDateCaption() ? QString() : caption;
}

// The day a typed date names, invalid when it does not exist.
QDate TypedDate(const QString &text)
{
    // Example "08.Jan 2005": day 8; "Jan" is uppercased to "JAN", found at index 0, giving month
    // 1; year 2005. A month not in the list gives month 0 and an invalid date. So does a day that
    // does not exist, such as 31.FEB.
    static const QRegularExpression form(QStringLiteral("^\\s*([0-9]{1,2})\\.(\\S{3})\\s+([0-9]{4})\\s*$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return {};
    const int month = Months.indexOf(m.captured(2).toUpper()) + 1;
    return month > 0 ? QDate(m.captured(3).toInt(), month, m.captured(1).toInt()) : QDate();
}
} // namespace

TPartNumberFields LoadPartNumber(const TOVShowCase *order)
{
    TPartNumberFields f;
    if (!order)
        return f;
    f.PartNumber = order->PartNumber;
    // Counts outside 1 to 8 are shown as an empty field.
    f.Exemplar = order->Specimens >= 1 && order->Specimens <= 8 ? QString::number(order->Specimens) : QString();
    f.Height1 = ShowcaseRules::FormatLocaleReal(order->PaperFormat_Height);
    f.Width1 = ShowcaseRules::FormatLocaleReal(order->PaperFormat_Width);
    f.Showcase =
        order->ShowCaseCount >= 1 && order->ShowCaseCount <= 8 ? QString::number(order->ShowCaseCount) : QString();
    f.Height2 = ShowcaseRules::FormatLocaleReal(order->VisiblePaperFormat_Height);
    f.Width2 = ShowcaseRules::FormatLocaleReal(order->VisiblePaperFormat_Width);
    // An order kind that is not one of the offered items shows as the first item.
    f.ArtOrder = OrderKindItems().contains(order->OrderKind) ? order->OrderKind : OrderKindItems().first();
    f.Extra = order->ExtraOrder;
    // A blank date leaves the field's default in place.
    if (!order->OrderRangeFrom.trimmed().isEmpty())
        f.Date1 = order->OrderRangeFrom;
    if (!order->OrderRangeTo.trimmed().isEmpty())
        f.Date2 = order->OrderRangeTo;
    return f;
}

bool StorePartNumber(const TPartNumberFields &fields, std::unique_ptr<TOVShowCase> &order)
{
    // Both dates must be valid before they are compared; equal dates pass. The check runs before
    // the order is created, so a reversed period leaves the order untouched.
    const QDate from = TypedDate(DateOf(fields.Date1)), to = TypedDate(DateOf(fields.Date2));
    if (from.isValid() && to.isValid() && to < from) {
        Dialogs().Error({ShowcaseRules::PeriodOrderMessage()});
        return false;
    }
    if (!order)
        order = std::make_unique<TOVShowCase>();
    // Fields are written in order, so when a later field fails, the earlier ones are already
    // stored.
    TOVShowCase &o = *order;
    o.PartNumber = fields.PartNumber;
    const auto real = [](const QString &text, double &target, const char *message) {
        // A blank size keeps the value the order already has.
        if (text.trimmed().isEmpty())
            return true;
        if (!ShowcaseRules::ReadLocaleReal(text, target)) {
            Dialogs().Error({QString::fromUtf8(message)});
            return false;
        }
        return true;
    };
    // A blank copy count keeps the old value. Zero or a negative number is refused.
    if (!fields.Exemplar.trimmed().isEmpty()) {
        int value = 0;
        if (!ShowcaseRules::ReadWholeNumber(fields.Exemplar, value) || value <= 0) {
            Dialogs().Error({QStringLiteral("Fehler in der Eingabe der Exemplaranzahl !")});
            return false;
        }
        o.Specimens = value;
    }
    if (!real(fields.Height1, o.PaperFormat_Height, "Fehler in der Eingabe der Papier - Höhe !")
        || !real(fields.Width1, o.PaperFormat_Width, "Fehler in der Eingabe der Papier - Breite !"))
        return false;
    int showcases = 0;
    // A count that does not read as a whole number keeps the old value, and no error is shown.
    if (ShowcaseRules::ReadWholeNumber(fields.Showcase, showcases))
        o.ShowCaseCount = showcases;
    if (!fields.ArtOrder.isEmpty())
        o.OrderKind = fields.ArtOrder;
    if (!real(fields.Height2, o.VisiblePaperFormat_Height, "Fehler in der Eingabe der sichtbare Papier - Höhe !")
        || !real(fields.Width2, o.VisiblePaperFormat_Width, "Fehler in der Eingabe der sichtbaren Papier - Breite !"))
        return false;
    o.ExtraOrder = fields.Extra;
    // DateOf turns the placeholder caption into an empty date.
    o.OrderRangeFrom = DateOf(fields.Date1);
    o.OrderRangeTo = DateOf(fields.Date2);
    return true;
}

TOVShowCaseRows *RowForPage(const TOVShowCase *order, int pageRow)
{
    // The first row with a matching page row wins, and a null order gives null.
    if (order)
        for (TOVShowCaseRows *row : order->Rows)
            if (row->PageRow == pageRow)
                return row;
    return nullptr;
}

TShowcaseFormatFields LoadShowcaseFormat(const TOVShowCaseRows *row)
{
    TShowcaseFormatFields f;
    if (!row)
        return f;
    f.Track = row->Gleis;
    f.Height1 = ShowcaseRules::FormatLocaleReal(row->PaperFormat_Height);
    f.Width1 = ShowcaseRules::FormatLocaleReal(row->PaperFormat_Width);
    f.Height2 = ShowcaseRules::FormatLocaleReal(row->ShownPaperFormat_Height);
    f.Width2 = ShowcaseRules::FormatLocaleReal(row->ShownPaperFormat_Width);
    // Types outside 1 to 4 show as 1, and a count of 0 shows as "1".
    f.ShowCaseType = row->ShowCaseType >= 1 && row->ShowCaseType <= 4 ? row->ShowCaseType : 1;
    f.TvxCount = row->CountKantorix != 0 ? QString::number(row->CountKantorix) : QStringLiteral("1");
    f.PrintTrack = row->Reprint;
    return f;
}

bool StoreShowcaseFormat(const TShowcaseFormatFields &fields, int pageRow, std::unique_ptr<TOVShowCase> &order)
{
    TOVShowCaseRows values;
    const struct {
        const QString *Text;
        double *Target;
        const char *Message;
    } sizes[] = {
        {&fields.Height1, &values.PaperFormat_Height, "Fehler in der Eingabe der Papier - Höhe !"},
        {&fields.Width1, &values.PaperFormat_Width, "Fehler in der Eingabe der Papier - Breite !"},
        {&fields.Height2, &values.ShownPaperFormat_Height, "Fehler in der Eingabe der sichtbaren Papier - Höhe !"},
        {&fields.Width2, &values.ShownPaperFormat_Width, "Fehler in der Eingabe der sichtbaren Papier - Breite !"},
    };
    // All four sizes are parsed into the temporary row, so a bad one leaves the order unchanged.
    // Unlike StorePartNumber, blank text also goes to ReadLocaleReal.
    for (const auto &size : sizes)
        if (!ShowcaseRules::ReadLocaleReal(*size.Text, *size.Target)) {
            Dialogs().Error({QString::fromUtf8(size.Message)});
            return false;
        }
    int count = 0;
    // The count must read as a whole number greater than zero.
    if (!ShowcaseRules::ReadWholeNumber(fields.TvxCount, count) || count <= 0) {
        Dialogs().Error({QStringLiteral("Fehler in der Eingabe der Exemplaranzahl !")});
        return false;
    }
    values.Gleis = fields.Track;
    values.ShowCaseType = fields.ShowCaseType >= 1 && fields.ShowCaseType <= 4 ? fields.ShowCaseType : 1;
    values.CountKantorix = count;
    values.Reprint = fields.PrintTrack;
    values.PageRow = pageRow;
    // An order is created first so that the row has one to belong to.
    if (!order)
        order = std::make_unique<TOVShowCase>();
    // An existing row keeps the owner, material, order flag, collective flag and language, which
    // this dialog does not show, and is then overwritten as a whole.
    if (TOVShowCaseRows *bound = RowForPage(order.get(), pageRow)) {
        // Values this dialog does not show stay with the row.
        values.Owner = bound->Owner;
        values.Material = bound->Material;
        values.Order = bound->Order;
        values.CompleteTrack = bound->CompleteTrack;
        values.Language = bound->Language;
        *bound = values;
    } else {
        order->AddRow(values);
    }
    return true;
}

bool DeleteShowcaseFormat(TOVShowCase *order, int pageRow)
{
    TOVShowCaseRows *row = RowForPage(order, pageRow);
    if (!row)
        return false;
    // The row is removed by its index in the order's rows.
    order->Rows.Delete(order->Rows.IndexOf(row));
    return true;
}

void CheckVisibleSize(const QString &visible, const QString &whole, bool height)
{
    // A blank visible size is not checked.
    if (visible.trimmed().isEmpty())
        return;
    int v = 0, w = 0;
    if (!ShowcaseRules::ReadWholeNumber(visible, v))
        return;
    // A whole size that cannot be read skips the check. A blank whole size counts as 0, so a
    // visible "500" with a blank whole size warns, because 500 > 0.
    if (!whole.trimmed().isEmpty() && !ShowcaseRules::ReadWholeNumber(whole, w))
        return;
    if (v > w)
        Dialogs().Warning(
            {height ? QStringLiteral("WARNUNG: Die sichtbare Papierhöhe ist größer als die gesamte Papierhöhe!")
                    : QStringLiteral("WARNUNG: Die sichtbare Papierbreite ist größer als die gesamte Papierbreite!")});
}

QString ValidateTypedDate(const QString &text)
{
    // A valid date comes back unchanged; otherwise an error with an example is shown and an empty
    // string is returned.
    if (TypedDate(text).isValid())
        return text;
    Dialogs().Error({QStringLiteral("Kein gültiges Datum !"), QString(), QStringLiteral("Beispiel: \"08.Jan 2005\"")});
    return {};
}

} // namespace ShowcaseDetails
