#pragma once

#include <QString>
#include <QStringView>

#include <memory>

class TOVTrain;
class TOVGraphicContainer;

// One object of a train: a wagon, a locomotive symbol, or a mark between
// wagons. Length 1 takes one grid column, 2 takes two.
class TOVWaggon {
public:
    explicit TOVWaggon(TOVTrain *owner = nullptr);

    bool IsWaggon = false;
    bool IsNew = false;
    bool Marked = false;
    QString No;
    QString Type;
    int Length = 0;
    QString Symbols;
    QString SymbolsRegio;
    QString DiffDest;
    int GridRow = 0;
    int GridCol = 0;
    int WaggonAlign = 0;
    double LongWidth = 0;
    double ShortWidth = 0;
    int DiffWidthIndex = 0;
    QString From;
    QString AndOr;
    QString To;
    QString Placeholder;
    bool UseLimitation = false;
    TOVGraphicContainer *Graphic = nullptr; // not owned

    // The raw import's setter. `classAndNumber` is the class code, a ".", and
    // the wagon number, as the export writes it. Type and number come from the
    // open text pool, if any.
    bool SetImported(const QString &symbols, const QString &symbolsRegio, double shortWidth, double longWidth,
                     int length, TOVGraphicContainer *graphic, bool isWaggon, const QString &diffDest,
                     QStringView classAndNumber);
    std::unique_ptr<TOVWaggon> Clone(TOVTrain *target) const;

    void SetType(const QString &value) { Type = value; }
    void SetNo(const QString &value) { No = value; }
    void SetSymbols(const QString &value) { Symbols = value; }
    void SetSymbolsRegio(const QString &value) { SymbolsRegio = value; }
    void SetDiffDest(const QString &value) { DiffDest = value; }
    void SetAndOr(const QString &value) { AndOr = value; }
    void SetPlaceholder(const QString &value) { Placeholder = value; }
    // Weekdays are stored as their two-letter abbreviation.
    void SetFrom(const QString &value) { From = value.left(2); }
    void SetTo(const QString &value) { To = value.left(2); }
    QString FromName() const { return WeekdayName(From); }
    QString ToName() const { return WeekdayName(To); }

    // "Mo" -> "Montag" ... "So" -> "Sonntag"; anything else gives "0".
    static QString WeekdayName(const QString &abbreviation);
};
