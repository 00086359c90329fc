#pragma once

#include "model/settings.h"

#include <optional>

// A process colour in whole percent, as the configuration writes it.
struct TCmyk {
    int C = 0, M = 0, Y = 0, K = 0;
    bool operator==(const TCmyk &) const = default;
    // Full black on the K plate alone: it may overprint what lies below.
    bool IsSolidBlack() const { return C == 0 && M == 0 && Y == 0 && K == 100; }
};

// A colour as the report draws it: the screen colour, and the process
// colour of the configuration it was picked from. The print shop file
// prints that process colour; two process colours may share one screen
// colour, so it cannot be found again from the screen colour alone.
// Everywhere a plain colour is asked for, the screen colour is meant.
struct TInk {
    TColor Screen = 0;
    std::optional<TCmyk> Cmyk;

    TInk() = default;
    // A colour without process colour of its own (fixed colours of the
    // layout, black or white chosen for contrast).
    TInk(TColor screen) : Screen(screen) { }
    TInk(TColor screen, const std::optional<TCmyk> &cmyk) : Screen(screen), Cmyk(cmyk) { }
    operator TColor() const { return Screen; }

    // Same screen colour and same process colour (or none on both).
    bool SameAs(const TInk &other) const { return Screen == other.Screen && Cmyk == other.Cmyk; }
};
