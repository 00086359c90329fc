#pragma once

#include "model/dialogs.h"

#include <QString>
#include <QStringList>

#include <functional>

class TOVDataToGrid;
class TOVMain;
class TPageControl;
class TStartup;

// The command "Rohdaten &importieren" without its window: the save question,
// the file dialog, discarding the old data set, parsing, building the tabs and
// the status-bar texts. The window runs it and shows what it decided.
class TImportCommand {
public:
    TImportCommand(TOVMain &main, TOVDataToGrid &presenter, TStartup &startup, TPageControl &pages);

    // The open dialog as the command prepares it.
    static TFileDialogOptions OpenDialogOptions(const QString &rawDataPath);

    // The whole command. True when a new data set was imported and shown.
    bool Execute();
    // The command from step 5 on, for a file chosen elsewhere (command line).
    // False with the data set and its tabs unchanged when the file cannot be
    // read, holds no train or the reading was cancelled.
    bool ImportFile(const QString &path);

    // Runs the save command when the user wants the current data saved;
    // true when it saved.
    std::function<bool()> Save;
    // The showcase validity check after a new data set is shown (no save wording).
    std::function<bool(bool forSave)> CheckShowcaseValidityPeriod;
    // Resets the window's selection counters.
    std::function<void()> ResetSelection;
    // Runs after a new data set was imported and shown: the imported data has
    // no transfer file yet, so the next save asks for one.
    std::function<void()> AfterImport;

    // Full path of the last raw-data file imported.
    QString RawDataFileName() const { return FileName; }
    // True once a data set has been loaded: the editing menus stay enabled.
    bool DataMenusEnabled() const { return MenusEnabled; }

    // Status panels 0 to 3 for the data set now shown: file name, station,
    // train census of the active track, last change of the file.
    QStringList StatusTexts() const;
    // Panel 2 for the active tab.
    QString CensusText() const;
    // Panel 1 for the active tab.
    QString StationText() const;

private:
    bool ActiveIsTrack() const;

    TOVMain &Main;
    TOVDataToGrid &Presenter;
    TStartup &Startup;
    TPageControl &Pages;
    QString FileName;
    bool MenusEnabled = false;
};
