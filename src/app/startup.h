#pragma once

#include "config/stationlist.h"

#include <functional>

class TOVMain;

// The start-up and shut-down steps of the main window that decide something,
// so they run (and are tested) without a window.
class TStartup {
public:
    enum class TResult {
        Ok,          // configuration read completely
        ConfigError, // the program runs on with what was read
        Abort,       // no configuration file: the program ends
    };

    explicit TStartup(TOVMain &main);

    // Checks and reads the configuration, creates the import and export
    // folders and loads the station list, with the start-up messages.
    TResult Start();
    // The questions of closing the main window; `save` runs the save
    // command. True when the window may close.
    bool ConfirmClose(const std::function<void()> &save);
    // The save question before the current data set is replaced; runs `save`
    // on Yes. Asked only when there is more than the train store and there is
    // a save command to run: a Yes that saves nothing would lose the work.
    void OfferSave(const std::function<void()> &save);
    // Whether the data set differs from the one saved or opened last; unset,
    // it always counts as changed.
    std::function<bool()> Modified;

    TStationList Stations;

private:
    TOVMain &Main;
};
