/*
 * Turns process colours into screen colours and back with Little CMS, from a CMYK output profile
 * held in memory. The constructor keeps two transforms only when the profile's colour space is
 * CMYK: CMYK percent doubles to 8-bit sRGB, and 8-bit sRGB to CMYK with black point compensation.
 * Both profiles are closed once the transforms exist. ScreenColor and PrintColor each run one
 * pixel through a transform and fall back to black, or to K 100 alone, when that transform is
 * missing.
 */
#include "cmykscreen.h"

#include <lcms2.h>

#include <QString>

#include <algorithm>
#include <cmath>

TCmykScreen::TCmykScreen(const QByteArray &profile)
{
    // Unreadable data gives a null handle; Transform then stays null and IsValid is false.
    cmsHPROFILE cmyk = cmsOpenProfileFromMem(profile.constData(), static_cast<cmsUInt32Number>(profile.size()));
    if (!cmyk)
        return;
    if (cmsGetColorSpace(cmyk) == cmsSigCmykData) {
        // Text stays empty when the profile has no English description, since the call then
        // returns 0.
        wchar_t text[256] = {};
        if (cmsGetProfileInfo(cmyk, cmsInfoDescription, "en", "US", text, sizeof text / sizeof text[0]))
            Text = QString::fromWCharArray(text).trimmed();
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        Transform =
            cmsCreateTransform(cmyk, TYPE_CMYK_DBL, srgb, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
        // Screen black is the press's deepest black.
        Reverse = cmsCreateTransform(srgb, TYPE_RGB_8, cmyk, TYPE_CMYK_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                     cmsFLAGS_NOCACHE | cmsFLAGS_BLACKPOINTCOMPENSATION);
        cmsCloseProfile(srgb);
    }
    cmsCloseProfile(cmyk);
}

TCmykScreen::~TCmykScreen()
{
    // Either pointer can be null, when the profile was not CMYK or a transform could not be made.
    for (void *transform : {Transform, Reverse})
        if (transform)
            cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform));
}

TColor TCmykScreen::ScreenColor(const TCmyk &cmyk) const
{
    if (!Transform)
        return RgbColor(0, 0, 0);
    // Little CMS takes floating CMYK in percent.
    const double in[4] = {double(cmyk.C), double(cmyk.M), double(cmyk.Y), double(cmyk.K)};
    unsigned char out[3] = {};
    cmsDoTransform(static_cast<cmsHTRANSFORM>(Transform), in, out, 1);
    return RgbColor(out[0], out[1], out[2]);
}

TCmyk TCmykScreen::PrintColor(TColor screen) const
{
    if (!Reverse)
        return TCmyk{0, 0, 0, 100};
    const unsigned char in[3] = {static_cast<unsigned char>(RedOf(screen)), static_cast<unsigned char>(GreenOf(screen)),
                                 static_cast<unsigned char>(BlueOf(screen))};
    double out[4] = {};
    cmsDoTransform(static_cast<cmsHTRANSFORM>(Reverse), in, out, 1);
    // Rounds to the nearest whole percent and clamps it to 0..100; for example 37.6 becomes 38 and
    // -0.2 becomes 0.
    auto percent = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 100); };
    return TCmyk{percent(out[0]), percent(out[1]), percent(out[2]), percent(out[3])};
}
