// Reading transfer files while they stream by: every fixture and every kind
// of bad file gives its data set or its refusal with the exact boxes, and
// what was read comes back unchanged from the file the program writes.
#include "transferfixture.h"

#include <QDirIterator>

namespace {

// Everything a read gives: the boxes, then the values of the data set.
QStringList Outcome(const TOVXML_Data &reader, bool read, const TScriptedDialogs &boxes)
{
    QStringList lines{read ? QStringLiteral("read") : QStringLiteral("refused")};
    for (const TScriptedDialogs::TBox &box : boxes.Boxes)
        lines << QStringLiteral("box %1: ").arg(static_cast<int>(box.Kind)) + box.Lines.join(QLatin1Char('|'));
    // The count of objects without a width index is part of the outcome, so a difference there
    // shows up as well.
    lines << QStringLiteral("width index missing %1").arg(reader.WidthIndexMissing);
    for (const TOVTrack *track : reader.Tracks) {
        // Unlike SavedValues, this also takes Standort, the raw From and To, and the width fields,
        // so the write-read comparison covers them.
        lines << "track " + track->No << track->Row1 << track->Row2 << track->Annotation << track->Reference
              << track->Standort;
        for (const TOVTrain *t : track->Trains) {
            lines << "train" << t->Time << t->Type << t->No << t->Name << t->Anno << t->AnnoRawData << t->Dest
                  << t->DestVia.join(QLatin1Char('|')) << QString::number(t->GridRow)
                  << QString::number(t->TrainBeginIndex) << t->LH << QString::number(t->SecondDestination)
                  << QString::number(t->ThirdFourthDestination) << QString::number(t->TrainTypeIndex) << t->Type2
                  << t->No2 << t->Type3 << t->No3 << t->Type4 << t->No4 << QString::number(t->TrainAlignment)
                  << QString::number(t->LongWaggonWidth) << QString::number(t->ShortWaggonWidth);
            for (const TOVWaggon *w : t->Waggons)
                lines << "object" << QString::number(w->IsWaggon) << w->No << w->Type << QString::number(w->Length)
                      << w->Symbols << w->SymbolsRegio << w->DiffDest << QString::number(w->GridCol)
                      << QString::number(w->GridRow) << w->From << w->AndOr << w->To << w->Placeholder
                      << QString::number(w->UseLimitation) << QString::number(w->WaggonAlign)
                      << QString::number(w->DiffWidthIndex) << QString::number(w->LongWidth)
                      << QString::number(w->ShortWidth);
        }
    }
    // The showcase and its rows are listed only if the reader built one.
    if (const TOVShowCase *s = reader.ShowCase.get()) {
        lines << "showcase" << s->StationName << s->OrderRangeFrom << s->OrderRangeTo << s->OrderOccasion
              << QString::number(s->Specimens) << QString::number(s->ShowCaseCount)
              << QString::number(s->PaperFormat_Height) << QString::number(s->PaperFormat_Width)
              << QString::number(s->VisiblePaperFormat_Height) << QString::number(s->VisiblePaperFormat_Width);
        for (const TOVShowCaseRows *r : s->Rows)
            lines << "row" << r->Gleis << QString::number(r->PaperFormat_Height) << QString::number(r->PaperFormat_Width)
                  << QString::number(r->ShownPaperFormat_Height) << QString::number(r->ShownPaperFormat_Width)
                  << QString::number(r->ShowCaseType) << QString::number(r->CountKantorix) << r->Material
                  << QString::number(r->Order) << QString::number(r->CompleteTrack) << r->Language;
    }
    return lines;
}

// The short form of a read: verdict, boxes, and the size of what was built.
QString Summary(const TOVXML_Data &reader, bool read, const TScriptedDialogs &boxes)
{
    QStringList lines{read ? QStringLiteral("read") : QStringLiteral("refused")};
    for (const TScriptedDialogs::TBox &box : boxes.Boxes)
        lines << QStringLiteral("box %1: ").arg(static_cast<int>(box.Kind)) + box.Lines.join(QLatin1Char('|'));
    // Trains and objects are counted over all tracks. Only the first train found gives its type,
    // number, destination and name.
    int trains = 0;
    int objects = 0;
    QStringList firsts;
    for (const TOVTrack *track : reader.Tracks)
        for (const TOVTrain *t : track->Trains) {
            ++trains;
            objects += t->Waggons.Count();
            // The four fields are joined with /, so empty ones show as bare slashes: IC/1001// has
            // neither destination nor name.
            if (firsts.isEmpty())
                firsts << t->Type << t->No << t->Dest << t->Name;
        }
    lines << QStringLiteral("%1 tracks, %2 trains, %3 objects, width index missing %4")
                 .arg(reader.Tracks.Count())
                 .arg(trains)
                 .arg(objects)
                 .arg(reader.WidthIndexMissing);
    if (!firsts.isEmpty())
        lines << "first train " + firsts.join(QLatin1Char('/'));
    if (reader.ShowCase)
        lines << QStringLiteral("showcase %1, %2 rows").arg(reader.ShowCase->StationName).arg(reader.ShowCase->Rows.Count());
    return lines.join(QLatin1Char('\n'));
}

// A fixture: its name, which also serves as the test name, and the exact file bytes.
struct TCompareCase {
    std::string Name;
    QByteArray Bytes;
};

void PrintTo(const TCompareCase &c, std::ostream *os)
{
    *os << c.Name;
}

QByteArray Head(const QByteArray &block, const QByteArray &version = "<Version>2.0.0.0</Version>")
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Header><STRUCTUREDATEN_0>" + version + block
        + "</STRUCTUREDATEN_0></Header>\n";
}

// Each WAGGON fixture carries a TrainLimit, because without the schema the reader refuses a WAGGON
// that lacks one (see multi_line_schema_fault).
const QByteArray Limit =
    "<TrainLimit><From>Mo</From><AndOr>-</AndOr><To>Fr</To><Placeholder/><UseLimitation>true</UseLimitation>"
    "</TrainLimit>";

std::vector<TCompareCase> Cases()
{
    std::vector<TCompareCase> cases;
    // Seed files of the fuzzer corpus become cases named seed_ plus their base name.
    // ExpectedSummary has entries only for seed_small and seed_legacy, so a new seed needs its own
    // pair of entries.
    QDirIterator seeds(TestDataPath(QStringLiteral("../fuzz/transferxml-seeds")), {QStringLiteral("*.xml")});
    while (seeds.hasNext()) {
        const QString path = seeds.next();
        cases.push_back({"seed_" + QFileInfo(path).completeBaseName().toStdString(), ReadFileBytes(path)});
    }
    const QByteArray track = "<TRACK>\n<Row1>Kopf</Row1><Row2/><No>Gleis 1</No><Annotation/><Reference/>\n";
    const QByteArray train = "<TRAIN>\n<Time>08.15</Time><Type>IC</Type><No>1</No>\n";
    const QByteArray waggon = "<WAGGON>\n<IsWaggon>true</IsWaggon><Length>2</Length>\n" + Limit
        + "<DiffWidthIndex>1</DiffWidthIndex></WAGGON>\n";
    // The comment leaves Name empty, while the CDATA section and both references are decoded so
    // that Dest reads A<b>&€.
    cases.push_back({"comments_cdata_and_references",
                     Head(track + train + "<Name><!-- x --></Name><Dest>A<![CDATA[<b>]]>&amp;&#x20AC;</Dest>" + waggon
                          + "</TRAIN></TRACK>")});
    cases.push_back({"duplicate_values_take_the_first",
                     Head(track + train + "<Dest>eins</Dest><Dest>zwei</Dest>" + waggon + "</TRAIN></TRACK>")});
    cases.push_back({"multi_line_schema_fault",
                     Head(track + train + "<WAGGON>\n<Length>2</Length>\n</WAGGON>\n</TRAIN>\n</TRACK>")});
    // An element the schema does not know is refused with the schema and skipped without it,
    // leaving a train with no objects.
    cases.push_back({"unknown_element", Head(track + train + "<Gleis>9</Gleis>\n</TRAIN>\n</TRACK>")});
    // A TRACK holding only Row1 is accepted in both modes and gives a track without trains.
    cases.push_back({"missing_child", Head("<TRACK>\n<Row1/>\n\n</TRACK>")});
    cases.push_back({"legacy_version", Head(track + train + "</TRAIN></TRACK>", "<Version>1.3.4.1</Version>")});
    // With no version element, the object has no DiffWidthIndex and is counted once as missing its
    // width index.
    cases.push_back({"no_version", Head(track + "<TRAIN><Type>TGV</Type><WAGGON><Length>1</Length>" + Limit
                                            + "</WAGGON></TRAIN></TRACK>",
                                        "")});
    // A version above the program's is refused with a single box, in both modes.
    cases.push_back({"newer_version", Head(track + train + "</TRAIN></TRACK>", "<Version>9.0.0.0</Version>")});
    // The version 1.5 does not have the four-part form. It gives a format box first, then the same
    // refusal as a newer version.
    cases.push_back({"wrong_version_form", Head(track + train + "</TRAIN></TRACK>", "<Version>1.5</Version>")});
    // Reals use a decimal comma: 841,5 is read here, while 841.5 in the next case is refused, by
    // the schema or by the reader's own check.
    cases.push_back({"showcase",
                     Head("<Showcase><OrderRangeFrom>a</OrderRangeFrom><OrderRangeTo>b</OrderRangeTo>"
                          "<StationName>S</StationName><OrderOccasion/><ShowcaseRows><Gleis>1</Gleis>"
                          "<PaperFormat_Height>841,5</PaperFormat_Height><Material/><Order>1</Order>"
                          "<CompleteTrack>1</CompleteTrack><Language/></ShowcaseRows></Showcase>")});
    cases.push_back({"bad_real_in_a_row",
                     Head("<Showcase><OrderRangeFrom>a</OrderRangeFrom><OrderRangeTo>b</OrderRangeTo>"
                          "<StationName>S</StationName><OrderOccasion/><ShowcaseRows><Gleis>1</Gleis>"
                          "<PaperFormat_Height>841.5</PaperFormat_Height></ShowcaseRows></Showcase>")});
    cases.push_back({"not_well_formed_after_a_schema_fault",
                     Head(track + "<Foo/>\n" + train + "</TRAIN></TRACK>").replace("</Header>", "</Kopf>")});
    cases.push_back({"wrong_root", "<?xml version=\"1.0\"?>\n<Kopf>\n<STRUCTUREDATEN_0/>\n</Kopf>\n"});
    // A DTD is refused before any element is read, so the box has no line number.
    cases.push_back({"dtd", "<?xml version=\"1.0\"?>\n<!DOCTYPE Header>\n<Header><STRUCTUREDATEN_0/></Header>\n"});
    // Entities that refer to each other are refused as self-containing, not expanded.
    cases.push_back({"entity_loop", "<?xml version=\"1.0\"?>\n<!DOCTYPE Header [<!ENTITY a \"&b;\"><!ENTITY b "
                                    "\"&a;\">]>\n<Header>&a;&a;</Header>"});
    cases.push_back({"truncated", Head(track).left(120)});
    cases.push_back({"empty", ""});
    cases.push_back({"broken_utf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Header>K\xF6ln</Header>"});
    return cases;
}

// What each fixture gives, with the bundled schema and without one.
struct TExpected {
    // Case names a fixture, WithSchema selects the pass, and Summary is the exact text Summary
    // must produce.
    const char *Case;
    bool WithSchema;
    const char *Summary;
};

// Each fixture has one entry per pass. A box line shows the reader's message, with the line where
// it stopped after "Zeile".
const TExpected ExpectedSummaries[] = {
    {"seed_small", true,
     R"(read
1 tracks, 2 trains, 8 objects, width index missing 0
first train IC/2023/Hamburg Hbf/Schwarzwald
showcase Karlsruhe Hbf, 0 rows)"},
    {"seed_small", false,
     R"(read
1 tracks, 2 trains, 8 objects, width index missing 0
first train IC/2023/Hamburg Hbf/Schwarzwald
showcase Karlsruhe Hbf, 0 rows)"},
    {"seed_legacy", true,
     R"(read
1 tracks, 1 trains, 1 objects, width index missing 1
first train IC/1001//
showcase , 1 rows)"},
    {"seed_legacy", false,
     R"(read
1 tracks, 1 trains, 1 objects, width index missing 1
first train IC/1001//
showcase , 1 rows)"},
    {"comments_cdata_and_references", true,
     R"(read
1 tracks, 1 trains, 1 objects, width index missing 0
first train IC/1/A<b>&€/)"},
    {"comments_cdata_and_references", false,
     R"(read
1 tracks, 1 trains, 1 objects, width index missing 0
first train IC/1/A<b>&€/)"},
    {"duplicate_values_take_the_first", true,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 6: Die Datei entspricht nicht dem XML-Schema (Element „Dest“: das Element ist an dieser Stelle nicht erlaubt)
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"duplicate_values_take_the_first", false,
     R"(read
1 tracks, 1 trains, 1 objects, width index missing 0
first train IC/1/eins/)"},
    {"multi_line_schema_fault", true,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 8: Die Datei entspricht nicht dem XML-Schema (Element „WAGGON“: vorgeschriebene Unterelemente fehlen)
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"multi_line_schema_fault", false,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 6: WAGGON ohne TrainLimit.
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"unknown_element", true,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 6: Die Datei entspricht nicht dem XML-Schema (Element „Gleis“: das Element ist an dieser Stelle nicht erlaubt)
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"unknown_element", false,
     R"(read
1 tracks, 1 trains, 0 objects, width index missing 0
first train IC/1//)"},
    {"missing_child", true,
     R"(read
1 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"missing_child", false,
     R"(read
1 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"legacy_version", true,
     R"(read
1 tracks, 1 trains, 0 objects, width index missing 0
first train IC/1//)"},
    {"legacy_version", false,
     R"(read
1 tracks, 1 trains, 0 objects, width index missing 0
first train IC/1//)"},
    {"no_version", true,
     R"(read
1 tracks, 1 trains, 1 objects, width index missing 1
first train TGV///)"},
    {"no_version", false,
     R"(read
1 tracks, 1 trains, 1 objects, width index missing 1
first train TGV///)"},
    {"newer_version", true,
     R"(refused
box 0: Die Datei benötigt eine aktuellere TAVO-Version um bearbeitet werden zu können !
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"newer_version", false,
     R"(refused
box 0: Die Datei benötigt eine aktuellere TAVO-Version um bearbeitet werden zu können !
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"wrong_version_form", true,
     R"(refused
box 0: Fehler beim Vergleichen der Versionsnummern (OV-0060)!|Falsches Format.
box 0: Die Datei benötigt eine aktuellere TAVO-Version um bearbeitet werden zu können !
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"wrong_version_form", false,
     R"(refused
box 0: Fehler beim Vergleichen der Versionsnummern (OV-0060)!|Falsches Format.
box 0: Die Datei benötigt eine aktuellere TAVO-Version um bearbeitet werden zu können !
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"showcase", true,
     R"(read
0 tracks, 0 trains, 0 objects, width index missing 0
showcase S, 1 rows)"},
    {"showcase", false,
     R"(read
0 tracks, 0 trains, 0 objects, width index missing 0
showcase S, 1 rows)"},
    {"bad_real_in_a_row", true,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 2: Die Datei entspricht nicht dem XML-Schema (Element „PaperFormat_Height“: der Wert ist hier nicht zulässig)
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"bad_real_in_a_row", false,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 2: PaperFormat_Height "841.5" ist keine Zahl mit Dezimalkomma.
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"not_well_formed_after_a_schema_fault", true,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 7: Die Datei ist kein fehlerfreies XML
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"not_well_formed_after_a_schema_fault", false,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 7: Die Datei ist kein fehlerfreies XML
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"wrong_root", true,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 2: Die Datei entspricht nicht dem XML-Schema (Element „Kopf“)
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"wrong_root", false,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 2: Das Wurzelelement ist nicht Header.
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"dtd", true,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Die Datei enthält eine DTD.
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"dtd", false,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Die Datei enthält eine DTD.
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"entity_loop", true,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 1: Die Datei enthält sich selbst enthaltende Entitäten
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"entity_loop", false,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 1: Die Datei enthält sich selbst enthaltende Entitäten
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"truncated", true,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 3: Die Datei ist kein fehlerfreies XML
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"truncated", false,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 3: Die Datei ist kein fehlerfreies XML
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"empty", true,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 1: Die Datei ist leer
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"empty", false,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 1: Die Datei ist leer
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"broken_utf8", true,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 2: Die Datei enthält Zeichen, die nicht zu ihrer Kodierung passen
0 tracks, 0 trains, 0 objects, width index missing 0)"},
    {"broken_utf8", false,
     R"(refused
box 0: Laden der XML-Daten fehlgeschlagen !|Zeile 2: Die Datei enthält Zeichen, die nicht zu ihrer Kodierung passen
0 tracks, 0 trains, 0 objects, width index missing 0)"},
};

// A linear search over the table. The fallback text matches no real summary, so a fixture without
// an entry fails and shows what was actually read.
QString ExpectedSummary(const std::string &name, bool withSchema)
{
    for (const TExpected &e : ExpectedSummaries)
        if (name == e.Case && withSchema == e.WithSchema)
            return QString::fromUtf8(e.Summary);
    return QStringLiteral("(no expectation)");
}

class StreamReaderTest : public TTransferFixture, public ::testing::WithParamInterface<TCompareCase> { };

// Each fixture read from a file with the schema and from memory without
// one: the verdict, the boxes with their exact texts, what was built.
TEST_P(StreamReaderTest, GivesTheExpectedDataSetOrRefusal)
{
    // The bytes are written to disk once, and both passes read the same content.
    const QString path = WriteFile(Dir, QStringLiteral("data/t.xml"), GetParam().Bytes);
    // The schema pass reads the file and the other pass reads the bytes from memory, so both paths
    // of the reader are compared against one expectation.
    for (const bool withSchema : {true, false}) {
        SCOPED_TRACE(withSchema ? "with schema" : "without schema");
        // Boxes are cleared for each pass so that the schema pass's boxes are not counted again.
        Boxes.Boxes.clear();
        // A new reader for each pass starts without tracks or a showcase left over from the other
        // pass.
        TOVXML_Data reader(*Main, path, QFileInfo(path).absolutePath());
        // Read takes the schema path. ReadBytes gets the same bytes with no schema.
        const bool read = withSchema ? reader.Read(SchemaPath()) : reader.ReadBytes(GetParam().Bytes, QString());
        EXPECT_EQ(Summary(reader, read, Boxes).toStdString(), ExpectedSummary(GetParam().Name, withSchema).toStdString());
    }
}

// What a fixture's data set holds comes back whole from a file the program
// wrote of it.
TEST_P(StreamReaderTest, WhatIsReadComesBackFromTheWrittenFile)
{
    const QString path = WriteFile(Dir, QStringLiteral("data/t.xml"), GetParam().Bytes);
    TOVXML_Data reader(*Main, path, QFileInfo(path).absolutePath());
    if (!reader.Read(SchemaPath()))
        return; // refused fixtures have nothing to write
    // The data set gets a new track list filled with the reader's tracks and showcase, so the
    // writer saves exactly what was read.
    Main->DataSet.NewTrackList();
    Main->DataSet.SetTrackList(std::move(reader.Tracks));
    Main->DataSet.ShowCase = std::move(reader.ShowCase);
    const QString written = Dir.filePath(QStringLiteral("out/t.xml"));
    TOVXML_Data writer(*Main, written, QFileInfo(written).absolutePath());
    ASSERT_TRUE(writer.Write(Main->DataSet));
    // The original is read a second time because the first reader's tracks were moved away. Both
    // sides of the comparison then come from the same reader.
    TOVXML_Data first(*Main, path, QFileInfo(path).absolutePath());
    ASSERT_TRUE(first.Read(SchemaPath()));
    TOVXML_Data again(*Main, written, QFileInfo(written).absolutePath());
    ASSERT_TRUE(again.Read(SchemaPath())) << Boxes.Boxes.value(0).Text().toStdString();
    // The writer gives every object its width variant and keeps only part
    // of the showcase order (with defaults for what is empty): the tracks
    // are what must come back.
    first.WidthIndexMissing = again.WidthIndexMissing;
    first.ShowCase.reset();
    again.ShowCase.reset();
    // Both outcomes use the same Boxes, so only the values of the data set can differ.
    EXPECT_EQ(Outcome(again, true, Boxes).join(QLatin1Char('\n')).toStdString(),
              Outcome(first, true, Boxes).join(QLatin1Char('\n')).toStdString());
}

// Each test name is the fixture name as given in Cases, including the seed_ prefix.
INSTANTIATE_TEST_SUITE_P(Fixtures, StreamReaderTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TCompareCase> &info) { return info.param.Name; });

} // namespace
