#pragma once

#include "graphiccontainer.h"

#include <QList>

#include <functional>
#include <memory>
#include <vector>

class TOVMain;
class TOVTrack;
class TOVWaggon;

// The wagon drawings of one print run. Building gives every object of the
// printed tracks a fresh drawing (and every other object none); the end of
// the run, when this object goes, takes them all away again.
class TOVPrintGraphics {
public:
    // `printed` tells which tracks the run prints; the train store never is.
    TOVPrintGraphics(TOVMain &main, const std::function<bool(const TOVTrack *)> &printed);
    ~TOVPrintGraphics();
    TOVPrintGraphics(const TOVPrintGraphics &) = delete;
    TOVPrintGraphics &operator=(const TOVPrintGraphics &) = delete;

    int Count() const { return static_cast<int>(Graphics.size()); }

private:
    std::vector<std::unique_ptr<TOVGraphicContainer>> Graphics;
    std::vector<TOVWaggon *> Objects; // every object whose drawing this run set
};
