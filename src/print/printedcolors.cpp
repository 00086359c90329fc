/*
 * Shows poster colours as they will print by passing their CMYK values through the printing
 * condition's profile. AsPrinted is the single conversion, and both ReadableText and the preview
 * callback go through it.
 */
#include "printedcolors.h"

#include "preflight.h"

#include "model/inifile.h"

TPrintedColors::TPrintedColors(const TIniFile &ini)
    : TPrintedColors(TCmykPalette::FromConfiguration(ini), PrintConditionFor(ini).Profile)
{
}

TPrintedColors::TPrintedColors(const TCmykPalette &palette, const QByteArray &profile) : Palette(palette)
{
    // Without palette entries or a profile no screen is made. AsPrinted then returns each ink's
    // screen colour unchanged.
    if (Palette.Size() > 0 && !profile.isEmpty())
        Screen = std::make_unique<TCmykScreen>(profile);
}

TPrintedColors::~TPrintedColors() = default;

TColor TPrintedColors::AsPrinted(const TInk &ink) const
{
    TCmyk cmyk;
    if (!Screen || !Screen->IsValid())
        return ink.Screen;
    if (ink.Cmyk)
        cmyk = *ink.Cmyk;
    else if (!Palette.Lookup(ink.Screen, &cmyk))
        return ink.Screen;
    // Paper and full black stay the screen's white and black.
    if (cmyk == TCmyk{} || cmyk == TCmyk{0, 0, 0, 100})
        return ink.Screen;
    return Screen->ScreenColor(cmyk);
}

TInk TPrintedColors::ReadableText(const TInk &text, const TInk &ground) const
{
    const TColor printed = AsPrinted(text);
    const TColor readable = ReadableTextColor(printed, AsPrinted(ground));
    // When the printed colour is already readable, the given ink is returned as it is.
    return readable == printed ? text : TInk(readable);
}

TInkColors PreviewColors(std::shared_ptr<const TPrintedColors> printed, bool printShop)
{
    if (!printShop || !printed)
        return {};
    // The callback shares ownership, so the colours stay alive as long as the preview keeps it.
    return [printed = std::move(printed)](const TInk &ink) { return printed->AsPrinted(ink); };
}
