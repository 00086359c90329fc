/*
 * Connects the main window's command hooks and editor dialogs to the track operations, the
 * transfer-file commands and the window's edit history, and keeps recovery copies of unsaved work.
 * The constructor runs one Connect step per group of commands. Each step fills hooks with lambdas,
 * most of which capture this or references to members, so those hooks work only while this object
 * lives. The history's clean mark drives recovery: a modified history is copied on counted edits,
 * after an import and on the optional timer. Opening, saving, returning to a clean history and
 * closing the window remove the copy.
 */
#include "commandwiring.h"

#include "mainform.h"

#include "grid/datatogrid.h"
#include "grid/forms/griddialogs.h"
#include "grid/forms/gridpagecontrol.h"
#include "grid/forms/shiftcount.h"
#include "config/textmeasure.h"
#include "grid/move.h"
#include "grid/trackcommands.h"
#include "model/ovmain.h"
#include "print/forms/printselectform.h"
#include "print/printselection.h"
#include "showcase/forms/formeditpartnumber.h"
#include "showcase/forms/formshowcaseformat.h"
#include "showcase/forms/formvitrine.h"
#include "showcase/showcaserules.h"
#include "transfer/forms/formeditdeststation.h"
#include "transfer/forms/formmanydest.h"
#include "transfer/forms/formrefers.h"
#include "transfer/textclipboard.h"
#include "transfer/xmldata.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

// TransferCommands works on Ops.Main, the same model the operations change. UpdateCommands runs
// last, once every hook is set.
TCommandWiring::TCommandWiring(TMainForm &window)
    : Window(window), Ops(window.Presenter()), TransferCommands(Ops.Main, window.Presenter(), *window.PageControl()),
      RecoveryFiles(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
{
    ConnectTransfer();
    ConnectPrint();
    ConnectOperations();
    ConnectDialogs();
    ConnectShowcase();
    ConnectEditors();
    ConnectRecovery();
    Window.UpdateCommands();
}

TCommandWiring::~TCommandWiring() = default;

void TCommandWiring::ConnectTransfer()
{
    TCommandHooks &hooks = Window.Hooks;
    // Sorting and deleting empty tracks come before MarkClean, so this tidying does not count as a
    // change. The recovery copy goes because the opened file is now the saved state.
    TransferCommands.AfterOpen = [this] {
        Window.ViewCommands().SortTracks();
        Ops.DeleteEmptyTracks(*Window.PageControl());
        // The opened file, tidied, is where the history starts, saved.
        Window.History().Data().MarkClean();
        RecoveryFiles.Remove();
    };
    TransferCommands.AfterSave = [this] {
        Window.History().Data().MarkClean();
        RecoveryFiles.Remove();
    };
    // Lets the transfer commands ask whether the history holds unsaved changes.
    TransferCommands.Modified = [this] { return Window.History().Data().Modified(); };
    hooks.OpenXMLData = [this](const TCommandContext &) {
        // The window takes the file name only when the command reports success; a cancel or
        // failure leaves it as it was.
        if (TransferCommands.OpenXMLDataExecute())
            Window.DataLoaded(TransferCommands.FileName);
    };
    hooks.SaveXMLData = [this](const TCommandContext &) {
        if (TransferCommands.SaveXMLDataExecute())
            Window.DataLoaded(TransferCommands.FileName);
    };
    hooks.SaveXMLDataAs = [this](const TCommandContext &) {
        if (TransferCommands.SaveXMLDataAsExecute())
            Window.DataLoaded(TransferCommands.FileName);
    };
    // Imported data has no transfer file yet: its first save asks for one.
    Window.ImportCommand().AfterImport = [this] {
        TransferCommands.FileName.clear();
        // An import is work worth a copy at once.
        RecoveryFiles.CountEdit();
        WriteRecovery();
    };
}

void TCommandWiring::ConnectRecovery()
{
    Window.HistoryChanged = [this] {
        // Only the changes for which CountEdit returns true lead to a write.
        if (RecoveryFiles.CountEdit())
            WriteRecovery();
    };
    // A normal end: the work was saved or deliberately left.
    Window.Closed = [this] { RecoveryFiles.Remove(); };
    const int minutes = Ops.Main.Settings.AutoSaveMinutes;
    // A setting of zero or less starts no timer, and copies then come only from edits and imports.
    // For example, five minutes gives 5 * 60 * 1000 = 300000 ms.
    if (minutes > 0) {
        QObject::connect(&RecoveryTimer, &QTimer::timeout, [this] { WriteRecovery(); });
        RecoveryTimer.start(minutes * 60 * 1000);
    }
}

void TCommandWiring::WriteRecovery()
{
    // A history back at its clean mark matches the saved or opened data, so any copy left over is
    // removed.
    if (!Window.History().Data().Modified()) {
        RecoveryFiles.Remove();
        return;
    }
    // While a dialog is open a command may be half done: the next turn
    // writes what it left.
    if (!RecoveryFiles.Pending() || QApplication::activeModalWidget())
        return;
    TOVMain &main = Ops.Main;
    // The current transfer file name goes along with the copy. The writer saves the data set with
    // TOVXML_Data at the path RecoveryFiles hands it, using that path's own directory.
    RecoveryFiles.Write(TransferCommands.FileName, [&main](const QString &path) {
        TOVXML_Data copy(main, path, QFileInfo(path).absolutePath());
        return copy.WriteCopy(main.DataSet);
    });
}

bool TCommandWiring::OfferRecovery()
{
    // Leftovers are offered one by one. A No discards that copy and moves on to the next; the
    // first Yes restores its copy and returns. So at most one copy is restored per call, and the
    // later ones stay untouched.
    for (const TRecovery::TLeftover &leftover : RecoveryFiles.Leftovers()) {
        if (!::Dialogs().AskYesNo({TRecovery::Question(leftover.Written)})) {
            TRecovery::Discard(leftover);
            continue;
        }
        // If the copy cannot be opened, the leftover is kept and false is returned.
        if (!TransferCommands.OpenRecoveryCopy(leftover.Copy, leftover.Origin))
            return false;
        // Unsaved work again: saving asks or writes to its transfer file.
        Window.History().Data().Restart(false);
        // Work that never had a transfer file is shown under the copy's own path.
        Window.DataLoaded(leftover.Origin.isEmpty() ? leftover.Copy : leftover.Origin);
        // A fresh copy of the restored work is attempted before the old leftover is discarded.
        RecoveryFiles.CountEdit();
        WriteRecovery();
        TRecovery::Discard(leftover);
        return true;
    }
    return false;
}

void TCommandWiring::ConnectPrint()
{
    // Both commands open the print options for the active tab's track; the
    // collective poster takes its tracks from the showcase order.
    const auto print = [this](const TCommandContext &context, TPrintTarget target) {
        // A negative page means there is no active tab; the print then gets false and an empty
        // caption.
        const int page = context.Pages.ActivePage();
        const std::unique_ptr<TOVShowCase> &order = Ops.Main.DataSet.ShowCase;
        // The order rows are built only when a showcase exists. rows lives until PrintExecute
        // returns, so the pointer passed to it stays valid for the call.
        const std::optional<TShowcaseOrderRows> rows =
            order ? std::optional<TShowcaseOrderRows>(std::in_place, *order) : std::nullopt;
        PrintExecute(&Window, Ops.Main, page >= 0, page >= 0 ? context.Pages.Caption(page) : QString(),
                     rows ? &*rows : nullptr, target);
    };
    Window.Hooks.Print = [print](const TCommandContext &context) { print(context, TPrintTarget::Printer); };
    Window.Hooks.PrintPreview = [print](const TCommandContext &context) { print(context, TPrintTarget::Preview); };
}

void TCommandWiring::ConnectOperations()
{
    TCommandHooks &hooks = Window.Hooks;
    TTrackOperations &ops = Ops;
    TOVMove &move = OVMove(Window.Presenter());
    // Asks for a shift count with the window as parent; the multiple-move hooks pass it on to
    // their command.
    const TShiftCountPrompt askCount = [this](const QString &direction) {
        return TFormShiftCount::AskShiftCount(&Window, direction);
    };

    // These hooks capture ops as a reference to the member Ops, so they rely on this object
    // staying alive.
    hooks.DeleteTrain = [&ops](const TCommandContext &c) { DeleteTrainCommand(ops, c.Pages, c.Selection); };
    hooks.CopyTrain = [&ops](const TCommandContext &c) { CopyTrainCommand(ops, c.Pages, c.Selection); };
    hooks.MoveTrain = [&ops](const TCommandContext &c) { MoveTrainCommand(ops, c.Pages, c.Selection); };
    hooks.CopyTrainDirectly = [&ops](const TCommandContext &c) { CopyTrainDirectlyCommand(ops, c.Pages); };
    hooks.MoveTrainDirectly = [&ops](const TCommandContext &c) { MoveTrainDirectlyCommand(ops, c.Pages); };

    hooks.CutMarkedObjects = [&ops](const TCommandContext &c) { CutMarkedObjectsCommand(ops, c.Pages, c.Selection); };
    hooks.CopyMarkedObjects = [&ops](const TCommandContext &c) { CopyMarkedObjectsCommand(ops, c.Pages, c.Selection); };
    hooks.PasteObjects = [&ops](const TCommandContext &c) { PasteObjectsCommand(ops, c.Pages, c.Selection); };
    hooks.MirrorObjects = [&ops](const TCommandContext &c) { MirrorObjectsCommand(ops, c.Pages, c.Selection); };
    hooks.DeleteObject = [&ops](const TCommandContext &c) { DeleteObjectCommand(ops, c.Pages, c.Selection); };
    hooks.InsertArrowLeft = [&ops](const TCommandContext &c) { InsertArrowLeftCommand(ops, c.Pages, c.Selection); };
    hooks.InsertArrowRight = [&ops](const TCommandContext &c) { InsertArrowRightCommand(ops, c.Pages, c.Selection); };
    hooks.AdjustTrain = [&ops](const TCommandContext &c) { AdjustTrainCommand(ops, c.Pages, c.Selection); };

    hooks.MoveObjectsLeft = [&move](const TCommandContext &c) {
        MoveObjectsCommand(move, c.Pages, c.Selection, TOVMove::Left);
    };
    hooks.MoveObjectsRight = [&move](const TCommandContext &c) {
        MoveObjectsCommand(move, c.Pages, c.Selection, TOVMove::Right);
    };
    hooks.MoveObjectsLeftMultiple = [&move, askCount](const TCommandContext &c) {
        MoveObjectsMultipleCommand(move, c.Pages, c.Selection, TOVMove::Left, askCount);
    };
    hooks.MoveObjectsRightMultiple = [&move, askCount](const TCommandContext &c) {
        MoveObjectsMultipleCommand(move, c.Pages, c.Selection, TOVMove::Right, askCount);
    };
    hooks.MoveTrainUpMultiple = [&move](const TCommandContext &c) {
        MoveObjectsCommand(move, c.Pages, c.Selection, TOVMove::Up);
    };
    hooks.MoveTrainDownMultiple = [&move](const TCommandContext &c) {
        MoveObjectsCommand(move, c.Pages, c.Selection, TOVMove::Down);
    };
}

void TCommandWiring::ConnectDialogs()
{
    TCommandHooks &hooks = Window.Hooks;
    TTrackOperations &ops = Ops;
    // The hooks below capture dialogs, a reference to the object Dialogs owns, so Dialogs must not
    // be replaced while they are set.
    Dialogs = std::make_unique<TGridDialogs>(Ops.Main, Window.Presenter(), *Window.PageControl(), &Window);
    TGridDialogs &dialogs = *Dialogs;
    dialogs.EditWagon->LookupStation = [this](const QString &text) { return Window.LookupStation(text); };
    // Objects are found by the first column of their merged cell.
    const auto firstCol = [](const TCommandContext &c, int col, int row) {
        return c.Grid ? c.Grid->BaseCell(col, row).x() : col;
    };

    hooks.EditTime = [&dialogs](const TCommandContext &, int, int row) {
        return dialogs.ChangeDateTime->EditTime(row);
    };
    hooks.EditTrainNumber = [&dialogs](const TCommandContext &, int col, int row) {
        return dialogs.ZuggattungZugNr->EditTrainNumber(row, col);
    };
    hooks.EditLocoSymbol = [&dialogs, firstCol](const TCommandContext &c, int col, int row) {
        return dialogs.TrainHead->EditLocoSymbol(row, firstCol(c, col, row));
    };
    hooks.EditWaggon = [&dialogs, firstCol](const TCommandContext &c, int col, int row) {
        return dialogs.EditWagon->EditWaggon(row, firstCol(c, col, row));
    };
    // The insert commands get the editors as callbacks that take the row and then the column.
    hooks.InsertTrain = [&ops, &dialogs](const TCommandContext &c) {
        InsertTrainCommand(ops, c.Pages, c.Selection,
                           [&dialogs](int row, int col) { return dialogs.TrainHead->EditLocoSymbol(row, col); });
    };
    hooks.InsertWaggon = [&ops, &dialogs](const TCommandContext &c) {
        InsertWaggonCommand(ops, c.Pages, c.Selection,
                            [&dialogs](int row, int col) { return dialogs.EditWagon->EditWaggon(row, col); });
    };
    hooks.EditMarkedWaggons = [&ops, &dialogs](const TCommandContext &c) {
        EditMarkedWaggonsCommand(ops, c.Pages, c.Selection, dialogs.EditWagon);
    };
    hooks.Zoom = [this, &dialogs](const TCommandContext &) {
        TFormZoom &zoom = dialogs.Zoom();
        if (zoom.isVisible()) {
            zoom.hide();
            return;
        }
        // Places the zoom window with its right edge on the window's right edge and 80 px below
        // its top, by subtracting (width, -80) from topRight. For example, a top-right of (1200,
        // 100) and a width of 300 give (900, 180).
        zoom.move(Window.geometry().topRight() - QPoint(zoom.width(), -80));
        zoom.show();
    };
    hooks.ZoomCell = [&dialogs](TGridModel *grid, int col, int row, bool mouse) {
        // Only an existing zoom window receives cell events, so selecting cells never creates it.
        if (TFormZoom *zoom = dialogs.ZoomIfCreated())
            zoom->CellEvent(grid, col, row, mouse);
    };
    Window.ViewCommands().TrackNamePrompt = [&dialogs](QString &caption) {
        // An unchanged name returns false and leaves caption as it was; only a new name is written
        // back.
        const QString name = dialogs.TrackRename().Execute(caption);
        if (name == caption)
            return false;
        caption = name;
        return true;
    };
}

void TCommandWiring::ConnectShowcase()
{
    TCommandHooks &hooks = Window.Hooks;
    TOVDataToGrid &presenter = Window.Presenter();
    TPageControl &pages = *Window.PageControl();
    const QString version = Ops.Main.Version;
    // The showcase dialog is made once and lives with the window.
    auto *vitrine = new TFormVitrine(presenter.ShowCase, version, &Window);
    TMainForm *window = &Window;
    vitrine->LookupStation = [window](const QString &text) { return window->LookupStation(text); };
    const auto editOrder = [vitrine, &presenter, &pages] {
        // The showcase sheet is refreshed even when the dialog is cancelled; the result says
        // whether it was accepted.
        const bool ok = vitrine->exec() == QDialog::Accepted;
        presenter.RefreshShowcaseSheet(pages);
        return ok;
    };
    // The validity check for the page `page` (-1: none); see ShowcaseRules.
    const auto check = [&presenter, &pages, editOrder](int page, bool testPage, bool forSave) {
        // Pages outside 0 to PageCount - 1, including -1, give an empty caption.
        const QString caption = page >= 0 && page < pages.PageCount() ? pages.Caption(page) : QString();
        return ShowcaseRules::CheckShowcaseValidityPeriod(presenter.ShowCase.get(), caption, testPage, forSave,
                                                          editOrder);
    };
    hooks.OpenShowCase = [vitrine, check, editOrder](const TCommandContext &context) {
        // When pages exist and the check passes, the showcase page is selected first; the dialog
        // opens in every case.
        if (context.Pages.PageCount() > 0 && check(-1, false, false))
            vitrine->SelectVitrinePage();
        editOrder();
    };
    // The check runs for the target tab with testPage set, and its result is returned to the tab
    // change.
    hooks.TabChanging = [check](int, int to) { return check(to, true, false); };
    // The transfer and import commands run the same check for no page, passing on whether it is
    // for a save.
    TransferCommands.CheckShowcaseValidityPeriod = [check](bool forSave) { return check(-1, false, forSave); };
    Window.ImportCommand().CheckShowcaseValidityPeriod = [check](bool forSave) { return check(-1, false, forSave); };

    // Unlike editOrder, this dialog is made on each call, and the sheet is refreshed only when it
    // is accepted.
    hooks.EditOrderNumber = [this, &presenter, &pages, version](const TCommandContext &, int, int) {
        TFormEditPartNumber dialog(presenter.ShowCase, version, &Window);
        const bool ok = dialog.exec() == QDialog::Accepted;
        if (ok)
            presenter.RefreshShowcaseSheet(pages);
        return ok;
    };
    hooks.EditShowcaseFormat = [this, &presenter, &pages](const TCommandContext &, int, int row) {
        TFormShowcaseFormat dialog(presenter.ShowCase, row, &Window);
        const bool ok = dialog.exec() == QDialog::Accepted;
        if (ok)
            presenter.RefreshShowcaseSheet(pages);
        return ok;
    };
}

void TCommandWiring::ConnectEditors()
{
    TCommandHooks &hooks = Window.Hooks;
    // The texts of the selected cell's train in the remarks and destination
    // columns; the active grid shows a changed train again.
    const auto cellText = [this](bool (TTextClipboard::*operation)(TOVTrack *, int, int)) {
        return [this, operation](const TCommandContext &c) {
            if (!c.Grid)
                return;
            TGridModel &grid = *c.Grid;
            TTextClipboard clipboard(Ops.Main, [this, &grid](TOVTrain &train, int row) {
                Window.Presenter().RedrawTrain(grid, train, row);
            });
            (clipboard.*operation)(c.Track, c.Selection.SelectedCol, c.Selection.SelectedRow);
        };
    };
    hooks.CopyCellText = cellText(&TTextClipboard::Copy);
    hooks.CutCellText = cellText(&TTextClipboard::Cut);
    hooks.PasteCellText = cellText(&TTextClipboard::Paste);

    // The remarks dialog of the name-and-remarks columns lives as long as the
    // window and is loaded anew for every opening.
    Refers = std::make_unique<TFormRefers>(&Window);
    hooks.EditRemarks = [this](const TCommandContext &c, int col, int row) {
        // Only columns 3 and 4, and a row holding a train, open the dialog; anything else returns
        // false without showing it.
        if (!c.Grid || !c.Track || (col != 3 && col != 4))
            return false;
        TOVTrain *train = c.Track->TrainAtGridRow(row);
        if (!train)
            return false;
        TGridModel &grid = *c.Grid;
        TOVTrack &track = *c.Track;
        Refers->Version = Ops.Main.Version;
        Refers->WidthOf = ScreenTextWidth;
        Refers->Load(TRemarksFields::Load(*train), col, row);
        // Text widths are measured before the dialog opens and after every store, so they match
        // the texts the dialog shows and writes.
        track.MeasureTexts(ScreenTextWidth);
        Refers->Store = [this, &grid, &track](const TRemarksFields &fields) {
            // The store looks the train up again by the dialog's EditRow and skips storing when
            // that row holds no train; the measuring runs either way.
            if (TOVTrain *target = track.TrainAtGridRow(Refers->EditRow)) {
                fields.Store(*target);
                Window.Presenter().RedrawRemarks(grid, *target, Refers->EditCol, Refers->EditRow);
            }
            track.MeasureTexts(ScreenTextWidth);
        };
        Refers->SetMarkers = [this](int fieldLeft, int requested) {
            return Ops.SetAnnoMarkers(*Window.PageControl(), fieldLeft, requested);
        };
        return Refers->exec() == QDialog::Accepted;
    };

    // The destination editor of the destination columns, likewise.
    DestEditor = std::make_unique<TFormEditDestStation>(&Window);
    DestEditor->LookupStation = [this](const QString &text) { return Window.LookupStation(text); };
    DestEditor->WidthOf = ScreenTextWidth;
    DestEditor->SetMarkers = [this](int fieldLeft, int requested) {
        return Ops.SetDestMarkers(*Window.PageControl(), fieldLeft, requested);
    };
    hooks.EditDestination = [this](const TCommandContext &c, int col, int row) {
        // Columns 5 and 6 only, with the same checks as the remarks.
        if (!c.Grid || !c.Track || (col != 5 && col != 6))
            return false;
        TOVTrain *train = c.Track->TrainAtGridRow(row);
        if (!train)
            return false;
        TGridModel &grid = *c.Grid;
        TOVTrack &track = *c.Track;
        DestEditor->Version = Ops.Main.Version;
        DestEditor->Load(TDestFields::Load(*train), col, row);
        track.MeasureTexts(ScreenTextWidth);
        DestEditor->Store = [this, &grid, &track](const TDestFields &fields) {
            if (TOVTrain *target = track.TrainAtGridRow(DestEditor->EditRow)) {
                fields.Store(*target);
                // The whole train is redrawn here, whereas the remarks call RedrawRemarks with the
                // edited column.
                Window.Presenter().RedrawTrain(grid, *target, DestEditor->EditRow);
            }
            track.MeasureTexts(ScreenTextWidth);
        };
        return DestEditor->exec() == QDialog::Accepted;
    };

    // One destination for the marked wagons of a train; cancelled or left
    // blank it changes no wagon.
    ManyDest = std::make_unique<TFormManyDest>(&Window);
    ManyDest->LookupStation = [this](const QString &text) { return Window.LookupStation(text); };
    hooks.SetDestinationOfRange = [this](const TCommandContext &c) {
        ManyDest->Version = Ops.Main.Version;
        // Version is set on each call. ManyDest->Execute is handed to the command as its prompt,
        // so the dialog opens only if the command calls it.
        SetDestinationOfRangeCommand(Ops, c.Pages, c.Selection, [this] { return ManyDest->Execute(); });
    };
}
