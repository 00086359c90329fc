/*
 * Tests TOVXML_Data, the reader and writer of transfer files, from both ends. Models built on the
 * fixture's TOVMain are saved into the temporary folder; the tests then inspect the bytes, check
 * them with xmllint against the bundled schema, and read them back with a fresh reader.
 * Hand-written files from WriteTransfer and TrainWith cover the repairs done on read: legacy train
 * numbers, width indices, booleans, control characters and version checks. Every message the code
 * shows lands in the fixture's scripted Boxes, so tests clear Boxes before each case and compare
 * the kind and lines. Refusal tests also check that nothing half-built remains: Tracks empty,
 * ShowCase null, the old file unchanged.
 */
#include "transferfixture.h"

#include "transfer/legacytrainnumbers.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

// First line of the error box of every refused read; several tests compare against it.
const QString LoadFailed = QStringLiteral("Laden der XML-Daten fehlgeschlagen !");
// Sole line of the error shown when a file's version is above the program's, whatever else is
// wrong.
const QString NewerFile =
    QStringLiteral("Die Datei benötigt eine aktuellere TAVO-Version um bearbeitet werden zu können !");

// xmllint's verdict on `path` against the bundled schema.
bool SchemaAccepts(const QString &path, QString *output = nullptr)
{
    // Always checks against the bundled schema, never the copy beside the file, so a schema copy
    // that a test changes cannot sway the verdict.
    QProcess lint;
    lint.start(
        QStringLiteral("xmllint"),
        {QStringLiteral("--noout"), QStringLiteral("--schema"), ResourcePath(QStringLiteral("tavoform.xsd")), path});
    // Bounded at 60000 ms so a hanging xmllint cannot stall the suite.
    lint.waitForFinished(60000);
    // xmllint reports its findings on standard error; callers stream them into the failure
    // message.
    if (output)
        *output = QString::fromLocal8Bit(lint.readAllStandardError());
    // Only a normal exit with code 0 counts as acceptance; a crash or a nonzero code is a
    // rejection.
    return lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
}

// Adds helpers that build model objects directly, save them with a real writer and read them back.
class XmlDataTest : public TTransferFixture {
protected:
    // One track "Gleis 1" with one train of `type` and the given objects.
    TOVTrain *OneTrain(const QString &type = QStringLiteral("IC"))
    {
        auto track = std::make_unique<TOVTrack>();
        track->SetHeader(QStringLiteral("Kopf;2024;Karlsruhe Hbf;"), QStringLiteral(";;A;;B"),
                         QStringLiteral("Gleis 1"));
        // Inserting at 0 puts the new track first, ahead of the dataset's train store. Tests later
        // reach it through Tracks().First().
        TOVTrack *added = Main->DataSet.Tracks().Insert(0, std::move(track));
        // Append takes ownership and returns the raw pointer, which stays valid while the track
        // holds the train.
        TOVTrain *train = added->Trains.Append(std::make_unique<TOVTrain>());
        train->Type = type;
        train->No = QStringLiteral("2024");
        return train;
    }
    // The default length 2 makes a long wagon; WidthIndexRepair shows length 1 taking the short
    // widths.
    static TOVWaggon *AddWaggon(TOVTrain &train, int length = 2)
    {
        // The wagon is created with its train as owner.
        TOVWaggon *w = train.Waggons.Append(std::make_unique<TOVWaggon>(&train));
        w->IsWaggon = true;
        w->Type = QStringLiteral("2. K");
        w->Length = length;
        return w;
    }
    // Every call writes the whole DataSet; repeated saves to the same name overwrite the previous
    // output.
    QString Save(const QString &name = QStringLiteral("out/t.xml"))
    {
        const QString path = Dir.filePath(name);
        TOVXML_Data writer(*Main, path, QFileInfo(path).absolutePath());
        // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions
        // returning void.
        EXPECT_TRUE(writer.Write(Main->DataSet));
        // A schema copy beside the output mirrors a real transfer folder. QFile::copy does not
        // overwrite, so later saves into the same folder keep the first copy, which has the same
        // bytes.
        QFile::copy(SchemaPath(), QFileInfo(path).dir().filePath(QStringLiteral("tavoform.xsd")));
        return path;
    }
    // Reads `path`; asserts success and returns the reader.
    std::unique_ptr<TOVXML_Data> ReadBack(const QString &path)
    {
        auto reader = Reader(path);
        // On failure the first box's text is printed; value(0) yields an empty box when none was
        // shown, so this never indexes out of range.
        EXPECT_TRUE(reader->Read()) << Boxes.Boxes.value(0).Text().toStdString();
        return reader;
    }
    TOVTrain *FirstTrain(TOVXML_Data &reader)
    {
        EXPECT_FALSE(reader.Tracks.IsEmpty());
        // Returns nullptr instead of dereferencing an empty list; callers then stop with
        // ASSERT_TRUE.
        return reader.Tracks.IsEmpty() || reader.Tracks.First()->Trains.IsEmpty()
            ? nullptr
            : reader.Tracks.First()->Trains.First();
    }
    // Wraps values and wagons in one TRAIN on "Gleis 1" inside data/t.xml. Each call overwrites
    // that same file, so a test reads it before writing the next one.
    QString TrainWith(const QByteArray &values, const QByteArray &waggons = {}, const QByteArray &version = "2.0.0.0")
    {
        return WriteTransfer(Track("<TRAIN>" + values + waggons + "</TRAIN>"), QStringLiteral("data/t.xml"), version);
    }
};

TEST_F(XmlDataTest, HeaderTextOfAnEmptyFile)
{
    // With no data, the output is just the declaration, the do-not-edit comment and an empty root
    // that names the schema beside the file.
    EXPECT_EQ(TOVXML_Data::HeaderText(),
              QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                         "<!-- Dies ist eine automatisch erstellte Datei - Bitte nicht aendern -->\n"
                         "<Header xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                         "xsi:noNamespaceSchemaLocation=\"tavoform.xsd\">\n"
                         "</Header>\n"));
}

TEST_F(XmlDataTest, WritesTheElementTreeInOrderAndTheSchemaAcceptsIt)
{
    TOVTrain *train = OneTrain();
    train->DestVia = {QStringLiteral("Durlach"), QStringLiteral("Bruchsal")};
    train->SecondDestination = true;
    TOVWaggon *w = AddWaggon(*train);
    w->SetFrom(QStringLiteral("Montag"));
    w->UseLimitation = true;
    // A train in the train store, which the read-back check below proves is never written out.
    Main->DataSet.TrainStore()->Trains.Append(std::make_unique<TOVTrain>());
    const QString path = Save();

    const QByteArray bytes = ReadFileBytes(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                 "<!-- Dies ist eine automatisch erstellte Datei - Bitte nicht aendern -->\n"
                                 "<Header xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                 "xsi:noNamespaceSchemaLocation=\"tavoform.xsd\">"))
        << bytes.left(300).constData();
    QStringList tags;
    // Matches opening tags only. A closing tag starts with "</", and "/" is not in the name class,
    // so closing tags never match. The captured names give the order in which elements are
    // written.
    const QRegularExpression tag(QStringLiteral("<([A-Za-z_0-9]+)[ />]"));
    for (auto it = tag.globalMatch(QString::fromLatin1(bytes)); it.hasNext();)
        tags << it.next().captured(1);
    // This order has to follow the schema's sequences exactly, or xmllint below fails.
    EXPECT_EQ(tags.join(QLatin1Char(' ')),
              "Header STRUCTUREDATEN_0 Version TRACK Row1 Row2 No Annotation Reference "
              "TRAIN Time Type No Name Anno AnnoRawData Dest DestVia GridRow TrainBeginIndex LH SecondDestination "
              "ThirdFourthDestination TrainTypeIndex Type2 No2 Type3 No3 Type4 No4 TrainAlignment "
              "WAGGON IsWaggon No Type Length Symbols SymbolsRegio DiffDest GridCol GridRow "
              "TrainLimit From AndOr To Placeholder UseLimitation WaggonAlign DiffWidthIndex");
    EXPECT_TRUE(bytes.contains("<Version>2.0.0.0</Version>"));
    // SecondDestination true is written as -1, whereas IsWaggon and UseLimitation are written as
    // true/false; BooleanForms shows the reader taking -1.
    EXPECT_TRUE(bytes.contains("<SecondDestination>-1</SecondDestination>"));
    EXPECT_TRUE(bytes.contains("<ThirdFourthDestination>0</ThirdFourthDestination>"));
    EXPECT_TRUE(bytes.contains("<IsWaggon>true</IsWaggon>"));
    EXPECT_TRUE(bytes.contains("<From>Montag</From>"));
    EXPECT_TRUE(bytes.contains("<To>0</To>"));
    EXPECT_TRUE(bytes.contains("<UseLimitation>true</UseLimitation>"));
    // Each DestVia entry ends in CR LF. The CR is written as &#13; because XML parsers turn a
    // literal CR into LF, and the reference keeps it through reading.
    EXPECT_TRUE(bytes.contains("<DestVia>Durlach&#13;\nBruchsal&#13;\n</DestVia>")) << bytes.constData();
    QString lint;
    EXPECT_TRUE(SchemaAccepts(path, &lint)) << lint.toStdString();

    auto reader = ReadBack(path);
    ASSERT_EQ(reader->Tracks.Count(), 1); // the train store is never written
    const TOVTrain *back = FirstTrain(*reader);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->DestVia, train->DestVia);
    EXPECT_TRUE(back->SecondDestination);
    // SetFrom("Montag") was written in full as shown above, yet it reads back as the abbreviation
    // "Mo".
    EXPECT_EQ(back->Waggons.First()->From, "Mo");
}

// Where a track's poster hangs is kept when known; files without it, older
// ones too, stay as they were and valid.
TEST_F(XmlDataTest, ATracksLocationIsKeptOnlyWhenKnown)
{
    // One track location per case, with the exact element the file must then hold.
    struct TCase {
        const char *Name;
        const char *Standort;
        const char *Element; // as written, none when absent
    };
    // Each case adds a track before those of the cases before; the schema
    // checks the element's place.
    const TCase cases[] = {
        {"none", "", nullptr},
        {"section letter", "C", "<Standort>C</Standort>"},
        {"letter and offset", " B+12,5 ", "<Standort>B+12,5</Standort>"},
    };
    // Cases build on each other: each adds a new first track and overwrites out/t.xml, so the
    // read-back's first track is always the one just configured.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        AddWaggon(*OneTrain());
        Main->DataSet.Tracks().First()->Standort = QString::fromLatin1(c.Standort);
        const QString path = Save();
        const QByteArray bytes = ReadFileBytes(path);
        if (c.Element)
            EXPECT_TRUE(bytes.contains(c.Element)) << bytes.constData();
        else
            EXPECT_FALSE(bytes.contains("Standort"));
        QString lint;
        EXPECT_TRUE(SchemaAccepts(path, &lint)) << lint.toStdString();
        auto reader = ReadBack(path);
        ASSERT_FALSE(reader->Tracks.IsEmpty());
        // Blanks around the value are dropped on write, so " B+12,5 " comes back as "B+12,5". An
        // empty location writes no element and reads back empty.
        EXPECT_EQ(reader->Tracks.First()->Standort, QString::fromLatin1(c.Standort).trimmed());
    }
}

TEST_F(XmlDataTest, EmptyTimeIsWrittenAs9999AndReadBackEmpty)
{
    TOVTrain *train = OneTrain();
    AddWaggon(*train);
    const QString path = Save();
    // Saving fills an empty Time with "99.99" in the model itself, not only in the file.
    EXPECT_EQ(train->Time, "99.99"); // the model keeps it
    EXPECT_TRUE(ReadFileBytes(path).contains("<Time>99.99</Time>"));

    auto reader = ReadBack(path);
    const TOVTrain *back = FirstTrain(*reader);
    ASSERT_TRUE(back);
    // On read, "99.99" maps back to an empty Time.
    EXPECT_EQ(back->Time, "");
    // Installed, the train store is last again.
    Main->DataSet.SetTrackList(std::move(reader->Tracks));
    EXPECT_EQ(Main->DataSet.Tracks().Last(), Main->DataSet.TrainStore());
}

TEST_F(XmlDataTest, CharactersOutsideLatin1BecomeReferencesAndReadBackUnchanged)
{
    TOVTrain *train = OneTrain();
    train->Name = QStringLiteral("Größe € Ω");
    // The literal is split after \x01 because a hex escape swallows every following hex digit, and
    // 'b' is one; joined, it would become a different character.
    train->Anno = QStringLiteral("a\x01"
                                 "b<&>\n");
    const QString path = Save();
    const QByteArray bytes = ReadFileBytes(path);
    // ö and ß exist in ISO-8859-1 and go out as raw bytes F6 and DF. The euro sign and omega do
    // not, so they become decimal references to their code points.
    EXPECT_TRUE(bytes.contains("<Name>Gr\xF6\xDF"
                               "e &#8364; &#937;</Name>"))
        << bytes.constData();
    // A control character XML cannot carry is left out: the file must stay readable.
    EXPECT_TRUE(bytes.contains("<Anno>ab&lt;&amp;&gt;\n</Anno>"));

    auto reader = ReadBack(path);
    const TOVTrain *back = FirstTrain(*reader);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name, train->Name);
    EXPECT_EQ(back->Anno, "ab<&>\n");
}

TEST_F(XmlDataTest, ControlsNoFontDrawsBecomeBlanksWithOneWarningNamingTheTrains)
{
    // C1 controls as ISO-8859-1 bytes and as references, DEL, in two trains
    // and in a wagon; a third train is clean.
    const QString path = WriteTransfer(Track(
        "<TRAIN><Time>10.00</Time><Type>IC</Type><No>2023</No><Name>Rhein\x81gold</Name>"
        "<Anno>Mo&#x9F;Fr&#127;</Anno></TRAIN>"
        "<TRAIN><Time>11.00</Time><Type>RE</Type><No>5</No></TRAIN>"
        "<TRAIN><Time>12.00</Time><Type>ICE</Type><No>77</No><WAGGON><IsWaggon>true</IsWaggon>"
        "<No>1\x8D</No><Length>2</Length>"
        "<TrainLimit><From/><AndOr/><To/><Placeholder/><UseLimitation>false</UseLimitation></TrainLimit></WAGGON></TRAIN>"));
    // Controls come in three forms: \x81 as a raw byte, &#x9F; as a reference and &#127; (DEL).
    // Each becomes one blank, giving "Rhein gold" and "Mo Fr ".
    auto reader = ReadBack(path);
    // One warning for the whole file, with one line per affected train in file order; the clean RE
    // 5 is not named.
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList({"Zug 'IC 2023' enthält Steuerzeichen; durch Leerzeichen ersetzt.",
                                                 "Zug 'ICE 77' enthält Steuerzeichen; durch Leerzeichen ersetzt."}));
    const TOVTrack &track = *reader->Tracks.First();
    EXPECT_EQ(track.Trains[0]->Name, "Rhein gold");
    EXPECT_EQ(track.Trains[0]->Anno, "Mo Fr ");
    // A control in a wagon is reported under the wagon's train, ICE 77.
    EXPECT_EQ(track.Trains[2]->Waggons.First()->No, "1 ");
}

TEST_F(XmlDataTest, IntegersWithBlanksAroundThemReadAsTheirValue)
{
    const QString path = TrainWith("<Time>10.00</Time><Type>IC</Type><GridRow> 2</GridRow>"
                                   "<TrainAlignment>\t-1\n</TrainAlignment>",
                                   "<WAGGON><IsWaggon>true</IsWaggon><Length> 3 </Length>"
                                   "<TrainLimit><From/><AndOr/><To/><Placeholder/><UseLimitation>false</UseLimitation></TrainLimit></WAGGON>");
    // Blanks around integers pass both the schema and the reader.
    EXPECT_TRUE(SchemaAccepts(path));
    auto reader = ReadBack(path);
    const TOVTrain *train = FirstTrain(*reader);
    ASSERT_TRUE(train);
    EXPECT_EQ(train->GridRow, 2);
    EXPECT_EQ(train->TrainAlignment, -1);
    EXPECT_EQ(train->Waggons.First()->Length, 3);
    // Nothing else gets through that did not before.
    for (const char *value : {"2 3", "x", "2147483648", "", " "}) {
        // Each case starts with no boxes, so a message from the previous case cannot leak into
        // this one.
        Boxes.Boxes.clear();
        // Each bad file overwrites the same data/t.xml.
        const QString bad = TrainWith(QByteArray("<Type>IC</Type><GridRow>") + value + "</GridRow>");
        EXPECT_FALSE(SchemaAccepts(bad)) << value;
        // The reader refuses on its own too, not just the schema.
        EXPECT_FALSE(Reader(bad)->Read()) << value;
    }
}

TEST_F(XmlDataTest, TheEarlierEditionOfTheProgramsSchemaBesideAFileIsNoStranger)
{
    // The edition before integers took blanks, as copies beside older files hold it.
    QByteArray earlier = ReadFileBytes(SchemaPath());
    // The integer block is located by its comment and by the type that follows it; both must exist
    // and be in this order, or the rebuilt edition would be wrong.
    const qsizetype from = earlier.indexOf("  <!-- Integers in decimal");
    const qsizetype to = earlier.indexOf("<xs:simpleType name=\"TavoReal\">");
    ASSERT_GT(from, 0);
    ASSERT_GT(to, from);
    // The replacement uses the file's own line endings, so only this block differs from the
    // current schema byte for byte.
    const QByteArray eol = earlier.contains("\r\n") ? "\r\n" : "\n";
    // The rebuilt block restricts TavoInteger to plain xs:int, the form before integers allowed
    // blanks.
    earlier.replace(from, to - from,
                    "  <!-- Integers in decimal, a leading \"-\" when negative. -->" + eol
                        + "  <xs:simpleType name=\"TavoInteger\">" + eol + "    <xs:restriction base=\"xs:int\"/>" + eol
                        + "  </xs:simpleType>" + eol + eol + "  <!-- Reals with a decimal comma, as the program writes them. -->"
                        + eol + "  ");
    // A valid file moved into its own folder, so the edited schema can sit beside it.
    const QString path = WriteFile(Dir, QStringLiteral("older/t.xml"), ReadFileBytes(TrainWith("<Type>IC</Type>")));
    const QString beside = WriteFile(Dir, QStringLiteral("older/tavoform.xsd"), earlier);
    EXPECT_TRUE(IsEarlierProgramSchema(beside));
    ReadBack(path);
    // A recognised earlier edition raises no deviation warning, unlike the hostile schema further
    // down.
    EXPECT_TRUE(Boxes.Boxes.isEmpty()) << Boxes.Boxes.value(0).Text().toStdString();
    // One changed byte makes it a stranger's.
    WriteFile(Dir, QStringLiteral("older/tavoform.xsd"), earlier + " ");
    EXPECT_FALSE(IsEarlierProgramSchema(beside));
}

TEST_F(XmlDataTest, BooleanForms)
{
    struct Case {
        const char *text;
        bool expected;
    } cases[] = {{"-1", true},   {"1", true},  {"true", true},   {"TRUE", true},
                 {"True", true}, {"0", false}, {"false", false}, {"FALSE", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray text(c.text);
        // The same text goes into both train booleans and the wagon's UseLimitation, so one read
        // checks three fields.
        const QString path = TrainWith(
            "<Type>IC</Type><SecondDestination>" + text
                + "</SecondDestination>"
                  "<ThirdFourthDestination>"
                + text + "</ThirdFourthDestination>",
            Waggon("", "<DiffWidthIndex>0</DiffWidthIndex>",
                   "<From>0</From><AndOr/><To>0</To><Placeholder/><UseLimitation>" + text + "</UseLimitation>"));
        auto reader = ReadBack(path);
        const TOVTrain *train = FirstTrain(*reader);
        ASSERT_TRUE(train);
        EXPECT_EQ(train->SecondDestination, c.expected);
        EXPECT_EQ(train->ThirdFourthDestination, c.expected);
        EXPECT_EQ(train->Waggons.First()->UseLimitation, c.expected);
    }
}

TEST_F(XmlDataTest, IsWaggonIsFalseOnlyForTheExactTextFalse)
{
    // Four wagons: "False" with a capital F, exact "false", "TRUE", and no IsWaggon element at
    // all. Only exact "false" and a missing element give false.
    const QString path = TrainWith("<Type>IC</Type>",
                                   Waggon("<IsWaggon>False</IsWaggon>") + Waggon("<IsWaggon>false</IsWaggon>")
                                       + Waggon("<IsWaggon>TRUE</IsWaggon>") + Waggon(""));
    auto reader = ReadBack(path);
    const TOVTrain *train = FirstTrain(*reader);
    ASSERT_TRUE(train);
    ASSERT_EQ(train->Waggons.Count(), 4);
    EXPECT_TRUE(train->Waggons[0]->IsWaggon);
    EXPECT_FALSE(train->Waggons[1]->IsWaggon);
    EXPECT_TRUE(train->Waggons[2]->IsWaggon);
    EXPECT_FALSE(train->Waggons[3]->IsWaggon);
}

TEST_F(XmlDataTest, WeekdaysKeepTheirAbbreviation)
{
    const QString path = TrainWith("<Type>IC</Type>",
                                   Waggon("", "<DiffWidthIndex>0</DiffWidthIndex>",
                                          "<From>Dienstag</From><AndOr>-</AndOr><To>0</To>"
                                          "<Placeholder>x</Placeholder><UseLimitation>1</UseLimitation>"));
    auto reader = ReadBack(path);
    const TOVWaggon *w = FirstTrain(*reader)->Waggons.First();
    EXPECT_EQ(w->From, "Di");
    EXPECT_EQ(w->To, "0");
    EXPECT_EQ(w->AndOr, "-");
    EXPECT_EQ(w->Placeholder, "x");

    // The read tracks become the model, so the save below writes what the reader produced.
    Main->DataSet.SetTrackList(std::move(reader->Tracks));
    const QByteArray again = ReadFileBytes(Save());
    // The abbreviation "Di" is written as the full "Dienstag" again, while "0" is written as "0".
    EXPECT_TRUE(again.contains("<From>Dienstag</From>"));
    EXPECT_TRUE(again.contains("<To>0</To>"));
}

// Width variants: an object without DiffWidthIndex, or with -1 written, takes
// the variant of its train's type; any index other than 0 takes the "_1" widths.
TEST_F(XmlDataTest, WidthIndexRepair)
{
    // length selects the short (1) or long (2) width, and widthKey is the setting the resulting
    // width must equal.
    struct Case {
        const char *name;
        QByteArray type;
        QByteArray index; // empty: no DiffWidthIndex element
        bool otherWaggonLacksIndex;
        int length;
        int expectedIndex;
        const char *widthKey;
    } cases[] = {
        {"missing, TGV, long", "TGV", "", false, 2, 1, "SIZE_Wagon_Long_WIDTH_1"},
        {"missing, TGV, short", "TGV", "", false, 1, 1, "SIZE_Wagon_Short_WIDTH_1"},
        {"missing, IC, long", "IC", "", false, 2, 0, "SIZE_Wagon_Long_WIDTH"},
        {"missing, IC, short", "IC", "", false, 1, 0, "SIZE_Wagon_Short_WIDTH"},
        {"-1 written, no other missing", "IC", "-1", false, 2, 0, "SIZE_Wagon_Long_WIDTH"},
        {"-1 written, TGV, no other missing", "TGV", "-1", false, 1, 1, "SIZE_Wagon_Short_WIDTH_1"},
        {"-1 written, another missing", "IC", "-1", true, 2, 0, "SIZE_Wagon_Long_WIDTH"},
        {"3 written", "IC", "3", false, 2, 3, "SIZE_Wagon_Long_WIDTH_1"},
        {"0 written", "TGV", "0", false, 1, 0, "SIZE_Wagon_Short_WIDTH"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Boxes.Boxes.clear();
        const QByteArray head = "<Length>" + QByteArray::number(c.length) + "</Length>";
        // An empty index drops the DiffWidthIndex element, since the tail is then empty.
        QByteArray waggons =
            Waggon(head, c.index.isEmpty() ? QByteArray() : "<DiffWidthIndex>" + c.index + "</DiffWidthIndex>");
        // A second wagon with no index at all, to show that the file-wide flag comes from any
        // wagon.
        if (c.otherWaggonLacksIndex)
            waggons += Waggon("<Length>2</Length>", "");
        auto reader = ReadBack(TrainWith("<Type>" + c.type + "</Type>", waggons));
        const TOVTrain *train = FirstTrain(*reader);
        ASSERT_TRUE(train);
        const TOVWaggon *w = train->Waggons.First();
        EXPECT_EQ(w->DiffWidthIndex, c.expectedIndex);
        // Length 1 means the short width, anything else the long width, matching the cases' keys.
        const double width = c.length == 1 ? w->ShortWidth : w->LongWidth;
        // Guards against a missing setting: two zero values would otherwise compare equal and the
        // test would pass.
        EXPECT_GT(width, 0);
        EXPECT_DOUBLE_EQ(width, Setting(c.widthKey));
        // The flag is raised only by an absent element. A written -1 is resolved from the train
        // type, TGV to 1 and IC to 0, without raising it.
        EXPECT_EQ(reader->WidthIndexMissing, c.index.isEmpty() || c.otherWaggonLacksIndex);
    }
}

// The fields of old files, which can hold several trains, are split into the four numbered Type/No
// pairs.
TEST_F(XmlDataTest, LegacyTrainNumbers)
{
    // Type, No, LH in; Type, No, LH, Type2, No2, Type3, No3, Type4, No4 out.
    struct Case {
        const char *name;
        QStringList in;
        QStringList expected;
    } cases[] = {
        {"second number in Type", {"IC 2024/2025", "", ""}, {"IC", "2024", "", "", "2025", "", "", "", ""}},
        {"example with a coupled train in No",
         {"IC 1001/1002", "RE 2003", ""},
         {"IC", "1001", "", "", "1002", "RE", "2003", "", ""}},
        {"three trains", {"IC 1001", "RE 2003", "S 5"}, {"IC", "1001", "S 5", "RE", "2003", "S", "5", "", ""}},
        {"number only in No", {"", "2003", ""}, {"", "2003", "", "", "", "", "", "", ""}},
        {"numbers in No for the type in Type", {"IC", "2024/2025", ""}, {"IC", "2024", "", "", "2025", "", "", "", ""}},
        {"number in No for the type in Type", {"IC", "2024", ""}, {"IC", "2024", "", "", "", "", "", "", ""}},
        // Nothing twice: the train in No takes the free first slot.
        {"train in No alone", {"", "RE 2003", ""}, {"RE", "2003", "", "", "", "", "", "", ""}},
        {"train in No alone with a second number",
         {"", "RE 2003/2004", ""},
         {"RE", "2003", "", "", "2004", "", "", "", ""}},
        // No slot is free for the third train: it stays in LH, which is kept
        // as read and written again, so nothing of it is lost.
        {"no slot left for the third train",
         {"IC 1/2", "RE 3/4", "S 5"},
         {"IC", "1", "S 5", "", "2", "RE", "3", "", "4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TTrainNumbers n;
        n.Type = c.in[0];
        n.No = c.in[1];
        n.LH = c.in[2];
        // Converts in place on a bare TTrainNumbers, without any file or reader.
        ConvertLegacyTrainNumbers(n);
        EXPECT_EQ(QStringList({n.Type, n.No, n.LH, n.Type2, n.No2, n.Type3, n.No3, n.Type4, n.No4}), c.expected);
    }
}

TEST_F(XmlDataTest, LegacyConversionOnlyForFilesBefore1342)
{
    const QByteArray values = "<Type>IC 1001/1002</Type><No>RE 2003</No><LH/>";
    {
        auto reader = ReadBack(TrainWith(values, {}, "1.3.4.1"));
        const TOVTrain *t = FirstTrain(*reader);
        ASSERT_TRUE(t);
        EXPECT_EQ(QStringList({t->Type, t->No, t->Type2, t->No2, t->Type3, t->No3, t->Type4, t->No4}),
                  QStringList({"IC", "1001", "", "1002", "RE", "2003", "", ""}));
    }
    for (const QByteArray &version : {QByteArray("1.3.4.2"), QByteArray()}) {
        SCOPED_TRACE(version.isNull() ? "no version" : version.constData());
        auto reader = ReadBack(TrainWith(values, {}, version));
        const TOVTrain *t = FirstTrain(*reader);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->Type, "IC 1001/1002");
        EXPECT_EQ(t->No, "RE 2003");
        EXPECT_EQ(t->No2, "");
    }
    // No version in this test, converted or not, shows a message.
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(XmlDataTest, LegacyTrainGetsTheWidthsOfItsConvertedType)
{
    auto reader = ReadBack(TrainWith("<Type>TGV 9580</Type>", {}, "1.2.0.0"));
    const TOVTrain *t = FirstTrain(*reader);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Type, "TGV");
    const TTrainWidths tgv = Main->WidthsForType(QStringLiteral("TGV"));
    // TGV's widths must differ from those of an unknown type; otherwise the checks below could not
    // tell a real lookup from the fallback.
    ASSERT_NE(tgv.LongWaggon, Main->WidthsForType(QStringLiteral("unbekannt")).LongWaggon);
    // The widths follow the converted type TGV, not the combined text that was read.
    EXPECT_DOUBLE_EQ(t->LongWaggonWidth, tgv.LongWaggon);
    EXPECT_DOUBLE_EQ(t->ShortSplitterWidth, tgv.ShortSplitter);
}

TEST_F(XmlDataTest, NewerFilesAreRefusedWhateverTheirSize)
{
    for (const char *version :
         {"2.0.0.1", "2.1.0.0", "3.0.0.0", "10.0.0.0", "2.0.1000.0", "2.0.0.1000", "99999999999.0.0.0"}) {
        SCOPED_TRACE(version);
        Boxes.Boxes.clear();
        auto reader = Reader(TrainWith("<Type>IC 1001</Type>", {}, version));
        EXPECT_FALSE(reader->Read());
        // A refused read leaves no tracks behind.
        EXPECT_TRUE(reader->Tracks.IsEmpty());
        ASSERT_EQ(Boxes.Boxes.size(), 1);
        EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
        EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{NewerFile});
    }
    // These accepted versions show the same numeric rule: 1.1000.0.0 is still below 2, and leading
    // zeros in 0002 do not change its value.
    for (const char *version : {"2.0.0.0", "1.999.999.999", "1.1000.0.0", "0002.0.0.0"}) {
        SCOPED_TRACE(version);
        Boxes.Boxes.clear();
        auto reader = ReadBack(TrainWith("<Type>IC 1001</Type>", {}, version));
        EXPECT_TRUE(Boxes.Boxes.isEmpty());
        ASSERT_TRUE(FirstTrain(*reader));
        EXPECT_EQ(FirstTrain(*reader)->Type, "IC 1001"); // not converted as legacy
    }
}

TEST_F(XmlDataTest, AVersionOfTheWrongFormIsReportedAndRefused)
{
    // "1.5" has only two components.
    auto reader = Reader(TrainWith("<Type>IC</Type>", {}, "1.5"));
    EXPECT_FALSE(reader->Read());
    // A wrongly formed version gives two boxes: the format error first, then the newer-file
    // refusal.
    ASSERT_EQ(Boxes.Boxes.size(), 2);
    EXPECT_EQ(Boxes.Boxes[0].Lines,
              QStringList({"Fehler beim Vergleichen der Versionsnummern (OV-0060)!", "Falsches Format."}));
    EXPECT_EQ(Boxes.Boxes[1].Lines, QStringList{NewerFile});
}

TEST_F(XmlDataTest, TheBlockIsFoundByNameWithAnythingAfterIt)
{
    // A root without schema attributes, whitespace around the block and a comment after it; the
    // reader still finds STRUCTUREDATEN_0 by its name.
    const QString path = WriteFile(Dir, QStringLiteral("data/t.xml"),
                                   "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Header>\n  <STRUCTUREDATEN_0>"
                                       + Track("<TRAIN><Type>IC</Type></TRAIN>")
                                       + "</STRUCTUREDATEN_0>\n  <!-- bearbeitet -->\n</Header>\n");
    WriteFile(Dir, QStringLiteral("data/tavoform.xsd"), ReadFileBytes(SchemaPath()));
    auto reader = ReadBack(path);
    ASSERT_EQ(reader->Tracks.Count(), 1);
    EXPECT_EQ(reader->Tracks.First()->No, "Gleis 1");
    EXPECT_EQ(reader->Tracks.First()->Trains.Count(), 1);
}

TEST_F(XmlDataTest, ShowcaseValuesAndTheirDefaults)
{
    OneTrain();
    // A showcase record with order dates, one filled row and one default row.
    Main->DataSet.ShowCase = std::make_unique<TOVShowCase>();
    TOVShowCase &record = *Main->DataSet.ShowCase;
    record.OrderRangeFrom = QStringLiteral("15.12.2024");
    record.OrderRangeTo = QStringLiteral("13.12.2025");
    TOVShowCaseRows row;
    row.Gleis = QStringLiteral("1");
    row.PaperFormat_Height = 1189;
    row.PaperFormat_Width = 841.5;
    row.ShownPaperFormat_Height = 0.125;
    row.ShowCaseType = 2;
    row.CountKantorix = 3;
    row.Order = true;
    record.AddRow(row);
    // The default row shows the defaults written for Material and Language.
    record.AddRow(TOVShowCaseRows());
    const QString path = Save();
    const QByteArray bytes = ReadFileBytes(path);
    // The station name and order occasion were never set, so their defaults are written.
    EXPECT_TRUE(bytes.contains("<StationName>Bahnhofsname</StationName>"));
    EXPECT_TRUE(bytes.contains("<OrderOccasion>Fahrplanwechsel</OrderOccasion>"));
    // Reals are written with a decimal comma: 841.5 becomes 841,5 and 0.125 becomes 0,125.
    EXPECT_TRUE(bytes.contains("<PaperFormat_Width>841,5</PaperFormat_Width>"));
    EXPECT_TRUE(bytes.contains("<ShownPaperFormat_Height>0,125</ShownPaperFormat_Height>"));
    EXPECT_TRUE(bytes.contains("<Material>BLF</Material>"));
    // The row's Order is written as 1/0, not as the true/false used for wagons.
    EXPECT_TRUE(bytes.contains("<Order>1</Order>"));
    EXPECT_TRUE(bytes.contains("<CompleteTrack>0</CompleteTrack>"));
    EXPECT_TRUE(bytes.contains("<Language>DE</Language>"));
    QString lint;
    EXPECT_TRUE(SchemaAccepts(path, &lint)) << lint.toStdString();

    auto reader = ReadBack(path);
    ASSERT_TRUE(reader->ShowCase);
    EXPECT_EQ(reader->ShowCase->StationName, "Bahnhofsname");
    EXPECT_EQ(reader->ShowCase->OrderRangeFrom, "15.12.2024");
    EXPECT_EQ(reader->ShowCase->OrderRangeTo, "13.12.2025");
    ASSERT_EQ(reader->ShowCase->Rows.Count(), 2);
    const TOVShowCaseRows &back = *reader->ShowCase->Rows[0];
    // Each row read back points to the reader's own showcase record as its owner.
    EXPECT_EQ(back.Owner, reader->ShowCase.get());
    EXPECT_EQ(back.Gleis, "1");
    EXPECT_DOUBLE_EQ(back.PaperFormat_Height, 1189);
    EXPECT_DOUBLE_EQ(back.PaperFormat_Width, 841.5);
    EXPECT_DOUBLE_EQ(back.ShownPaperFormat_Height, 0.125);
    EXPECT_EQ(back.ShowCaseType, 2);
    EXPECT_EQ(back.CountKantorix, 3);
    EXPECT_TRUE(back.Order);
    EXPECT_FALSE(back.CompleteTrack);
    EXPECT_EQ(back.Material, "BLF");
    EXPECT_EQ(reader->ShowCase->Rows[1]->Language, "DE");
}

TEST_F(XmlDataTest, OldShowcaseValuesAndEmptyElements)
{
    // Empty elements from an older file, a Specimens count, and a real written with a trailing
    // ",0".
    const QString path = WriteTransfer("<Showcase><StationName/><OrderOccasion/><Specimens>4</Specimens>"
                                       "<PaperFormat_Height>1189,0</PaperFormat_Height>"
                                       "<ShowcaseRows><Material/><Order/><Language/></ShowcaseRows></Showcase>");
    auto reader = ReadBack(path);
    ASSERT_TRUE(reader->ShowCase);
    // An empty StationName stays empty, while an empty OrderOccasion, Material or Language takes
    // its default.
    EXPECT_EQ(reader->ShowCase->StationName, "");
    EXPECT_EQ(reader->ShowCase->OrderOccasion, "Fahrplanwechsel");
    EXPECT_EQ(reader->ShowCase->Specimens, 4);
    EXPECT_DOUBLE_EQ(reader->ShowCase->PaperFormat_Height, 1189);
    ASSERT_EQ(reader->ShowCase->Rows.Count(), 1);
    EXPECT_EQ(reader->ShowCase->Rows[0]->Material, "BLF");
    // An empty Order reads as false.
    EXPECT_FALSE(reader->ShowCase->Rows[0]->Order);
    EXPECT_EQ(reader->ShowCase->Rows[0]->Language, "DE");
}

TEST_F(XmlDataTest, RealsUseADecimalCommaWhateverTheLocale)
{
    // The process default locale is saved and restored at the end, so later tests are not
    // affected.
    const QLocale before;
    for (const QLocale &locale : {QLocale(QLocale::German), QLocale(QLocale::English)}) {
        QLocale::setDefault(locale);
        EXPECT_EQ(TOVXML_Data::FormatReal(841.5), "841,5");
        EXPECT_EQ(TOVXML_Data::FormatReal(-2), "-2");
        // 0.1 + 0.2 is slightly above 0.3 in binary floating point, yet it formats as "0,3", not
        // with every digit.
        EXPECT_EQ(TOVXML_Data::FormatReal(0.1 + 0.2), "0,3");
        double value = 0;
        EXPECT_TRUE(TOVXML_Data::ParseReal(QStringLiteral("841,5"), &value));
        EXPECT_DOUBLE_EQ(value, 841.5);
        // Only a comma is taken as the decimal mark: a point, thousands grouping or letters are
        // refused under either locale.
        EXPECT_FALSE(TOVXML_Data::ParseReal(QStringLiteral("841.5"), &value));
        EXPECT_FALSE(TOVXML_Data::ParseReal(QStringLiteral("1.000,5"), &value));
        EXPECT_FALSE(TOVXML_Data::ParseReal(QStringLiteral("abc"), &value));
    }
    QLocale::setDefault(before);
}

// Bad files: one message naming what is wrong and where; nothing is built.
TEST_F(XmlDataTest, BadFilesAreRefusedWithTheirLine)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
    struct Case {
        const char *name;
        QByteArray bytes;
        // The expected start of the line after the headline: the line number of the fault, or the
        // DTD text.
        const char *detail; // expected in the second line
    } cases[] = {
        {"truncated", head + "<Header><STRUCTUREDATEN_0><TRACK><No>1</No>", "Zeile 2: "},
        {"wrong root", head + "<Kopf><STRUCTUREDATEN_0/></Kopf>", "Zeile 2: "},
        {"wrong encoding declaration",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Header><STRUCTUREDATEN_0>"
         "<TRACK><No>K\xF6ln</No></TRACK></STRUCTUREDATEN_0></Header>",
         "Zeile 2: "},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"X-TAVO\"?>\n<Header/>", "Zeile 1: "},
        {"letters in Length",
         head + "<Header><STRUCTUREDATEN_0>\n" + Track("<TRAIN>\n" + Waggon("<Length>zwei</Length>") + "</TRAIN>")
             + "</STRUCTUREDATEN_0></Header>",
         "Zeile 4: "},
        {"WAGGON without TrainLimit",
         head + "<Header><STRUCTUREDATEN_0>\n" + Track("<TRAIN>\n<WAGGON><Length>2</Length></WAGGON></TRAIN>")
             + "</STRUCTUREDATEN_0></Header>",
         "Zeile 4: "},
        {"TrainLimit without UseLimitation",
         head + "<Header><STRUCTUREDATEN_0>\n"
             + Track("<TRAIN>\n" + Waggon("", "", "<From>0</From><AndOr/><To>0</To><Placeholder/>") + "</TRAIN>")
             + "</STRUCTUREDATEN_0></Header>",
         "Zeile 4: "},
        {"integer too large",
         head + "<Header><STRUCTUREDATEN_0>" + Track("<TRAIN><GridRow>99999999999</GridRow></TRAIN>")
             + "</STRUCTUREDATEN_0></Header>",
         "Zeile 2: "},
        {"element out of place", head + "<Header><STRUCTUREDATEN_0><TRAIN/></STRUCTUREDATEN_0></Header>", "Zeile 2: "},
        {"entity declarations", head + "<!DOCTYPE Header [<!ENTITY a \"aaaa\">]>\n<Header><STRUCTUREDATEN_0/></Header>",
         "Die Datei enthält eine DTD."},
        {"empty file", "", "Zeile 1: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Boxes.Boxes.clear();
        // Every case overwrites bad/t.xml and puts the schema beside it again.
        const QString path = WriteFile(Dir, QStringLiteral("bad/t.xml"), c.bytes);
        WriteFile(Dir, QStringLiteral("bad/tavoform.xsd"), ReadFileBytes(SchemaPath()));
        auto reader = Reader(path);
        EXPECT_FALSE(reader->Read());
        EXPECT_TRUE(reader->Tracks.IsEmpty());
        // Even ShowCase stays null when a read is refused.
        EXPECT_FALSE(reader->ShowCase);
        ASSERT_EQ(Boxes.Boxes.size(), 1);
        EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
        ASSERT_GE(Boxes.Boxes[0].Lines.size(), 2) << Boxes.Boxes[0].Text().toStdString();
        EXPECT_EQ(Boxes.Boxes[0].Lines[0], LoadFailed);
        EXPECT_TRUE(Boxes.Boxes[0].Lines[1].startsWith(QString::fromUtf8(c.detail)))
            << Boxes.Boxes[0].Text().toStdString();
    }
}

// A file of empty tracks beyond any station's size is refused before any
// track is built; the writer never writes such a file.
TEST_F(XmlDataTest, MoreTracksThanAnyStationHasAreRefused)
{
    const QByteArray emptyTrack = "<TRACK><Row1/><Row2/><No/><Annotation/><Reference/></TRACK>\n";
    // With MaxTracks tracks the file is still read in full.
    const QString most = WriteTransfer(emptyTrack.repeated(TOVXML_Data::MaxTracks), QStringLiteral("most/t.xml"));
    auto reader = Reader(most);
    EXPECT_TRUE(reader->Read()) << Boxes.Boxes.value(0).Text().toStdString();
    EXPECT_EQ(reader->Tracks.Count(), TOVXML_Data::MaxTracks);

    const QString tooMany =
        WriteTransfer(emptyTrack.repeated(TOVXML_Data::MaxTracks + 1), QStringLiteral("many/t.xml"));
    Boxes.Boxes.clear();
    auto refused = Reader(tooMany);
    EXPECT_FALSE(refused->Read());
    EXPECT_TRUE(refused->Tracks.IsEmpty());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Lines,
              QStringList({LoadFailed, QStringLiteral("Zeile 1002: Die Datei enthält mehr als 1000 Gleise.")}));

    // MaxTracks + 1 empty tracks in addition to the train store take the dataset over the limit.
    for (int i = 0; i <= TOVXML_Data::MaxTracks; ++i)
        Main->DataSet.Tracks().Insert(0, std::make_unique<TOVTrack>());
    Boxes.Boxes.clear();
    const QString path = Dir.filePath(QStringLiteral("out/t.xml"));
    TOVXML_Data writer(*Main, path, QFileInfo(path).absolutePath());
    EXPECT_FALSE(writer.Write(Main->DataSet));
    // The writer refuses before creating the file.
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Lines,
              QStringList({"Speichern der XML-Daten fehlgeschlagen !", "Der Datensatz hat mehr als 1000 Gleise."}));
}

// Each fault once, in German only: libxml2's own English texts are left out.
TEST_F(XmlDataTest, ParserFaultsGiveOneGermanLineEach)
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *problem;
    } cases[] = {
        {"deep nesting", head + QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300),
         "Die Datei ist kein fehlerfreies XML"},
        {"entity loop",
         head + "<!DOCTYPE Header [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]>\n<Header>" + QByteArray("&a;").repeated(9)
             + "</Header>",
         "Die Datei enthält sich selbst enthaltende Entitäten"},
        {"broken UTF-8", head + "<Header>K\xF6ln</Header>",
         "Die Datei enthält Zeichen, die nicht zu ihrer Kodierung passen"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Boxes.Boxes.clear();
        const QString path = WriteFile(Dir, QStringLiteral("bad/t.xml"), c.bytes);
        // The program's schema is passed in explicitly instead of being looked up beside the file.
        EXPECT_FALSE(Reader(path)->Read(SchemaPath()));
        ASSERT_EQ(Boxes.Boxes.size(), 1);
        // Drops the headline (LoadFailed), leaving only the fault lines.
        const QStringList lines = Boxes.Boxes[0].Lines.mid(1);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Zeile "))) << lines[0].toStdString();
        // The text after the first ": " must be exactly the German fault, with no parser text
        // attached.
        EXPECT_EQ(lines[0].section(QStringLiteral(": "), 1), QString::fromUtf8(c.problem));
        for (const QString &line : lines) {
            EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << line.toStdString();
            EXPECT_FALSE(line.contains(QStringLiteral("libxml2"))) << line.toStdString();
            // Each fault appears once: no line may repeat.
            EXPECT_EQ(lines.count(line), 1);
        }
    }
}

// Without the schema the reader itself refuses what the model cannot take:
// no half-built object is handed on.
TEST_F(XmlDataTest, TheReaderRefusesBrokenObjectsOnItsOwn)
{
    struct Case {
        const char *name;
        QByteArray train;
        const char *line;
    } cases[] = {
        {"letters in Length", "<TRAIN>\n<WAGGON>\n<Length>zwei</Length></WAGGON></TRAIN>",
         "Zeile 4: Length \"zwei\" ist keine ganze Zahl."},
        {"no TrainLimit", "<TRAIN>\n" + Waggon("<Length>2</Length>") + "\n<WAGGON><Length>2</Length></WAGGON></TRAIN>",
         "Zeile 4: WAGGON ohne TrainLimit."},
        {"TrainLimit without To",
         "<TRAIN>\n<WAGGON><TrainLimit><From>0</From><AndOr/><Placeholder/><UseLimitation>0</UseLimitation>"
         "</TrainLimit></WAGGON></TRAIN>",
         "Zeile 3: TrainLimit ohne To."},
        {"bad boolean", "<TRAIN>\n<SecondDestination>ja</SecondDestination></TRAIN>",
         "Zeile 3: SecondDestination \"ja\" ist kein Wahrheitswert."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Boxes.Boxes.clear();
        const QByteArray bytes =
            "<?xml version=\"1.0\"?>\n<Header><STRUCTUREDATEN_0>" + Track(c.train) + "</STRUCTUREDATEN_0></Header>";
        // No folder and, below, no schema path, so only the reader's own checks can refuse the
        // file.
        TOVXML_Data reader(*Main, QStringLiteral("t.xml"), QString());
        EXPECT_FALSE(reader.ReadBytes(bytes, QString()));
        EXPECT_TRUE(reader.Tracks.IsEmpty());
        ASSERT_EQ(Boxes.Boxes.size(), 1);
        // Each case gives exactly one box: the headline and one line with its line number, element
        // and reason.
        EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList({LoadFailed, QString::fromUtf8(c.line)}));
    }
}

// A schema beside the file that lets anything pass through a schema from
// outside its folder and one from the network: it neither switches the
// check off nor reaches beyond its folder.
TEST_F(XmlDataTest, AHostileSchemaBesideTheFileIsReportedAndNotUsed)
{
    // Outside the file's folder: a schema that lets Header hold anything.
    WriteFile(Dir, QStringLiteral("aussen.xsd"),
              "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
              "<xs:element name=\"Header\"><xs:complexType><xs:sequence>"
              "<xs:any processContents=\"skip\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>"
              "</xs:sequence></xs:complexType></xs:element>\n</xs:schema>\n");
    // Beside the file: imports a schema from the network and includes the permissive one from the
    // parent folder.
    const QString schema = WriteFile(Dir, QStringLiteral("fremd/tavoform.xsd"),
                                     "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
                                     "<xs:import namespace=\"urn:x\" schemaLocation=\"http://127.0.0.1:9/evil.xsd\"/>\n"
                                     "<xs:include schemaLocation=\"../aussen.xsd\"/>\n</xs:schema>\n");
    const QString path =
        WriteFile(Dir, QStringLiteral("fremd/t.xml"), "<?xml version=\"1.0\"?>\n<Header><Foo/></Header>\n");
    auto reader = Reader(path);
    // The beside schema is noticed as different from the program's and the check falls back to the
    // program's schema, so the unknown Foo fails.
    EXPECT_FALSE(reader->Read());
    ASSERT_EQ(Boxes.Boxes.size(), 2);
    // The warning about the deviating schema comes first, then the load error.
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(Boxes.Boxes[0].Lines,
              QStringList{"tavoform.xsd neben der Datei weicht ab; geprüft wurde gegen das Schema des Programms."});
    EXPECT_EQ(Boxes.Boxes[1].Lines.value(0), LoadFailed);
    EXPECT_TRUE(Boxes.Boxes[1].Text().contains(QStringLiteral("Element „Foo“"))) << Boxes.Boxes[1].Text().toStdString();

    // Named on purpose, the hostile schema still reads nothing outside its
    // folder, so it declares nothing that would let the file pass.
    QStringList errors;
    // Even when validation is asked to use the hostile schema, its include outside the folder is
    // not followed; Header stays undeclared and the file fails.
    EXPECT_FALSE(ValidateTransferFile(path, schema, &errors));
}

TEST_F(XmlDataTest, WithoutASchemaBesideTheFileTheProgramsChecksAndOversizedFilesAreRefused)
{
    // A valid file alone in its folder, without a schema beside it.
    const QString path =
        WriteFile(Dir, QStringLiteral("noschema/t.xml"), ReadFileBytes(TrainWith("<Type>IC</Type>")));
    auto reader = Reader(path);
    // With no schema beside it, the file is checked against the program's schema, with no warning.
    EXPECT_TRUE(reader->Read());
    EXPECT_TRUE(Boxes.Boxes.isEmpty()) << Boxes.Boxes.value(0).Text().toStdString();

    Boxes.Boxes.clear();
    const QString big = TrainWith("<Type>IC</Type>");
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Enlarging the file to 600 MiB exceeds the 512 MB limit named in the message; the refusal
        // is about size, not the zero bytes now in the file.
        ASSERT_TRUE(file.resize(600LL * 1024 * 1024)); // sparse: no 600 MB written
    }
    auto bigReader = Reader(big);
    EXPECT_FALSE(bigReader->Read());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList({LoadFailed, "Die Datei ist größer als 512 MB."}));
    // Removes the large file right away, so it does not stay in the temporary folder until the
    // fixture ends.
    QFile::remove(big);
}

// A writer whose output breaks off part-way.
class TBrokenWriter : public TOVXML_Data {
public:
    using TOVXML_Data::TOVXML_Data;
    // Chunks that still pass: with 1, the first chunk is written in full, and the second is cut to
    // half its size and reported as failed.
    int ChunksBeforeFailure = 1;

protected:
    bool WriteChunk(QIODevice &out, const char *data, qint64 size) override
    {
        // Post-decrement: the value is tested before it drops, so 1 passes once (becoming 0) and
        // the next call fails.
        if (ChunksBeforeFailure-- <= 0) {
            // Half a chunk really reaches the device, so the writer has to cope with partial
            // output, not just a failure flag.
            out.write(data, size / 2);
            return false;
        }
        return TOVXML_Data::WriteChunk(out, data, size);
    }
};

TEST_F(XmlDataTest, ASaveThatBreaksOffLeavesTheOldFileByteIdentical)
{
    TOVTrain *train = OneTrain();
    // 400 wagons make the output larger than one chunk, so the failure happens during the write,
    // not before it.
    for (int i = 0; i < 400; ++i)
        AddWaggon(*train); // more than one chunk of output
    const QString path = Dir.filePath(QStringLiteral("out/t.xml"));
    const QByteArray old = "<alte Datei/>\n";
    WriteFile(Dir, QStringLiteral("out/t.xml"), old);

    TBrokenWriter writer(*Main, path, QFileInfo(path).absolutePath());
    EXPECT_FALSE(writer.Write(Main->DataSet));
    // The old file keeps its bytes even though the new output broke off.
    EXPECT_EQ(ReadFileBytes(path), old);
    // No other file, partial or temporary, remains in the folder.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{"t.xml"}); // no leftovers
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    // The message names the target in native separators and says the previous file is unchanged.
    EXPECT_EQ(
        Boxes.Boxes[0].Lines,
        QStringList({"Speichern der XML-Daten fehlgeschlagen !",
                     "Die Datei " + QDir::toNativeSeparators(path) + " konnte nicht vollständig geschrieben werden.",
                     "Die bisherige Datei ist unverändert erhalten."}));
}

TEST_F(XmlDataTest, TargetsThatCannotBeWritten)
{
    OneTrain();
    // A folder where the file should be.
    QDir().mkpath(Dir.filePath(QStringLiteral("out/t.xml")));
    // The target path is an existing folder.
    TOVXML_Data onFolder(*Main, Dir.filePath(QStringLiteral("out/t.xml")), Dir.filePath(QStringLiteral("out")));
    EXPECT_FALSE(onFolder.Write(Main->DataSet));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    // Refused as a creation error that names the path as a folder.
    EXPECT_EQ(Boxes.Boxes[0].Lines,
              QStringList({"Anlegen der XML-Daten fehlgeschlagen !",
                           QDir::toNativeSeparators(Dir.filePath(QStringLiteral("out/t.xml"))) + " ist ein Ordner."}));

    // A folder that cannot be made: a file stands in its way.
    Boxes.Boxes.clear();
    // A file named "blocked" stands where the folder should be, so blocked/sub cannot be created.
    WriteFile(Dir, QStringLiteral("blocked"), "x");
    const QString folder = Dir.filePath(QStringLiteral("blocked/sub"));
    TOVXML_Data blocked(*Main, folder + QStringLiteral("/t.xml"), folder);
    EXPECT_FALSE(blocked.Write(Main->DataSet));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    // Only the headline is compared; the reason line depends on the platform.
    EXPECT_EQ(Boxes.Boxes[0].Lines[0], "Anlegen der XML-Daten fehlgeschlagen !");

    // A missing folder is created.
    Boxes.Boxes.clear();
    const QString deep = Dir.filePath(QStringLiteral("neu/tiefer/t.xml"));
    // Two nested folders that do not exist yet are created by the writer.
    TOVXML_Data fresh(*Main, deep, QFileInfo(deep).absolutePath());
    EXPECT_TRUE(fresh.Write(Main->DataSet));
    EXPECT_TRUE(QFileInfo(deep).isFile());
    // A successful write shows no box.
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

} // namespace
