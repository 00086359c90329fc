/*
 * Tests LoadRawData and ParseRawData, which read a station's raw export into trains on a catch-all
 * track. The export has two header rows followed by records of quoted cells that end with
 * "Zugende". The fixture gives a TOVMain two train types and width settings and holds a
 * TScriptedDialogs, whose Boxes list the tests read to see which messages were shown. Cases cover
 * fixture files, records written inline, the lower-level SplitRecord and BuildTrain, broken and
 * train-less files, sharing of equal texts, and telling UTF-8 from Windows-1252.
 */
#include "model/ovmain.h"
#include "model/scripteddialogs.h"
#include "model/textcodec.h"
#include "testsupport.h"

#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The two header rows, each ending in CRLF. The second is the section row that reappears as the
// track's Row2.
const QByteArray Header =
    "Wagenreihungsplan;Jahresfahrplan 2027;Teststadt Hbf;\r\n;;;;;;A;;;;B;;;;C;;;;D;;;;E;;;;F;;;\r\n";

// A TOVMain with the two train types the fixtures use and the default widths
// of the bundled configuration; no configuration file is needed.
class RawImportTest : public ::testing::Test {
protected:
    RawImportTest() : Main(Dir.filePath(QStringLiteral("Kantorix.ini")))
    {
        // Each entry holds an index, a code, a full name and widths; the TGV checks below show its
        // long wagon width 18.4, short wagon width 9.4 and short splitter 1.5 being taken over.
        Main.TrainTypes = {
            {11, QStringLiteral("ICE"), QStringLiteral("InterCityExpress"), 26.4, 13.2, 2.0, 4.0},
            {8, QStringLiteral("TGV"), QStringLiteral("Train à Grande Vitesse"), 18.4, 9.4, 1.5, 3.0},
        };
        // Trains whose type is not listed, such as ALX, get these widths and splitters.
        Main.Settings.Reals = {{QStringLiteral("SIZE_Wagon_Long_WIDTH"), 26.4},
                               {QStringLiteral("SIZE_Wagon_Short_WIDTH"), 13.2},
                               {QStringLiteral("TRAINSPLITTER_SHORT"), 2.0},
                               {QStringLiteral("TRAINSPLITTER_LONG"), 4.0}};
    }

    bool Load(const QString &fixture) { return Main.LoadRawData(TestDataPath(QStringLiteral("raw/") + fixture)); }
    // Imports a file of the header and `records` (UTF-8 here, written as Windows-1252).
    bool LoadText(const QString &records)
    {
        // The records are written in UTF-8 in the source and turned into Windows-1252, so the
        // importer reads them as it would read an export.
        return Main.LoadRawData(WriteFile(Dir, QStringLiteral("raw.csv"), Header + ToWindows1252(records)));
    }
    // Dereferences CurrentTrack, so it is only for use after a load that set it.
    const TOwnedList<TOVTrain> &Trains() const { return Main.CurrentTrack->Trains; }
    const TOVTrain &Train(int i) const { return *Trains()[i]; }

    // Members are built in declaration order, and Main's constructor argument uses Dir's path, so
    // Dir has to come before Main.
    QTemporaryDir Dir;
    TScriptedDialogs Boxes;
    TOVMain Main;
};

// Views of `texts`, which must outlive them.
QList<QStringView> Views(const QStringList &texts)
{
    // A temporary list passed as Views({...}) inside one call lives until that call's full
    // expression ends.
    return QList<QStringView>(texts.cbegin(), texts.cend());
}

QStringList Texts(const QList<QStringView> &views)
{
    QStringList texts;
    for (QStringView view : views)
        texts.append(view.toString());
    return texts;
}

// "q" for a locomotive symbol, "Type/No/Length/Symbols/DiffDest" for a wagon.
QString Describe(const TOVTrain &train)
{
    // A locomotive symbol shows its length only when it is non-zero, so "v" stays "v". A wagon
    // shows every field, with empty ones as adjacent slashes: "1. K/11/1//" has no symbols and no
    // different destination.
    QStringList objects;
    for (const TOVWaggon *w : train.Waggons) {
        if (!w->IsWaggon)
            objects << w->Type + (w->Length != 0 ? QStringLiteral("/%1").arg(w->Length) : QString());
        else
            objects << QStringLiteral("%1/%2/%3/%4/%5").arg(w->Type, w->No).arg(w->Length).arg(w->Symbols, w->DiffDest);
    }
    return objects.join(QStringLiteral(" "));
}

TEST_F(RawImportTest, ImportsEveryRecordIntoTheCatchAllTrack)
{
    // station.csv loads without any message.
    ASSERT_TRUE(Load("station.csv"));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());

    const auto &tracks = Main.DataSet.Tracks();
    // The store stays first. The import adds one catch-all track, which becomes current and has
    // its last train selected.
    ASSERT_EQ(tracks.Count(), 2);
    EXPECT_EQ(tracks[0], Main.DataSet.TrainStore());
    EXPECT_EQ(tracks[1], Main.CurrentTrack);
    const TOVTrack &track = *Main.CurrentTrack;
    EXPECT_EQ(track.No, "ohne Gleisnummer");
    EXPECT_EQ(
        track.Row1,
        "Wagenreihungsplan;Jahresfahrplan 2027;Teststadt Hbf;gültig vom 13.12.2026 bis 11.12.2027;Stand 02.11.2026");
    EXPECT_EQ(track.Row2, ";;;;;;A;;;;B;;;;C;;;;D;;;;E;;;;F;;;");
    EXPECT_EQ(track.Reference, " A   B   C   D   E   F");
    EXPECT_EQ(Main.RawHeader1, track.Row1);
    EXPECT_EQ(Main.RawHeader2, track.Row2);
    // RawLines keeps the file's lines for a later ParseRawData, which the bad-file tests use.
    EXPECT_EQ(Main.RawLines.size(), 29);
    ASSERT_EQ(track.Trains.Count(), 3);
    EXPECT_EQ(track.CurrentTrain, track.Trains[2]);

    const TOVTrain &ice = Train(0);
    EXPECT_EQ(ice.ImportMark, "0"); // no digits before the record's start sequence
    EXPECT_EQ(ice.Time, "06.12");
    EXPECT_EQ(ice.Type, "ICE");
    EXPECT_EQ(ice.No, "599");
    // ICE is listed in TrainTypes, so its index comes from there.
    EXPECT_EQ(ice.TrainTypeIndex, 11);
    EXPECT_EQ(ice.Name, "Karwendel");
    EXPECT_EQ(ice.Anno, "Mo – Fr\nnicht 24. Dez.\n");
    EXPECT_EQ(ice.AnnoRawData, ice.Anno);
    EXPECT_EQ(ice.Dest, "Berlin");
    EXPECT_EQ(ice.DestVia, QStringList({"Hannover", "Hamm"}));
    for (const QString &field : {ice.Type2, ice.No2, ice.Type3, ice.No3, ice.Type4, ice.No4, ice.LH})
        EXPECT_TRUE(field.isEmpty());
    EXPECT_EQ(ice.TrainBeginIndex, 7);
    EXPECT_EQ(ice.TrainAlignment, -1);
    // t and the wagon behind it; q t written by the export stands for v q.
    EXPECT_EQ(Describe(ice), "t 1. K/11/1// 2. K/12/2/fk/ v q 2. K/13/2/fh/Zürich HB v 2. K/14/1//");
    // The last object is the current one after the import.
    EXPECT_EQ(ice.CurrentWaggon, ice.Waggons.Last());
    for (const TOVWaggon *w : ice.Waggons) {
        // ICE takes the wide widths and no narrow variant.
        EXPECT_EQ(w->DiffWidthIndex, 0);
        EXPECT_EQ(w->LongWidth, 26.4);
        EXPECT_EQ(w->ShortWidth, 13.2);
        EXPECT_TRUE(w->SymbolsRegio.isEmpty());
    }

    const TOVTrain &tgv = Train(1);
    EXPECT_EQ(tgv.ImportMark, "12");
    EXPECT_EQ(tgv.Name, "");
    EXPECT_EQ(tgv.Anno, "");
    EXPECT_EQ(tgv.Dest, "Paris Est");
    EXPECT_EQ(tgv.DestVia, QStringList({"Strasbourg"}));
    EXPECT_EQ(tgv.TrainTypeIndex, 8);
    EXPECT_EQ(tgv.LongWaggonWidth, 18.4);
    EXPECT_EQ(tgv.ShortSplitterWidth, 1.5);
    // Only TGV wagons get DiffWidthIndex 1 and the TGV widths.
    EXPECT_EQ(Describe(tgv), "q 8. K/4/2/A/ r");
    for (const TOVWaggon *w : tgv.Waggons) {
        EXPECT_EQ(w->DiffWidthIndex, 1);
        EXPECT_EQ(w->LongWidth, 18.4);
        EXPECT_EQ(w->ShortWidth, 9.4);
    }

    const TOVTrain &other = Train(2);
    EXPECT_EQ(other.ImportMark, "3");
    EXPECT_EQ(other.Type, "ALX");
    // ALX is not among the TrainTypes, so it gets index -1 and its widths and splitters from
    // Settings.
    EXPECT_EQ(other.TrainTypeIndex, -1);
    EXPECT_EQ(other.Anno, "Zuschlag 4,50 €\n"); // 0x80 is the euro sign in Windows-1252
    EXPECT_EQ(other.Dest, "Lindau-Reutin");
    EXPECT_TRUE(other.DestVia.isEmpty());
    EXPECT_EQ(other.LongWaggonWidth, 26.4);
    EXPECT_EQ(other.ShortWaggonWidth, 13.2);
    EXPECT_EQ(other.ShortSplitterWidth, 2.0);
    EXPECT_EQ(other.LongSplitterWidth, 4.0);
    EXPECT_EQ(Describe(other), "s h. K/1/2// i. K/2/2//");
}

// CRLF in station.csv, LF in station-lf.csv and extra empty lines at the end must all give the
// same trains. Each train is reduced to one string of its fields and objects.
TEST_F(RawImportTest, LineEndsAndTrailingLinesDoNotChangeTheTrains)
{
    ASSERT_TRUE(Load("station.csv"));
    QStringList reference;
    for (const TOVTrain *t : Trains())
        reference << t->Time + t->Type + t->No + t->Name + t->Anno + t->Dest + t->DestVia.join('/') + Describe(*t);
    for (const char *fixture : {"station-lf.csv", "trailing-empty-lines.csv"}) {
        SCOPED_TRACE(fixture);
        ASSERT_TRUE(Load(fixture));
        QStringList trains;
        for (const TOVTrain *t : Trains())
            trains << t->Time + t->Type + t->No + t->Name + t->Anno + t->Dest + t->DestVia.join('/') + Describe(*t);
        EXPECT_EQ(trains, reference);
        // Each load replaces the catch-all track instead of adding another.
        EXPECT_EQ(Main.DataSet.Tracks().Count(), 2);
    }
}

// One record in the export's form: multi-line cells end every line with a
// line break and close on the next line; "Zugende" follows the last cell.
struct RecordCase {
    const char *name;
    const char *record;
    // via is DestVia joined with "/", and objects is the text Describe gives.
    const char *type, *no, *trainName, *anno, *dest, *via, *objects;
};

void PrintTo(const RecordCase &Case, std::ostream *Out) { *Out << Case.name; }

class RecordTest : public RawImportTest, public ::testing::WithParamInterface<RecordCase> { };

// Each record is written behind Header in Windows-1252 and must give exactly one train.
TEST_P(RecordTest, BuildsTheTrain)
{
    const RecordCase c = GetParam();
    ASSERT_TRUE(LoadText(QString::fromUtf8(c.record)));
    ASSERT_EQ(Trains().Count(), 1);
    const TOVTrain &t = Train(0);
    EXPECT_EQ(t.Type, QString::fromUtf8(c.type));
    EXPECT_EQ(t.No, QString::fromUtf8(c.no));
    EXPECT_EQ(t.Name, QString::fromUtf8(c.trainName));
    EXPECT_EQ(t.Anno, QString::fromUtf8(c.anno));
    EXPECT_EQ(t.Dest, QString::fromUtf8(c.dest));
    EXPECT_EQ(t.DestVia.join('/'), QString::fromUtf8(c.via));
    EXPECT_EQ(Describe(t), QString::fromUtf8(c.objects));
}

// The head of a record for ICE 1 to Ulm with no name and no remarks, for the cases that are only
// about objects.
#define HEAD "\"1\";'10.00';\"ICE\r\n1\r\n\";\"|\r\n\";\"Ulm|TU\r\n\";"

// Type and number sit on two lines. Name and remarks split at "|", and remark lines are trimmed.
// The first destination line "Ulm|TU" gives the destination, and further "station|code" lines give
// via stations. A wagon cell ends in "class number", with symbols on the line above and a
// different destination, up to its "|", on the line before those. The Pair cases list the adjacent
// symbol pairs the import rewrites, each into the pair that opens its result.
INSTANTIATE_TEST_SUITE_P(
    Records, RecordTest,
    ::testing::Values(
        RecordCase{"TypeAndNumber",
                   "\"1\";'10.00';\"IC\r\n2013\r\n\";\"|\r\n\";\"Ulm|TU\r\n\";\"s\";\"2. Kl 1Zugende\r\n", "IC", "2013",
                   "", "", "Ulm", "", "s 2. K/1/2//"},
        // Without a line break the cell is no pair: the last character goes.
        RecordCase{"TypeNumberOnOneLine", "\"1\";'10.00';\"IC 2013\";\"|\r\n\";\"Ulm|TU\r\n\";\"sZugende\r\n", "",
                   "IC 201", "", "", "Ulm", "", "s"},
        RecordCase{
            "NameAndTwoRemarks",
            "\"1\";'10.00';\"IC\r\n1\r\n\";\"Königssee |Mo – Sa\r\n   nicht 24. Dez.\r\n\";\"Ulm|TU\r\n\";\"sZugende\r\n",
            "IC", "1", "Königssee", "Mo – Sa\nnicht 24. Dez.\n", "Ulm", "", "s"},
        RecordCase{"NameWithoutRemarks",
                   "\"1\";'10.00';\"IC\r\n1\r\n\";\"Alpen-Express|\r\n\";\"Ulm|TU\r\n\";\"sZugende\r\n", "IC", "1",
                   "Alpen-Express", "", "Ulm", "", "s"},
        // Without "|" there is no name; the cell's first separator becomes a leading line feed.
        RecordCase{"RemarksWithoutBar", "\"1\";'10.00';\"IC\r\n1\r\n\";\"Sa\r\nSo\r\n\";\"Ulm|TU\r\n\";\"sZugende\r\n",
                   "IC", "1", "", "\nSa\nSo", "Ulm", "", "s"},
        RecordCase{"ViaStations",
                   "\"1\";'10.00';\"IC\r\n1\r\n\";\"|\r\n\";\"Berlin|x\r\nHannover\r\nHamm|y\r\n\";\"sZugende\r\n",
                   "IC", "1", "", "", "Berlin", "Hannover/Hamm", "s"},
        RecordCase{"BlankViaLinesAreDropped",
                   "\"1\";'10.00';\"IC\r\n1\r\n\";\"|\r\n\";\"Berlin|x\r\n  \r\nHamm|y\r\n\";\"sZugende\r\n", "IC", "1",
                   "", "", "Berlin", "Hamm", "s"},
        RecordCase{"DestinationOnly", HEAD "\"sZugende\r\n", "ICE", "1", "", "", "Ulm", "", "s"},
        RecordCase{"WagonCellsOfOneTwoAndThreeLines",
                   HEAD "\"1. Kl 11\";\"pAD\r\n4. Kl 12\r\n\";\"Kiel Hbf|AK\r\nfk U\r\n2. Kl 13\r\nZugende\r\n", "ICE",
                   "1", "", "", "Ulm", "", "1. K/11/2// 4. K/12/2/pAD/ 2. K/13/2/fk U/Kiel Hbf"},
        RecordCase{"ShortBehindTAndV",
                   HEAD "\"t\";\"1. Kl 1\";\"2. Kl 2\";\"v\";\"2. Kl 3\";\"s\";\"2. Kl 4Zugende\r\n", "ICE", "1", "",
                   "", "Ulm", "", "t 1. K/1/1// 2. K/2/2// v 2. K/3/1// s 2. K/4/2//"},
        RecordCase{"PairTV", HEAD "\"t\";\"v\";\"2. Kl 1Zugende\r\n", "ICE", "1", "", "", "Ulm", "", "v t 2. K/1/1//"},
        RecordCase{"PairQV", HEAD "\"q\";\"v\";\"2. Kl 1Zugende\r\n", "ICE", "1", "", "", "Ulm", "", "v q 2. K/1/2//"},
        RecordCase{"PairSV", HEAD "\"s\";\"v\";\"2. Kl 1Zugende\r\n", "ICE", "1", "", "", "Ulm", "", "s t 2. K/1/1//"},
        RecordCase{"PairTS", HEAD "\"t\";\"s\";\"2. Kl 1Zugende\r\n", "ICE", "1", "", "", "Ulm", "", "v s 2. K/1/2//"},
        RecordCase{"PairVR", HEAD "\"v\";\"r\";\"2. Kl 1Zugende\r\n", "ICE", "1", "", "", "Ulm", "", "r t 2. K/1/1//"},
        RecordCase{"PairQT", HEAD "\"q\";\"t\";\"2. Kl 1Zugende\r\n", "ICE", "1", "", "", "Ulm", "", "v q 2. K/1/2//"},
        RecordCase{"PairRV", HEAD "\"r\";\"v\";\"2. Kl 1Zugende\r\n", "ICE", "1", "", "", "Ulm", "", "r t 2. K/1/1//"},
        // A pair is rewritten once; the walk goes on behind it.
        RecordCase{"PairsDoNotOverlap", HEAD "\"q\";\"t\";\"v\";\"2. Kl 1Zugende\r\n", "ICE", "1", "", "", "Ulm", "",
                   "v q v 2. K/1/1//"},
        RecordCase{"NoPair", HEAD "\"v\";\"t\";\"r\";\"q\";\"s\";\"sZugende\r\n", "ICE", "1", "", "", "Ulm", "",
                   "v t r q s s"},
        // Symbols written between the cells land behind the following cell;
        // s stays in that cell's text.
        RecordCase{"LocomotivesBetweenCells", HEAD "\"1. Kl 1\";q;\"2. Kl 2\";s;\"2. Kl 3Zugende\r\n", "ICE", "1", "",
                   "", "Ulm", "", "1. K/1/2// 2. K/2/2// q s2. K/3/2// s"},
        // "Zugende" in a cell of its own leaves that cell empty: an empty wagon.
        RecordCase{"EndWordInItsOwnCell", HEAD "\"2. Kl 1\";\"Zugende\"\r\n", "ICE", "1", "", "", "Ulm", "",
                   "2. K/1/2// //2//"},
        // Quotes are dropped before the end word is looked for.
        RecordCase{"EndWordAcrossAQuote", HEAD "\"2. Kl 1\";Zug\"ende\r\n", "ICE", "1", "", "", "Ulm", "",
                   "2. K/1/2// //2//"},
        RecordCase{"EndWordAtTheEndOfTheFile", HEAD "\"2. Kl 1\";\"sZugende", "ICE", "1", "", "", "Ulm", "",
                   "2. K/1/2// s"},
        RecordCase{"EmptyLinesBehindTheRecord", HEAD "\"2. Kl 1\";\"sZugende\r\n\r\n\r\n", "ICE", "1", "", "", "Ulm",
                   "", "2. K/1/2// s"},
        RecordCase{
            "LfLineEnds",
            "\"1\";'10.00';\"IC\n2013\n\";\"Alpen|Mo\n Sa\n\";\"Berlin|x\nHamm|y\n\";\"fk\n2. Kl 1\n\";\"sZugende\n",
            "IC", "2013", "Alpen", "Mo\nSa\n", "Berlin", "Hamm", "2. K/1/2/fk/ s"},
        RecordCase{
            "LoneCrLineEnds",
            "\"1\";'10.00';\"IC\r2013\r\";\"Alpen|Mo\r Sa\r\";\"Berlin|x\rHamm|y\r\";\"fk\r2. Kl 1\r\";\"sZugende\r",
            "IC", "2013", "Alpen", "Mo\nSa\n", "Berlin", "Hamm", "2. K/1/2/fk/ s"},
        // A cell closed at the end of its line still gets the line break.
        RecordCase{"CellClosingAtTheLineEnd",
                   "\"1\";'10.00';\"IC\r\n1\r\n\";\"|\r\n\";\"Ulm|TU\"\r\n;\"2. Kl 1\";\"sZugende\r\n", "IC", "1", "",
                   "", "Ulm", "", "2. K/1/2// s"},
        RecordCase{"ApostrophesQuoteCells",
                   "\"1\";'10.00';'IC\r\n1\r\n';'|Sa\r\n';'Ulm|TU\r\n';'2. Kl 1';'sZugende\r\n", "IC", "1", "", "Sa\n",
                   "Ulm", "", "2. K/1/2// s"},
        // 0x80 to 0x9F are printable characters in Windows-1252.
        RecordCase{"Windows1252Punctuation",
                   "\"1\";'10.00';\"IC\r\n1\r\n\";\"„Rhein“|Mo – Fr\r\n‰ Š Œ Ž\r\n\";\"Ulm|TU\r\nSaint-Étienne – "
                   "Châteaucreux\r\n\";\"Œ\r\n2. Kl 1\r\n\";\"sZugende\r\n",
                   "IC", "1", "„Rhein“", "Mo – Fr\n‰ Š Œ Ž\n", "Ulm", "Saint-Étienne – Châteaucreux", "2. K/1/2/Œ/ s"}),
    [](const ::testing::TestParamInfo<RecordCase> &info) { return std::string(info.param.name); });

TEST_F(RawImportTest, RecurringTextsShareOneCopy)
{
    // The bundled example file has enough trains for many repeats of the same texts.
    ASSERT_TRUE(Main.LoadRawData(TestDataPath(QStringLiteral("../../examples/karlsruhe-hbf.csv"))));
    // Per text the data of its first appearance; every later equal text must
    // point at the same data.
    QHash<QString, const QChar *> first;
    int repeats = 0;
    // Notes each text's data pointer on first sight. An equal text seen later must point at the
    // same QChar data, so the import shares equal strings instead of holding copies. Empty strings
    // are skipped.
    const auto check = [&](const QString &text) {
        if (text.isEmpty())
            return;
        const auto seen = first.constFind(text);
        if (seen == first.cend()) {
            first.insert(text, text.constData());
            return;
        }
        ++repeats;
        EXPECT_EQ(*seen, text.constData()) << text.toStdString();
    };
    for (const TOVTrain *train : Trains()) {
        for (const QString &text : {train->Type, train->Time, train->Dest, train->Anno})
            check(text);
        for (const QString &station : train->DestVia)
            check(station);
        for (const TOVWaggon *w : train->Waggons)
            for (const QString &text : {w->Type, w->No, w->Symbols})
                check(text);
    }
    // More than 100 repeats show that the check had enough texts to compare.
    EXPECT_GT(repeats, 100);
}

TEST_F(RawImportTest, RecordLongerThanItsFirstBuffersKeepsEveryCell)
{
    // Records are split into buffers that grow while a record is read.
    QString record = QStringLiteral("\"1\";'10.00';\"IC\r\n1\r\n\";\"|\r\n\";\"Ulm|TU\r\n\";");
    QStringList expected;
    // 90 wagon cells, numbered 1000001 to 1000090, make one record of more than 2000 characters.
    for (int i = 1; i <= 90; ++i) {
        record += QStringLiteral("\"fk\r\n2. Kl %1\r\n\";").arg(1000000 + i);
        expected << QStringLiteral("2. K/%1/2/fk/").arg(1000000 + i);
    }
    record += QStringLiteral("\"sZugende\r\n");
    expected << QStringLiteral("s");
    ASSERT_GT(record.size(), 2000);
    // With the record twice in a row, the second must come out as whole as the first, destination
    // included.
    ASSERT_TRUE(LoadText(record + record));
    ASSERT_EQ(Trains().Count(), 2);
    EXPECT_EQ(Describe(Train(0)), expected.join(QLatin1Char(' ')));
    EXPECT_EQ(Describe(Train(1)), expected.join(QLatin1Char(' ')));
    EXPECT_EQ(Train(1).Dest, "Ulm");
}

TEST_F(RawImportTest, MarkIsTheDigitsBeforeTheStartSequence)
{
    // The first record's start cell is "Gleis 7a", and its only digit gives the mark "7". The
    // second record starts straight with the start sequence and gets "0".
    ASSERT_TRUE(LoadText(QStringLiteral("Gleis 7a\";'10.00';\"IC\r\n1\r\n\";\"|\r\n\";\"Ulm|TU\r\n\";\"sZugende\r\n"
                                        "\";'11.00';\"IC\r\n2\r\n\";\"|\r\n\";\"Ulm|TU\r\n\";\"sZugende\r\n")));
    ASSERT_EQ(Trains().Count(), 2);
    EXPECT_EQ(Train(0).ImportMark, "7");
    EXPECT_EQ(Train(1).ImportMark, "0");
    EXPECT_EQ(Train(1).Time, "11.00");
}

TEST_F(RawImportTest, OnlyTheTrainTypeTGVGetsTheNarrowWidthVariant)
{
    ASSERT_TRUE(LoadText(
        QStringLiteral("\"1\";'10.00';\"TGV\r\n1\r\n\";\"|\r\n\";\"Paris|P\r\n\";\"q\";\"1. Kl 1\";\"rZugende\r\n"
                       "\"1\";'10.00';\"TGV \r\n2\r\n\";\"|\r\n\";\"Paris|P\r\n\";\"q\";\"1. Kl 1\";\"rZugende\r\n"
                       "\"1\";'10.00';\"ICE\r\n3\r\n\";\"|\r\n\";\"Paris|P\r\n\";\"q\";\"1. Kl 1\";\"rZugende\r\n")));
    ASSERT_EQ(Trains().Count(), 3);
    const int expected[] = {1, 0, 0}; // "TGV " is no exact match
    for (int i = 0; i < 3; ++i)
        for (const TOVWaggon *w : Train(i).Waggons)
            EXPECT_EQ(w->DiffWidthIndex, expected[i]) << "train " << i;
}

TEST_F(RawImportTest, ControlCharactersBecomeBlanksWithOneWarningNamingTheTrains)
{
    // A vertical tab, a SUB and the undefined Windows-1252 bytes 0x81 and 0x8D
    // (read as C1 controls) in two of three trains.
    const QByteArray records = "\"1\";'10.00';\"IC\r\n2023\r\n\";\"Rhein\x0bgold|Mo\x81"
                               "Fr\r\n\";\"Ulm|TU\r\n\";\"s\";\"2. Kl 1Zugende\r\n"
                               "\"2\";'11.00';\"RE\r\n5\r\n\";\"|\r\n\";\"Ulm|TU\r\n\";\"sZugende\r\n"
                               "\"3\";'12.00';\"ICE\r\n77\r\n\";\"|\r\n\";\"Kiel\x1a\x8D|TU\r\n\";\"sZugende\r\n";
    // The bytes are written unconverted, so the control bytes reach the importer as they are.
    ASSERT_TRUE(Main.LoadRawData(WriteFile(Dir, QStringLiteral("raw.csv"), Header + records)));
    ASSERT_EQ(Trains().Count(), 3);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Warning);
    // The warning names each affected train by type and number, one line per train; the clean
    // middle train is not named.
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList({"Zug 'IC 2023' enthält Steuerzeichen; durch Leerzeichen ersetzt.",
                                                 "Zug 'ICE 77' enthält Steuerzeichen; durch Leerzeichen ersetzt."}));
    // Each control character becomes one blank, and these blanks are not trimmed afterwards: the
    // two controls after "Kiel" give two trailing blanks.
    EXPECT_EQ(Train(0).Name, "Rhein gold");
    EXPECT_TRUE(Train(0).Anno.startsWith("Mo Fr")) << Train(0).Anno.toStdString();
    EXPECT_EQ(Train(2).Dest, "Kiel  ");
}

TEST_F(RawImportTest, MissingFileReturnsFalseWithoutMessageAndKeepsTheDataSet)
{
    ASSERT_TRUE(Load("station.csv"));
    // A file that does not exist makes LoadRawData return false without a message, and the three
    // trains loaded before stay.
    EXPECT_FALSE(Main.LoadRawData(Dir.filePath(QStringLiteral("nicht-da.csv"))));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_EQ(Trains().Count(), 3);
}

TEST_F(RawImportTest, UnreadableFileShowsTheWarning)
{
    // A directory exists but cannot be read as a file.
    EXPECT_FALSE(Main.LoadRawData(Dir.path()));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{"Fehler beim Öffenen der Rohdaten (OV-0010)!"});
}

struct BadFileCase {
    const char *fixture;
    int trains;         // trains imported; -1: any number
    int parsedToTheEnd; // ParseRawData's result; -1: either
    // When set, the RawHeader1 expected after the load.
    const char *header1;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const BadFileCase &Case, std::ostream *Out) { *Out << Case.fixture; }

class BadFileTest : public RawImportTest, public ::testing::WithParamInterface<BadFileCase> { };

TEST_P(BadFileTest, KeepsTheTrainsBuiltBefore)
{
    const BadFileCase c = GetParam();
    // Load still returns true for each of these files.
    EXPECT_TRUE(Load(c.fixture));
    if (c.trains >= 0) {
        EXPECT_TRUE(Boxes.Boxes.isEmpty());
    } else {
        // Binary garbage holds control characters: their one warning is all.
        ASSERT_EQ(Boxes.Boxes.size(), 1);
        EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Warning);
        EXPECT_TRUE(Boxes.Boxes[0].Lines.value(0).endsWith(" enthält Steuerzeichen; durch Leerzeichen ersetzt."));
    }
    ASSERT_EQ(Main.DataSet.Tracks().Count(), 2);
    EXPECT_EQ(Main.CurrentTrack->No, "ohne Gleisnummer");
    const int imported = Trains().Count();
    if (c.trains >= 0) {
        EXPECT_EQ(imported, c.trains);
    }
    if (c.trains > 0) {
        // The good records in these fixtures start with ICE 599.
        EXPECT_EQ(Train(0).No, "599");
    }
    // Parsing the kept RawLines again must give the same number of trains, replacing rather than
    // adding them. Its result is false when a record too short for a train stopped the import.
    const bool parsed = Main.ParseRawData(Main.RawLines);
    if (c.parsedToTheEnd >= 0) {
        EXPECT_EQ(parsed, c.parsedToTheEnd == 1);
    }
    EXPECT_EQ(Trains().Count(), imported);
    if (c.header1) {
        EXPECT_EQ(Main.RawHeader1, QString::fromUtf8(c.header1));
    }
}

INSTANTIATE_TEST_SUITE_P(BadFiles, BadFileTest,
                         ::testing::Values(
                             // The record without "Zugende" gives no train, the one before stays.
                             BadFileCase{"missing-end.csv", 3, 1, nullptr}, BadFileCase{"truncated.csv", 1, 1, nullptr},
                             // A record too short for a train ends the import, also for the records after it.
                             BadFileCase{"few-cells.csv", 1, 0, nullptr},
                             // Binary garbage: no crash and no hang is all that matters.
                             BadFileCase{"garbage.csv", -1, -1, nullptr}),
                         [](const ::testing::TestParamInfo<BadFileCase> &info) {
                             // CaseName turns the fixture's file name into the test's name.
                             return CaseName(info.param.fixture);
                         });

// A file without a train must not cost the user the data set now shown.
struct TNoTrainCase {
    const char *file;
    // The one Information text the load must show.
    const char *message;
};

void PrintTo(const TNoTrainCase &c, std::ostream *os)
{
    *os << c.file;
}

class NoTrainFileTest : public RawImportTest, public ::testing::WithParamInterface<TNoTrainCase> { };

TEST_P(NoTrainFileTest, KeepsTheDataSetAndSaysWhy)
{
    // A data set is loaded first, so the test can show that a file without trains leaves it as it
    // was.
    ASSERT_TRUE(Load("station.csv"));
    const TOVTrack *before = Main.CurrentTrack;
    const QString header = Main.RawHeader1;
    const TTextLines lines = Main.RawLines;
    const QString file = QString::fromUtf8(GetParam().file);
    // Two files are written on the spot. The binary one needs its length given because it holds
    // NUL bytes, where a QByteArray built from a plain char pointer would stop.
    const QString path = file == QLatin1String("random-lines.csv")
        ? WriteFile(Dir, file, "Zeile eins\r\n\"a\";\"b\"\r\n;;;\r\nnoch eine Zeile\r\n")
        : file == QLatin1String("picture.csv")
        ? WriteFile(Dir, file, QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16))
        : TestDataPath(QStringLiteral("raw/") + file);
    // Only an Information box is shown. The current track, the trains, the header and the raw
    // lines all stay as they were.
    EXPECT_FALSE(Main.LoadRawData(path));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Information);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{QString::fromUtf8(GetParam().message)});
    ASSERT_EQ(Main.DataSet.Tracks().Count(), 2);
    EXPECT_EQ(Main.CurrentTrack, before);
    EXPECT_EQ(Trains().Count(), 3);
    EXPECT_EQ(Main.RawHeader1, header);
    EXPECT_EQ(Main.RawLines, lines);
}

// The messages share their start and differ in the reason, with the header-only and the
// random-lines files sharing one reason.
INSTANTIATE_TEST_SUITE_P(BadFiles, NoTrainFileTest,
                         ::testing::Values(TNoTrainCase{"header-only.csv", "Die Datei enthält keine Züge. Keine ihrer Zeilen ist eine Zugzeile der Rohdaten. Bitte die exportierte "
                                                        "Rohdaten-Datei (CSV) wählen."},
                                           TNoTrainCase{"empty.csv", "Die Datei enthält keine Züge. Sie ist leer. Bitte die Rohdaten erneut exportieren und die neue Datei wählen."},
                                           TNoTrainCase{"random-lines.csv", "Die Datei enthält keine Züge. Keine ihrer Zeilen ist eine Zugzeile der Rohdaten. Bitte die exportierte "
                                                        "Rohdaten-Datei (CSV) wählen."},
                                           TNoTrainCase{"picture.csv", "Die Datei enthält keine Züge. Sie ist keine Textdatei. Bitte die exportierte Rohdaten-Datei (CSV) wählen."}),
                         [](const ::testing::TestParamInfo<TNoTrainCase> &info) { return CaseName(info.param.file); });

TEST_F(RawImportTest, RecordStartingBehindTheLastLineGivesNoTrain)
{
    // Lines as the importer sees them: a record that never ends must not be
    // read again and again.
    const QStringList lines = {QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("\"1\";'10.00';\"IC")};
    TRawRecord record;
    // The record opens at index 2 but never ends, so SplitRecord gives false. An index past the
    // end, 5, also gives false.
    EXPECT_FALSE(TOVTrack::SplitRecord(2, Views(lines), record));
    EXPECT_FALSE(TOVTrack::SplitRecord(5, Views(lines), record));
    // ParseRawData on the same lines still returns true, with no train.
    EXPECT_TRUE(Main.ParseRawData(lines));
    EXPECT_EQ(Trains().Count(), 0);
}

TEST_F(RawImportTest, SplitRecordGivesTheCleanedEntries)
{
    // Counting lines from h1 as 0, the record starts at 2 and "Zugende" is at 9.
    const QString text = QStringLiteral(
        "h1\nh2\n\"4\";'10.00';\"ICE\n599\n\";\"Karwendel|Mo\n\";\"Berlin|x\nHamm|y\n\";\"q\";\"t\";\"fk\n2. Kl 1\nZugende");
    TRawRecord record;
    ASSERT_TRUE(TOVTrack::SplitRecord(2, SplitLineViews(text), record));
    // The quotes go, and each line of a multi-line cell ends with ";". The pair q t becomes v q
    // and "Zugende" goes. The last entry, 9, is the index of the line where the record ended.
    EXPECT_EQ(
        Texts(record.Entries()),
        QStringList({"4", "10.00", "ICE;599;", ";Karwendel|Mo;", "Berlin|x;Hamm|y;", "v", "q", "fk;2. Kl 1;", "9"}));
}

TEST_F(RawImportTest, BuildTrainRefusesEntriesWithoutHeadCells)
{
    TOVTrack track;
    // An empty type-and-number cell refuses the train: the result is -1 and nothing is appended.
    EXPECT_EQ(track.BuildTrain(Main, Views({"1", "10.00", "", "4"})), -1);
    EXPECT_EQ(track.Trains.Count(), 0);
    // The line index in place of the destination cell is still a train.
    EXPECT_EQ(track.BuildTrain(Main, Views({"1", "10.00", "IC;1;", ";Alpen|", "5"})), 5);
    EXPECT_EQ(track.Trains.Count(), 1);
    EXPECT_EQ(track.BuildTrain(Main, Views({"1", "10.00", "IC;1;", "|;", "Ulm|x;", "s", "7"})), 7);
    EXPECT_EQ(track.Trains.Count(), 2);
}

TEST_F(RawImportTest, RecordWithoutDestinationCellDoesNotEndTheImport)
{
    // The first record ends inside its remarks cell, giving a train with type, number and name but
    // no destination and no objects. The import goes on with the second record.
    ASSERT_TRUE(LoadText(QStringLiteral("\"1\";'10.00';\"IC\r\n1\r\n\";\"Alpen|Zugende\r\n"
                                        "\"2\";'11.00';\"IC\r\n2\r\n\";\"|\r\n\";\"Ulm|TU\r\n\";\"sZugende\r\n")));
    ASSERT_EQ(Trains().Count(), 2);
    EXPECT_EQ(Train(0).Type, "IC");
    EXPECT_EQ(Train(0).No, "1");
    EXPECT_EQ(Train(0).Name, "Alpen");
    EXPECT_EQ(Train(0).Dest, "");
    EXPECT_TRUE(Train(0).DestVia.isEmpty());
    EXPECT_EQ(Train(0).Waggons.Count(), 0);
    // The second train's mark "2" shows it was read from its own start.
    EXPECT_EQ(Train(1).ImportMark, "2");
    EXPECT_EQ(Train(1).Dest, "Ulm");
    EXPECT_EQ(Describe(Train(1)), "s");
}

} // namespace

// Exports are Windows-1252; newer export tools write UTF-8, with or without
// a byte-order mark. Each spelling of "München" must come out as München.
struct EncodingCase {
    const char *name;
    QByteArray bytes; // the destination cell's text as written to the file
};

void PrintTo(const EncodingCase &Case, std::ostream *Out) { *Out << Case.name; }

class EncodingTest : public RawImportTest, public ::testing::WithParamInterface<EncodingCase> { };

TEST_P(EncodingTest, ReadsTheDestinationAsWritten)
{
    const EncodingCase &c = GetParam();
    // A case whose name holds "Bom" gets the three byte-order-mark bytes before the header.
    const bool bom = std::string(c.name).find("Bom") != std::string::npos;
    const QByteArray file = (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + Header
        + "\"1\";'10.00';\"IC\r\n1\r\n\";\"|\r\n\";\"" + c.bytes + "|MH\r\n\";\"sZugende\r\n";
    ASSERT_TRUE(Main.LoadRawData(WriteFile(Dir, QStringLiteral("raw.csv"), file)));
    ASSERT_EQ(Trains().Count(), 1);
    EXPECT_EQ(Train(0).Dest, QStringLiteral("München"));
    // The byte-order mark does not become part of the first header row.
    EXPECT_EQ(Main.RawHeader1, "Wagenreihungsplan;Jahresfahrplan 2027;Teststadt Hbf;");
}

INSTANTIATE_TEST_SUITE_P(Encodings, EncodingTest,
                         ::testing::Values(EncodingCase{"Windows1252", QByteArray("M\xFCnchen")},
                                           EncodingCase{"Utf8", QByteArray("M\xC3\xBCnchen")},
                                           EncodingCase{"Utf8WithBom", QByteArray("M\xC3\xBCnchen")}),
                         [](const ::testing::TestParamInfo<EncodingCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(DecodeExport, TellsUtf8FromWindows1252)
{
    // Each case is a whole buffer. Valid UTF-8 is read as UTF-8 and anything else as Windows-1252,
    // and a lone byte-order mark gives the empty string.
    const struct {
        const char *name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"ascii", "Ulm Hbf", QStringLiteral("Ulm Hbf")},
        {"windows-1252 umlaut", "K\xF6ln", QStringLiteral("Köln")},
        // "Ã¼" in Windows-1252 is also valid UTF-8 for "ü": UTF-8 wins.
        {"utf-8 umlaut", "K\xC3\xB6ln", QStringLiteral("Köln")},
        {"utf-8 euro", "\xE2\x82\xAC 5", QStringLiteral("€ 5")},
        {"windows-1252 euro", "\x80 5", QStringLiteral("€ 5")},
        // A lead byte without its follower, an overlong form and a surrogate are no UTF-8.
        {"cut sequence", "M\xC3", QStringLiteral("MÃ")},
        {"overlong slash", "a\xC0\xAF", QStringLiteral("aÀ¯")},
        {"surrogate", "\xED\xA0\x80", QStringLiteral("í\u00A0€")},
        {"bom only", "\xEF\xBB\xBF", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DecodeExport(c.bytes), c.text) << c.name;
}
