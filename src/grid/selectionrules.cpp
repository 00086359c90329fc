/*
 * Keeps the selection in plain fields. MouseDown and ShiftDown set anchor, cursor and start
 * corner, MouseUp or ArrowKey set the far corner, and both leave From no greater than To.
 * Positions show the column one-based and the row shifted down by one.
 */
#include "selectionrules.h"

#include "gridmodel.h"

#include <utility>

namespace SelectionRules {

QString PositionText(int col, int row)
{
    // The header row is no position of a train or a section.
    if (col < 0 || row < 1)
        return QStringLiteral("-/-");
    // Example: column 3, row 5 gives "4/4".
    return QStringLiteral("%1/%2").arg(col + 1).arg(row - 1);
}

QString MousePositionText(const TGridModel &grid, int col, int row)
{
    if (col < 0 || row < 0 || col >= grid.ColCount() || row >= grid.RowCount())
        return QStringLiteral("-/-");
    // The second cell of a long object shows the object's text and names the
    // object's first cell.
    const auto shown = [&grid, row](int c) {
        const QPoint base = grid.BaseCell(c, row);
        return grid.CellText(base.x(), base.y());
    };
    // Comparing the texts of both columns' base cells is what ties a right half to the left half
    // that holds the object.
    if (col > 0 && grid.IsMerged(col, row) && shown(col - 1) == shown(col))
        return PositionText(col - 1, row);
    return PositionText(col, row);
}

void MouseDown(TGridSelection &sel, int col, int row, bool shift)
{
    sel.CursorCol = col;
    sel.CursorRow = row;
    // With Shift the start corner goes back to the anchor, which stays where it was. The far
    // corner is only set on release, in MouseUp.
    if (shift) {
        sel.SelColFrom = sel.AnchorCol;
        sel.SelRowFrom = sel.AnchorRow;
        return;
    }
    sel.SelColFrom = sel.AnchorCol = col;
    sel.SelRowFrom = sel.AnchorRow = row;
}

void Normalize(TGridSelection &sel)
{
    if (sel.SelColFrom > sel.SelColTo)
        std::swap(sel.SelColFrom, sel.SelColTo);
    if (sel.SelRowFrom > sel.SelRowTo)
        std::swap(sel.SelRowFrom, sel.SelRowTo);
}

bool MouseUp(TGridSelection &sel, int col, int row, bool ctrl)
{
    sel.RangeSelected = true;
    // Ctrl keeps the column range and only stretches the row range to take in the released row.
    if (ctrl) {
        if (row > sel.SelRowTo)
            sel.SelRowTo = row;
        else if (row < sel.SelRowFrom)
            sel.SelRowFrom = row;
    } else {
        sel.SelColTo = col;
        sel.SelRowTo = row;
    }
    Normalize(sel);
    // The release that follows a large rectangle also asks for a redraw, whatever its own size,
    // and then clears the flag.
    if (sel.RedrawPending) {
        sel.RedrawPending = false;
        return true;
    }
    // Example: columns 7 to 10 span more than one two-column object (10 - 7 = 3) and ask for a
    // redraw; columns 7 to 8 on a single row do not.
    if (sel.SelColTo - sel.SelColFrom > 1 || sel.SelRowTo > sel.SelRowFrom) {
        sel.RedrawPending = true;
        return true;
    }
    return false;
}

void ShiftDown(TGridSelection &sel)
{
    sel.AnchorCol = sel.CursorCol = sel.SelColFrom;
    sel.AnchorRow = sel.CursorRow = sel.SelRowFrom;
}

void ArrowKey(TGridSelection &sel, const TGridModel &grid, TArrow arrow, bool shift)
{
    sel.RangeSelected = true;
    switch (arrow) {
    case TArrow::Right: {
        // The cursor stays inside the grid: a step past the last column is dropped.
        const int next = sel.CursorCol + (grid.IsMerged(sel.CursorCol, sel.CursorRow) ? 2 : 1);
        if (next < grid.ColCount())
            sel.CursorCol = next;
        break;
    }
    case TArrow::Left:
        if (sel.CursorCol > 0) {
            // A merged cell on the left is skipped as a whole. From column 1 that would leave the
            // grid, so the cursor stays put.
            if (grid.IsMerged(sel.CursorCol - 1, sel.CursorRow)) {
                if (sel.CursorCol > 1)
                    sel.CursorCol -= 2;
            } else {
                sel.CursorCol -= 1;
            }
        }
        break;
    case TArrow::Up:
        if (sel.CursorRow > 0)
            --sel.CursorRow;
        break;
    case TArrow::Down:
        if (sel.CursorRow < grid.RowCount() - 1)
            ++sel.CursorRow;
        break;
    }
    if (!shift) {
        sel.SelColFrom = sel.SelColTo = sel.CursorCol;
        sel.SelRowFrom = sel.SelRowTo = sel.CursorRow;
        return;
    }
    // Shift updates only the axis the key moved along; the other range keeps its span.
    if (arrow == TArrow::Left || arrow == TArrow::Right) {
        sel.SelColFrom = std::min(sel.AnchorCol, sel.CursorCol);
        sel.SelColTo = std::max(sel.AnchorCol, sel.CursorCol);
    } else {
        sel.SelRowFrom = std::min(sel.AnchorRow, sel.CursorRow);
        sel.SelRowTo = std::max(sel.AnchorRow, sel.CursorRow);
    }
}

QRect Rect(const TGridSelection &sel)
{
    return QRect(QPoint(sel.SelColFrom, sel.SelRowFrom), QPoint(sel.SelColTo, sel.SelRowTo));
}

} // namespace SelectionRules
