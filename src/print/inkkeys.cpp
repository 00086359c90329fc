#include "inkkeys.h"

namespace {

bool IsGrey(TColor c)
{
    return RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c);
}

// Screen colour and process colour in one number.
quint64 Identity(const TInk &ink)
{
    // Bit 24 records that a process colour is there, so an ink with a process colour never shares
    // an id with an ink of the same screen colour that has none.
    quint64 id = ink.Screen & 0xffffffu;
    if (ink.Cmyk)
        id |= (quint64(1) << 24) | (quint64(ink.Cmyk->C) << 25) | (quint64(ink.Cmyk->M) << 32)
            | (quint64(ink.Cmyk->Y) << 39) | (quint64(ink.Cmyk->K) << 46);
    return id;
}

} // namespace

TColor TInkKeys::KeyOf(const TInk &ink)
{
    if (ink.Screen == RgbColor(0, 0, 0) || ink.Screen == RgbColor(255, 255, 255))
        return ink.Screen;
    const quint64 id = Identity(ink);
    if (const auto found = Keys.find(id); found != Keys.end())
        return found->second;
    // Stand-ins are counted up through the colour cube, greys left out.
    TColor key;
    // Counts upward from 1 in the low 24 bits and skips values whose three channels are equal.
    do
        key = ++Next & 0xffffffu;
    while (IsGrey(key));
    // Both maps are filled together so that Find returns exactly the inks KeyOf has handed out.
    Keys.emplace(id, key);
    Inks.emplace(key, ink);
    return key;
}

bool TInkKeys::Find(TColor painted, TInk *ink) const
{
    const auto found = Inks.find(painted);
    if (found == Inks.end())
        return false;
    *ink = found->second;
    return true;
}
