// The main window with its commands connected to the transfer file, the
// poster and the track operations, driven offscreen like a user would.
#include "configfixture.h"

#include "app/forms/commandwiring.h"
#include "app/forms/mainform.h"
#include "grid/datatogrid.h"
#include "grid/forms/gridpagecontrol.h"
#include "grid/forms/gridview.h"
#include "grid/gridmodel.h"
#include "model/track.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <functional>

namespace {

// Each test gets a fresh main form over the fixture's Main, with the command wiring built on it.
// TearDown releases them in the reverse order, so the wiring never outlives the window it refers
// to.
class WiredWindow : public ::testing::Test, public TConfigFixture {
protected:
    void SetUp() override
    {
        Window = std::make_unique<TMainForm>(*Main);
        // ASSERT in SetUp stops the test right here. No test body then runs against a
        // half-initialised window.
        ASSERT_TRUE(Window->Initialize());
        // The wiring takes the window by reference, so the window has to exist first.
        Wiring = std::make_unique<TCommandWiring>(*Window);
        // Keeps every backup the program writes inside the fixture's folder. The trailing slash is
        // part of the stored value.
        Main->Settings.Backuppath = Dir.filePath(QStringLiteral("backup")) + QLatin1Char('/');
    }
    void TearDown() override
    {
        // The wiring holds a reference to the window, so it must go before the window does.
        Wiring.reset();
        Window.reset();
    }
    // Imports the small export. A fresh import has no validity period: the
    // showcase check asks for one, is answered No, and the period is then set
    // so that saving goes on without the showcase dialog.
    void Import()
    {
        // The import asks the showcase question. It needs its answer queued before the call, and
        // the count below proves it was asked exactly once.
        Boxes.QueueAnswer(mbNo);
        ASSERT_TRUE(Window->ImportRawData(WriteFile(Dir, "small.csv", ReadFileBytes(TestDataPath("grid/small.csv")))));
        ASSERT_EQ(Boxes.Boxes.size(), 1);
        ASSERT_EQ(Boxes.Boxes[0].Lines,
                  QStringList({"In der Vitrinenangabe ist kein Gültigkeitszeitraum definiert !", "",
                               "Wollen Sie die Änderung jetzt vornehmen ?"}));
        // Cleared so that each test counts only the boxes its own steps bring up.
        Boxes.Boxes.clear();
        ASSERT_TRUE(Main->DataSet.ShowCase);
        Main->DataSet.ShowCase->OrderRangeFrom = QStringLiteral("15.12.2024");
        Main->DataSet.ShowCase->OrderRangeTo = QStringLiteral("13.12.2025");
    }
    // value() gives an empty string for a panel index that does not exist, so a missing panel
    // fails a comparison instead of crashing.
    QString Panel(int index) const { return Window->StatusPanelTexts().value(index); }

    std::unique_ptr<TMainForm> Window;
    std::unique_ptr<TCommandWiring> Wiring;
};

// Before any data is shown, the wired commands are visible but disabled. Opening is enabled from
// the start, because it needs no data.
TEST_F(WiredWindow, ConnectedCommandsAreOfferedOnceDataIsShownTheOthersNot)
{
    const QStringList connected{"SaveXMLData",      "Print",           "PrintPreview", "MoveTrain",
                                "CutMarkedObjects", "MoveObjectsLeft", "AdjustTrain",  "InsertArrowLeft"};
    for (const QString &name : connected) {
        EXPECT_TRUE(Window->Command(name)->isVisible()) << name.toStdString();
        EXPECT_FALSE(Window->Command(name)->isEnabled()) << name.toStdString();
    }
    EXPECT_TRUE(Window->Command("OpenXMLData")->isEnabled());
    Import();
    // After the import, every command in the list becomes enabled.
    for (const QString &name : connected)
        EXPECT_TRUE(Window->Command(name)->isEnabled()) << name.toStdString();
    // The commands that open the editing dialogs are offered too.
    for (const char *name : {"InsertTrain", "InsertWaggon", "EditMarkedWaggons", "EditObject", "Zoom"})
        EXPECT_TRUE(Window->Command(name)->isVisible()) << name;
}

TEST_F(WiredWindow, CellEditorOpensTheTimeAndTheTypeDialog)
{
    Import();
    Window->show();
    TOVTrain *train = Main->DataSet.TrackByName("ohne Gleisnummer")->Trains[0];
    // EditCell blocks in the dialog's modal loop. The zero timer fires inside that loop, once the
    // dialog is the active modal widget, and fills it there. The lambda captures by value because
    // it runs after `answer` has returned.
    const auto answer = [](const char *field, const QString &text, const char *button) {
        QTimer::singleShot(0, [=] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit *>(QLatin1String(field))->setText(text);
            dialog->findChild<QPushButton *>(QLatin1String(button))->click();
        });
    };
    // Column 1 opens the time dialog; "23.59" goes into its date field and is confirmed.
    answer("meDatum", QStringLiteral("23.59"), "btOk");
    EXPECT_TRUE(Window->EditCell(1, train->GridRow));
    EXPECT_EQ(train->Time, "23.59");
    answer("eNummer", QStringLiteral("4711"), "btOk");
    EXPECT_TRUE(Window->EditCell(2, train->GridRow));
    EXPECT_EQ(train->No, "4711");
    // Cancelling the type dialog makes EditCell return false and leaves the number as it was,
    // "4711".
    answer("eNummer", QStringLiteral("1"), "btAbbrechen");
    EXPECT_FALSE(Window->EditCell(2, train->GridRow));
    EXPECT_EQ(train->No, "4711");
}

TEST_F(WiredWindow, RenameTrackUsesTheRenameDialog)
{
    Import();
    Window->show();
    // The rename dialog starts with "Gleisnummer". Typing "8" and accepting gives the track the
    // name "Gleis 8".
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("edTrackCaption"))->text(), "Gleisnummer");
        dialog->findChild<QLineEdit *>(QStringLiteral("edTrackCaption"))->setText(QStringLiteral("8"));
        dialog->findChild<QPushButton *>(QStringLiteral("btAccept"))->click();
    });
    Window->Command("RenameTrack")->trigger();
    EXPECT_NE(Main->DataSet.TrackByName("Gleis 8"), nullptr);
    // No input box was used: the rename goes through its own dialog only.
    EXPECT_TRUE(Boxes.InputsShown.isEmpty());
}

// The save path lies in a folder "out" that does not exist yet, so the save has to create it. The
// schema is copied beside the file, and status panel 0 shows the file's name.
TEST_F(WiredWindow, SaveThenOpenShowsTheFileAndKeepsTheTrains)
{
    Import();
    const int trains = Main->DataSet.TrackByName("ohne Gleisnummer")->Trains.Count();
    const QString path = Dir.filePath(QStringLiteral("out/plan.xml"));
    Boxes.QueueFile(path);
    Window->Command("SaveXMLData")->trigger();
    // On failure, the text of the first box is printed; it is usually the save error.
    ASSERT_TRUE(QFileInfo(path).isFile()) << Boxes.Boxes.value(0).Text().toStdString();
    EXPECT_TRUE(QFileInfo(Dir.filePath(QStringLiteral("out/tavoform.xsd"))).isFile());
    EXPECT_EQ(Panel(0), QStringLiteral("plan.xml"));

    // The shown data is saved: opening asks nothing and goes on to the file.
    const qsizetype boxes = Boxes.Boxes.size();
    Boxes.QueueFile(path);
    Window->Command("OpenXMLData")->trigger();
    // The box count is unchanged: no save question came before the open, because the shown data
    // had just been saved.
    EXPECT_EQ(Boxes.Boxes.size(), boxes);
    ASSERT_NE(Main->DataSet.TrackByName("ohne Gleisnummer"), nullptr);
    EXPECT_EQ(Main->DataSet.TrackByName("ohne Gleisnummer")->Trains.Count(), trains);
    // After opening, the track's tab is the active page.
    EXPECT_EQ(Window->PageControl()->Caption(Window->PageControl()->ActivePage()), QStringLiteral("ohne Gleisnummer"));
}

// A close event that is accepted means the window closes. Right after a save it closes without a
// question.
TEST_F(WiredWindow, AfterSavingOnlyAChangeBringsTheSaveQuestionBack)
{
    Import();
    const QString path = Dir.filePath(QStringLiteral("plan.xml"));
    Boxes.QueueFile(path);
    Window->Command("SaveXMLData")->trigger();
    ASSERT_TRUE(QFileInfo(path).isFile());
    Boxes.Boxes.clear();
    QCloseEvent unchanged;
    QCoreApplication::sendEvent(Window.get(), &unchanged);
    EXPECT_TRUE(unchanged.isAccepted());
    EXPECT_TRUE(Boxes.Boxes.isEmpty());

    // A blank line after the first train is a change; undoing it is none.
    Window->Selection.SelRowTo = 2;
    Window->Command("InsertBlankLine")->trigger();
    Boxes.Boxes.clear();
    // Cancel in the save question rejects the close event.
    Boxes.QueueAnswer(mbCancel);
    QCloseEvent changed;
    QCoreApplication::sendEvent(Window.get(), &changed);
    EXPECT_FALSE(changed.isAccepted());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{"Änderungen speichern?"});

    // Undoing the only change brings the data back to its saved state, so closing asks nothing
    // again.
    Window->Command("Undo")->trigger();
    Boxes.Boxes.clear();
    QCloseEvent undone;
    QCoreApplication::sendEvent(Window.get(), &undone);
    EXPECT_TRUE(undone.isAccepted());
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(WiredWindow, ClosingWithChangesAsksOnceAndOneReturnKeepsTheWork)
{
    Import();
    // Each case gives the answer to the save question and the file for the save dialog. The table
    // covers the default, cancel, a cancelled save dialog and a completed save. Only the completed
    // save may close the window.
    const struct {
        const char *Name;
        TMsgButton Answer; // mbNone: the box's default, as one Return gives
        QString SaveAs;    // the file the save dialog is answered with; empty: cancelled
        bool Closes;
    } cases[] = {
        {"default_cancels", mbNone, {}, false},
        {"cancel", mbCancel, {}, false},
        {"save_dialog_cancelled", mbSave, {}, false},
        {"saved", mbSave, Dir.filePath(QStringLiteral("closing.xml")), true},
    };
    // The cases share one window. Every case before the last leaves the window open and modified,
    // and each one adds a fresh blank line anyway.
    for (const auto &c : cases) {
        // Each case starts from a change.
        Window->Selection.SelRowTo = 2;
        Window->Command("InsertBlankLine")->trigger();
        Boxes.Boxes.clear();
        // With mbNone nothing is queued, so the box falls back to its default button. That default
        // must cancel.
        if (c.Answer != mbNone)
            Boxes.QueueAnswer(c.Answer);
        // With no file queued, the save dialog is answered as cancelled. The close must then be
        // refused without a second question.
        if (!c.SaveAs.isEmpty())
            Boxes.QueueFile(c.SaveAs);
        QCloseEvent event;
        QCoreApplication::sendEvent(Window.get(), &event);
        EXPECT_EQ(event.isAccepted(), c.Closes) << c.Name;
        // ASSERT guards the index into Boxes just below.
        ASSERT_GE(Boxes.Boxes.size(), 1) << c.Name;
        EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{"Änderungen speichern?"}) << c.Name;
        EXPECT_EQ(Boxes.Boxes[0].Buttons, mbSave | mbDiscard | mbCancel) << c.Name;
        // Never a second question after the save dialog.
        EXPECT_EQ(Boxes.Boxes.size(), 1) << c.Name << ": " << Boxes.Boxes.last().Text().toStdString();
        if (!c.SaveAs.isEmpty()) {
            EXPECT_TRUE(QFileInfo(c.SaveAs).isFile()) << c.Name;
        }
    }
}

// The first save after an import asks for a name. Once a file is opened, Save writes to that file
// without a dialog, and "Speichern unter" always asks. A new import forgets the opened file.
TEST_F(WiredWindow, SaveWritesToTheOpenedFileAndSaveAsAsks)
{
    Import();
    // After an import the first save asks for a name.
    const QString first = Dir.filePath(QStringLiteral("work/khbf.xml"));
    Boxes.QueueFile(first);
    Window->Command("SaveXMLData")->trigger();
    ASSERT_TRUE(QFileInfo(first).isFile());
    ASSERT_EQ(Boxes.FileDialogsShown.size(), 1);

    // Opened again, a change saved with Ctrl+S goes to that file, without a dialog.
    Boxes.QueueFile(first);
    Window->Command("OpenXMLData")->trigger();
    Boxes.FileDialogsShown.clear();
    Window->Selection.SelRowTo = 2;
    Window->Command("InsertBlankLine")->trigger();
    // The file's bytes before the save, to prove below that Save really rewrote the opened file.
    const QByteArray before = ReadFileBytes(first);
    Window->Command("SaveXMLData")->trigger();
    EXPECT_TRUE(Boxes.FileDialogsShown.isEmpty());
    // After the save the history no longer counts the data as modified.
    EXPECT_FALSE(Window->History().Data().Modified());
    EXPECT_NE(ReadFileBytes(first), before);
    // The save went to the opened file only; no file under another name appeared in the folder.
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("work/Karlsruhe Hbf.xml"))));

    // "Speichern unter…" asks, beside the opened file and under its name.
    const QString second = Dir.filePath(QStringLiteral("work/kopie.xml"));
    Boxes.QueueFile(second);
    Window->Command("SaveXMLDataAs")->trigger();
    ASSERT_EQ(Boxes.FileDialogsShown.size(), 1);
    // Save As proposes the opened file's base name without extension, and starts in its folder.
    EXPECT_EQ(Boxes.FileDialogsShown[0].FileName, "khbf");
    // Compared as QFileInfo, so different spellings of the same folder count as equal.
    EXPECT_EQ(QFileInfo(Boxes.FileDialogsShown[0].InitialDir), QFileInfo(Dir.filePath(QStringLiteral("work"))));
    EXPECT_TRUE(QFileInfo(second).isFile());
    EXPECT_EQ(Panel(0), QStringLiteral("kopie.xml"));

    // A new import forgets the file: its first save asks again.
    Boxes.Boxes.clear();
    Import();
    Boxes.FileDialogsShown.clear();
    Window->Command("SaveXMLData")->trigger();
    EXPECT_EQ(Boxes.FileDialogsShown.size(), 1);
}

// Text typed into an open cell editor without Return is committed when a command runs. The editor
// is closed afterwards.
TEST_F(WiredWindow, ACommandTakesWhatIsTypedIntoAnOpenCell)
{
    Import();
    Window->show();
    TGridView *view = Window->PageControl()->View(Window->PageControl()->currentIndex());
    TOVTrack *source = Main->DataSet.TrackByName("ohne Gleisnummer");
    const TOVTrain *first = source->Trains[0];
    // The user types "9" into the first train's track entry and, without Return, moves the trains.
    const QModelIndex entry = view->model()->index(2, 0);
    view->setCurrentIndex(entry);
    view->edit(entry);
    auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(entry));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("9"));
    // The command reads "9" from the editor, not from the model, and moves the first train to a
    // new track "Gleis 9".
    Window->Command("MoveTrainDirectly")->trigger();
    TOVTrack *target = Main->DataSet.TrackByName("Gleis 9");
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(target->Trains.Count(), 1);
    EXPECT_EQ(target->Trains[0], first);
    // No widget is left on the cell: the editor was closed by the command.
    EXPECT_EQ(view->indexWidget(entry), nullptr);
}

TEST_F(WiredWindow, MoveTrainCreatesTheNamedTrackAndItsTab)
{
    Import();
    TOVTrack *source = Main->DataSet.TrackByName("ohne Gleisnummer");
    const int trains = source->Trains.Count();
    // The user clicks the first train's time cell.
    Window->show();
    TGridView *view = Window->PageControl()->View(Window->PageControl()->currentIndex());
    const QRect cell = view->visualRect(view->model()->index(2, 0));
    // A real mouse click on the viewport selects the first train, as a user would.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // The input box that asks for the target track is answered with "5". That creates the track
    // "Gleis 5" and its tab.
    Boxes.QueueInput(QStringLiteral("5"));
    Window->Command("MoveTrain")->trigger();
    TOVTrack *target = Main->DataSet.TrackByName("Gleis 5");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Trains.Count(), 1);
    EXPECT_EQ(source->Trains.Count(), trains - 1);
    EXPECT_GE(Window->PageControl()->IndexOfCaption(QStringLiteral("Gleis 5")), 0);
}

// Undo and redo appear as the first two entries of the edit menu, with their keys and the undo
// button on the toolbar. The move of a train is undone together with the tab it created.
TEST_F(WiredWindow, UndoAndRedoTakeBackAMoveWithItsTab)
{
    Import();
    QAction *undo = Window->Command("Undo");
    QAction *redo = Window->Command("Redo");
    EXPECT_EQ(undo->shortcuts(), QKeySequence::listFromString(QStringLiteral("Ctrl+Z; Alt+Backspace")));
    EXPECT_EQ(redo->shortcuts(), QKeySequence::listFromString(QStringLiteral("Shift+Ctrl+Z; Ctrl+Y")));
    EXPECT_EQ(Window->findChild<QMenu *>(QStringLiteral("MenuEdit"))->actions().mid(0, 2),
              (QList<QAction *>{undo, redo}));
    EXPECT_TRUE(Window->ToolBar()->actions().contains(undo));
    // Right after the import there is nothing to undo.
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(undo->text(), QStringLiteral("&Rückgängig"));

    TOVTrack *source = Main->DataSet.TrackByName("ohne Gleisnummer");
    const int trains = source->Trains.Count();
    Window->show();
    TGridView *view = Window->PageControl()->View(Window->PageControl()->currentIndex());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(2, 0)).center());
    Boxes.QueueInput(QStringLiteral("5"));
    Window->Command("MoveTrain")->trigger();
    ASSERT_GE(Window->PageControl()->IndexOfCaption(QStringLiteral("Gleis 5")), 0);
    EXPECT_TRUE(undo->isEnabled());
    // The menu text keeps the "&" mnemonic; the tooltip has the same words without it.
    EXPECT_EQ(undo->text(), QStringLiteral("&Rückgängig: Zug verschieben"));
    EXPECT_EQ(undo->toolTip(), QStringLiteral("Rückgängig: Zug verschieben"));

    // Undo removes the tab "Gleis 5" and gives the source track all its trains again. It makes the
    // source track the current page and puts the selection back on row 2.
    undo->trigger();
    EXPECT_LT(Window->PageControl()->IndexOfCaption(QStringLiteral("Gleis 5")), 0);
    EXPECT_EQ(Main->DataSet.TrackByName("ohne Gleisnummer")->Trains.Count(), trains);
    EXPECT_EQ(Window->PageControl()->Caption(Window->PageControl()->currentIndex()),
              QStringLiteral("ohne Gleisnummer"));
    EXPECT_EQ(Window->Selection.SelRowFrom, 2);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_EQ(redo->text(), QStringLiteral("&Wiederholen: Zug verschieben"));

    // Redo brings the track and its tab back. With only one step done, there is nothing further to
    // redo.
    redo->trigger();
    ASSERT_NE(Main->DataSet.TrackByName("Gleis 5"), nullptr);
    EXPECT_EQ(Main->DataSet.TrackByName("Gleis 5")->Trains.Count(), 1);
    EXPECT_GE(Window->PageControl()->IndexOfCaption(QStringLiteral("Gleis 5")), 0);
    EXPECT_FALSE(redo->isEnabled());
    // Undo and redo open no dialog of their own.
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(WiredWindow, UndoOfATrainEndMarkChecksTheEndAgain)
{
    Import();
    Window->show();
    TGridView *view = Window->PageControl()->View(Window->PageControl()->currentIndex());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(2, 0)).center());
    TOVTrain *train = Main->DataSet.TrackByName("ohne Gleisnummer")->Trains[0];
    // A freshly imported train has alignment -1; MarkRightEnd sets it to 1.
    ASSERT_EQ(train->TrainAlignment, -1);
    Window->Command("MarkRightEnd")->trigger();
    ASSERT_EQ(train->TrainAlignment, 1);
    EXPECT_EQ(Window->Command("Undo")->text(), QStringLiteral("&Rückgängig: Zugende festlegen"));

    Window->Command("Undo")->trigger();
    EXPECT_EQ(Main->DataSet.TrackByName("ohne Gleisnummer")->Trains[0]->TrainAlignment, -1);
    // After undo, the checked state of the end-mark commands follows the restored alignment, not
    // the last command run.
    EXPECT_TRUE(Window->Command("MarkLeftEnd")->isChecked());
    Window->Command("Redo")->trigger();
    EXPECT_EQ(Main->DataSet.TrackByName("ohne Gleisnummer")->Trains[0]->TrainAlignment, 1);
    EXPECT_TRUE(Window->Command("MarkRightEnd")->isChecked());
}

// Print and preview open the same options; the preview's say so in the
// title and on the button that runs it.
TEST_F(WiredWindow, ThePreviewsOptionsAreTitledAndButtonedAsPreview)
{
    Import();
    Window->show();
    const struct {
        const char *command;
        const char *title;
        const char *button;
    } cases[] = {
        {"Print", "Report Voreinstellungen: ", "Druck"},
        {"PrintPreview", "Vorschau - Report Voreinstellungen: ", "Vorschau"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        QString title, button;
        // The dialog is read and closed from inside its own modal loop. The lambda captures
        // `title` and `button` by reference, because trigger does not return until the dialog is
        // closed. If there is no "btPrint" button, `button` stays empty and the comparison fails.
        QTimer::singleShot(0, Window.get(), [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            if (auto *run = dialog->findChild<QPushButton *>(QStringLiteral("btPrint")))
                button = run->text();
            dialog->close();
        });
        Window->Command(c.command)->trigger();
        // Only the start of the title is fixed. Whatever comes after the colon may vary.
        EXPECT_TRUE(title.startsWith(QString::fromUtf8(c.title))) << title.toStdString();
        EXPECT_EQ(button, QString::fromUtf8(c.button));
    }
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

// On the train-store page, print and preview do nothing. A modal dialog here would block the test,
// since nothing is queued to close it, and no box comes up either.
TEST_F(WiredWindow, PrintOnTheTrainStoreDoesNothing)
{
    Import();
    TGridPageControl *pages = Window->PageControl();
    const int store = pages->IndexOfCaption(QStringLiteral("Zugspeicher"));
    ASSERT_GE(store, 0);
    pages->SetActivePage(store);
    Window->Command("Print")->trigger();
    Window->Command("PrintPreview")->trigger();
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

} // namespace

TEST_F(WiredWindow, ShowcaseValidityIsCheckedAfterImportOnSaveAndOnTheShowcaseTab)
{
    Import(); // asserts the question after the import

    // "(leer)" as end date makes the validity period incomplete again, so each check asks anew.
    Main->DataSet.ShowCase->OrderRangeTo = QStringLiteral("(leer)");
    TPageControl &pages = *Window->PageControl();
    const int showcase = pages.IndexOfCaption(QStringLiteral("Vitrinenangabe"));
    ASSERT_GE(showcase, 0);
    Boxes.QueueAnswer(mbNo);
    // The queued No answers the showcase question, and TabChanging returns false for the move to
    // the showcase tab.
    EXPECT_FALSE(Window->Hooks.TabChanging(0, showcase));
    // Leaving the showcase tab for the train store returns true, with no answer queued.
    EXPECT_TRUE(Window->Hooks.TabChanging(showcase, pages.IndexOfCaption(QStringLiteral("Zugspeicher"))));

    // Saving asks with the save wording; No refuses the save.
    const int before = Boxes.Boxes.size();
    // The save asks with its own wording. No refuses it before the file dialog's answer is used,
    // so "never.xml" is never written.
    Boxes.QueueAnswer(mbNo);
    Boxes.QueueFile(Dir.filePath(QStringLiteral("never.xml")));
    Window->Command("SaveXMLData")->trigger();
    ASSERT_EQ(Boxes.Boxes.size(), before + 1);
    // The third line of the box is the one that names the save.
    EXPECT_EQ(Boxes.Boxes.last().Lines.value(2), "Es kann erst gespeichert werden,");
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("never.xml"))));
}

namespace {

TEST_F(WiredWindow, CellTextCommandsMoveRemarksWithinTheirColumn)
{
    Import();
    Window->show();
    TOVTrack *track = Main->DataSet.TrackByName("ohne Gleisnummer");
    ASSERT_GE(track->Trains.Count(), 2);
    TOVTrain *from = track->Trains[0];
    TOVTrain *to = track->Trains[1];
    from->Name = QStringLiteral("Rheingold");
    from->Anno = QStringLiteral("Mo bis Fr\n");
    const QString dest = to->Dest;
    // Sets the selected cell and runs the command on it.
    const auto run = [this](const char *command, int col, int row) {
        Window->Selection.SelectedCol = col;
        Window->Selection.SelectedRow = row;
        Window->Command(QLatin1String(command))->trigger();
    };
    run("CopyCellText", 3, from->GridRow);
    // Pasting remarks into column 5, the destination, changes nothing there: cell text stays
    // within its column.
    run("PasteCellText", 5, to->GridRow);
    EXPECT_EQ(to->Dest, dest);
    // In column 3, the paste copies both the name and the remarks, including the trailing line
    // feed.
    run("PasteCellText", 3, to->GridRow);
    EXPECT_EQ(to->Name, QStringLiteral("Rheingold"));
    EXPECT_EQ(to->Anno, QStringLiteral("Mo bis Fr\n"));
    // Cut clears both the name and the remarks of the source train.
    run("CutCellText", 3, from->GridRow);
    EXPECT_EQ(from->Name, QString());
    EXPECT_EQ(from->Anno, QString());
}

} // namespace

namespace {

TEST_F(WiredWindow, RemarksCellOpensTheRemarksDialogAndStoresIntoTheTrain)
{
    Import();
    Window->show();
    TOVTrain *train = Main->DataSet.TrackByName("ohne Gleisnummer")->Trains[0];
    train->Anno = QStringLiteral("Mo bis Fr\n");
    // The remarks dialog shows each stored line in its own field without the line feed.
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->objectName(), QStringLiteral("FormRefers"));
        EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("eEntry1"))->text(), QStringLiteral("Mo bis Fr"));
        dialog->findChild<QLineEdit *>(QStringLiteral("eTrainname"))->setText(QStringLiteral("Rheingold"));
        // Surrounding blanks are dropped on storing. The empty second field adds no line, so the
        // result is "Mo bis Fr\nnicht 24., 25.Dez\n", each line ending in a line feed.
        dialog->findChild<QLineEdit *>(QStringLiteral("eEntry3"))->setText(QStringLiteral("  nicht 24., 25.Dez "));
        dialog->findChild<QPushButton *>(QStringLiteral("btOk"))->click();
    });
    EXPECT_TRUE(Window->EditCell(3, train->GridRow));
    EXPECT_EQ(train->Name, QStringLiteral("Rheingold"));
    EXPECT_EQ(train->Anno, QStringLiteral("Mo bis Fr\nnicht 24., 25.Dez\n"));

    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit *>(QStringLiteral("eTrainname"))->clear();
        dialog->findChild<QPushButton *>(QStringLiteral("btCancel"))->click();
    });
    // Column 4 opens the same dialog. Cancel returns false and keeps the name, even though the
    // field was cleared.
    EXPECT_FALSE(Window->EditCell(4, train->GridRow));
    EXPECT_EQ(train->Name, QStringLiteral("Rheingold"));
}

TEST_F(WiredWindow, StoredRemarksWithoutANameKeepTheCellsMarkup)
{
    Import();
    Window->show();
    TOVTrack *track = Main->DataSet.TrackByName("ohne Gleisnummer");
    TOVTrain *train = track->Trains[0];
    train->Name.clear();
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit *>(QStringLiteral("eEntry1"))->setText(QStringLiteral("Mo bis Fr"));
        dialog->findChild<QPushButton *>(QStringLiteral("btOk"))->click();
    });
    // Opened from the second cell of the merged name-and-remarks cell.
    EXPECT_TRUE(Window->EditCell(4, train->GridRow));
    EXPECT_EQ(train->Anno, QStringLiteral("Mo bis Fr\n"));
    // With no name, the first cell's text still equals the markup built from the train's name and
    // remarks.
    EXPECT_EQ(TOVDataToGrid::GridOf(*track)->CellText(3, train->GridRow), TOVDataToGrid::NameMarkup(*train));
}

} // namespace

namespace {

TEST_F(WiredWindow, DestinationCellOpensTheDestinationEditorAndStoresIntoTheTrain)
{
    Import();
    Window->show();
    TOVTrain *train = Main->DataSet.TrackByName("ohne Gleisnummer")->Trains[0];
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        // Column 5 opens the destination editor. The entered station becomes the destination, and
        // neither the second nor the third/fourth destination flag is set.
        ASSERT_EQ(dialog->objectName(), QStringLiteral("FormEditDestStation"));
        dialog->findChild<QLineEdit *>(QStringLiteral("eDestStation"))->setText(QStringLiteral("Kiel"));
        dialog->findChild<QPushButton *>(QStringLiteral("btOk"))->click();
    });
    EXPECT_TRUE(Window->EditCell(5, train->GridRow));
    EXPECT_EQ(train->Dest, QStringLiteral("Kiel"));
    EXPECT_FALSE(train->SecondDestination);
    EXPECT_FALSE(train->ThirdFourthDestination);
}

} // namespace

namespace {

// The hidden command "Zielbahnhof für markierte(n) Wagen bearbeiten": the
// marked wagons of the train get the entered destination as their own.
class ManyDestinations : public WiredWindow {
protected:
    // Each test starts from an import with the window shown. The first two objects of the first
    // train are marked on its row, by their grid columns. ASSERT stops the test if the train has
    // fewer than three objects, since the third must stay unmarked.
    void SetUp() override
    {
        WiredWindow::SetUp();
        Import();
        Window->show();
        Train = Main->DataSet.TrackByName("ohne Gleisnummer")->Trains[0];
        ASSERT_GE(Train->Waggons.Count(), 3);
        // The first two objects are marked.
        TGridSelection &s = Window->Selection;
        s.SelRowFrom = s.SelRowTo = Train->GridRow;
        s.SelColFrom = Train->Waggons[0]->GridCol;
        s.SelColTo = Train->Waggons[1]->GridCol;
    }
    // Runs the command; `answer` drives its dialog.
    void Run(const std::function<void(QWidget *dialog)> &answer)
    {
        // The dialog is answered from inside its modal loop. `answer` is copied into the lambda
        // because Run's parameter ends before the timer fires.
        QTimer::singleShot(0, [answer] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            ASSERT_EQ(dialog->objectName(), QStringLiteral("FormManyDest"));
            answer(dialog);
        });
        QAction *command = Window->Command("SetDestinationOfRange");
        // The command must be enabled by the marked range; a disabled action would ignore trigger
        // and the timer would find no dialog.
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
    }
    static void Confirm(QWidget *dialog, const QString &text)
    {
        dialog->findChild<QLineEdit *>(QStringLiteral("eManyDests"))->setText(text);
        dialog->findChild<QPushButton *>(QStringLiteral("btOk"))->click();
    }
    // One entry per object of the train, in order, so a test can see which objects changed.
    QStringList DiffDests() const
    {
        QStringList texts;
        for (const TOVWaggon *object : Train->Waggons)
            texts << object->DiffDest;
        return texts;
    }

    TOVTrain *Train = nullptr;
};

TEST_F(ManyDestinations, StationCodeBecomesTheNameOfTheMarkedWagonsDestination)
{
    QStringList expected = DiffDests();
    // Return in the line edit confirms the dialog, just as OK does.
    Run([](QWidget *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("eManyDests"));
        edit->setText(QStringLiteral("ah"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &enter);
    });
    // The code "ah" is looked up and stored as the station's name. Only the two marked objects
    // change.
    expected[0] = expected[1] = QStringLiteral("Hamburg Hbf");
    EXPECT_EQ(DiffDests(), expected);
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(ManyDestinations, UnknownCodeIsStoredAsTyped)
{
    QStringList expected = DiffDests();
    Run([](QWidget *dialog) { Confirm(dialog, QStringLiteral(" xyz")); });
    // A code that is not found is stored exactly as typed, leading blank included.
    expected[0] = expected[1] = QStringLiteral(" xyz");
    EXPECT_EQ(DiffDests(), expected);
}

TEST_F(ManyDestinations, CancelOrOnlyBlanksChangeNoWagon)
{
    const QStringList before = DiffDests();
    Run([](QWidget *dialog) {
        dialog->findChild<QLineEdit *>(QStringLiteral("eManyDests"))->setText(QStringLiteral("Kiel"));
        dialog->findChild<QPushButton *>(QStringLiteral("btCancel"))->click();
    });
    EXPECT_EQ(DiffDests(), before);
    // A text of blanks only is confirmed but stores nothing, and no message box comes up.
    Run([](QWidget *dialog) { Confirm(dialog, QStringLiteral("   ")); });
    EXPECT_EQ(DiffDests(), before);
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(ManyDestinations, HiddenEntryOfTheEditMenuShowsTheSharedKey)
{
    // The hidden menu entry is found by its object name. It is not one of the window's commands.
    auto *entry = Window->findChild<QAction *>(QStringLiteral("MenuSetDestinationOfRange"));
    ASSERT_NE(entry, nullptr);
    // The key is shown after a tab in the entry's text, in the platform's own notation.
    EXPECT_EQ(entry->text(),
              QStringLiteral("Zielbahnhof für markierte(n) Wagen bearbeiten\t")
                  + QKeySequence(QStringLiteral("Shift+Ctrl+E")).toString(QKeySequence::NativeText));
    EXPECT_FALSE(entry->isVisible());
    // It shows the key but does not claim it.
    EXPECT_TRUE(entry->shortcut().isEmpty());
    // The key itself opens the wagon dialog of "Markierte Wagen bearbeiten".
    EXPECT_EQ(Window->Command("EditMarkedWaggons")->shortcut(), QKeySequence(QStringLiteral("Shift+Ctrl+E")));
    // Only EditMarkedWaggons carries the key. The menu entry and the command leave it unset, so
    // one key belongs to one action only.
    EXPECT_TRUE(Window->Command("SetDestinationOfRange")->shortcut().isEmpty());
}

} // namespace
