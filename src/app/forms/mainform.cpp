/*
 * Runs the main window: grid pages in tabs, menus and status bar over the data set in Main, with
 * import, period merge, view commands and an edit history as members. Operations that live
 * elsewhere come in as hooks in Hooks; Available and UpdateCommands hide a command until its hook
 * is set and disable most until DataShown is set by loaded data. Editing commands go through
 * Recorded, which commits an open cell editor and wraps the work in one history step, while Run
 * and RunView add a wait cursor, swallow exceptions and refresh the census panel. Mouse and key
 * events of the grids and the tab bar reach eventFilter, which drives the shared Selection and
 * sets the cell pop-up through ApplyCellMenu. The constructor builds everything; Initialize then
 * starts the shell and can refuse to go on.
 */
#include "mainform.h"

#include "edittraintypes.h"
#include "icons.h"
#include "infodialogs.h"
#include "statuspanel.h"

#include "config/supportcontact.h"
#include "grid/datatogrid.h"
#include "grid/forms/gridpagecontrol.h"
#include "grid/forms/gridview.h"
#include "grid/selectionrules.h"
#include "model/dialogs.h"
#include "model/ovmain.h"
#include "model/runtimefiles.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <exception>

namespace {

// Commands offered from the start, before any data is shown.
bool OfferedWithoutData(const QString &name)
{
    // Built once on first call; these seven stay enabled while no data is shown, as long as they
    // are available.
    static const QStringList names{QStringLiteral("CloseApp"),    QStringLiteral("OpenRawData"),
                                   QStringLiteral("OpenXMLData"), QStringLiteral("EditTrainTypes"),
                                   QStringLiteral("Support"),     QStringLiteral("Manual"),
                                   QStringLiteral("Info")};
    return names.contains(name);
}

// The history's name for what a cell editor changed.
QString EditorStepName(CommandState::TCellEditor editor)
{
    // The two showcase editors share one step name; None falls through to the general "Objekt
    // bearbeiten".
    switch (editor) {
    case CommandState::TCellEditor::Time: return QStringLiteral("Uhrzeit bearbeiten");
    case CommandState::TCellEditor::TrainNumber: return QStringLiteral("Zuggattung/Zugnummer bearbeiten");
    case CommandState::TCellEditor::Remarks: return QStringLiteral("Bemerkungen bearbeiten");
    case CommandState::TCellEditor::Destination: return QStringLiteral("Zielbahnhof bearbeiten");
    case CommandState::TCellEditor::LocoSymbol: return QStringLiteral("Triebkopf/Lok bearbeiten");
    case CommandState::TCellEditor::Waggon: return QStringLiteral("Wagen bearbeiten");
    case CommandState::TCellEditor::ShowcaseFormat:
    case CommandState::TCellEditor::OrderNumber: return QStringLiteral("Vitrine bearbeiten");
    case CommandState::TCellEditor::None: break;
    }
    return QStringLiteral("Objekt bearbeiten");
}

// Shows a separator only between two groups that both show an entry, so
// groups of commands not offered leave no empty gaps.
void TidySeparators(const QList<QAction *> &actions)
{
    // Example: for A, separator, hidden B, separator, C only the second separator shows; leading
    // and trailing separators stay hidden because no visible entry comes before or after them.
    QAction *pending = nullptr;
    bool entryBefore = false;
    for (QAction *action : actions) {
        // Every separator starts hidden and is shown only when a visible entry follows.
        if (action->isSeparator()) {
            action->setVisible(false);
            // Only the last separator of a run is remembered, so several in a row show as one.
            if (entryBefore)
                pending = action;
            continue;
        }
        // Hidden entries count as absent, so a group of them leaves no gap.
        if (!action->isVisible())
            continue;
        if (pending)
            pending->setVisible(true);
        pending = nullptr;
        entryBefore = true;
    }
}

} // namespace

// The presenter, pages, import, merge, view and history all share Main and the one page control;
// Pages is created here with the window as parent.
TMainForm::TMainForm(TOVMain &main, QWidget *parent)
    : QMainWindow(parent), Main(main), Shell(main), DataPresenter(DataToGrid(main)), Pages(new TGridPageControl(this)),
      Import(main, DataPresenter, Shell, *Pages), PeriodMerge(main, DataPresenter, *Pages), View(main, DataPresenter, *Pages, Selection),
      EditHistory(std::make_unique<TEditHistory>(main, DataPresenter, *Pages, Selection))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tavolex"));
    Opener = new TDesktopOpener(this);
    // Shown when the desktop could not open the manual's address.
    connect(Opener, &TDesktopOpener::Failed, this, [](const QUrl &url) {
        Dialogs().Warning({QStringLiteral("Das Handbuch kann nicht angezeigt werden:"), url.toLocalFile(),
                           QStringLiteral("Es ist kein Browser eingerichtet.")});
    });
    SetUpIconTheme();
    setCentralWidget(Pages);
    // Each grid the page control creates gets its signal hookups and event filters in GridCreated.
    connect(Pages, &TGridPageControl::GridCreated, this, &TMainForm::GridCreated);
    connect(Pages, &QTabWidget::currentChanged, this, &TMainForm::PageChanged);
    // Mouse tracking lets the tab bar report moves without a pressed button, which keeps
    // Selection.TabUnderMouse current.
    Pages->tabBar()->setMouseTracking(true);
    Pages->tabBar()->installEventFilter(this);
    // The import clears Selection through this callback.
    Import.ResetSelection = [this] { ResetSelection(); };
    // Closing and importing offer saving only for data not saved yet.
    Shell.Modified = [this] { return EditHistory->Data().Modified(); };
    // Each history change renames and enables Undo and Redo, then informs whoever set
    // HistoryChanged.
    EditHistory->Changed = [this] {
        UpdateHistoryCommands();
        if (HistoryChanged)
            HistoryChanged();
    };
    // While the history rebuilds, Rebuilding stops PageChanged from refreshing the census or
    // opening the showcase.
    EditHistory->Rebuilding = [this](bool rebuilding) { Rebuilding = rebuilding; };
    // Actions, menus and tool bar must exist before UpdateCommands, which sets entries on all of
    // them; with DataShown still false it enables only the commands of OfferedWithoutData.
    CreateActions();
    CreateStatusBar();
    UpdateCommands();
    resize(1200, 800);
}

TMainForm::~TMainForm()
{
    // The presenter outlives the window; its tracks must not point at our grids.
    // Removing the tabs changes the active page: that must not open the
    // showcase dialog while the window goes.
    Rebuilding = true;
    DataPresenter.ClearTabs(*Pages);
}

bool TMainForm::Initialize()
{
    // Abort stops the start-up and the caller gets false; any other result lets the window run,
    // with ConfigOk recording whether it was Ok.
    const TStartup::TResult result = Shell.Start();
    if (result == TStartup::TResult::Abort)
        return false;
    ConfigOk = result == TStartup::TResult::Ok;
    setWindowTitle(QStringLiteral("Tavolex ") + Main.Version);
    ResetSelection();
    return true;
}

// ---------------------------------------------------------------- state

bool TMainForm::Available(const QString &command) const
{
    // A command in the hooked table is available only while its hook is set; EditObject needs any
    // of the eight editor hooks; every other command is always available. Example: with
    // Hooks.Print unset, UpdateCommands hides Print, and its tool-bar button goes with it.
    const TCommandHooks &h = Hooks;
    // Built once: maps each name to the TCommandHooks member that carries its operation.
    static const QHash<QString, TCommandHook TCommandHooks::*> hooked{
        {QStringLiteral("OpenXMLData"), &TCommandHooks::OpenXMLData},
        {QStringLiteral("SaveXMLData"), &TCommandHooks::SaveXMLData},
        {QStringLiteral("SaveXMLDataAs"), &TCommandHooks::SaveXMLDataAs},
        {QStringLiteral("Print"), &TCommandHooks::Print},
        {QStringLiteral("PrintPreview"), &TCommandHooks::PrintPreview},
        {QStringLiteral("OpenShowCase"), &TCommandHooks::OpenShowCase},
        {QStringLiteral("Zoom"), &TCommandHooks::Zoom},
        {QStringLiteral("CutMarkedObjects"), &TCommandHooks::CutMarkedObjects},
        {QStringLiteral("CopyMarkedObjects"), &TCommandHooks::CopyMarkedObjects},
        {QStringLiteral("PasteObjects"), &TCommandHooks::PasteObjects},
        {QStringLiteral("MirrorObjects"), &TCommandHooks::MirrorObjects},
        {QStringLiteral("CutCellText"), &TCommandHooks::CutCellText},
        {QStringLiteral("CopyCellText"), &TCommandHooks::CopyCellText},
        {QStringLiteral("PasteCellText"), &TCommandHooks::PasteCellText},
        {QStringLiteral("MoveObjectsLeft"), &TCommandHooks::MoveObjectsLeft},
        {QStringLiteral("MoveObjectsRight"), &TCommandHooks::MoveObjectsRight},
        {QStringLiteral("MoveObjectsLeftMultiple"), &TCommandHooks::MoveObjectsLeftMultiple},
        {QStringLiteral("MoveObjectsRightMultiple"), &TCommandHooks::MoveObjectsRightMultiple},
        {QStringLiteral("DeleteObject"), &TCommandHooks::DeleteObject},
        {QStringLiteral("EditMarkedWaggons"), &TCommandHooks::EditMarkedWaggons},
        {QStringLiteral("SetDestinationOfRange"), &TCommandHooks::SetDestinationOfRange},
        {QStringLiteral("DeleteTrain"), &TCommandHooks::DeleteTrain},
        {QStringLiteral("CopyTrain"), &TCommandHooks::CopyTrain},
        {QStringLiteral("MoveTrain"), &TCommandHooks::MoveTrain},
        {QStringLiteral("CopyTrainDirectly"), &TCommandHooks::CopyTrainDirectly},
        {QStringLiteral("MoveTrainDirectly"), &TCommandHooks::MoveTrainDirectly},
        {QStringLiteral("MoveTrainUpMultiple"), &TCommandHooks::MoveTrainUpMultiple},
        {QStringLiteral("MoveTrainDownMultiple"), &TCommandHooks::MoveTrainDownMultiple},
        {QStringLiteral("InsertTrain"), &TCommandHooks::InsertTrain},
        {QStringLiteral("InsertWaggon"), &TCommandHooks::InsertWaggon},
        {QStringLiteral("InsertArrowLeft"), &TCommandHooks::InsertArrowLeft},
        {QStringLiteral("InsertArrowRight"), &TCommandHooks::InsertArrowRight},
        {QStringLiteral("AdjustTrain"), &TCommandHooks::AdjustTrain},
    };
    const auto found = hooked.constFind(command);
    if (found != hooked.constEnd())
        return static_cast<bool>(h.*(found.value()));
    if (command == QLatin1String("EditObject"))
        return h.EditTime || h.EditTrainNumber || h.EditRemarks || h.EditDestination || h.EditLocoSymbol || h.EditWaggon
            || h.EditShowcaseFormat || h.EditOrderNumber;
    return true;
}

void TMainForm::UpdateCommands()
{
    // With no tab open the track entries count as allowed; otherwise CommandState judges the
    // active tab's caption.
    const bool trackEntries = !HaveTab() || CommandState::TrackEntriesEnabled(Pages->tabText(Pages->currentIndex()));
    for (auto it = Commands.constBegin(); it != Commands.constEnd(); ++it) {
        const QString &name = it.key();
        const bool available = Available(name);
        // Example: before any data, OpenRawData is enabled, while SaveXMLData, even with its hook
        // set, shows but stays disabled.
        bool enabled = available && (DataShown || OfferedWithoutData(name));
        // Track commands also need the active tab to allow them.
        if (name == QLatin1String("RenameTrack") || name == QLatin1String("DeleteTrack")
            || name == QLatin1String("SetStandort"))
            enabled = enabled && trackEntries;
        // Undo and Redo pass through here too, but UpdateHistoryCommands at the end overrides
        // their enablement.
        it.value()->setVisible(available);
        it.value()->setEnabled(enabled);
    }
    // The menu's one-column moves ask for a count, so they need the counting moves.
    MenuMoveLeft->setVisible(Available(QStringLiteral("MoveObjectsLeftMultiple")));
    MenuMoveRight->setVisible(Available(QStringLiteral("MoveObjectsRightMultiple")));
    // The menu copies are enabled by data alone, not by the one-column hooks.
    MenuMoveLeft->setEnabled(DataShown);
    MenuMoveRight->setEnabled(DataShown);
    const QStringList objects{QStringLiteral("CutMarkedObjects"), QStringLiteral("CopyMarkedObjects"),
                              QStringLiteral("PasteObjects")};
    const QStringList texts{QStringLiteral("CutCellText"), QStringLiteral("CopyCellText"),
                            QStringLiteral("PasteCellText")};
    // Follows the loop above: the menu copies take the enablement just set on the bound command.
    for (int i = 0; i < 3; ++i) {
        const QString bound = TextBound ? texts[i] : objects[i];
        MenuCutCopyPaste[i]->setVisible(Available(bound));
        MenuCutCopyPaste[i]->setEnabled(Command(bound)->isEnabled());
        // The pop-up's cut, copy and paste entries are keyed by the object names but show or hide
        // with the bound set; their enablement comes from ApplyCellMenu.
        CellEntries.value(objects[i])->setVisible(Available(bound));
    }
    // Every other pop-up entry follows its own command's availability; the train ends are always
    // available.
    for (auto it = CellEntries.constBegin(); it != CellEntries.constEnd(); ++it)
        if (!objects.contains(it.key()))
            it.value()->setVisible(Available(it.key()));
    // These menus open only once data is shown.
    EditMenu->setEnabled(DataShown);
    ViewMenu->setEnabled(DataShown);
    // Separators are tidied after all visibility is set, since they depend on it.
    for (const QMenu *menu : {EditMenu, ViewMenu, CellMenu})
        TidySeparators(menu->actions());
    TidySeparators(Tools->actions());
    // Undo and Redo get their final captions and enablement last.
    UpdateHistoryCommands();
    // The import asks to save first only when there is a save command.
    Import.Save = Hooks.SaveXMLData ? std::function<bool()>([this] { return SaveAndTell(); }) : nullptr;
}

// Gives Ctrl+X, Ctrl+C and Ctrl+V either to the object commands or to the cell-text commands, and
// records the choice in TextBound for the menu and pop-up copies.
void TMainForm::BindCutCopyPaste(bool text)
{
    TextBound = text;
    const char *const keys[] = {"Ctrl+X", "Ctrl+C", "Ctrl+V"};
    const QStringList objects{QStringLiteral("CutMarkedObjects"), QStringLiteral("CopyMarkedObjects"),
                              QStringLiteral("PasteObjects")};
    const QStringList texts{QStringLiteral("CutCellText"), QStringLiteral("CopyCellText"),
                            QStringLiteral("PasteCellText")};
    // One key, one command: the unbound set gives its keys up.
    for (int i = 0; i < 3; ++i) {
        // Example with text true: CutMarkedObjects loses Ctrl+X and CutCellText gets it; the keys
        // shown in menu copies stay as they are, since AddEntry wrote them into the text.
        Command(objects[i])->setShortcut(text ? QKeySequence() : QKeySequence(QLatin1String(keys[i])));
        Command(texts[i])->setShortcut(text ? QKeySequence(QLatin1String(keys[i])) : QKeySequence());
    }
}

// Applies what CommandState worked out for a cell to the pop-up; an optional field left empty
// keeps the current state.
void TMainForm::ApplyCellMenu(const CommandState::TCellMenuState &state)
{
    // Rebinds and refreshes only on a real change, so UpdateCommands does not run on every click.
    if (state.TextCommandsBound && *state.TextCommandsBound != TextBound) {
        BindCutCopyPaste(*state.TextCommandsBound);
        UpdateCommands();
    }
    for (const QString &name : CommandState::CellPopupCommands()) {
        QString command = name;
        // With the text set bound, the cut, copy and paste entries are judged by the cell-text
        // commands.
        if (TextBound && name == QLatin1String("CutMarkedObjects"))
            command = QStringLiteral("CutCellText");
        else if (TextBound && name == QLatin1String("CopyMarkedObjects"))
            command = QStringLiteral("CopyCellText");
        else if (TextBound && name == QLatin1String("PasteObjects"))
            command = QStringLiteral("PasteCellText");
        // An entry needs the state to list its command, the command to be available, and data
        // shown.
        CellEntries.value(name)->setEnabled(state.Enabled.contains(command) && Available(command) && DataShown);
    }
    if (state.AlignmentMenuEnabled) {
        CellAlignmentMenu->setEnabled(*state.AlignmentMenuEnabled);
        if (*state.AlignmentMenuEnabled) {
            // Both the pop-up copy and the window's command are checked, because they sit in
            // separate exclusive groups.
            const QString checked =
                state.LeftEndChecked ? QStringLiteral("MarkLeftEnd") : QStringLiteral("MarkRightEnd");
            CellEntries.value(checked)->setChecked(true);
            Command(checked)->setChecked(true);
        }
    }
}

void TMainForm::SetToolBarImages(bool large)
{
    // Large gives 32-pixel images on 39×38 buttons in a 40-pixel bar, small gives 16 pixels on
    // 23×22 in a 26-pixel bar.
    const int icon = large ? 32 : 16;
    const QSize button = large ? QSize(39, 38) : QSize(23, 22);
    Tools->setIconSize(QSize(icon, icon));
    Tools->setFixedHeight(large ? 40 : 26);
    // Only tool buttons are sized; separators have widgets of other types.
    for (QAction *action : Tools->actions())
        if (QWidget *widget = Tools->widgetForAction(action))
            if (qobject_cast<QToolButton *>(widget))
                widget->setFixedSize(button);
}

// ---------------------------------------------------------------- status bar

void TMainForm::CreateStatusBar()
{
    // Panel roles: 0 file name, 1 station text, 2 census with its icon, 3 last change, 4 cell
    // position, centred; 5 takes the rest of the bar through its stretch.
    static const int widths[] = {150, 200, 450, 250, 50, 50};
    for (int i = 0; i < 6; ++i) {
        auto *panel = new TStatusPanel(widths[i], this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        if (i == 4)
            panel->setAlignment(Qt::AlignCenter);
        if (i == 2)
            panel->SetIcon(CensusIcon());
        statusBar()->addWidget(panel, i == 5 ? 1 : 0);
        StatusPanels.append(panel);
    }
    // The marks note sits at the right edge and shows only while the period merge holds marks.
    MarksLabel = new QLabel(this);
    MarksLabel->setObjectName(QStringLiteral("MarksLabel"));
    MarksLabel->setVisible(false);
    statusBar()->addPermanentWidget(MarksLabel);
}

QString TMainForm::MarksText() const
{
    // isVisibleTo asks about the label relative to the window, so the answer holds even while the
    // window itself is not shown; a hidden label gives an empty string.
    return MarksLabel && MarksLabel->isVisibleTo(this) ? MarksLabel->text() : QString();
}

void TMainForm::ShowMarks()
{
    // Text and visibility both follow PeriodMerge, so calling this after any change to the marks
    // keeps the label right.
    const bool marks = PeriodMerge.HasMarks();
    MarksLabel->setText(marks ? TPeriodMergeCommand::MarksExplained : QString());
    MarksLabel->setVisible(marks);
}

// Returns whether there were marks, so an undo or redo knows to redraw the tracks without their
// colours.
bool TMainForm::ForgetMarksForHistory()
{
    const bool had = PeriodMerge.ForgetMarks();
    ShowMarks();
    return had;
}

QStringList TMainForm::StatusPanelTexts() const
{
    QStringList texts;
    for (const TStatusPanel *panel : StatusPanels)
        texts.append(panel->text());
    return texts;
}

// ---------------------------------------------------------------- data and tabs

void TMainForm::ResetSelection()
{
    // Replaced by a default-constructed selection, dropping every field set so far.
    Selection = TGridSelection();
}

bool TMainForm::ImportRawData(const QString &path)
{
    ResetSelection();
    // Rebuilding stays true during the import and returns to its old value on leaving the scope,
    // so tab changes while the pages are rebuilt neither open the showcase nor refresh the census.
    QScopedValueRollback<bool> rebuilding(Rebuilding, true);
    const bool ok = Import.ImportFile(path);
    if (ok)
        DataLoaded(Import.RawDataFileName());
    return ok;
}

void TMainForm::DataLoaded(const QString &path)
{
    // Set before UpdateCommands, which enables the data commands from it.
    DataShown = true;
    UpdateCommands();
    const QFileInfo file(path);
    // Fills panels 0 to 3; the last is the file's last change as day.month.year
    // hours:minutes:seconds.
    const QStringList texts{file.fileName(), Import.StationText(), Import.CensusText(),
                            QStringLiteral("Letzte Änderung:   ")
                                + file.lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))};
    for (int i = 0; i < texts.size(); ++i)
        StatusPanels[i]->setText(texts[i]);
}

void TMainForm::PageChanged(int page)
{
    // Runs on every change, so the track commands follow the new tab even while rebuilding.
    UpdateCommands();
    if (page < 0 || !DataShown || Rebuilding)
        return;
    RefreshCensus();
    // Reaching the showcase page opens its dialog at once, as one step "Vitrine bearbeiten".
    if (Pages->tabText(page) == TOVDataSet::ShowcasePageName && Hooks.OpenShowCase)
        Recorded(QStringLiteral("Vitrine bearbeiten"), [this] { OpenShowCaseExecute(); });
}

void TMainForm::RefreshCensus()
{
    // Panel 2 shows the census of the active track only once data and a tab exist.
    if (DataShown && HaveTab())
        StatusPanels[2]->setText(Import.CensusText());
}

void TMainForm::PrepareTabPopup()
{
    const int page = Pages->currentIndex();
    const QString caption = page >= 0 ? Pages->tabText(page) : QString();
    // With no active tab the caption is empty and the track null.
    const CommandState::TTabMenuState state =
        CommandState::TabPopup(caption, page >= 0 ? Main.DataSet.TrackByName(caption) : nullptr);
    TabEntries.value(QStringLiteral("RenameTrack"))->setEnabled(state.RenameEnabled && DataShown);
    // Placing the poster follows renaming: both are allowed for the same tabs.
    TabEntries.value(QStringLiteral("SetStandort"))->setEnabled(state.RenameEnabled && DataShown);
    TabEntries.value(QStringLiteral("DeleteTrack"))->setEnabled(state.DeleteEnabled && DataShown);
    // Sorting needs only some tab and data.
    TabEntries.value(QStringLiteral("SortTracks"))->setEnabled(page >= 0 && DataShown);
}

TGridView *TMainForm::ActiveView() const
{
    return Pages->View(Pages->currentIndex());
}

// ---------------------------------------------------------------- grid events

void TMainForm::GridCreated(TGridModel *grid, TGridView *view)
{
    // Row 1 holds the track sections, rows from 2 on the entries; an edit in the first column of
    // an entry row re-reads that entry. Other edits are not recorded here.
    connect(grid, &TGridModel::CellEdited, this, [this, grid](int col, int row) {
        if (row == 1)
            Recorded(QStringLiteral("Gleisabschnitte bearbeiten"),
                     [this, col, row] { DataPresenter.SectionRowEdited(*Pages, col, row); });
        else if (row > 1 && col == 0)
            Recorded(QStringLiteral("Eintrag 1.Spalte bearbeiten"),
                     [this, grid, row] { DataPresenter.EntryEdited(*grid, row); });
    });
    // Keyboard and mouse moves of the current cell both land in GridCellSelected.
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            GridCellSelected(current.column(), current.row());
    });
    // Rows 0 and 1 never open a cell editor by double click.
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.row() > 1)
            EditCell(index.column(), index.row());
    });
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The pop-up's state was set by ApplyCellMenu at the last press, so it is only shown here.
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
        // The pop-up opens as the last click left it.
        CellMenu->popup(view->viewport()->mapToGlobal(pos));
    });
    // The viewport gets mouse events and the view key events; eventFilter tells them apart by the
    // watched object.
    view->viewport()->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
}

void TMainForm::GridCellSelected(int col, int row)
{
    // false marks a selection, as against the mouse move in GridMouseMoved.
    if (Hooks.ZoomCell)
        Hooks.ZoomCell(View.ActiveGrid(), col, row, false);
    // Header rows move the cursor but not SelectedCol and SelectedRow, so EditObject keeps the
    // last entry cell.
    if (row > 1) {
        Selection.SelectedCol = col;
        Selection.SelectedRow = row;
    }
    StatusPanels[4]->setText(SelectionRules::PositionText(col, row));
}

void TMainForm::GridMousePressed(TGridModel &grid, int col, int row, Qt::MouseButton button, Qt::KeyboardModifiers mods)
{
    // Left or middle without Ctrl selects, Shift extending the range, and refreshes the pop-up
    // from the new selection; Ctrl with right cuts the pop-up to train entries; any other press
    // leaves both alone.
    const bool ctrl = mods & Qt::ControlModifier;
    if ((button == Qt::LeftButton || button == Qt::MiddleButton) && !ctrl) {
        SelectionRules::MouseDown(Selection, col, row, mods & Qt::ShiftModifier);
        ApplyCellMenu(CommandState::CellClicked(grid, col, row, Selection));
    } else if (button == Qt::RightButton && ctrl) {
        ApplyCellMenu(CommandState::TrainEntriesOnly());
    }
}

void TMainForm::GridMouseReleased(TGridModel &grid, int col, int row, Qt::MouseButton button,
                                  Qt::KeyboardModifiers mods)
{
    // Only the left button ends a selection; the view repaints when MouseUp reports a change.
    if (button != Qt::LeftButton)
        return;
    if (SelectionRules::MouseUp(Selection, col, row, mods & Qt::ControlModifier))
        if (TGridView *view = Pages->View(Pages->IndexOfGrid(&grid)))
            view->viewport()->update();
}

void TMainForm::GridMouseMoved(TGridModel &grid, int col, int row)
{
    // true tells the hook that the mouse, not the selection, moved.
    if (Hooks.ZoomCell)
        Hooks.ZoomCell(&grid, col, row, true);
    StatusPanels[4]->setText(SelectionRules::MousePositionText(grid, col, row));
}

void TMainForm::ShowSelection(TGridView *view)
{
    TGridModel *grid = view->Grid();
    // Example: a range from column 2 row 3 to column 4 row 5 selects those nine cells; if either
    // corner lies outside the grid nothing changes.
    const QRect rect = SelectionRules::Rect(Selection);
    const QModelIndex from = grid->index(rect.top(), rect.left());
    const QModelIndex to = grid->index(rect.bottom(), rect.right());
    if (!from.isValid() || !to.isValid())
        return;
    view->selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current index without replacing the selection just made.
    view->selectionModel()->setCurrentIndex(grid->index(Selection.CursorRow, Selection.CursorCol),
                                            QItemSelectionModel::NoUpdate);
    view->scrollTo(grid->index(Selection.CursorRow, Selection.CursorCol));
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Tab bar: track the tab under the mouse and let the TabChanging hook veto presses on other
    // tabs.
    if (watched == Pages->tabBar()) {
        if (event->type() == QEvent::MouseMove) {
            Selection.TabUnderMouse = Pages->tabBar()->tabAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        } else if (event->type() == QEvent::Leave) {
            Selection.TabUnderMouse = -1;
        } else if (event->type() == QEvent::MouseButtonPress && Hooks.TabChanging) {
            const int to = Pages->tabBar()->tabAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            const int from = Pages->currentIndex();
            if (to >= 0 && to != from) {
                Selection.TabUnderMouse = to;
                bool allowed = false;
                try {
                    // An exception counts as refusal, since allowed stays false.
                    allowed = Hooks.TabChanging(from, to);
                } catch (const std::exception &) {
                }
                // A refused change swallows the click.
                return !allowed;
            }
        }
        // Everything else on the tab bar passes on.
        return false;
    }
    auto *view = qobject_cast<TGridView *>(watched);
    // The viewport's parent is the view, so its events map to the same grid.
    if (!view && watched->parent())
        view = qobject_cast<TGridView *>(watched->parent());
    if (!view)
        return QMainWindow::eventFilter(watched, event);
    TGridModel &grid = *view->Grid();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        // The view receives mouse events too; only the viewport's are handled, so none is handled
        // twice.
        if (watched != view->viewport())
            break;
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = view->indexAt(mouse->position().toPoint());
        // Outside any cell a move reports -1, -1; presses and releases there are ignored.
        const int col = index.isValid() ? index.column() : -1;
        const int row = index.isValid() ? index.row() : -1;
        if (event->type() == QEvent::MouseMove)
            GridMouseMoved(grid, col, row);
        else if (index.isValid() && event->type() == QEvent::MouseButtonPress)
            GridMousePressed(grid, col, row, mouse->button(), mouse->modifiers());
        else if (index.isValid())
            GridMouseReleased(grid, col, row, mouse->button(), mouse->modifiers());
        break;
    }
    case QEvent::KeyPress: {
        // An open cell editor gets its keys itself; they do not pass here.
        if (watched != view)
            break;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        // Pressing Shift, but not its repeats, refreshes the pop-up from the selection start and
        // lets the selection rules prepare an extension.
        if (key->key() == Qt::Key_Shift && !key->isAutoRepeat()) {
            ApplyCellMenu(CommandState::CellClicked(grid, Selection.SelColFrom, Selection.SelRowFrom, Selection));
            SelectionRules::ShiftDown(Selection);
            break;
        }
        // With Ctrl or Alt the key goes on, so shortcuts such as Ctrl+Left still reach the
        // commands.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            break;
        std::optional<SelectionRules::TArrow> arrow;
        switch (key->key()) {
        case Qt::Key_Left: arrow = SelectionRules::TArrow::Left; break;
        case Qt::Key_Right: arrow = SelectionRules::TArrow::Right; break;
        case Qt::Key_Up: arrow = SelectionRules::TArrow::Up; break;
        case Qt::Key_Down: arrow = SelectionRules::TArrow::Down; break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter on an entry row opens its editor and is consumed; on rows 0 and 1 it passes to
            // the view.
            if (Selection.CursorRow > 1) {
                EditCell(Selection.CursorCol, Selection.CursorRow);
                return true;
            }
            break;
        default: break;
        }
        if (!arrow)
            break;
        // The selection rules move or, with Shift, extend the selection; the event is consumed so
        // the view's own cursor handling does not run as well.
        SelectionRules::ArrowKey(Selection, grid, *arrow, shift);
        ShowSelection(view);
        GridCellSelected(Selection.CursorCol, Selection.CursorRow);
        return true;
    }
    case QEvent::KeyRelease: {
        if (watched != view)
            break;
        auto *key = static_cast<QKeyEvent *>(event);
        // Releasing a key with Shift held re-shows the selection; releasing Shift itself repaints
        // the view.
        if (key->modifiers() & Qt::ShiftModifier)
            ShowSelection(view);
        if (key->key() == Qt::Key_Shift)
            view->viewport()->update();
        break;
    }
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- command frame

bool TMainForm::HaveTab() const
{
    return Pages->count() > 0;
}

TCommandContext TMainForm::Context()
{
    // Built anew on each call, so a hook sees the grid and track active at that moment.
    return TCommandContext{*Pages, View.ActiveGrid(), View.ActiveTrack(), Selection};
}

void TMainForm::Run(const TCommandHook &hook)
{
    // With no tab or no hook nothing runs and the census is not refreshed.
    if (!HaveTab() || !hook)
        return;
    {
        // The wait cursor ends with this block, before the census is refreshed.
        TWaitCursor wait;
        try {
            hook(Context());
        } catch (const std::exception &) {
            // The operations show their own messages.
        }
    }
    RefreshCensus();
}

void TMainForm::RunView(const std::function<bool()> &command)
{
    if (!HaveTab())
        return;
    {
        TWaitCursor wait;
        try {
            // The command's result is not used here.
            command();
        } catch (const std::exception &) {
        }
    }
    RefreshCensus();
}

void TMainForm::Recorded(const QString &text, const std::function<void()> &command)
{
    // The open editor's value is committed before the step begins.
    CommitOpenEditor();
    // The step lives until Recorded returns, so it spans the command, also when the command
    // throws.
    const TEditStep step(*EditHistory, text);
    command();
}

void TMainForm::CommitOpenEditor()
{
    if (TGridView *view = ActiveView())
        view->CommitEditor();
}

void TMainForm::UpdateHistoryCommands()
{
    QAction *undo = Command(QStringLiteral("Undo"));
    QAction *redo = Command(QStringLiteral("Redo"));
    // Guards against a lookup that finds no action.
    if (!undo || !redo)
        return;
    const QString undoText = EditHistory->UndoCaption();
    const QString redoText = EditHistory->RedoCaption();
    // Example: if UndoCaption returns "Objekte löschen", the entry reads "&Objekte löschen" and
    // the tip "Objekte löschen"; an empty caption restores the plain names.
    undo->setText(undoText.isEmpty() ? QStringLiteral("&Rückgängig") : QLatin1Char('&') + undoText);
    redo->setText(redoText.isEmpty() ? QStringLiteral("&Wiederholen") : QLatin1Char('&') + redoText);
    undo->setToolTip(undoText.isEmpty() ? QStringLiteral("Rückgängig") : undoText);
    redo->setToolTip(redoText.isEmpty() ? QStringLiteral("Wiederholen") : redoText);
    undo->setStatusTip(undo->toolTip());
    redo->setStatusTip(redo->toolTip());
    // Enabled only with data shown and a step to undo or redo.
    undo->setEnabled(DataShown && !undoText.isEmpty());
    redo->setEnabled(DataShown && !redoText.isEmpty());
}

// Runs after undo and redo: the pop-up, the view and the census follow the restored data.
void TMainForm::AfterHistoryStep()
{
    // The pop-up entries (train ends, alignment) follow the restored train.
    if (TGridModel *grid = View.ActiveGrid())
        ApplyCellMenu(CommandState::CellClicked(*grid, Selection.SelColFrom, Selection.SelRowFrom, Selection));
    if (TGridView *view = ActiveView())
        view->viewport()->update();
    RefreshCensus();
}

void TMainForm::UndoExecute()
{
    {
        TWaitCursor wait;
        // Marks are dropped before the history moves; only if there were any are the tracks
        // redrawn after it.
        const bool marks = ForgetMarksForHistory();
        EditHistory->Undo();
        if (marks)
            PeriodMerge.RedrawTracks(); // without the colours of the marks
    }
    AfterHistoryStep();
}

void TMainForm::RedoExecute()
{
    {
        TWaitCursor wait;
        const bool marks = ForgetMarksForHistory();
        EditHistory->Redo();
        if (marks)
            PeriodMerge.RedrawTracks(); // without the colours of the marks
    }
    AfterHistoryStep();
}

bool TMainForm::EditCell(int col, int row)
{
    if (!HaveTab())
        return false;
    TGridModel *grid = View.ActiveGrid();
    if (!grid)
        return false;
    // CommandState picks the editor and the cell it works on, which can differ from the clicked
    // cell.
    const CommandState::TCellEditorTarget target = CommandState::CellEditor(View.ActiveCaption(), *grid, col, row);
    const TEditorHook *editor = nullptr;
    switch (target.Editor) {
    // A cell without an editor returns false at once, with no step recorded.
    case CommandState::TCellEditor::None: return false;
    case CommandState::TCellEditor::Time: editor = &Hooks.EditTime; break;
    case CommandState::TCellEditor::TrainNumber: editor = &Hooks.EditTrainNumber; break;
    case CommandState::TCellEditor::Remarks: editor = &Hooks.EditRemarks; break;
    case CommandState::TCellEditor::Destination: editor = &Hooks.EditDestination; break;
    case CommandState::TCellEditor::LocoSymbol: editor = &Hooks.EditLocoSymbol; break;
    case CommandState::TCellEditor::Waggon: editor = &Hooks.EditWaggon; break;
    case CommandState::TCellEditor::ShowcaseFormat: editor = &Hooks.EditShowcaseFormat; break;
    case CommandState::TCellEditor::OrderNumber: editor = &Hooks.EditOrderNumber; break;
    }
    // An editor that is not built yet opens nothing.
    if (!editor || !*editor)
        return false;
    bool done = false;
    // The editor runs inside one step named for its kind; an exception leaves done false.
    Recorded(EditorStepName(target.Editor), [&] {
        try {
            done = (*editor)(Context(), target.Col, target.Row);
        } catch (const std::exception &) {
        }
    });
    RefreshCensus();
    return done;
}

// ---------------------------------------------------------------- commands
// Commands whose operation lives in another part of the program run it
// through their hook in Hooks; until that part sets the hook the command is
// not offered (UpdateCommands hides it).

void TMainForm::CloseAppExecute()
{
    // Closing goes through closeEvent, which can refuse.
    close();
}

void TMainForm::OpenRawDataExecute()
{
    // The import rebuilds the pages, so Rebuilding is held for its whole run; DataLoaded follows
    // only a successful import.
    QScopedValueRollback<bool> rebuilding(Rebuilding, true);
    if (Import.Execute())
        DataLoaded(Import.RawDataFileName());
}

void TMainForm::MergeRawDataExecute()
{
    // A merge needs data in tabs; afterwards the marks note and the census follow the merged data.
    if (!HaveTab())
        return;
    QScopedValueRollback<bool> rebuilding(Rebuilding, true);
    PeriodMerge.Execute();
    ShowMarks();
    RefreshCensus();
}

void TMainForm::ClearChangeMarksExecute()
{
    TWaitCursor wait;
    PeriodMerge.ClearMarks();
    ShowMarks();
}

void TMainForm::OpenXMLDataExecute()
{
    // Opening a transfer file needs no open tab.
    if (!Hooks.OpenXMLData)
        return;
    // Opening rebuilds the pages, so Rebuilding is held as during an import; unlike Run, no census
    // refresh follows.
    QScopedValueRollback<bool> rebuilding(Rebuilding, true);
    TWaitCursor wait;
    try {
        Hooks.OpenXMLData(Context());
    } catch (const std::exception &) {
    }
}

void TMainForm::SaveXMLDataExecute()
{
    Run(Hooks.SaveXMLData);
}
void TMainForm::SaveXMLDataAsExecute()
{
    Run(Hooks.SaveXMLDataAs);
}

void TMainForm::NextTrackExecute()
{
    SwitchTrack(1);
}
void TMainForm::PreviousTrackExecute()
{
    SwitchTrack(-1);
}

// Steps through the other tabs in direction step, wrapping round, and activates the first that is
// not the showcase page. Example: 4 tabs, tab 0 active, step -1: ((0 - 1) % 4 + 4) % 4 = 3. With
// fewer than two tabs, or only the showcase besides the active one, nothing changes.
void TMainForm::SwitchTrack(int step)
{
    const int count = Pages->count();
    for (int i = 1; i < count; ++i) {
        // Adding count keeps the index non-negative, since % of a negative number is negative in
        // C++.
        const int page = ((Pages->currentIndex() + step * i) % count + count) % count;
        if (Pages->tabText(page) != TOVDataSet::ShowcasePageName) {
            Pages->setCurrentIndex(page);
            return;
        }
    }
}

// True when nothing unsaved is left; closing and importing use it as their save offer.
bool TMainForm::SaveAndTell()
{
    SaveXMLDataExecute();
    // A save that was cancelled or failed leaves the data set changed.
    return !History().Data().Modified();
}
void TMainForm::PrintExecute()
{
    Run(Hooks.Print);
}
void TMainForm::PrintPreviewExecute()
{
    Run(Hooks.PrintPreview);
}

void TMainForm::EditTrainTypesExecute()
{
    ShowEditTrainTypes(Main, this);
    // Priorities and names may have changed the census of the active track.
    RefreshCensus();
}

void TMainForm::CutMarkedObjectsExecute()
{
    Run(Hooks.CutMarkedObjects);
}
void TMainForm::CopyMarkedObjectsExecute()
{
    Run(Hooks.CopyMarkedObjects);
}
void TMainForm::PasteObjectsExecute()
{
    Run(Hooks.PasteObjects);
}
void TMainForm::MirrorObjectsExecute()
{
    Run(Hooks.MirrorObjects);
}
void TMainForm::CutCellTextExecute()
{
    Run(Hooks.CutCellText);
}
void TMainForm::CopyCellTextExecute()
{
    Run(Hooks.CopyCellText);
}
void TMainForm::PasteCellTextExecute()
{
    Run(Hooks.PasteCellText);
}

void TMainForm::EditObjectExecute()
{
    // Uses the last entry cell chosen, not the cursor, since header rows do not set SelectedCol
    // and SelectedRow.
    EditCell(Selection.SelectedCol, Selection.SelectedRow);
}

void TMainForm::MoveObjectsLeftExecute()
{
    Run(Hooks.MoveObjectsLeft);
}
void TMainForm::MoveObjectsRightExecute()
{
    Run(Hooks.MoveObjectsRight);
}
void TMainForm::MoveObjectsLeftMultipleExecute()
{
    Run(Hooks.MoveObjectsLeftMultiple);
}
void TMainForm::MoveObjectsRightMultipleExecute()
{
    Run(Hooks.MoveObjectsRightMultiple);
}
void TMainForm::DeleteObjectExecute()
{
    Run(Hooks.DeleteObject);
}
void TMainForm::EditMarkedWaggonsExecute()
{
    Run(Hooks.EditMarkedWaggons);
}
void TMainForm::SetDestinationOfRangeExecute()
{
    Run(Hooks.SetDestinationOfRange);
}

void TMainForm::MirrorWaggonExecute()
{
    // No hook here: the view commands do the work directly.
    RunView([this] { return View.MirrorWaggon(); });
}

void TMainForm::DeleteTrainExecute()
{
    Run(Hooks.DeleteTrain);
}
void TMainForm::CopyTrainExecute()
{
    Run(Hooks.CopyTrain);
}
void TMainForm::MoveTrainExecute()
{
    Run(Hooks.MoveTrain);
}
void TMainForm::CopyTrainDirectlyExecute()
{
    Run(Hooks.CopyTrainDirectly);
}
void TMainForm::MoveTrainDirectlyExecute()
{
    Run(Hooks.MoveTrainDirectly);
}
void TMainForm::MoveTrainUpMultipleExecute()
{
    Run(Hooks.MoveTrainUpMultiple);
}
void TMainForm::MoveTrainDownMultipleExecute()
{
    Run(Hooks.MoveTrainDownMultiple);
}

void TMainForm::AdjustTrainExecute()
{
    Run(Hooks.AdjustTrain);
}

void TMainForm::MarkLeftEndExecute()
{
    if (!HaveTab())
        return;
    // -1 marks the left end and 1 the right; the pop-up then shows the new check.
    View.MarkTrainEnd(-1);
    if (TGridModel *grid = View.ActiveGrid())
        ApplyCellMenu(CommandState::CellClicked(*grid, Selection.SelColFrom, Selection.SelRowFrom, Selection));
}

void TMainForm::MarkRightEndExecute()
{
    if (!HaveTab())
        return;
    View.MarkTrainEnd(1);
    if (TGridModel *grid = View.ActiveGrid())
        ApplyCellMenu(CommandState::CellClicked(*grid, Selection.SelColFrom, Selection.SelRowFrom, Selection));
}

void TMainForm::RenameTrackExecute()
{
    RunView([this] { return View.RenameTrack(); });
}

void TMainForm::SetStandortExecute()
{
    RunView([this] { return View.SetStandort(); });
}

void TMainForm::DeleteTrackExecute()
{
    RunView([this] { return View.DeleteTrack(); });
}

void TMainForm::SortTracksExecute()
{
    RunView([this] { return View.SortTracks(); });
}

void TMainForm::InsertTrainExecute()
{
    Run(Hooks.InsertTrain);
}
void TMainForm::InsertWaggonExecute()
{
    Run(Hooks.InsertWaggon);
}
void TMainForm::InsertArrowLeftExecute()
{
    Run(Hooks.InsertArrowLeft);
}
void TMainForm::InsertArrowRightExecute()
{
    Run(Hooks.InsertArrowRight);
}

void TMainForm::SetBannerToTrackExecute()
{
    RunView([this] { return View.SetBannerToTrack(); });
}

void TMainForm::InsertBlankLineExecute()
{
    RunView([this] { return View.InsertBlankLine(); });
}

void TMainForm::SortTrainsByTimeExecute()
{
    RunView([this] { return View.SortActiveTrack(TViewCommands::TTrainOrder::Time); });
}

void TMainForm::SortTrainsByNumberExecute()
{
    RunView([this] { return View.SortActiveTrack(TViewCommands::TTrainOrder::Number); });
}

void TMainForm::ShowTrainInformationAlwaysExecute()
{
    // The check follows the model, read after toggling, so it matches the model even when no tab
    // was open.
    RunView([this] { return View.ToggleTrainInfoColumns(); });
    Command(QStringLiteral("ShowTrainInformationAlways"))->setChecked(Main.TrainInfoColumns > 0);
}

void TMainForm::ShowStationsAlwaysExecute()
{
    RunView([this] { return View.ToggleStationRows(); });
    Command(QStringLiteral("ShowStationsAlways"))->setChecked(Main.StationRows > 0);
}

void TMainForm::ZoomInExecute()
{
    // The tool bar grows or shrinks with the row height, as View.LargeImages decides.
    RunView([this] { return View.ChangeRowHeight(TViewCommands::RowHeightStep); });
    SetToolBarImages(View.LargeImages());
}

void TMainForm::ZoomOutExecute()
{
    RunView([this] { return View.ChangeRowHeight(-TViewCommands::RowHeightStep); });
    SetToolBarImages(View.LargeImages());
}

void TMainForm::ZoomExecute()
{
    Run(Hooks.Zoom);
}
void TMainForm::OpenShowCaseExecute()
{
    Run(Hooks.OpenShowCase);
}

void TMainForm::SupportExecute()
{
    // Contact data is read from the ini file each time the dialog opens.
    TForm_Support dialog(TSupportContact::Read(Main.IniFile()), Main.Version, this);
    dialog.exec();
}

void TMainForm::ManualExecute()
{
    const QString file = TRuntimeFiles::ManualFile();
    // A missing manual file is reported here; a failure to open it comes through Opener's Failed
    // signal.
    if (!QFileInfo::exists(file)) {
        Dialogs().Error({QStringLiteral("Das Handbuch wurde nicht gefunden:"), file});
        return;
    }
    Opener->Open(QUrl::fromLocalFile(file));
}

void TMainForm::InfoExecute()
{
    TFormInfo dialog(Main.Version, this);
    dialog.exec();
}

// Asks the shell whether to close, offering a save only when the save hook is set; accepting
// informs Closed, refusing keeps the window open.
void TMainForm::closeEvent(QCloseEvent *event)
{
    // Without a save command there is nothing to offer before leaving.
    const std::function<bool()> save =
        Hooks.SaveXMLData ? std::function<bool()>([this] { return SaveAndTell(); }) : std::function<bool()>();
    if (Shell.ConfirmClose(save)) {
        event->accept();
        if (Closed)
            Closed();
    } else
        event->ignore();
}
