/*
 * Drives the program through timers on the event loop to take documentation pictures, then quits
 * with 0 when the picture was saved and 1 otherwise. The window picture is grabbed after a delay.
 * When a cell pop-up is wanted, the cell is clicked first and the screen area of the window frame
 * is grabbed instead. For dialogs, GrabModal is scheduled before the dialog is opened, because the
 * opening call blocks in the dialog's loop; its timer fires inside that loop, takes the picture or
 * presses a button, and rejects the dialog. A shared bool carries the result out to the exit code.
 */
#include "screenshot.h"

#include "mainform.h"

#include "grid/forms/gridpagecontrol.h"
#include "grid/forms/gridview.h"
#include "grid/gridmodel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Clicks the cell as the mouse would and opens the pop-up beside it.
bool OpenCellPopup(TMainForm &window, const QString &cell)
{
    // The cell is "col,row"; a missing or non-numeric part fails toInt, and the function returns
    // false.
    const QStringList parts = cell.split(QLatin1Char(','));
    bool colOk = false, rowOk = false;
    const int col = parts.value(0).toInt(&colOk);
    const int row = parts.value(1).toInt(&rowOk);
    // Only the view of the current tab is used.
    TGridView *view = window.PageControl()->View(window.PageControl()->currentIndex());
    if (!colOk || !rowOk || !view)
        return false;
    TGridModel &grid = *view->Grid();
    // The index is invalid when the cell lies outside the model.
    const QModelIndex index = grid.index(row, col);
    if (!index.isValid())
        return false;
    view->scrollTo(index);
    view->setCurrentIndex(index);
    // Press and release go through the window's own handlers, so the click has the same effect as
    // a real mouse click.
    window.GridMousePressed(grid, col, row, Qt::LeftButton, Qt::NoModifier);
    window.GridMouseReleased(grid, col, row, Qt::LeftButton, Qt::NoModifier);
    const QRect rect = view->visualRect(index);
    // The menu opens at the cell's centre, mapped to global screen coordinates.
    window.CellPopup()->popup(view->viewport()->mapToGlobal(rect.center()));
    return true;
}

// Once the modal dialog on top is drawn: saves it as `file` and closes it;
// with `press` first presses that button and pictures the dialog it opens.
void GrabModal(QObject *context, const QString &file, const QString &press, const std::shared_ptr<bool> &saved)
{
    // The 600 ms give the dialog time to draw. The timer fires inside the modal loop of the dialog
    // that is opened after this call.
    QTimer::singleShot(600, context, [context, file, press, saved] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (!press.isEmpty()) {
            // The button is found by object name. Without it nothing is saved, so the run ends
            // with 1.
            if (auto *button = dialog->findChild<QAbstractButton *>(press)) {
                // The next grab is scheduled before the click, because click blocks until the
                // inner dialog closes; that grab pictures and rejects the inner dialog.
                GrabModal(context, file, QString(), saved);
                // The dialog it opens is modal; this returns when it is closed.
                button->click();
            }
        } else {
            *saved = dialog->grab().save(file);
        }
        // Rejecting ends this dialog's exec, so the call that opened it returns.
        dialog->reject();
    });
}

// Opens the dialog with `open` and ends the program once its picture is taken.
void ScheduleModalScreenshot(TMainForm &window, const QString &file, const QString &press,
                             const std::function<void()> &open)
{
    QTimer::singleShot(300, &window, [&window, file, press, open] {
        // Shared, because the timer lambdas outlive this scope and the nested grab writes the
        // result.
        auto saved = std::make_shared<bool>(false);
        GrabModal(&window, file, press, saved);
        open();
        // By now the dialog has closed, so saved holds the result.
        QApplication::exit(*saved ? 0 : 1);
    });
}

} // namespace

void ScheduleScreenshot(TMainForm &window, const QString &file, const QString &popupCell)
{
    if (!popupCell.isEmpty()) {
        // The pop-up opens at 300 ms and the picture follows at 900 ms, while the menu is open.
        QTimer::singleShot(300, &window, [&window, popupCell] {
            if (!OpenCellPopup(window, popupCell))
                QApplication::exit(1);
        });
    }
    QTimer::singleShot(popupCell.isEmpty() ? 500 : 900, &window, [&window, file, popupCell] {
        bool saved = false;
        if (popupCell.isEmpty()) {
            // Without a pop-up, grabbing the widget is enough. The pop-up is a separate window, so
            // a screen grab is needed for it to appear.
            saved = window.grab().save(file);
        } else if (QScreen *screen = window.screen()) {
            const QRect frame = window.frameGeometry();
            saved = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(file);
        }
        QApplication::exit(saved ? 0 : 1);
    });
}

void ScheduleDialogScreenshot(TMainForm &window, const QString &file, const QString &editCell, const QString &press)
{
    const QStringList parts = editCell.split(QLatin1Char(','));
    // Unlike OpenCellPopup, a malformed part here becomes 0 instead of failing.
    const int col = parts.value(0).toInt();
    const int row = parts.value(1).toInt();
    // The editor is modal; the picture is taken from inside its loop.
    ScheduleModalScreenshot(window, file, press, [&window, col, row] { window.EditCell(col, row); });
}

void ScheduleCommandScreenshot(TMainForm &window, const QString &file, const QString &command, const QString &press)
{
    ScheduleModalScreenshot(window, file, press, [&window, command] {
        // With an unknown command name nothing opens, GrabModal finds no dialog, and the run ends
        // with 1.
        if (QAction *action = window.Command(command))
            action->trigger();
    });
}

TMsgButton TUnattendedDialogs::Message(TMsgKind kind, const QStringList &lines, TMsgButtons buttons)
{
    // Each box is written as one line: its kind, then its lines joined by spaces.
    std::fprintf(stderr, "%s: %s\n", MsgKindName(kind).toUtf8().constData(),
                 lines.join(QLatin1Char(' ')).toUtf8().constData());
    // No goes before Cancel.
    if (buttons & mbNo)
        return mbNo;
    if (buttons & mbCancel)
        return mbCancel;
    return DefaultButton(buttons);
}
