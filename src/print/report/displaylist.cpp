/*
 * Turns a display list into JSON: the page size and cancel flag at the top, then each sheet,
 * numbered from 1, with its items in order. Every item gives its kind, band and rectangle; text
 * items add their text, font, colour and ink box, and fill and pen appear only when set.
 */
#include "displaylist.h"

#include <QJsonArray>

namespace {

// Rounds to hundredths so positions read stably, e.g. 3.14159 becomes 314.159, rounds to 314, and
// gives 3.14.
double Round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

QString KindName(TDisplayItem::TKind kind)
{
    switch (kind) {
    case TDisplayItem::TKind::Text: return QStringLiteral("text");
    case TDisplayItem::TKind::Rect: return QStringLiteral("rect");
    case TDisplayItem::TKind::Line: return QStringLiteral("line");
    case TDisplayItem::TKind::Image: return QStringLiteral("image");
    }
    // A kind outside the four named gives an empty string.
    return {};
}

QJsonObject ItemJson(const TDisplayItem &item)
{
    QJsonObject o{{"kind", KindName(item.Kind)},
                  {"band", item.Band},
                  {"rect",
                   QJsonArray{Round2(item.Rect.left()), Round2(item.Rect.top()), Round2(item.Rect.width()),
                              Round2(item.Rect.height())}}};
    // Optional keys are left out when unset, so absent keys mean defaults.
    if (!item.Name.isEmpty())
        o["name"] = item.Name;
    if (item.Kind == TDisplayItem::TKind::Text) {
        o["text"] = item.Text;
        o["font"] = QJsonObject{{"family", item.Font.Family},
                                {"size", item.Font.PointSize},
                                {"bold", item.Font.Bold},
                                {"italic", item.Font.Italic}};
        o["color"] = ColorName(item.Font.Color);
        // The overlay key appears only when true.
        if (item.Overlay)
            o["overlay"] = true;
        o["ink"] = QJsonArray{Round2(item.Ink.left()), Round2(item.Ink.top()), Round2(item.Ink.width()),
                              Round2(item.Ink.height())};
    }
    if (item.HasBrush)
        o["brush"] = ColorName(item.Brush);
    if (item.HasPen) {
        o["pen"] = ColorName(item.Pen);
        // The pen width is written only together with the pen colour.
        o["penWidth"] = Round2(item.PenWidth);
    }
    return o;
}

} // namespace

QJsonObject TDisplayList::ToJson() const
{
    QJsonArray sheets;
    for (int i = 0; i < Sheets.size(); ++i) {
        QJsonArray items;
        for (const TDisplayItem &item : Sheets[i].Items)
            items.append(ItemJson(item));
        // Sheets count from 1 here, while the loop index starts at 0.
        sheets.append(QJsonObject{{"sheet", i + 1}, {"items", items}});
    }
    return QJsonObject{{"pageWidth", PageWidth.Value()},
                       {"pageHeight", PageHeight.Value()},
                       {"cancelled", Cancelled},
                       {"sheets", sheets}};
}
