#pragma once

#include "cmykpdf.h"

#include <memory>

class TIniFile;

// The screen colours of the poster as they come off the press: a colour
// with a configured CMYK value is shown through the output profile of the
// printing condition; the simple conversion of the configuration makes a
// full green of 100-0-100-0 a screen green far lighter than the ink.
class TPrintedColors {
public:
    // From the configured colours and the printing condition's profile;
    // colours stay as they are when there are neither.
    explicit TPrintedColors(const TIniFile &ini);
    TPrintedColors(const TCmykPalette &palette, const QByteArray &profile);
    ~TPrintedColors();

    TColor AsPrinted(TColor screen) const;
    // `text` when it contrasts enough with `ground` as both print, else
    // black or white (see ReadableTextColor).
    TColor ReadableText(TColor text, TColor ground) const;

private:
    TCmykPalette Palette;
    std::unique_ptr<TCmykScreen> Screen;
};
