// Runs the built tavolex-cli on the sample exports and checks what it prints.
#include "clirun.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs dump on a sample and returns the root object. Its checks are EXPECTs, so after a failed run
// or bad JSON the caller gets an empty object and its own checks fail too.
QJsonObject Dump(const QString &example)
{
    const TCliRun run = RunCli({QStringLiteral("dump"), ExamplePath(example)});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(run.Out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return json.object();
}

// Lists a train's objects in order: the number for a wagon and the type for anything else, such as
// a loco symbol. A train of loco q, wagons 11 to 17 and loco r gives "q 11 12 13 14 15 16 17 r".
QString Objects(const QJsonObject &train)
{
    QStringList codes;
    for (const QJsonValue &w : train[QStringLiteral("waggons")].toArray())
        codes << (w[QStringLiteral("IsWaggon")].toBool() ? w[QStringLiteral("No")].toString()
                                                         : w[QStringLiteral("Type")].toString());
    return codes.join(QLatin1Char(' '));
}

TEST(DumpCommand, PrintsTheStationSampleAsJson)
{
    const QJsonObject root = Dump(QStringLiteral("karlsruhe-hbf.csv"));
    // The first track is Zugspeicher and stays empty; every train of this sample sits on the
    // second track, which has no number.
    const QJsonArray tracks = root[QStringLiteral("tracks")].toArray();
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[0][QStringLiteral("No")].toString(), "Zugspeicher");
    EXPECT_TRUE(tracks[0][QStringLiteral("trains")].toArray().isEmpty());
    const QJsonObject track = tracks[1].toObject();
    EXPECT_EQ(track[QStringLiteral("No")].toString(), "ohne Gleisnummer");
    EXPECT_EQ(track[QStringLiteral("Reference")].toString(), " A   B   C   D   E   F");
    // Row1 is a semicolon list whose third field, index 2, is the station name. Row2 is the sector
    // row, with A at field 6 and then one letter every four fields.
    EXPECT_EQ(track[QStringLiteral("Row1")].toString().section(';', 2, 2), "Karlsruhe Hbf");
    EXPECT_EQ(track[QStringLiteral("Row2")].toString(), ";;;;;;A;;;;B;;;;C;;;;D;;;;E;;;;F;;;");
    const QJsonArray trains = track[QStringLiteral("trains")].toArray();
    ASSERT_EQ(trains.size(), 45);

    const QJsonObject first = trains[0].toObject();
    EXPECT_EQ(first[QStringLiteral("ImportMark")].toString(), "1");
    EXPECT_EQ(first[QStringLiteral("Time")].toString(), "05.58");
    EXPECT_EQ(first[QStringLiteral("Type")].toString(), "ICE");
    EXPECT_EQ(first[QStringLiteral("No")].toString(), "571");
    // Remark lines keep their newline, the last one included.
    EXPECT_EQ(first[QStringLiteral("Anno")].toString(), "Mo – Sa\n");
    EXPECT_EQ(first[QStringLiteral("Dest")].toString(), "Berlin Ostbahnhof");
    EXPECT_EQ(first[QStringLiteral("DestVia")].toArray(),
              QJsonArray({"Mannheim Hbf", "Frankfurt (Main) Hbf", "Kassel-Wilhelmshöhe", "Berlin Hbf"}));
    // TrainTypeIndex and SecondDestination are checked only for their JSON kind, not their value.
    EXPECT_TRUE(first[QStringLiteral("TrainTypeIndex")].isDouble());
    EXPECT_EQ(first[QStringLiteral("TrainBeginIndex")].toInt(), 7);
    EXPECT_EQ(first[QStringLiteral("TrainAlignment")].toInt(), -1);
    EXPECT_TRUE(first[QStringLiteral("SecondDestination")].isBool());
    EXPECT_EQ(Objects(first), "q 11 12 13 14 15 16 17 r");
    const QJsonObject wagon = first[QStringLiteral("waggons")][1].toObject();
    EXPECT_EQ(wagon[QStringLiteral("Type")].toString(), "1. K");
    EXPECT_EQ(wagon[QStringLiteral("Symbols")].toString(), "Gnf");
    EXPECT_EQ(wagon[QStringLiteral("Length")].toInt(), 2);
    // toBool(true) defaults to true, so a missing UseLimitation fails this check just as a true
    // one does.
    EXPECT_EQ(wagon[QStringLiteral("UseLimitation")].toBool(true), false);

    // Named train with two remark lines; a wagon with its own destination.
    const QJsonObject ec = trains[3].toObject();
    EXPECT_EQ(ec[QStringLiteral("Name")].toString(), "Tiziano");
    EXPECT_EQ(ec[QStringLiteral("Anno")].toString(), "Bordrestaurant\nab Basel SBB nur 2. Kl\n");
    EXPECT_EQ(ec[QStringLiteral("waggons")][5][QStringLiteral("DiffDest")].toString(), "Zürich HB");

    // The TGV gets the narrow width variant on every object, the ICE not.
    const QJsonObject tgv = trains[1].toObject();
    ASSERT_EQ(tgv[QStringLiteral("Type")].toString(), "TGV");
    for (const QJsonValue &w : tgv[QStringLiteral("waggons")].toArray())
        EXPECT_EQ(w[QStringLiteral("DiffWidthIndex")].toInt(), 1);
    // The ICE's first object keeps variant 0.
    EXPECT_EQ(first[QStringLiteral("waggons")][0][QStringLiteral("DiffWidthIndex")].toInt(), 0);

    // Coupled sets: the export's t v stands for v t; wagons behind t and v are short.
    const QJsonObject coupled = trains[8].toObject();
    EXPECT_EQ(coupled[QStringLiteral("No")].toString(), "73");
    EXPECT_EQ(Objects(coupled), "t 31 32 33 v t 38 37 36 v");
    // In this train the wagon right after each t has length 1, and the next one is back to 2: see
    // 31 at index 1 and 38 at index 6, against 37 at index 7.
    EXPECT_EQ(coupled[QStringLiteral("waggons")][1][QStringLiteral("Length")].toInt(), 1);
    EXPECT_EQ(coupled[QStringLiteral("waggons")][6][QStringLiteral("Length")].toInt(), 1);
    EXPECT_EQ(coupled[QStringLiteral("waggons")][7][QStringLiteral("Length")].toInt(), 2);
}

TEST(DumpCommand, SummaryNamesStationAndCounts)
{
    const TCliRun run =
        RunCli({QStringLiteral("dump"), ExamplePath(QStringLiteral("karlsruhe-hbf.csv")), QStringLiteral("--summary")});
    EXPECT_EQ(run.ExitCode, 0);
    // Objekte counts wagons and loco symbols together: 196 + 72 = 268.
    EXPECT_EQ(QString::fromUtf8(run.Out),
              "Rohdaten: karlsruhe-hbf.csv\n"
              "Bahnhof: Karlsruhe Hbf\n"
              "Züge: 45\n"
              "Objekte: 268\n"
              "Wagen: 196\n"
              "Loksymbole: 72\n");
}

// trains is the count on the second track. lastTrainObjects is the Objects text of its last train,
// or null to skip that check.
struct EdgeCase {
    const char *file;
    int trains;
    const char *lastTrainObjects;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const EdgeCase &Case, std::ostream *Out) { *Out << Case.file; }

class DumpEdgeTest : public ::testing::TestWithParam<EdgeCase> { };

TEST_P(DumpEdgeTest, ImportsWhatTheFileHolds)
{
    const EdgeCase c = GetParam();
    // The edge samples sit in the edge folder below the examples, and each must still give two
    // tracks.
    const QJsonArray tracks = Dump(QStringLiteral("edge/") + c.file)[QStringLiteral("tracks")].toArray();
    ASSERT_EQ(tracks.size(), 2);
    const QJsonArray trains = tracks[1][QStringLiteral("trains")].toArray();
    ASSERT_EQ(trains.size(), c.trains);
    if (c.lastTrainObjects) {
        EXPECT_EQ(Objects(trains.last().toObject()), c.lastTrainObjects);
    }
}

// LF line ends and trailing empty lines import the same two trains, while a missing end word, a
// cut-off file and too few cells still yield one train. In end-word-cell the last object has an
// empty code, so Objects ends in a space after "1".
INSTANTIATE_TEST_SUITE_P(Samples, DumpEdgeTest,
                         ::testing::Values(EdgeCase{"lf-line-ends.csv", 2, "t 21 22 23 24 25 26 v 27"},
                                           EdgeCase{"trailing-empty-lines.csv", 2, "t 21 22 23 24 25 26 v 27"},
                                           EdgeCase{"missing-end.csv", 1, nullptr},
                                           EdgeCase{"truncated.csv", 1, nullptr}, EdgeCase{"few-cells.csv", 1, nullptr},
                                           EdgeCase{"unquoted-locos.csv", 1, "1 2 q 3 t 4 s"},
                                           EdgeCase{"end-word-cell.csv", 1, "s 1 "}),
                         [](const ::testing::TestParamInfo<EdgeCase> &info) { return CaseName(info.param.file); });

// A file without a train is a failure of the command, with the program's message.
class NoTrainCliTest : public ::testing::TestWithParam<const char *> { };

TEST_P(NoTrainCliTest, FailsWithTheMessage)
{
    // Both dump and cells must fail on a file without trains rather than print an empty document.
    for (const char *command : {"dump", "cells"}) {
        const TCliRun run = RunCli({QString::fromLatin1(command), ExamplePath(QStringLiteral("edge/") + GetParam())});
        SCOPED_TRACE(command);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_TRUE(run.Err.contains(QStringLiteral("Information: Die Datei enthält keine Züge.")))
            << run.Err.toStdString();
    }
}

// A file with only the header lines and an empty file both count as holding no trains.
INSTANTIATE_TEST_SUITE_P(Samples, NoTrainCliTest, ::testing::Values("header-only.csv", "empty.csv"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return CaseName(info.param); });

TEST(DumpCommand, MissingFileFailsWithAGermanMessage)
{
    QTemporaryDir dir;
    const TCliRun run = RunCli({QStringLiteral("dump"), dir.filePath(QStringLiteral("fehlt.csv"))});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Out.isEmpty());
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Datei nicht gefunden: ") + dir.filePath(QStringLiteral("fehlt.csv"))))
        << run.Err.toStdString();
}

TEST(DumpCommand, UnreadableFileFailsWithTheWarning)
{
    QTemporaryDir dir;
    // A directory passed as the data file cannot be opened, so the run ends with the open warning
    // and its code.
    const TCliRun run = RunCli({QStringLiteral("dump"), dir.path()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Out.isEmpty());
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Warnung: Fehler beim Öffenen der Rohdaten (OV-0010)!")))
        << run.Err.toStdString();
}

TEST(DumpCommand, AnEndlessFileIsRefusedUnread)
{
    // /dev/zero never ends, so the command must stop with the 64 MB warning instead of reading on.
    const TCliRun run = RunCli({QStringLiteral("dump"), QStringLiteral("/dev/zero")});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Out.isEmpty());
    EXPECT_TRUE(
        run.Err.contains(QStringLiteral("Warnung: Die Rohdatei ist größer als 64 MB und wird nicht eingelesen!")))
        << run.Err.toStdString();
}

// A record of more objects than any train has is imported, with a warning
// that names the train.
TEST(DumpCommand, AnImplausiblyLongTrainIsNamed)
{
    QTemporaryDir dir;
    // A record: mark, time, type and number, remarks, destination, then one
    // cell per object; the last cell is ended by the end word.
    const auto record = [](const QByteArray &number, int objects) {
        // Cells are quoted and may hold CRLF inside. The head cells carry the mark, time, type
        // with number, a remark and the destination; the object cells follow.
        QByteArray text = "\"1\";'06.04';\"RE\r\n" + number + "\r\n\";\"|Mo - Fr\r\n\";\"Offenburg|RO\r\nAchern\r\n\";";
        // objects - 1 plain cells plus the closing one give exactly objects cells: 100 for 4711
        // and 101 for 4712.
        for (int i = 1; i < objects; ++i)
            text += "\"he\r\nh. Kl " + QByteArray::number(i) + "\r\n\";";
        return text + "\"he\r\nh. Kl 0\r\nZugende\r\n";
    };
    // Two header lines: the title row with the station name in its third field, then a sector row.
    const QByteArray head = "Wagenreihungsplan;Jahresfahrplan 2027;Musterstadt Hbf;x;y\r\n;;;;;;A;;;;B\r\n";
    const QString file = WriteFile(dir, QStringLiteral("lang.csv"), head + record("4711", 100) + record("4712", 101));
    const TCliRun run = RunCli({QStringLiteral("dump"), file, QStringLiteral("--summary")});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // Only 4712 is named. The limit is "more than 100", so 100 objects pass without a warning, and
    // the warning is the whole of stderr.
    EXPECT_EQ(run.Err,
              QStringLiteral("Warnung: Die Rohdaten enthalten Züge mit mehr als 100 Objekten, bitte prüfen: "
                             "Zug RE 4712 hat 101 Objekte.\n"));
}

TEST(DumpCommand, HelpExplainsDump)
{
    const TCliRun run = RunCli({QStringLiteral("--help")});
    EXPECT_EQ(run.ExitCode, 0);
    // The help lists dump with its file and the optional summary switch.
    EXPECT_TRUE(run.Out.contains("dump DATEI [--summary]"));
}

} // namespace
