#pragma once

#include "model/gridselection.h"

#include <QRect>
#include <QString>

class TGridModel;

// How mouse and keyboard make the one selection of the active grid. The
// window forwards its grid events here and shows the result; nothing here
// needs a window.
namespace SelectionRules {

enum class TArrow { Left, Right, Up, Down };

// "c+1/r-1": the first object column of the first train reads 8/1; the
// header row reads "-/-".
QString PositionText(int col, int row);
// The text of status panel 4 for the cell under the mouse: "-/-" outside the
// cells; inside a merged cell whose left neighbour shows the same text, the
// neighbour's position.
QString MousePositionText(const TGridModel &grid, int col, int row);

// Left or middle button pressed without Ctrl on (col, row): the selection
// starts there (with Shift: at the anchor, so the span from the anchor to
// the clicked cell is what the commands act on) and the keyboard cursor
// moves there.
void MouseDown(TGridSelection &sel, int col, int row, bool shift = false);
// Left button released over (col, row). With Ctrl the row range only widens
// to that row; without Ctrl the rectangle ends there. Returns true when the
// grid must be redrawn (the rectangle grew past one object, or the previous
// release asked for it).
bool MouseUp(TGridSelection &sel, int col, int row, bool ctrl);
// The Shift key went down: anchor and cursor start at the selection's corner.
void ShiftDown(TGridSelection &sel);
// An arrow key: moves the cursor (two columns across a merged cell) and makes
// the selection the cursor cell, or with Shift the span from the anchor.
void ArrowKey(TGridSelection &sel, const TGridModel &grid, TArrow arrow, bool shift);
// Swaps from and to where from is greater.
void Normalize(TGridSelection &sel);

// The selection rectangle (x = column, y = row).
QRect Rect(const TGridSelection &sel);

} // namespace SelectionRules
