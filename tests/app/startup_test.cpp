/*
 * Tests for how the program starts and closes, run against TConfigFixture. The fixture provides a
 * temporary configuration at Path, a TOVMain in Main, helpers to change the file, and Boxes, which
 * records each message box's kind, lines and buttons and can take queued answers. Each StartupTest
 * damages the configuration in one way, runs TStartup::Start, and checks the result, the boxes in
 * their order, and what was still set up. The StationList tests load a semicolon-separated station
 * file directly. The CloseTest cases check ConfirmClose's single question, its save callback, and
 * the main window.
 */
#include "app/forms/mainform.h"
#include "app/startup.h"
#include "configfixture.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// gtest builds a new fixture object for each test, so every test starts from an untouched copy of
// the configuration and an empty Boxes.
class StartupTest : public ::testing::Test, public TConfigFixture { };

TEST_F(StartupTest, MissingConfigurationEndsTheProgram)
{
    // The file is removed before TStartup is built, so Start finds no configuration. This is the
    // only case that gives Abort: one error box with just an OK button.
    QFile::remove(Path);
    TStartup startup(*Main);
    EXPECT_EQ(startup.Start(), TStartup::TResult::Abort);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Lines,
              QStringList({"Konfigurationsdatei \"Kantorix.ini\" wurde nicht gefunden!", "Applikation wird beendet!"}));
    EXPECT_EQ(Boxes.Boxes[0].Buttons, mbOK);
}

TEST_F(StartupTest, BlankFolderIsReportedAndTheProgramRunsOn)
{
    // A value made only of blanks counts as a bad path. Start still returns ConfigError rather
    // than Abort, and it goes on to read the version and load the station list.
    SetLine("Picturepath", "   ");
    TStartup startup(*Main);
    EXPECT_EQ(startup.Start(), TStartup::TResult::ConfigError);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Information);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{"Die initialen Pfadangaben sind fehlerhaft !"});
    EXPECT_EQ(Main->Version, "2.0.0.0");
    EXPECT_EQ(startup.Stations.LookupStation("ff"), "Frankfurt (Main) Hbf"); // went on to the station list
}

TEST_F(StartupTest, AValueThatEndsTheReadingIsNamedOnceAndTheProgramRunsOn)
{
    // "3.6" uses a decimal point, and the expected message asks for a decimal comma. This gives
    // two boxes: first the error naming key and value once, then the general path message.
    // Settings.Faults keeps exactly the lines of that first box.
    SetLine("ICON_HEIGHT", "3.6");
    TStartup startup(*Main);
    EXPECT_EQ(startup.Start(), TStartup::TResult::ConfigError);
    ASSERT_EQ(Boxes.Boxes.size(), 2);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Lines,
              QStringList{"Kantorix.ini: ICON_HEIGHT=3.6 ist keine Zahl (Dezimalkomma verwenden)."});
    EXPECT_EQ(Boxes.Boxes[1].Lines, QStringList{"Die initialen Pfadangaben sind fehlerhaft !"});
    EXPECT_EQ(Main->Settings.Faults, Boxes.Boxes[0].Lines);
}

TEST_F(StartupTest, UnreadableConfigurationIsReportedNotCrashedOn)
{
    // The size 11 is given because the data begins with a zero byte; QByteArray built from a plain
    // char pointer would stop there and write an empty file.
    WriteFile(Dir, "Kantorix.ini", QByteArray("\x00\x01\x02\x03garbage", 11));
    TStartup startup(*Main);
    EXPECT_EQ(startup.Start(), TStartup::TResult::ConfigError);
    ASSERT_EQ(Boxes.Boxes.size(), 2);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{"Konfigurationsdatei \"Kantorix.ini\" konnte nicht gelesen werden!"});
    EXPECT_EQ(Boxes.Boxes[1].Lines, QStringList{"Die initialen Pfadangaben sind fehlerhaft !"});
    // The program runs on with the defaults of every key, as for a file
    // without them: nothing divides by or loops on an unconfigured 0.
    const TSettings &s = Main->Settings;
    EXPECT_EQ(s.MaxTrainsPerPrint, 40);
    EXPECT_EQ(s.Integer("DYN_LABEL_COUNT"), 20);
    EXPECT_EQ(s.Text("SIZE_Wagon_Long_WIDTH_Text"), "26,4 m");
    EXPECT_EQ(s.Text("SIZE_Wagon_Short_WIDTH_1_Text"), "9,4 m");
    EXPECT_EQ(s.Real("COLUMN_QUANTITY_TRAINTYPE"), 7.0);
    EXPECT_EQ(s.Real("COLUMN_QUANTITY_SYMBOLTYPE"), 8.0);
    EXPECT_EQ(s.PDFOUT, "0");
    // Even after a failed read, the symbol priority list is filled with its full set of 27
    // entries.
    EXPECT_EQ(Main->SymbolPriorities.size(), 27);
    EXPECT_EQ(s.Color("CMYK_GREY"), RgbColor(128, 128, 128));
}

TEST_F(StartupTest, FolderThatCannotBeCreatedWarnsAndStartUpContinues)
{
    WriteFile(Dir, "blocker", "file");
    // "blocker" is an ordinary file, so no folder can be made beneath it. Start still returns Ok,
    // and the only sign of trouble is a single warning box.
    SetLine("Exportpath", Dir.filePath("blocker/sub/").toUtf8());
    TStartup startup(*Main);
    EXPECT_EQ(startup.Start(), TStartup::TResult::Ok);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{"Export - Pfad konnte nicht angelegt werden!"});
}

TEST(StationList, LookupIgnoresCaseAndGivesZeroWhenNotFound)
{
    QTemporaryDir dir;
    // The lines cover a normal entry, an empty line, a line without a semicolon, a second entry
    // for an existing code, a name that contains another semicolon, and a line of odd bytes. CRLF
    // and LF endings are mixed in the same file.
    const QString path = WriteFile(dir, "DS100.csv",
                                   "FF;Frankfurt (Main) Hbf\r\n"
                                   "\r\n"
                                   "kein Semikolon\r\n"
                                   "MH;M\xfcnchen Hbf\r\n"
                                   "MH;second entry is shadowed\r\n"
                                   "X;a;b\n"
                                   "\x81\x8d\xff;odd bytes\n");
    TStationList list;
    ASSERT_TRUE(list.Load(path));
    // Lookups ignore case, even across the umlaut in "münchen hbf". An unknown code, an empty
    // code, and the text of a line without a semicolon all give the string "0", not an empty
    // string.
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"FF", "Frankfurt (Main) Hbf"},
        {"ff", "Frankfurt (Main) Hbf"},
        {QString::fromUtf8("münchen hbf"), QString::fromUtf8("München Hbf")},
        {"MH", QString::fromUtf8("München Hbf")},
        {"x", "a;b"}, // the name runs to the end of the line
        {"Berlin", "0"},
        {"", "0"},
        {"kein Semikolon", "0"},
    };
    // The case's text is streamed after the check, so a failure names the lookup that went wrong.
    for (const auto &c : cases)
        EXPECT_EQ(list.LookupStation(c.text), c.expected) << c.text.toStdString();
}

TEST(StationList, MissingFileGivesZero)
{
    TStationList list;
    // Load reports a missing file by returning false; the list stays empty and every lookup gives
    // "0".
    EXPECT_FALSE(list.Load(QStringLiteral("/nonexistent/DS100.csv")));
    EXPECT_EQ(list.LookupStation("FF"), "0");
}

TEST(StationList, BundledListLoads)
{
    TStationList list;
    // Lines() exposes the loaded lines; a count of at least 200 shows that the bundled list was
    // read in full, not just its first entries.
    ASSERT_TRUE(list.Load(ResourcePath("DS100.csv")));
    EXPECT_GE(list.Lines().size(), 200);
    EXPECT_EQ(list.LookupStation("tu"), "Ulm Hbf");
    EXPECT_EQ(list.LookupStation("NWH"), QString::fromUtf8("Würzburg Hbf"));
}

class CloseTest : public ::testing::Test, public TConfigFixture { };

TEST_F(CloseTest, NothingToLoseClosesWithoutAQuestion)
{
    TStartup startup(*Main);
    // With no tracks in DataSet there is nothing to lose, so ConfirmClose must return true without
    // a box. The callback fails the test if it is ever called.
    EXPECT_TRUE(startup.ConfirmClose([]() -> bool {
        ADD_FAILURE() << "nothing to save";
        return false;
    }));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(CloseTest, WithDataOneQuestionDecides)
{
    // A single empty track is enough for the data set to count as changed.
    Main->DataSet.AddTrack(std::make_unique<TOVTrack>());
    TStartup startup(*Main);
    // Example: with "save_fails_or_is_cancelled" the answer is Save and the callback runs (Saved
    // true), but it returns false, so ConfirmClose returns false and the window stays open.
    const struct {
        const char *Name;
        TMsgButton Answer; // mbNone: no answer queued, the box's default
        bool SaveSucceeds;
        bool Saved;
        bool Closes;
    } cases[] = {
        {"save", mbSave, true, true, true},
        {"save_fails_or_is_cancelled", mbSave, false, true, false},
        {"discard", mbDiscard, true, false, true},
        {"cancel", mbCancel, true, false, false},
        // One Return keeps the work: the default is Abbrechen.
        {"default_button", mbNone, true, false, false},
    };
    // The same TStartup is reused for every case. Boxes is cleared each round so exactly one
    // question is recorded per case.
    for (const auto &c : cases) {
        Boxes.Boxes.clear();
        if (c.Answer != mbNone)
            Boxes.QueueAnswer(c.Answer);
        bool saved = false;
        // The callback captures by reference so it can set saved and return this case's
        // SaveSucceeds.
        EXPECT_EQ(startup.ConfirmClose([&] {
            saved = true;
            return c.SaveSucceeds;
        }),
                  c.Closes)
            << c.Name;
        EXPECT_EQ(saved, c.Saved) << c.Name;
        ASSERT_EQ(Boxes.Boxes.size(), 1) << c.Name;
        EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Question);
        EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{"Änderungen speichern?"});
        EXPECT_EQ(Boxes.Boxes[0].Buttons, mbSave | mbDiscard | mbCancel);
    }
}

TEST_F(CloseTest, WithoutASaveCommandNothingIsAsked)
{
    Main->DataSet.AddTrack(std::make_unique<TOVTrack>());
    TStartup startup(*Main);
    // Without a save command there is no way to keep the work, so ConfirmClose closes at once,
    // even though data is present.
    EXPECT_TRUE(startup.ConfirmClose(nullptr));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(CloseTest, MainWindowCaptionCarriesTheVersionAndCloses)
{
    TMainForm window(*Main);
    ASSERT_TRUE(window.Initialize());
    EXPECT_EQ(window.windowTitle(), "Tavolex 2.0.0.0");
    EXPECT_EQ(window.LookupStation("KK"), QString::fromUtf8("Köln Hbf"));
    window.show();
    // A freshly initialized window with an empty data set closes without showing any box.
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

} // namespace

namespace {

TEST_F(CloseTest, FileMenuOpensTheTrainTypeEditor)
{
    TMainForm window(*Main);
    ASSERT_TRUE(window.Initialize());
    // The action is found by its object name, so this check depends on that name staying
    // "EditTrainTypes".
    QAction *action = window.findChild<QAction *>("EditTrainTypes");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Zuggattungen bearbeiten");
    EXPECT_EQ(action->shortcut(), QKeySequence("Shift+Ctrl+G"));
    QString shown;
    // trigger opens a modal dialog and does not return until it closes. The zero-delay timer fires
    // inside the dialog's event loop, records the title, and closes the dialog so trigger can
    // return. If no modal widget is active, shown stays empty and the last check fails.
    QTimer::singleShot(0, [&shown] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            shown = dialog->windowTitle();
            dialog->close();
        }
    });
    action->trigger();
    EXPECT_EQ(shown, "Zuggattungen bearbeiten");
}

} // namespace
