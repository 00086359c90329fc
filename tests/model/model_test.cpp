/*
 * Tests the model types one behaviour at a time: train defaults and restoring from stored values,
 * finding wagons by grid column, trimming remarks, copying a train's head, weekday names,
 * splitting imported wagon text, cloning, track headers and text measurement. The data-set tests
 * check that the train store stays in the track list through every change of that list, and that
 * track names are matched after trimming. Two tests outside the anonymous namespace drive a
 * TOVMain through ParseRawData. One checks that freeing a track resets CurrentTrack, the other
 * that every place that trims keeps the no-break space.
 */
#include "model/blanks.h"
#include "model/dataset.h"
#include "model/ovmain.h"
#include "model/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

// Gives the train a wagon that knows its train, placed at `column` and `length` columns long. It
// returns the pointer Append hands back, so tests can compare lookups against it.
TOVWaggon *AddObject(TOVTrain &train, int column, int length)
{
    auto waggon = std::make_unique<TOVWaggon>(&train);
    waggon->GridCol = column;
    waggon->Length = length;
    return train.Waggons.Append(std::move(waggon));
}

TEST(Train, DefaultsAsDocumented)
{
    TOVTrain train;
    // A new train starts its objects at grid column 7 and has alignment -1 until one is chosen.
    EXPECT_EQ(train.TrainBeginIndex, 7);
    EXPECT_EQ(train.TrainAlignment, -1);
    EXPECT_EQ(train.TrainTypeIndex, 0);
    EXPECT_FALSE(train.SecondDestination);
    EXPECT_TRUE(train.Waggons.IsEmpty());
    TOVTrain::TStored values;
    // A stored begin index of -1 is not taken over: the constructor from TStored falls back to 7,
    // the same value a new train has.
    values.TrainBeginIndex = -1;
    TOVTrain stored(values, {}, {});
    EXPECT_EQ(stored.TrainBeginIndex, 7);
}

TEST(Train, WaggonAtColumnFindsOnlyFirstCells)
{
    TOVTrain train;
    TOVWaggon *loco = AddObject(train, 7, 0);
    TOVWaggon *longWaggon = AddObject(train, 9, 2);
    TOVWaggon *shortWaggon = AddObject(train, 11, 1);
    // Only the start column of each object finds it. The length-2 wagon at 9 also covers column
    // 10, yet 10 gives nullptr. The length-0 locomotive symbol is still found at 7, and column 0,
    // before every object, gives nullptr.
    struct Case {
        int column;
        TOVWaggon *expected;
    } cases[] = {{7, loco},         {8, nullptr},  {9, longWaggon}, {10, nullptr},
                 {11, shortWaggon}, {12, nullptr}, {0, nullptr}};
    for (const Case &c : cases)
        EXPECT_EQ(train.WaggonAtColumn(c.column), c.expected) << c.column;
}

// Empty and blank-only lines go, and the other lines are trimmed and each ends with a line feed,
// even the last: "a\n   \nb" gives "a\nb\n". With a name, six lines shrink to "1" to "4"; without
// a name all six stay. Remarks made only of line feeds become the empty string.
TEST(Train, TrimAnno)
{
    struct Case {
        const char *name;
        const char *anno;
        const char *expected;
    } cases[] = {
        {"", "a\n\n  b  \n", "a\nb\n"},
        {"", "a\n   \nb", "a\nb\n"},
        {"Rheingold", "1\n2\n3\n4\n5\n6\n", "1\n2\n3\n4\n"},
        {"", "1\n2\n3\n4\n5\n6\n", "1\n2\n3\n4\n5\n6\n"},
        {" ", "1\n2\n3\n4\n5\n", "1\n2\n3\n4\n5\n"}, // a blank name is no name
        {"X", "\n\n", ""},
    };
    for (const Case &c : cases) {
        // Each case uses a fresh train, so no name or remarks carry over from the case before.
        TOVTrain train;
        train.Name = QString::fromLatin1(c.name);
        train.Anno = QString::fromLatin1(c.anno);
        train.TrimAnno();
        EXPECT_EQ(train.Anno, QString::fromLatin1(c.expected)) << c.anno;
    }
}

// CopyHead keeps what describes the train: time, type, numbers, name, via stations, alignment and
// widths. The copy starts with no import mark, grid row 0 and no objects.
TEST(Train, CopyHeadCopiesTheHeadButNoObjects)
{
    TOVTrain source;
    source.ImportMark = "5";
    source.Time = "12.34";
    source.Type = "IC";
    source.No4 = "4";
    source.Name = "Rheingold";
    source.DestVia = QStringList{"Hamm", "Essen"};
    source.GridRow = 9;
    source.TrainAlignment = 2;
    source.LongWaggonWidth = 26.4;
    // The wagon is added only to show that objects are not copied.
    AddObject(source, 7, 2);
    const auto copy = TOVTrain::CopyHead(source);
    EXPECT_EQ(copy->Time, "12.34");
    EXPECT_EQ(copy->Type, "IC");
    EXPECT_EQ(copy->No4, "4");
    EXPECT_EQ(copy->Name, "Rheingold");
    EXPECT_EQ(copy->DestVia, source.DestVia);
    EXPECT_EQ(copy->TrainAlignment, 2);
    EXPECT_EQ(copy->LongWaggonWidth, 26.4);
    EXPECT_TRUE(copy->ImportMark.isEmpty());
    EXPECT_EQ(copy->GridRow, 0);
    EXPECT_TRUE(copy->Waggons.IsEmpty());
}

// From and To hold a two-letter abbreviation. The name getters turn it into the full weekday, and
// give "0" for an empty value, an unknown abbreviation or a different case such as "mo". SetFrom
// accepts the full name and stores its abbreviation.
TEST(Waggon, WeekdayNames)
{
    TOVWaggon waggon;
    EXPECT_EQ(waggon.FromName(), "0");
    waggon.SetFrom("Montag");
    EXPECT_EQ(waggon.From, "Mo");
    EXPECT_EQ(waggon.FromName(), "Montag");
    const char *const pairs[][2] = {{"Di", "Dienstag"}, {"Mi", "Mittwoch"}, {"Do", "Donnerstag"}, {"Fr", "Freitag"},
                                    {"Sa", "Samstag"},  {"So", "Sonntag"},  {"Xy", "0"},          {"mo", "0"}};
    for (const auto &pair : pairs) {
        waggon.SetTo(QString::fromLatin1(pair[0]));
        EXPECT_EQ(waggon.ToName(), QString::fromLatin1(pair[1])) << pair[0];
    }
}

// With a point, the first four characters are the class: "1. Kl 12" gives "1. K" and "12". The
// number loses its blanks, so "2.Kl 2 7" gives "27". Text no longer than the class part gives an
// empty number, as "12." and "88" show.
TEST(Waggon, SetImportedSplitsClassAndNumber)
{
    struct Case {
        const char *text;
        const char *type;
        const char *no;
    } cases[] = {
        {"1. Kl 12", "1. K", "12"}, {"2.Kl 2 7", "2.Kl", "27"}, {"12.", "12.", ""}, {"s", "s", ""},
        {"88", "88", ""},           {"AB123", "AB", "123"}, // without a point the class is the first two characters
    };
    for (const Case &c : cases) {
        TOVWaggon waggon;
        // The other arguments land in Symbols, DiffDest and ShortWidth, which are checked below
        // for every case.
        ASSERT_TRUE(waggon.SetImported("pA", "", 13.2, 26.4, 2, nullptr, true, "Basel", QString::fromLatin1(c.text)));
        EXPECT_EQ(waggon.Type, QString::fromLatin1(c.type)) << c.text;
        EXPECT_EQ(waggon.No, QString::fromLatin1(c.no)) << c.text;
        EXPECT_EQ(waggon.Symbols, "pA");
        EXPECT_EQ(waggon.DiffDest, "Basel");
        EXPECT_EQ(waggon.ShortWidth, 13.2);
    }
}

// Clone copies content and the Marked flag but resets edit state: IsNew goes false and WaggonAlign
// goes back to 0.
TEST(Waggon, CloneKeepsContentButNotEditState)
{
    TOVWaggon waggon;
    waggon.Type = "7";
    waggon.No = "14";
    waggon.Length = 2;
    waggon.GridCol = 9;
    waggon.Marked = true;
    waggon.IsNew = true;
    waggon.WaggonAlign = 2;
    waggon.From = "Mo";
    waggon.DiffWidthIndex = 1;
    waggon.SymbolsRegio = "Z";
    const auto copy = waggon.Clone(nullptr);
    EXPECT_EQ(copy->Type, "7");
    EXPECT_EQ(copy->No, "14");
    EXPECT_EQ(copy->GridCol, 9);
    EXPECT_TRUE(copy->Marked);
    EXPECT_EQ(copy->From, "Mo");
    EXPECT_EQ(copy->DiffWidthIndex, 1);
    EXPECT_EQ(copy->SymbolsRegio, "Z");
    EXPECT_FALSE(copy->IsNew);
    EXPECT_EQ(copy->WaggonAlign, 0);
}

TEST(Track, NewTrackAndSetHeaderHaveTheDefaultReference)
{
    TOVTrack track;
    // A new track, the train store and every track a move creates show the sections.
    EXPECT_EQ(track.Reference, " A   B   C   D   E   F");
    EXPECT_EQ(TOVDataSet().TrainStore()->Reference, " A   B   C   D   E   F");
    // The reference is cleared and a banner set first, so the checks below show SetHeader
    // restoring the one and clearing the other. Its third argument becomes the track number.
    track.Reference.clear();
    track.SetBanner("b.bmp");
    ASSERT_TRUE(track.SetHeader("r1", "r2", "7"));
    EXPECT_EQ(track.Reference, " A   B   C   D   E   F");
    EXPECT_TRUE(track.Banner.isEmpty());
    EXPECT_EQ(track.No, "7");
}

// The fake width function makes each result predictable. The named train has a name plus four
// remark lines, so its remarks are measured at 12 points: the widest line "12345678" gives 96,
// more than the plain train's "123456" at 14 points, which gives 84. Destinations use 14 points:
// bold "Basel" gives 70 + 100 = 170 and the via station "Mannheim Hbf" gives 168, so MaxDestWidth
// is 170.
TEST(Track, MeasureTextsPicksTheFontsAndWidestLines)
{
    TOVTrack track;
    auto named = std::make_unique<TOVTrain>();
    named->Name = "Rheingold";
    named->Anno = "1234\n12345678\n1\n1\n"; // name + 4 lines: small font
    named->Dest = "Basel";
    named->DestVia = QStringList{"Mannheim Hbf"};
    track.Trains.Append(std::move(named));
    auto plain = std::make_unique<TOVTrain>();
    plain->Anno = "123456\n";
    track.Trains.Append(std::move(plain));
    // Width: characters times point size, plus 100 for bold.
    const TTextWidthFn width = [](const QString &text, const TFontSpec &font) {
        // Every measured text must use the one font family the track measures with.
        EXPECT_EQ(font.Family, "Vireo Sans Cond");
        return static_cast<int>(text.size()) * font.PointSize + (font.Bold ? 100 : 0);
    };
    ASSERT_TRUE(track.MeasureTexts(width));
    EXPECT_EQ(track.MaxAnnoWidth, 8 * 12 > 6 * 14 ? 8 * 12 : 6 * 14);
    EXPECT_EQ(track.MaxDestWidth, std::max(5 * 14 + 100, 12 * 14));
}

TEST(DataSet, TrainStoreSurvivesEveryDataSet)
{
    // A new data set holds only the train store, named "Zugspeicher" with the section row as Row2.
    // HasData is false while the store is the only track.
    TOVDataSet data;
    TOVTrack *store = data.TrainStore();
    ASSERT_EQ(data.Tracks().Count(), 1);
    EXPECT_EQ(store->No, "Zugspeicher");
    EXPECT_EQ(store->Row2, ";;;;;;A;;;;B;;;;C;;;;D;;;;E;;;;F;;;");
    EXPECT_FALSE(data.HasData());
    // A train in the store shows below that the store and its trains survive every new track list.
    store->Trains.Append(std::make_unique<TOVTrain>())->No = "4711";

    auto track = std::make_unique<TOVTrack>();
    track->No = "  5 ";
    data.AddTrack(std::move(track));
    EXPECT_TRUE(data.HasData());
    // Both the name asked for and each track's number are trimmed before comparing. So "5" finds "
    // 5 " and " Zugspeicher " finds the store, while the stored number keeps its blanks.
    EXPECT_EQ(data.TrackByName("5")->No, "  5 ");
    EXPECT_EQ(data.TrackByName(" Zugspeicher "), store);
    EXPECT_EQ(data.TrackByName("6"), nullptr);

    // NewTrackList drops every track but the store.
    ASSERT_TRUE(data.NewTrackList());
    ASSERT_EQ(data.Tracks().Count(), 1);
    EXPECT_EQ(data.Tracks()[0], store);
    EXPECT_EQ(store->Trains[0]->No, "4711");

    TOwnedList<TOVTrack> list;
    list.Append(std::make_unique<TOVTrack>())->No = "1";
    list.Append(std::make_unique<TOVTrack>())->No = "2";
    // SetTrackList takes over the list and puts the store after its tracks.
    ASSERT_TRUE(data.SetTrackList(std::move(list)));
    ASSERT_EQ(data.Tracks().Count(), 3);
    EXPECT_EQ(data.Tracks()[2], store); // appended after the new tracks
    EXPECT_EQ(store->Trains.Count(), 1);

    // ReleaseTrackList leaves only the store, and the released tracks can no longer be found.
    ASSERT_TRUE(data.ReleaseTrackList());
    EXPECT_EQ(data.Tracks().Count(), 1);
    EXPECT_EQ(data.TrackByName("1"), nullptr);
}

TEST(DataSet, InstallingAListThatHoldsTheStoreKeepsItOnce)
{
    TOVDataSet data;
    TOVTrack *store = data.TrainStore();
    TOwnedList<TOVTrack> list;
    list.Append(std::make_unique<TOVTrack>())->No = "1";
    // Take moves the store out of the data set into the list, so the list being installed holds
    // the store itself.
    list.Append(data.Tracks().Take(store));
    ASSERT_TRUE(data.SetTrackList(std::move(list)));
    // The store is kept once, at the end, and not added a second time.
    ASSERT_EQ(data.Tracks().Count(), 2);
    EXPECT_EQ(data.Tracks()[1], store);
}

} // namespace

// A track that is freed must not stay the current track: reading through the
// old pointer is what AddressSanitizer reports as a use after free.
TEST(DataSet, FreeingTheCurrentTrackResetsIt)
{
    // The export holds two header lines and one record to Ulm. Each ParseRawData of it gives the
    // current track exactly one train.
    TOVMain main(QStringLiteral("Kantorix.ini"));
    const QStringList export_ = {QStringLiteral("h1"), QStringLiteral("h2"),
                                 QStringLiteral("\"1\";'10.00';\"IC\n1\n\";\"|\n\";\"Ulm|TU\n\";\"sZugende")};
    // -1 stands for a null CurrentTrack, so each check tells a reset apart from a track that still
    // has its one train.
    const auto trainsOfCurrent = [&main] { return main.CurrentTrack ? main.CurrentTrack->Trains.Count() : -1; };

    main.ParseRawData(export_);
    ASSERT_EQ(trainsOfCurrent(), 1);
    // NewTrackList, SetTrackList and DeleteTrack each free the current track, and each must set
    // CurrentTrack to null.
    main.DataSet.NewTrackList();
    EXPECT_EQ(trainsOfCurrent(), -1);

    main.ParseRawData(export_);
    ASSERT_EQ(trainsOfCurrent(), 1);
    main.DataSet.SetTrackList(TOwnedList<TOVTrack>());
    EXPECT_EQ(trainsOfCurrent(), -1);

    main.ParseRawData(export_);
    ASSERT_TRUE(main.DataSet.DeleteTrack(main.CurrentTrack));
    EXPECT_EQ(trainsOfCurrent(), -1);
    // Only the store is left after the current track is deleted.
    EXPECT_EQ(main.DataSet.Tracks().Count(), 1);
    // The store is never deleted.
    EXPECT_FALSE(main.DataSet.DeleteTrack(main.DataSet.TrainStore()));

    // Another track going leaves the current one alone.
    main.ParseRawData(export_);
    // A second track is added and deleted while the parsed track is current.
    TOVTrack *other = main.DataSet.AddTrack(std::make_unique<TOVTrack>());
    ASSERT_TRUE(main.DataSet.DeleteTrack(other));
    EXPECT_EQ(trainsOfCurrent(), 1);
}

// One trimming rule for the whole program: blanks and control characters go,
// the no-break space of Windows-1252 names stays.
TEST(Blanks, TheNoBreakSpaceStaysEverywhere)
{
    // TrimText strips blanks, tabs, line breaks and the control character \x01 from both ends but
    // keeps the no-break space there. Blanks alone give the empty string.
    const QString nbsp(QChar(0xA0));
    EXPECT_EQ(TrimText(" \t\r\n" + nbsp + "Gl." + nbsp + "5" + nbsp + " \x01"), nbsp + "Gl." + nbsp + "5" + nbsp);
    EXPECT_EQ(TrimText("  "), "");

    TOVDataSet dataSet;
    auto track = std::make_unique<TOVTrack>();
    track->No = "Gl." + nbsp + "5" + nbsp;
    TOVTrack *added = dataSet.AddTrack(std::move(track));
    // TrackByName uses the same rule: the outer blanks are ignored but the trailing no-break space
    // is not, so a name without it finds nothing.
    EXPECT_EQ(dataSet.TrackByName(" Gl." + nbsp + "5" + nbsp + " "), added);
    EXPECT_EQ(dataSet.TrackByName("Gl." + nbsp + "5"), nullptr);

    // A name of a no-break space is a name: with it, four remark lines at most.
    TOVTrain train;
    train.Name = nbsp;
    train.Anno = QStringLiteral("a\nb\nc\nd\ne\n") + nbsp + "f\n";
    train.TrimAnno();
    EXPECT_EQ(train.Anno, "a\nb\nc\nd\n");
}
