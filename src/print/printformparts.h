#pragma once

// What the files of the poster's design share: the font families and
// design positions of the head, and fitting a text into millimetres.

#include "report/reportcontrols.h"

#include <QString>

namespace PrintFormParts {

inline const QString ReportSettings = QStringLiteral("REPORTSETTINGS");
inline const QString HeadLight = QStringLiteral("Vireo Head Light");
inline const QString SansCond = QStringLiteral("Vireo Sans Cond");
inline const QString SansAlternate = QStringLiteral("Vireo Sans Alternate");
inline const QString Pictograms = QStringLiteral("Vireo");
inline const QString AirportMarker = QStringLiteral("\"Flug\"");
inline const QString StadiumMarker = QStringLiteral("\"Stadion\"");

// Design positions of the track name and the validity period in the head;
// a longer heading pushes them to the right.
inline constexpr double TrackLeft = 222.8, ValidityLeft = 545.0;

// A date field of the showcase order that holds no date.
inline bool UndefinedDate(const QString &date)
{
    const QString d = date.trimmed();
    return d.isEmpty() || d == QLatin1String("(leer)") || d == QLatin1String("0");
}

// The validity period as the head prints it; one date alone is a start or an end.
inline QString ValidityCaption(const QString &from, const QString &to)
{
    const bool hasFrom = !UndefinedDate(from), hasTo = !UndefinedDate(to);
    if (hasFrom && hasTo)
        return from.trimmed() + QStringLiteral(" - ") + to.trimmed();
    if (hasFrom)
        return QStringLiteral("ab ") + from.trimmed();
    if (hasTo)
        return QStringLiteral("bis ") + to.trimmed();
    return {};
}

// The longest prefix of `text` that the drawn face sets within `room` mm.
inline QString FitMm(const QString &text, const TReportFont &font, double room)
{
    qsizetype n = text.size();
    while (n > 0 && TextWidth(text.left(n), font).Value() > room)
        --n;
    return text.left(n);
}

// `text` when `fits` accepts it; else its longest start that ends at a word
// boundary, followed by an ellipsis, that `fits` accepts; else, when even
// the first word is too long, its longest start cut inside with the
// ellipsis; else nothing.
template <typename TFits>
QString Shortened(const QString &text, TFits fits)
{
    if (fits(text))
        return text;
    const QChar ellipsis(0x2026);
    static const QString breaks = QStringLiteral(" |;,/");
    for (qsizetype n = text.size() - 1; n > 0; --n) {
        if (!breaks.contains(text[n]) && !breaks.contains(text[n - 1]))
            continue;
        QString candidate = text.left(n).trimmed();
        while (!candidate.isEmpty() && breaks.contains(candidate.back()))
            candidate.chop(1);
        if (!candidate.isEmpty() && fits(candidate + ellipsis))
            return candidate + ellipsis;
    }
    for (qsizetype n = text.size() - 1; n > 0; --n)
        if (fits(text.left(n) + ellipsis))
            return text.left(n) + ellipsis;
    return QString();
}

// The same within `room` mm of the drawn face.
inline QString ShortenedMm(const QString &text, const TReportFont &font, double room)
{
    return Shortened(text, [&](const QString &t) { return TextWidth(t, font).Value() <= room; });
}

} // namespace PrintFormParts
