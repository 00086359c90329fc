#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TOVTrain;

// The destination texts of a train in one of three layouts: one destination
// with its via stations, or a range text and a destination per train part
// for a train of two or four parts (kept in DestVia).
struct TDestFields {
    enum TLayout { OneDestination, TwoParts, FourParts };
    // A station's name for a code or name, "0" when the list has none.
    using TLookup = std::function<QString(const QString &)>;

    TLayout Layout = OneDestination;
    QString Dest;
    QStringList Via;
    QStringList Parts; // range 1, destination 1, range 2, ... (4 or 8 texts)

    static int PartTexts(TLayout layout) { return layout == TwoParts ? 4 : layout == FourParts ? 8 : 0; }

    static TDestFields Load(const TOVTrain &train);
    // Never sets both part flags; the part layouts leave Dest empty.
    void Store(TOVTrain &train) const;

    // The station's name when the trimmed text is one the list knows,
    // otherwise the text as typed.
    static QString ReplaceStation(const QString &text, const TLookup &lookup);
    // Via lines on leaving the memo: blank lines stay as empty lines, known
    // stations become their names, the others are trimmed.
    static QStringList NormaliseVia(const QStringList &lines, const TLookup &lookup);
    // The lines of a memo's text: a final line break ends the last line
    // instead of starting an empty one, and an empty memo has no line.
    static QStringList MemoLines(const QString &text);
};
