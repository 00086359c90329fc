#pragma once

#include "model/track.h"

// Text widths as the screen measures them: the font at its point size on a
// 96-dpi surface, in pixels.
int ScreenTextWidth(const QString &text, const TFontSpec &font);
