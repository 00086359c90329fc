#pragma once

#include "model/showcase.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The rules of the showcase order that the dialogs and the commands share:
// the validity period, the row order and how typed numbers are read.
namespace ShowcaseRules {

// Caption of the main window's showcase page.
QString ShowcasePageCaption();

// A period boundary counts as undefined when it is empty, "(leer)" or "0"
// once surrounding blanks are removed.
bool IsRangeValueDefined(const QString &value);
bool IsPeriodDefined(const TOVShowCase &order);

// The question asked when no validity period is defined; the save wording adds
// that saving waits for the period.
QStringList ValidityQuestion(bool forSave);

// The validity test that guards saving and the showcase page. `pageCaption` is
// the caption of the page being changed to when `testPage` is set. `editOrder`
// shows the showcase dialog and returns true when it closed with OK. Without
// an order the test fails without a question.
bool CheckShowcaseValidityPeriod(const TOVShowCase *order, const QString &pageCaption, bool testPage, bool forSave,
                                 const std::function<bool()> &editOrder);

// Sorts the rows by the number found in the track name, names without a
// number last; rows with the same number keep a letter order ("5", "5a", "5b").
void SortRows(TOVShowCase &order);
// The rows in display order (sorted), collective row included.
bool RowLessThan(const TOVShowCaseRows *a, const TOVShowCaseRows *b);

// The text of a number field after leaving it: trimmed; emptied when it is a
// whole number not greater than 0. Other text stays for the apply check.
QString FilterPositiveNumber(const QString &text);
// Reads a whole decimal number; false for anything else (letters, "1.5", "1,5").
bool ReadWholeNumber(const QString &text, int &value);
// Reads a real in the German number form: digits with an optional decimal
// comma. A point is refused, because in that form it groups thousands and
// "12.5" would silently become 125.
bool ReadLocaleReal(const QString &text, double &value);
// A real in general form with a decimal comma ("841,5", "1189").
QString FormatLocaleReal(double value);

// Parses a date as the date picker writes it (day.month.year); an invalid
// QDate for texts that are no existing day.
QDate ParsePeriodDate(const QString &text);
// The period's end lies before its start (both readable dates).
bool PeriodEndsBeforeStart(const QString &from, const QString &to);
QString PeriodOrderMessage();

// Occasion stored by the dialog for the items of its radio group.
QString OccasionForItem(int item);
// The radio item of an occasion: 0 for "Fahrplanwechsel" or empty, 1 "EVU",
// 2 "Sonstiges", -1 for an occasion the dialog does not offer.
int OccasionItem(const QString &occasion);

} // namespace ShowcaseRules
