#pragma once

#include "model/diffwaggonwidth.h"
#include "model/directmove.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class TGridModel;
class TOVDataToGrid;
class TOVMain;
class TOVTrack;
class TOVTrain;
class TOVWaggon;
class TPageControl;

// Opens the editor of a grid cell (row, column) as a double click does;
// false when the user cancelled it.
using TCellEditor = std::function<bool(int row, int col)>;
// Shows the several-wagons destination dialog; its text, empty when cancelled.
using TRangeDestinationDialog = std::function<QString()>;

// The wagon dialog as editing several wagons at once needs it.
class TWagonRangeDialog {
public:
    virtual ~TWagonRangeDialog() = default;
    virtual void SetDestination(const QString &destination) = 0;
    // The width list and the entry shown first.
    virtual void SetWidthVariants(const QList<TOVDiffWaggonWidth> &variants, int selected) = 0;
    virtual void SetSeveralWagonsMode(bool several) = 0;
    // Shows the dialog modally; true when it ends with OK.
    virtual bool Execute() = 0;
    virtual QString Destination() const = 0;
    // The chosen width variant; none when the list offered nothing.
    virtual std::optional<TOVDiffWaggonWidth> ChosenWidth() const = 0;
};

// Where the length markers of the remark and destination editors go, in
// pixels of the editor's coordinates, and how the warning is shown.
struct TLengthMarkers {
    enum TPen { Green, Yellow, Red };
    enum TWarning { NoWarning, TextCut, DirectionNarrowed };
    int Marker = 0;
    int OuterLimit = 0; // the destination editor's one limit
    int InnerLimit = 0; // remark editor only
    TPen Pen = Green;
    TWarning Warning = NoWarning;
    QString WarningText; // shown when Warning is set
};

// The operations that change tracks, trains and train objects on the track
// of the active tab, and redraw what they changed. Rows and columns are grid
// coordinates; the train of a row is the one the row's entry cell refers to.
class TTrackOperations {
public:
    static const QString RecycleTrackName; // "Gleis gelöschte Züge"
    static const QString DeleteTargetName; // "gelöschte Züge", the delete command's target

    explicit TTrackOperations(TOVDataToGrid &presenter);

    // Moves (or copies) the trains of rows firstRow..lastRow to the track
    // `targetName` ("0": ask for it), creating the track and its tab when
    // needed. Deleting from the recycle track destroys after a question.
    bool MoveTrains(TPageControl &pages, int firstRow, bool onlySelected, bool redrawNow, const QString &targetName,
                    bool copy, int lastRow);
    // Moves (or copies) the trains of the active track to the tracks their
    // entries name (MoveTrainsDirectly), making the missing tracks with
    // their tabs; the changed tracks are left Dirty for one rebuild.
    bool MoveTrainsDirectly(TPageControl &pages, const QList<TTrackEntry> &entries, bool copy);

    // Cut or copy the objects of columns firstCol..lastCol of the row's train
    // into the object clipboard.
    bool TakeObjects(TPageControl &pages, int row, bool cut, int lastCol, int firstCol);
    // Inserts clones of the clipboard before the object at `col`.
    bool PasteObjects(TPageControl &pages, int row, int col);
    // Reverses the selected stretch of a train in place, turning heads and
    // arrows; the user's clipboard stays as it was.
    bool MirrorObjects(TPageControl &pages, int row, int lastCol, int firstCol);
    // Destroys the objects whose first column lies in firstCol..lastCol.
    void DeleteObjects(TPageControl &pages, int row, int lastCol, int firstCol);
    // kind 0 head or wagon, 1 arrow left, 2 arrow right. A head (kind 0) or a
    // wagon opens `editor` on the new object; cancelled, the object goes again.
    bool InsertObject(TPageControl &pages, int row, int kind, bool head, int col, const TCellEditor &editor);
    // The train's new TrainBeginIndex, 0 when nothing was aligned.
    int AlignTrain(TPageControl &pages, int row, const QString &letter, int col);
    int SetDestinationOfRange(TPageControl &pages, int row, int lastCol, int firstCol,
                              const TRangeDestinationDialog &dialog);
    int EditWagonRange(TPageControl &pages, int row, int lastCol, int firstCol, TWagonRangeDialog *dialog);
    bool DeleteEmptyTracks(TPageControl &pages);

    // Length markers of the remark editor on the active track; stores the
    // position as AnnoWidthMark. `requested` -1: the track's widest remark.
    std::optional<TLengthMarkers> SetAnnoMarkers(const TPageControl &pages, int fieldLeft, int requested = -1);
    // The same for the destination editor (DestWidthMark).
    std::optional<TLengthMarkers> SetDestMarkers(const TPageControl &pages, int fieldLeft, int requested = -1);

    // Only letters, German umlauts, digits, blanks and "-_.()".
    static bool IsValidFileText(const QString &text);
    // At least one cell of the row is selected.
    static bool RowIsSelected(const TGridModel *grid, int row);

    // The train the entry cell of `row` in the track's grid refers to.
    static TOVTrain *TrainOfRow(const TOVTrack &track, int row);
    // The object at `col` (raised to the train's begin), or the long object
    // whose second column `col` is.
    static TOVWaggon *StartObject(const TOVTrain &train, int col);

    TOVDataToGrid &Presenter;
    TOVMain &Main;

private:
    // The active track and the train of the row with their messages.
    TOVTrack *FindTrack(const TPageControl &pages) const;
    TOVTrain *FindTrain(const TOVTrack &track, int row) const;
    void Redraw(const TOVTrack &track, TOVTrain &train);
    // Track and tab for a target name that has none yet.
    TOVTrack *CreateTrack(TPageControl &pages, const TOVTrack &source, const QString &name);
    void InsertClones(TOVTrain &train, int index, const TOVTrain &clipboard);
};
