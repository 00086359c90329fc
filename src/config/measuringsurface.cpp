/*
 * Builds, once, a 1×1 image whose resolution is fixed at 96 dpi.
 */
#include "measuringsurface.h"

#include <QImage>

const QImage &MeasuringSurface()
{
    static const QImage surface = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // 96 / 0.0254 = 3779.53, which rounds to 3780 dots per metre.
        const int dotsPerMeter = qRound(96 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return surface;
}
