/*
 * Formats a TColor as hex, e.g. RgbColor(255, 0, 0) gives "#ff0000".
 */
#include "settings.h"

QString ColorName(TColor color)
{
    return QStringLiteral("#%1%2%3")
        .arg(RedOf(color), 2, 16, QLatin1Char('0'))
        .arg(GreenOf(color), 2, 16, QLatin1Char('0'))
        .arg(BlueOf(color), 2, 16, QLatin1Char('0'));
}
