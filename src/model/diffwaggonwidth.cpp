/*
 * Offers the poster width choices for a wagon, read from settings, and finds which choice a stored
 * index picks.
 */
#include "diffwaggonwidth.h"

#include "settings.h"

QList<TOVDiffWaggonWidth> WidthVariants(const TSettings &s, int length)
{
    auto variant = [&](const char *key) {
        const QString k = QString::fromLatin1(key);
        return TOVDiffWaggonWidth{s.Text(k + QStringLiteral("_Text")), s.Real(k),
                                  s.Integer(k + QStringLiteral("_XML"))};
    };
    // Any length other than 1, zero and negative ones included, gets the two long variants.
    if (length == 1)
        return {variant("SIZE_Wagon_Short_WIDTH")};
    return {variant("SIZE_Wagon_Long_WIDTH"), variant("SIZE_Wagon_Long_WIDTH_1")};
}

int IndexOfWidth(const QList<TOVDiffWaggonWidth> &variants, int index)
{
    for (int i = 0; i < variants.size(); ++i)
        if (variants[i].Index == index)
            return i;
    // Also 0 for an empty list, where 0 is no valid position.
    return 0;
}
