/*
 * Checks how TRemarksFields moves remark lines between a train and its edit fields. Load reads at
 * most five entries, and Store writes back only the non-empty trimmed lines. A train name takes
 * one remark line from storage, and more preview lines make the font smaller.
 */
#include "model/train.h"
#include "transfer/remarksfields.h"

#include <gtest/gtest.h>

namespace {

TEST(RemarksFieldsTest, LoadTakesFiveLinesWithoutLeadingBlanks)
{
    TOVTrain train;
    train.Name = QStringLiteral("Rheingold");
    train.Anno = QStringLiteral("  Mo bis Fr\nb\nc\nd\ne\nsechs\n");
    train.AnnoRawData = QStringLiteral("Mo-Fr\nnicht 24.12.");
    const TRemarksFields fields = TRemarksFields::Load(train);
    EXPECT_EQ(fields.Name, QStringLiteral("Rheingold"));
    // Leading blanks are trimmed and the sixth line is dropped. The raw data is split at newlines
    // and kept apart from the entries.
    EXPECT_EQ(fields.Entries, (QStringList{"Mo bis Fr", "b", "c", "d", "e"}));
    EXPECT_EQ(fields.RawData, (QStringList{"Mo-Fr", "nicht 24.12."}));
}

TEST(RemarksFieldsTest, StoreDropsEmptyLinesAndTrims)
{
    TRemarksFields fields;
    fields.Entries = {"a", "", "  b  ", "", ""};
    TOVTrain train;
    train.AnnoRawData = QStringLiteral("raw");
    fields.Store(train);
    // Each kept line ends with a newline, the last one too, and AnnoRawData is left as it was.
    EXPECT_EQ(train.Anno, QStringLiteral("a\nb\n"));
    EXPECT_EQ(train.AnnoRawData, QStringLiteral("raw"));
}

TEST(RemarksFieldsTest, NameKeepsFourRemarkLines)
{
    TRemarksFields fields;
    fields.Name = QStringLiteral("Rheingold");
    fields.Entries = {"1", "2", "3", "4", "5"};
    TOVTrain train;
    fields.Store(train);
    EXPECT_EQ(train.Name, QStringLiteral("Rheingold"));
    // With a name set, the fifth entry is not stored. With the name and all five entries filled,
    // neither a fifth entry nor a name is allowed.
    EXPECT_EQ(train.Anno, QStringLiteral("1\n2\n3\n4\n"));
    EXPECT_FALSE(fields.Entry5Allowed());
    EXPECT_FALSE(fields.NameAllowed());
}

TEST(RemarksFieldsTest, MoreThanFourPreviewLinesPrintSmaller)
{
    TRemarksFields fields;
    fields.Name = QStringLiteral("Rheingold");
    fields.Entries = {"1", "", "2", "3", ""};
    EXPECT_EQ(fields.PreviewLines(), (QStringList{"Rheingold", "1", "2", "3"}));
    // The preview lists the name and only the non-empty entries. Four lines print at size 14, and
    // a fifth line makes it 12.
    EXPECT_EQ(TRemarksFields::FontSize(4), 14);
    fields.Entries[4] = QStringLiteral("4");
    EXPECT_EQ(TRemarksFields::FontSize(static_cast<int>(fields.PreviewLines().size())), 12);
}

} // namespace
