/*
 * Holds the checks and conversions that the showcase dialogs and commands share: whether the
 * validity period is set, and the question loop that lets the user fill it in; the order of rows
 * by track name; and the reading and writing of whole numbers, German-form reals and
 * day.month.year dates. The occasion functions map between stored texts and radio items, so
 * OccasionItem followed by OccasionForItem returns any offered occasion unchanged.
 */
#include "showcaserules.h"

#include "model/track.h"
#include "model/dataset.h"
#include "model/dialogs.h"

#include <QRegularExpression>

namespace ShowcaseRules {

QString ShowcasePageCaption()
{
    return TOVDataSet::ShowcasePageName;
}

bool IsRangeValueDefined(const QString &value)
{
    const QString v = value.trimmed();
    // E.g. " 0 " is undefined, while "00" counts as defined.
    return !v.isEmpty() && v != QLatin1String("(leer)") && v != QLatin1String("0");
}

bool IsPeriodDefined(const TOVShowCase &order)
{
    return IsRangeValueDefined(order.OrderRangeFrom) && IsRangeValueDefined(order.OrderRangeTo);
}

QStringList ValidityQuestion(bool forSave)
{
    QStringList lines{QStringLiteral("In der Vitrinenangabe ist kein Gültigkeitszeitraum definiert !"), QString()};
    if (forSave)
        lines << QStringLiteral("Es kann erst gespeichert werden,")
              << QStringLiteral("nachdem ein Gültigkeitszeitraum eingerichtet wurde. ") << QString();
    lines << QStringLiteral("Wollen Sie die Änderung jetzt vornehmen ?");
    return lines;
}

bool CheckShowcaseValidityPeriod(const TOVShowCase *order, const QString &pageCaption, bool testPage, bool forSave,
                                 const std::function<bool()> &editOrder)
{
    // Changing to any page but the showcase page is always allowed.
    if (testPage && pageCaption != ShowcasePageCaption() && !forSave)
        return true;
    if (!order)
        return false;
    if (IsPeriodDefined(*order))
        return true;
    // Answering no, or the dialog closing without OK, ends the test as failed.
    if (Dialogs().Message(TMsgKind::Information, ValidityQuestion(forSave), mbYes | mbNo) != mbYes)
        return false;
    if (!editOrder || !editOrder())
        return false;
    // The same order is checked again, so the question repeats until the period is set, the user
    // declines or the dialog is cancelled.
    return CheckShowcaseValidityPeriod(order, pageCaption, testPage, forSave, editOrder);
}

namespace {
struct TRowKey {
    bool HasNumber;
    qint64 Number;
    QString Rest;
};

TRowKey RowKey(const QString &gleis)
{
    // Blanks are removed first, so "5 b" and "5b" give the same key; the rest is lowercased with
    // every digit removed, e.g. "5B" gives rest "b".
    QString compact = gleis;
    compact.remove(QLatin1Char(' '));
    const bool hasNumber = compact.contains(QRegularExpression(QStringLiteral("[0-9]")));
    QString rest = compact.toLower();
    rest.remove(QRegularExpression(QStringLiteral("[0-9]")));
    return {hasNumber, hasNumber ? TrackSortNumber(compact) : 0, rest};
}
} // namespace

bool RowLessThan(const TOVShowCaseRows *a, const TOVShowCaseRows *b)
{
    const TRowKey ka = RowKey(a->Gleis), kb = RowKey(b->Gleis);
    // Tracks containing a digit come before those without. When TrackSortNumber gives both the
    // same number, the rest decides, so "5" (rest "") sorts before "5a" (rest "a").
    if (ka.HasNumber != kb.HasNumber)
        return ka.HasNumber;
    if (ka.Number != kb.Number)
        return ka.Number < kb.Number;
    return ka.Rest < kb.Rest;
}

void SortRows(TOVShowCase &order)
{
    order.Rows.Sort(RowLessThan);
}

QString FilterPositiveNumber(const QString &text)
{
    // Only a count that cannot be one goes; any other text stays, so that
    // applying names the real fault (no whole number) instead of a missing value.
    int value = 0;
    // E.g. "0" and " -3 " become empty, " 12 " becomes "12", and "abc" stays "abc".
    return ReadWholeNumber(text, value) && value <= 0 ? QString() : text.trimmed();
}

bool ReadWholeNumber(const QString &text, int &value)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    const QString t = text.trimmed();
    if (!whole.match(t).hasMatch())
        return false;
    bool ok = false;
    // The pattern allows any number of digits, so toInt still has to catch overflow such as
    // "99999999999"; value is written only on success.
    const int v = t.toInt(&ok);
    if (ok)
        value = v;
    return ok;
}

bool ReadLocaleReal(const QString &text, double &value)
{
    static const QRegularExpression real(QStringLiteral("^[+-]?[0-9]+(,[0-9]+)?$"));
    const QString t = text.trimmed();
    if (!real.match(t).hasMatch())
        return false;
    bool ok = false;
    const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok)
        value = v;
    return ok;
}

QString FormatLocaleReal(double value)
{
    // At most 15 significant digits; 1189 gives "1189" and 841.5 gives "841,5".
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

QDate ParsePeriodDate(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})$"));
    const auto m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // QDate rejects days that do not exist, so "31.02.2024" matches the pattern but yields an
    // invalid date.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

bool PeriodEndsBeforeStart(const QString &from, const QString &to)
{
    const QDate a = ParsePeriodDate(from), b = ParsePeriodDate(to);
    // Unreadable dates and equal dates both pass.
    return a.isValid() && b.isValid() && b < a;
}

QString PeriodOrderMessage()
{
    return QStringLiteral("Das Ende des Gültigkeitszeitraums liegt vor seinem Beginn !");
}

QString OccasionForItem(int item)
{
    switch (item) {
    case 1: return QStringLiteral("EVU");
    case 2: return QStringLiteral("Sonstiges");
    // Every item other than 1 and 2, -1 included, gives "Fahrplanwechsel"; StoreHeader does not
    // call this for -1.
    default: return QStringLiteral("Fahrplanwechsel");
    }
}

int OccasionItem(const QString &occasion)
{
    if (occasion.isEmpty() || occasion == QLatin1String("Fahrplanwechsel"))
        return 0;
    if (occasion == QLatin1String("EVU"))
        return 1;
    if (occasion == QLatin1String("Sonstiges"))
        return 2;
    return -1;
}

} // namespace ShowcaseRules
