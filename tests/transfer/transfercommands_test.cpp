/*
 * Tests for TTransferCommands, which saves the data set as an XML transfer file, opens one into
 * fresh tabs, places the XML schema next to it and keeps timestamped backups. The fixture wires a
 * TOVDataToGrid presenter and a page control into the commands and replaces the clock and the
 * after-open hook, so backup names and successful opens can be checked. Boxes queues answers and
 * file names for the message and file dialogs and records what was shown. Most tests first import
 * a CSV to build tabs, then drive the save, open or schema calls and inspect files, dialogs, tabs
 * and messages.
 */
#include "transferfixture.h"

#include "app/startup.h"
#include "grid/trackoperations.h"
#include "transfer/dmxml.h"
#include "transfer/transfercommands.h"

#include <QFile>

namespace {

// Text of the unsaved-changes question shown before an open or a close.
const QString SaveQuestion = QStringLiteral("Änderungen speichern?");

class TransferCommandsTest : public TTransferFixture {
protected:
    TransferCommandsTest()
    {
        Presenter = std::make_unique<TOVDataToGrid>(*Main, ResourcePath(QStringLiteral("Graphics")));
        // Station texts pass through unchanged, so the imported names stay as they are.
        Presenter->LookupStation = [](const QString &text) { return text; };
        Commands = std::make_unique<TTransferCommands>(*Main, *Presenter, Pages);
        // Kept inside the test directory.
        Commands->ProgramFolder = Dir.filePath(QStringLiteral("program"));
        // Backup names come from this clock; tests move Clock forward to get new names.
        Commands->Now = [this] { return Clock; };
        // Counts only opens that got as far as this hook.
        Commands->AfterOpen = [this] { ++Opened; };
    }

    // The ASSERTs in this helper end only the helper, not the calling test.
    void Import()
    {
        ASSERT_TRUE(Main->LoadRawData(TestDataPath(QStringLiteral("grid/small.csv"))));
        ASSERT_TRUE(Presenter->BuildAllTabs(Pages, 1));
        Pages.SetActivePage(0);
    }
    QStringList Captions() const
    {
        QStringList captions;
        for (int i = 0; i < Pages.PageCount(); ++i)
            captions << Pages.Caption(i);
        return captions;
    }
    // Empty when the data set has no showcase record.
    QString Station() const { return Main->DataSet.ShowCase ? Main->DataSet.ShowCase->StationName : QString(); }
    QString Export(const QString &name) const { return Dir.filePath(QStringLiteral("export/") + name); }
    QString Backup(const QString &name) const { return Dir.filePath(QStringLiteral("backup/") + name); }

    std::unique_ptr<TOVDataToGrid> Presenter;
    TModelPageControl Pages;
    std::unique_ptr<TTransferCommands> Commands;
    // Yields the backup time stamp in day_month_year_hour_minute_second form, as used below.
    QDateTime Clock{QDate(2012, 2, 3), QTime(14, 5, 9)};
    int Opened = 0;
};

TEST_F(TransferCommandsTest, SaveWritesTheFileTheSchemaAndBothBackups)
{
    Import();
    const QString path = Export(Station() + QStringLiteral(".xml"));
    Boxes.QueueFile(path);
    // On failure, prints the first message shown.
    ASSERT_TRUE(Commands->SaveXMLDataExecute()) << Boxes.Boxes.value(0).Text().toStdString();
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    ASSERT_EQ(Boxes.FileDialogsShown.size(), 1);
    // The save dialog starts in the export path, offers the station name and an xml filter.
    EXPECT_EQ(Boxes.FileDialogsShown[0].InitialDir, Main->Settings.Exportpath);
    EXPECT_EQ(Boxes.FileDialogsShown[0].FileName, Station());
    EXPECT_EQ(Boxes.FileDialogsShown[0].DefaultExt, "xml");
    EXPECT_EQ(Boxes.FileDialogsShown[0].Filter, "XML-Datei (*.xml)|*.xml");
    // Every wait cursor opened by the save was closed again.
    EXPECT_EQ(Boxes.WaitCursorDepth, 0);
    EXPECT_EQ(Commands->FileName, path);
    // The program's schema is copied next to the saved file.
    EXPECT_EQ(ReadFileBytes(Dir.filePath("export/tavoform.xsd")), ReadFileBytes(MasterSchema));
    const QString base = Station();
    // The first backup carries the clock's time stamp and equals the saved file.
    const QString first = Backup(base + "03_02_2012_14_05_09_Backup.xml");
    EXPECT_EQ(ReadFileBytes(first), ReadFileBytes(path));
    // The "_BACKUP.xml" copy holds the previous state, and the first save has none.
    EXPECT_FALSE(QFileInfo::exists(Backup(base + "_BACKUP.xml"))); // nothing to copy yet
    EXPECT_FALSE(QFileInfo::exists(Backup("tavoform.xsd")));
    const QByteArray firstState = ReadFileBytes(path);

    // Second and third save: the oldest state stays in "_BACKUP.xml".
    for (int second : {20, 30}) {
        SCOPED_TRACE(second);
        Main->CurrentTrack->Trains.First()->Name = QStringLiteral("Zug %1").arg(second);
        Clock = Clock.addSecs(second);
        // "Speichern unter…" onto the same file asks before it overwrites.
        Boxes.QueueFile(path);
        Boxes.QueueAnswer(mbYes);
        ASSERT_TRUE(Commands->SaveXMLDataAsExecute());
        ASSERT_EQ(Boxes.Boxes.size(), 1);
        EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Question);
        EXPECT_EQ(Boxes.Boxes[0].Lines,
                  QStringList({"Die Datei existiert bereits. ", "Möchten Sie die Datei überschreiben?"}));
        EXPECT_EQ(ReadFileBytes(Backup(base + "_BACKUP.xml")), firstState);
        EXPECT_EQ(ReadFileBytes(Backup(base + Clock.toString("dd_MM_yyyy_hh_mm_ss") + "_Backup.xml")),
                  ReadFileBytes(path));
        Boxes.Boxes.clear();
    }
    // Three time-stamped backups plus the one "_BACKUP.xml"; the schema is not backed up.
    EXPECT_EQ(QDir(Dir.filePath("backup")).entryList(QDir::Files).size(), 4);
}

TEST_F(TransferCommandsTest, NoToTheOverwriteQuestionWritesNothing)
{
    Import();
    const QString path = WriteFile(Dir, QStringLiteral("export/alt.xml"), "alt");
    Boxes.QueueFile(path);
    Boxes.QueueAnswer(mbNo);
    // Answering No to the overwrite question returns false, keeps the old bytes and does not
    // create the backup folder.
    EXPECT_FALSE(Commands->SaveXMLDataExecute());
    EXPECT_EQ(ReadFileBytes(path), "alt");
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath("backup")));
}

TEST_F(TransferCommandsTest, StationNameMustBeUsableAsFileName)
{
    // Blanks, hyphens, brackets, dots, underscores, umlauts and the empty name pass; ampersand,
    // comma, asterisk, question mark and bar fail.
    struct Case {
        const char *station;
        bool valid;
    } cases[] = {{"Köln Hbf", true}, {"Karlsruhe-Durlach (Baden) 2.", true},
                 {"", true},         {"Ost_Süd", true},
                 {"A & B", false},   {"A,B", false},
                 {"Halle*", false},  {"Wien?", false},
                 {"Zürich|", false}};
    for (const Case &c : cases)
        EXPECT_EQ(TTrackOperations::IsValidFileText(QString::fromUtf8(c.station)), c.valid) << c.station;

    Import();
    // A comma stops the save with an error before any file dialog.
    Main->DataSet.ShowCase->StationName = QStringLiteral("Frankfurt, Main");
    EXPECT_FALSE(Commands->SaveXMLDataExecute());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Lines,
              QStringList({"Ein Bahnhofsname darf keines der folgenden Zeichen enthalten.", "/  : * ? '' < > | "}));
    EXPECT_TRUE(Boxes.FileDialogsShown.isEmpty());
}

TEST_F(TransferCommandsTest, SaveGoesOnWithoutBackupsWhenTheirFolderCannotBeMade)
{
    Import();
    // A plain file named "datei" blocks creation of the backup folder below it.
    WriteFile(Dir, QStringLiteral("datei"), "x");
    Main->Settings.Backuppath = Dir.filePath(QStringLiteral("datei/backup/"));
    // A configured backup path is returned unchanged.
    EXPECT_EQ(Commands->BackupFolder(), Dir.filePath(QStringLiteral("datei/backup/")));
    const QString path = Export(QStringLiteral("k.xml"));
    Boxes.QueueFile(path);
    // The save still succeeds; only a warning reports the missing backup folder.
    EXPECT_TRUE(Commands->SaveXMLDataExecute());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{"Sicherheitsspeicherpfad konnte nicht angelegt werden!"});
    EXPECT_TRUE(QFileInfo(path).isFile());
}

TEST_F(TransferCommandsTest, EmptyTrackListAsksAndNoStops)
{
    Presenter->BuildAllTabs(Pages, 2); // only the train store and the showcase page
    // The answer to the incomplete-list question decides: No stops before any file dialog, Yes
    // further down goes on and writes the file.
    Boxes.QueueAnswer(mbNo);
    EXPECT_FALSE(Commands->SaveXMLDataExecute());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Buttons, TMsgButtons(mbYes | mbNo));
    EXPECT_EQ(Boxes.Boxes[0].Lines,
              QStringList{"ACHTUNG: XML kann nicht gespeichert werden. Gleisliste nicht vollständig !"});
    EXPECT_TRUE(Boxes.FileDialogsShown.isEmpty());

    Boxes.Boxes.clear();
    Boxes.QueueAnswer(mbYes);
    Boxes.QueueFile(Export(QStringLiteral("leer.xml")));
    EXPECT_TRUE(Commands->SaveXMLDataExecute());
    EXPECT_TRUE(QFileInfo(Export(QStringLiteral("leer.xml"))).isFile());
}

TEST_F(TransferCommandsTest, SaveNeedsAPageAndAValidPeriod)
{
    // With no pages built, the save returns false without showing anything.
    EXPECT_FALSE(Commands->SaveXMLDataExecute()); // no page: nothing at all
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_TRUE(Boxes.FileDialogsShown.isEmpty());

    Import();
    QList<bool> asked;
    // The validity check is called with true for a save; returning false stops the save before the
    // file dialog.
    Commands->CheckShowcaseValidityPeriod = [&](bool forSave) {
        asked << forSave;
        return false;
    };
    EXPECT_FALSE(Commands->SaveXMLDataExecute());
    EXPECT_EQ(asked, QList<bool>{true});
    EXPECT_TRUE(Boxes.FileDialogsShown.isEmpty());
}

// A data set opened from a file without a showcase order is still saved,
// with an empty name preset, instead of silently not at all.
TEST_F(TransferCommandsTest, SavesWithoutAShowcaseRecord)
{
    Import();
    // Data set now has no showcase record.
    Main->DataSet.ShowCase.reset();
    const QString path = Export(QStringLiteral("ohne.xml"));
    Boxes.QueueFile(path);
    EXPECT_TRUE(Commands->SaveXMLDataExecute());
    ASSERT_EQ(Boxes.FileDialogsShown.size(), 1);
    EXPECT_EQ(Boxes.FileDialogsShown[0].FileName, "");
    EXPECT_FALSE(ReadFileBytes(path).contains("<Showcase"));
}

TEST_F(TransferCommandsTest, OpenReplacesTheDataSetAndItsTabs)
{
    Import();
    // The new track number shows up as the tab caption after the open, proving the tabs come from
    // the file.
    Main->CurrentTrack->No = QStringLiteral("Gleis 7");
    const QString station = Station();
    const QString path = Export(QStringLiteral("gleis7.xml"));
    // Writes the file directly, without any dialog.
    ASSERT_TRUE(Commands->SaveTransferFile(path));
    const int trains = Main->CurrentTrack->Trains.Count();

    // Another data set is shown; the open asks to save it first.
    Presenter->ClearTabs(Pages);
    Main->DataSet.NewTrackList();
    Main->DataSet.ShowCase.reset();
    Import();
    // Discard answers the save question; the queued file then goes to the open dialog.
    Boxes.QueueAnswer(mbDiscard);
    Boxes.QueueFile(path);
    ASSERT_TRUE(Commands->OpenXMLDataExecute());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{SaveQuestion});
    ASSERT_EQ(Boxes.FileDialogsShown.size(), 1);
    // The open dialog starts in the import path with "*.xml" as its name.
    EXPECT_EQ(Boxes.FileDialogsShown[0].InitialDir, Main->Settings.Importpath);
    EXPECT_EQ(Boxes.FileDialogsShown[0].DefaultExt, "XML");
    EXPECT_EQ(Boxes.FileDialogsShown[0].FileName, "*.xml");
    EXPECT_EQ(Boxes.FileDialogsShown[0].Filter, "XML-Datei (*.xml)|*.xml");

    // Tabs are rebuilt from the file: the track, the showcase page, the train store, with the
    // first active.
    EXPECT_EQ(Captions(), (QStringList{"Gleis 7", "Vitrinenangabe", "Zugspeicher"}));
    EXPECT_EQ(Pages.ActivePage(), 0);
    // The opened track plus the train store, which stays last.
    EXPECT_EQ(Main->DataSet.Tracks().Count(), 2);
    EXPECT_EQ(Main->DataSet.Tracks().First()->No, "Gleis 7");
    EXPECT_EQ(Main->DataSet.Tracks().First()->Trains.Count(), trains);
    EXPECT_EQ(Main->DataSet.Tracks().Last(), Main->DataSet.TrainStore());
    EXPECT_EQ(Station(), station);
    EXPECT_EQ(Commands->FileName, path);
    EXPECT_EQ(Opened, 1);
    EXPECT_EQ(Boxes.WaitCursorDepth, 0);
    // Status texts are the bare file name and then the station.
    EXPECT_EQ(Commands->StatusTexts().value(0), "gleis7.xml");
    EXPECT_EQ(Commands->StatusTexts().value(1), "Bahnhof: " + station);
}

TEST_F(TransferCommandsTest, AFailedOpenKeepsTheShownDataSet)
{
    Import();
    // Preset so the test can see that a failed open keeps the old file name.
    Commands->FileName = QStringLiteral("vorher.xml");
    const QStringList captions = Captions();
    const TOVTrack *track = Main->CurrentTrack;
    const int trains = track->Trains.Count();
    const QString station = Station();

    struct Case {
        const char *name;
        QByteArray bytes;
        QString first;
    } cases[] = {
        {"broken", "<?xml version=\"1.0\"?>\n<Header><STRUCTUREDATEN_0><TRACK>",
         "Laden der XML-Daten fehlgeschlagen !"},
        {"newer",
         "<?xml version=\"1.0\"?>\n<Header><STRUCTUREDATEN_0><Version>3.0.0.0</Version></STRUCTUREDATEN_0></Header>",
         "Die Datei benötigt eine aktuellere TAVO-Version um bearbeitet werden zu können !"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Boxes.Boxes.clear();
        // The same path is overwritten for each case.
        EXPECT_FALSE(Commands->OpenTransferFile(WriteFile(Dir, QStringLiteral("import/bad.xml"), c.bytes)));
        ASSERT_FALSE(Boxes.Boxes.isEmpty());
        EXPECT_EQ(Boxes.Boxes[0].Lines[0], c.first);
        EXPECT_EQ(Captions(), captions);
        EXPECT_EQ(Main->DataSet.Tracks().Count(), 2);
        // The track built from the CSV is still found under this name.
        EXPECT_EQ(Main->DataSet.TrackByName(QStringLiteral("ohne Gleisnummer")), track);
        EXPECT_EQ(track->Trains.Count(), trains);
        EXPECT_EQ(Presenter->ActiveTrack(Pages), track);
        EXPECT_EQ(Station(), station);
        EXPECT_EQ(Commands->FileName, "vorher.xml");
        EXPECT_EQ(Opened, 0);
        EXPECT_EQ(Boxes.WaitCursorDepth, 0);
    }
}

TEST_F(TransferCommandsTest, CancellingTheOpenDialogAfterSavingKeepsTheDataSet)
{
    Import();
    const TOVTrack *track = Main->CurrentTrack;
    const QString path = Export(QStringLiteral("gesichert.xml"));
    // Save answers the question; the one queued file goes to the save dialog.
    Boxes.QueueAnswer(mbSave);
    Boxes.QueueFile(path); // the save dialog; the open dialog is then cancelled
    EXPECT_FALSE(Commands->OpenXMLDataExecute());
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(Main->DataSet.TrackByName(QStringLiteral("ohne Gleisnummer")), track);
    // Both the save and the open dialog were shown.
    EXPECT_EQ(Boxes.FileDialogsShown.size(), 2);
}

TEST_F(TransferCommandsTest, SchemaPlacement)
{
    const QString target = Dir.filePath(QStringLiteral("import/tavoform.xsd"));
    // Changing the version comment makes the schema outdated.
    QByteArray outdated = ReadFileBytes(MasterSchema);
    outdated.replace("<!-- 2.0.0.0 -->", "<!-- 1.9.0.0 -->");
    ASSERT_NE(outdated, ReadFileBytes(MasterSchema));

    // An outdated schema is replaced by the program's.
    WriteFile(Dir, QStringLiteral("import/tavoform.xsd"), outdated);
    // An outdated schema in the folder is overwritten by the program's.
    EXPECT_TRUE(Commands->PlaceSchema(Dir.filePath(QStringLiteral("import")), TTransferCommands::TUse::Open));
    EXPECT_EQ(ReadFileBytes(target), ReadFileBytes(MasterSchema));

    // A matching one is left as it is.
    QByteArray matching = ReadFileBytes(MasterSchema);
    // Extra blanks in the version comment and a second comment still count as matching, so the
    // file is kept byte for byte.
    matching.replace("<!-- 2.0.0.0 -->", "<!--   2.0.0.0 --><!-- eigene Fassung -->");
    WriteFile(Dir, QStringLiteral("import/tavoform.xsd"), matching);
    EXPECT_TRUE(Commands->PlaceSchema(Dir.filePath(QStringLiteral("import")), TTransferCommands::TUse::Save));
    EXPECT_EQ(ReadFileBytes(target), matching);
    EXPECT_TRUE(Boxes.Boxes.isEmpty());

    // No schema anywhere.
    QFile::remove(MasterSchema);
    struct Case {
        TTransferCommands::TUse use;
        bool targetPresent;
        const char *message;
    } cases[] = {
        {TTransferCommands::TUse::Open, false, "ACHTUNG: XML kann nicht geladen werden. Keine Schema Datei gefunden!"},
        {TTransferCommands::TUse::Save, false,
         "ACHTUNG: XML kann nicht gespeichert werden. Keine Schema Datei gefunden!"},
        {TTransferCommands::TUse::Open, true, "ACHTUNG: XML kann nicht geladen werden. Keine Schema Datei gefunden!"},
        {TTransferCommands::TUse::Save, true,
         "ACHTUNG: XML kann nicht gespeichert werden. Keine Schema Datei gefunden!"},
    };
    // Both uses, with and without a schema in place; only the wording differs by use.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        Boxes.Boxes.clear();
        QFile::remove(target);
        if (c.targetPresent)
            WriteFile(Dir, QStringLiteral("import/tavoform.xsd"), outdated);
        EXPECT_FALSE(Commands->PlaceSchema(Dir.filePath(QStringLiteral("import")), c.use));
        ASSERT_EQ(Boxes.Boxes.size(), 1);
        EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
        EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{QString::fromUtf8(c.message)});
        if (c.targetPresent) {
            EXPECT_EQ(ReadFileBytes(target), outdated); // not deleted for nothing
        }
    }
}

TEST_F(TransferCommandsTest, SchemaThatCannotBeCopied)
{
    // A folder named like the schema stands where the copy should go.
    QDir().mkpath(Dir.filePath(QStringLiteral("import/tavoform.xsd")));
    // The second message line names the folder; the reason after the bracket is not checked.
    for (auto [use, message] :
         {std::pair{TTransferCommands::TUse::Open,
                    "ACHTUNG: XML kann nicht geladen werden. Schema Datei konnte nicht erstellt werden !"},
          std::pair{TTransferCommands::TUse::Save,
                    "ACHTUNG: XML kann nicht gespeichert werden. Schema Datei konnte nicht erstellt werden !"}}) {
        Boxes.Boxes.clear();
        EXPECT_FALSE(Commands->PlaceSchema(Dir.filePath(QStringLiteral("import")), use));
        ASSERT_EQ(Boxes.Boxes.size(), 1);
        ASSERT_EQ(Boxes.Boxes[0].Lines.size(), 2);
        EXPECT_EQ(Boxes.Boxes[0].Lines[0], QString::fromUtf8(message));
        EXPECT_TRUE(Boxes.Boxes[0].Lines[1].startsWith(
            QStringLiteral("Im Ordner %1 kann nicht geschrieben werden (").arg(Dir.filePath(QStringLiteral("import")))))
            << Boxes.Boxes[0].Lines[1].toStdString();
    }
}

// A folder nobody may write in, not even the administrator, is named.
TEST_F(TransferCommandsTest, SchemaInAFolderWithoutWriteAccessNamesTheFolder)
{
    // No one can create files in this folder; the second call asks for a subfolder that cannot be
    // created below it.
    const QString folder = QStringLiteral("/proc/self");
    EXPECT_FALSE(Commands->PlaceSchema(folder, TTransferCommands::TUse::Save));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Lines.value(0),
              "ACHTUNG: XML kann nicht gespeichert werden. Schema Datei konnte nicht erstellt werden !");
    EXPECT_TRUE(Boxes.Boxes[0].Lines.value(1).startsWith(
        QStringLiteral("Im Ordner /proc/self kann nicht geschrieben werden (")))
        << Boxes.Boxes[0].Text().toStdString();
    Boxes.Boxes.clear();
    EXPECT_FALSE(Commands->PlaceSchema(QStringLiteral("/proc/self/neu"), TTransferCommands::TUse::Save));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Lines.value(1), "Der Ordner /proc/self/neu kann nicht angelegt werden.");
}

TEST_F(TransferCommandsTest, OpenWithoutAnySchemaKeepsTheDataSet)
{
    Import();
    const TOVTrack *track = Main->CurrentTrack;
    QFile::remove(MasterSchema);
    // A file with only the header still fails because no schema can be placed.
    const QString path = WriteFile(Dir, QStringLiteral("import/t.xml"), TOVXML_Data::HeaderText());
    EXPECT_FALSE(Commands->OpenTransferFile(path));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Lines,
              QStringList{"ACHTUNG: XML kann nicht geladen werden. Keine Schema Datei gefunden!"});
    EXPECT_EQ(Main->DataSet.TrackByName(QStringLiteral("ohne Gleisnummer")), track);
}

TEST_F(TransferCommandsTest, SchemaVersionMark)
{
    // Checks the version comment of a schema file against the program's version.
    Tdm_XML xml(*Main);
    struct Case {
        const char *name;
        QByteArray schema;
        bool matches;
    } cases[] = {
        {"blanks around the version",
         "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><!-- 2.0.0.0 --></xs:schema>", true},
        {"no comment", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\"/></xs:schema>",
         true},
        {"empty first comment",
         "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><!----><!-- 2.0.0.0 --></xs:schema>", false},
        {"other version", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><!-- 1.5.0.3 --></xs:schema>",
         false},
        {"comment before the root only", "<!-- 1.5.0.3 --><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"/>",
         true},
        {"not XML", "kein xml", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(xml.SchemaMatchesVersion(WriteFile(Dir, QStringLiteral("s.xsd"), c.schema)), c.matches);
    }
    // None of these cases shows a message.
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    // The bundled schema carries the program's version.
    EXPECT_TRUE(xml.SchemaMatchesVersion(SchemaPath()));

    // A missing schema file fails and is the only case here with a message.
    EXPECT_FALSE(xml.SchemaMatchesVersion(Dir.filePath(QStringLiteral("fehlt.xsd"))));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(
        Boxes.Boxes[0].Lines,
        QStringList{
            "Es wurde keine passendes XML-Schema gefunden. tavoform.xsd  befindet nicht im richtigen Verzeichnis !"});
}

TEST_F(TransferCommandsTest, CloseAndImportQuestionsRunTheSave)
{
    Import();
    // The close question runs the save through SaveAction; Save with a queued file writes it and
    // lets the close go on.
    TStartup startup(*Main);
    const QString path = Export(QStringLiteral("beim-beenden.xml"));
    Boxes.QueueAnswer(mbSave);
    Boxes.QueueFile(path);
    EXPECT_TRUE(startup.ConfirmClose(Commands->SaveAction()));
    EXPECT_TRUE(QFileInfo(path).isFile());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{SaveQuestion});
    // The question offers Save, Discard and Cancel.
    EXPECT_EQ(Boxes.Boxes[0].Buttons, mbSave | mbDiscard | mbCancel);

    // A cancelled save dialog stops the close.
    Commands->FileName.clear();
    Boxes.Boxes.clear();
    Boxes.QueueAnswer(mbSave);
    // No file is queued, so the save dialog counts as cancelled and the close is refused.
    EXPECT_FALSE(startup.ConfirmClose(Commands->SaveAction()));
    EXPECT_EQ(Boxes.FileDialogsShown.size(), 2);

    // Once saved, the file is known: the next save asks for no name.
    Commands->FileName = path;
    Boxes.Boxes.clear();
    Boxes.QueueAnswer(mbSave);
    // With FileName set, the save writes without a dialog, so the dialog count stays at 2.
    EXPECT_TRUE(startup.OfferSave(Commands->SaveAction()));
    EXPECT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.FileDialogsShown.size(), 2);
}

TEST_F(TransferCommandsTest, BackupFolderDefault)
{
    // An empty backup path falls back to the default folder ending in "/backup/".
    Main->Settings.Backuppath.clear();
    EXPECT_EQ(Commands->BackupFolder(), DefaultBackupFolder());
    EXPECT_TRUE(DefaultBackupFolder().endsWith(QLatin1String("/backup/")));
}

} // namespace
