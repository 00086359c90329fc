#include "textmeasure.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>

namespace {

// A surface of 96 dpi regardless of the real screen, so widths are the same
// on every machine and in tests.
const QImage &MeasuringSurface()
{
    static const QImage surface = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(96 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return surface;
}

} // namespace

int ScreenTextWidth(const QString &text, const TFontSpec &spec)
{
    QFont font(spec.Family);
    font.setPointSize(spec.PointSize);
    font.setBold(spec.Bold);
    const QFontMetrics metrics(font, &MeasuringSurface());
    return metrics.horizontalAdvance(text);
}
