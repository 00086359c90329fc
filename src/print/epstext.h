#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// The text side of the EPS banner: its placement numbers, its bounding box
// and its merge into PostScript. Qt Core only, so a fuzzer can drive it.

// Where the banner goes on every page: the print scale of the run (percent),
// the sheet height (mm) and the report's left page margin (mm) as the scale
// computation left them, and the EPS values of the configuration.
struct TEpsPlacement {
    double Scale = 100;
    double SheetHeight = 0;
    double PageLeftMargin = 0;
    double EpsTop = 0, EpsLeft = 0, EpsScale1 = 0, EpsScale2 = 0;
};

// A number of the banner's placement in PostScript: rounded to `decimals`
// (halves to even), without trailing zeros, with "." whatever the locale.
QString EpsNumber(double value, int decimals);

// The text that replaces every page-setup end of the PostScript file.
QString BannerText(const TEpsPlacement &placement, const QStringList &epsLines);

// The PostScript text with the banner inserted after every page setup
// (the marker found without regard to case). The inserted lines end with
// CR LF; the rest keeps its bytes, since page streams have counted lengths.
QByteArray MergeBanner(const QByteArray &postScript, const QByteArray &eps, const TEpsPlacement &placement);

// PostScript, and so an EPS, starts with "%!".
bool LooksLikePostScript(const QByteArray &text);

// The box an EPS declares in its header: %%HiResBoundingBox before
// %%BoundingBox, as Ghostscript reads them. Invalid when neither gives four
// finite numbers with a positive width and height of at most MaxSide.
struct TEpsBoundingBox {
    double Llx = 0, Lly = 0, Urx = 0, Ury = 0;
    bool Valid = false;
    double Width() const { return Urx - Llx; }
    double Height() const { return Ury - Lly; }
    static constexpr double MaxSide = 14400; // points: the largest PDF page
};
TEpsBoundingBox EpsBoundingBox(const QByteArray &eps);

// The PDF matrix (a b c d e f) that draws the banner, cropped to its box
// with the box's lower left corner at 0 0, where the PostScript merge puts
// it on a page: centimetres, moved, scaled and flipped as the merged text says.
std::array<double, 6> BannerMatrix(const TEpsPlacement &placement, const TEpsBoundingBox &box);
