#pragma once

#include "report/displaylist.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

class TIniFile;

// A process colour in whole percent, as the configuration writes it.
struct TCmyk {
    int C = 0, M = 0, Y = 0, K = 0;
    bool operator==(const TCmyk &) const = default;
};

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
    // The configured value of a screen colour. Black and white always are
    // K 100 alone and no ink, so black text prints on one plate.
    bool Lookup(TColor rgb, TCmyk *cmyk) const;
    // A colour without configured value: greys on K alone, others with full
    // grey removal (the smallest ink share goes to K).
    static TCmyk Converted(TColor rgb);
    int Size() const { return Entries.size(); }

private:
    QMap<TColor, TCmyk> Entries;
};

// The CMYK profile embedded as output intent: "cmyk.icc" beside the program
// (or in its runtime folder), else the profile found when it was built.
// Empty when neither can be read.
QByteArray CmykOutputProfile();

struct TCmykOutcome {
    bool Ok = false;
    QString Error;              // why nothing was written
    QList<TColor> Unconfigured; // colours drawn without configured value
};

// Rewrites a PDF of the poster for the print shop: every colour operator of
// the page content becomes DeviceCMYK with the palette's value, pictures
// become DeviceCMYK, and the file is marked PDF/X-3 with the profile as its
// output intent and each page's trim box.
TCmykOutcome ConvertPdfToCmyk(const QString &rgbPdf, const QString &cmykPdf, const TCmykPalette &palette,
                              const QByteArray &iccProfile, const QString &title);

// The sheets as a PDF/X-3 file in DeviceCMYK (see ConvertPdfToCmyk).
TCmykOutcome WriteCmykPdf(const TDisplayList &list, const QString &path, const TCmykPalette &palette,
                          const QString &title);
