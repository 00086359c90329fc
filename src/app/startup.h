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
    // The question of closing the main window; `save` runs the save command
    // and tells whether it saved. True when the window may close.
    bool ConfirmClose(const std::function<bool()> &save);
    // "Änderungen speichern?" before the current data set goes: Speichern
    // runs `save`, Verwerfen goes on, Abbrechen stops. True when the caller
    // may go on: nothing to save, discarded, or saved. Asked only when there
    // is more than the train store, it changed, and there is a save command
    // to run: a Speichern that saves nothing would lose the work.
    bool OfferSave(const std::function<bool()> &save);
    // Whether the data set differs from the one saved or opened last; unset,
    // it always counts as changed.
    std::function<bool()> Modified;

    TStationList Stations;

private:
    TOVMain &Main;
};
