#pragma once

#include <cmath>
#include <compare>

// The four lengths of a poster, each its own type so that one cannot be
// passed where another is meant:
//   TMm        millimetres: page, bands and every size value of a control;
//   TReportPx  pixels on the running report (96 dpi times the zoom, so 9.45
//              per millimetre at the poster's 250 %);
//   TBuildPx   pixels of 1/96 inch in which wagon drawings and the legend are
//              built before they move onto a band;
//   TScreenPx  text widths measured on the 96-dpi measuring surface.
// Conversions are named functions; every real-to-pixel conversion truncates
// toward zero.
template <typename Tag, typename Rep>
class TLength {
public:
    constexpr TLength() = default;
    constexpr explicit TLength(Rep value) : V(value) { }
    constexpr Rep Value() const { return V; }

    constexpr TLength operator+(TLength other) const { return TLength(V + other.V); }
    constexpr TLength operator-(TLength other) const { return TLength(V - other.V); }
    constexpr TLength operator-() const { return TLength(-V); }
    constexpr TLength &operator+=(TLength other)
    {
        V += other.V;
        return *this;
    }
    constexpr TLength &operator-=(TLength other)
    {
        V -= other.V;
        return *this;
    }
    constexpr TLength operator*(Rep factor) const { return TLength(V * factor); }
    constexpr auto operator<=>(const TLength &) const = default;

private:
    Rep V{};
};

using TMm = TLength<struct TMmTag, double>;
using TReportPx = TLength<struct TReportPxTag, int>;
using TBuildPx = TLength<struct TBuildPxTag, int>;
using TScreenPx = TLength<struct TScreenPxTag, int>;

// A 96-dpi pixel in millimetres, for building and screen pixels.
inline constexpr double MmPerBuildPx = 0.26458;
inline constexpr double MmPerScreenPx = 0.26455;
// Report pixels per millimetre at 100 % zoom (a 96-dpi pixel).
inline constexpr double ReportPxPerMmAt100 = 3.78;

inline constexpr TMm operator""_mm(long double v)
{
    return TMm(static_cast<double>(v));
}
inline constexpr TMm operator""_mm(unsigned long long v)
{
    return TMm(static_cast<double>(v));
}

inline int TruncToInt(double value)
{
    return static_cast<int>(std::trunc(value));
}

inline TMm ToMm(TBuildPx px)
{
    return TMm(px.Value() * MmPerBuildPx);
}
inline TMm ToMm(TScreenPx px)
{
    return TMm(px.Value() * MmPerScreenPx);
}
// A report pixel at `zoom` percent.
inline TMm ToMm(TReportPx px, double zoom)
{
    return TMm(px.Value() / (ReportPxPerMmAt100 * zoom / 100.0));
}
// The tiny allowance keeps a pixel value that went into millimetres the
// same pixel value on its way back.
inline TReportPx ToReportPx(TMm mm, double zoom)
{
    const double px = mm.Value() * ReportPxPerMmAt100 * zoom / 100.0;
    return TReportPx(TruncToInt(px + (px < 0 ? -1e-7 : 1e-7)));
}
// A measured screen width as a distance on the running report (2.5 times).
inline TReportPx ScreenToReportPx(TScreenPx px)
{
    return TReportPx(TruncToInt(px.Value() * 2.5));
}
