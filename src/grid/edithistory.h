#pragma once

#include "model/gridselection.h"

#include "model/history.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class TOVDataToGrid;
class TOVMain;
class TPageControl;

// The undo history of the main window: the data set's history together with
// the tabs, the rows drawn and the selection. Every command runs between
// Begin and End; Undo and Redo bring back data, grids and selection.
class TEditHistory {
public:
    TEditHistory(TOVMain &main, TOVDataToGrid &presenter, TPageControl &pages, TGridSelection &selection);

    TUndoHistory &Data() { return History; }

    void Begin(const QString &text);
    // True when the command made a step.
    bool End();
    // False when there was nothing to undo or redo.
    bool Undo();
    bool Redo();
    // "Rückgängig: TEXT" and "Wiederholen: TEXT", without text when the step
    // has none; empty when there is no step.
    QString UndoCaption() const;
    QString RedoCaption() const;

    // After the steps changed (a step made, undone, redone, a new history).
    std::function<void()> Changed;
    // While a restore replaces every tab.
    std::function<void(bool rebuilding)> Rebuilding;

private:
    THistoryView CurrentView() const;
    bool Apply(const TRestoreReport &report);
    // Tabs for new tracks, none for gone ones, captions for renamed ones;
    // false when the tabs' order no longer follows the tracks.
    bool FollowTracks();
    // Moves kept rows to their trains' places and draws the others.
    void FollowRows(const TRestoreReport::TTrackRestore &restore);
    // Row 0 is the head, row 1 the platform sections, then one row per train.
    static constexpr int FirstTrainRow = 2;
    void Tell();

    TOVMain &Main;
    TOVDataToGrid &Presenter;
    TPageControl &Pages;
    TGridSelection &Sel;
    TUndoHistory History;
};

// One command as one step: begins on construction and ends when it goes out
// of scope, also when the command ends in an exception, so that what it
// changed before stays undoable.
class TEditStep {
public:
    TEditStep(TEditHistory &history, const QString &text) : History(history) { History.Begin(text); }
    ~TEditStep() { History.End(); }
    TEditStep(const TEditStep &) = delete;
    TEditStep &operator=(const TEditStep &) = delete;

private:
    TEditHistory &History;
};
