/*
 * Converts between a train's destination flags and texts and the editor's three layouts; Load and
 * Store count parts with the same PartTexts, so loading what was stored gives back the same layout
 * and texts.
 */
#include "transfer/destfields.h"

#include "model/train.h"

TDestFields TDestFields::Load(const TOVTrain &train)
{
    TDestFields fields;
    // SecondDestination is tested first, so a train with both flags set loads as TwoParts.
    if (train.SecondDestination)
        fields.Layout = TwoParts;
    else if (train.ThirdFourthDestination)
        fields.Layout = FourParts;
    if (fields.Layout == OneDestination) {
        fields.Dest = train.Dest;
        fields.Via = train.DestVia;
    } else {
        // Parts always gets exactly 4 or 8 entries; value() turns missing DestVia lines into empty
        // texts.
        const int count = PartTexts(fields.Layout);
        for (int i = 0; i < count; ++i)
            fields.Parts.append(train.DestVia.value(i));
    }
    return fields;
}

void TDestFields::Store(TOVTrain &train) const
{
    train.SecondDestination = Layout == TwoParts;
    train.ThirdFourthDestination = Layout == FourParts;
    if (Layout == OneDestination) {
        train.Dest = Dest;
        train.DestVia = Via;
        return;
    }
    train.Dest.clear();
    train.DestVia.clear();
    // Writes exactly PartTexts entries and pads a short Parts list with empty texts.
    const int count = PartTexts(Layout);
    for (int i = 0; i < count; ++i)
        train.DestVia.append(Parts.value(i));
}

QString TDestFields::ReplaceStation(const QString &text, const TLookup &lookup)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !lookup)
        return text;
    const QString name = lookup(trimmed);
    return name.isEmpty() || name == QStringLiteral("0") ? text : name;
}

QStringList TDestFields::NormaliseVia(const QStringList &lines, const TLookup &lookup)
{
    QStringList result;
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            result.append(QString());
        else
            result.append(ReplaceStation(trimmed, lookup));
    }
    return result;
}

QStringList TDestFields::MemoLines(const QString &text)
{
    // Example: "A\nB\n" splits into "A", "B", "" and the final empty entry is removed; "" splits
    // into one empty entry, which is removed as well.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}
