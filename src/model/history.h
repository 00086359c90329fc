#pragma once

#include "dataset.h"
#include "gridselection.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

// An unchangeable picture of the data set: every track with its head fields
// and trains, and the showcase order. Pictures share the copies of trains and
// tracks that did not change between them, so a step of the history costs
// the trains it changed and one pointer per train of the tracks it touched.
struct TDataSetState {
    struct TTrackCopy {
        TOVTrack Head; // the head fields only; no trains
        std::vector<std::shared_ptr<const TOVTrain>> Trains;
    };
    struct TTrackEntry {
        bool IsStore = false;
        std::shared_ptr<const TTrackCopy> Copy;
    };
    std::vector<TTrackEntry> Tracks;
    std::shared_ptr<const TOVShowCase> ShowCase; // none when the data set has no order
};
using TDataSetStatePtr = std::shared_ptr<const TDataSetState>;

// Where the user was when a step began or ended: the tab, the command
// selection and the selected cells of that tab's grid.
struct THistoryView {
    QString Page;
    TGridSelection Selection;
    QList<QRect> Cells;
    QPoint Selected;
};

// What a restore changed, for the grids to follow.
struct TRestoreReport {
    // Tracks came, went, were renamed or reordered: the tabs follow.
    bool TracksChanged = false;
    // How a changed track's rows follow its trains.
    struct TTrackRestore {
        TOVTrack *Track = nullptr;
        // Its head changed or it is new: every row is drawn anew.
        bool Rebuild = false;
        // Per train: the index it had in this track before, whose row it can
        // keep, or -1 when its row must be drawn.
        QList<int> From;
    };
    QList<TTrackRestore> Tracks;
    bool ShowcaseChanged = false;
    // The view of the step: as it was before it (undo) or after it (redo).
    THistoryView View;
    bool Done = false;
};

// The undo history of the data set. A command runs between Begin and End;
// End compares the data set with the picture taken after the previous
// command and keeps one step when anything differs. Comparing instead of
// asking every command what it touched makes every command undoable, dialogs
// and editors included, and a restore brings back exactly the recorded data.
class TUndoHistory {
public:
    explicit TUndoHistory(TOVDataSet &dataSet);

    // Steps kept at most; the oldest go first. 0: no limit.
    int Limit = 100;

    // A new history starting at the data set as it is now. `clean`: the
    // data set is the one saved (or opened).
    void Restart(bool clean);
    // A command starts; `view` is the view before it (tab and selection).
    // Nested commands belong to the outermost one.
    void Begin(const QString &text, const THistoryView &view);
    // The command ended: keeps a step when the data set changed; `view` is
    // the view after it. True when a step was kept. A data set replaced as a
    // whole (import, open) starts a new history instead.
    bool End(const THistoryView &view);

    bool CanUndo() const { return Index > 0; }
    bool CanRedo() const { return Index + 1 < static_cast<int>(States.size()); }
    QString UndoText() const;
    QString RedoText() const;
    // Brings back the data set before the last step; Done is false when
    // there is none.
    TRestoreReport Undo();
    TRestoreReport Redo();

    // The data set as it is now is the saved one.
    void MarkClean();
    // True when the data set differs from the one saved or opened last (always
    // after an import that was not saved).
    bool Modified();

    int StepCount() const { return static_cast<int>(Steps.size()); }
    int CurrentStep() const { return Index; }

private:
    struct TStep {
        QString Text;
        THistoryView ViewBefore, ViewAfter;
    };
    // Takes the picture of the data set, sharing what equals the current one.
    TDataSetStatePtr Capture();
    // Keeps changes made since the last picture as a step.
    bool Sync(const QString &text, const THistoryView &viewBefore, const THistoryView &viewAfter);
    TRestoreReport RestoreTo(int index);
    void Follow(const TDataSetStatePtr &state);
    void DropOldest();

    TOVDataSet &DataSet;
    int Generation = -1;
    std::vector<TDataSetStatePtr> States; // States[0] the start, States[i] after step i
    std::vector<TStep> Steps;
    int Index = 0;
    int CleanIndex = -1; // -1: no state is the saved one
    // The live tracks and trains of the current picture with their copies.
    QHash<const TOVTrack *, std::shared_ptr<const TDataSetState::TTrackCopy>> LiveTracks;
    QHash<const TOVTrain *, std::shared_ptr<const TOVTrain>> LiveTrains;
    int Depth = 0;
    QString RunningText;
    THistoryView RunningView;
};
