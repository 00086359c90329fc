#pragma once

#include "cmykpdf.h"
#include "report/reportpainter.h"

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

    // Through the profile: the process colour the ink carries, else the
    // configured value of its screen colour; the screen colour without
    // either.
    TColor AsPrinted(const TInk &ink) const;
    // `text` when it contrasts enough with `ground` as both print, else
    // black or white (see ReadableTextColor).
    TInk ReadableText(const TInk &text, const TInk &ground) const;
    // A configured colour as drawn (see TCmykPalette::Ink).
    TInk Ink(const QString &key, TColor screen, bool second = false) const { return Palette.Ink(key, screen, second); }
    const TCmykPalette &Inks() const { return Palette; }

private:
    TCmykPalette Palette;
    std::unique_ptr<TCmykScreen> Screen;
};

// The colours of the print preview: with the print shop file chosen, the
// configured process colours as `printed` shows them come off the press;
// otherwise the screen colours (none given).
TInkColors PreviewColors(std::shared_ptr<const TPrintedColors> printed, bool printShop);
