/*
 * Measures a text's width in pixels from its family, point size and weight, on the fixed 96-dpi
 * surface.
 */
#include "textmeasure.h"

#include "config/measuringsurface.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>

int ScreenTextWidth(const QString &text, const TFontSpec &spec)
{
    QFont font(spec.Family);
    font.setPointSize(spec.PointSize);
    font.setBold(spec.Bold);
    // Binding the metrics to that surface converts points at 96 dpi: 12 pt becomes 16 px.
    const QFontMetrics metrics(font, &MeasuringSurface());
    return metrics.horizontalAdvance(text);
}
