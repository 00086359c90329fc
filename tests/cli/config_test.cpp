// The configuration handling of tavolex-cli: the given path, unreadable
// files, stray arguments and what "config" prints.
#include "clirun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <ostream>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary directory with its own copy of the bundled Kantorix.ini, so
// SetLine can rewrite the copy freely without touching the resource or other tests.
class CliConfigTest : public ::testing::Test {
protected:
    CliConfigTest()
    {
        // The copy keeps the resource's bytes unchanged, including the CRLF line ends that SetLine
        // searches for.
        Config =
            WriteFile(Dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
    }
    // The configuration with the line "key=..." replaced by "key=value".
    void SetLine(const QByteArray &key, const QByteArray &value)
    {
        QByteArray bytes = ReadFileBytes(Config);
        // The leading newline anchors the match at the start of a line, so a key that is only the
        // tail of a longer key is not hit; a key on the very first line cannot be found this way.
        const qsizetype at = bytes.indexOf("\n" + key + "=");
        // An ASSERT in a void helper returns only from SetLine. The calling test goes on, but the
        // recorded failure still fails it.
        ASSERT_GE(at, 0);
        // Replaces everything from the key up to, but not including, the next CRLF. For
        // "\nK=1\r\n" found at 10, the span starts at 11 and has the length of "K=1". Because the
        // key is written back, the same line can be set again, as the clamping test does for each
        // case.
        bytes.replace(at + 1, bytes.indexOf("\r\n", at + 1) - at - 1, key + "=" + value);
        // Writing under the same name keeps Config pointing at the changed file for the next run.
        WriteFile(Dir, QStringLiteral("Kantorix.ini"), bytes);
    }

    // Removed together with its contents when the fixture is destroyed.
    QTemporaryDir Dir;
    QString Config;
};

// A value with a point makes the reading stop, yet the command still exits with 0, reports
// ok=false and prints the settings. The checked key read before the stop keeps its file value; the
// "_1" keys show empty text or 0. ICON_WIDTH being 0 shows that it too lies beyond the changed
// line.
TEST_F(CliConfigTest, KeysTheReadingDidNotReachShowTheirInitialValue)
{
    // A real with a decimal point stops the reading before the "_1" keys.
    SetLine("SIZE_Wagon_Long_HEIGHT_1", "8.0");
    const TCliRun run = RunCli({QStringLiteral("--config"), Config, QStringLiteral("config")});
    EXPECT_EQ(run.ExitCode, 0);
    const QJsonObject json = QJsonDocument::fromJson(run.Out).object();
    EXPECT_FALSE(json[QStringLiteral("ok")].toBool());
    const QJsonObject report = json[QStringLiteral("REPORTSETTINGS")].toObject();
    EXPECT_EQ(report[QStringLiteral("SIZE_Wagon_Long_WIDTH_Text")], QJsonValue(QStringLiteral("26,4 m")));
    EXPECT_EQ(report[QStringLiteral("SIZE_Wagon_Long_WIDTH_1_Text")], QJsonValue(QString()));
    EXPECT_EQ(report[QStringLiteral("SIZE_Wagon_Short_WIDTH_1_Text")], QJsonValue(QString()));
    EXPECT_EQ(report[QStringLiteral("SIZE_Wagon_Long_WIDTH_1_XML")], QJsonValue(0));
    EXPECT_EQ(report[QStringLiteral("ICON_WIDTH")], QJsonValue(0));
}

// A missing file given by --config ends with exit code 1, nothing on stdout and exactly one stderr
// line that names the full path.
TEST_F(CliConfigTest, MissingGivenConfigurationIsNamed)
{
    const QString missing = Dir.filePath(QStringLiteral("fehlt.ini"));
    const TCliRun run = RunCli({QStringLiteral("--config"), missing, QStringLiteral("config")});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Out.isEmpty());
    EXPECT_EQ(run.Err, QStringLiteral("Fehler: Konfigurationsdatei nicht gefunden: %1\n").arg(missing));
}

TEST_F(CliConfigTest, UnreadableConfigurationFails)
{
    // Overwrites the fixture's copy, which Config still names, with nine bytes that begin with a
    // null byte. The explicit length keeps the null bytes that would end a plain C string.
    WriteFile(Dir, QStringLiteral("Kantorix.ini"), QByteArray("\x00\x01 binary", 9));
    // Both the command that only shows the configuration and one that reads data must stop on the
    // unreadable file.
    const QList<QStringList> commands = {{QStringLiteral("config")},
                                         {QStringLiteral("dump"), ExamplePath(QStringLiteral("karlsruhe-hbf.csv"))}};
    for (const QStringList &command : commands) {
        const TCliRun run = RunCli(QStringList{QStringLiteral("--config"), Config} + command);
        // The trace is set after the run but still labels every expectation below it with the
        // command name.
        SCOPED_TRACE(command.first().toStdString());
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_TRUE(run.Out.isEmpty());
        // The check uses contains, not equality, because stderr carries two messages: one with the
        // bare file name and one with the full path that was given.
        EXPECT_TRUE(run.Err.contains(
            QStringLiteral("Fehler: Konfigurationsdatei \"Kantorix.ini\" konnte nicht gelesen werden!")))
            << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("Konfigurationsdatei nicht lesbar: ") + Config))
            << run.Err.toStdString();
    }
}

TEST_F(CliConfigTest, LabelCountOutsideItsRangeIsClampedAndNamed)
{
    // value goes into the file, used is the count the command must report, and note is the exact
    // adjusted message, empty where the value is in range. The range is 1 to 10000: 2147483647 is
    // the largest int, 100000000 fits an int but is above the range, -7 lies below and becomes 1,
    // and 20 is kept with no note.
    struct Case {
        QByteArray value;
        int used;
        QString note;
    } cases[] = {
        {"2147483647", 10000, "DYN_LABEL_COUNT=2147483647 liegt außerhalb von 1 bis 10000, verwendet wird 10000."},
        {"100000000", 10000, "DYN_LABEL_COUNT=100000000 liegt außerhalb von 1 bis 10000, verwendet wird 10000."},
        {"-7", 1, "DYN_LABEL_COUNT=-7 liegt außerhalb von 1 bis 10000, verwendet wird 1."},
        {"20", 20, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.constData());
        // Each pass rewrites the same line of the same copy, so a case sees only its own value.
        SetLine("DYN_LABEL_COUNT", c.value);
        const TCliRun run = RunCli({QStringLiteral("--config"), Config, QStringLiteral("config")});
        ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(run.Out).object();
        EXPECT_EQ(json[QStringLiteral("REPORTSETTINGS")].toObject()[QStringLiteral("DYN_LABEL_COUNT")],
                  QJsonValue(c.used));
        const QJsonArray adjusted = json[QStringLiteral("adjusted")].toArray();
        // adjusted holds exactly one note for an out-of-range value and is empty otherwise.
        EXPECT_EQ(adjusted, c.note.isEmpty() ? QJsonArray() : QJsonArray{c.note});
        // The summary form must print the same note as a line of its own, and say nothing about
        // the range when the value was kept.
        const TCliRun summary =
            RunCli({QStringLiteral("--config"), Config, QStringLiteral("config"), QStringLiteral("--summary")});
        EXPECT_EQ(summary.Out.contains("liegt außerhalb"), !c.note.isEmpty()) << summary.Out.constData();
        if (!c.note.isEmpty()) {
            EXPECT_TRUE(summary.Out.contains(c.note.toUtf8() + "\n")) << summary.Out.constData();
        }
    }
}

TEST_F(CliConfigTest, AHugeLabelCountDoesNotHoldUpThePrint)
{
    // The clamp must also reach printing. With the largest int as label count, printing all trains
    // to a PDF still has to finish with exit code 0.
    SetLine("DYN_LABEL_COUNT", "2147483647");
    const TCliRun run = RunCli({QStringLiteral("--config"), Config, QStringLiteral("print"),
                                ExamplePath(QStringLiteral("musterstadt-regio.csv")), QStringLiteral("--all"),
                                QStringLiteral("--pdf"), Dir.filePath(QStringLiteral("p.pdf"))});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
}

TEST_F(CliConfigTest, EndlessOrHugeConfigurationsAreRefusedUnread)
{
    // The test never looks at the content; the size alone, 5 MiB, puts the file past the 4 MB
    // limit named in the message.
    const QString huge = WriteFile(Dir, QStringLiteral("gross.ini"), QByteArray(5 * 1024 * 1024, ';'));
    for (const QString &config : {huge}) {
        SCOPED_TRACE(config.toStdString());
        const TCliRun run = RunCli({QStringLiteral("--config"), config, QStringLiteral("config")});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_TRUE(run.Out.isEmpty());
        // The first message names Kantorix.ini even though the file is gross.ini; only the second
        // message carries the given path.
        EXPECT_TRUE(run.Err.contains(
            QStringLiteral("Fehler: Konfigurationsdatei \"Kantorix.ini\" ist größer als 4 MB und wird nicht gelesen!")))
            << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("Konfigurationsdatei nicht lesbar: ") + config))
            << run.Err.toStdString();
    }
}

TEST_F(CliConfigTest, AConfigurationThatIsNoRegularFileIsRefusedAtOnce)
{
    const QString fifo = Dir.filePath(QStringLiteral("fifo.ini"));
    // ASSERT ends the test if the FIFO cannot be made, since the loop would otherwise pass a path
    // that does not exist.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Nobody writes into the FIFO: a reading would wait for good.
    for (const QString &config : {fifo, QStringLiteral("/dev/zero"), Dir.path()}) {
        SCOPED_TRACE(config.toStdString());
        // A FIFO without a writer, the endless /dev/zero and the directory itself must each be
        // refused by their kind, with exactly one stderr line naming the path.
        const TCliRun run = RunCli({QStringLiteral("--config"), config, QStringLiteral("config")});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_EQ(run.Err, QStringLiteral("Fehler: Konfigurationsdatei ist keine reguläre Datei: %1\n").arg(config));
    }
}

// Output that does not reach its reader, as on a full disk.
TEST_F(CliConfigTest, LostOutputFailsWithAMessage)
{
    const QString sample = ExamplePath(QStringLiteral("karlsruhe-hbf.csv"));
    // Each command that prints to stdout, including the summary form of dump, must notice that its
    // writes failed.
    const QList<QStringList> calls = {{QStringLiteral("config")},
                                      {QStringLiteral("dump"), sample},
                                      {QStringLiteral("dump"), sample, QStringLiteral("--summary")},
                                      {QStringLiteral("cells"), sample}};
    for (const QStringList &call : calls) {
        SCOPED_TRACE(call.join(' ').toStdString());
        // QProcess runs the program directly because stdout has to go to a file rather than be
        // captured.
        QProcess process;
        // On Linux every write to /dev/full fails as it would on a full disk, while stderr stays
        // readable through the pipe.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(TAVOLEX_RUNTIME_DIR "/tavolex-cli"),
                      QStringList{QStringLiteral("--config"), Config} + call);
        // Waits two minutes at most. ASSERT stops the test on a hang instead of checking the exit
        // code of an unfinished process.
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 1);
        // endsWith requires the write failure to be the last thing the command reports.
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError())
                        .endsWith(QStringLiteral("Die Ausgabe konnte nicht vollständig geschrieben werden.\n")));
    }
}

// One broken configuration value. Name labels the test, Key and Value go into the copy through
// SetLine, and Fault is the exact line expected on stderr and the only entry of faults.
struct TBrokenValue {
    const char *Name;
    const char *Key;
    const char *Value;
    const char *Fault;
};

// Lets googletest name a failing case by Name instead of dumping the struct's bytes.
void PrintTo(const TBrokenValue &c, std::ostream *os)
{
    *os << c.Name;
}

// Combines the fixture's fresh copy with a parameter, so each case starts from the unchanged
// resource.
class CliBrokenValue : public CliConfigTest, public ::testing::WithParamInterface<TBrokenValue> { };

TEST_P(CliBrokenValue, PrintsNoPosterAndNamesKeyValueAndFile)
{
    const TBrokenValue &c = GetParam();
    SetLine(c.Key, c.Value);
    const QString pdf = Dir.filePath(QStringLiteral("p.pdf"));
    const TCliRun run = RunCli({QStringLiteral("--config"), Config, QStringLiteral("print"),
                                ExamplePath(QStringLiteral("musterstadt-regio.csv")), QStringLiteral("--all"),
                                QStringLiteral("--pdf"), pdf});
    // A faulty value stops the print with exit code 1.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Fault) + QLatin1Char('\n'))) << run.Err.toStdString();
    // The fault must be reported as a configuration fault, not as the later error of building the
    // wagon symbols.
    EXPECT_FALSE(run.Err.contains(QStringLiteral("Fehler beim Aufbau der Wagensymbole"))) << run.Err.toStdString();
    // No PDF may be left behind when the print fails.
    EXPECT_FALSE(QFile::exists(pdf));
    // "config" still shows what was read, and the fault with it.
    const TCliRun config = RunCli({QStringLiteral("--config"), Config, QStringLiteral("config")});
    // faults must hold exactly this one message, so no other key of the copy counts as broken.
    EXPECT_EQ(QJsonDocument::fromJson(config.Out).object()[QStringLiteral("faults")].toArray(),
              QJsonArray{QString::fromUtf8(c.Fault)});
}

// A point in a number draws the hint to use a decimal comma, while a letter draws only the plain
// message. Lengths are bounded to 0 to 2000 mm on both sides, which 99999 and -5 cross. Name
// becomes the test name, so it must stay a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliBrokenValue,
    ::testing::Values(
        TBrokenValue{"PointInALength", "ICON_HEIGHT", "3.6",
                     "Kantorix.ini: ICON_HEIGHT=3.6 ist keine Zahl (Dezimalkomma verwenden)."},
        TBrokenValue{"PointInTheBannerPlace", "EPS_TOP", "96.5",
                     "Kantorix.ini: EPS_TOP=96.5 ist keine Zahl (Dezimalkomma verwenden)."},
        TBrokenValue{"LetterInACorrection", "KORREKTUR_1", "x", "Kantorix.ini: KORREKTUR_1=x ist keine Zahl."},
        TBrokenValue{"LetterInAReportTimeValue", "KORREKTUR_STADION", "x",
                     "Kantorix.ini: KORREKTUR_STADION=x ist keine Zahl."},
        TBrokenValue{"LengthBeyondAnySheet", "ICON_HEIGHT", "99999",
                     "Kantorix.ini: ICON_HEIGHT=99999 liegt außerhalb von 0 bis 2000 mm."},
        TBrokenValue{"NegativeLength", "WAGGON_LEGENDE_WIDTH", "-5",
                     "Kantorix.ini: WAGGON_LEGENDE_WIDTH=-5 liegt außerhalb von 0 bis 2000 mm."}),
    [](const ::testing::TestParamInfo<TBrokenValue> &info) { return std::string(info.param.Name); });

// Usage errors exit with 2, unlike the 1 of failing commands, and print the usage text on stderr.
TEST_F(CliConfigTest, StrayArgumentsAreRefused)
{
    const QString sample = ExamplePath(QStringLiteral("karlsruhe-hbf.csv"));
    const QList<QStringList> calls = {
        {QStringLiteral("config"), QStringLiteral("extra")},
        {QStringLiteral("config"), QStringLiteral("--summary"), QStringLiteral("extra")},
        {QStringLiteral("dump"), sample, QStringLiteral("extra")},
        {QStringLiteral("cells"), sample, QStringLiteral("extra")},
    };
    for (const QStringList &call : calls) {
        const TCliRun run = RunCli(QStringList{QStringLiteral("--config"), Config} + call);
        SCOPED_TRACE(call.join(' ').toStdString());
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_TRUE(run.Err.contains(QStringLiteral("Verwendung: tavolex-cli"))) << run.Err.toStdString();
    }
    // config --summary alone succeeds, so in the second call the refusal comes from "extra" and
    // not from --summary.
    const TCliRun summary =
        RunCli({QStringLiteral("--config"), Config, QStringLiteral("config"), QStringLiteral("--summary")});
    EXPECT_EQ(summary.ExitCode, 0);
}

} // namespace
