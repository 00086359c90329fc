#pragma once

#include "model/dialogs.h"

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
// With `press` (a button's object name) that button of the dialog is pressed
// first and the picture shows the dialog it opens.
void ScheduleDialogScreenshot(TMainForm &window, const QString &file, const QString &editCell,
                              const QString &press = QString());
// The same for the dialog that the command `command` (its name in the
// command table) opens.
void ScheduleCommandScreenshot(TMainForm &window, const QString &file, const QString &command,
                               const QString &press = QString());

// Message boxes while a picture is taken: nobody is there to answer, so each
// box is written to stderr and answered so that it opens nothing further
// (No, else Cancel, else its default); input boxes and file dialogs are
// cancelled.
class TUnattendedDialogs : public TDialogs {
public:
    TMsgButton Message(TMsgKind kind, const QStringList &lines, TMsgButtons buttons) override;
    bool InputQuery(const QString &, const QString &, QString &) override { return false; }
    QString OpenFile(const TFileDialogOptions &) override { return {}; }
    QString SaveFile(const TFileDialogOptions &) override { return {}; }
    void SetWaitCursor(bool) override { }
};
