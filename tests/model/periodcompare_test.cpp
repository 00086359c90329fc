/*
 * Tests pairing the trains of an old and a new timetable period, the three-way merge of a
 * worked-on timetable with a new export, and the change counts per track. Trains are written as
 * "TYPE;NO;TIME" followed by "|Field=value" parts, with wagons in their own short notation, so
 * each case fits on a line. PairTrains is checked through the indices of paired, removed and added
 * trains plus ChangedTrainFields. MergePeriod is checked through the merged value of one field,
 * the notes it raises and the mark on the resulting train, and CompareTracks through its counts
 * per track.
 */
#include "model/periodcompare.h"
#include "model/periodmerge.h"
#include "model/track.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Objects as "class/number" for a wagon, a single letter for a locomotive
// symbol; "@Sa" after a wagon limits it to Saturdays; "!0" gives it the
// weekdays "0" a transfer file reads back for none.
void SetObjects(TOVTrain &train, const QString &written)
{
    // Clears first, so a "waggons" field replaces the two default wagons MakeTrain sets.
    train.Waggons.Clear();
    for (const QString &token : written.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        auto object = std::make_unique<TOVWaggon>(&train);
        QString text = token;
        // "!" is cut off before "@" is looked for, so "h/1!0" sets From and To to "0" and leaves
        // "h/1".
        if (const qsizetype at = text.indexOf(QLatin1Char('!')); at >= 0) {
            object->From = object->To = text.mid(at + 1);
            text.truncate(at);
        }
        // "f/2@Sa" sets From to "Sa" and turns UseLimitation on; To stays empty.
        if (const qsizetype at = text.indexOf(QLatin1Char('@')); at >= 0) {
            object->From = text.mid(at + 1);
            object->UseLimitation = true;
            text.truncate(at);
        }
        // One character is a locomotive symbol of length 0, and anything longer is a wagon of
        // length 2. The type is the text before "/" and the number is the rest, so "s" has an
        // empty number.
        object->IsWaggon = text.size() > 1;
        object->Type = text.section(QLatin1Char('/'), 0, 0);
        object->No = text.section(QLatin1Char('/'), 1);
        object->Length = object->IsWaggon ? 2 : 0;
        train.Waggons.Append(std::move(object));
    }
}

// One field set from its test spelling: "/" separates remark lines and via
// stations.
void SetField(TOVTrain &train, const QString &field, const QString &value)
{
    if (field == QLatin1String("waggons")) {
        SetObjects(train, value);
        return;
    }
    if (field == QLatin1String("DestVia")) {
        train.DestVia = value.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        return;
    }
    QString *text = field == QLatin1String("Time") ? &train.Time
        : field == QLatin1String("Type2")          ? &train.Type2
        : field == QLatin1String("No2")            ? &train.No2
        : field == QLatin1String("Name")           ? &train.Name
        : field == QLatin1String("Dest")           ? &train.Dest
        : field == QLatin1String("Anno")           ? &train.Anno
                                                   : nullptr;
    // An unknown field name fails the test, and the ASSERT only leaves this helper. Remarks then
    // get "/" turned into line breaks plus a final one, so "Mo - Fr/Halt" becomes "Mo -
    // Fr\nHalt\n"; an empty value stays empty.
    ASSERT_NE(text, nullptr) << field.toStdString();
    *text = field == QLatin1String("Anno") && !value.isEmpty()
        ? QString(value).replace(QLatin1Char('/'), QLatin1Char('\n')) + QLatin1Char('\n')
        : value;
}

// "TYPE;NO;TIME" then "|Field=value" for any further field.
std::unique_ptr<TOVTrain> MakeTrain(const QString &written)
{
    // The head cells are read with value(), so a head with fewer than three parts leaves the rest
    // empty.
    auto train = std::make_unique<TOVTrain>();
    const QStringList parts = written.split(QLatin1Char('|'));
    const QStringList head = parts.first().split(QLatin1Char(';'));
    train->Type = head.value(0);
    // Blanks in " IC ; 2013 " are kept here, so the pairing itself has to ignore them.
    train->No = head.value(1);
    train->Time = head.value(2);
    // Every train starts with the formation "h/1,h/2", so two trains differ in their wagons only
    // where a case says so.
    SetObjects(*train, QStringLiteral("h/1,h/2"));
    for (const QString &part : parts.mid(1))
        SetField(*train, part.section(QLatin1Char('='), 0, 0), part.section(QLatin1Char('='), 1));
    // AnnoRawData equals the final remarks, as for a train that was imported and not reworded by
    // hand.
    train->AnnoRawData = train->Anno;
    return train;
}

TOwnedList<TOVTrain> MakeTrains(const QStringList &writtenTrains)
{
    TOwnedList<TOVTrain> trains;
    for (const QString &written : writtenTrains)
        trains.Append(MakeTrain(written));
    return trains;
}

// A non-owning view for PairTrains; the pointers stay valid only while `trains` owns the trains.
QList<const TOVTrain *> View(const TOwnedList<TOVTrain> &trains)
{
    QList<const TOVTrain *> list;
    for (const TOVTrain *train : trains)
        list.append(train);
    return list;
}

// Removed and Added are indices into Old and New.
struct TPairingCase {
    const char *Name;
    QStringList Old, New;
    // "old>new:Field,Field" per pair, in the old period's order.
    QStringList Pairs;
    QList<int> Removed, Added;
};

void PrintTo(const TPairingCase &c, std::ostream *out)
{
    *out << c.Name << ": " << c.Old.join(QStringLiteral(" + ")).toStdString() << " -> "
         << c.New.join(QStringLiteral(" + ")).toStdString();
}

class TrainPairing : public ::testing::TestWithParam<TPairingCase> { };

TEST_P(TrainPairing, PairsAndChangedFields)
{
    const TPairingCase &c = GetParam();
    const TOwnedList<TOVTrain> oldTrains = MakeTrains(c.Old), newTrains = MakeTrains(c.New);
    const TTrainPairing pairing = PairTrains(View(oldTrains), View(newTrains));
    QStringList pairs;
    // Each pair is written as "old index>new index:changed fields", for example "1>0:Dest". The
    // whole pairing can then be checked against one string list, in the order PairTrains gives the
    // pairs.
    for (const TTrainPair &pair : pairing.Pairs)
        pairs.append(QStringLiteral("%1>%2:%3")
                         .arg(oldTrains.IndexOf(pair.Old))
                         .arg(newTrains.IndexOf(pair.New))
                         .arg(ChangedTrainFields(*pair.Old, *pair.New).join(QLatin1Char(','))));
    EXPECT_EQ(pairs, c.Pairs);
    QList<int> removed, added;
    // Removed and added trains are compared by their indices too, in the order PairTrains lists
    // them.
    for (const TOVTrain *train : pairing.Removed)
        removed.append(oldTrains.IndexOf(train));
    for (const TOVTrain *train : pairing.Added)
        added.append(newTrains.IndexOf(train));
    EXPECT_EQ(removed, c.Removed);
    EXPECT_EQ(added, c.Added);
}

// Trains pair by type and number, and blanks around these are ignored. When a number runs twice,
// the time decides; if both runs moved, they cannot be told apart and count as gone and new. A
// number taken by another type is also gone and new. Coupled trains (Type2, No2) do not change
// whom a train pairs with, and equal trains pair in file order. Any difference in objects is one
// "waggons" change, including order, a weekday limit or an added locomotive. Weekday "0" and an
// empty weekday count as equal.
INSTANTIATE_TEST_SUITE_P(
    Periods, TrainPairing,
    ::testing::Values(
        TPairingCase{"UnchangedTrain", {"IC;2013;06.12|Dest=Basel"}, {"IC;2013;06.12|Dest=Basel"}, {"0>0:"}, {}, {}},
        TPairingCase{"SameNumberTwiceADayPairsByTime",
                     {"RE;4711;06.04|Dest=Offenburg", "RE;4711;18.04|Dest=Offenburg"},
                     {"RE;4711;18.04|Dest=Achern", "RE;4711;06.04|Dest=Offenburg"},
                     {"0>1:", "1>0:Dest"},
                     {},
                     {}},
        TPairingCase{"TimeMovedPairsByTypeAndNumber",
                     {"IC;2013;06.12", "RE;1;07.00"},
                     {"RE;1;07.00", "IC;2013;06.20"},
                     {"0>1:Time", "1>0:"},
                     {},
                     {}},
        TPairingCase{"BothRunsOfANumberMovedCannotBeTold",
                     {"RE;4711;06.04", "RE;4711;18.04"},
                     {"RE;4711;06.10", "RE;4711;18.10"},
                     {},
                     {0, 1},
                     {0, 1}},
        TPairingCase{"OneRunOfANumberMovedTheOtherKept",
                     {"RE;4711;06.04", "RE;4711;18.04"},
                     {"RE;4711;06.04", "RE;4711;18.10"},
                     {"0>0:", "1>1:Time"},
                     {},
                     {}},
        TPairingCase{"NumberReusedByAnotherTypeIsNewAndGone", {"IC;2013;06.12"}, {"RE;2013;06.12"}, {}, {0}, {0}},
        TPairingCase{"CoupledTrainAddedToAPairedTrain",
                     {"IC;2013;06.12"},
                     {"IC;2013;06.12|Type2=RE|No2=4711"},
                     {"0>0:Type2,No2"},
                     {},
                     {}},
        TPairingCase{"CoupledTrainRunsAloneNow",
                     {"IC;2013;06.12|Type2=RE|No2=4711", "RE;4711;06.12"},
                     {"RE;4711;06.12", "IC;2013;06.12"},
                     {"0>1:Type2,No2", "1>0:"},
                     {},
                     {}},
        TPairingCase{"BlanksAroundTypeAndNumberAreIgnored", {"IC;2013;06.12"}, {" IC ; 2013 ;06.12"}, {"0>0:"}, {}, {}},
        TPairingCase{"EqualTrainsPairInFileOrder",
                     {"RE;1;06.00|Dest=A", "RE;1;06.00|Dest=B"},
                     {"RE;1;06.00|Dest=A", "RE;1;06.00|Dest=C"},
                     {"0>0:", "1>1:Dest"},
                     {},
                     {}},
        TPairingCase{"RemarksViaStationsAndName",
                     {"IC;5;08.00|Anno=Mo - Fr|DestVia=Achern/Bühl|Name=Bodensee"},
                     {"IC;5;08.00|Anno=Mo - Sa|DestVia=Achern|Name=Schwarzwald"},
                     {"0>0:Name,Anno,DestVia"},
                     {},
                     {}},
        TPairingCase{"WagonNumberChanged",
                     {"IC;5;08.00|waggons=s,h/1,h/2"},
                     {"IC;5;08.00|waggons=s,h/1,h/3"},
                     {"0>0:waggons"},
                     {},
                     {}},
        TPairingCase{
            "WagonsReordered", {"IC;5;08.00|waggons=h/1,f/2"}, {"IC;5;08.00|waggons=f/2,h/1"}, {"0>0:waggons"}, {}, {}},
        TPairingCase{"WagonRestrictedToSaturdays",
                     {"IC;5;08.00|waggons=h/1,f/2"},
                     {"IC;5;08.00|waggons=h/1,f/2@Sa"},
                     {"0>0:waggons"},
                     {},
                     {}},
        TPairingCase{"NoWeekdayReadsAlikeFromExportAndTransferFile",
                     {"IC;5;08.00|waggons=h/1,f/2"},
                     {"IC;5;08.00|waggons=h/1!0,f/2!0"},
                     {"0>0:"},
                     {},
                     {}},
        TPairingCase{"LocomotiveAdded",
                     {"IC;5;08.00|waggons=h/1,f/2"},
                     {"IC;5;08.00|waggons=s,h/1,f/2"},
                     {"0>0:waggons"},
                     {},
                     {}},
        TPairingCase{
            "GoneAndNewTrains", {"IC;1;06.00", "IC;2;07.00"}, {"IC;2;07.00", "ICE;3;08.00"}, {"1>0:"}, {0}, {1}}),
    [](const ::testing::TestParamInfo<TPairingCase> &info) { return std::string(info.param.Name); });

// One field of one train in the base export, the work and the new export.
struct TFieldRuleCase {
    const char *Name;
    const char *Field;
    const char *Base; // nullptr: merged without a base export
    const char *Work;
    const char *WorkRaw; // the work's AnnoRawData where it matters
    const char *New;
    const char *Result;
    // Silent expects no note at all, Conflict one note in Conflicts, and Review one note in
    // Review. In every case the other list stays empty.
    enum { Silent, Conflict, Review } Note;
};

void PrintTo(const TFieldRuleCase &c, std::ostream *out)
{
    *out << c.Name << ": " << c.Field << " base=" << (c.Base ? c.Base : "(none)") << " work=" << c.Work
         << " new=" << c.New << " -> " << c.Result;
}

class ThreeWayFieldRule : public ::testing::TestWithParam<TFieldRuleCase> { };

TEST_P(ThreeWayFieldRule, MergedValueAndNote)
{
    const TFieldRuleCase &c = GetParam();
    const QString field = QString::fromUtf8(c.Field);
    // Builds one period as a single track "Gleis 1" with the train IC 2013 06.12, whose tested
    // field holds `value`. AnnoRawData is `raw` written like a remark, or else the train's own
    // remarks.
    const auto track = [&](const char *value, const char *raw) {
        auto t = std::make_unique<TOVTrack>();
        t->No = QStringLiteral("Gleis 1");
        TOVTrain *train = t->Trains.Append(MakeTrain(QStringLiteral("IC;2013;06.12")));
        SetField(*train, field, QString::fromUtf8(value));
        train->AnnoRawData =
            raw ? QString::fromUtf8(raw).replace(QLatin1Char('/'), QLatin1Char('\n')) + QLatin1Char('\n') : train->Anno;
        return t;
    };
    // Only the work gets the raw remarks; the new export and the base read as freshly imported.
    const auto work = track(c.Work, c.WorkRaw), fresh = track(c.New, nullptr);
    const auto base = c.Base ? track(c.Base, nullptr) : nullptr;
    const QList<const TOVTrack *> baseList{base.get()};
    // Without a base, the merge gets a null list rather than an empty one.
    const TPeriodMerge merge = MergePeriod({work.get()}, {fresh.get()}, base ? &baseList : nullptr);

    ASSERT_EQ(merge.Tracks.Count(), 1);
    ASSERT_EQ(merge.Tracks[0]->Trains.Count(), 1);
    const TOVTrain &result = *merge.Tracks[0]->Trains[0];
    // The expected train is built the same way, so SameTrainField compares just the field under
    // test.
    const auto expected = MakeTrain(QStringLiteral("IC;2013;06.12"));
    SetField(*expected, field, QString::fromUtf8(c.Result));
    EXPECT_TRUE(SameTrainField(result, *expected, field))
        << TrainFieldText(result, field).toStdString() << " != " << TrainFieldText(*expected, field).toStdString();
    const QList<TMergeNote> &notes = c.Note == TFieldRuleCase::Conflict ? merge.Conflicts : merge.Review;
    const QList<TMergeNote> &others = c.Note == TFieldRuleCase::Conflict ? merge.Review : merge.Conflicts;
    EXPECT_TRUE(others.isEmpty());
    if (c.Note == TFieldRuleCase::Silent) {
        EXPECT_TRUE(notes.isEmpty());
    } else {
        // The one note names the field and the track. It carries the field's text from the work
        // and from the new export, not from the merged result.
        ASSERT_EQ(notes.size(), 1);
        EXPECT_EQ(notes[0].Field, field);
        EXPECT_EQ(notes[0].Track, QStringLiteral("Gleis 1"));
        EXPECT_EQ(notes[0].Work, TrainFieldText(*work->Trains[0], field));
        EXPECT_EQ(notes[0].New, TrainFieldText(*fresh->Trains[0], field));
    }
    // A conflict expects the Conflict mark. A result that differs from the work expects Changed,
    // as where Basel becomes Karlsruhe. Otherwise there is no mark, and value() then returns its
    // default, TMergeMark::New.
    EXPECT_EQ(merge.Marks.value(&result, TMergeMark::New),
              c.Note == TFieldRuleCase::Conflict                             ? TMergeMark::Conflict
                  : QString::fromUtf8(c.Result) != QString::fromUtf8(c.Work) ? TMergeMark::Changed
                                                                             : TMergeMark::New); // no mark at all
}

// With a base, the side that changed the field wins: a hand edit stays where the export kept the
// base value, and an export change is taken where the work kept it. A change made alike on both
// sides is silent; made differently, the new value wins as a conflict. In the remark case the
// work's raw remarks equal base and new, and the reworded text stays. Without a base, a differing
// field takes the new value as a Review note, and remark lines the work has beyond its raw remarks
// stay below the new ones.
INSTANTIATE_TEST_SUITE_P(
    Merge, ThreeWayFieldRule,
    ::testing::Values(TFieldRuleCase{"UntouchedEverywhere", "Dest", "Basel", "Basel", nullptr, "Basel", "Basel",
                                     TFieldRuleCase::Silent},
                      TFieldRuleCase{"HandEditStaysWhereTheExportKeptTheField", "Dest", "Basel SBB", "Basel", nullptr,
                                     "Basel SBB", "Basel", TFieldRuleCase::Silent},
                      TFieldRuleCase{"ExportChangeTakenWhereTheWorkKeptTheField", "Dest", "Basel", "Basel", nullptr,
                                     "Karlsruhe", "Karlsruhe", TFieldRuleCase::Silent},
                      TFieldRuleCase{"ChangedOnBothSidesTakesTheNewValueAsConflict", "Dest", "Basel SBB", "Basel",
                                     nullptr, "Karlsruhe", "Karlsruhe", TFieldRuleCase::Conflict},
                      TFieldRuleCase{"ChangedAlikeOnBothSidesIsNoConflict", "Time", "06.12", "06.20", nullptr, "06.20",
                                     "06.20", TFieldRuleCase::Silent},
                      TFieldRuleCase{"CorrectedWagonStaysWhereTheExportKeptTheFormation", "waggons", "h/1,h/2",
                                     "h/1,f/2", nullptr, "h/1,h/2", "h/1,f/2", TFieldRuleCase::Silent},
                      TFieldRuleCase{"NewFormationOverCorrectedWagonIsAConflict", "waggons", "h/1,h/2", "h/1,f/2",
                                     nullptr, "s,h/1,h/2", "s,h/1,h/2", TFieldRuleCase::Conflict},
                      TFieldRuleCase{"RewordedRemarkStaysWhereTheExportKeptIt", "Anno", "Mo - Fr",
                                     "montags bis freitags", "Mo - Fr", "Mo - Fr", "montags bis freitags",
                                     TFieldRuleCase::Silent},
                      TFieldRuleCase{"WithoutBaseTheNewValueWinsForReview", "Dest", nullptr, "Basel", nullptr,
                                     "Basel SBB", "Basel SBB", TFieldRuleCase::Review},
                      TFieldRuleCase{"WithoutBaseAnEqualFieldIsSilent", "Name", nullptr, "Bodensee", nullptr,
                                     "Bodensee", "Bodensee", TFieldRuleCase::Silent},
                      TFieldRuleCase{"WithoutBaseRemarkLinesAddedByHandStayBelowTheNewOnes", "Anno", nullptr,
                                     "Mo - Fr/Halt nur zum Aussteigen", "Mo - Fr", "Mo - Sa",
                                     "Mo - Sa/Halt nur zum Aussteigen", TFieldRuleCase::Review}),
    [](const ::testing::TestParamInfo<TFieldRuleCase> &info) { return std::string(info.param.Name); });

// Paired trains keep the work's track and order; new trains go to the
// catch-all track, gone trains are left out.
TEST(PeriodMerge, PlacesTrainsWhereTheWorkHadThem)
{
    // In the work, track 1 (with an annotation) holds RE 2 then RE 1, and track 2 holds IC 9. The
    // new export puts RE 1 at 06.05, keeps RE 2 unchanged and adds ICE 3, all on its catch-all
    // track.
    TOVTrack gleis1, gleis2, fresh;
    gleis1.No = QStringLiteral("1");
    gleis2.No = QStringLiteral("2");
    gleis1.Annotation = QStringLiteral("Bahnsteig West");
    gleis1.Trains.Append(MakeTrain(QStringLiteral("RE;2;07.00")));
    gleis1.Trains.Append(MakeTrain(QStringLiteral("RE;1;06.00")));
    gleis2.Trains.Append(MakeTrain(QStringLiteral("IC;9;09.00")));
    fresh.No = QStringLiteral("ohne Gleisnummer");
    fresh.Row1 = QStringLiteral("Wagenreihungsplan;Jahresfahrplan 2028;Musterstadt Hbf");
    for (const char *written : {"RE;1;06.05", "ICE;3;08.00", "RE;2;07.00"})
        fresh.Trains.Append(MakeTrain(QString::fromUtf8(written)));

    // Track 1 keeps its annotation and its order, with RE 1 taking the new time. Track 2 is left
    // empty because IC 9 is gone. The catch-all track comes last, with the export's number and
    // Row1, and holds only ICE 3, marked New.
    const TPeriodMerge merge = MergePeriod({&gleis1, &gleis2}, {&fresh}, nullptr);
    ASSERT_EQ(merge.Tracks.Count(), 3);
    EXPECT_EQ(merge.Tracks[0]->Annotation, QStringLiteral("Bahnsteig West"));
    ASSERT_EQ(merge.Tracks[0]->Trains.Count(), 2);
    EXPECT_EQ(merge.Tracks[0]->Trains[0]->No, QStringLiteral("2"));
    EXPECT_EQ(merge.Tracks[0]->Trains[1]->Time, QStringLiteral("06.05"));
    EXPECT_EQ(merge.Tracks[1]->Trains.Count(), 0);
    EXPECT_EQ(merge.Tracks[2]->No, QStringLiteral("ohne Gleisnummer"));
    EXPECT_EQ(merge.Tracks[2]->Row1, fresh.Row1);
    ASSERT_EQ(merge.Tracks[2]->Trains.Count(), 1);
    EXPECT_EQ(merge.Tracks[2]->Trains[0]->Type, QStringLiteral("ICE"));
    EXPECT_EQ(merge.Marks.value(merge.Tracks[2]->Trains[0]), TMergeMark::New);
    // One of each: RE 2 kept, RE 1 updated, ICE 3 added and IC 9 removed.
    EXPECT_EQ(merge.Kept, 1);
    EXPECT_EQ(merge.Updated, 1);
    EXPECT_EQ(merge.Added, 1);
    EXPECT_EQ(merge.Removed, 1);
}

// A train counts on its old track, a new one on its new track; every track is
// listed, reprinted or not.
TEST(PeriodCompare, CountsTrainsOnTheirTracks)
{
    // All new trains sit on one track, so the counts show which track each train is booked to: RE
    // 1 and IC 9 count on their old tracks.
    TOVTrack oldA, oldB, newAll;
    oldA.No = QStringLiteral("Gleis 1");
    oldB.No = QStringLiteral("Gleis 2");
    newAll.No = QStringLiteral("ohne Gleisnummer");
    oldA.Trains.Append(MakeTrain(QStringLiteral("RE;1;06.00")));
    oldA.Trains.Append(MakeTrain(QStringLiteral("RE;2;07.00")));
    oldB.Trains.Append(MakeTrain(QStringLiteral("IC;9;09.00")));
    newAll.Trains.Append(MakeTrain(QStringLiteral("IC;9;09.00")));
    newAll.Trains.Append(MakeTrain(QStringLiteral("RE;1;06.00|Dest=Achern")));
    newAll.Trains.Append(MakeTrain(QStringLiteral("ICE;3;08.00")));

    // The old tracks come first in their order, then the track that holds only new trains. Gleis 1
    // has RE 1 changed in Dest and RE 2 removed, so it needs a reprint; Gleis 2's one train is
    // unchanged, so it does not.
    const QList<TTrackChanges> changes = CompareTracks({&oldA, &oldB}, {&newAll});
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes[0].Track, QStringLiteral("Gleis 1"));
    EXPECT_EQ(changes[0].Unchanged, 0);
    ASSERT_EQ(changes[0].Changed.size(), 1);
    EXPECT_EQ(changes[0].Changed[0].Fields, QStringList{QStringLiteral("Dest")});
    ASSERT_EQ(changes[0].Removed.size(), 1);
    EXPECT_EQ(changes[0].Removed[0]->No, QStringLiteral("2"));
    EXPECT_TRUE(changes[0].Reprint());
    EXPECT_EQ(changes[1].Unchanged, 1);
    EXPECT_FALSE(changes[1].Reprint());
    EXPECT_EQ(changes[2].Track, QStringLiteral("ohne Gleisnummer"));
    ASSERT_EQ(changes[2].Added.size(), 1);
    EXPECT_EQ(changes[2].Added[0]->Type, QStringLiteral("ICE"));
}

} // namespace
