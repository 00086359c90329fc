/*
 * Wraps the operations of TTrackOperations for the main window. Each command returns early when
 * there are no tabs, and most hold a TWaitCursor for their run. Object operations take the
 * selection's columns last-before-first, as the operations expect. Train commands reselect a row
 * afterwards. The direct commands collect the entry cells first and rebuild the dirty tracks once
 * at the end.
 */
#include "trackcommands.h"

#include "datatogrid.h"
#include "gridmodel.h"
#include "model/gridselection.h"
#include "pagecontrol.h"

#include "model/dialogs.h"
#include "model/train.h"

#include <QList>

namespace {

bool HaveTab(const TPageControl &pages)
{
    return pages.PageCount() > 0;
}

// After a train command: the former first row of the selection, else the row
// above it, else the top-left cell.
void SelectAfterTrainCommand(TPageControl &pages, const TGridSelection &s)
{
    // A false from SelectRange moves on to the next fallback. The first two tries keep the old
    // selection's column span on a single row.
    TGridModel *grid = TOVDataToGrid::ActiveGrid(pages);
    if (!grid)
        return;
    if (!grid->SelectRange(s.SelColFrom, s.SelRowFrom, s.SelColTo, s.SelRowFrom)
        && !grid->SelectRange(s.SelColFrom, s.SelRowFrom - 1, s.SelColTo, s.SelRowFrom - 1))
        grid->SelectRange(0, 0, 0, 0);
}

bool TrainsOfSelection(TTrackOperations &ops, TPageControl &pages, const TGridSelection &s, const QString &target,
                       bool copy)
{
    if (!HaveTab(pages))
        return false;
    TWaitCursor wait;
    // onlySelected and redrawNow are both true, so rows in the range that the grid does not mark
    // are skipped and both tracks are rebuilt at once.
    const bool done = ops.MoveTrains(pages, s.SelRowFrom, true, true, target, copy, s.SelRowTo);
    // The selection is reset even when the move failed or the prompt was cancelled.
    SelectAfterTrainCommand(pages, s);
    return done;
}

bool TrainsDirectly(TTrackOperations &ops, TPageControl &pages, bool copy)
{
    if (!HaveTab(pages))
        return false;
    TWaitCursor wait;
    TGridModel *grid = TOVDataToGrid::ActiveGrid(pages);
    if (!grid)
        return false;
    QList<TTrackEntry> entries;
    // From row 2 on, each row holding a train adds that train, with the text of its first cell as
    // the target track name.
    for (int row = 2; row < grid->RowCount(); ++row)
        if (TOVTrain *train = grid->Train(0, row))
            entries.append({train, grid->CellText(0, row)});
    // An empty list counts as success. The rebuild runs whatever the outcome, and the result is
    // true only when both the moves and the rebuild succeed.
    const bool done = entries.isEmpty() || ops.MoveTrainsDirectly(pages, entries, copy);
    return ops.Presenter.RebuildDirtyTracks(pages) && done;
}

} // namespace

bool DeleteTrainCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection)
{
    return TrainsOfSelection(ops, pages, selection, TTrackOperations::DeleteTargetName, false);
}

bool CopyTrainCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection)
{
    // The target "0" makes MoveTrains ask the user for the track name; the move command below does
    // the same without copying.
    return TrainsOfSelection(ops, pages, selection, QStringLiteral("0"), true);
}

bool MoveTrainCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &selection)
{
    return TrainsOfSelection(ops, pages, selection, QStringLiteral("0"), false);
}

bool CopyTrainDirectlyCommand(TTrackOperations &ops, TPageControl &pages)
{
    return TrainsDirectly(ops, pages, true);
}

bool MoveTrainDirectlyCommand(TTrackOperations &ops, TPageControl &pages)
{
    return TrainsDirectly(ops, pages, false);
}

bool CutMarkedObjectsCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &s)
{
    if (!HaveTab(pages))
        return false;
    TWaitCursor wait;
    return ops.TakeObjects(pages, s.SelRowFrom, true, s.SelColTo, s.SelColFrom);
}

bool CopyMarkedObjectsCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &s)
{
    if (!HaveTab(pages))
        return false;
    TWaitCursor wait;
    return ops.TakeObjects(pages, s.SelRowFrom, false, s.SelColTo, s.SelColFrom);
}

bool PasteObjectsCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &s)
{
    if (!HaveTab(pages))
        return false;
    TWaitCursor wait;
    return ops.PasteObjects(pages, s.SelRowFrom, s.SelColFrom);
}

void MirrorObjectsCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &s)
{
    if (!HaveTab(pages))
        return;
    TWaitCursor wait;
    for (int row = s.SelRowFrom; row <= s.SelRowTo; ++row)
        ops.MirrorObjects(pages, row, s.SelColTo, s.SelColFrom);
}

void DeleteObjectCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &s)
{
    // Nothing happens while the selected column is 5 or less or the selection starts on row 1.
    if (!HaveTab(pages) || s.SelectedCol <= 5 || s.SelRowFrom == 1)
        return;
    TWaitCursor wait;
    ops.DeleteObjects(pages, s.SelRowFrom, s.SelColTo, s.SelColFrom);
}

bool InsertTrainCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &s, const TCellEditor &editor)
{
    // A head symbol needs SelColFrom of at least 7; the wagon command below allows 6.
    if (!HaveTab(pages) || s.SelColFrom <= 6)
        return false;
    return ops.InsertObject(pages, s.SelRowFrom, 0, true, s.SelColFrom, editor);
}

bool InsertWaggonCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &s, const TCellEditor &editor)
{
    if (!HaveTab(pages) || s.SelColFrom <= 5)
        return false;
    return ops.InsertObject(pages, s.SelRowFrom, 0, false, s.SelColFrom, editor);
}

void InsertArrowLeftCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &s)
{
    if (!HaveTab(pages) || s.SelColFrom <= 5)
        return;
    TWaitCursor wait;
    // Kind 1 is the left arrow. No editor is passed, so nothing is asked, and the result of each
    // row is ignored.
    for (int row = s.SelRowFrom; row <= s.SelRowTo; ++row)
        ops.InsertObject(pages, row, 1, true, s.SelColFrom, {});
}

void InsertArrowRightCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &s)
{
    if (!HaveTab(pages) || s.SelColFrom <= 6)
        return;
    TWaitCursor wait;
    for (int row = s.SelRowFrom; row <= s.SelRowTo; ++row)
        ops.InsertObject(pages, row, 2, true, s.SelColFrom, {});
}

void AdjustTrainCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &s)
{
    if (!HaveTab(pages))
        return;
    QString letter;
    if (!Dialogs().InputQuery(QStringLiteral("Objekt(e) ausrichten"), QStringLiteral("Ausrichtung nach Buchstabe:"),
                              letter))
        return;
    TWaitCursor wait;
    TGridModel *grid = TOVDataToGrid::ActiveGrid(pages);
    int column = 0;
    // Rows in the range that the grid does not mark are passed over. `column` keeps the begin of
    // the last row that aligned, since a failed row returns 0.
    for (int row = s.SelRowFrom; row <= s.SelRowTo; ++row) {
        if (!TTrackOperations::RowIsSelected(grid, row))
            continue;
        if (const int begin = ops.AlignTrain(pages, row, letter, s.SelColFrom))
            column = begin;
    }
    if (!grid)
        return;
    // Reselects a rectangle of the old width starting at that column. Example: columns 10 to 12 on
    // rows 3 to 4 with a begin of 8 give columns 8 to 10. With no row aligned, column stays 0.
    grid->ClearSelection();
    grid->SelectRange(column, s.SelRowFrom, column + s.SelColTo - s.SelColFrom, s.SelRowTo);
}

int EditMarkedWaggonsCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &s,
                             TWagonRangeDialog *dialog)
{
    if (!HaveTab(pages))
        return 0;
    return ops.EditWagonRange(pages, s.SelRowFrom, s.SelColTo, s.SelColFrom, dialog);
}

int SetDestinationOfRangeCommand(TTrackOperations &ops, TPageControl &pages, const TGridSelection &s,
                                 const TRangeDestinationDialog &dialog)
{
    if (!HaveTab(pages))
        return 0;
    return ops.SetDestinationOfRange(pages, s.SelRowFrom, s.SelColTo, s.SelColFrom, dialog);
}
