#pragma once

#include "gridmodel.h"

#include "model/blanks.h"
#include "model/showcase.h"

#include <QChar>
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class TOVMain;
class TOVTrack;
class TOVTrain;
class TOVWaggon;
class TPageControl;
class TProgressStep;

// The cell pictures of the two-colour wagon classes, in loading order.
enum class TGridPicture {
    YellowGreen,
    GreenYellow,
    RedYellow,
    YellowRed,
    GreyGreen,
    GreenGrey,
    RedGreen,
    GreenRed,
    RegioYellowGreen,
};
inline constexpr int GridPictureCount = 9;

// Background and picture of a wagon cell.
struct TWaggonCellStyle {
    std::optional<QColor> Background;
    std::optional<TGridPicture> Picture;
};

// Turns the data set of TOVMain into track grids: one page per track, one row
// per train, one or two cells per object, and redraws rows and tracks after
// every edit. The data set itself stays in TOVMain::DataSet.
class TOVDataToGrid {
public:
    // Markup kinds of CellMarkup.
    enum TMarkupKind { mkDestination = 0, mkObject = 1, mkTypes = 2, mkTime = 3, mkName = 4 };

    static const QString ShowcaseCaption; // "Vitrinenangabe"
    // The columns of a track's layout; drawing may widen a grid beyond them,
    // a poster never shows more.
    static constexpr int GridColumns = 100;

    // Loads the pictures from `graphicsDir`, by default "Graphics" among the runtime files.
    explicit TOVDataToGrid(TOVMain &main, const QString &graphicsDir = QString());

    static QString DefaultGraphicsDir();
    static QString PictureFileName(TGridPicture picture);

    // Loads the nine pictures; when one fails, none is kept and the error box is shown.
    bool LoadPictures(const QString &graphicsDir);
    bool PicturesLoaded() const { return HavePictures; }
    // Shared by every cell that shows it; null when the bitmaps are missing.
    TCellPictureRef Picture(TGridPicture picture) const;

    // The showcase order of the data set (TOVMain::DataSet.ShowCase).
    std::unique_ptr<TOVShowCase> &ShowCase;
    static constexpr int DefaultRowHeight = 50;
    int RowHeight = DefaultRowHeight;
    // Trains whose head cells are drawn in a colour (the marks of a carried-
    // over period) until the marks are cleared.
    QHash<const TOVTrain *, QColor> HeadMarks;
    // The station lookup of the station-code list ("0" when not found).
    std::function<QString(const QString &)> LookupStation;

    // Source 1: after a raw import (the showcase comes from the catch-all
    // track's header), 2: after opening a transfer file.
    bool BuildAllTabs(TPageControl &pages, int source);
    TGridModel *AddTrackTab(TPageControl &pages, const QString &caption);
    bool WriteHeaderRow(int row, TGridModel &grid, const QString &text);
    bool WriteSectionRow(TOVTrack &track);
    bool WriteTrainRows(TOVTrack &track);
    void WriteTrainObjects(int rowOffset, int trainIndex, TOVTrain &train, TGridModel &grid);

    // The cell text of a markup kind. `texts` by kind: time: {Time};
    // types: {Type, No, Type2, No2, Type3, No3, Type4, No4}; name: {Name, Anno};
    // destination: {Dest, via stations...}; object, wagon: {DiffDest,
    // restriction, Symbols, SymbolsRegio, No}; object, other: {Type}.
    static QString CellMarkup(int kind, bool isWaggon, const QStringList &texts);
    static QString TimeMarkup(const TOVTrain &train);
    static QString TypesMarkup(const TOVTrain &train);
    static QString NameMarkup(const TOVTrain &train);
    static QString DestinationMarkup(const TOVTrain &train);
    static QString ObjectMarkup(const TOVWaggon &object);
    // The running restriction of a wagon: "Mo " or "Mo " + AndOr + " " + "Fr".
    static QString RestrictionText(const TOVWaggon &wagon);

    // Colour and picture by class and orientation (WaggonAlign as it is).
    TWaggonCellStyle WaggonStyle(const TOVWaggon &wagon) const;

    // Turns the two-colour wagon drawn at (col, row) of `grid`, or of the active
    // grid of `pages`, and recolours its cell.
    bool FlipOrientation(int row, int col, TGridModel *grid, TPageControl *pages);
    bool RedrawTrain(TGridModel &grid, TOVTrain &train, int row);
    // After the remarks dialog stored into the train: the row is redrawn and
    // the edited name-and-remarks cell gets its markup, as a full build gives
    // it also when the train has no name.
    bool RedrawRemarks(TGridModel &grid, TOVTrain &train, int col, int row);
    bool RebuildTrack(TOVTrack &track);
    // Keeps the train information columns and station rows in view as the
    // view commands set them (TOVMain::TrainInfoColumns, StationRows).
    void ApplyFixedLines(TGridModel &grid) const;
    bool RebuildDirtyTracks(TPageControl &pages);
    QString SectionLine(const TPageControl &pages) const;
    void ClearTabs(TPageControl &pages);
    // A finished edit of the section row (row 1): stores the new Reference of
    // the active track and rewrites the cell upper-cased.
    bool SectionRowEdited(TPageControl &pages, int col, int row);
    // A finished edit of the entry column (column 0) of a train row: the text
    // becomes the train's mark, an emptied cell clears it.
    bool EntryEdited(TGridModel &grid, int row);

    // Rewrites the showcase page from the order after a showcase dialog changed it.
    bool RefreshShowcaseSheet(TPageControl &pages);

    static TGridModel *ActiveGrid(const TPageControl &pages);
    static TGridModel *GridOf(const TOVTrack &track);
    TOVTrack *ActiveTrack(const TPageControl &pages) const;

private:
    // The progress step of a build in course, for WriteTrainRows to advance.
    struct TProgressScope {
        TProgressScope(TOVDataToGrid &owner, TProgressStep &step) : Owner(owner)
        {
            Owner.BuildProgress = &step;
            Owner.BuildDone = 0;
        }
        ~TProgressScope() { Owner.BuildProgress = nullptr; }
        TOVDataToGrid &Owner;
    };

    int TrainCount() const;
    void FormatSectionRow(TGridModel &grid);
    void FillShowcaseSheet(TGridModel &grid);
    void WriteTrainHead(TGridModel &grid, TOVTrain &train, int row, bool nameAlwaysMarkup);
    void ColourWaggonCell(TGridModel &grid, int col, int row, const TOVWaggon &wagon);
    QColor Colour(const QString &key) const;
    QColor SecondColour(const QString &key) const;

public:
    TOVMain &Main;

private:
    std::array<TCellPictureRef, GridPictureCount> Pictures;
    bool HavePictures = false;
    TProgressStep *BuildProgress = nullptr;
    int BuildDone = 0;
};

// The process's presenter, created on first use for OVMain().
TOVDataToGrid &DataToGrid();
// The process's presenter for `main`; made anew when it was made for another
// TOVMain (tests run several).
TOVDataToGrid &DataToGrid(TOVMain &main);
