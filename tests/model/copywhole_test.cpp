/*
 * Checks TOVTrain::CopyWhole on a train with every head field set and one wagon. Names, numbers,
 * destinations, flags and the four widths come across unchanged. TrainBeginIndex becomes 7,
 * TrainAlignment becomes -1 and ImportMark is emptied. The wagon is a new object with the same
 * type and number but WaggonAlign reset to 0, and the source keeps its own wagon.
 */
#include "model/train.h"

#include <gtest/gtest.h>

namespace {

TEST(CopyWhole, CopiesHeadAndClonesObjectsButStartsAtColumnSeven)
{
    TOVTrain train;
    train.ImportMark = QStringLiteral("x");
    train.Time = QStringLiteral("08.15");
    train.Type = QStringLiteral("ICE");
    train.TrainTypeIndex = 3;
    train.No = QStringLiteral("571");
    train.Type2 = QStringLiteral("IC");
    train.No2 = QStringLiteral("2023");
    train.Type3 = QStringLiteral("RE");
    train.No3 = QStringLiteral("4711");
    train.Type4 = QStringLiteral("S");
    train.No4 = QStringLiteral("1");
    train.LH = QStringLiteral("L");
    train.Name = QStringLiteral("Schwarzwald");
    train.Anno = QStringLiteral("Bordbistro\n");
    train.AnnoRawData = QStringLiteral("roh");
    train.Dest = QStringLiteral("Basel SBB");
    train.DestVia = {QStringLiteral("Offenburg"), QStringLiteral("Freiburg")};
    train.SecondDestination = true;
    train.ThirdFourthDestination = true;
    // The widths are given in the order long wagon, short wagon, short splitter, long splitter, as
    // the checks on the copy show.
    train.SetWidths({21.5, 10.25, 1.5, 2.5});
    train.TrainBeginIndex = 12;
    train.TrainAlignment = 1;
    // The wagon is built with the train it belongs to. WaggonAlign 2 is set so that the reset to 0
    // in the copy can be seen.
    auto wagon = std::make_unique<TOVWaggon>(&train);
    wagon->IsWaggon = true;
    wagon->Type = QStringLiteral("2");
    wagon->No = QStringLiteral("7");
    wagon->WaggonAlign = 2;
    train.Waggons.Append(std::move(wagon));

    const std::unique_ptr<TOVTrain> copy = train.CopyWhole();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Time, "08.15");
    EXPECT_EQ(copy->Type, "ICE");
    EXPECT_EQ(copy->TrainTypeIndex, 3);
    EXPECT_EQ(QStringList({copy->No, copy->Type2, copy->No2, copy->Type3, copy->No3, copy->Type4, copy->No4}),
              QStringList({"571", "IC", "2023", "RE", "4711", "S", "1"}));
    EXPECT_EQ(copy->LH, "L");
    EXPECT_EQ(copy->Name, "Schwarzwald");
    EXPECT_EQ(copy->Anno, "Bordbistro\n");
    EXPECT_EQ(copy->AnnoRawData, "roh");
    EXPECT_EQ(copy->Dest, "Basel SBB");
    EXPECT_EQ(copy->DestVia, train.DestVia);
    EXPECT_TRUE(copy->SecondDestination);
    EXPECT_TRUE(copy->ThirdFourthDestination);
    EXPECT_EQ(copy->LongWaggonWidth, 21.5);
    EXPECT_EQ(copy->ShortWaggonWidth, 10.25);
    EXPECT_EQ(copy->ShortSplitterWidth, 1.5);
    EXPECT_EQ(copy->LongSplitterWidth, 2.5);
    EXPECT_EQ(copy->TrainBeginIndex, 7);
    EXPECT_EQ(copy->TrainAlignment, -1);
    EXPECT_EQ(copy->ImportMark, "");
    ASSERT_EQ(copy->Waggons.Count(), 1);
    // Different pointers show that the wagon was cloned and not shared between the two trains.
    EXPECT_NE(copy->Waggons[0], train.Waggons[0]);
    EXPECT_EQ(copy->Waggons[0]->Type, "2");
    EXPECT_EQ(copy->Waggons[0]->No, "7");
    // Two-colour wagons get their orientation decided anew in the copy.
    EXPECT_EQ(copy->Waggons[0]->WaggonAlign, 0);
    // The source still holds its wagon, so copying did not move it away.
    EXPECT_EQ(train.Waggons.Count(), 1);
}

} // namespace
