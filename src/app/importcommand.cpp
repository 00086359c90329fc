/*
 * Runs the raw-data import for the window. Execute resets the selection, asks whether to save the
 * current work, asks for a CSV file, and hands the file to ImportFile. ImportFile loads the raw
 * data into Main first and only on success clears and rebuilds the tabs. It then calls the
 * window's callbacks. The status texts are derived from FileName and the active tab.
 */
#include "importcommand.h"

#include "startup.h"
#include "config/traintypes.h"

#include "grid/datatogrid.h"
#include "grid/pagecontrol.h"
#include "model/ovmain.h"

#include <QFileInfo>

TImportCommand::TImportCommand(TOVMain &main, TOVDataToGrid &presenter, TStartup &startup, TPageControl &pages)
    : Main(main), Presenter(presenter), Startup(startup), Pages(pages)
{
}

TFileDialogOptions TImportCommand::OpenDialogOptions(const QString &rawDataPath)
{
    TFileDialogOptions options;
    options.InitialDir = rawDataPath;
    options.DefaultExt = QStringLiteral("CSV");
    options.FileName = QStringLiteral("*.csv");
    options.Filter = QStringLiteral("CSV-Datei (*.csv)|*.csv");
    return options;
}

bool TImportCommand::Execute()
{
    if (ResetSelection)
        ResetSelection();
    const TFileDialogOptions options = OpenDialogOptions(Main.Settings.Rawdatapath);
    // False here means the user did not let the current work go, so nothing changes.
    if (!Startup.OfferSave(Save))
        return false;
    const QString path = Dialogs().OpenFile(options);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return false;
    return ImportFile(path);
}

bool TImportCommand::ImportFile(const QString &path)
{
    TWaitCursor wait;
    // The file is read before anything of the shown data set goes: a file
    // that cannot be read or holds no train leaves the work as it was.
    if (!Main.LoadRawData(path))
        return false;
    Presenter.ClearTabs(Pages);
    // The showcase belongs to the old data set.
    Presenter.ShowCase.reset();

    FileName = path;
    // The lookup captures this, so it may be called only while this command lives.
    Presenter.LookupStation = [this](const QString &text) { return Startup.Stations.LookupStation(text); };
    Presenter.BuildAllTabs(Pages, 1);
    Pages.SetActivePage(-1);
    // With no tab built the result is false; the old tabs are already cleared at this point.
    if (Pages.PageCount() == 0)
        return false;
    Pages.SetActivePage(0);
    // Once set, the flag is never reset here, so the menus stay enabled.
    MenusEnabled = true;
    if (AfterImport)
        AfterImport();
    // A fresh import has no validity period; the check asks for one now.
    if (CheckShowcaseValidityPeriod)
        CheckShowcaseValidityPeriod(false);
    return true;
}

bool TImportCommand::ActiveIsTrack() const
{
    const int active = Pages.ActivePage();
    // No active tab (-1) and the showcase tab are not tracks.
    if (active < 0 || Pages.Caption(active) == TOVDataToGrid::ShowcaseCaption)
        return false;
    // A tab counts as a track only when the data set holds a track of that name.
    return Main.DataSet.TrackByName(Pages.Caption(active)) != nullptr;
}

QString TImportCommand::StationText() const
{
    if (!ActiveIsTrack())
        return QStringLiteral("Bahnhof: ");
    // The station comes from the showcase and is empty without one.
    return QStringLiteral("Bahnhof: ") + (Presenter.ShowCase ? Presenter.ShowCase->StationName : QString());
}

QString TImportCommand::CensusText() const
{
    if (!ActiveIsTrack())
        return QStringLiteral("Anzahl der Züge: ---");
    return TrainTypeStatistics(Main.IniFile(), Main.DataSet.Tracks(), Pages.Caption(Pages.ActivePage()));
}

QStringList TImportCommand::StatusTexts() const
{
    // Before any import the list is empty.
    if (FileName.isEmpty())
        return {};
    const QFileInfo file(FileName);
    return {file.fileName(), StationText(), CensusText(),
            QStringLiteral("Letzte Änderung:   ")
                + file.lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))};
}
