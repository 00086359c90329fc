#pragma once

class QImage;

// A surface of 96 dpi whatever the real screen, for measuring texts: widths
// are the same on every machine and in tests, and scale exactly to any
// printing resolution.
const QImage &MeasuringSurface();
