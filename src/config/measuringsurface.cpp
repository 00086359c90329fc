#include "measuringsurface.h"

#include "pictofont.h"

#include <QImage>

const QImage &MeasuringSurface()
{
    // The fonts are set up with the surface: every text measured is measured
    // in the faces that will draw it.
    static const QImage surface = [] {
        RegisterPictogramFont();
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(96 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return surface;
}
