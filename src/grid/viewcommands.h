#pragma once

#include "model/gridselection.h"

#include "model/dialogs.h"
#include "model/ownedlist.h"

#include <QString>

#include <functional>

class TGridModel;
class TOVDataToGrid;
class TOVMain;
class TOVTrack;
class TOVTrain;
class TPageControl;

// The main window's commands on the view of the data set: sorting trains and
// tracks, row height, always-visible columns and rows, renaming and deleting
// tracks, blank lines, train-end marking, turning a wagon and the banner
// file. They work on the page control and the window's selection and need no
// window; the window only starts them.
class TViewCommands {
public:
    TViewCommands(TOVMain &main, TOVDataToGrid &presenter, TPageControl &pages, TGridSelection &selection);

    // Smallest row height the row-height commands leave.
    static constexpr int MinRowHeight = 1;
    static constexpr int RowHeightStep = 10;
    // From this row height on the tool bar shows the large images.
    static constexpr int LargeImagesRowHeight = 100;

    enum class TTrainOrder { Time, Number };
    // Time: as text without regard to case (an empty time first). Number: as
    // integers; a number that is empty, contains "/" or is no integer keeps
    // its place, the other trains are sorted around it.
    static void SortTrains(TOwnedList<TOVTrain> &trains, TTrainOrder order);
    // The rename dialog on the input box: offers the caption without its
    // "Gleis " prefix and returns "Gleis " + the trimmed entry; refuses an
    // empty entry. False when cancelled (`caption` unchanged then).
    static bool AskTrackName(QString &caption);
    // Asks for a track's new name as AskTrackName does; the window sets its
    // rename dialog here, unset the input box serves.
    std::function<bool(QString &caption)> TrackNamePrompt;
    static TFileDialogOptions BannerDialogOptions(const QString &pictureFolder);

    // "Züge sortieren nach &Uhrzeit" / "Zug&nummer" on the active track.
    bool SortActiveTrack(TTrainOrder order);
    // "Gleise &sortieren".
    bool SortTracks();
    // "Gleis &umbenennen"; true when a track got a new name.
    bool RenameTrack();
    // Asks where the active track's poster hangs; true when it changed.
    bool SetStandort();
    // "Gleis &löschen"; true when the track was deleted.
    bool DeleteTrack();
    // "Leerzeile einfügen" after the train in row SelRowTo.
    bool InsertBlankLine();
    // "Linkes/Rechtes Zugende ist relevant": -1 or 1 for the train in row SelRowFrom.
    bool MarkTrainEnd(int alignment);
    // "Wagen drehen".
    bool MirrorWaggon();
    // "Werbe&banner einfügen".
    bool SetBannerToTrack();
    // "Zug&info immer anzeigen" and "&Bähnhöfe immer anzeigen".
    bool ToggleTrainInfoColumns();
    bool ToggleStationRows();
    // "Zeilenhöhe +1/-1" (step +10 or -10) and the toggles (step 0): rebuilds
    // the active track with the new row height and its fixed columns and rows.
    bool ChangeRowHeight(int step);
    bool LargeImages() const;

    // The track of the active tab, or none.
    TOVTrack *ActiveTrack() const;
    TGridModel *ActiveGrid() const;
    QString ActiveCaption() const;

private:
    TOVTrack *ActiveTrackOrError() const;

    TOVMain &Main;
    TOVDataToGrid &Presenter;
    TPageControl &Pages;
    TGridSelection &Sel;
};
