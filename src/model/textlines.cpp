/*
 * Builds a text's line views, either split from a single text or cut from given lines joined with
 * line feeds.
 */
#include "textlines.h"

#include "textcodec.h"

TTextLines::TTextLines(const QString &text) : Text(text), Lines(SplitLineViews(Text))
{
}

TTextLines::TTextLines(const QStringList &lines) : Text(lines.join(QLatin1Char('\n')))
{
    Lines.reserve(lines.size());
    qsizetype at = 0;
    for (const QString &line : lines) {
        // Each view starts one character past the previous line's end, which skips the joining
        // line feed: ["ab","","c"] gives views at 0, 3 and 4.
        Lines.append(QStringView(Text).sliced(at, line.size()));
        at += line.size() + 1;
    }
}
