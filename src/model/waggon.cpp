#include "waggon.h"

#include "digits.h"
#include "textpool.h"

#include <QVarLengthArray>

#include <algorithm>

TOVWaggon::TOVWaggon(TOVTrain *)
{
}

bool TOVWaggon::SetImported(const QString &symbols, const QString &symbolsRegio, double shortWidth, double longWidth,
                            int length, TOVGraphicContainer *graphic, bool isWaggon, const QString &diffDest,
                            QStringView classAndNumber)
{
    Symbols = symbols;
    SymbolsRegio = symbolsRegio;
    ShortWidth = shortWidth;
    LongWidth = longWidth;
    Length = length;
    Graphic = graphic;
    IsWaggon = isWaggon;
    DiffDest = diffDest;
    // The class is everything up to the second character after the first
    // point ("1. K" of "1. Kl 12"); without a point the first two characters.
    const auto point = std::find(classAndNumber.begin(), classAndNumber.end(), QLatin1Char('.'));
    const qsizetype dot = point == classAndNumber.end() ? -1 : point - classAndNumber.begin();
    Type = TTextPool::Shared(classAndNumber.left(dot + 3));
    QVarLengthArray<QChar, 32> digits;
    for (QChar c : classAndNumber.mid(dot + 3))
        if (IsDecimalDigit(c))
            digits.append(c);
    if (!digits.isEmpty())
        No += TTextPool::Shared(QStringView(digits.constData(), digits.size()));
    return true;
}

std::unique_ptr<TOVWaggon> TOVWaggon::Clone(TOVTrain *target) const
{
    auto copy = std::make_unique<TOVWaggon>(target);
    copy->Symbols = Symbols;
    copy->Type = Type;
    copy->No = No;
    copy->DiffDest = DiffDest;
    copy->IsWaggon = IsWaggon;
    copy->Length = Length;
    copy->GridCol = GridCol;
    copy->GridRow = GridRow;
    copy->Marked = Marked;
    copy->Graphic = Graphic;
    copy->From = From;
    copy->AndOr = AndOr;
    copy->To = To;
    copy->Placeholder = Placeholder;
    copy->UseLimitation = UseLimitation;
    copy->LongWidth = LongWidth;
    copy->ShortWidth = ShortWidth;
    copy->DiffWidthIndex = DiffWidthIndex;
    copy->SymbolsRegio = SymbolsRegio;
    return copy;
}

QString TOVWaggon::WeekdayName(const QString &abbreviation)
{
    static const char *const names[][2] = {
        {"Mo", "Montag"},  {"Di", "Dienstag"}, {"Mi", "Mittwoch"}, {"Do", "Donnerstag"},
        {"Fr", "Freitag"}, {"Sa", "Samstag"},  {"So", "Sonntag"},
    };
    for (const auto &name : names)
        if (abbreviation == QLatin1String(name[0]))
            return QString::fromLatin1(name[1]);
    return QStringLiteral("0");
}
