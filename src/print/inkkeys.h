#pragma once

#include "report/ink.h"

#include <map>

// Stand-in colours for the print shop file. The poster is painted as a
// screen PDF first and its colours rewritten to CMYK afterwards; painted in
// a stand-in of its own, each drawn colour is found again with the process
// colour it was drawn with, even where two process colours share one screen
// colour. Black and white are painted as they are: black prints on K alone
// and white is no ink, whatever was configured.
class TInkKeys {
public:
    // The stand-in painted for `ink`: the same for equal inks (screen and
    // process colour), a different one for every other ink; never black,
    // white or another grey.
    TColor KeyOf(const TInk &ink);
    // The ink `painted` stands in for; false for a colour that stands in for
    // none.
    bool Find(TColor painted, TInk *ink) const;

private:
    std::map<quint64, TColor> Keys; // by ink
    std::map<TColor, TInk> Inks;    // by stand-in
    quint32 Next = 0;
};
