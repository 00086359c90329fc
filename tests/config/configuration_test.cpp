/*
 * Tests how the bundled configuration is read into the fixture's Main and its Settings. They cover
 * which keys and defaults the read yields, how the first value that does not convert stops the
 * reading, how folders are resolved against the configuration's folder and created, and how
 * symbol, train-type and wagon orders compare. TConfigFixture supplies Dir, Main, Boxes and the
 * line edits SetLine, RemoveLine and Reset, which change the ini before each LoadConfiguration
 * call. Boxes collects the messages a load reports. Stand-alone tests cover the decimal-comma
 * parser and folder creation.
 */
#include "config/configreal.h"
#include "config/configuration.h"
#include "configfixture.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Joins the gtest fixture with TConfigFixture so that each TEST_F gets the fixture's members.
class ConfigurationTest : public ::testing::Test, public TConfigFixture { };

TEST_F(ConfigurationTest, BundledConfigurationReadsCompletely)
{
    ASSERT_TRUE(LoadConfiguration(*Main));
    // A complete read of the bundled file reports no message.
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    const TSettings &s = Main->Settings;
    // There are 266 report-setting keys, and each must land in one of the three typed maps.
    EXPECT_EQ(AllReportSettingKeys().size(), 266);
    for (const QString &key : AllReportSettingKeys())
        EXPECT_TRUE(s.Reals.contains(key) || s.Texts.contains(key) || s.Integers.contains(key)) << key.toStdString();
    EXPECT_EQ(s.MaxTrainsPerPrint, 40);
    EXPECT_EQ(s.Integer("DYN_LABEL_COUNT"), 20);
    // The real is read as 26.4, while its _Text sibling keeps the ini's '26,4 m' exactly as
    // written.
    EXPECT_EQ(s.Real("SIZE_Wagon_Long_WIDTH"), 26.4);
    EXPECT_EQ(s.Real("ICON_SIZE_SMALL"), 8);
    EXPECT_EQ(s.Text("SIZE_Wagon_Long_WIDTH_Text"), "26,4 m");
    EXPECT_EQ(s.Integer("SIZE_Wagon_Long_WIDTH_1_XML"), 1);
    EXPECT_EQ(s.PDFOUT, "1");
    // Relative folders are taken from the configuration's folder and the
    // import and export folders exist afterwards.
    EXPECT_EQ(s.Importpath, Dir.filePath("Daten/Transfer/"));
    EXPECT_TRUE(QFileInfo(Dir.filePath("Daten/Transfer")).isDir());
    // '.' resolves to the configuration's folder itself.
    EXPECT_EQ(s.DSpath, Dir.filePath("."));
}

TEST_F(ConfigurationTest, ColoursSymbolPrioritiesAndTrainTypes)
{
    ASSERT_TRUE(LoadConfiguration(*Main));
    const TSettings &s = Main->Settings;
    EXPECT_EQ(s.Colors.size(), 24);      // 17 classes + 7 named colours
    EXPECT_EQ(s.SecondColors.size(), 5); // the two-colour classes
    EXPECT_EQ(s.Color("CMYK_BLACK"), RgbColor(0, 0, 0));
    EXPECT_EQ(s.Color("CMYK_TRAFFICRED"), RgbColor(255, 0, 0));
    EXPECT_EQ(s.SecondColor("CMYK_WAGGONCLASS_7"), RgbColor(255, 0, 0));

    QString letters;
    for (const TPictoPrio &p : Main->SymbolPriorities)
        letters += p.Letter;
    // The letters are joined in list order, so the expected string pins both the order and the
    // count of 27.
    EXPECT_EQ(letters, "UpADlymxBnocgfdhbaGHIJkew{}");

    // Reverse file order, each with its file position.
    ASSERT_EQ(Main->TrainTypes.size(), 12);
    EXPECT_EQ(Main->TrainTypes.first().Name, "D");
    EXPECT_EQ(Main->TrainTypes.first().Index, 11);
    EXPECT_EQ(Main->TrainTypes.last().Name, "ICE");
    EXPECT_EQ(Main->TrainTypes.last().Index, 0);
    EXPECT_EQ(Main->TrainTypeIndex("ICE"), 0);
    EXPECT_EQ(Main->TrainTypeIndex("ice"), -1); // letter case counts
    const TTrainType *tgv = Main->FindTrainType("TGV");
    ASSERT_NE(tgv, nullptr);
    EXPECT_EQ(tgv->LongWidth, 18.4);
    EXPECT_EQ(Main->FindTrainType("IC")->LongWidth, 26.4); // default from REPORTSETTINGS
    // An unknown type falls back to the TRAINSPLITTER_LONG value from the report settings.
    EXPECT_EQ(Main->WidthsForType("XYZ").LongSplitter, s.Real("TRAINSPLITTER_LONG"));
}

TEST_F(ConfigurationTest, FirstValueThatDoesNotConvertEndsTheReading)
{
    SetLine("ICON_WIDTH", "4.0"); // a point where a comma belongs
    EXPECT_FALSE(LoadConfiguration(*Main));
    const TSettings &s = Main->Settings;
    EXPECT_EQ(s.Real("ICON_HEIGHT"), 3.6);             // read before (the bundled value)
    EXPECT_FALSE(s.Reals.contains("ICON_WIDTH"));      // failed
    EXPECT_EQ(s.Real("ICON_TOP_POS1_SHORT_SHAPE"), 0); // after: initial value
    EXPECT_EQ(s.Real("KORREKTUR_1"), 0);
    EXPECT_EQ(s.EPS_TOP, 0);
    // Colours, symbol priorities and train types are read after the failing line and stay empty.
    EXPECT_TRUE(s.Colors.isEmpty());
    EXPECT_TRUE(Main->SymbolPriorities.isEmpty());
    EXPECT_TRUE(Main->TrainTypes.isEmpty());
    EXPECT_FALSE(s.Rawdatapath.isEmpty()); // folders were read before
    EXPECT_TRUE(Boxes.Boxes.isEmpty());    // the caller reports it
}

TEST_F(ConfigurationTest, ValuesThatStopTheReading)
{
    const struct {
        const char *key;
        const char *value;
    } cases[] = {
        {"MaxTrainsPerPrint", "viele"},  {"SIZE_Wagon_Short_WIDTH_XML", "1,5"},
        {"EPS_SCALE2", "1.5"},           {"KORREKTUR_7", "x"},
        {"TRAINSPLITTER_LONG", ""},      {"p", "hoch"},
        {"TGV_SIZE_LONG_WIDTH", "18.4"},
    };
    for (const auto &c : cases) {
        Reset();
        // Among the cases, an _XML key read as an integer refuses '1,5', and real values refuse a
        // decimal point or an empty text.
        SetLine(c.key, c.value);
        EXPECT_FALSE(LoadConfiguration(*Main)) << c.key;
    }
}

TEST_F(ConfigurationTest, MissingKeysGiveTheirDefaults)
{
    // Each removed key must fall back to a built-in default. PDFOUT then gives '0' although the
    // bundled ini says '1', and ICON_WIDTH gives 0.
    for (const char *key : {"MaxTrainsPerPrint", "DYN_LABEL_COUNT", "SIZE_Wagon_Long_WIDTH_Text",
                            "SIZE_Wagon_Short_WIDTH_1_Text", "COLUMN_QUANTITY_TRAINTYPE", "COLUMN_QUANTITY_SYMBOLTYPE",
                            "PDFOUT", "ICON_WIDTH", "SIZE_Wagon_Long_WIDTH_XML", "ICON_SIZE_SMALL"})
        RemoveLine(key);
    ASSERT_TRUE(LoadConfiguration(*Main));
    const TSettings &s = Main->Settings;
    EXPECT_EQ(s.MaxTrainsPerPrint, 40);
    EXPECT_EQ(s.Integer("DYN_LABEL_COUNT"), 20);
    EXPECT_EQ(s.Text("SIZE_Wagon_Long_WIDTH_Text"), "26,4 m");
    EXPECT_EQ(s.Text("SIZE_Wagon_Short_WIDTH_1_Text"), "9,4 m");
    EXPECT_EQ(s.Real("COLUMN_QUANTITY_TRAINTYPE"), 7);
    EXPECT_EQ(s.Real("COLUMN_QUANTITY_SYMBOLTYPE"), 8);
    EXPECT_EQ(s.PDFOUT, "0");
    EXPECT_EQ(s.Real("ICON_WIDTH"), 0);
    EXPECT_EQ(s.Integer("SIZE_Wagon_Long_WIDTH_XML"), 0);
    EXPECT_EQ(s.Real("ICON_SIZE_SMALL"), 6); // a configuration without it draws small pictograms at 6 pt
}

TEST_F(ConfigurationTest, DynLabelCountIsReadAsIntegerWithDefault)
{
    SetLine("DYN_LABEL_COUNT", "keine");
    ASSERT_TRUE(LoadConfiguration(*Main)); // an integer read as integer never stops the reading
    // 'keine' does not convert, so the default of 20 stays.
    EXPECT_EQ(Main->Settings.Integer("DYN_LABEL_COUNT"), 20);
}

TEST_F(ConfigurationTest, AutoSaveMinutesKeepTheirDefaultUnlessSensible)
{
    ASSERT_TRUE(LoadConfiguration(*Main));
    EXPECT_EQ(Main->Settings.AutoSaveMinutes, 2); // as bundled
    const struct {
        const char *Value;
        int Expected;
    } cases[] = {{"5", 5}, {"0", 0}, {"1440", 1440}, {"1441", 2}, {"-1", 2}, {"x", 2}, {"", 2}};
    for (const auto &c : cases) {
        SetLine("AutoSaveMinutes", c.Value);
        EXPECT_TRUE(LoadConfiguration(*Main)) << c.Value;
        EXPECT_EQ(Main->Settings.AutoSaveMinutes, c.Expected) << c.Value;
    }
}

TEST_F(ConfigurationTest, BackupFolderFromPreferenceOrTheUsersDataFolder)
{
    ASSERT_TRUE(LoadConfiguration(*Main));
    // Without a Backuppath line the folder comes from DefaultBackupFolder, which ends in /backup/.
    EXPECT_EQ(Main->Settings.Backuppath, DefaultBackupFolder());
    EXPECT_TRUE(DefaultBackupFolder().endsWith(QLatin1String("/backup/")));

    // A Backuppath line is added by appending it, with a CRLF, to the Picturepath value. Being
    // relative, it resolves against Dir.
    SetLine("Picturepath", "Daten/Banner/\r\nBackuppath=Sicherung/");
    ASSERT_TRUE(LoadConfiguration(*Main));
    EXPECT_EQ(Main->Settings.Backuppath, Dir.filePath("Sicherung/"));
    // Created by the first save that needs it, not at start.
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("Sicherung")));
}

TEST_F(ConfigurationTest, BlankFolderFailsButReadsEverything)
{
    // A blank folder makes the load return false, yet train types and symbols are still read in
    // full, unlike a value that does not convert.
    SetLine("Picturepath", "   ");
    EXPECT_FALSE(LoadConfiguration(*Main));
    EXPECT_EQ(Main->TrainTypes.size(), 12);
    EXPECT_EQ(Main->SymbolPriorities.size(), 27);
}

TEST_F(ConfigurationTest, FoldersThatCannotBeCreatedAreReported)
{
    // A file named blocker stops both folders beneath it from being created.
    WriteFile(Dir, "blocker", "a file where a folder should be");
    SetLine("Importpath", Dir.filePath("blocker/Import/").toUtf8());
    SetLine("Exportpath", Dir.filePath("blocker/Export/").toUtf8());
    EXPECT_TRUE(LoadConfiguration(*Main)); // reported, not a failure of the reading
    ASSERT_EQ(Boxes.Boxes.size(), 2);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Warning);
    // One warning per folder, the import folder first.
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{"Import - Pfad konnte nicht angelegt werden!"});
    EXPECT_EQ(Boxes.Boxes[1].Lines, QStringList{"Export - Pfad konnte nicht angelegt werden!"});
}

TEST_F(ConfigurationTest, ReadingTwiceGivesEachEntryOnce)
{
    ASSERT_TRUE(LoadConfiguration(*Main));
    // RE already exists, so this write only changes its long name. The second load must replace
    // the entries rather than append them, giving 12 types and 27 symbols again.
    ASSERT_TRUE(Main->IniFile().WriteString("TRAINTYPES", "RE", "Regionalexpress"));
    ASSERT_TRUE(LoadConfiguration(*Main));
    EXPECT_EQ(Main->TrainTypes.size(), 12);
    EXPECT_EQ(Main->SymbolPriorities.size(), 27);
    EXPECT_EQ(Main->FindTrainType("RE")->LongName, "Regionalexpress");
}

TEST(ConfigReal, DecimalCommaOnly)
{
    const struct {
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        {"12,5", true, 12.5}, {"12", true, 12},   {"-0,25", true, -0.25}, {" 3,0 ", true, 3},    {",5", true, 0.5},
        {"1,5E2", true, 150}, {"12.5", false, 0}, {"", false, 0},         {"1.000,5", false, 0}, {"abc", false, 0},
        {"1,2,3", false, 0},  {"nan", false, 0},  {"inf", false, 0},
    };
    for (const auto &c : cases) {
        // The comma is the only decimal separator. A point, a thousands point, a second comma, an
        // empty text, nan and inf are refused, while surrounding spaces and an exponent are
        // accepted.
        double value = 0;
        EXPECT_EQ(ParseConfigReal(QString::fromLatin1(c.text), &value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
    double back = 0;
    // FormatConfigReal's output must parse back to the same value.
    ASSERT_TRUE(ParseConfigReal(FormatConfigReal(26.4), &back));
    EXPECT_DOUBLE_EQ(back, 26.4);
}

TEST(FolderCreation, CreatesUpToTheLastSeparator)
{
    QTemporaryDir dir;
    // The part after the last '/' is taken as a file name and is not created. An empty path, or
    // one without any separator, still returns true.
    EXPECT_TRUE(MakeSureDirectoryPathExists(dir.filePath("a/b/name")));
    EXPECT_TRUE(QFileInfo(dir.filePath("a/b")).isDir());
    EXPECT_FALSE(QFileInfo(dir.filePath("a/b/name")).exists());
    EXPECT_TRUE(MakeSureDirectoryPathExists(QString()));
    EXPECT_TRUE(MakeSureDirectoryPathExists(QStringLiteral("nofolder")));
}

TEST_F(ConfigurationTest, SortOrders)
{
    const TIniFile &ini = Main->IniFile();
    // SYMBOLS: p=2 ... { =26; SYMBOLS_G: U=1, A=3. Letters without a key sort as 0.
    EXPECT_EQ(CompareSymbolLetters(ini, "p", "A"), -1);
    EXPECT_EQ(CompareSymbolLetters(ini, "A", "p"), 1);
    // Spaces around a letter are ignored.
    EXPECT_EQ(CompareSymbolLetters(ini, " U ", "U"), 0);
    EXPECT_EQ(CompareSymbolLetters(ini, "Z", ""), 0);
    // C has no key and sorts as 0, which puts it before U at 1.
    EXPECT_EQ(CompareSymbolLetters(ini, "C", "U"), -1);
    EXPECT_EQ(CompareTrainTypes(ini, "ICE", "IC"), -1);
    // An unknown type and a blank one compare equal.
    EXPECT_EQ(CompareTrainTypes(ini, "unbekannt", " "), 0);
    // '2. Klasse' sorts after '1. Klasse'.
    EXPECT_EQ(CompareWaggonTypes(ini, "2. Klasse", "1. Klasse"), 1);
}

} // namespace
