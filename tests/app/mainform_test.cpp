// The main window driven offscreen: command table, menus, pop-ups, tool bar,
// status panels, the grid's mouse and keyboard events and the information
// dialogs. Message boxes go through the scripted dialogs.
#include "configfixture.h"
#include "testsupport.h"

#include "app/forms/infodialogs.h"
#include "app/forms/mainform.h"
#include "app/forms/statuspanel.h"
#include "grid/datatogrid.h"
#include "grid/forms/gridpagecontrol.h"
#include "grid/forms/gridview.h"
#include "grid/gridmodel.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <functional>

namespace {

// Each test gets a new main window built on the fixture's Main configuration. Initialize must
// succeed before any test body runs, and ASSERT_TRUE stops the test if it does not.
class MainWindow : public ::testing::Test, public TConfigFixture {
protected:
    void SetUp() override
    {
        Window = std::make_unique<TMainForm>(*Main);
        ASSERT_TRUE(Window->Initialize());
    }
    // Destroys the window at the end of every test, so no window, pop-up or installed hook carries
    // over into the next test.
    void TearDown() override { Window.reset(); }

    // Imports the small sample export and shows the window.
    void Import()
    {
        // WriteFile copies the sample's bytes into Dir and returns the new path, which
        // ImportRawData loads. An ASSERT inside this void helper only returns from the helper, so
        // the calling test carries on after a failed import.
        ASSERT_TRUE(Window->ImportRawData(WriteFile(Dir, "small.csv", ReadFileBytes(TestDataPath("grid/small.csv")))));
        Window->show();
        // The window must be active before key clicks can reach the grid view.
        // qWaitForWindowActive blocks until activation arrives or its timeout ends.
        QApplication::setActiveWindow(Window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }
    // The view on the tab shown now, so the helpers below follow tab switches.
    TGridView *View() const { return Window->PageControl()->View(Window->PageControl()->currentIndex()); }
    TGridModel *Grid() const { return View()->Grid(); }
    // Row 2 is the first train row in these tests, and row 0 is the header row (see
    // PopupEntriesFollowTheClickedCell).
    TOVTrain *FirstTrain() const { return Grid()->Train(0, 2); }
    // Walks the first train's Waggons in order and returns the GridCol of the first one whose
    // IsWaggon equals `wagon`. If none matches it returns -1, which gives ClickCell an invalid
    // index.
    int FirstWagonCol(bool wagon) const
    {
        for (const TOVWaggon *object : FirstTrain()->Waggons)
            if (object->IsWaggon == wagon)
                return object->GridCol;
        return -1;
    }
    // Scrolls first because visualRect of a cell outside the viewport lies off screen, and the
    // click would miss it. The click lands on the cell's centre, with press and release.
    void ClickCell(int col, int row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        View()->scrollTo(Grid()->index(row, col));
        const QRect cell = View()->visualRect(Grid()->index(row, col));
        QTest::mouseClick(View()->viewport(), Qt::LeftButton, mods, cell.center());
    }
    // Answers the next modal dialog with `inspect` and closes it.
    void OnNextDialog(const std::function<void(QDialog *)> &inspect)
    {
        QTimer::singleShot(0, [inspect] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            inspect(dialog);
            dialog->reject();
        });
    }

    std::unique_ptr<TMainForm> Window;
};

// Pins each command's shortcut and the exact caption and hint texts, character for character.
TEST_F(MainWindow, CommandTableKeysAndOddCaptions)
{
    // An empty Key means the command holds no shortcut, since QKeySequence of an empty string is
    // empty.
    const struct {
        const char *Name;
        const char *Key;
    } keys[] = {
        {"CloseApp", "Ctrl+Q"},
        {"OpenRawData", "Ctrl+I"},
        {"OpenXMLData", "Ctrl+O"},
        {"SaveXMLData", "Ctrl+S"},
        {"SaveXMLDataAs", "Shift+Ctrl+S"},
        {"Print", "Ctrl+P"},
        {"EditTrainTypes", "Shift+Ctrl+G"},
        {"CutMarkedObjects", "Ctrl+X"},
        {"CopyMarkedObjects", "Ctrl+C"},
        {"PasteObjects", "Ctrl+V"},
        {"MirrorObjects", "Ctrl+M"},
        {"EditObject", "Ctrl+E"},
        {"MoveObjectsLeft", "Ctrl+Left"},
        {"MoveObjectsRight", "Ctrl+Right"},
        {"MoveObjectsLeftMultiple", "Shift+Ctrl+Left"},
        {"MoveObjectsRightMultiple", "Shift+Ctrl+Right"},
        {"DeleteObject", "Del"},
        {"EditMarkedWaggons", "Shift+Ctrl+E"},
        {"MirrorWaggon", "Ctrl+Alt+W"},
        // Its hidden menu entry shows Shift+Ctrl+E, which belongs to "Markierte Wagen bearbeiten".
        {"SetDestinationOfRange", ""},
        {"DeleteTrain", "Ctrl+Del"},
        {"CopyTrain", "Ctrl+Alt+C"},
        {"MoveTrain", "Ctrl+Alt+M"},
        {"CopyTrainDirectly", "Ctrl+Alt+V"},
        {"MoveTrainDirectly", "Ctrl+Alt+X"},
        {"MoveTrainUpMultiple", "Ctrl+Alt+O"},
        {"MoveTrainDownMultiple", "Ctrl+Alt+U"},
        {"AdjustTrain", "Ctrl+Alt+A"},
        {"MarkLeftEnd", "Ctrl+Alt+L"},
        {"MarkRightEnd", "Ctrl+Alt+R"},
        {"RenameTrack", "Shift+Ctrl+R"},
        {"DeleteTrack", "Shift+Ctrl+Del"},
        {"SortTracks", "F4"},
        {"InsertTrain", "Ctrl+Alt+T"},
        {"InsertWaggon", "Ctrl+Alt+G"},
        {"InsertArrowLeft", "Ctrl+Alt+Left"},
        {"InsertArrowRight", "Ctrl+Alt+Right"},
        {"SetBannerToTrack", "Ctrl+Alt+B"},
        {"InsertBlankLine", "Ctrl+N"},
        // The cell-text commands hold their keys only while a text column was clicked last.
        {"CopyCellText", ""},
        {"CutCellText", ""},
        {"PasteCellText", ""},
        {"SortTrainsByTime", "F2"},
        {"SortTrainsByNumber", "F3"},
        {"ShowTrainInformationAlways", "F7"},
        {"ShowStationsAlways", "F8"},
        {"ZoomIn", "F9"},
        {"ZoomOut", "F10"},
        {"Zoom", "F11"},
        {"OpenShowCase", "F12"},
        {"NextTrack", "Ctrl+PgDown"},
        {"PreviousTrack", "Ctrl+PgUp"},
        {"Undo", "Ctrl+Z"},
        {"Redo", "Shift+Ctrl+Z"},
        {"Support", "F1"},
        {"Info", ""},
    };
    // Each name must resolve to the same action both as a child object name and through Command().
    // The ASSERT stops at the first missing name.
    for (const auto &k : keys) {
        QAction *action = Window->findChild<QAction *>(k.Name);
        ASSERT_NE(action, nullptr) << k.Name;
        EXPECT_EQ(action, Window->Command(k.Name));
        // The expected key is parsed from portable text, so "Del" and "Shift+Ctrl+S" compare as
        // sequences rather than as strings.
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(k.Key))) << k.Name;
    }
    const struct {
        const char *Name;
        const char *Caption;
        const char *Hint;
    } captions[] = {
        {"CloseApp", "Be&enden", "Programm beenden"},
        {"Print", "Grafik &drucken", "Grafik drucken (PDF)"},
        {"EditTrainTypes", "Zuggattungen bearbeiten", "Zuggatungen bearbeiten"},
        {"ShowStationsAlways", "&Bähnhöfe immer anzeigen", "Bähnhöfe immer anzeigen"},
        {"ZoomOut", "Zeilenhöhe  -1", "Zeilenhöhe  -1"},
        {"CopyTrainDirectly", "Züge direkt auf Gleis kopieren (Eintrag 1.Spalte)",
         "Züge direkt auf Gleis kopieren (Eintrag 1.Spalte)"},
        {"MoveTrainUpMultiple", "Markierten Zug/Züge nach oben verschieben",
         "Markierten Zug/Züge nach oben verschieben"},
        {"SetDestinationOfRange", "Zielbahnhof für markierte(n) Wagen bearbeiten",
         "Zielbahnhof für markierte(n) Wagen bearbeiten"},
        {"Info", "Über Tavolex", "Über Tavolex"},
    };
    // Every name here also appears in the keys table, whose loop has already asserted that it
    // exists. Command() is therefore not null here.
    for (const auto &c : captions) {
        // text() keeps the '&' access-key markers. fromUtf8 is needed because the captions contain
        // umlauts.
        EXPECT_EQ(Window->Command(c.Name)->text(), QString::fromUtf8(c.Caption));
        EXPECT_EQ(Window->Command(c.Name)->toolTip(), QString::fromUtf8(c.Hint));
    }
}

TEST_F(MainWindow, EveryKeyBelongsToOneAction)
{
    // Menu and pop-up entries show their command's key without claiming it.
    QMap<QString, QStringList> owners;
    // Gathers every QAction child, including menu and pop-up entries, keyed by the portable text
    // of each of its shortcuts. Two actions holding one key would make Qt report the shortcut as
    // ambiguous.
    for (const QAction *action : Window->findChildren<QAction *>())
        for (const QKeySequence &key : action->shortcuts())
            owners[key.toString()] << action->objectName();
    // Each key held by more than one action becomes a line "key: name, name", so a failure names
    // every owner.
    QStringList duplicates;
    for (auto it = owners.cbegin(); it != owners.cend(); ++it)
        if (it.value().size() > 1)
            duplicates << it.key() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    EXPECT_EQ(duplicates, QStringList());
    // The pop-up and menu entries for moving left only show Ctrl+Left. The command action alone
    // holds it.
    EXPECT_EQ(owners.value(QStringLiteral("Ctrl+Left")), QStringList({"MoveObjectsLeft"}));

    // Within each menu, bar and pop-up, an access key ("&x") leads to one entry.
    QStringList accelerators;
    QList<const QWidget *> menus;
    for (const QMenu *menu : Window->findChildren<QMenu *>())
        menus << menu;
    // The menu bar is added so the top-level titles are checked against each other too.
    menus << Window->menuBar();
    for (const QWidget *menu : menus) {
        QMap<QChar, QStringList> letters;
        for (const QAction *action : menu->actions()) {
            // Drops everything from the tab onwards, because entries show their key after a tab
            // and that text must not count as an access key.
            const QString text = action->text().section(QLatin1Char('\t'), 0, 0);
            // Finds the first '&' followed by a character other than '&'. The letter after it is
            // the access key. For "Be&enden", amp is 2 and the letter is 'e'.
            const qsizetype amp = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
            // Separators are skipped. The letter is lowercased, so "&A" and "&a" count as the same
            // key.
            if (!action->isSeparator() && amp >= 0)
                letters[text.at(amp + 1).toLower()] << text;
        }
        for (auto it = letters.cbegin(); it != letters.cend(); ++it)
            if (it.value().size() > 1)
                accelerators << menu->objectName() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    }
    EXPECT_EQ(accelerators, QStringList());

    // This pop-up entry shows the native text of Ctrl+Left after a tab, while the duplicate check
    // above confirms it does not hold the key itself.
    const auto *entry = Window->findChild<QAction *>(QStringLiteral("PopupMoveObjectsLeft"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->text().endsWith(QLatin1Char('\t')
                                       + QKeySequence(QStringLiteral("Ctrl+Left")).toString(QKeySequence::NativeText)));
}

TEST_F(MainWindow, MenusStartDisabledUntilDataIsShown)
{
    QStringList titles;
    // The top-level menu titles, in bar order.
    for (QAction *menu : Window->menuBar()->actions())
        titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"&Datei", "&Bearbeiten", "&Ansicht", "&Support", "&Info"}));
    auto *edit = Window->findChild<QMenu *>("MenuEdit");
    auto *view = Window->findChild<QMenu *>("MenuView");
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(view->isEnabled());
    EXPECT_FALSE(Window->Command("SortTrainsByTime")->isEnabled());
    EXPECT_TRUE(Window->Command("OpenRawData")->isEnabled());
    // No save, print or train operation exists in this window yet: not offered.
    for (const char *name : {"SaveXMLData", "Print", "MoveTrain", "CutMarkedObjects", "EditObject", "AdjustTrain"}) {
        EXPECT_FALSE(Window->Command(name)->isVisible()) << name;
        EXPECT_FALSE(Window->Command(name)->isEnabled()) << name;
    }
    Import();
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(view->isEnabled());
    EXPECT_TRUE(Window->Command("SortTrainsByTime")->isEnabled());
    // With data shown but still no Print hook installed, Print stays disabled.
    EXPECT_FALSE(Window->Command("Print")->isEnabled());
}

TEST_F(MainWindow, HookedCommandRunsWithWaitCursorOnTheActiveTrack)
{
    int calls = 0;
    // Runs inside the command, so it checks that exactly one wait cursor is active and that the
    // context carries the current tab's track, grid and the window's own Selection.
    Window->Hooks.MoveTrain = [&](const TCommandContext &context) {
        ++calls;
        EXPECT_EQ(Boxes.WaitCursorDepth, 1);
        EXPECT_EQ(context.Track, Main->DataSet.TrackByName("ohne Gleisnummer"));
        EXPECT_EQ(context.Grid, Window->PageControl()->Grid(0));
        // Compares addresses: the context must refer to the window's Selection, not to a copy of
        // it.
        EXPECT_EQ(&context.Selection, &Window->Selection);
    };
    // UpdateCommands after installing the hook makes the command visible. Without a tab it stays
    // disabled.
    Window->UpdateCommands();
    EXPECT_TRUE(Window->Command("MoveTrain")->isVisible());
    EXPECT_FALSE(Window->Command("MoveTrain")->isEnabled());
    // Without a tab the command does nothing.
    Window->MoveTrainExecute();
    EXPECT_EQ(calls, 0);
    Import();
    Window->Command("MoveTrain")->trigger();
    EXPECT_EQ(calls, 1);
    // The wait cursor is released once the hook returns.
    EXPECT_EQ(Boxes.WaitCursorDepth, 0);
    // A failing operation leaves the cursor restored.
    Window->Hooks.MoveTrain = [](const TCommandContext &) { throw std::runtime_error("kaputt"); };
    Window->MoveTrainExecute();
    EXPECT_EQ(Boxes.WaitCursorDepth, 0);
}

// Every hook records its command's name.
void RecordAll(TCommandHooks &hooks, QStringList &calls)
{
    for (TCommandHook *hook : {&hooks.OpenXMLData,
                               &hooks.SaveXMLData,
                               &hooks.Print,
                               &hooks.OpenShowCase,
                               &hooks.Zoom,
                               &hooks.CutMarkedObjects,
                               &hooks.CopyMarkedObjects,
                               &hooks.PasteObjects,
                               &hooks.MirrorObjects,
                               &hooks.CutCellText,
                               &hooks.CopyCellText,
                               &hooks.PasteCellText,
                               &hooks.MoveObjectsLeft,
                               &hooks.MoveObjectsRight,
                               &hooks.MoveObjectsLeftMultiple,
                               &hooks.MoveObjectsRightMultiple,
                               &hooks.DeleteObject,
                               &hooks.EditMarkedWaggons,
                               &hooks.SetDestinationOfRange,
                               &hooks.DeleteTrain,
                               &hooks.CopyTrain,
                               &hooks.MoveTrain,
                               &hooks.CopyTrainDirectly,
                               &hooks.MoveTrainDirectly,
                               &hooks.MoveTrainUpMultiple,
                               &hooks.MoveTrainDownMultiple,
                               &hooks.InsertTrain,
                               &hooks.InsertWaggon,
                               &hooks.InsertArrowLeft,
                               &hooks.InsertArrowRight,
                               &hooks.AdjustTrain})
        *hook = [&calls](const TCommandContext &) { calls << "hook"; };
    const TEditorHook editor = [&calls](const TCommandContext &, int, int) {
        calls << "editor";
        return true;
    };
    for (TEditorHook *hook :
         {&hooks.EditTime, &hooks.EditTrainNumber, &hooks.EditRemarks, &hooks.EditDestination, &hooks.EditLocoSymbol,
          &hooks.EditWaggon, &hooks.EditShowcaseFormat, &hooks.EditOrderNumber})
        *hook = editor;
}

TEST_F(MainWindow, WithoutATabNoCommandDoesAnything)
{
    QStringList calls;
    RecordAll(Window->Hooks, calls);
    // Installing all the hooks first makes the commands visible, so only the missing tab can keep
    // them from acting.
    Window->UpdateCommands();
    // Commands that open their own window or leave are left out.
    const QStringList windows{"CloseApp", "OpenRawData", "OpenXMLData", "EditTrainTypes", "Support", "Info"};
    using Execute = void (TMainForm::*)();
    const Execute executes[] = {
        &TMainForm::SaveXMLDataExecute,
        &TMainForm::PrintExecute,
        &TMainForm::CutMarkedObjectsExecute,
        &TMainForm::CopyMarkedObjectsExecute,
        &TMainForm::PasteObjectsExecute,
        &TMainForm::MirrorObjectsExecute,
        &TMainForm::CutCellTextExecute,
        &TMainForm::CopyCellTextExecute,
        &TMainForm::PasteCellTextExecute,
        &TMainForm::EditObjectExecute,
        &TMainForm::MoveObjectsLeftExecute,
        &TMainForm::MoveObjectsRightExecute,
        &TMainForm::MoveObjectsLeftMultipleExecute,
        &TMainForm::MoveObjectsRightMultipleExecute,
        &TMainForm::DeleteObjectExecute,
        &TMainForm::EditMarkedWaggonsExecute,
        &TMainForm::SetDestinationOfRangeExecute,
        &TMainForm::MirrorWaggonExecute,
        &TMainForm::DeleteTrainExecute,
        &TMainForm::CopyTrainExecute,
        &TMainForm::MoveTrainExecute,
        &TMainForm::CopyTrainDirectlyExecute,
        &TMainForm::MoveTrainDirectlyExecute,
        &TMainForm::MoveTrainUpMultipleExecute,
        &TMainForm::MoveTrainDownMultipleExecute,
        &TMainForm::AdjustTrainExecute,
        &TMainForm::MarkLeftEndExecute,
        &TMainForm::MarkRightEndExecute,
        &TMainForm::RenameTrackExecute,
        &TMainForm::DeleteTrackExecute,
        &TMainForm::SortTracksExecute,
        &TMainForm::InsertTrainExecute,
        &TMainForm::InsertWaggonExecute,
        &TMainForm::InsertArrowLeftExecute,
        &TMainForm::InsertArrowRightExecute,
        &TMainForm::SetBannerToTrackExecute,
        &TMainForm::InsertBlankLineExecute,
        &TMainForm::SortTrainsByTimeExecute,
        &TMainForm::SortTrainsByNumberExecute,
        &TMainForm::ShowTrainInformationAlwaysExecute,
        &TMainForm::ShowStationsAlwaysExecute,
        &TMainForm::ZoomInExecute,
        &TMainForm::ZoomOutExecute,
        &TMainForm::ZoomExecute,
        &TMainForm::OpenShowCaseExecute,
    };
    // Saved so the zoom commands can be shown to leave the row height alone.
    const int rowHeight = Window->Presenter().RowHeight;
    for (const Execute execute : executes)
        (Window.get()->*execute)();
    // Joins the recorded calls into the failure message, so a failure shows what ran.
    EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
    // No message box, input box, file dialog or leftover wait cursor may appear either.
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_TRUE(Boxes.InputsShown.isEmpty());
    EXPECT_TRUE(Boxes.FileDialogsShown.isEmpty());
    EXPECT_EQ(Boxes.WaitCursorDepth, 0);
    EXPECT_EQ(Window->Presenter().RowHeight, rowHeight);
    // ShowTrainInformationAlways must not have switched on any train information columns.
    EXPECT_EQ(Main->TrainInfoColumns, 0);
    // The data set still holds its single track: sorting, deleting and inserting did nothing.
    EXPECT_EQ(Main->DataSet.Tracks().Count(), 1);
}

TEST_F(MainWindow, ShowcaseTabOpensTheShowcaseAndTabChangesCanBeRefused)
{
    int showcase = 0;
    // On the showcase tab the context carries no track.
    Window->Hooks.OpenShowCase = [&](const TCommandContext &context) {
        ++showcase;
        EXPECT_EQ(context.Track, nullptr);
    };
    QList<QPair<int, int>> asked;
    // Refuses the first change, when asked has size 1, and allows every later one. So the first
    // click on the tab is turned back and the second goes through.
    Window->Hooks.TabChanging = [&](int from, int to) {
        asked << qMakePair(from, to);
        return asked.size() > 1;
    };
    Window->UpdateCommands();
    Import();
    // Building the tabs opens nothing.
    EXPECT_EQ(showcase, 0);
    QTabBar *bar = Window->PageControl()->tabBar();
    // The showcase tab is looked up by its caption rather than by a fixed index.
    const int vitrine = Window->PageControl()->IndexOfCaption("Vitrinenangabe");
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(vitrine).center());
    // Refused: the first tab stays current and the showcase hook is not called.
    EXPECT_EQ(Window->PageControl()->currentIndex(), 0);
    EXPECT_EQ(showcase, 0);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(vitrine).center());
    EXPECT_EQ(Window->PageControl()->currentIndex(), vitrine);
    EXPECT_EQ(showcase, 1);
    // Both requests are (0, vitrine), because the refused one left tab 0 current.
    EXPECT_EQ(asked, (QList<QPair<int, int>>{{0, vitrine}, {0, vitrine}}));
    // The clicked tab is recorded even though the first change was refused.
    EXPECT_EQ(Window->Selection.TabUnderMouse, vitrine);
}

TEST_F(MainWindow, LastClickedColumnDecidesWhatCtrlCCopies)
{
    QStringList copied;
    Window->Hooks.CopyCellText = [&](const TCommandContext &) { copied << "text"; };
    Window->Hooks.CopyMarkedObjects = [&](const TCommandContext &) { copied << "objects"; };
    Window->UpdateCommands();
    Import();
    // Column 3 of the first train row binds the cell-text commands, so Ctrl+C reaches the
    // CopyCellText hook.
    ClickCell(3, 2);
    EXPECT_TRUE(Window->TextCommandsBound());
    QTest::keyClick(View(), Qt::Key_C, Qt::ControlModifier);
    // A wagon cell releases the binding, so the same key then reaches CopyMarkedObjects.
    ClickCell(FirstWagonCol(true), 2);
    EXPECT_FALSE(Window->TextCommandsBound());
    QTest::keyClick(View(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copied, (QStringList{"text", "objects"}));
    // The menu entry follows the same binding.
    ClickCell(5, 2);
    Window->findChild<QAction *>("MenuCopy")->trigger();
    EXPECT_EQ(copied.last(), "text");
}

TEST_F(MainWindow, PopupEntriesFollowTheClickedCell)
{
    // These two hooks make their commands exist as usable entries in the cell pop-up.
    Window->Hooks.EditMarkedWaggons = [](const TCommandContext &) {};
    Window->Hooks.DeleteTrain = [](const TCommandContext &) {};
    Window->UpdateCommands();
    Import();
    QAction *turn = Window->CellPopupEntry("MirrorWaggon");
    QAction *marked = Window->CellPopupEntry("EditMarkedWaggons");
    QAction *deleteTrain = Window->CellPopupEntry("DeleteTrain");
    QAction *blank = Window->CellPopupEntry("InsertBlankLine");
    // A wagon cell enables the wagon entries. On the next object in the train that is not a wagon,
    // the two wagon entries are disabled.
    ClickCell(FirstWagonCol(true), 2);
    EXPECT_TRUE(turn->isEnabled());
    EXPECT_TRUE(marked->isEnabled());
    EXPECT_TRUE(blank->isEnabled());
    ClickCell(FirstWagonCol(false), 2);
    EXPECT_FALSE(turn->isEnabled());
    EXPECT_FALSE(marked->isEnabled());
    // The header row offers nothing.
    ClickCell(3, 0);
    // Separators and entries that open a submenu are left out. Every other entry must be disabled
    // on the header row.
    for (QAction *entry : Window->CellPopup()->actions())
        EXPECT_FALSE(entry->isEnabled() && !entry->isSeparator() && !entry->menu())
            << entry->objectName().toStdString();
    // Ctrl with the right button: the train entries only.
    ClickCell(FirstWagonCol(true), 2);
    // A right-button press with Ctrl on a text cell of the train row re-prepares the entries for
    // the train alone: train entries enabled, wagon and blank-line entries disabled.
    const QRect cell = View()->visualRect(Grid()->index(2, 3));
    QTest::mousePress(View()->viewport(), Qt::RightButton, Qt::ControlModifier, cell.center());
    EXPECT_TRUE(deleteTrain->isEnabled());
    EXPECT_FALSE(turn->isEnabled());
    EXPECT_FALSE(blank->isEnabled());
    // The main menu's entries stay enabled.
    EXPECT_TRUE(Window->Command("MirrorWaggon")->isEnabled());
}

TEST_F(MainWindow, StatusPanelFourFollowsMouseAndKeyboard)
{
    Import();
    ClickCell(FirstWagonCol(true), 2);
    // Panel 4 shows the 1-based column and the row counted from the first train row. If the wagon
    // has GridCol 4, a click on row 2 gives "5/1".
    EXPECT_EQ(Window->StatusPanelTexts()[4], QString("%1/1").arg(FirstWagonCol(true) + 1));
    EXPECT_EQ(Window->Selection.SelectedCol, FirstWagonCol(true));
    // Down moves the selection to row 3, so the panel shows row 2, now in the cursor's column.
    QTest::keyClick(View(), Qt::Key_Down);
    EXPECT_EQ(Window->StatusPanelTexts()[4], QString("%1/2").arg(Window->Selection.CursorCol + 1));
    EXPECT_EQ(Window->Selection.SelectedRow, 3);
    // Merely hovering over row 2, column 1 updates the panel as well: "2/1".
    QTest::mouseMove(View()->viewport(), View()->visualRect(Grid()->index(2, 1)).center());
    EXPECT_EQ(Window->StatusPanelTexts()[4], "2/1");
}

TEST_F(MainWindow, StatusPanelsElideInANarrowWindow)
{
    Import();
    // The census on panel 2 counts trains in total and per type.
    const QString census = Window->StatusPanelTexts()[2];
    EXPECT_EQ(census, "Anzahl der Züge: 2; IC: 1; RE: 1;");
    // Twenty extra entries make the text far wider than a 520-pixel window can hold.
    Window->StatusPanel(2)->setText(census + QString(" ICE: 1;").repeated(20));
    Window->resize(520, 400);
    // Lets the resize and the layout take effect before the geometry is read.
    QApplication::processEvents();
    int right = 0;
    // All six panels, left to right: each must start at or after its left neighbour's right edge,
    // and the last must end inside the window.
    for (int i = 0; i < 6; ++i) {
        const TStatusPanel *panel = Window->StatusPanel(i);
        EXPECT_GE(panel->x(), right) << "panel " << i << " overlaps its left neighbour";
        right = panel->x() + panel->width();
    }
    EXPECT_LE(right, Window->width());
    // The shown text is cut and ends with U+2026, the horizontal ellipsis, while text() still
    // holds the full census.
    EXPECT_TRUE(Window->StatusPanel(2)->ShownText().endsWith(QChar(0x2026)));
    EXPECT_TRUE(Window->StatusPanel(2)->text().startsWith(census));
}

TEST_F(MainWindow, ShowcaseTabDisablesTheTrackEntries)
{
    Import();
    TGridPageControl *pages = Window->PageControl();
    pages->setCurrentIndex(pages->IndexOfCaption("Vitrinenangabe"));
    // The showcase tab has no trains of its own, so the census panel shows dashes.
    EXPECT_EQ(Window->StatusPanelTexts()[2], "Anzahl der Züge: ---");
    EXPECT_FALSE(Window->Command("RenameTrack")->isEnabled());
    EXPECT_FALSE(Window->Command("DeleteTrack")->isEnabled());
    // The tab pop-up's entries are computed when it is prepared, so it is prepared again after
    // each tab switch.
    Window->PrepareTabPopup();
    EXPECT_FALSE(Window->findChild<QAction *>("TabRenameTrack")->isEnabled());
    pages->setCurrentIndex(0);
    EXPECT_TRUE(Window->Command("RenameTrack")->isEnabled());
    Window->PrepareTabPopup();
    EXPECT_TRUE(Window->findChild<QAction *>("TabRenameTrack")->isEnabled());
    // The track has trains: the tab pop-up does not offer to delete it.
    EXPECT_FALSE(Window->findChild<QAction *>("TabDeleteTrack")->isEnabled());
    EXPECT_TRUE(Window->findChild<QAction *>("TabSortTracks")->isEnabled());
}

TEST_F(MainWindow, RenameAndBlankLineThroughTheWindow)
{
    Import();
    // The queued input answers the rename prompt. The tab and the track take the name "Gleis 4".
    Boxes.QueueInput("4");
    Window->Command("RenameTrack")->trigger();
    EXPECT_EQ(Window->PageControl()->tabText(0), "Gleis 4");
    EXPECT_NE(Main->DataSet.TrackByName("Gleis 4"), nullptr);
    ClickCell(0, 2);
    QTest::mouseRelease(View()->viewport(), Qt::LeftButton, Qt::NoModifier,
                        View()->visualRect(Grid()->index(2, 0)).center());
    // Inserts a blank line on the clicked train row, so the renamed track then holds 3 entries:
    // the 2 trains and the blank line.
    Window->Command("InsertBlankLine")->trigger();
    EXPECT_EQ(Main->DataSet.TrackByName("Gleis 4")->Trains.Count(), 3);
    // A train without a type is not counted.
    EXPECT_EQ(Window->StatusPanelTexts()[2], "Anzahl der Züge: 2; IC: 1; RE: 1;");
}

TEST_F(MainWindow, RowHeightSwitchesTheToolBarImages)
{
    Import();
    EXPECT_EQ(Window->ToolBar()->iconSize(), QSize(16, 16));
    // After five ZoomIn steps the row height is 100 and the tool bar switches to 32-pixel images.
    // One ZoomOut brings back 16-pixel images, so the switch lies between those two heights.
    for (int i = 0; i < 5; ++i)
        Window->Command("ZoomIn")->trigger();
    EXPECT_EQ(Grid()->RowHeight(2), 100);
    EXPECT_EQ(Window->ToolBar()->iconSize(), QSize(32, 32));
    EXPECT_EQ(Window->ToolBar()->height(), 40);
    Window->Command("ZoomOut")->trigger();
    EXPECT_EQ(Window->ToolBar()->iconSize(), QSize(16, 16));
    EXPECT_EQ(Window->ToolBar()->height(), 26);
}

TEST_F(MainWindow, ToolBarImagesLoadFromTheIconTheme)
{
    // A tool button without an image would show its caption instead.
    for (const QAction *action : Window->ToolBar()->actions()) {
        if (action->isSeparator())
            continue;
        // A null pixmap means the icon theme supplied no image for this action.
        const QPixmap image = action->icon().pixmap(16, 16);
        EXPECT_FALSE(image.isNull()) << action->objectName().toStdString();
    }
}

TEST_F(MainWindow, InfoDialogShowsProductAndVersion)
{
    QString product, version;
    // Registered before the trigger, because the dialog is modal and the trigger returns only
    // after the dialog is rejected.
    OnNextDialog([&](QDialog *dialog) {
        product = dialog->findChild<QLabel *>("lProduct")->text();
        version = dialog->findChild<QLabel *>("lVersion")->text();
    });
    Window->Command("Info")->trigger();
    EXPECT_EQ(product, "Tavolex");
    EXPECT_EQ(version, "Version: 2.0.0.0");
}

// Receives what the program hands to the desktop: a mail, a page to show.
class TMailCatcher : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl &url) { Urls << url; }

public:
    QList<QUrl> Urls;
};

TEST_F(MainWindow, SupportDialogOffersAPreAddressedMail)
{
    TMailCatcher catcher;
    // Mail links go to the catcher instead of a mail program while this test runs.
    QDesktopServices::setUrlHandler("mailto", &catcher, "Open");
    QString contact;
    OnNextDialog([&](QDialog *dialog) {
        contact = dialog->findChild<QLabel *>("lContact")->text();
        // btMailClick must report success, meaning it handed a URL to QDesktopServices.
        EXPECT_TRUE(static_cast<TForm_Support *>(dialog)->btMailClick());
    });
    Window->Command("Support")->trigger();
    // Unregistered before the ASSERT below, so a failed size check cannot leave the handler
    // pointing at the destroyed local catcher.
    QDesktopServices::unsetUrlHandler("mailto");
    EXPECT_EQ(contact, "Tavolex-Support\nE-Mail: support@tavolex.example");
    ASSERT_EQ(catcher.Urls.size(), 1);
    // FullyEncoded shows the space in the subject as %20.
    EXPECT_EQ(catcher.Urls[0].toString(QUrl::FullyEncoded), "mailto:support@tavolex.example?subject=Tavolex%202.0.0.0");
}

// An xdg-open of the test's own on PATH: notes the address it was given and
// ends with `code`, as the real one ends with 3 or 4 where no browser is set
// up. Without one (`code` < 0) PATH holds no xdg-open at all. PATH comes back
// when this goes.
class TFakeXdgOpen {
public:
    explicit TFakeXdgOpen(int code) : Before(qgetenv("PATH"))
    {
        if (code >= 0) {
            // The script writes its first argument, with no newline, to the file "opened" in Bin,
            // then exits with `code`. The %1 path sits inside shell quotes.
            const QString script = WriteFile(Bin, QStringLiteral("xdg-open"),
                                             QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"%1\"\nexit %2\n")
                                                 .arg(Bin.filePath(QStringLiteral("opened")))
                                                 .arg(code)
                                                 .toUtf8());
            // Only the owner may run it, which is all the test process needs.
            QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        // For code < 0, PATH becomes Bin alone, and Bin holds no script. So no xdg-open, nor any
        // other program, can be found through PATH.
        qputenv("PATH", QFile::encodeName(Bin.path()) + (code >= 0 ? ":" + Before : QByteArray()));
    }
    ~TFakeXdgOpen() { qputenv("PATH", Before); }
    // Returns an empty string if the script never ran.
    QString Opened() const { return QString::fromUtf8(ReadFileBytes(Bin.filePath(QStringLiteral("opened")))); }

private:
    QTemporaryDir Bin;
    QByteArray Before;
};

struct THandbookCase {
    const char *name;
    // Also sets the expectation: a non-negative value means the script's record is read instead of
    // the catcher.
    int xdgOpen; // exit code of xdg-open; -1: none on PATH
    bool warned;
};

// gtest prints a parameter through this, so failures name the case instead of dumping its bytes.
void PrintTo(const THandbookCase &c, std::ostream *os)
{
    *os << c.name;
}

class HandbookTest : public MainWindow, public ::testing::WithParamInterface<THandbookCase> { };

// The handbook goes to the browser through xdg-open, else through the
// platform's way; where xdg-open finds no browser the user is told.
TEST_P(HandbookTest, OpensInTheBrowserOrSaysWhyNot)
{
    const QMenu *info = Window->findChild<QMenu *>("MenuInfo");
    ASSERT_NE(info, nullptr);
    ASSERT_GE(info->actions().size(), 2);
    // The handbook must be the first entry of the Info menu.
    EXPECT_EQ(info->actions()[0], Window->Command("Manual"));
    EXPECT_EQ(Window->Command("Manual")->text(), "&Handbuch");
    EXPECT_TRUE(Window->Command("Manual")->isEnabled());

    TMailCatcher catcher;
    // Catches the platform's way of opening the page, used when no xdg-open is on PATH.
    QDesktopServices::setUrlHandler("file", &catcher, "Open");
    QUrl opened;
    {
        TFakeXdgOpen xdgOpen(GetParam().xdgOpen);
        QSignalSpy finished(&Window->DesktopOpener(), &TDesktopOpener::Finished);
        Window->Command("Manual")->trigger();
        // The opener may already have finished inside the trigger. Otherwise the test waits up to
        // 30 seconds for Finished.
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(30000));
        }
        // The address comes from the script's record when the script ran, or else from the first
        // URL the catcher saw.
        opened = GetParam().xdgOpen >= 0 ? QUrl(xdgOpen.Opened()) : catcher.Urls.value(0);
    }
    QDesktopServices::unsetUrlHandler("file");
    const QFileInfo page(opened.toLocalFile());
    ASSERT_TRUE(page.isFile()) << page.filePath().toStdString();
    // Where no browser is set up, exactly one warning names the page and the reason, and the
    // content checks are skipped.
    if (GetParam().warned) {
        ASSERT_EQ(Boxes.Boxes.size(), 1);
        EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Warning);
        EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList({"Das Handbuch kann nicht angezeigt werden:", page.filePath(),
                                                     "Es ist kein Browser eingerichtet."}));
        return;
    }
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    const QString html = QString::fromUtf8(ReadFileBytes(page.filePath()));
    EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"de\">")));
    // The whole piece of work, step by step.
    for (const char *step : {"Rohdaten importieren", "Züge auf Gleise verteilen", "korrigieren", "Speichern",
                             "Plakate drucken", "Vitrinen-Bestellung"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(step))) << step;
    // Every image src is resolved against the page's directory and must exist as a file. At least
    // 5 images are required.
    static const QRegularExpression picture(QStringLiteral("<img src=\"([^\"]+)\""));
    int pictures = 0;
    for (const QRegularExpressionMatch &m : picture.globalMatch(html)) {
        ++pictures;
        EXPECT_TRUE(QFileInfo(page.dir().filePath(m.captured(1))).isFile()) << m.captured(1).toStdString();
    }
    EXPECT_GE(pictures, 5);
}

// Test names are taken from each case's name field.
INSTANTIATE_TEST_SUITE_P(Manual, HandbookTest,
                         ::testing::Values(THandbookCase{"XdgOpenShowsIt", 0, false},
                                           THandbookCase{"XdgOpenFindsNoBrowser", 3, true},
                                           THandbookCase{"WithoutXdgOpenThePlatformShowsIt", -1, false}),
                         [](const ::testing::TestParamInfo<THandbookCase> &info) { return std::string(info.param.name); });

// A Mail with a query part, which would add recipients, gives no URL. An empty Mail gives none
// either, and Text() explains where to enter the contact.
TEST(SupportContact, OnlyAPlainAddressBecomesARecipient)
{
    TSupportContact contact;
    contact.Mail = "a@b.example?cc=x@y.example";
    EXPECT_TRUE(contact.MailUrl("2.0.0.0").isEmpty());
    contact.Mail.clear();
    EXPECT_TRUE(contact.MailUrl("2.0.0.0").isEmpty());
    EXPECT_EQ(contact.Text(), "Kein Support-Kontakt eingetragen (Abschnitt [SUPPORT] der Konfiguration).");
}

} // namespace

#include "mainform_test.moc"
