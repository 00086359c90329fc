#pragma once

#include "ovmain.h"

#include <QList>
#include <QPair>
#include <QString>

// The fixed vocabulary of train objects: wagon classes, amenity symbol letters
// and locomotive codes. Each code is also the letter that draws its symbol in
// the pictogram font.

struct TWaggonClass {
    QString Text; // entry of the wagon dialog's class list
    QChar Code;
    QString ColorKey; // colour key of the configuration, empty when none
    bool TwoColors;
    int WaggonAlign; // set on storing; -1 leaves WaggonAlign as it is
};
// In the order of the wagon dialog's class list.
const QList<TWaggonClass> &WaggonClasses();

// The amenity letters in the order the dialogs list them.
inline const QString AmenityLetters = QStringLiteral("pADlymxBnocgfdhbaCGHIJkew{}Z");
// The "runs not daily" mark; stands in Symbols as a blank followed by U.
inline constexpr QChar NotDailyMark = QLatin1Char('U');

// Text of an amenity letter. An unknown letter shows the information box
// "Unbekanntes Zeichen aus den Daten: " + letter and gives the empty text.
QString SymbolText(QChar letter);
// The letter of an amenity text, or the empty text.
QString SymbolLetter(const QString &text);
// The items of a symbol list: each amenity's text with its letter, in dialog order.
QList<QPair<QString, QChar>> SymbolListItems();
// Print priority of a letter, 0 when it has none.
quint16 SymbolPriority(const QList<TPictoPrio> &priorities, QChar letter);

struct TLocoType {
    QChar Code;
    QString Text; // entry of the locomotive dialog's list; empty for the direction marks
    int Columns;  // grid columns the object takes
};
// In the order of the locomotive dialog's list, then the two direction marks.
const QList<TLocoType> &LocoTypes();
// The stored Type of the direction marks. The left one is kept as the grid's
// markup writes it, so a cell text and a Type compare equal; it shows as "<".
inline const QString LeftMarkType = QStringLiteral("&lt;");
inline const QString RightMarkType = QStringLiteral(">");
// The Type an object of this entry is stored with ("&lt;" for the left mark).
QString StoredLocoType(const TLocoType &loco);
// How a Type reads for the user and on the poster: "<" for the left mark,
// every other Type as it is.
QString DisplayLocoType(const QString &type);
// The entry of an object's Type, the left mark found under both spellings;
// null when the Type is no locomotive or mark.
const TLocoType *FindLocoType(const QString &type);
// Text of a locomotive code; empty when it has none.
QString LocoText(QChar code);
// Code of a locomotive text; a null QChar when none.
QChar LocoCode(const QString &text);
