/*
 * Moves the objects of trains on the active track either inside their train or by shifting whole
 * trains left, right, up or down. MoveObjectsCommand checks the grid selection and hands it to
 * TOVMove::MoveMarked. MoveMarked works row by row, flagging selected objects through their Marked
 * field, moving them, redrawing through the presenter and widening the selection to where the
 * marked objects ended up. MoveObjectsMultipleCommand repeats a single move as often as the prompt
 * says. OVMove keeps one engine per presenter, whose Grid, Track and Train pointers are set only
 * while MoveMarked runs.
 */
#include "move.h"

#include "datatogrid.h"
#include "gridmodel.h"
#include "model/gridselection.h"
#include "pagecontrol.h"
#include "trackoperations.h"

#include "model/dialogs.h"
#include "model/ovmain.h"

#include <algorithm>
#include <memory>

namespace {

// Train objects start at this column: a sideways move of a selection beginning further left is
// refused, and a train beginning here cannot move left.
constexpr int FirstObjectColumn = 7;

} // namespace

TOVMove::TOVMove(TOVDataToGrid &presenter) : Presenter(presenter)
{
}

// Warned is reset by each MoveMarked, so a border refusal is shown at most once per call; a bad
// selection is reported every time.
void TOVMove::ShowMoveMessage(int kind)
{
    if (kind == BorderRefusal) {
        if (!Warned)
            Dialogs().Information(
                {QStringLiteral("Ein oder mehrere Züge dürfen nicht in die gewünschte Richtung verschoben werden !"),
                 QStringLiteral("Bitte überprüfen Sie ihre Auswahl.")});
        Warned = true;
    } else if (kind == BadSelection) {
        Dialogs().Information({QStringLiteral("Fehlerhafte Markierung !")});
    }
}

// Decides between shifting the whole train and moving only the picked objects inside it. Up and
// Down always shift the whole train, and so do sideways moves over several rows. For a single row,
// Right shifts it when the selection reaches its last object. Left shifts it when the selection
// starts at the first object and either the train begins at column 8 or later or the last object
// is selected too.
bool TOVMove::WholeTrainMoves(int direction, bool severalRows) const
{
    const bool hasFirst = FirstIndex == 0;
    const bool hasLast = LastIndex >= 0 && LastIndex == Train->Waggons.Count() - 1;
    switch (direction) {
    case Right: return severalRows || hasLast;
    case Left: return severalRows || (hasFirst && (Train->TrainBeginIndex >= 8 || hasLast));
    default: return true;
    }
}

// Drops the current train's marks and empties Picked, so nothing carries over to the next row or
// the next call.
void TOVMove::ClearMarks()
{
    if (Train)
        for (TOVWaggon *object : Train->Waggons)
            object->Marked = false;
    Picked.Clear();
}

// The four selection bounds are in-out values: they come in as the user's selection and go out
// covering the moved objects and rows.
bool TOVMove::MoveMarked(TGridModel &grid, TOVTrack &track, int step, int direction, int &selColFrom, int &selColTo,
                         int &selRowFrom, int &selRowTo)
{
    // The engine points at nothing between moves; trains may be gone by the next one.
    struct TForget {
        TOVMove &Move;
        // The comma expression clears all three pointers on every exit, including refusals and
        // exceptions.
        ~TForget() { Move.Grid = nullptr, Move.Track = nullptr, Move.Train = nullptr; }
    } forget{*this};
    Grid = &grid;
    Track = &track;
    Train = nullptr;
    Warned = false;
    try {
        const bool severalRows = selRowFrom != selRowTo;
        int newColFrom = selColFrom;
        int newColTo = selColTo;
        bool colsFound = false;
        const bool fromBottom = direction == Down;
        // Rows of the selection; a row without a train is skipped.
        const int rowCount = selRowTo - selRowFrom + 1;
        for (int n = 0; n < rowCount; ++n) {
            // Downwards from the bottom row, so moved trains never overtake each other.
            const int row = fromBottom ? selRowTo - n : selRowFrom + n;
            Train = TTrackOperations::TrainOfRow(track, row);
            if (!Train)
                continue;
            FirstIndex = -1;
            LastIndex = -1;
            // Records the list indexes of the first and last object in the selected columns,
            // starting no earlier than the train's first column, and marks those objects.
            for (int col = std::max(Train->TrainBeginIndex, selColFrom); col <= selColTo; ++col) {
                TOVWaggon *object = Train->WaggonAtColumn(col);
                if (!object)
                    continue;
                const int index = Train->Waggons.IndexOf(object);
                if (FirstIndex < 0)
                    FirstIndex = index;
                LastIndex = index;
                object->Marked = true;
            }

            if (!WholeTrainMoves(direction, severalRows)) {
                if (FirstIndex < 0)
                    continue; // nothing of this train is selected
                // The picked objects are consecutive; they leave the train and
                // come back one position further.
                for (int i = FirstIndex; i <= LastIndex; ++i)
                    Picked.Append(Train->Waggons.Take(FirstIndex));
                const int to = direction == Right ? FirstIndex + step : FirstIndex - step;
                for (int i = Picked.Count() - 1; i >= 0; --i)
                    Train->Waggons.Insert(to, Picked.Take(i));
                Presenter.RedrawTrain(grid, *Train, row);
            } else {
                for (TOVWaggon *object : Train->Waggons)
                    object->Marked = true;
                const int index = track.Trains.IndexOf(Train);
                bool allowed = false;
                switch (direction) {
                case Right: {
                    // The grid widens as it draws; the layout's columns are the limit.
                    const TOVWaggon *last = Train->Waggons.Last();
                    // The last column the train covers is the last object's column plus its length
                    // minus one, with a length of at least 1; an empty train counts as its begin
                    // column.
                    const int end = last ? last->GridCol + std::max(last->Length, 1) - 1 : Train->TrainBeginIndex;
                    allowed = end < TOVDataToGrid::GridColumns - 1;
                    if (allowed)
                        Train->TrainBeginIndex += step;
                    break;
                }
                case Left:
                    allowed = Train->TrainBeginIndex > FirstObjectColumn;
                    if (allowed)
                        Train->TrainBeginIndex -= step;
                    break;
                case Up:
                    allowed = index > 0;
                    if (allowed)
                        track.Trains.Move(index, index - 1);
                    break;
                case Down:
                    // A train missing from the track list (index -1) is refused rather than moved.
                    allowed = index >= 0 && index < track.Trains.Count() - 1;
                    if (allowed)
                        track.Trains.Move(index, index + 1);
                    break;
                }
                // One refusal ends the whole call, even though rows already handled stay moved.
                if (!allowed) {
                    ShowMoveMessage(BorderRefusal);
                    ClearMarks();
                    return false;
                }
                // All train rows are rewritten, since the train's position in the list or its
                // start column changed.
                Presenter.WriteTrainRows(track);
            }

            // The marked objects' columns are read after the redraw; across all rows their union
            // becomes the new selected columns.
            int markedFrom = -1;
            int markedTo = -1;
            for (const TOVWaggon *object : Train->Waggons) {
                if (!object->Marked)
                    continue;
                if (markedFrom < 0)
                    markedFrom = object->GridCol;
                markedTo = std::max(markedTo, object->GridCol);
            }
            if (markedFrom >= 0) {
                newColFrom = colsFound ? std::min(newColFrom, markedFrom) : markedFrom;
                newColTo = colsFound ? std::max(newColTo, markedTo) : markedTo;
                colsFound = true;
            }
            ClearMarks();
        }

        // The station rows stay fixed once the grid has at least that many rows.
        if (grid.RowCount() >= Presenter.Main.StationRows)
            grid.SetFixedRows(Presenter.Main.StationRows);
        // Up and Down always move one row, so the selected rows follow by one.
        if (direction == Up) {
            --selRowFrom;
            --selRowTo;
        } else if (direction == Down) {
            ++selRowFrom;
            ++selRowTo;
        }
        selColFrom = newColFrom;
        selColTo = newColTo;
        grid.SelectRange(selColFrom, selRowFrom, selColTo, selRowTo);
        return true;
    } catch (const std::exception &e) {
        ClearMarks();
        Dialogs().Error({QString::fromLocal8Bit(e.what())});
        Dialogs().Error({QStringLiteral("Verschieben der markierten Objekte fehlgeschlagen")});
        return false;
    }
}

TOVMove &OVMove(TOVDataToGrid &presenter)
{
    static std::unique_ptr<TOVMove> move;
    // The engine is replaced only when a different presenter comes in.
    if (!move || &move->Presenter != &presenter)
        move = std::make_unique<TOVMove>(presenter);
    return *move;
}

bool MoveObjectsCommand(TOVMove &move, TPageControl &pages, TGridSelection &selection, int direction)
{
    const bool sideways = direction == TOVMove::Right || direction == TOVMove::Left;
    TGridModel *grid = TOVDataToGrid::ActiveGrid(pages);
    if (!grid || (sideways && selection.SelColFrom < FirstObjectColumn)) {
        move.ShowMoveMessage(TOVMove::BadSelection);
        return false;
    }
    if (direction == TOVMove::Left && selection.SelColFrom == FirstObjectColumn) {
        Dialogs().Information({QStringLiteral("Der Zug kann nicht noch weiter nach links veschoben werden!")});
        return false;
    }
    // With a range selected, every row in it must count as selected, or the trains are not
    // directly stacked.
    if (selection.RangeSelected) {
        int selectedRows = 0;
        for (int row = selection.SelRowFrom; row <= selection.SelRowTo; ++row)
            if (TTrackOperations::RowIsSelected(grid, row))
                ++selectedRows;
        if (selectedRows != selection.SelRowTo - selection.SelRowFrom + 1) {
            Dialogs().Information(
                {QStringLiteral("Nur direkt untereinander stehende Züge können zusammen verschoben werden !")});
            return false;
        }
    }
    TOVTrack *track = move.Presenter.ActiveTrack(pages);
    if (!track) {
        move.ShowMoveMessage(TOVMove::BadSelection);
        return false;
    }
    const bool moved = move.MoveMarked(*grid, *track, 1, direction, selection.SelColFrom, selection.SelColTo,
                                       selection.SelRowFrom, selection.SelRowTo);
    // RangeSelected is cleared after every attempt, so repeated moves skip the stacking check
    // after the first.
    selection.RangeSelected = false;
    return moved;
}

int MoveObjectsMultipleCommand(TOVMove &move, TPageControl &pages, TGridSelection &selection, int direction,
                               const TShiftCountPrompt &askCount)
{
    // Returns how many moves succeeded and stops at the first failure; any direction other than
    // Left is labelled right in the prompt.
    if (pages.PageCount() == 0 || !askCount)
        return 0;
    const int count =
        askCount(direction == TOVMove::Left ? QStringLiteral("nach links") : QStringLiteral("nach rechts"));
    int moves = 0;
    while (moves < count && MoveObjectsCommand(move, pages, selection, direction))
        ++moves;
    return moves;
}
