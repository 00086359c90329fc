/*
 * Tests the train-type filters, the statistics line, colour lookup and `TTrainTypeStore`'s
 * reading, writing and deleting in the ini file, together with the type table built by
 * `LoadConfiguration`. Store writes go straight to the file that the statistics read, so later
 * calls see them at once. Failures are observed through `TScriptedDialogs`, which collects the
 * message boxes instead of showing them.
 */
#include "config/configuration.h"
#include "config/traintypes.h"
#include "configfixture.h"

#include "model/track.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class TrainTypesTest : public ::testing::Test, public TConfigFixture {
protected:
    // A track with trains of the given types.
    TOVTrack *AddTrack(const QString &no, const QStringList &types)
    {
        auto track = std::make_unique<TOVTrack>();
        track->No = no;
        for (const QString &type : types) {
            auto train = std::make_unique<TOVTrain>();
            train->Type = type;
            track->Trains.Append(std::move(train));
        }
        return Tracks.Append(std::move(track));
    }

    TOwnedList<TOVTrack> Tracks;
};

TEST(TrainTypeFilters, NameAndNumber)
{
    // The name keeps letters and inner spaces, and the number keeps digits; both drop slashes and
    // surrounding blanks. For example, "ICE/TGV 9" gives "ICETGV" and "9".
    const struct {
        const char *text;
        const char *name;
        const char *number;
    } cases[] = {
        {"IC 2023", "IC", "2023"},
        {"ICE/TGV 9", "ICETGV", "9"},
        {"  RE 4711  ", "RE", "4711"},
        {"S1", "S", "1"},
        {"IC 2023/2025", "IC", "20232025"},
        {"I C 5", "I C", "5"},
        {"EN", "EN", ""},
        {"2023", "", "2023"},
        {"/", "", ""},
        {"", "", ""},
    };
    TScriptedDialogs boxes;
    for (const auto &c : cases) {
        EXPECT_EQ(TrainTypeName(QString::fromUtf8(c.text)), QString::fromUtf8(c.name)) << c.text;
        EXPECT_EQ(TrainNumber(QString::fromUtf8(c.text)), QString::fromUtf8(c.number)) << c.text;
    }
    // No filter call may open a message box.
    EXPECT_TRUE(boxes.Boxes.isEmpty());
}

TEST_F(TrainTypesTest, StatisticsCountListedTypesInListOrderAndUnlistedAsQuestionMarks)
{
    AddTrack(QStringLiteral("Gleis 1"), {"RE 4711", "ICE 1", "ice 2", "XYZ 5", "", "123", "Bus 7", "IC"});
    AddTrack(QStringLiteral("Gleis 2"), {"IC 1", "IC 2"});
    const QString text = TrainTypeStatistics(Main->IniFile(), Tracks, QStringLiteral(" Gleis 1 "));
    // Empty types (also a bare number) count nowhere; letter case does not matter.
    EXPECT_EQ(text, "Anzahl der Züge: 6; ICE: 2; IC: 1; RE: 1; ??: 2;");
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(TrainTypesTest, StatisticsOfTwoListedAndOneUnlistedTrain)
{
    AddTrack(QStringLiteral("7 "), {"IC 2023", "IC 2025", "FLX 1800"});
    // Track "7 " is found by "7", just as " Gleis 1 " matched "Gleis 1" above, so blanks around
    // both numbers do not matter.
    EXPECT_EQ(TrainTypeStatistics(Main->IniFile(), Tracks, QStringLiteral("7")), "Anzahl der Züge: 3; IC: 2; ??: 1;");
}

TEST_F(TrainTypesTest, StatisticsWithoutMatchingTrackOrTrains)
{
    AddTrack(QStringLiteral("1"), {});
    AddTrack(QStringLiteral("2"), {"IC 1"});
    // An empty track and a number that matches no track both give only the count.
    EXPECT_EQ(TrainTypeStatistics(Main->IniFile(), Tracks, QStringLiteral("1")), "Anzahl der Züge: 0;");
    EXPECT_EQ(TrainTypeStatistics(Main->IniFile(), Tracks, QStringLiteral("Vitrinenangabe")), "Anzahl der Züge: 0;");
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(TrainTypesTest, StatisticsFollowTheFileAtOnce)
{
    AddTrack(QStringLiteral("1"), {"FLX 1", "FLX 2", "D 3"});
    TTrainTypeStore store(Main->IniFile());
    EXPECT_EQ(TrainTypeStatistics(Main->IniFile(), Tracks, "1"), "Anzahl der Züge: 3; D: 1; ??: 2;");
    ASSERT_TRUE(store.WritePriority(QStringLiteral("FLX"), 13));
    EXPECT_EQ(TrainTypeStatistics(Main->IniFile(), Tracks, "1"), "Anzahl der Züge: 3; D: 1; FLX: 2;");
    ASSERT_TRUE(store.DeleteTrainType(QStringLiteral("D")));
    EXPECT_EQ(TrainTypeStatistics(Main->IniFile(), Tracks, "1"), "Anzahl der Züge: 3; FLX: 2; ??: 1;");
}

TEST_F(TrainTypesTest, ColourIsLookedUpUnderTheFilteredName)
{
    EXPECT_EQ(TrainTypeColor(*Main, QStringLiteral("RJ 61")), RgbColor(255, 0, 0));
    // "S1" is filtered to "S", whose colour key is CMYK_TRAINTYPE_S.
    EXPECT_EQ(TrainTypeColor(*Main, QStringLiteral("S1")), RgbColor(0, 255, 0)); // CMYK_TRAINTYPE_S
    EXPECT_EQ(TrainTypeColor(*Main, QStringLiteral("IC")), RgbColor(0, 0, 0));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(TrainTypesTest, ColourOfATypeWithDigitsIsStoredUnfilteredButReadFiltered)
{
    TTrainTypeStore store(Main->IniFile());
    // Writing keeps the name as given, so the key becomes CMYK_TRAINTYPE_X2.
    ASSERT_TRUE(store.WriteColorText(QStringLiteral("X2"), QStringLiteral("0-100-100-0")));
    EXPECT_EQ(Main->IniFile().ReadString("CMYK_RGB_COLORS", "CMYK_TRAINTYPE_X2", {}), "0-100-100-0");
    // Both lookups go to CMYK_TRAINTYPE_X, which does not exist.
    EXPECT_TRUE(store.ReadColorText(QStringLiteral("X2")).isEmpty());
    EXPECT_EQ(TrainTypeColor(*Main, QStringLiteral("X2")), RgbColor(128, 128, 128));
    // With a filtered name that exists, the colour of that type is found.
    EXPECT_EQ(store.ReadColorText(QStringLiteral("S1")), "100-0-100-0");
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(TrainTypesTest, StoreReadsAndWritesTheFourSections)
{
    TTrainTypeStore store(Main->IniFile());
    QStringList list;
    ASSERT_TRUE(store.ReadTrainTypeList(list));
    // The list comes back in file order.
    EXPECT_EQ(list, QStringList({"ICE", "IC", "EC", "TGV", "RJ", "NJ", "EN", "IRE", "RE", "RB", "S", "D"}));
    EXPECT_EQ(store.ReadPriority("TGV"), "4");
    EXPECT_EQ(store.ReadLongName("TGV"), QStringLiteral("Train à Grande Vitesse"));
    EXPECT_EQ(store.ReadColorText("NJ"), "100-80-0-30");
    EXPECT_TRUE(store.ReadLongName("FLX").isEmpty());

    ASSERT_TRUE(store.WriteLongName("FLX", QStringLiteral("Flixtrain")));
    ASSERT_TRUE(store.WritePriority("FLX", 20));
    EXPECT_EQ(store.ReadLongName("FLX"), "Flixtrain");
    // Compares FLX, now with priority 20, against D, and expects 1.
    EXPECT_EQ(CompareTrainTypes(Main->IniFile(), "FLX", "D"), 1);

    // Deleting leaves the widths in "AlternateTrainDisplay".
    ASSERT_TRUE(store.DeleteTrainType("TGV"));
    const TIniFile &ini = Main->IniFile();
    EXPECT_FALSE(ini.ValueExists("SYMBOLS_TRAINTYPES", "TGV"));
    EXPECT_FALSE(ini.ValueExists("TRAINTYPES", "TGV"));
    EXPECT_FALSE(ini.ValueExists("CMYK_RGB_COLORS", "CMYK_TRAINTYPE_TGV"));
    EXPECT_TRUE(ini.ValueExists("AlternateTrainDisplay", "TGV_SIZE_LONG_WIDTH"));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(TrainTypesTest, StoreFailuresShowTheirMessages)
{
    // A folder where the file should be can be neither read nor written.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("Ordner.ini"));
    TIniFile ini(Dir.filePath("Ordner.ini"));
    TTrainTypeStore store(ini);
    QStringList list{"alt"};
    const struct {
        std::function<bool()> call;
        const char *message;
    } cases[] = {
        {[&] { return store.ReadTrainTypeList(list); }, "Fehler beim Einlesen der Zuggattungen !"},
        {[&] { return store.WritePriority("IC", 2); }, "Fehler beim Schreiben der Priorität !"},
        {[&] { return store.WriteLongName("IC", "InterCity"); }, "Fehler beim Schreiben der Langbezeichnung !"},
        {[&] { return store.WriteColorText("IC", "0-0-0-100"); }, "Fehler beim Schreiben der CMYK-Farbwerte !"},
        {[&] { return store.DeleteTrainType("IC"); }, "Fehler beim Löschen der Zuggatung !"},
    };
    for (const auto &c : cases) {
        // Each call gets a fresh collector, so each call must raise exactly one error box with its
        // own text.
        TScriptedDialogs boxes;
        EXPECT_FALSE(c.call()) << c.message;
        ASSERT_EQ(boxes.Boxes.size(), 1) << c.message;
        EXPECT_EQ(boxes.Boxes[0].Kind, TMsgKind::Error);
        EXPECT_EQ(boxes.Boxes[0].Text(), QString::fromUtf8(c.message));
    }
    // The failed read also empties the list, which held "alt" before.
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(TrainTypesTest, TableIsInReverseFileOrderWithFilePositions)
{
    ASSERT_TRUE(LoadConfiguration(*Main));
    QStringList names;
    QList<int> indexes;
    for (const TTrainType &t : Main->TrainTypes) {
        names.append(t.Name);
        indexes.append(t.Index);
    }
    // The table runs from the last type in the file to the first, and `Index` keeps each type's
    // file position: D, last of 12, has index 11.
    EXPECT_EQ(names, QStringList({"D", "S", "RB", "RE", "IRE", "EN", "NJ", "RJ", "TGV", "EC", "IC", "ICE"}));
    EXPECT_EQ(indexes, QList<int>({11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    const TTrainType *tgv = Main->FindTrainType("TGV");
    ASSERT_NE(tgv, nullptr);
    EXPECT_EQ(tgv->LongName, QStringLiteral("Train à Grande Vitesse"));
    // TGV has its own widths in the file. IC has none, so its width and splitter come from the
    // general settings.
    EXPECT_EQ(tgv->ShortWidth, 9.4);
    EXPECT_EQ(tgv->ShortSplitter, 1.5);
    EXPECT_EQ(tgv->LongSplitter, 3.0);
    const TTrainType *ic = Main->FindTrainType("IC");
    EXPECT_EQ(ic->ShortWidth, Main->Settings.Real("SIZE_Wagon_Short_WIDTH"));
    EXPECT_EQ(ic->ShortSplitter, Main->Settings.Real("TRAINSPLITTER_SHORT"));
}

TEST_F(TrainTypesTest, KeyWithoutValueGetsLongNameZero)
{
    QByteArray bytes = ReadFileBytes(Path);
    // Leaving RB's value empty makes its long name "0".
    bytes.replace("RB=Regionalbahn", "RB=");
    WriteFile(Dir, "Kantorix.ini", bytes);
    ASSERT_TRUE(LoadConfiguration(*Main));
    EXPECT_EQ(Main->FindTrainType("RB")->LongName, "0");
}

TEST_F(TrainTypesTest, MalformedWidthEndsTheReadingAfterTheTypesBeforeIt)
{
    // Adds a TGV key whose value reading fails, so `LoadConfiguration` reports failure.
    SetLine("TGV__SHORT_TRAINSPLITTER", "1.5");
    EXPECT_FALSE(LoadConfiguration(*Main));
    // The table is built from the last key backwards, so the types after TGV
    // in the file are there and TGV and the ones before it are not.
    QStringList names;
    for (const TTrainType &t : Main->TrainTypes)
        names.append(t.Name);
    EXPECT_EQ(names, QStringList({"D", "S", "RB", "RE", "IRE", "EN", "NJ", "RJ"}));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

} // namespace
