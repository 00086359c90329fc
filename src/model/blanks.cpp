/*
 * Trims each character up to the space from both ends, for a view or a string.
 */
#include "blanks.h"

QStringView TrimText(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && text[first].unicode() <= 0x20)
        ++first;
    while (last >= first && text[last].unicode() <= 0x20)
        --last;
    // An empty or all-blank text ends with first = last + 1, giving an empty slice.
    return text.sliced(first, last - first + 1);
}

QString TrimText(const QString &text)
{
    const QStringView trimmed = TrimText(QStringView(text));
    // An untrimmed text stays shared.
    return trimmed.size() == text.size() ? text : trimmed.toString();
}
