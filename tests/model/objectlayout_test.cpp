/*
 * Tests LayOutTrainObjects, which gives each object of a train its length in grid columns, its
 * start column and a narrow-width index taken from its neighbours, and picks the side of a
 * two-colour wagon. Trains are built from short spellings. The parameterised test walks the
 * objects from column 7 and checks that each starts where the one before ended.
 */
#include "model/objectlayout.h"
#include "model/train.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Objects as "W<class>" for a wagon, anything else for an object of that type.
void AddObjects(TOVTrain &train, const QStringList &objects)
{
    // A leading W marks a wagon whose class is the rest: "W2" is a wagon of class "2", and "s" is
    // an object of type "s".
    for (const QString &entry : objects) {
        auto object = std::make_unique<TOVWaggon>(&train);
        object->IsWaggon = entry.startsWith(QLatin1Char('W'));
        object->Type = object->IsWaggon ? entry.mid(1) : entry;
        train.Waggons.Append(std::move(object));
    }
}

// Lengths and Narrow hold one expected value per entry of Objects, in the same order.
struct TLayoutCase {
    const char *Name;
    QStringList Objects;
    std::vector<int> Lengths;
    std::vector<int> Narrow; // DiffWidthIndex
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TLayoutCase &Case, std::ostream *Out) { *Out << Case.Name; }

class ObjectLayout : public ::testing::TestWithParam<TLayoutCase> { };

TEST_P(ObjectLayout, LengthsColumnsAndNarrowWagons)
{
    const TLayoutCase &c = GetParam();
    TOVTrain train;
    train.TrainBeginIndex = 7;
    AddObjects(train, c.Objects);
    LayOutTrainObjects(train);
    // The expected start is 7, with each length added in turn: lengths 2, 2, 2 give columns 7, 9
    // and 11.
    int col = 7;
    for (int i = 0; i < train.Waggons.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(train.Waggons[i]->GridCol, col);
        EXPECT_EQ(train.Waggons[i]->Length, c.Lengths[size_t(i)]);
        EXPECT_EQ(train.Waggons[i]->DiffWidthIndex, c.Narrow[size_t(i)]);
        col += train.Waggons[i]->Length;
    }
}

// Locomotive and wagons take two columns. A wagon right before v or right after t takes one. A
// wagon right before Ä or right after Ü gets DiffWidthIndex 1, also when it is the last object,
// and Ä and Ü take one column each.
INSTANTIATE_TEST_SUITE_P(
    Rows, ObjectLayout,
    ::testing::Values(TLayoutCase{"WagonsAndLocomotiveTakeTwoColumns", {"s", "W1", "W2"}, {2, 2, 2}, {0, 0, 0}},
                      TLayoutCase{"WagonBeforeVTakesOne", {"W1", "v", "W2"}, {1, 1, 2}, {0, 0, 0}},
                      TLayoutCase{"WagonAfterTTakesOne", {"t", "W1", "W2"}, {1, 1, 2}, {0, 0, 0}},
                      TLayoutCase{"WagonBeforeAeIsNarrow", {"W1", QStringLiteral("Ä"), "W2"}, {2, 1, 2}, {1, 0, 0}},
                      TLayoutCase{"WagonAfterUeIsNarrow", {QStringLiteral("Ü"), "W1", "W2"}, {1, 2, 2}, {0, 1, 0}},
                      TLayoutCase{"LastWagonAfterUeIsNarrow", {QStringLiteral("Ü"), "W1"}, {1, 2}, {0, 1}}),
    [](const ::testing::TestParamInfo<TLayoutCase> &info) { return std::string(info.param.Name); });

TEST(ObjectLayoutOrientation, AnUndecidedTwoColourWagonTakesItsSideFromItsNeighbours)
{
    TOVTrain train;
    // The middle wagon's side 2 comes only from its neighbours, of classes 2 and 1.
    AddObjects(train, {"W2", "W3", "W1"});
    LayOutTrainObjects(train);
    EXPECT_EQ(train.Waggons[1]->WaggonAlign, 2);
    EXPECT_EQ(train.Waggons[0]->WaggonAlign, 0); // one-colour wagons have no side
}

} // namespace
