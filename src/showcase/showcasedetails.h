#pragma once

#include "model/showcase.h"

#include <QString>
#include <QStringList>

#include <memory>

// The decisions of the small showcase dialogs: the order-header dialog
// (order number, order kind, validity dates, additional collective poster),
// the row dialog bound to a row of the showcase page, and the typed date.
namespace ShowcaseDetails {

// "Datum auswählen": the caption of a date button without a date.
QString NoDateCaption();
QStringList OrderKindItems();

// The controls of the order-header dialog as texts.
struct TPartNumberFields {
    QString PartNumber;
    QString Exemplar; // cbExemplar, "1" to "8" or empty
    QString Height1, Width1;
    QString Showcase; // cbShowcase
    QString ArtOrder; // cbArtOrder item text
    QString Height2, Width2;
    bool Extra = false;
    QString Date1 = NoDateCaption(), Date2 = NoDateCaption();
};
// The dialog's fields from the order (FormShow).
TPartNumberFields LoadPartNumber(const TOVShowCase *order);
// Stores the fields into the order, creating one when none exists. Each
// failure shows its message and returns false; the values stored before the
// failing one stay. Nothing is stored when the period ends before it starts.
bool StorePartNumber(const TPartNumberFields &fields, std::unique_ptr<TOVShowCase> &order);

// The controls of the row dialog as texts.
struct TShowcaseFormatFields {
    QString Track;
    QString Height1, Width1, Height2, Width2;
    int ShowCaseType = 1; // the selected radio button, 1 to 4
    QString TvxCount = QStringLiteral("1");
    bool PrintTrack = false;
};
// The row bound to grid row `pageRow`, or none.
TOVShowCaseRows *RowForPage(const TOVShowCase *order, int pageRow);
TShowcaseFormatFields LoadShowcaseFormat(const TOVShowCaseRows *row);
// Stores the fields as a row bound to `pageRow`: the bound row is updated, or
// a new row appended (an order is created when none exists). An empty or
// unreadable size shows its message; nothing is stored then.
bool StoreShowcaseFormat(const TShowcaseFormatFields &fields, int pageRow, std::unique_ptr<TOVShowCase> &order);
// "&Zeile löschen": deletes the row bound to `pageRow`.
bool DeleteShowcaseFormat(TOVShowCase *order, int pageRow);

// Warns when the visible size exceeds the whole size (both whole numbers;
// other texts are ignored). `height` chooses the wording.
void CheckVisibleSize(const QString &visible, const QString &whole, bool height);

// Validates a typed date such as "08.Jan 2005"; returns it unchanged, or an
// empty text after the error box when the month is unknown or the day does
// not exist.
QString ValidateTypedDate(const QString &text);

} // namespace ShowcaseDetails
