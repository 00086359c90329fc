#pragma once

#include "app/desktopopener.h"
#include "app/importcommand.h"
#include "app/periodmergecommand.h"
#include "app/startup.h"
#include "grid/commandstate.h"
#include "grid/edithistory.h"
#include "model/gridselection.h"
#include "grid/viewcommands.h"

#include <QHash>
#include <QList>
#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class TGridModel;
class TGridPageControl;
class TGridView;
class TOVDataToGrid;
class TOVMain;
class TOVTrack;
class TPageControl;
class TStatusPanel;

// What a command hands the operation it starts.
struct TCommandContext {
    TPageControl &Pages;
    TGridModel *Grid; // the active grid
    TOVTrack *Track;  // the track of the active tab; none on the showcase page
    TGridSelection &Selection;
};
using TCommandHook = std::function<void(const TCommandContext &)>;
// An editor for the cell (col, row); false when the user cancelled it.
using TEditorHook = std::function<bool(const TCommandContext &, int col, int row)>;

// The work of the other parts of the program that commands start: transfer
// files, printing, showcase, the zoom window, the track and train operations,
// the move engine and the editors. A command whose operation is not set here
// is not offered (its action is hidden and disabled).
struct TCommandHooks {
    TCommandHook OpenXMLData, SaveXMLData, SaveXMLDataAs, Print, PrintPreview, OpenShowCase, Zoom;
    TCommandHook CutMarkedObjects, CopyMarkedObjects, PasteObjects, MirrorObjects;
    TCommandHook CutCellText, CopyCellText, PasteCellText;
    TCommandHook MoveObjectsLeft, MoveObjectsRight, MoveObjectsLeftMultiple, MoveObjectsRightMultiple;
    TCommandHook DeleteObject, EditMarkedWaggons;
    // Asks for one destination and gives it to the marked wagons of a train.
    TCommandHook SetDestinationOfRange;
    TCommandHook DeleteTrain, CopyTrain, MoveTrain, CopyTrainDirectly, MoveTrainDirectly;
    TCommandHook MoveTrainUpMultiple, MoveTrainDownMultiple;
    TCommandHook InsertTrain, InsertWaggon, InsertArrowLeft, InsertArrowRight;
    // Asks for a section letter and aligns the trains of the selected rows.
    TCommandHook AdjustTrain;
    TEditorHook EditTime, EditTrainNumber, EditRemarks, EditDestination, EditLocoSymbol, EditWaggon;
    TEditorHook EditShowcaseFormat, EditOrderNumber;
    // The zoom window shows the cell selected or under the mouse; column and
    // row -1 when the mouse is outside the cells; `mouse` tells a mouse move
    // from a selection.
    std::function<void(TGridModel *grid, int col, int row, bool mouse)> ZoomCell;
    // Asked before the user changes from tab `from` to tab `to` (the tab under
    // the mouse is Selection.TabUnderMouse); false or a failure keeps `from`.
    std::function<bool(int from, int to)> TabChanging;
};

// The main window: the command table with menus, pop-ups and tool bar, one
// tab per track, and the status bar. Decisions are made by the window-free
// selection rules, command state and view commands; the window forwards its
// events to them and shows the result.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(TOVMain &main, QWidget *parent = nullptr);
    ~TMainForm() override;

    // The start-up steps with their messages; false when the program must end.
    bool Initialize();
    TStartup &Startup() { return Shell; }
    QString LookupStation(const QString &text) const { return Shell.Stations.LookupStation(text); }
    bool ConfigurationOk() const { return ConfigOk; }

    // The import of a given file, as the command does it after its file dialog.
    bool ImportRawData(const QString &path);
    // After loading or saving data from/to `path`: enables the editing
    // commands and fills status panels 0 to 3.
    void DataLoaded(const QString &path);

    TGridPageControl *PageControl() const { return Pages; }
    TOVDataToGrid &Presenter() const { return DataPresenter; }
    TImportCommand &ImportCommand() { return Import; }
    TPeriodMergeCommand &PeriodMergeCommand() { return PeriodMerge; }
    // The status-bar text that explains the change marks; empty without marks.
    QString MarksText() const;
    TViewCommands &ViewCommands() { return View; }
    // The texts of status panels 0 to 5.
    QStringList StatusPanelTexts() const;
    TStatusPanel *StatusPanel(int index) const { return StatusPanels.value(index); }

    // The command actions by name, the entries of the cell pop-up by the name
    // of their command, and the two pop-up menus.
    QAction *Command(const QString &name) const { return Commands.value(name); }
    QAction *CellPopupEntry(const QString &name) const { return CellEntries.value(name); }
    QMenu *CellPopup() const { return CellMenu; }
    QMenu *TabPopup() const { return TabMenu; }
    QToolBar *ToolBar() const { return Tools; }
    // Opens the handbook in the browser; a failure shows the warning.
    TDesktopOpener &DesktopOpener() { return *Opener; }
    // Whether cut, copy and paste carry the cell-text commands now.
    bool TextCommandsBound() const { return TextBound; }

    // Operations of other parts; call UpdateCommands() after setting them.
    TCommandHooks Hooks;
    void UpdateCommands();

    // Selection state of the active grid.
    TGridSelection Selection;

    // The grid events as the window receives them (tests send them too).
    void GridMousePressed(TGridModel &grid, int col, int row, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void GridMouseReleased(TGridModel &grid, int col, int row, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void GridMouseMoved(TGridModel &grid, int col, int row);
    void GridCellSelected(int col, int row);
    // Opens the editor of the cell; false when there is none or it was cancelled.
    bool EditCell(int col, int row);
    // Prepares the tab pop-up for the active tab.
    void PrepareTabPopup();

    // The undo history; every command that changes the data set is one step.
    TEditHistory &History() const { return *EditHistory; }
    // After every change of the history's steps (a command, undo, redo).
    std::function<void()> HistoryChanged;
    // When the window closes for good, the question of saving answered.
    std::function<void()> Closed;
    void UndoExecute();
    void RedoExecute();

    // The commands. Each finds the active tab first and does nothing without one.
    void CloseAppExecute();
    void OpenRawDataExecute();
    void MergeRawDataExecute();
    void ClearChangeMarksExecute();
    void OpenXMLDataExecute();
    void SaveXMLDataExecute();
    void SaveXMLDataAsExecute();
    void NextTrackExecute();
    void PreviousTrackExecute();
    void PrintExecute();
    void PrintPreviewExecute();
    void EditTrainTypesExecute();
    void CutMarkedObjectsExecute();
    void CopyMarkedObjectsExecute();
    void PasteObjectsExecute();
    void MirrorObjectsExecute();
    void CutCellTextExecute();
    void CopyCellTextExecute();
    void PasteCellTextExecute();
    void EditObjectExecute();
    void MoveObjectsLeftExecute();
    void MoveObjectsRightExecute();
    void MoveObjectsLeftMultipleExecute();
    void MoveObjectsRightMultipleExecute();
    void DeleteObjectExecute();
    void EditMarkedWaggonsExecute();
    void SetDestinationOfRangeExecute();
    void MirrorWaggonExecute();
    void DeleteTrainExecute();
    void CopyTrainExecute();
    void MoveTrainExecute();
    void CopyTrainDirectlyExecute();
    void MoveTrainDirectlyExecute();
    void MoveTrainUpMultipleExecute();
    void MoveTrainDownMultipleExecute();
    void AdjustTrainExecute();
    void MarkLeftEndExecute();
    void MarkRightEndExecute();
    void RenameTrackExecute();
    void SetStandortExecute();
    void DeleteTrackExecute();
    void SortTracksExecute();
    void InsertTrainExecute();
    void InsertWaggonExecute();
    void InsertArrowLeftExecute();
    void InsertArrowRightExecute();
    void SetBannerToTrackExecute();
    void InsertBlankLineExecute();
    void SortTrainsByTimeExecute();
    void SortTrainsByNumberExecute();
    void ShowTrainInformationAlwaysExecute();
    void ShowStationsAlwaysExecute();
    void ZoomInExecute();
    void ZoomOutExecute();
    void ZoomExecute();
    void OpenShowCaseExecute();
    void SupportExecute();
    void InfoExecute();
    void ManualExecute();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDesktopOpener *Opener;
    // mainactions.cpp: the command table, menus, pop-ups and tool bar.
    void CreateActions();
    void CreateMenus();
    void CreateCellPopup();
    void CreateTabPopup();
    void CreateToolBar();
    QAction *AddEntry(QMenu *menu, const QString &command, const QString &objectName, const std::function<void()> &run);
    bool Available(const QString &command) const;

    void CreateStatusBar();
    void ResetSelection();
    // Stores and closes the active grid's open cell editor, if any.
    void CommitOpenEditor();
    // Runs the save command; true when the data set is saved afterwards.
    bool SaveAndTell();
    // Shows the next (+1) or previous (-1) track tab, round the end; the
    // showcase page is passed over, since showing it opens its editor.
    void SwitchTrack(int step);
    void PageChanged(int page);
    // Status panel 2 after a command may have changed the active track.
    void RefreshCensus();
    void GridCreated(TGridModel *grid, TGridView *view);
    TGridView *ActiveView() const;
    void ApplyCellMenu(const CommandState::TCellMenuState &state);
    void BindCutCopyPaste(bool text);
    void SetToolBarImages(bool large);
    void ShowSelection(TGridView *view);
    bool HaveTab() const;
    TCommandContext Context();
    // The common frame of a command: no tab, nothing; the wait cursor while it
    // runs; the census of the active track afterwards.
    void Run(const TCommandHook &hook);
    void RunView(const std::function<bool()> &command);
    // Runs a command as one step of the history named `text`.
    void Recorded(const QString &text, const std::function<void()> &command);
    void UpdateHistoryCommands();
    // The window after undo or redo: pop-up state, grid and census.
    void AfterHistoryStep();

    TOVMain &Main;
    TStartup Shell;
    TOVDataToGrid &DataPresenter;
    TGridPageControl *Pages = nullptr;
    TImportCommand Import;
    TPeriodMergeCommand PeriodMerge;
    TViewCommands View;
    std::unique_ptr<TEditHistory> EditHistory;
    bool ConfigOk = false;
    bool DataShown = false;
    // Set while a data set replaces the tabs: tab changes then open nothing.
    bool Rebuilding = false;
    bool TextBound = false;
    QList<TStatusPanel *> StatusPanels;
    QLabel *MarksLabel = nullptr;
    // Shows or hides the explanation of the change marks as they are now.
    void ShowMarks();
    // Before undo or redo: marks point at trains the history replaces.
    bool ForgetMarksForHistory();
    QToolBar *Tools = nullptr;
    QHash<QString, QAction *> Commands;
    QHash<QString, QAction *> CellEntries;
    QHash<QString, QAction *> TabEntries;
    QList<QAction *> MenuCutCopyPaste; // the three main-menu entries
    QAction *MenuMoveLeft = nullptr;
    QAction *MenuMoveRight = nullptr;
    QMenu *EditMenu = nullptr;
    QMenu *ViewMenu = nullptr;
    QMenu *AlignmentMenu = nullptr;
    QMenu *CellAlignmentMenu = nullptr;
    QMenu *CellMenu = nullptr;
    QMenu *TabMenu = nullptr;
};
