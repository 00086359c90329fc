/*
 * Tests the raw-data import command on top of the grid fixture, with the dialogs scripted through
 * Boxes. Each test queues message-box answers and file names before calling Execute or ImportFile,
 * because the command takes them from Boxes as it asks. The tests then check the recorded boxes,
 * the tab captions, the grids and the status texts. Save and ResetSelection are replaced by
 * counters. A recording progress object, registered for its lifetime, captures the reading and
 * building steps.
 */
#include "gridfixture.h"

#include "app/forms/mainform.h"
#include "app/importcommand.h"
#include "app/startup.h"
#include "grid/forms/gridpagecontrol.h"
#include "model/dataset.h"
#include "model/progress.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

namespace {

class ImportCommandTest : public TGridFixture {
protected:
    // Startup is declared before Command, so it is constructed first and is ready when Command
    // takes it by reference.
    ImportCommandTest() : Startup(*Main), Command(*Main, *Presenter, Startup, Pages)
    {
        // The fixture's constructor has already copied DS100.csv into Dir, so the station list can
        // be loaded from there.
        Startup.Stations.Load(Dir.filePath(QStringLiteral("DS100.csv")));
        // Save only counts and reports success, so a test answering mbSave can check it was called
        // without any file being written.
        Command.Save = [this] {
            ++Saved;
            return true;
        };
        // Counts the selection resets; a single successful import is expected to cause exactly
        // one.
        Command.ResetSelection = [this] { ++Resets; };
        // The copy sits in the Daten/Rohdaten subfolder, which another test queues as a path that
        // exists but cannot be read as a file.
        RawFile =
            WriteFile(Dir, QStringLiteral("Daten/Rohdaten/small.csv"), ReadFileBytes(TestDataPath("grid/small.csv")));
    }

    // Tab captions in page order; failed imports compare these before and after to show the tabs
    // were not rebuilt.
    QStringList Captions() const
    {
        QStringList captions;
        for (int i = 0; i < Pages.PageCount(); ++i)
            captions << Pages.Caption(i);
        return captions;
    }

    TStartup Startup;
    TImportCommand Command;
    QString RawFile;
    int Saved = 0;
    int Resets = 0;
};

TEST_F(ImportCommandTest, ImportsAndShowsTheFirstTrack)
{
    Boxes.QueueFile(RawFile);
    ASSERT_TRUE(Command.Execute());
    // Only the train store: no save question.
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_EQ(Resets, 1);
    // Exactly one file dialog is recorded; it opens in the configured raw-data folder with a CSV
    // filter. A wait cursor depth of 0 shows every wait cursor set was also removed.
    ASSERT_EQ(Boxes.FileDialogsShown.size(), 1);
    const TFileDialogOptions &dialog = Boxes.FileDialogsShown[0];
    EXPECT_EQ(dialog.InitialDir, Main->Settings.Rawdatapath);
    EXPECT_EQ(dialog.DefaultExt, "CSV");
    EXPECT_EQ(dialog.FileName, "*.csv");
    EXPECT_EQ(dialog.Filter, "CSV-Datei (*.csv)|*.csv");
    EXPECT_EQ(Boxes.WaitCursorDepth, 0);

    // Three tabs result: the catch-all track, the showcase and the train store, with the first one
    // active.
    EXPECT_EQ(Captions(), (QStringList{"ohne Gleisnummer", "Vitrinenangabe", "Zugspeicher"}));
    EXPECT_EQ(Pages.ActivePage(), 0);
    EXPECT_TRUE(Command.DataMenusEnabled());
    EXPECT_EQ(Command.RawDataFileName(), RawFile);

    TGridModel *grid = Pages.Grid(0);
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->CellText(4, 0), "Karlsruhe Hbf");
    EXPECT_EQ(grid->CellText(0, 2), "7");
    EXPECT_EQ(grid->CellText(0, 3), "");
    // The train-info cell starts with the font markup of the train kind and number, followed by
    // CRLF.
    EXPECT_TRUE(grid->CellText(2, 2).startsWith("<font face=\"Arial\" size=\"8pt\"><b>IC</b>&nbsp;2023</font>\r\n"));
    // s, first class, second class, r: columns 7, 9, 11, 13.
    EXPECT_EQ(grid->Cell(9, 2).Background, Colour("CMYK_WAGGONCLASS_1"));
    EXPECT_EQ(grid->Cell(11, 2).Background, Colour("CMYK_WAGGONCLASS_2"));
    EXPECT_TRUE(grid->CellText(9, 2).contains("<font face=\"Vireo\" size=\"7pt\">p</font>"));
    // q, mixed class between q and a second-class wagon, second class, r.
    EXPECT_EQ(grid->Cell(9, 3).Picture->Name, "Yellow_Green");

    // Four status texts: the file name, the station, the train count per kind, and the file's
    // modification time formatted as dd.MM.yyyy hh:mm:ss.
    const QStringList status = Command.StatusTexts();
    ASSERT_EQ(status.size(), 4);
    EXPECT_EQ(status[0], "small.csv");
    EXPECT_EQ(status[1], "Bahnhof: Karlsruhe Hbf");
    EXPECT_EQ(status[2], "Anzahl der Züge: 2; IC: 1; RE: 1;");
    EXPECT_EQ(status[3], "Letzte Änderung:   " + QFileInfo(RawFile).lastModified().toString("dd.MM.yyyy hh:mm:ss"));
}

// On the showcase page there is no station, and the census shows dashes instead of counts.
TEST_F(ImportCommandTest, StatusOnTheShowcasePage)
{
    ASSERT_TRUE(Command.ImportFile(RawFile));
    Pages.SetActivePage(Pages.IndexOfCaption("Vitrinenangabe"));
    EXPECT_EQ(Command.StationText(), "Bahnhof: ");
    EXPECT_EQ(Command.CensusText(), "Anzahl der Züge: ---");
}

TEST_F(ImportCommandTest, SaveQuestionBeforeReplacingData)
{
    // Each pass first imports directly so that data is present. It then clears Boxes and Saved, so
    // the checks count only what Execute does after the queued answer.
    for (const TMsgButton answer : {mbDiscard, mbSave}) {
        SCOPED_TRACE(answer == mbSave ? "Speichern" : "Verwerfen");
        ASSERT_TRUE(Command.ImportFile(RawFile));
        Boxes.Boxes.clear();
        Saved = 0;
        Boxes.QueueAnswer(answer);
        Boxes.QueueFile(RawFile);
        // Verwerfen still imports; Speichern saves first.
        ASSERT_TRUE(Command.Execute());
        ASSERT_EQ(Boxes.Boxes.size(), 1);
        EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Question);
        EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{"Änderungen speichern?"});
        EXPECT_EQ(Boxes.Boxes[0].Buttons, TMsgButtons(mbSave | mbDiscard | mbCancel));
        EXPECT_EQ(Saved, answer == mbSave ? 1 : 0);
        // The old data set is gone: one catch-all track, tabs built once.
        EXPECT_EQ(Main->DataSet.Tracks().Count(), 2);
        EXPECT_EQ(Captions(), (QStringList{"ohne Gleisnummer", "Vitrinenangabe", "Zugspeicher"}));
    }
}

// Cancel on the save question makes Execute return false before any file dialog, and nothing is
// saved.
TEST_F(ImportCommandTest, CancelledQuestionKeepsTheDataAndAsksForNoFile)
{
    ASSERT_TRUE(Command.ImportFile(RawFile));
    Boxes.QueueAnswer(mbCancel);
    Boxes.QueueFile(RawFile);
    EXPECT_FALSE(Command.Execute());
    EXPECT_EQ(Saved, 0);
    EXPECT_TRUE(Boxes.FileDialogsShown.isEmpty());
    EXPECT_EQ(Pages.PageCount(), 3);
}

// No file is queued here; Execute is expected to fail and to leave the tracks, the tabs and the
// showcase in place.
TEST_F(ImportCommandTest, CancelledFileDialogKeepsTheData)
{
    ASSERT_TRUE(Command.ImportFile(RawFile));
    Boxes.QueueAnswer(mbDiscard);
    EXPECT_FALSE(Command.Execute());
    EXPECT_EQ(Main->DataSet.Tracks().Count(), 2);
    EXPECT_EQ(Pages.PageCount(), 3);
    EXPECT_NE(Presenter->ShowCase, nullptr);
}

TEST_F(ImportCommandTest, MissingFileKeepsTheShownDataSetSilently)
{
    ASSERT_TRUE(Command.ImportFile(RawFile));
    const QStringList captions = Captions();
    // An extra train in the store lets the count of 1 after the failed import show the store was
    // not replaced.
    Main->DataSet.TrainStore()->Trains.Append(std::make_unique<TOVTrain>());
    Boxes.QueueAnswer(mbDiscard);
    Boxes.QueueFile(Dir.filePath("fehlt.csv"));
    EXPECT_FALSE(Command.Execute());
    // A missing file produces no message of its own; the one box is the save question.
    ASSERT_EQ(Boxes.Boxes.size(), 1); // the save question only
    EXPECT_EQ(Captions(), captions);
    EXPECT_EQ(Main->DataSet.Tracks().Count(), 2);
    EXPECT_NE(Presenter->ShowCase, nullptr);
    EXPECT_EQ(Main->DataSet.TrainStore()->Trains.Count(), 1);
    EXPECT_NE(Main->DataSet.TrainStore()->Grid, nullptr);
    EXPECT_EQ(Boxes.WaitCursorDepth, 0);

    // A following import works as usual.
    Boxes.QueueAnswer(mbDiscard);
    Boxes.QueueFile(RawFile);
    ASSERT_TRUE(Command.Execute());
    EXPECT_EQ(Pages.PageCount(), 3);
}

TEST_F(ImportCommandTest, UnreadableFileShowsTheWarningAndKeepsTheDataSet)
{
    ASSERT_TRUE(Command.ImportFile(RawFile));
    Boxes.Boxes.clear();
    Boxes.QueueAnswer(mbDiscard);
    // The second box, after the save question, is the read warning.
    Boxes.QueueFile(Dir.filePath("Daten/Rohdaten")); // a folder: exists, cannot be read
    EXPECT_FALSE(Command.Execute());
    ASSERT_EQ(Boxes.Boxes.size(), 2);
    EXPECT_EQ(Boxes.Boxes[1].Kind, TMsgKind::Warning);
    EXPECT_EQ(Boxes.Boxes[1].Lines, QStringList{"Fehler beim Öffenen der Rohdaten (OV-0010)!"});
    EXPECT_EQ(Pages.PageCount(), 3);
    EXPECT_TRUE(Main->DataSet.HasData());
}

// Junk of every kind: the shown data set and its tabs stay, the user is told.
TEST_F(ImportCommandTest, FileWithoutTrainsKeepsTheShownDataSet)
{
    ASSERT_TRUE(Command.ImportFile(RawFile));
    const QStringList captions = Captions();
    TOVTrack *shown = Main->CurrentTrack;
    const QString empty = QStringLiteral("Die Datei enthält keine Züge. Sie ist leer. Bitte die Rohdaten erneut exportieren und die neue Datei wählen.");
    const QString binary = QStringLiteral("Die Datei enthält keine Züge. Sie ist keine Textdatei. Bitte die exportierte Rohdaten-Datei (CSV) wählen.");
    const QString text = QStringLiteral("Die Datei enthält keine Züge. Keine ihrer Zeilen ist eine Zugzeile der Rohdaten. Bitte die exportierte "
                                        "Rohdaten-Datei (CSV) wählen.");
    // Each entry gives a file name stem, the bytes to write and the expected information text.
    const struct {
        const char *name;
        QByteArray bytes;
        QString message;
    } junk[] = {
        {"empty", QByteArray(), empty},
        {"blank", "  \r\n\r\n", empty},
        {"header", "Wagenreihungsplan;Jahresfahrplan 2027;Teststadt Hbf;\r\n;;;;;;A;;;;B;;;\r\n", text},
        {"binary", QByteArray("\x00\x01\xff\xfe\x89PNG\r\n\x1a\n\x00\x00", 14), binary},
        {"lines", "erste Zeile\r\nzweite;Zeile\r\n\"drei\"\r\n", text},
    };
    // Every junk file must fail with one information box and leave the tabs, the current track,
    // its grid on the first page and the remembered raw file name unchanged.
    for (const auto &[name, bytes, message] : junk) {
        SCOPED_TRACE(name);
        Boxes.Boxes.clear();
        // The binary entry gives its length explicitly, because construction from a char pointer
        // alone would stop at the first NUL byte.
        EXPECT_FALSE(Command.ImportFile(WriteFile(Dir, QString::fromLatin1(name) + ".csv", bytes)));
        ASSERT_EQ(Boxes.Boxes.size(), 1);
        EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Information);
        EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{message});
        EXPECT_EQ(Captions(), captions);
        EXPECT_EQ(Main->CurrentTrack, shown);
        EXPECT_EQ(TOVDataToGrid::GridOf(*shown), Pages.Grid(0));
        EXPECT_EQ(Command.RawDataFileName(), RawFile);
    }
}

// The real window: the menu command and the status panels.
TEST_F(TGridFixture, MainWindowImportCommand)
{
    // Initialize with no data loaded is expected to show no boxes.
    TMainForm window(*Main);
    ASSERT_TRUE(window.Initialize());
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    QAction *open = window.findChild<QAction *>("OpenRawData");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), "Rohdaten &importieren");

    const QString raw = WriteFile(Dir, "small.csv", ReadFileBytes(TestDataPath("grid/small.csv")));
    Boxes.QueueFile(raw);
    open->trigger();
    TGridPageControl *pages = window.PageControl();
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(pages->tabText(0), "ohne Gleisnummer");
    // The third tab's caption, the train store, is drawn red.
    EXPECT_EQ(pages->tabBar()->tabTextColor(2), QColor(Qt::red));
    const QStringList panels = window.StatusPanelTexts();
    ASSERT_EQ(panels.size(), 6);
    EXPECT_EQ(panels[0], "small.csv");
    EXPECT_EQ(panels[1], "Bahnhof: Karlsruhe Hbf");
    EXPECT_TRUE(panels[2].startsWith("Anzahl der Züge: 2;"));
    EXPECT_TRUE(panels[3].startsWith("Letzte Änderung:   "));
    // Editing the section row through the model stores the track's reference.
    TGridModel *grid = pages->Grid(0);
    // An edit of row 1, column 9 goes through the model's setData. The test expects it to reach
    // the track's Reference and to come back upper-cased in the cell.
    grid->setData(grid->index(1, 9), "c", Qt::EditRole);
    EXPECT_EQ(Main->DataSet.TrackByName("ohne Gleisnummer")->Reference.mid(0, 3), " AC");
    EXPECT_EQ(grid->CellText(9, 1), "C");
}

} // namespace

namespace {

// Records the progress steps; cancels the first cancellable step when asked.
class TRecordingProgress : public TProgress {
public:
    // Registers itself as the global progress; the destructor unregisters it so later code never
    // reports to a destroyed object.
    TRecordingProgress() { SetProgress(this); }
    ~TRecordingProgress() override { SetProgress(nullptr); }

    struct TStep {
        QString Text;
        int Total = 0;
        bool Cancellable = false;
        int LastDone = 0;
    };
    // Each Begin opens a new record with nothing done yet; Advance and End apply to the latest
    // one.
    void Begin(const QString &text, int total, bool cancellable) override
    {
        Steps.append({text, total, cancellable, 0});
    }
    // Returns false (cancel) only when Cancel is set and the current step is cancellable, so a
    // non-cancellable building step always runs through.
    bool Advance(int done) override
    {
        Steps.last().LastDone = done;
        return !(Cancel && Steps.last().Cancellable);
    }
    // Counts End calls, which are compared with the number of steps begun.
    void End() override { ++Ended; }

    QList<TStep> Steps;
    int Ended = 0;
    bool Cancel = false;
};

} // namespace

TEST_F(ImportCommandTest, ReadingAndBuildingShowTheirProgress)
{
    // Created before the import so that both of its steps are recorded.
    TRecordingProgress progress;
    ASSERT_TRUE(Command.ImportFile(RawFile));
    ASSERT_EQ(progress.Steps.size(), 2);
    EXPECT_EQ(progress.Ended, 2);
    // Reading may be cancelled: the shown data set is still untouched then.
    EXPECT_EQ(progress.Steps[0].Text, "Rohdaten werden eingelesen …");
    EXPECT_TRUE(progress.Steps[0].Cancellable);
    EXPECT_GT(progress.Steps[0].LastDone, 0);
    EXPECT_LE(progress.Steps[0].LastDone, progress.Steps[0].Total);
    // Building the grids of the new data set cannot be undone by a cancel.
    const int trains = Main->CurrentTrack->Trains.Count();
    EXPECT_EQ(progress.Steps[1].Text, "Gleise werden aufgebaut …");
    EXPECT_FALSE(progress.Steps[1].Cancellable);
    // The building step counts trains: its total and its final value equal the current track's
    // train count.
    EXPECT_EQ(progress.Steps[1].Total, trains);
    EXPECT_EQ(progress.Steps[1].LastDone, trains);
}

TEST_F(ImportCommandTest, CancelledReadingKeepsTheShownDataSet)
{
    ASSERT_TRUE(Command.ImportFile(RawFile));
    const QStringList captions = Captions();
    TOVTrack *shown = Main->CurrentTrack;
    // Created after the first import, so only the cancelled import's calls are recorded.
    TRecordingProgress progress;
    progress.Cancel = true;
    // A cancelled reading shows no box, closes one step and leaves the tabs and the current track
    // as before.
    EXPECT_FALSE(Command.ImportFile(RawFile));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_EQ(progress.Ended, 1);
    EXPECT_EQ(Captions(), captions);
    EXPECT_EQ(Main->CurrentTrack, shown);
    EXPECT_EQ(Boxes.WaitCursorDepth, 0);
}
