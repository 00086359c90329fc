/*
 * Tests how TDestFields moves a train's destination fields in and out. Load picks the layout from
 * the train's two destination flags, and Store writes the fields back. ReplaceStation and
 * NormaliseVia turn station codes into names through a lookup function. MemoLines splits a memo's
 * text into via lines.
 */
#include "model/train.h"
#include "transfer/destfields.h"

#include <gtest/gtest.h>

namespace {

// Lookup given to ReplaceStation and NormaliseVia: only "AH" is known, in any letter case, and any
// other text gives "0"; the tests expect such text to stay unreplaced.
QString Lookup(const QString &text)
{
    return text.compare(QStringLiteral("AH"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Hamburg Hbf")
                                                                        : QStringLiteral("0");
}

// One layout case: the two flags that Load reads, the destination and lines given to the train,
// and the layout Load is expected to pick.
struct TLayoutCase {
    const char *Name;
    bool Second;
    bool ThirdFourth;
    QString Dest;
    QStringList Via;
    TDestFields::TLayout Layout;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TLayoutCase &Case, std::ostream *Out) { *Out << Case.Name; }

class DestLayoutTest : public testing::TestWithParam<TLayoutCase> { };

TEST_P(DestLayoutTest, StoresWhatItLoaded)
{
    const TLayoutCase &c = GetParam();
    TOVTrain train;
    train.SecondDestination = c.Second;
    train.ThirdFourthDestination = c.ThirdFourth;
    train.Dest = c.Dest;
    train.DestVia = c.Via;
    const TDestFields fields = TDestFields::Load(train);
    EXPECT_EQ(fields.Layout, c.Layout);
    TOVTrain stored;
    // Dest is preset so the check below shows that Store overwrites it: with a part layout it must
    // become empty, not stay "old".
    stored.Dest = QStringLiteral("old");
    fields.Store(stored);
    EXPECT_EQ(stored.Dest, c.Layout == TDestFields::OneDestination ? c.Dest : QString());
    // The lines go back unchanged in every layout, including the empty middle line of the
    // one-destination case.
    EXPECT_EQ(stored.DestVia, c.Via);
    EXPECT_EQ(stored.SecondDestination, c.Second);
    EXPECT_EQ(stored.ThirdFourthDestination, c.ThirdFourth);
}

// Each case sets at most one flag: no flag gives OneDestination, SecondDestination gives TwoParts
// with four lines, and ThirdFourthDestination gives FourParts with eight lines.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DestLayoutTest,
    testing::Values(
        TLayoutCase{
            "OneDestination", false, false, "Basel SBB", {"Freiburg", "", "Offenburg"}, TDestFields::OneDestination},
        TLayoutCase{"TwoParts", true, false, "", {"vorne", "Hamburg", "hinten", "Kiel"}, TDestFields::TwoParts},
        TLayoutCase{"FourParts",
                    false,
                    true,
                    "",
                    {"A", "Kiel", "B", "Lübeck", "C", "Flensburg", "D", "Husum"},
                    TDestFields::FourParts}),
    [](const testing::TestParamInfo<TLayoutCase> &info) { return std::string(info.param.Name); });

TEST(DestFieldsTest, PartLayoutsKeepTheirLineCount)
{
    TOVTrain train;
    train.SecondDestination = true;
    train.DestVia = {"vorne", "Hamburg"};
    const TDestFields fields = TDestFields::Load(train);
    // Load pads a two-part train to four lines: the two given lines are followed by two empty
    // ones.
    EXPECT_EQ(fields.Parts, (QStringList{"vorne", "Hamburg", "", ""}));
    TDestFields four;
    four.Layout = TDestFields::FourParts;
    // Storing a default FourParts writes eight empty lines and sets only the third/fourth flag,
    // clearing the second-destination flag that was set.
    four.Store(train);
    EXPECT_EQ(train.DestVia, QStringList(8));
    EXPECT_FALSE(train.SecondDestination);
    EXPECT_TRUE(train.ThirdFourthDestination);
}

TEST(DestFieldsTest, KnownStationsBecomeTheirNames)
{
    // The text is trimmed and matched case-insensitively, so " ah " becomes the name; an unknown
    // code and a blank text come back with their spaces kept.
    EXPECT_EQ(TDestFields::ReplaceStation(QStringLiteral(" ah "), Lookup), QStringLiteral("Hamburg Hbf"));
    EXPECT_EQ(TDestFields::ReplaceStation(QStringLiteral("Kiel "), Lookup), QStringLiteral("Kiel "));
    EXPECT_EQ(TDestFields::ReplaceStation(QStringLiteral("  "), Lookup), QStringLiteral("  "));
    // Unlike ReplaceStation, NormaliseVia also trims unknown lines (" Kiel " gives "Kiel") and
    // turns a blank line into an empty one in the same place.
    EXPECT_EQ(TDestFields::NormaliseVia({" ah", "  ", " Kiel "}, Lookup), (QStringList{"Hamburg Hbf", "", "Kiel"}));
}

struct TMemoCase {
    const char *Name;
    QString Text;
    QStringList Lines;
};

void PrintTo(const TMemoCase &Case, std::ostream *Out) { *Out << Case.Name; }

class MemoLinesTest : public ::testing::TestWithParam<TMemoCase> { };

TEST_P(MemoLinesTest, Split)
{
    EXPECT_EQ(TDestFields::MemoLines(GetParam().Text), GetParam().Lines);
}

// A single final line break adds no line, but a second one does: "Kiel\n\n" gives "Kiel" and one
// empty line, and "\n" alone gives one empty line.
INSTANTIATE_TEST_SUITE_P(Cases, MemoLinesTest,
                         ::testing::Values(TMemoCase{"empty", "", {}}, TMemoCase{"one_line", "Kiel", {"Kiel"}},
                                           TMemoCase{"final_line_break", "Kiel\nHamburg\n", {"Kiel", "Hamburg"}},
                                           TMemoCase{
                                               "blank_line_inside_stays", "Kiel\n\nHamburg", {"Kiel", "", "Hamburg"}},
                                           TMemoCase{"two_final_line_breaks", "Kiel\n\n", {"Kiel", ""}},
                                           TMemoCase{"only_a_line_break", "\n", {""}}),
                         [](const ::testing::TestParamInfo<TMemoCase> &info) { return std::string(info.param.Name); });

} // namespace
