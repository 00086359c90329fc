/*
 * Checks that `ScreenTextWidth` is zero for empty text and grows with text length and font size.
 * It also checks that a track's `MeasureTexts`, given that function, stores the widest remark line
 * and the destination width.
 */
#include "config/textmeasure.h"

#include <gtest/gtest.h>

TEST(ScreenTextWidth, GrowsWithTextSizeAndWeight)
{
    const TFontSpec remark = RemarkFont(14);
    EXPECT_EQ(ScreenTextWidth(QString(), remark), 0);
    const int shortWidth = ScreenTextWidth("Basel", remark);
    EXPECT_GT(shortWidth, 0);
    EXPECT_GT(ScreenTextWidth("Basel Badischer Bahnhof", remark), shortWidth);
    EXPECT_LT(ScreenTextWidth("Basel", RemarkFont(12)), shortWidth);
    EXPECT_GE(ScreenTextWidth("Basel", DestinationFont()), ScreenTextWidth("Basel", ViaStationFont()));
}

TEST(TrackMeasureTexts, UsesScreenWidths)
{
    TOVTrack track;
    auto train = std::make_unique<TOVTrain>();
    train->Anno = "kurz\neine deutlich längere Zeile\n";
    train->Dest = "Hamburg-Altona";
    track.Trains.Append(std::move(train));
    ASSERT_TRUE(track.MeasureTexts(ScreenTextWidth));
    // The remark holds two lines and a trailing newline, and only the wider line sets
    // `MaxAnnoWidth`.
    EXPECT_EQ(track.MaxAnnoWidth, ScreenTextWidth("eine deutlich längere Zeile", RemarkFont(14)));
    EXPECT_EQ(track.MaxDestWidth, ScreenTextWidth("Hamburg-Altona", DestinationFont()));
}
