#pragma once

#include <QString>

// Only the ASCII digits count: the exports and the configuration are
// Windows-1252 text, and other scripts' digits are no numbers there.
inline bool IsDecimalDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The decimal digits of `text`, in order.
inline QString DecimalDigits(const QString &text)
{
    QString digits;
    for (QChar c : text)
        if (IsDecimalDigit(c))
            digits += c;
    return digits;
}
