/*
 * Collects one warning for each screen colour on the sheets that has no CMYK value of its own and
 * is not in the palette. Each colour is reported once, in the order it is first met, and picture
 * items are skipped.
 */
#include "unconfiguredcolors.h"

#include "cmykpdf.h"

#include <QSet>

QStringList UnconfiguredColorWarnings(const TDisplayList &list, const TCmykPalette &palette)
{
    QStringList warnings;
    QSet<TColor> seen;
    auto check = [&](const TInk &ink) {
        const TColor color = ink.Screen;
        TCmyk cmyk;
        // Only unmatched colours enter `seen`, so a colour the palette knows is looked up again on
        // every use.
        if (ink.Cmyk || seen.contains(color) || palette.Lookup(color, &cmyk))
            return;
        seen.insert(color);
        warnings << QStringLiteral("Farbe ohne CMYK-Wert der Konfiguration, umgerechnet: %1").arg(ColorName(color));
    };
    for (const TDisplaySheet &sheet : list.Sheets)
        for (const TDisplayItem &item : sheet.Items) {
            if (item.Kind == TDisplayItem::TKind::Image)
                continue;
            if (item.HasBrush)
                check(item.Brush);
            // A line item's pen is checked even without HasPen. A font colour is checked only when
            // the text has characters.
            if (item.HasPen || item.Kind == TDisplayItem::TKind::Line)
                check(item.Pen);
            if (item.Kind == TDisplayItem::TKind::Text && !item.Text.isEmpty())
                check(item.Font.Color);
        }
    return warnings;
}
