/*
 * Pure functions that decide which pop-up entries are enabled and which editor a cell opens, based
 * on the grid position and the tab caption. They keep no state and return structs for the window
 * to apply. Rows 0 and 1 are the header and section rows; train rows start at 2, and grid.Train(0,
 * row) gives the train of a row, or null. Both functions rely on the head column layout that the
 * grid builder writes: entry, time, types, then name and destination cells that are each merged
 * over two columns.
 */
#include "commandstate.h"

#include "datatogrid.h"
#include "gridmodel.h"

#include "model/dataset.h"
#include "model/track.h"
#include "model/train.h"

namespace CommandState {

const QStringList &CellPopupCommands()
{
    // The list is built once on first use and returned by reference; its order is the menu order.
    static const QStringList commands{
        QStringLiteral("InsertBlankLine"),     QStringLiteral("CutMarkedObjects"),
        QStringLiteral("CopyMarkedObjects"),   QStringLiteral("PasteObjects"),
        QStringLiteral("MirrorObjects"),       QStringLiteral("EditObject"),
        QStringLiteral("MoveObjectsLeft"),     QStringLiteral("MoveObjectsRight"),
        QStringLiteral("DeleteObject"),        QStringLiteral("EditMarkedWaggons"),
        QStringLiteral("MirrorWaggon"),        QStringLiteral("DeleteTrain"),
        QStringLiteral("CopyTrain"),           QStringLiteral("MoveTrain"),
        QStringLiteral("CopyTrainDirectly"),   QStringLiteral("MoveTrainDirectly"),
        QStringLiteral("MoveTrainUpMultiple"), QStringLiteral("MoveTrainDownMultiple"),
        QStringLiteral("AdjustTrain"),         QStringLiteral("RenameTrack"),
        QStringLiteral("DeleteTrack"),         QStringLiteral("SortTracks"),
        QStringLiteral("InsertTrain"),         QStringLiteral("InsertWaggon"),
        QStringLiteral("InsertArrowLeft"),     QStringLiteral("InsertArrowRight"),
        QStringLiteral("SetBannerToTrack"),
    };
    return commands;
}

const QStringList &TrainCommands()
{
    static const QStringList commands{
        QStringLiteral("DeleteTrain"),
        QStringLiteral("CopyTrain"),
        QStringLiteral("MoveTrain"),
        QStringLiteral("CopyTrainDirectly"),
        QStringLiteral("MoveTrainDirectly"),
        QStringLiteral("MoveTrainUpMultiple"),
        QStringLiteral("MoveTrainDownMultiple"),
        QStringLiteral("AdjustTrain"),
    };
    return commands;
}

namespace {

QSet<QString> SetOf(const QStringList &names)
{
    // Duplicate names collapse into one entry.
    return QSet<QString>(names.begin(), names.end());
}

} // namespace

// A click on rows 0 or 1, or on a row without a train, returns an empty Enabled set and leaves
// both optionals unset. So every entry is disabled, and the window keeps the current
// cut/copy/paste binding and alignment submenu. Every train cell enables the train commands plus
// "InsertBlankLine" and "SetBannerToTrack"; each column range then adds its own entries. Column 4
// matches no branch, so it enables nothing and leaves TextCommandsBound unset.
TCellMenuState CellClicked(const TGridModel &grid, int col, int row, const TGridSelection &sel)
{
    TCellMenuState state;
    TOVTrain *train = row > 1 ? grid.Train(0, row) : nullptr;
    if (!train)
        return state;

    QSet<QString> head = SetOf(TrainCommands());
    head << QStringLiteral("InsertBlankLine") << QStringLiteral("SetBannerToTrack");
    if (col == 0) {
        state.Enabled = head;
    } else if (col == 1 || col == 2) {
        state.Enabled = head;
        state.Enabled << QStringLiteral("EditObject");
    } else if (col == 3 || col == 5) {
        state.Enabled = head;
        state.Enabled << QStringLiteral("EditObject") << QStringLiteral("CutCellText") << QStringLiteral("CopyCellText")
                      << QStringLiteral("PasteCellText");
        state.TextCommandsBound = true;
    } else if (col >= 6) {
        state.Enabled = head;
        state.Enabled << QStringLiteral("CutMarkedObjects") << QStringLiteral("CopyMarkedObjects")
                      << QStringLiteral("PasteObjects") << QStringLiteral("MirrorObjects")
                      << QStringLiteral("EditObject") << QStringLiteral("MoveObjectsLeft")
                      << QStringLiteral("MoveObjectsRight") << QStringLiteral("MoveObjectsLeftMultiple")
                      << QStringLiteral("MoveObjectsRightMultiple") << QStringLiteral("DeleteObject")
                      << QStringLiteral("InsertTrain") << QStringLiteral("InsertWaggon")
                      << QStringLiteral("InsertArrowLeft") << QStringLiteral("InsertArrowRight");
        state.TextCommandsBound = false;
        // BaseCell maps the second cell of a long object to its first column, where the object is
        // looked up. Only objects with IsWaggon set add the waggon entries; arrows and locomotive
        // symbols do not.
        const TOVWaggon *object = train->WaggonAtColumn(grid.BaseCell(col, row).x());
        if (object && object->IsWaggon)
            state.Enabled << QStringLiteral("EditMarkedWaggons") << QStringLiteral("MirrorWaggon");
    }

    // The alignment submenu is enabled only when the selection lies within one row. The left end
    // is checked when that row has no train or its TrainAlignment is -1; otherwise the right end
    // is checked.
    state.AlignmentMenuEnabled = sel.SelRowFrom == sel.SelRowTo;
    if (*state.AlignmentMenuEnabled) {
        const TOVTrain *first = sel.SelRowFrom > 1 ? grid.Train(0, sel.SelRowFrom) : nullptr;
        state.LeftEndChecked = !first || first->TrainAlignment == -1;
    }
    return state;
}

TCellMenuState TrainEntriesOnly()
{
    // Both optionals stay unset here, so the binding and alignment submenu are left as they are.
    TCellMenuState state;
    state.Enabled = SetOf(TrainCommands());
    return state;
}

TTabMenuState TabPopup(const QString &caption, const TOVTrack *track)
{
    TTabMenuState state;
    // The showcase page and the train store both get rename and delete disabled.
    if (!TrackEntriesEnabled(caption) || caption == TOVDataSet::TrainStoreName)
        return state;
    state.RenameEnabled = true;
    // Delete needs a track and requires that it has no trains left.
    state.DeleteEnabled = track && track->Trains.IsEmpty();
    return state;
}

bool TrackEntriesEnabled(const QString &caption)
{
    return caption != TOVDataSet::ShowcasePageName;
}

TCellEditorTarget CellEditor(const QString &caption, const TGridModel &grid, int col, int row)
{
    // Col and Row start as the clicked cell. Only object cells change Col, to the first column of
    // a long object.
    TCellEditorTarget target{TCellEditor::None, col, row};
    if (caption == TOVDataSet::ShowcasePageName) {
        // On the showcase page, rows 8 to 12 open nothing, and the column does not matter.
        if (row > 12)
            target.Editor = TCellEditor::ShowcaseFormat;
        else if (row <= 7)
            target.Editor = TCellEditor::OrderNumber;
        return target;
    }
    // Header and section rows, and rows without a train, open nothing.
    if (row < 2 || !grid.Train(0, row))
        return target;
    switch (col) {
    case 0: return target;
    case 1: target.Editor = TCellEditor::Time; return target;
    case 2: target.Editor = TCellEditor::TrainNumber; return target;
    case 3:
    case 4: target.Editor = TCellEditor::Remarks; return target;
    case 5:
    case 6: target.Editor = TCellEditor::Destination; return target;
    default: break;
    }
    // Columns from 7 on are objects. Their markup decides the editor, so the text is read from the
    // base cell.
    target.Col = grid.BaseCell(col, row).x();
    const QString text = grid.CellText(target.Col, row);
    static const QStringList headMarks{QStringLiteral(">s<"), QStringLiteral(">q<"), QStringLiteral(">r<"),
                                       QStringLiteral(">t<"), QStringLiteral(">v<"), QStringLiteral(">Ü<"),
                                       QStringLiteral(">Ä<")};
    // The left arrow is matched in its escaped form because object markup stores that code already
    // escaped.
    static const QStringList directionMarks{QStringLiteral(">><"), QStringLiteral(">&lt;<")};
    // Head marks are checked before the arrow marks. A non-empty cell with neither opens the
    // waggon editor, and an empty cell opens nothing.
    for (const QString &mark : headMarks)
        if (text.contains(mark)) {
            target.Editor = TCellEditor::LocoSymbol;
            return target;
        }
    for (const QString &mark : directionMarks)
        if (text.contains(mark))
            return target;
    if (!text.isEmpty())
        target.Editor = TCellEditor::Waggon;
    return target;
}

} // namespace CommandState
