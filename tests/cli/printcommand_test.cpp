// tavolex-cli print on the bundled sample: the PDF holds every train, the
// display list is written, bad arguments fail without a file.
#include "clirun.h"
#include "fulldisk.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder holding copies of the bundled Kantorix.ini and
// DS100.csv. The sample timetable is read in place from the examples folder and is not copied.
class PrintCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Config keeps the path of the copied ini so Cli can pass it. Tests that rewrite this copy
        // change only their own run's configuration.
        Config =
            WriteFile(Dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
        // DS100.csv is written into the same folder as the ini; its returned path is not kept.
        WriteFile(Dir, QStringLiteral("DS100.csv"), ReadFileBytes(ResourcePath(QStringLiteral("DS100.csv"))));
        // The sample path is made absolute from the test data path's ../../examples folder.
        Sample =
            QDir(TestDataPath(QStringLiteral("../../examples"))).absoluteFilePath(QStringLiteral("karlsruhe-hbf.csv"));
    }
    // Runs the built tavolex-cli from TAVOLEX_RUNTIME_DIR with --config and this test's ini placed
    // before the given arguments. Every command therefore reads the copy that a test may have
    // edited.
    TCliRun Cli(const QStringList &arguments)
    {
        return RunProgram(QStringLiteral(TAVOLEX_RUNTIME_DIR "/tavolex-cli"),
                          QStringList{QStringLiteral("--config"), Config} + arguments);
    }
    // QTemporaryDir removes the folder with the fixture, so every file a test writes goes with it.
    QTemporaryDir Dir;
    QString Config;
    QString Sample;
};

TEST_F(PrintCommand, ThePosterPdfHoldsEveryTrainsTimeAndNumber)
{
    // The poster text can only be read with pdftotext on PATH; without it the test is skipped
    // rather than failed.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString pdf = Dir.filePath(QStringLiteral("poster.pdf"));
    const QString json = Dir.filePath(QStringLiteral("poster.json"));
    // --track picks one track by its name, and --display-list writes the JSON description of the
    // sheets beside the PDF.
    const TCliRun print =
        Cli({QStringLiteral("print"), Sample, QStringLiteral("--track"), QStringLiteral("ohne Gleisnummer"),
             QStringLiteral("--pdf"), pdf, QStringLiteral("--display-list"), json});
    ASSERT_EQ(print.ExitCode, 0) << print.Err.toStdString();
    // The sample's track fills three sheets, and stdout reports that count for the track.
    EXPECT_TRUE(print.Out.contains("ohne Gleisnummer: 3 Blatt")) << print.Out.toStdString();

    // -layout keeps each row's columns on one line and '-' sends the text to stdout; the row
    // pattern below relies on both.
    const TCliRun text = RunProgram(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_EQ(text.ExitCode, 0);
    const QString poster = QString::fromUtf8(text.Out);
    EXPECT_TRUE(poster.contains(QStringLiteral("Wagenreihungsplan")));
    EXPECT_TRUE(poster.contains(QStringLiteral("Karlsruhe Hbf")));

    // The expected trains come from the CLI's own dump of the same sample, not from a fixed list.
    const TCliRun dump = Cli({QStringLiteral("dump"), Sample});
    ASSERT_EQ(dump.ExitCode, 0);
    const QJsonArray tracks = QJsonDocument::fromJson(dump.Out).object()[QStringLiteral("tracks")].toArray();
    int trains = 0;
    for (const QJsonValue &track : tracks)
        for (const QJsonValue &train : track[QStringLiteral("trains")].toArray()) {
            ++trains;
            // The dump writes times with a dot and the poster with a colon, so for example '10.15'
            // becomes '10:15' before matching.
            const QString time = train[QStringLiteral("Time")].toString().replace(QLatin1Char('.'), QLatin1Char(':'));
            const QString type = train[QStringLiteral("Type")].toString().trimmed();
            const QString number = train[QStringLiteral("No")].toString().trimmed();
            // Time, type and number side by side on the row's line.
            const QRegularExpression row(QStringLiteral("(^|\\s)%1\\s+%2\\s+%3(\\s|$)")
                                             .arg(QRegularExpression::escape(time), QRegularExpression::escape(type),
                                                  QRegularExpression::escape(number)),
                                         QRegularExpression::MultilineOption);
            // Each field is escaped, so it matches literally. The boundaries (line start or
            // whitespace, whitespace or line end) stop a number such as '1234' from matching
            // inside '11234'.
            EXPECT_TRUE(row.match(poster).hasMatch())
                << time.toStdString() << " " << type.toStdString() << " " << number.toStdString();
        }
    // Trains are counted over every track of the dump, and each must be found on this one track's
    // poster. A lost row or a changed sample both show up here.
    EXPECT_EQ(trains, 45);

    QFile listFile(json);
    ASSERT_TRUE(listFile.open(QIODevice::ReadOnly));
    const QJsonObject list = QJsonDocument::fromJson(listFile.readAll()).object();
    EXPECT_EQ(list[QStringLiteral("track")].toString(), "ohne Gleisnummer");
    const QJsonArray sheets = list[QStringLiteral("sheets")].toArray();
    // The three sheets match the '3 Blatt' reported on stdout.
    ASSERT_EQ(sheets.size(), 3);
    // Only the first item of the first sheet is inspected: a text item with a four-element rect
    // and a font entry.
    const QJsonObject first = sheets[0].toObject()[QStringLiteral("items")].toArray()[0].toObject();
    EXPECT_EQ(first[QStringLiteral("kind")].toString(), "text");
    EXPECT_EQ(first[QStringLiteral("rect")].toArray().size(), 4);
    EXPECT_TRUE(first.contains(QStringLiteral("font")));
}

TEST_F(PrintCommand, AllWritesOnePdfPerTrack)
{
    const TCliRun print = Cli({QStringLiteral("print"), Sample, QStringLiteral("--all"), QStringLiteral("--pdf"),
                               Dir.filePath(QStringLiteral("plakat.pdf"))});
    ASSERT_EQ(print.ExitCode, 0) << print.Err.toStdString();
    // With --all, the --pdf name works as a stem. The track name is appended after a hyphen with
    // its space turned into an underscore, so plakat.pdf becomes plakat-ohne_Gleisnummer.pdf.
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("plakat-ohne_Gleisnummer.pdf"))));
    // No poster is written under the Zugspeicher name in this run.
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("plakat-Zugspeicher.pdf"))));
}

TEST_F(PrintCommand, FailuresEndWithACodeAndNoFile)
{
    const QString pdf = Dir.filePath(QStringLiteral("poster.pdf"));
    // An unknown track name ends with exit 1, and the message repeats the name as given.
    const TCliRun unknown = Cli({QStringLiteral("print"), Sample, QStringLiteral("--track"), QStringLiteral("Gleis 99"),
                                 QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(unknown.ExitCode, 1);
    EXPECT_TRUE(unknown.Err.contains(QStringLiteral("Gleis nicht gefunden: Gleis 99")));
    // The folder fehlt does not exist in Dir and the print does not create it, so the PDF cannot
    // be written and the run exits 1.
    const TCliRun unwritable =
        Cli({QStringLiteral("print"), Sample, QStringLiteral("--track"), QStringLiteral("ohne Gleisnummer"),
             QStringLiteral("--pdf"), Dir.filePath(QStringLiteral("fehlt/poster.pdf"))});
    EXPECT_EQ(unwritable.ExitCode, 1);
    EXPECT_TRUE(unwritable.Err.contains(QStringLiteral("PDF nicht geschrieben")));
    // Neither --track nor --all is given, which is a usage error. Its exit code 2 keeps it apart
    // from the run-time failures' 1.
    const TCliRun usage = Cli({QStringLiteral("print"), Sample, QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(usage.ExitCode, 2);
    // None of the three runs left poster.pdf behind, including the unknown-track run that named
    // this very path.
    EXPECT_FALSE(QFile::exists(pdf));
}

// A disk that fills up during the write: exit 1, the reason on one line,
// and the previous files as they were, with nothing left beside them.
TEST_F(PrintCommand, AFullDiskKeepsThePreviousPdfAndDisplayList)
{
    // Both outputs exist beforehand with known short contents, so any replacement or partial write
    // shows afterwards.
    const QString pdf = WriteFile(Dir, QStringLiteral("out/poster.pdf"), "ALT-PDF");
    const QString list = WriteFile(Dir, QStringLiteral("out/liste.json"), "ALT-JSON");
    const QStringList arguments{
        QStringLiteral("print"), Sample, QStringLiteral("--track"),        QStringLiteral("ohne Gleisnummer"),
        QStringLiteral("--pdf"), pdf,    QStringLiteral("--display-list"), list};
    {
        // The 8 KiB limit holds only inside this block. The run after the block has room again.
        const TFileSizeLimit fullDisk(8 * 1024);
        const TCliRun run = Cli(arguments);
        EXPECT_EQ(run.ExitCode, 1);
        // Each file that failed gets its own message naming its path, followed by ' (' and the
        // reason.
        EXPECT_TRUE(run.Err.contains(QStringLiteral("PDF nicht geschrieben: %1 (").arg(pdf))) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("Anzeigeliste nicht geschrieben: %1 (").arg(list)))
            << run.Err.toStdString();
        // The message also tells that an existing file of that name keeps its content.
        EXPECT_TRUE(run.Err.contains(QStringLiteral("Eine vorhandene Datei dieses Namens bleibt unverändert.")));
        // stdout stays empty, so no sheet count is reported for a print that failed.
        EXPECT_TRUE(run.Out.isEmpty()) << run.Out.constData();
    }
    EXPECT_EQ(ReadFileBytes(pdf), "ALT-PDF");
    EXPECT_EQ(ReadFileBytes(list), "ALT-JSON");
    EXPECT_EQ(
        FilesBesides(Dir.filePath(QStringLiteral("out")), {QStringLiteral("poster.pdf"), QStringLiteral("liste.json")}),
        QStringList());
    // With room the same call replaces both.
    const TCliRun run = Cli(arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The '%PDF' and '{' beginnings show that both files now hold real output and no longer the
    // ALT- placeholders.
    EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF"));
    EXPECT_TRUE(ReadFileBytes(list).startsWith("{"));
}

// The regional sample: locomotives laid out as the grid does, wagons in
// their class colours, the legend in the chosen languages.
TEST_F(PrintCommand, TheRegionalSampleDrawsLocomotivesWagonsAndATrilingualLegend)
{
    const QString regional =
        QDir(TestDataPath(QStringLiteral("../../examples"))).absoluteFilePath(QStringLiteral("musterstadt-regio.csv"));
    const QString json = Dir.filePath(QStringLiteral("liste.json"));
    // With --legende 4 the legend carries the texts checked below. The same call with 5 is refused
    // at the end of the test.
    const TCliRun print = Cli({QStringLiteral("print"), regional, QStringLiteral("--all"), QStringLiteral("--pdf"),
                               Dir.filePath(QStringLiteral("regio.pdf")), QStringLiteral("--display-list"), json,
                               QStringLiteral("--legende"), QStringLiteral("4")});
    ASSERT_EQ(print.ExitCode, 0) << print.Err.toStdString();
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Under --all the display list nests sheets inside tracks; only the first sheet of the first
    // track is examined.
    const QJsonArray items = QJsonDocument::fromJson(file.readAll())
                                 .object()[QStringLiteral("tracks")]
                                 .toArray()[0]
                                 .toObject()[QStringLiteral("sheets")]
                                 .toArray()[0]
                                 .toObject()[QStringLiteral("items")]
                                 .toArray();
    // texts gathers every item's text, whatever its name, for the legend checks.
    QStringList locos, texts;
    int bodies = 0, regioMarks = 0, doubleDecks = 0;
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        const QString name = item[QStringLiteral("name")].toString();
        if (name == QLatin1String("loco"))
            locos << item[QStringLiteral("text")].toString();
        // The comparison yields a bool that adds as 0 or 1, so each line counts the items with one
        // name.
        bodies += name == QLatin1String("wagonBody");
        regioMarks += name == QLatin1String("wagonRegioMark");
        doubleDecks += name == QLatin1String("wagonDoubleDeck");
        texts << item[QStringLiteral("text")].toString();
    }
    // One loco item per locomotive, in the order they are drawn, each carrying its text.
    EXPECT_EQ(locos, QStringList({"s", "s", "q", "r", "t", "v"}));
    // 19 wagons; the six long two-colour wagons in two halves each.
    EXPECT_EQ(bodies, 25);
    // Seven wagonRegioMark items are expected on this first sheet.
    EXPECT_EQ(regioMarks, 7);
    // Two double-deck wagons without number, each after a symbol: two bars each.
    EXPECT_EQ(doubleDecks, 4);
    // Legend lines are whole items, so the expected strings must match exactly, including the
    // leading space and the trailing ' / '.
    EXPECT_TRUE(texts.contains(QStringLiteral("Key to symbols / Légende")));
    EXPECT_TRUE(texts.contains(QStringLiteral(" 1. Klasse / ")));
    EXPECT_TRUE(texts.contains(QStringLiteral(" 1st class / ")));

    const TCliRun bad = Cli({QStringLiteral("print"), regional, QStringLiteral("--all"), QStringLiteral("--pdf"),
                             Dir.filePath(QStringLiteral("x.pdf")), QStringLiteral("--legende"), QStringLiteral("5")});
    // The value 5 is not accepted for --legende, so the run is a usage error with exit 2.
    EXPECT_EQ(bad.ExitCode, 2);
}

} // namespace

namespace {

// The sample is fit to hang: no warning, also with --preflight. Kept as
// configured, a white class digit on yellow is warned about, and with
// --preflight that fails the command (the PDF is written all the same).
TEST_F(PrintCommand, PreflightWarnsOnStderrAndFailsWithPreflight)
{
    const QString pdf = Dir.filePath(QStringLiteral("poster.pdf"));
    const QString json = Dir.filePath(QStringLiteral("liste.json"));
    const QStringList args = {
        QStringLiteral("print"), Sample, QStringLiteral("--track"),        QStringLiteral("ohne Gleisnummer"),
        QStringLiteral("--pdf"), pdf,    QStringLiteral("--display-list"), json};
    // The bundled configuration passes --preflight: exit 0 and no warning line on stderr.
    const TCliRun clean = Cli(args + QStringList{QStringLiteral("--preflight")});
    EXPECT_EQ(clean.ExitCode, 0) << clean.Err.toStdString();
    EXPECT_FALSE(clean.Err.contains(QStringLiteral("Warnung:"))) << clean.Err.toStdString();

    // Every text carries the ink of its glyphs; each of the three sheets says which it is.
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray sheets = QJsonDocument::fromJson(file.readAll()).object()[QStringLiteral("sheets")].toArray();
    ASSERT_EQ(sheets.size(), 3);
    QStringList numbers;
    for (const QJsonValue &sheet : sheets)
        for (const QJsonValue &value : sheet.toObject()[QStringLiteral("items")].toArray()) {
            const QJsonObject item = value.toObject();
            if (item[QStringLiteral("kind")].toString() != QLatin1String("text"))
                continue;
            // Only text items are checked; a missing or malformed ink gives a size other than 4,
            // and the failure message names the text.
            EXPECT_EQ(item[QStringLiteral("ink")].toArray().size(), 4)
                << item[QStringLiteral("text")].toString().toStdString();
            // Items named qrSheetNumber are collected in sheet order and must count up from 'Blatt
            // 1 von 3' to 'Blatt 3 von 3'.
            if (item[QStringLiteral("name")].toString() == QLatin1String("qrSheetNumber"))
                numbers << item[QStringLiteral("text")].toString();
        }
    EXPECT_EQ(numbers, QStringList({"Blatt 1 von 3", "Blatt 2 von 3", "Blatt 3 von 3"}));

    QByteArray ini = ReadFileBytes(Config);
    // Turning AutoTextContrast off in the copied ini brings the low-contrast class digit back. If
    // the bundled ini spelled that line differently, the replace would change nothing and the
    // warning check would fail.
    ini.replace("AutoTextContrast=1", "AutoTextContrast=0");
    WriteFile(Dir, QStringLiteral("Kantorix.ini"), ini);
    const TCliRun warned = Cli(args);
    // A warning alone still exits 0; only with --preflight does it fail the command.
    EXPECT_EQ(warned.ExitCode, 0) << warned.Err.toStdString();
    EXPECT_TRUE(
        warned.Err.contains(QStringLiteral("Warnung: Blatt 1: \"1\" hat zu wenig Kontrast zu seinem Grund (1,")))
        << warned.Err.toStdString();
    const TCliRun failed = Cli(args + QStringList{QStringLiteral("--preflight")});
    EXPECT_EQ(failed.ExitCode, 1);
    EXPECT_TRUE(QFile::exists(pdf));
}

// The location pin stands on the poster where it is given, and only there;
// a key whose text the configuration lacks is named, and counts with
// --preflight.
TEST_F(PrintCommand, StandortPinsThePosterAndAMissingLegendTextIsNamed)
{
    const QString pdf = Dir.filePath(QStringLiteral("poster.pdf"));
    const QString json = Dir.filePath(QStringLiteral("liste.json"));
    const QStringList args = {
        QStringLiteral("print"), Sample, QStringLiteral("--track"),        QStringLiteral("ohne Gleisnummer"),
        QStringLiteral("--pdf"), pdf,    QStringLiteral("--display-list"), json};
    // Reads the display list afresh on every call, so each check sees the file from the run just
    // before it. Item names from all sheets are flattened into one list.
    auto names = [&] {
        QStringList found;
        QFile file(json);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        for (const QJsonValue &sheet :
             QJsonDocument::fromJson(file.readAll()).object()[QStringLiteral("sheets")].toArray())
            for (const QJsonValue &value : sheet.toObject()[QStringLiteral("items")].toArray())
                found << value.toObject()[QStringLiteral("name")].toString();
        return found;
    };
    // --standort C places the pin; three sheets give three markers and three location texts.
    const TCliRun pinned = Cli(args + QStringList{QStringLiteral("--standort"), QStringLiteral("C")});
    ASSERT_EQ(pinned.ExitCode, 0) << pinned.Err.toStdString();
    EXPECT_EQ(names().count(QStringLiteral("standortMarker")), 3); // one per sheet
    EXPECT_EQ(names().count(QStringLiteral("qrlStandortText")), 3);
    // Without --standort the same track is printed again, and the rewritten display list must drop
    // both items.
    const TCliRun plain = Cli(args);
    ASSERT_EQ(plain.ExitCode, 0) << plain.Err.toStdString();
    EXPECT_EQ(names().count(QStringLiteral("standortMarker")), 0);
    EXPECT_EQ(names().count(QStringLiteral("qrlStandortText")), 0);
    // '7' is refused as a location, which is a usage error with exit 2.
    const TCliRun bad = Cli(args + QStringList{QStringLiteral("--standort"), QStringLiteral("7")});
    EXPECT_EQ(bad.ExitCode, 2);

    QByteArray ini = ReadFileBytes(Config);
    // Removes the f_klein line together with the CRLF before it, leaving symbol 'f' without a
    // legend text. The match relies on the copied ini using CRLF line ends.
    ini.replace("\r\nf_klein=Nichtraucher", "");
    WriteFile(Dir, QStringLiteral("Kantorix.ini"), ini);
    const TCliRun missing = Cli(args + QStringList{QStringLiteral("--preflight")});
    EXPECT_EQ(missing.ExitCode, 1);
    // The missing legend text is named exactly once, not once per sheet.
    EXPECT_EQ(missing.Err.count(QStringLiteral("Warnung: Symbol 'f' hat keinen Legendentext\n")), 1)
        << missing.Err.toStdString();
}

} // namespace
