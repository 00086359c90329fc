/*
 * WidthVariants selects width entries from the settings by wagon length. Length 1 gives the single
 * short width, while lengths 0 and 2 both give the two long widths, each with its caption text,
 * numeric width and Index. IndexOfWidth maps a stored width index to a list position, and -1 or an
 * index beyond the list falls back to position 0.
 */
#include "model/diffwaggonwidth.h"
#include "model/settings.h"

#include <gtest/gtest.h>

TEST(DiffWaggonWidth, VariantsByLengthAndSelection)
{
    TSettings s;
    s.Texts["SIZE_Wagon_Short_WIDTH_Text"] = "13,2 m";
    s.Texts["SIZE_Wagon_Long_WIDTH_Text"] = "26,4 m";
    s.Texts["SIZE_Wagon_Long_WIDTH_1_Text"] = "18,4 m";
    s.Reals["SIZE_Wagon_Short_WIDTH"] = 13.2;
    s.Reals["SIZE_Wagon_Long_WIDTH"] = 26.4;
    s.Reals["SIZE_Wagon_Long_WIDTH_1"] = 18.4;
    s.Integers["SIZE_Wagon_Short_WIDTH_XML"] = 0;
    s.Integers["SIZE_Wagon_Long_WIDTH_XML"] = 0;
    s.Integers["SIZE_Wagon_Long_WIDTH_1_XML"] = 1;

    const auto shortOnes = WidthVariants(s, 1);
    ASSERT_EQ(shortOnes.size(), 1);
    EXPECT_EQ(shortOnes[0].Caption, "13,2 m");
    EXPECT_EQ(shortOnes[0].Width, 13.2);

    for (int length : {0, 2}) {
        const auto longOnes = WidthVariants(s, length);
        ASSERT_EQ(longOnes.size(), 2);
        EXPECT_EQ(longOnes[1].Caption, "18,4 m");
        EXPECT_EQ(longOnes[1].Width, 18.4);
        EXPECT_EQ(longOnes[1].Index, 1);
    }
    const auto longOnes = WidthVariants(s, 2);
    const struct {
        int diffWidthIndex;
        int position;
    } cases[] = {{0, 0}, {1, 1}, {-1, 0}, {7, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(IndexOfWidth(longOnes, c.diffWidthIndex), c.position) << c.diffWidthIndex;
}
