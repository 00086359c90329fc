// The transfer-file commands of tavolex-cli: convert, validate, and dump of a
// transfer file.
#include "clirun.h"
#include "fulldisk.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Resolved once when the file is loaded, through ExamplePath; the convert and dump tests all start
// from this sample.
const QString Sample = ExamplePath(QStringLiteral("karlsruhe-hbf.csv"));

// Sums the lengths of every track's trains array; a dump without tracks, or one that failed to
// parse, gives 0.
int TrainCount(const QJsonObject &dump)
{
    int trains = 0;
    for (const QJsonValue &track : dump[QStringLiteral("tracks")].toArray())
        trains += track.toObject()[QStringLiteral("trains")].toArray().size();
    return trains;
}

TEST(TransferCli, ConvertValidateAndDumpTheSample)
{
    QTemporaryDir dir;
    // The subfolder neu does not exist yet. Convert creates it and also writes tavoform.xsd beside
    // the XML.
    const QString out = dir.filePath(QStringLiteral("neu/karlsruhe.xml"));
    const TCliRun convert = RunCli({QStringLiteral("convert"), Sample, out});
    ASSERT_EQ(convert.ExitCode, 0) << convert.Err.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("neu/tavoform.xsd"))).isFile());

    const TCliRun validate = RunCli({QStringLiteral("validate"), out});
    EXPECT_EQ(validate.ExitCode, 0) << validate.Out.constData();
    // The path in the message uses native separators, so the comparison holds on Windows as well.
    EXPECT_EQ(validate.Out, QDir::toNativeSeparators(out).toUtf8() + ": gültig\n");

    // The dumps of the raw CSV and of its transfer file are compared. The transfer adds a showcase
    // section, has two tracks and keeps the same number of trains.
    const TCliRun raw = RunCli({QStringLiteral("dump"), Sample});
    const TCliRun transfer = RunCli({QStringLiteral("dump"), out});
    ASSERT_EQ(transfer.ExitCode, 0) << transfer.Err.toStdString();
    const QJsonObject rawJson = QJsonDocument::fromJson(raw.Out).object();
    const QJsonObject json = QJsonDocument::fromJson(transfer.Out).object();
    EXPECT_FALSE(rawJson.contains(QStringLiteral("showcase")));
    EXPECT_EQ(json[QStringLiteral("showcase")].toObject()[QStringLiteral("StationName")].toString(), "Karlsruhe Hbf");
    EXPECT_EQ(json[QStringLiteral("tracks")].toArray().size(), 2);
    // The count must be greater than zero first, so two empty dumps cannot pass as equal.
    EXPECT_GT(TrainCount(json), 0);
    EXPECT_EQ(TrainCount(json), TrainCount(rawJson));

    const TCliRun summary = RunCli({QStringLiteral("dump"), out, QStringLiteral("--summary")});
    // The summary names the file by its name only, not its full path.
    EXPECT_TRUE(summary.Out.startsWith("Transferdaten: karlsruhe.xml\nBahnhof: Karlsruhe Hbf\n"))
        << summary.Out.constData();

    // And back again: a transfer file converts as well.
    const TCliRun again = RunCli({QStringLiteral("convert"), out, dir.filePath(QStringLiteral("wieder.xml"))});
    EXPECT_EQ(again.ExitCode, 0) << again.Err.toStdString();
    // Converting the transfer file again yields the same bytes, so the XML round-trips unchanged.
    EXPECT_EQ(ReadFileBytes(dir.filePath(QStringLiteral("wieder.xml"))), ReadFileBytes(out));
}

TEST(TransferCli, ConvertFailuresGiveTheGermanMessage)
{
    QTemporaryDir dir;
    // A folder named ordner.xml stands where the output file should go.
    QDir().mkpath(dir.filePath(QStringLiteral("ordner.xml")));
    struct Case {
        const char *name;
        QStringList arguments;
        const char *message;
    } cases[] = {
        {"missing input", {"convert", dir.filePath("fehlt.csv"), dir.filePath("a.xml")}, "Datei nicht gefunden: "},
        {"target is a folder",
         {"convert", Sample, dir.filePath("ordner.xml")},
         "Fehler: Anlegen der XML-Daten fehlgeschlagen !"},
    };
    for (const Case &c : cases) {
        // SCOPED_TRACE labels any failure with the case name.
        SCOPED_TRACE(c.name);
        const TCliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.ExitCode, 1);
        // Only containment is checked, so text after the expected part, such as a path, may
        // follow.
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.message))) << run.Err.toStdString();
    }
}

// Each failure of convert is one German line on stderr, with the folder or
// file it concerns; nothing of Qt's own warnings.
TEST(TransferCli, ConvertFailuresAreOneGermanLineEach)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        QStringList arguments;
        int exitCode;
        QString err;
    } cases[] = {
        {"empty output name",
         {"convert", Sample, ""},
         2,
         "Fehler: Keine Ausgabedatei angegeben: tavolex-cli convert EINGABE AUSGABE.xml\n"},
        {"blank output name",
         {"convert", Sample, "  "},
         2,
         "Fehler: Keine Ausgabedatei angegeben: tavolex-cli convert EINGABE AUSGABE.xml\n"},
        {"folder that cannot be made",
         {"convert", Sample, "/proc/self/neu/a.xml"},
         1,
         "Fehler: ACHTUNG: XML kann nicht gespeichert werden. Schema Datei konnte nicht erstellt werden ! "
         "Der Ordner /proc/self/neu kann nicht angelegt werden.\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TCliRun run = RunCli(c.arguments);
        // Empty and blank output names are usage errors (2); a folder that cannot be created is a
        // run-time failure (1).
        EXPECT_EQ(run.ExitCode, c.exitCode);
        // stderr must equal the whole expected text, so any extra line, such as a Qt warning,
        // fails the case.
        EXPECT_EQ(run.Err, c.err);
    }
}

// A disk that fills up during the save keeps the previous transfer file and
// says so.
TEST(TransferCli, AFullDiskKeepsThePreviousTransferFile)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("bahnhof.xml"));
    // A first convert with room leaves the previous file whose bytes must survive.
    ASSERT_EQ(RunCli({QStringLiteral("convert"), Sample, out}).ExitCode, 0);
    const QByteArray before = ReadFileBytes(out);
    const TCliRun run = [&] {
        // The limit is half of the previous file's size; a 10000-byte file gives a 5000-byte cap,
        // so the new save cannot finish. The limit ends when the lambda returns.
        const TFileSizeLimit fullDisk(before.size() / 2);
        return RunCli({QStringLiteral("convert"), Sample, out});
    }();
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.startsWith(QStringLiteral("Fehler: Speichern der XML-Daten fehlgeschlagen !")))
        << run.Err.toStdString();
    EXPECT_TRUE(run.Err.endsWith(QStringLiteral("Die bisherige Datei ist unverändert erhalten.\n")))
        << run.Err.toStdString();
    // Exactly one newline, so the failure and the note about the kept file form a single line.
    EXPECT_EQ(run.Err.count(QLatin1Char('\n')), 1);
    EXPECT_EQ(ReadFileBytes(out), before);
    // Only the XML and its schema remain in the folder; no temporary file is left beside them.
    EXPECT_EQ(FilesBesides(dir.path(), {QStringLiteral("bahnhof.xml"), QStringLiteral("tavoform.xsd")}), QStringList());
}

TEST(TransferCli, ValidatePrintsEachErrorWithItsLine)
{
    QTemporaryDir dir;
    const QString file =
        WriteFile(dir, QStringLiteral("t.xml"),
                  "<?xml version=\"1.0\"?>\n<Header>\n<STRUCTUREDATEN_0>\n<TRACK><TRAIN><GridRow>x</GridRow>"
                  "</TRAIN></TRACK>\n<Bogus/>\n</STRUCTUREDATEN_0>\n</Header>\n");
    const QString schema = ResourcePath(QStringLiteral("tavoform.xsd"));
    const TCliRun run = RunCli({QStringLiteral("validate"), file, QStringLiteral("--schema"), schema});
    EXPECT_EQ(run.ExitCode, 1);
    // Empty parts are dropped, so the trailing newline gives no third entry.
    const QStringList lines = QString::fromUtf8(run.Out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.Out.constData();
    EXPECT_EQ(lines[0], QDir::toNativeSeparators(file)
                            + ": Zeile 4: Die Datei entspricht nicht dem XML-Schema (Element „GridRow“: der Wert ist "
                              "hier nicht zulässig)");
    EXPECT_EQ(lines[1], QDir::toNativeSeparators(file)
                            + ": Zeile 5: Die Datei entspricht nicht dem XML-Schema (Element „Bogus“: das Element "
                              "ist an dieser Stelle nicht erlaubt)");

    // Without --schema the program's own schema checks; one beside the file
    // that differs is named, not used.
    WriteFile(dir, QStringLiteral("tavoform.xsd"), "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>");
    // The minimal schema beside the file differs from the program's, so the first line names it as
    // not used. The Bogus error shows that the program's full schema still did the checking.
    const TCliRun own = RunCli({QStringLiteral("validate"), file});
    EXPECT_EQ(own.ExitCode, 1);
    EXPECT_TRUE(own.Out.startsWith(QDir::toNativeSeparators(file).toUtf8()
                                   + ": tavoform.xsd neben der Datei weicht ab; geprüft wurde gegen das Schema des "
                                     "Programms.\n"))
        << own.Out.constData();
    EXPECT_TRUE(own.Out.contains("Element „Bogus“")) << own.Out.constData();
}

TEST(TransferCli, DumpRefusesANewerFile)
{
    QTemporaryDir dir;
    const QString file = WriteFile(dir, QStringLiteral("neu.xml"),
                                   "<?xml version=\"1.0\"?>\n<Header><STRUCTUREDATEN_0><Version>3.0.0.0</Version>"
                                   "<TRACK><No>1</No></TRACK></STRUCTUREDATEN_0></Header>\n");
    const TCliRun run = RunCli({QStringLiteral("dump"), file});
    EXPECT_EQ(run.ExitCode, 1);
    // stdout stays empty, so a refused file gives no partial dump.
    EXPECT_TRUE(run.Out.isEmpty());
    EXPECT_TRUE(run.Err.contains(
        QStringLiteral("Die Datei benötigt eine aktuellere TAVO-Version um bearbeitet werden zu können !")))
        << run.Err.toStdString();
}

} // namespace
