#pragma once

#include "ink.h"
#include "units.h"

#include "model/settings.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// A font of a report control.
struct TReportFont {
    QString Family = QStringLiteral("Arial");
    double PointSize = 10;
    bool Bold = false;
    bool Italic = false;
    TInk Color; // black

    // Compares the screen colours.
    bool operator==(const TReportFont &) const = default;
};

inline TReportFont ReportFont(const QString &family, double size, bool bold = false, bool italic = false,
                              TInk color = {})
{
    return TReportFont{family, size, bold, italic, color};
}

enum class TTextAlign { Left, Right, Center };

// One thing drawn on a sheet. Rectangles are in millimetres from the sheet's
// top left corner.
struct TDisplayItem {
    enum class TKind { Text, Rect, Line, Image };
    TKind Kind = TKind::Text;
    QString Band; // the band that printed it
    QString Name; // the control's name (empty for pool labels)
    QRectF Rect;  // mm
    QRectF Ink;   // texts: the drawn glyphs, mm; empty when nothing shows
    QString Text;
    TReportFont Font;
    TTextAlign Align = TTextAlign::Left;
    bool WordWrap = false;
    bool Clip = false;     // text is cut at the rectangle
    bool Overlay = false;  // text drawn over another text on purpose
    bool HasBrush = false; // rectangles, and text boxes that are not transparent
    TInk Brush;
    bool HasPen = false;
    TInk Pen;
    double PenWidth = 0; // mm
    QImage Image;
};

struct TDisplaySheet {
    QList<TDisplayItem> Items;
    // Findings the producer of the report attaches to the sheet, checked
    // with it before printing.
    QStringList Notes;
};

// What a report run printed: the sheets with their items, ready to be
// painted on any device.
struct TDisplayList {
    TMm PageWidth;
    TMm PageHeight;
    QList<TDisplaySheet> Sheets;
    bool Cancelled = false;

    // Per sheet: items with kind, band, name, text, font, colour,
    // rectangle and, for texts, the ink of the glyphs in mm.
    QJsonObject ToJson() const;
};
