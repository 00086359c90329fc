#pragma once

#include "cmykscreen.h"
#include "inkkeys.h"
#include "printcondition.h"
#include "report/displaylist.h"
#include "report/reportpainter.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>

class TIniFile;

// Which CMYK value each screen colour of the poster stands for. The poster
// is drawn in screen colours converted from the configured CMYK values; the
// print shop output needs the configured values back.
class TCmykPalette {
public:
    // Every colour of section CMYK_RGB_COLORS (class, named and train-type
    // colours) when `ColorType` is "CMYK"; none otherwise. Where two values
    // convert to the same screen colour, the first in the file wins.
    static TCmykPalette FromConfiguration(const TIniFile &ini);

    void Add(TColor rgb, const TCmyk &cmyk);
    // The colour of key `key` of section CMYK_RGB_COLORS (its second value
    // with `second`) as drawn: `screen` with the configured CMYK value, when
    // the key has one and `screen` is what that value shows as.
    TInk Ink(const QString &key, TColor screen, bool second = false) const;
    // The configured value of a screen colour. Black and white always are
    // K 100 alone and no ink, so black text prints on one plate.
    bool Lookup(TColor rgb, TCmyk *cmyk) const;
    // A colour without configured value: greys on K alone, others with full
    // grey removal (the smallest ink share goes to K).
    static TCmyk Converted(TColor rgb);
    // The same, but colours other than greys through the output profile
    // when one is set.
    TCmyk Convert(TColor rgb) const;
    void SetProfile(std::shared_ptr<const TCmykScreen> profile) { Profile = std::move(profile); }
    int Size() const { return Entries.size(); }

private:
    QMap<TColor, TCmyk> Entries;
    // Case-folded key, "/2" added for a second value.
    QMap<QString, TInk> Keys;
    std::shared_ptr<const TCmykScreen> Profile;
};

// What the print shop file is made with: the configured colours, the
// printing condition and the bleed.
struct TPrintShopSettings {
    TCmykPalette Palette;
    TPrintCondition Condition;
    double BleedMm = 0;
    // The stand-ins the poster's screen PDF was painted with (see TInkKeys).
    std::shared_ptr<TInkKeys> Keys = std::make_shared<TInkKeys>();

    static TPrintShopSettings FromConfiguration(const TIniFile &ini);
    // Paints the screen PDF for ConvertPdfToCmyk in stand-ins, so that each
    // drawn colour prints with the process colour it carries.
    TInkColors Painting() const;
};

struct TCmykOutcome {
    bool Ok = false;
    QString Error;              // why nothing was written
    QList<TColor> Unconfigured; // colours drawn without configured value
};

// Rewrites a PDF of the poster for the print shop as PDF/X-3:2003: every
// colour operator of the page content becomes DeviceCMYK, with the process
// colour a stand-in of `settings.Keys` carries, else with the palette's
// value or converted; pictures become DeviceCMYK, black alone overprints, the printing
// condition is the output intent, and each page has its trim box (and a
// bleed box with bleed). The file is checked (see CheckPdfX3) before it
// replaces `cmykPdf`.
TCmykOutcome ConvertPdfToCmyk(const QString &rgbPdf, const QString &cmykPdf, const TPrintShopSettings &settings,
                              const QString &title);

// The sheets as a PDF/X-3 file in DeviceCMYK (see ConvertPdfToCmyk).
TCmykOutcome WriteCmykPdf(const TDisplayList &list, const QString &path, const TPrintShopSettings &settings,
                          const QString &title);
