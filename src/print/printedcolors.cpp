#include "printedcolors.h"

#include "preflight.h"

#include "model/inifile.h"

TPrintedColors::TPrintedColors(const TIniFile &ini)
    : TPrintedColors(TCmykPalette::FromConfiguration(ini), PrintConditionFor(ini).Profile)
{
}

TPrintedColors::TPrintedColors(const TCmykPalette &palette, const QByteArray &profile) : Palette(palette)
{
    if (Palette.Size() > 0 && !profile.isEmpty())
        Screen = std::make_unique<TCmykScreen>(profile);
}

TPrintedColors::~TPrintedColors() = default;

TColor TPrintedColors::AsPrinted(TColor screen) const
{
    TCmyk cmyk;
    if (!Screen || !Screen->IsValid() || !Palette.Lookup(screen, &cmyk))
        return screen;
    // Paper and full black stay the screen's white and black.
    if (cmyk == TCmyk{} || cmyk == TCmyk{0, 0, 0, 100})
        return screen;
    return Screen->ScreenColor(cmyk);
}

TColor TPrintedColors::ReadableText(TColor text, TColor ground) const
{
    const TColor printed = AsPrinted(text);
    const TColor readable = ReadableTextColor(printed, AsPrinted(ground));
    return readable == printed ? text : readable;
}
