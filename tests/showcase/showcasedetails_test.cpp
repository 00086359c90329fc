/*
 * Tests the showcase helpers that work without widgets: checking a typed date, storing and loading
 * the order header, warning about visible sizes, and storing, finding and deleting rows by page
 * row. The helpers take plain text field structs, parse comma decimals and whole numbers, and
 * return false on refusal. Each refusal raises exactly one box, which the scripted dialogs
 * collect. Parameterised suites name each case after its Name field, so a failure shows that name.
 */
#include "showcasefixture.h"

#include "showcase/showcasedetails.h"

using namespace ShowcaseDetails;

// Name is used both as the test name and for PrintTo. Valid is the expected outcome.
struct TDateCase {
    const char *Name;
    QString Text;
    bool Valid;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TDateCase &Case, std::ostream *Out) { *Out << Case.Name; }

class TypedDateTest : public ::testing::TestWithParam<TDateCase> { };

// A valid date comes back as the same text with no box. An invalid one returns an empty string and
// an error box that shows an example format.
TEST_P(TypedDateTest, KnownMonthAndExistingDayReturnTheTextElseTheExample)
{
    TScriptedDialogs boxes;
    const QString result = ValidateTypedDate(GetParam().Text);
    if (GetParam().Valid) {
        EXPECT_EQ(result, GetParam().Text);
        EXPECT_TRUE(boxes.Boxes.isEmpty());
    } else {
        EXPECT_TRUE(result.isEmpty());
        ASSERT_EQ(boxes.Boxes.size(), 1);
        EXPECT_EQ(boxes.Boxes[0].Kind, TMsgKind::Error);
        EXPECT_EQ(boxes.Boxes[0].Text(), "Kein gültiges Datum !\n\nBeispiel: \"08.Jan 2005\"");
    }
}

// A lowercase month and "Mär" are accepted, as is 29 February in the leap year 2024. "Mrz", 31
// February, day 00 and a blank mask are refused.
INSTANTIATE_TEST_SUITE_P(
    Showcase, TypedDateTest,
    ::testing::Values(TDateCase{"LowerCaseMonth", "08.jan 2005", true}, TDateCase{"Umlaut", "08.Mär 2005", true},
                      TDateCase{"LeapDay", "29.Feb 2024", true}, TDateCase{"UnknownMonth", "08.Mrz 2005", false},
                      TDateCase{"NoSuchDay", "31.Feb 2005", false}, TDateCase{"DayZero", "00.Jan 2005", false},
                      TDateCase{"Blank", "  .    ", false}),
    [](const auto &info) { return std::string(info.param.Name); });

// ------------------------------------------------------------ order header

class PartNumberTest : public TShowcaseFixture {
protected:
    // The sizes use comma decimals, the order kind is the fourth item in OrderKindItems, and Date2
    // falls after Date1, so the whole set is accepted.
    TPartNumberFields Filled() const
    {
        TPartNumberFields f;
        f.PartNumber = QStringLiteral("B-4711");
        f.Exemplar = QStringLiteral("2");
        f.Height1 = QStringLiteral("118,9");
        f.Width1 = QStringLiteral("84,1");
        f.Showcase = QStringLiteral("3");
        f.ArtOrder = OrderKindItems().at(3);
        f.Height2 = QStringLiteral("115");
        f.Width2 = QStringLiteral("80");
        f.Extra = true;
        f.Date1 = QStringLiteral("08.Jan 2025");
        f.Date2 = QStringLiteral("13.Dez 2025");
        return f;
    }
};

// The texts are parsed into numbers: "2" becomes 2 specimens and "118,9" becomes 118.9. Loading
// back formats the height with a comma again.
TEST_F(PartNumberTest, StoresEveryFieldAndShowsThemAgain)
{
    ASSERT_TRUE(StorePartNumber(Filled(), Order));
    EXPECT_EQ(Order->PartNumber, "B-4711");
    EXPECT_EQ(Order->Specimens, 2);
    EXPECT_DOUBLE_EQ(Order->PaperFormat_Height, 118.9);
    EXPECT_EQ(Order->ShowCaseCount, 3);
    EXPECT_DOUBLE_EQ(Order->VisiblePaperFormat_Width, 80);
    EXPECT_TRUE(Order->ExtraOrder);
    EXPECT_EQ(Order->OrderRangeTo, "13.Dez 2025");
    const TPartNumberFields back = LoadPartNumber(Order.get());
    EXPECT_EQ(back.Height1, "118,9");
    EXPECT_EQ(back.ArtOrder, OrderKindItems().at(3));
    EXPECT_EQ(back.Date1, "08.Jan 2025");
}

// An empty size leaves the stored 100 as it was. The no-date caption stores an empty range end.
TEST_F(PartNumberTest, EmptySizeKeepsThePreviousValueAndNoDateStoresEmpty)
{
    Order->PaperFormat_Height = 100;
    TPartNumberFields f = Filled();
    f.Height1.clear();
    f.Date2 = NoDateCaption();
    ASSERT_TRUE(StorePartNumber(f, Order));
    EXPECT_DOUBLE_EQ(Order->PaperFormat_Height, 100);
    EXPECT_TRUE(Order->OrderRangeTo.isEmpty());
}

struct TPartCase {
    const char *Name;
    // Points to the one field that a case overwrites in the filled set.
    QString TPartNumberFields::*Field;
    QString Value;
    QString Message;
};

void PrintTo(const TPartCase &Case, std::ostream *Out) { *Out << Case.Name; }

class PartNumberRefusalTest : public PartNumberTest, public ::testing::WithParamInterface<TPartCase> { };

// Besides the box, this checks that ExtraOrder and OrderRangeFrom were not written, so these are
// not stored before the check fails.
TEST_P(PartNumberRefusalTest, BadEntryShowsItsMessage)
{
    TPartNumberFields f = Filled();
    f.*(GetParam().Field) = GetParam().Value;
    EXPECT_FALSE(StorePartNumber(f, Order));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Text(), GetParam().Message);
    EXPECT_FALSE(Order->ExtraOrder);
    EXPECT_TRUE(Order->OrderRangeFrom.isEmpty());
}

using P = TPartNumberFields;
// Each case spoils one field: "1O0" has a letter O, "8.0" uses a point, and 07 January comes
// before the 08 January start.
INSTANTIATE_TEST_SUITE_P(
    Showcase, PartNumberRefusalTest,
    ::testing::Values(
        TPartCase{"CopiesZero", &P::Exemplar, "0", "Fehler in der Eingabe der Exemplaranzahl !"},
        TPartCase{"HeightWithPoint", &P::Height1, "118.9", "Fehler in der Eingabe der Papier - Höhe !"},
        TPartCase{"WidthWithLetters", &P::Width1, "84 cm", "Fehler in der Eingabe der Papier - Breite !"},
        TPartCase{"VisibleHeight", &P::Height2, "1O0", "Fehler in der Eingabe der sichtbare Papier - Höhe !"},
        TPartCase{"VisibleWidth", &P::Width2, "8.0", "Fehler in der Eingabe der sichtbaren Papier - Breite !"},
        TPartCase{"EndBeforeStart", &P::Date2, "07.Jan 2025",
                  "Das Ende des Gültigkeitszeitraums liegt vor seinem Beginn !"}),
    [](const auto &info) { return std::string(info.param.Name); });

// The arguments are the visible size, then the full size, then true for height or false for width.
// Only 120 over 118 (height) and 8.5 over 1 (width) warn. An empty full size, as in the last call,
// does not warn.
TEST(ShowcaseVisibleSize, WarnsOnlyWhenTheVisiblePartIsLarger)
{
    TScriptedDialogs boxes;
    CheckVisibleSize(QStringLiteral("120"), QStringLiteral("118"), true);
    CheckVisibleSize(QStringLiteral("80"), QStringLiteral("84"), false);
    CheckVisibleSize(QStringLiteral("8,5"), QStringLiteral("1"), false);
    CheckVisibleSize(QStringLiteral("5"), QString(), false);
    ASSERT_EQ(boxes.Boxes.size(), 2);
    EXPECT_EQ(boxes.Boxes[0].Kind, TMsgKind::Warning);
    EXPECT_EQ(boxes.Boxes[0].Text(), "WARNUNG: Die sichtbare Papierhöhe ist größer als die gesamte Papierhöhe!");
    EXPECT_EQ(boxes.Boxes[1].Text(), "WARNUNG: Die sichtbare Papierbreite ist größer als die gesamte Papierbreite!");
}

// ------------------------------------------------------------ row dialog

class ShowcaseFormatTest : public TShowcaseFixture {
protected:
    static TShowcaseFormatFields Filled()
    {
        TShowcaseFormatFields f;
        f.Track = QStringLiteral("4");
        f.Height1 = QStringLiteral("118,9");
        f.Width1 = QStringLiteral("84,1");
        f.Height2 = QStringLiteral("115");
        f.Width2 = QStringLiteral("80");
        f.ShowCaseType = 2;
        f.TvxCount = QStringLiteral("3");
        f.PrintTrack = true;
        return f;
    }
};

// A row read from a file has page row 0, so it is not found for 15. Storing creates a row owned by
// the order, and storing again for page row 15 updates that same row, so the earlier pointer now
// sees 5.
TEST_F(ShowcaseFormatTest, NewRowIsFoundAgainByItsPageRowAndUpdatedInPlace)
{
    Order->AddRow(Row(QStringLiteral("1"))); // read from a file: page row 0
    EXPECT_EQ(RowForPage(Order.get(), 15), nullptr);
    ASSERT_TRUE(StoreShowcaseFormat(Filled(), 15, Order));
    ASSERT_EQ(Order->Rows.Count(), 2);
    TOVShowCaseRows *row = RowForPage(Order.get(), 15);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Owner, Order.get());
    EXPECT_DOUBLE_EQ(row->PaperFormat_Height, 118.9);
    EXPECT_EQ(row->ShowCaseType, 2);
    EXPECT_EQ(row->CountKantorix, 3);
    EXPECT_TRUE(row->Reprint);

    TShowcaseFormatFields f = LoadShowcaseFormat(row);
    EXPECT_EQ(f.Height1, "118,9");
    f.TvxCount = QStringLiteral("5");
    ASSERT_TRUE(StoreShowcaseFormat(f, 15, Order));
    EXPECT_EQ(Order->Rows.Count(), 2);
    EXPECT_EQ(row->CountKantorix, 5);
}

// Each bad field is refused on its own with its own message and adds no row. A count of "-1" is
// refused as a bad number of copies.
TEST_F(ShowcaseFormatTest, EmptyOrBadSizeStoresNothing)
{
    TShowcaseFormatFields f = Filled();
    f.Width2.clear();
    EXPECT_FALSE(StoreShowcaseFormat(f, 14, Order));
    f = Filled();
    f.Height1 = QStringLiteral("118.9");
    EXPECT_FALSE(StoreShowcaseFormat(f, 14, Order));
    f = Filled();
    f.TvxCount = QStringLiteral("-1");
    EXPECT_FALSE(StoreShowcaseFormat(f, 14, Order));
    EXPECT_EQ(Order->Rows.Count(), 0);
    ASSERT_EQ(Boxes.Boxes.size(), 3);
    EXPECT_EQ(Boxes.Boxes[0].Text(), "Fehler in der Eingabe der sichtbaren Papier - Breite !");
    EXPECT_EQ(Boxes.Boxes[1].Text(), "Fehler in der Eingabe der Papier - Höhe !");
    EXPECT_EQ(Boxes.Boxes[2].Text(), "Fehler in der Eingabe der Exemplaranzahl !");
}

// When Order is null, storing a row creates the order.
TEST_F(ShowcaseFormatTest, WithoutAnOrderOneIsCreatedForTheRow)
{
    Order.reset();
    ASSERT_TRUE(StoreShowcaseFormat(Filled(), 13, Order));
    ASSERT_TRUE(Order);
    EXPECT_EQ(Order->Rows.Count(), 1);
}

// Deleting works by page row: 17 has no row and returns false, and 16 removes only the stored row,
// keeping the file row for track 1.
TEST_F(ShowcaseFormatTest, DeleteRowRemovesTheBoundRowOnly)
{
    Order->AddRow(Row(QStringLiteral("1")));
    ASSERT_TRUE(StoreShowcaseFormat(Filled(), 16, Order));
    EXPECT_FALSE(DeleteShowcaseFormat(Order.get(), 17));
    EXPECT_TRUE(DeleteShowcaseFormat(Order.get(), 16));
    ASSERT_EQ(Order->Rows.Count(), 1);
    EXPECT_EQ(Order->Rows[0]->Gleis, "1");
}
