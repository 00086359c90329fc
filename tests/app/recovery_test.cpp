// The copy of unsaved work that outlives a crash of the window: which copies
// are offered at the next start, and the window's whole way from an edit to
// the copy, a run that ends without closing, and the restored work.
#include "configfixture.h"

#include "app/forms/commandwiring.h"
#include "app/forms/mainform.h"
#include "app/recovery.h"
#include "model/ovmain.h"
#include "transfer/xmldata.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <memory>
#include <ostream>

namespace {

// Process ids no system gives out (above the kernel's largest), so they count
// as runs that are over without any stub.
constexpr qint64 EndedRun = 2000000001;
constexpr qint64 OtherEndedRun = 2000000002;

struct TLeftoverCase {
    const char *Name;
    bool RunAlive;      // the run that wrote the copy still runs
    bool Saved;         // it names a transfer file
    int SavedSecsLater; // the transfer file's age against the copy's
    bool Offered;
    bool FilesStay;
};

void PrintTo(const TLeftoverCase &c, std::ostream *os)
{
    *os << c.Name;
}

class RecoveryLeftovers : public ::testing::TestWithParam<TLeftoverCase> {
protected:
    QTemporaryDir Dir;
};

TEST_P(RecoveryLeftovers, OnlyCopiesOfEndedRunsNewerThanTheirFileAreOffered)
{
    const TLeftoverCase &c = GetParam();
    const QDateTime written = QDateTime::currentDateTime().addSecs(-600);
    // The run that wrote the copy.
    TRecovery writer(Dir.path());
    writer.Pid = EndedRun;
    const QString saved = Dir.filePath(QStringLiteral("plan.xml"));
    ASSERT_TRUE(writer.Write(c.Saved ? saved : QString(), [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("<Header/>") > 0;
    }));
    {
        QFile copy(writer.CopyPath());
        ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
        ASSERT_TRUE(copy.setFileTime(written, QFileDevice::FileModificationTime));
    }
    if (c.Saved) {
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<Header/>");
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(written.addSecs(c.SavedSecsLater), QFileDevice::FileModificationTime));
    }

    TRecovery next(Dir.path());
    next.Alive = [&c](qint64 pid) { return pid == EndedRun && c.RunAlive; };
    const QList<TRecovery::TLeftover> found = next.Leftovers();
    ASSERT_EQ(found.size(), c.Offered ? 1 : 0);
    if (c.Offered) {
        EXPECT_EQ(found[0].Copy, writer.CopyPath());
        EXPECT_EQ(found[0].Origin, c.Saved ? saved : QString());
        EXPECT_EQ(found[0].Written.toSecsSinceEpoch(), written.toSecsSinceEpoch());
    }
    EXPECT_EQ(QFileInfo::exists(writer.CopyPath()), c.FilesStay);
    EXPECT_EQ(QFileInfo::exists(writer.OriginPath()), c.FilesStay);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecoveryLeftovers,
    ::testing::Values(TLeftoverCase{"ImportNeverSaved", false, false, 0, true, true},
                      TLeftoverCase{"FileOlderThanTheCopy", false, true, -60, true, true},
                      TLeftoverCase{"FileSavedAfterTheCopy", false, true, 60, false, false},
                      TLeftoverCase{"RunStillGoing", true, false, 0, false, true}),
    [](const ::testing::TestParamInfo<TLeftoverCase> &info) { return std::string(info.param.Name); });

TEST(Recovery, TheQuestionNamesDayAndTimeOfTheCopy)
{
    EXPECT_EQ(TRecovery::Question(QDateTime(QDate(2026, 12, 4), QTime(3, 7, 59))),
              "Es gibt ungesicherte Änderungen vom 04.12.2026 03:07 . Wiederherstellen?");
}

TEST(Recovery, EveryTwentiethEditMakesACopyDue)
{
    QTemporaryDir dir;
    TRecovery recovery(dir.path());
    for (int round = 0; round < 2; ++round) {
        for (int edit = 1; edit < TRecovery::EditsPerCopy; ++edit)
            EXPECT_FALSE(recovery.CountEdit()) << round << "/" << edit;
        EXPECT_TRUE(recovery.CountEdit()) << round;
    }
    EXPECT_TRUE(recovery.Pending());
    ASSERT_TRUE(recovery.Write(QString(), [](const QString &) { return true; }));
    EXPECT_FALSE(recovery.Pending());
    // A copy that could not be written leaves the edits pending.
    recovery.CountEdit();
    EXPECT_FALSE(recovery.Write(QString(), [](const QString &) { return false; }));
    EXPECT_TRUE(recovery.Pending());
}

// The window with its commands, its copies written into a folder of the test.
class RecoveryWindow : public ::testing::Test, public TConfigFixture {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { End(); }
    void Start()
    {
        Window = std::make_unique<TMainForm>(*Main);
        ASSERT_TRUE(Window->Initialize());
        Wiring = std::make_unique<TCommandWiring>(*Window);
        Wiring->Recovery().Folder = State();
        Main->Settings.Backuppath = Dir.filePath(QStringLiteral("backup")) + QLatin1Char('/');
    }
    void End()
    {
        Wiring.reset();
        Window.reset();
    }
    // The run ends without the window's close: as SIGKILL, a crash or a power
    // cut leave it. Its copy then belongs to a process that no longer runs.
    void KillAndRestart()
    {
        ASSERT_TRUE(QFile::rename(CopyOf(QCoreApplication::applicationPid()), CopyOf(EndedRun)));
        ASSERT_TRUE(QFile::rename(OriginOf(QCoreApplication::applicationPid()), OriginOf(EndedRun)));
        End();
        Reset();
        Boxes.Boxes.clear();
        Start();
    }
    QString State() const { return Dir.filePath(QStringLiteral("state")); }
    QString CopyOf(qint64 pid) const
    {
        return QDir(State()).filePath(QStringLiteral("wiederherstellung-%1.xml").arg(pid));
    }
    QString OriginOf(qint64 pid) const
    {
        return QDir(State()).filePath(QStringLiteral("wiederherstellung-%1.txt").arg(pid));
    }
    QString OwnCopy() const { return CopyOf(QCoreApplication::applicationPid()); }
    void Import()
    {
        Boxes.QueueAnswer(mbNo);
        ASSERT_TRUE(Window->ImportRawData(WriteFile(Dir, "small.csv", ReadFileBytes(TestDataPath("grid/small.csv")))));
        Boxes.Boxes.clear();
        ASSERT_TRUE(Main->DataSet.ShowCase);
        Main->DataSet.ShowCase->OrderRangeFrom = QStringLiteral("15.12.2024");
        Main->DataSet.ShowCase->OrderRangeTo = QStringLiteral("13.12.2025");
    }
    void Edit()
    {
        Window->Selection.SelRowTo = 2;
        Window->Command("InsertBlankLine")->trigger();
    }
    // The data set as a transfer file would hold it.
    QByteArray Snapshot()
    {
        const QString path = Dir.filePath(QStringLiteral("snapshot.xml"));
        TOVXML_Data writer(*Main, path, Dir.path());
        EXPECT_TRUE(writer.WriteCopy(Main->DataSet));
        return ReadFileBytes(path);
    }

    std::unique_ptr<TMainForm> Window;
    std::unique_ptr<TCommandWiring> Wiring;
};

TEST_F(RecoveryWindow, EditsOfARunThatWasKilledAreOfferedAndRestoredAsUnsavedWork)
{
    Import();
    // Imported work gets its copy at once.
    EXPECT_TRUE(QFileInfo::exists(OwnCopy()));
    const QString plan = Dir.filePath(QStringLiteral("plan.xml"));
    Boxes.QueueFile(plan);
    Window->Command("SaveXMLData")->trigger();
    ASSERT_TRUE(QFileInfo(plan).isFile());
    EXPECT_FALSE(QFileInfo::exists(OwnCopy())) << "a save removes the copy";
    const QByteArray savedBytes = ReadFileBytes(plan);

    Edit();
    const int steps = Window->History().Data().StepCount();
    const bool canUndo = Window->History().Data().CanUndo();
    Wiring->WriteRecovery(); // the timer's turn
    ASSERT_TRUE(QFileInfo::exists(OwnCopy()));
    // Writing the copy leaves the user's file, the changed state and the
    // history as they were.
    EXPECT_EQ(ReadFileBytes(plan), savedBytes);
    EXPECT_TRUE(Window->History().Data().Modified());
    EXPECT_EQ(Window->History().Data().StepCount(), steps);
    EXPECT_EQ(Window->History().Data().CanUndo(), canUndo);
    const QByteArray edited = Snapshot();
    ASSERT_NE(edited, savedBytes);

    KillAndRestart();
    EXPECT_TRUE(Main->DataSet.Tracks().Count() <= 1) << "a fresh start has no data";
    Boxes.QueueAnswer(mbYes);
    ASSERT_TRUE(Wiring->OfferRecovery());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Question);
    EXPECT_EQ(Boxes.Boxes[0].Buttons, mbYes | mbNo);
    ASSERT_EQ(Boxes.Boxes[0].Lines.size(), 1);
    EXPECT_TRUE(Boxes.Boxes[0].Lines[0].startsWith("Es gibt ungesicherte Änderungen vom "));
    EXPECT_TRUE(Boxes.Boxes[0].Lines[0].endsWith(" . Wiederherstellen?"));
    EXPECT_EQ(Snapshot(), edited);
    EXPECT_TRUE(Window->History().Data().Modified());
    EXPECT_EQ(Wiring->Transfer().FileName, plan);
    EXPECT_EQ(ReadFileBytes(plan), savedBytes);
    // The ended run's copy became this run's.
    EXPECT_FALSE(QFileInfo::exists(CopyOf(EndedRun)));
    EXPECT_TRUE(QFileInfo::exists(OwnCopy()));

    // Strg+S writes the restored work to its transfer file without asking.
    Boxes.Boxes.clear();
    Boxes.FileDialogsShown.clear();
    Window->Command("SaveXMLData")->trigger();
    EXPECT_TRUE(Boxes.FileDialogsShown.isEmpty());
    EXPECT_FALSE(Window->History().Data().Modified());
    EXPECT_NE(ReadFileBytes(plan), savedBytes);
    EXPECT_FALSE(QFileInfo::exists(OwnCopy()));
}

TEST_F(RecoveryWindow, NoDiscardsTheCopyAndACloseRemovesTheOwn)
{
    Import();
    Edit();
    Wiring->WriteRecovery();
    KillAndRestart();
    WriteFile(Dir, QStringLiteral("state/notiz.xml"), "fremd");
    Boxes.QueueAnswer(mbNo);
    EXPECT_FALSE(Wiring->OfferRecovery());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(CopyOf(EndedRun)));
    EXPECT_FALSE(QFileInfo::exists(OriginOf(EndedRun)));
    EXPECT_TRUE(QFileInfo::exists(QDir(State()).filePath(QStringLiteral("notiz.xml"))));
    Boxes.Boxes.clear();
    EXPECT_FALSE(Wiring->OfferRecovery());
    EXPECT_TRUE(Boxes.Boxes.isEmpty());

    // Work of this run, then a normal close that leaves it unsaved.
    Import();
    Edit();
    Wiring->WriteRecovery();
    ASSERT_TRUE(QFileInfo::exists(OwnCopy()));
    Boxes.QueueAnswer(mbDiscard);
    QCloseEvent close;
    QCoreApplication::sendEvent(Window.get(), &close);
    EXPECT_TRUE(close.isAccepted());
    EXPECT_FALSE(QFileInfo::exists(OwnCopy()));
}

TEST_F(RecoveryWindow, TwoCopiesOfEndedRunsAreOfferedNewestFirst)
{
    Import();
    Wiring->WriteRecovery();
    KillAndRestart();
    // A second run that also ended, a day earlier.
    ASSERT_TRUE(QFile::copy(CopyOf(EndedRun), CopyOf(OtherEndedRun)));
    ASSERT_TRUE(QFile::copy(OriginOf(EndedRun), OriginOf(OtherEndedRun)));
    QFile older(CopyOf(OtherEndedRun));
    ASSERT_TRUE(older.open(QIODevice::ReadWrite));
    const QDateTime dayBefore(QDate(2026, 3, 1), QTime(9, 15));
    ASSERT_TRUE(older.setFileTime(dayBefore, QFileDevice::FileModificationTime));
    older.close();

    Boxes.QueueAnswer(mbNo);
    Boxes.QueueAnswer(mbYes);
    ASSERT_TRUE(Wiring->OfferRecovery());
    ASSERT_EQ(Boxes.Boxes.size(), 2);
    EXPECT_NE(Boxes.Boxes[0].Lines[0], TRecovery::Question(dayBefore));
    EXPECT_EQ(Boxes.Boxes[1].Lines[0], TRecovery::Question(dayBefore));
    EXPECT_GT(Main->DataSet.Tracks().Count(), 1);
}

// The real window program under Xvfb: it imports, writes its copy, is killed
// with SIGKILL, and the copy it left is offered and restored at the next start.
TEST_F(RecoveryWindow, AKilledWindowProgramLeavesItsWorkToTheNextStart)
{
    const QString data = Dir.filePath(QStringLiteral("data"));
    const QString folder = data + QStringLiteral("/Tavolex");
    QProcess window;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), data);
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    window.setProcessEnvironment(env);
    const QString csv = WriteFile(Dir, "small.csv", ReadFileBytes(TestDataPath("grid/small.csv")));
    window.start(QStringLiteral("xvfb-run"),
                 {QStringLiteral("-a"), QStringLiteral(TAVOLEX_RUNTIME_DIR "/tavolex"), QStringLiteral("--import"), csv});
    ASSERT_TRUE(window.waitForStarted(30000));
    // The copy is written right after the import; the program then waits
    // for an answer to the showcase question.
    QString copy;
    for (int i = 0; i < 1200 && copy.isEmpty() && window.state() == QProcess::Running; ++i) {
        const QStringList found = QDir(folder).entryList({QStringLiteral("wiederherstellung-*.xml")}, QDir::Files);
        if (!found.isEmpty())
            copy = QDir(folder).filePath(found.first());
        else
            QThread::msleep(100);
    }
    ASSERT_FALSE(copy.isEmpty()) << window.readAllStandardError().constData();
    const qint64 pid = QFileInfo(copy).completeBaseName().section(QLatin1Char('-'), 1).toLongLong();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(window.waitForFinished(60000));
    ASSERT_TRUE(QFileInfo::exists(copy));

    const QString question = TRecovery::Question(QFileInfo(copy).lastModified());
    Wiring->Recovery().Folder = folder;
    Boxes.QueueAnswer(mbYes);
    ASSERT_TRUE(Wiring->OfferRecovery());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{question});
    const TOVTrack *track = Main->DataSet.TrackByName(QStringLiteral("ohne Gleisnummer"));
    ASSERT_NE(track, nullptr);
    EXPECT_GT(track->Trains.Count(), 0);
    EXPECT_TRUE(Window->History().Data().Modified());
    EXPECT_TRUE(Wiring->Transfer().FileName.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy));
}

} // namespace
