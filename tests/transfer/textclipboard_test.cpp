/*
 * Tests for TTextClipboard, which copies, cuts and pastes one column's texts between the trains of
 * a track by grid row. Column 3 carries a train's remarks (name, remark text and its raw form) and
 * column 5 carries its destination (destination, via stations and destination flags). Copy and Cut
 * store a train in Main->TextClipboard and the column in Main->TextClipboardColumn, and Paste
 * writes into the train at the target row only when the column matches. The redraw callback shows
 * which rows each call touched.
 */
#include "transferfixture.h"

#include "model/track.h"
#include "model/train.h"
#include "transfer/textclipboard.h"

namespace {

class TextClipboardTest : public TTransferFixture {
protected:
    // The clipboard calls this callback with the changed train and its grid row; the recorded rows
    // let tests check which rows were redrawn and in what order.
    TextClipboardTest() : Clipboard(*Main, [this](TOVTrain &, int row) { Redrawn.append(row); })
    {
        // First sits at grid row 2 with data in both columns; Second at row 4 has no name and no
        // via stations, so each paste shows up as changed fields.
        First = AddTrain(2, QStringLiteral("Rheingold"), QStringLiteral("Mo bis Fr\n"), QStringLiteral("Basel SBB"),
                         {QStringLiteral("Freiburg"), QStringLiteral("Offenburg")});
        // AddTrain fills only five fields, so the raw remark and the destination flag are set
        // afterwards.
        First->AnnoRawData = QStringLiteral("Mo-Fr");
        First->SecondDestination = true;
        Second = AddTrain(4, QString(), QStringLiteral("ausser Sa und So\n"), QStringLiteral("Hamburg-Altona"), {});
    }

    // Builds a train for the given grid row and hands it to Track; the returned pointer lives as
    // long as Track does.
    TOVTrain *AddTrain(int row, const QString &name, const QString &anno, const QString &dest, const QStringList &via)
    {
        auto train = std::make_unique<TOVTrain>();
        train->GridRow = row;
        train->Name = name;
        train->Anno = anno;
        train->Dest = dest;
        train->DestVia = via;
        return Track.Trains.Append(std::move(train));
    }

    TOVTrack Track;
    QList<int> Redrawn;
    // Declared after Redrawn and Track, so both already exist when the clipboard is built with a
    // callback that appends to Redrawn.
    TTextClipboard Clipboard;
    TOVTrain *First = nullptr;
    TOVTrain *Second = nullptr;
};

TEST_F(TextClipboardTest, RemarksPasteIntoTheRemarksColumn)
{
    // The track is passed first, then the column, then the grid row; row 2 is First.
    ASSERT_TRUE(Clipboard.Copy(&Track, 3, 2));
    ASSERT_TRUE(Clipboard.Paste(&Track, 3, 4));
    EXPECT_EQ(Second->Name, QStringLiteral("Rheingold"));
    EXPECT_EQ(Second->Anno, QStringLiteral("Mo bis Fr\n"));
    EXPECT_EQ(Second->AnnoRawData, QStringLiteral("Mo-Fr"));
    // The destination stays with its train.
    EXPECT_EQ(Second->Dest, QStringLiteral("Hamburg-Altona"));
    // Only the paste redraws; the copy before it records no row.
    EXPECT_EQ(Redrawn, QList<int>{4});
}

TEST_F(TextClipboardTest, DestinationPasteIntoTheDestinationColumn)
{
    ASSERT_TRUE(Clipboard.Copy(&Track, 5, 2));
    ASSERT_TRUE(Clipboard.Paste(&Track, 5, 4));
    EXPECT_EQ(Second->Dest, QStringLiteral("Basel SBB"));
    EXPECT_EQ(Second->DestVia, (QStringList{QStringLiteral("Freiburg"), QStringLiteral("Offenburg")}));
    // Both destination flags come from First: SecondDestination set, ThirdFourthDestination not.
    EXPECT_TRUE(Second->SecondDestination);
    EXPECT_FALSE(Second->ThirdFourthDestination);
    EXPECT_EQ(Second->Anno, QStringLiteral("ausser Sa und So\n"));
}

TEST_F(TextClipboardTest, PasteOnlyIntoTheColumnCopiedFrom)
{
    ASSERT_TRUE(Clipboard.Copy(&Track, 3, 2));
    // A remarks copy pasted into the destination column succeeds but changes neither column.
    ASSERT_TRUE(Clipboard.Paste(&Track, 5, 4));
    EXPECT_EQ(Second->Dest, QStringLiteral("Hamburg-Altona"));
    EXPECT_EQ(Second->Name, QString());
    EXPECT_EQ(Redrawn, QList<int>{4}); // redrawn all the same

    // A copy in the destination column replaces the remarks copy.
    ASSERT_TRUE(Clipboard.Copy(&Track, 5, 2));
    ASSERT_TRUE(Clipboard.Paste(&Track, 3, 4));
    EXPECT_EQ(Second->Name, QString());
    // The column follows the latest copy, so the remarks paste finds nothing to write.
    EXPECT_EQ(Main->TextClipboardColumn, 5);
}

TEST_F(TextClipboardTest, CutEmptiesOnlyTheColumnsTexts)
{
    ASSERT_TRUE(Clipboard.Cut(&Track, 3, 2));
    EXPECT_EQ(First->Name, QString());
    EXPECT_EQ(First->Anno, QString());
    EXPECT_EQ(First->AnnoRawData, QString());
    EXPECT_EQ(First->Dest, QStringLiteral("Basel SBB"));
    ASSERT_TRUE(Clipboard.Paste(&Track, 3, 4));
    EXPECT_EQ(Second->Name, QStringLiteral("Rheingold"));

    ASSERT_TRUE(Clipboard.Cut(&Track, 5, 2));
    EXPECT_EQ(First->Dest, QString());
    EXPECT_TRUE(First->DestVia.isEmpty());
    EXPECT_FALSE(First->SecondDestination);
    EXPECT_EQ(Main->TextClipboard->Dest, QStringLiteral("Basel SBB"));
    // Row 2 for the first cut, row 4 for the paste, row 2 again for the second cut.
    EXPECT_EQ(Redrawn, (QList<int>{2, 4, 2}));
}

TEST_F(TextClipboardTest, OtherColumnsAndEmptyRowsDoNothing)
{
    // Column 4 is neither remarks nor destination: Cut reports success and leaves the train
    // unchanged.
    EXPECT_TRUE(Clipboard.Cut(&Track, 4, 2));
    EXPECT_EQ(First->Name, QStringLiteral("Rheingold"));
    // Row 3 holds no train, so nothing is stored.
    EXPECT_TRUE(Clipboard.Copy(&Track, 3, 3));
    EXPECT_EQ(Main->TextClipboard, nullptr);
    // A null track is accepted and returns true without any redraw.
    EXPECT_TRUE(Clipboard.Paste(nullptr, 3, 2));
    EXPECT_TRUE(Redrawn.isEmpty());
}

} // namespace
