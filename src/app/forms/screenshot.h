#pragma once

#include <QString>

class TMainForm;

// The pictures of the window in examples/: saves the window as `file` once
// it has been drawn and then ends the program with 0 (1 when the picture
// could not be written). With `popupCell` ("column,row" in grid
// coordinates, counted from 0) the cell is clicked first and the cell pop-up
// menu is opened there; the picture then is taken from the screen, so the
// menu is on it.
void ScheduleScreenshot(TMainForm &window, const QString &file, const QString &popupCell = QString());

// The picture of a cell's editing dialog: opens the editor of the cell
// ("column,row") as a double click does, saves the dialog as `file`, closes
// it and ends the program with 0 (1 when there was no dialog or no picture).
void ScheduleDialogScreenshot(TMainForm &window, const QString &file, const QString &editCell);
