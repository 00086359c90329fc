#pragma once

// The one selection of the active grid, in grid coordinates counted from 0.
// The main window keeps it; the track and train operations and the move
// engine read it and, where a command says so, update it.
struct TGridSelection {
    int SelColFrom = 0, SelColTo = 0;
    int SelRowFrom = 0, SelRowTo = 0;
    // Cell where a Shift+arrow selection started, and the keyboard cursor.
    int AnchorCol = 0, AnchorRow = 0;
    int CursorCol = 0, CursorRow = 0;
    // Made by dragging or with the keyboard; cleared after a move of objects.
    bool RangeSelected = false;
    // The last cell selected in a train row (row 2 or below); edit commands act on it.
    int SelectedCol = 0, SelectedRow = 0;
    bool RedrawPending = false;
    // Index of the tab under the mouse pointer, -1 when none.
    int TabUnderMouse = -1;
};
