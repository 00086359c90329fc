#pragma once

#include "report/ink.h"

#include <QByteArray>

#include <memory>

// Shows process colours as they print: CMYK through the output profile to
// sRGB, paper white as screen white (relative colorimetric).
class TCmykScreen {
public:
    // Invalid when `profile` is not a CMYK output profile.
    explicit TCmykScreen(const QByteArray &profile);
    ~TCmykScreen();
    TCmykScreen(const TCmykScreen &) = delete;
    TCmykScreen &operator=(const TCmykScreen &) = delete;

    bool IsValid() const { return Transform != nullptr; }
    // The screen colour of `cmyk`; black when the screen is invalid.
    TColor ScreenColor(const TCmyk &cmyk) const;
    // The process colour that prints a screen colour (sRGB) best.
    TCmyk PrintColor(TColor screen) const;
    // The profile's own description, empty when it has none.
    QString Description() const { return Text; }

private:
    void *Transform = nullptr;
    void *Reverse = nullptr;
    QString Text;
};
