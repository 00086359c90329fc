/*
 * Tests TOVDataToGrid, which turns the data set's tracks, trains and objects into TGridModel
 * pages. Coverage: the markup of each cell kind, the grid model's merged cells and row
 * rearranging, the column layout of objects, wagon colours and pictures, header and section rows,
 * and the order, clearing and rebuilding of tabs. Markup and model tests run without a fixture.
 * The others use TGridFixture's Main, Presenter, Pages and Boxes, build with BuildAllTabs and read
 * each track's grid through GridOf. In a track grid, row 0 is the header, row 1 the section row,
 * and trains start at row 2.
 */
#include "gridfixture.h"

#include "model/dataset.h"
#include "model/objectlayout.h"

namespace {

using Presenter = TOVDataToGrid;

// Font wrappers of the markup format. Expected strings are assembled from them so each case shows
// only the cell content.
const QString A7 = QStringLiteral("<font face=\"Arial\" size=\"7pt\">");
const QString A8 = QStringLiteral("<font face=\"Arial\" size=\"8pt\">");
const QString E = QStringLiteral("</font>");

// ------------------------------------------------------------------ markup

TEST(CellMarkup, TimeAndTypes)
{
    // The time is trimmed and written as one 10pt line ending in CRLF.
    EXPECT_EQ(Presenter::CellMarkup(Presenter::mkTime, false, {" 08.15 "}),
              "<font face=\"Arial\" size=\"10pt\">08.15</font>\r\n");
    // All four lines, also when the later parts are empty.
    EXPECT_EQ(Presenter::CellMarkup(Presenter::mkTypes, false, {"ICE", "571", "IC", "2023"}),
              A8 + "<b>ICE</b>&nbsp;571" + E + "\r\n" + A8 + "IC&nbsp;2023" + E + "\r\n" + A8 + "&nbsp;" + E + "\r\n"
                  + A8 + "&nbsp;" + E + "\r\n");
}

TEST(CellMarkup, NameAndRemarks)
{
    // The remark pieces keep their line feed inside the font tag.
    EXPECT_EQ(Presenter::CellMarkup(Presenter::mkName, false, {"Schwarzwald", " Bordbistro\nMo - Fr \n"}),
              A8 + "Schwarzwald" + E + "\r\n" + A8 + "Bordbistro\n" + E + "\r\n" + A8 + "Mo - Fr\n" + E + "\r\n");
    // An empty name and empty remarks still give both lines, and the remark line keeps its line
    // feed.
    EXPECT_EQ(Presenter::CellMarkup(Presenter::mkName, false, {"", ""}), A8 + E + "\r\n" + A8 + "\n" + E + "\r\n");
}

TEST(CellMarkup, DestinationKinds)
{
    // Bold destination lines wrap the whole font tag in <b>.
    const QString bold = QStringLiteral("<b>") + A8;
    // Two words: one bold line each, below the via stations.
    EXPECT_EQ(Presenter::CellMarkup(Presenter::mkDestination, false, {"Berlin Ostbahnhof", "Mannheim Hbf", "Kassel"}),
              A8 + "Mannheim Hbf\r\nKassel" + E + "\r\n" + bold + "Berlin" + E + "</b>\r\n" + bold + "Ostbahnhof" + E
                  + "</b>\r\n");
    // One word followed by a blank: one bold line.
    EXPECT_EQ(Presenter::CellMarkup(Presenter::mkDestination, false, {"Basel ", "Offenburg"}),
              A8 + "Offenburg" + E + "\r\n" + bold + "Basel" + E + "</b>\r\n");
    // A one-word destination without via stations still writes the empty via line first.
    EXPECT_EQ(Presenter::CellMarkup(Presenter::mkDestination, false, {"Basel"}),
              A8 + E + "\r\n" + bold + "Basel" + E + "</b>\r\n");
    // No destination: via stations two to a line, an odd last one ends with a blank.
    EXPECT_EQ(Presenter::CellMarkup(Presenter::mkDestination, false, {"", "A", "B", "C"}),
              A8 + "A B\r\nC " + E + "\r\n");
    // With an even number of via stations, each pair ends its line with CRLF and nothing follows.
    EXPECT_EQ(Presenter::CellMarkup(Presenter::mkDestination, false, {"", "A", "B"}), A8 + "A B\r\n" + E + "\r\n");
}

TEST(CellMarkup, UserTextShowsAsTyped)
{
    // Train and wagon text holding characters the markup itself uses (<, >, &, quotes) must show
    // as typed in plain text and be escaped in rich text.
    TOVTrain train;
    train.Dest = QStringLiteral("Ziel A<B C & D");
    train.DestVia = {QStringLiteral("\"Mitte\" <1>")};
    train.Name = QStringLiteral("a<b>fett</b>");
    train.Type = QStringLiteral("IC&E");
    const QString dest = Presenter::DestinationMarkup(train);
    // The via station comes first. The destination is split at its first blank into "Ziel" and
    // "A<B C & D", each on its own line.
    EXPECT_EQ(MarkupToPlainText(dest), QStringLiteral("\"Mitte\" <1>\nZiel\nA<B C & D"));
    EXPECT_TRUE(MarkupToHtml(dest).contains(QStringLiteral("A&lt;B C &amp; D"))) << MarkupToHtml(dest).toStdString();
    // Only the first line, the name itself, is compared; section 0 cuts at the first line feed.
    EXPECT_EQ(MarkupToPlainText(Presenter::NameMarkup(train)).section(QLatin1Char('\n'), 0, 0), "a<b>fett</b>");
    EXPECT_TRUE(MarkupToPlainText(Presenter::TypesMarkup(train)).startsWith("IC&E "));
    TOVWaggon wagon;
    wagon.IsWaggon = true;
    wagon.DiffDest = QStringLiteral("X<Y");
    wagon.No = QStringLiteral("1&2");
    // The blank after "X<Y" is the &nbsp; before the empty restriction, and the empty middle line
    // is the symbol line; the number follows.
    EXPECT_EQ(MarkupToPlainText(Presenter::ObjectMarkup(wagon)), "X<Y \n\n1&2");
}

TEST(CellMarkup, Objects)
{
    // With the flag true, three lines: destination and restriction joined by &nbsp;, the third and
    // fourth parts together in the Vireo font, and the number.
    EXPECT_EQ(Presenter::CellMarkup(Presenter::mkObject, true, {"Zürich HB", "Mo ", "pA", "x", "11"}),
              A7 + "Zürich HB" + E + "&nbsp;" + A7 + "Mo " + E + "\r\n<font face=\"Vireo\" size=\"7pt\">pAx" + E
                  + "\r\n" + A7 + "11" + E + "\r\n");
    // With false only the first part is written, as one 15pt Vireo line. The already escaped
    // "&lt;" is kept as is.
    EXPECT_EQ(Presenter::CellMarkup(Presenter::mkObject, false, {"&lt;"}),
              "<font face=\"Vireo\" size=\"15pt\">&lt;</font>\r\n");
    // An unknown kind, 7, gives an empty string.
    EXPECT_EQ(Presenter::CellMarkup(7, false, {"x"}), "");
}

TEST(CellMarkup, RunningRestriction)
{
    TOVWaggon wagon;
    wagon.IsWaggon = true;
    wagon.SetFrom("Mo");
    wagon.SetTo("Fr");
    wagon.SetAndOr("-");
    EXPECT_EQ(Presenter::RestrictionText(wagon), "") << "only with UseLimitation";
    wagon.UseLimitation = true;
    // From, and/or and To joined by blanks: "Mo - Fr".
    EXPECT_EQ(Presenter::RestrictionText(wagon), "Mo - Fr");
    wagon.SetTo("");
    // Without To, the and/or is left out too: "Mo" plus a blank.
    EXPECT_EQ(Presenter::RestrictionText(wagon), "Mo ");
    // The restriction is the second part of the object markup's first line, after the empty
    // destination.
    EXPECT_TRUE(Presenter::ObjectMarkup(wagon).startsWith(A7 + E + "&nbsp;" + A7 + "Mo " + E + "\r\n"));
    wagon.SetFrom("xx");
    // From "xx" gives no text at all, even with UseLimitation set.
    EXPECT_EQ(Presenter::RestrictionText(wagon), "");
}

TEST(GridModel, MarkupBecomesRichText)
{
    // Each font tag becomes a span with family and size, and CRLF line ends become <br>. A line
    // feed before a closing tag and the final CRLF add nothing.
    const QString html = MarkupToHtml(A8 + "<b>ICE</b>&nbsp;571" + E + "\r\n" + A8 + "Bistro\n" + E + "\r\n");
    EXPECT_EQ(html,
              "<span style=\"font-family:'Arial'; font-size:8pt;\"><b>ICE</b>&nbsp;571</span><br>"
              "<span style=\"font-family:'Arial'; font-size:8pt;\">Bistro</span>");
    // Outside tags, a lone < is escaped and a bare line feed becomes <br>.
    EXPECT_EQ(MarkupToHtml("a<b\nc"), "a&lt;b<br>c");
    // Plain text drops the tags, turns &nbsp; into a blank and decodes &lt;. Lines are joined by
    // \n with no trailing newline.
    EXPECT_EQ(MarkupToPlainText(A8 + "<b>ICE</b>&nbsp;571" + E + "\r\n" + A8 + "&lt;x" + E + "\r\n"), "ICE 571\n<x");
}

// Merged cells of one row in any order of merging: each found from every
// cell it covers, a new merge replaces what it overlaps.
TEST(GridModel, MergedCellsOfOneRowInAnyOrder)
{
    TGridModel grid;
    grid.SetColCount(40);
    grid.SetRowCount(3);
    // Pairs on row 1 at columns 30, 27, …, 0, merged from right to left. Each covers col and col +
    // 1, so a column with col % 3 == 2 lies in no pair.
    for (int col = 30; col >= 0; col -= 3)
        grid.MergeCells(col, 1, 2, 1);
    // A 2×3 block at column 33 over rows 0-2, which also covers columns 33-34 of row 1.
    grid.MergeCells(33, 0, 2, 3);
    for (int col = 0; col < 40; ++col) {
        // inPair holds for columns 0 to 31 whose remainder modulo 3 is 0 or 1.
        const bool inPair = col <= 31 && col % 3 != 2;
        EXPECT_EQ(grid.IsMerged(col, 1), inPair || col == 33 || col == 34) << col;
        if (inPair) {
            // Each covered cell's base is the pair's left column, col - col % 3: column 7 gives 6.
            EXPECT_EQ(grid.BaseCell(col, 1), QPoint(col - col % 3, 1)) << col;
        }
    }
    EXPECT_EQ(grid.Span(33, 0), QSize(2, 3));
    EXPECT_EQ(grid.BaseCell(34, 2), QPoint(33, 0));
    EXPECT_EQ(grid.Span(6, 1), QSize(2, 1));
    // Column 7 is the second cell of pair 6-7; only the base cell reports the span.
    EXPECT_EQ(grid.Span(7, 1), QSize(1, 1));
    // Across two pairs: both go, the new one stands.
    grid.MergeCells(7, 1, 3, 1);
    EXPECT_EQ(grid.Span(6, 1), QSize(1, 1));
    EXPECT_EQ(grid.Span(9, 1), QSize(1, 1));
    EXPECT_EQ(grid.Span(7, 1), QSize(3, 1));
    EXPECT_EQ(grid.BaseCell(9, 1), QPoint(7, 1));
    // Eleven pairs plus the block, minus the two removed, plus the new merge: 11.
    EXPECT_EQ(grid.MergedCells().size(), 11);
    // Splitting at 8, inside 7-9, removes that whole merge.
    grid.SplitCell(8, 1);
    EXPECT_FALSE(grid.IsMerged(7, 1));
    EXPECT_EQ(grid.MergedCells().size(), 10);
}

TEST(GridModel, ArrangeRowsMovesRowsWithTheirCellsHeightsAndMergedCells)
{
    TGridModel grid;
    grid.SetColCount(4);
    grid.SetRowCount(5);
    for (int row = 0; row < 5; ++row)
        grid.SetCellText(0, row, QString::number(row));
    grid.SetRowHeight(3, 40);
    grid.MergeCells(1, 3, 2, 1);
    // From row 2 on, the rows become old row 3, a new empty row for -1, old row 2 and old row 4.
    // The grid grows from 5 to 6 rows.
    ASSERT_TRUE(grid.ArrangeRows(2, {3, -1, 2, 4}));
    EXPECT_EQ(grid.RowCount(), 6);
    QStringList texts;
    for (int row = 0; row < grid.RowCount(); ++row)
        texts << grid.CellText(0, row);
    EXPECT_EQ(texts, QStringList({"0", "1", "3", "", "2", "4"}));
    // Row 3's height 40 and its merged cell move with it to row 2; the inserted row gets the
    // default height.
    EXPECT_EQ(grid.RowHeight(2), 40);
    EXPECT_EQ(grid.RowHeight(3), TGridModel::DefaultRowHeight);
    EXPECT_EQ(grid.MergedCells(), QList<QRect>({QRect(1, 2, 2, 1)}));
}

// One input ArrangeRows must refuse: the source row list and an optional merge made before the
// call. A default (invalid) QRect means no merge.
struct TArrangeRefusal {
    const char *Name;
    QList<int> From;
    QRect Merged; // x = column, y = row
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TArrangeRefusal &Case, std::ostream *Out) { *Out << Case.Name; }

class ArrangeRowsRefusal : public ::testing::TestWithParam<TArrangeRefusal> { };

TEST_P(ArrangeRowsRefusal, LeavesTheGridAsItWas)
{
    TGridModel grid;
    grid.SetColCount(3);
    grid.SetRowCount(5);
    for (int row = 0; row < 5; ++row)
        grid.SetCellText(0, row, QString::number(row));
    const QRect merged = GetParam().Merged;
    // Only a valid rectangle is merged, so the cases with {} run on a plain grid.
    if (merged.isValid())
        grid.MergeCells(merged.x(), merged.y(), merged.width(), merged.height());
    // A refusal returns false and leaves the row count and row 2's text as they were.
    EXPECT_FALSE(grid.ArrangeRows(2, GetParam().From));
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.CellText(0, 2), "2");
}

// The refusals: a source row 1 above start row 2, a source 5 past the last row 4, a merge over
// rows 2-3 inside the range, and a merge over rows 1-2 reaching in from above. Each test is named
// after its case's Name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArrangeRowsRefusal,
    ::testing::Values(TArrangeRefusal{"SourceAboveTheRange", {1, 2}, {}},
                      TArrangeRefusal{"SourceBelowTheGrid", {2, 5}, {}},
                      TArrangeRefusal{"MergedCellSpanningRows", {3, 2, 4}, QRect(1, 2, 1, 2)},
                      TArrangeRefusal{"MergedCellReachingIntoTheRange", {3, 2, 4}, QRect(1, 1, 1, 2)}),
    [](const ::testing::TestParamInfo<TArrangeRefusal> &info) { return std::string(info.param.Name); });

// ------------------------------------------------------------------ columns

struct TLayoutCase {
    // Name is also the test suffix once non-alphanumeric characters become '_'.
    const char *Name;
    QStringList Objects;
    // The expected GridCol, Length (columns spanned) and DiffWidthIndex of each object, index for
    // index with Objects.
    QList<int> Cols;
    QList<int> Lengths;
    QList<int> DiffWidth;
};

void PrintTo(const TLayoutCase &Case, std::ostream *Out) { *Out << Case.Name; }

class ColumnLayout : public TGridFixture, public ::testing::WithParamInterface<TLayoutCase> { };

TEST_P(ColumnLayout, ObjectsTakeOneOrTwoColumns)
{
    const TLayoutCase &c = GetParam();
    TOVTrack *track = AddTrack("1");
    TOVTrain *train = AddTrain(*track);
    AddObjects(*train, c.Objects);
    Presenter->BuildAllTabs(Pages, 2);
    TGridModel *grid = Presenter->GridOf(*track);
    ASSERT_NE(grid, nullptr);
    for (int i = 0; i < c.Objects.size(); ++i) {
        const TOVWaggon *object = train->Waggons[i];
        SCOPED_TRACE(std::string(c.Name) + " object " + std::to_string(i));
        // Every object lies in row 2, the only train row.
        EXPECT_EQ(object->GridRow, 2);
        EXPECT_EQ(object->GridCol, c.Cols[i]);
        EXPECT_EQ(object->Length, c.Lengths[i]);
        EXPECT_EQ(object->DiffWidthIndex, c.DiffWidth[i]);
        // The object's cell spans Length columns and holds exactly its object markup; every such
        // column is 50 wide.
        EXPECT_EQ(grid->Span(object->GridCol, 2), QSize(object->Length, 1));
        EXPECT_EQ(grid->CellText(object->GridCol, 2), Presenter::ObjectMarkup(*object));
        EXPECT_EQ(grid->ColWidth(object->GridCol), 50);
    }
    EXPECT_EQ(grid->RowHeight(2), 50);
}

// Columns start at 7, and each next object starts at the previous column plus its length. In
// "wagon before v", W2 takes one column (7), v takes 8, and the last W2 takes 9-10. The marks "<"
// and ">" take one column each.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnLayout,
    ::testing::Values(
        TLayoutCase{"loco wagons mark", {"s", "W1", "W2", ">"}, {7, 9, 11, 13}, {2, 2, 2, 1}, {0, 0, 0, 0}},
        TLayoutCase{"wagon before v", {"W2", "v", "W2"}, {7, 8, 9}, {1, 1, 2}, {0, 0, 0}},
        TLayoutCase{"wagon after t", {"t", "W1", "W2"}, {7, 8, 9}, {1, 1, 2}, {0, 0, 0}},
        TLayoutCase{"wagon before Ä", {"W2", "Ä"}, {7, 9}, {2, 1}, {1, 0}},
        TLayoutCase{"first long wagon after Ü", {"Ü", "W2", "W2", "Ä"}, {7, 8, 10, 12}, {1, 2, 2, 1}, {0, 1, 1, 0}},
        TLayoutCase{"last wagon after Ü", {"Ü", "W2"}, {7, 8}, {1, 2}, {0, 1}},
        TLayoutCase{"direction marks", {"&lt;", "W1", ">"}, {7, 8, 10}, {1, 2, 1}, {0, 0, 0}},
        TLayoutCase{"locomotive clears after-t", {"t", "q", "W2"}, {7, 8, 10}, {1, 2, 2}, {0, 0, 0}}),
    [](const auto &info) {
        // Test names allow only letters, digits and '_', so blanks and other characters are
        // replaced.
        std::string name = info.param.Name;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(TGridFixture, TrainBeginIndexMovesTheObjects)
{
    TOVTrack *track = AddTrack("1");
    TOVTrain *train = AddTrain(*track);
    train->TrainBeginIndex = 9;
    AddObjects(*train, {"W1"});
    Presenter->BuildAllTabs(Pages, 2);
    // TrainBeginIndex 9 places the first object at column 9 instead of 7.
    EXPECT_EQ(train->Waggons[0]->GridCol, 9);
}

TEST_F(TGridFixture, LongTrainWidensTheGrid)
{
    TOVTrack *track = AddTrack("1");
    TOVTrain *train = AddTrain(*track);
    AddObjects(*train, QStringList(50, QStringLiteral("W2")));
    Presenter->BuildAllTabs(Pages, 2);
    // Fifty two-column wagons from column 7: the last starts at 7 + 49 × 2 = 105 and ends at 106.
    // The grid therefore needs at least 107 columns, past the empty grid's 100.
    EXPECT_EQ(train->Waggons[49]->GridCol, 105);
    EXPECT_GE(Presenter->GridOf(*track)->ColCount(), 107);
}

// ------------------------------------------------------------------ head cells

TEST_F(TGridFixture, TrainRowHeadCellsAndImportMark)
{
    TOVTrack *track = AddTrack("1");
    TOVTrain *first = AddTrain(*track);
    first->ImportMark = "7";
    first->Time = "08.15";
    first->Type = "IC";
    first->No = "2023";
    first->Name = "Schwarzwald";
    first->Anno = "Bistro\n";
    first->Dest = "Hamburg";
    first->DestVia = {"Mannheim"};
    TOVTrain *second = AddTrain(*track);
    second->ImportMark = "0";
    Presenter->BuildAllTabs(Pages, 2);
    TGridModel *grid = Presenter->GridOf(*track);
    // Header, section and two train rows make four.
    ASSERT_EQ(grid->RowCount(), 4);
    EXPECT_EQ(grid->Train(0, 2), first);
    EXPECT_EQ(grid->Train(0, 3), second);
    EXPECT_EQ(first->GridRow, 2);
    EXPECT_EQ(second->GridRow, 3);
    // The mark shows and stays in the model for the direct move; "0" shows nothing.
    EXPECT_EQ(grid->CellText(0, 2), "7");
    EXPECT_EQ(first->ImportMark, "7");
    EXPECT_EQ(grid->CellText(0, 3), "");
    EXPECT_EQ(second->ImportMark, "0");
    EXPECT_EQ(grid->CellText(1, 2), Presenter::TimeMarkup(*first));
    // The time cell has the grey background.
    EXPECT_EQ(grid->Cell(1, 2).Background, Colour("CMYK_GREY"));
    EXPECT_EQ(grid->CellText(2, 2), Presenter::TypesMarkup(*first));
    EXPECT_EQ(grid->CellText(3, 2), Presenter::NameMarkup(*first));
    EXPECT_EQ(grid->CellText(5, 2), Presenter::DestinationMarkup(*first));
    // Remarks (columns 3-4) and destination (5-6) each span two columns.
    EXPECT_EQ(grid->Span(3, 2), QSize(2, 1));
    EXPECT_EQ(grid->Span(5, 2), QSize(2, 1));
    // The import mark column and the object columns are 50 wide; the types column 2 is 65.
    EXPECT_EQ(grid->ColWidth(0), 50);
    EXPECT_EQ(grid->ColWidth(2), 65);
    EXPECT_EQ(grid->ColWidth(49), 50);
    // Only the import mark column is editable here; the time cell is not.
    EXPECT_TRUE(grid->Cell(0, 2).Editable);
    EXPECT_FALSE(grid->Cell(1, 2).Editable);
}

TEST_F(TGridFixture, ARowGrowsToShowItsWholeDestination)
{
    TOVTrack *track = AddTrack("1");
    TOVTrain *plain = AddTrain(*track);
    plain->Dest = "Hamburg";
    plain->DestVia = {"Mannheim"};
    TOVTrain *long_ = AddTrain(*track);
    long_->Dest = "Berlin Ostbahnhof";
    long_->DestVia = {"Frankfurt(Main)Hbf", "Kassel-Wilhelmshöhe", "Hannover Hbf"};
    Presenter->BuildAllTabs(Pages, 2);
    TGridModel *grid = Presenter->GridOf(*track);
    // needed is the 8pt markup height of the long destination. It must exceed the base 50 for this
    // test to show anything.
    const int needed = MarkupHeight(Presenter::DestinationMarkup(*long_), 8);
    ASSERT_GT(needed, 50);
    // The short destination fits, so its row keeps the base height.
    EXPECT_EQ(grid->RowHeight(2), 50);
    EXPECT_EQ(grid->RowHeight(3), needed);

    // A redraw keeps the fitted height; a larger base height wins.
    EXPECT_TRUE(Presenter->RedrawTrain(*grid, *long_, 3));
    EXPECT_EQ(grid->RowHeight(3), needed);
    // Once the base height exceeds needed, every row takes the base value.
    Presenter->RowHeight = needed + 20;
    EXPECT_TRUE(Presenter->RebuildTrack(*track));
    EXPECT_EQ(grid->RowHeight(2), needed + 20);
    EXPECT_EQ(grid->RowHeight(3), needed + 20);
}

TEST_F(TGridFixture, EmptyTrackHasHeaderAndSectionRowsOnly)
{
    TOVTrack *track = AddTrack("1");
    Presenter->BuildAllTabs(Pages, 2);
    TGridModel *grid = Presenter->GridOf(*track);
    // An empty track: two rows and 100 columns, with column 0 only 30 wide, and no fixed rows or
    // columns.
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->ColCount(), 100);
    EXPECT_EQ(grid->ColWidth(0), 30);
    EXPECT_EQ(grid->FixedRows(), 0);
    EXPECT_EQ(grid->FixedCols(), 0);
}

TEST_F(TGridFixture, RedrawTrainRewritesOneRow)
{
    TOVTrack *track = AddTrack("1");
    TOVTrain *train = AddTrain(*track);
    AddObjects(*train, {"W1", "W2"});
    Presenter->BuildAllTabs(Pages, 2);
    TGridModel *grid = Presenter->GridOf(*track);
    // The time " . " is cleared to empty by the redraw.
    train->Time = " . ";
    train->Anno = "nur Mo\n";
    // Deleting W1 (columns 7-8) moves W2 from 9 to 7. The redraw must clear the cell at 9 that W2
    // left, text and background.
    train->Waggons.Delete(0);
    ASSERT_TRUE(Presenter->RedrawTrain(*grid, *train, 2));
    EXPECT_EQ(train->Time, "");
    // Without a name the remarks are shown as they are, without markup.
    EXPECT_EQ(grid->CellText(3, 2), "nur Mo\n");
    EXPECT_EQ(grid->Train(0, 2), train);
    EXPECT_EQ(train->Waggons[0]->GridCol, 7);
    EXPECT_EQ(grid->Span(7, 2), QSize(2, 1));
    EXPECT_EQ(grid->CellText(9, 2), "") << "the old second wagon's cell is cleared";
    EXPECT_FALSE(grid->Cell(9, 2).Background.has_value());
}

// ------------------------------------------------------------------ colours

struct TColourCase {
    // Type is the wagon's class text, Key the colour name passed to Colour or SecondColour, Align
    // the WaggonAlign set before styling.
    const char *Type;
    const char *Key;
    int Which; // 1 first colour, 2 second colour, 0 none
    const char *Picture;
    int Align;
};

TEST_F(TGridFixture, WagonColoursAndPictures)
{
    // For the mixed classes 3, 4, 6, 7 and i, alignment 1 or 2 picks the picture and the
    // background colour; single classes at 0 get only their colour. "i" at 2 gets neither colour
    // nor picture.
    const TColourCase cases[] = {
        {"1. Kl", "CMYK_WAGGONCLASS_1", 1, "", 0},
        {"2", "CMYK_WAGGONCLASS_2", 1, "", 0},
        {"3", "CMYK_WAGGONCLASS_1", 1, "Yellow_Green", 1},
        {"3", "CMYK_WAGGONCLASS_2", 1, "Green_Yellow", 2},
        {"4", "CMYK_WAGGONCLASS_1", 1, "Yellow_Red", 1},
        {"4", "CMYK_WAGGONCLASS_b", 1, "Red_Yellow", 2},
        {"5", "CMYK_WAGGONCLASS_5", 1, "", 0},
        {"6", "CMYK_WAGGONCLASS_2", 1, "Green_Grey", 1},
        {"6", "CMYK_WAGGONCLASS_8", 1, "Grey_Green", 2},
        {"7", "CMYK_WAGGONCLASS_7", 1, "Green_Red", 1},
        {"7", "CMYK_WAGGONCLASS_7", 2, "Red_Green", 2},
        {"8", "CMYK_WAGGONCLASS_8", 1, "", 0},
        {"9", "CMYK_WAGGONCLASS_9", 1, "", 0},
        {"a", "CMYK_GREY", 1, "", 0},
        {"b", "CMYK_WAGGONCLASS_b", 1, "", 0},
        {"c", "CMYK_WAGGONCLASS_c", 1, "", 0},
        {"d", "CMYK_ORANGE", 1, "", 0},
        {"e", "CMYK_WAGGONCLASS_e", 1, "", 0},
        {"k", "CMYK_WAGGONCLASS_g", 1, "", 0},
        {"g", "CMYK_WAGGONCLASS_g", 1, "", 0},
        {"h", "CMYK_WAGGONCLASS_h", 1, "", 0},
        {"i", "CMYK_WAGGONCLASS_i", 1, "Yellow_Green_Regio", 1},
        {"i", "", 0, "", 2},
        {"Z", "CMYK_GREY", 1, "", 0},
        {"12", "CMYK_WAGGONCLASS_1", 1, "", 0}, // the first test that passes decides
    };
    for (const TColourCase &c : cases) {
        SCOPED_TRACE(std::string(c.Type) + " orientation " + std::to_string(c.Align));
        TOVWaggon wagon;
        wagon.IsWaggon = true;
        wagon.Type = c.Type;
        wagon.WaggonAlign = c.Align;
        const TWaggonCellStyle style = Presenter->WaggonStyle(wagon);
        if (c.Which == 0) {
            EXPECT_FALSE(style.Background.has_value());
        } else {
            // Which 1 compares with the key's first colour, 2 with its second.
            EXPECT_EQ(style.Background, c.Which == 1 ? Colour(c.Key) : SecondColour(c.Key));
        }
        // No picture gives an empty name, matching the "" entries.
        const QString picture = style.Picture ? Presenter->Picture(*style.Picture)->Name : QString();
        EXPECT_EQ(picture, c.Picture);
    }
    // The colours really differ, so the table above tells the classes apart.
    EXPECT_NE(Colour("CMYK_WAGGONCLASS_1"), Colour("CMYK_WAGGONCLASS_2"));
    EXPECT_NE(Colour("CMYK_WAGGONCLASS_7"), SecondColour("CMYK_WAGGONCLASS_7"));
}

TEST_F(TGridFixture, PicturesAreTheBundledBitmaps)
{
    ASSERT_TRUE(Presenter->PicturesLoaded());
    // Every picture is 100×50; the margin is 1 except for RegioYellowGreen, which has 0.
    for (int i = 0; i < GridPictureCount; ++i) {
        const auto picture = Presenter->Picture(static_cast<TGridPicture>(i));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Image.size(), QSize(100, 50));
        EXPECT_EQ(picture->Margin, i == static_cast<int>(TGridPicture::RegioYellowGreen) ? 0 : 1);
    }
    // Yellow-green: the first class colour on the left, the second on the right.
    const QImage image = Presenter->Picture(TGridPicture::YellowGreen)->Image;
    // Pixels near the left and right edges at mid-height sample the two halves of the bitmap.
    EXPECT_EQ(QColor(image.pixel(5, 25)), Colour("CMYK_WAGGONCLASS_1"));
    EXPECT_EQ(QColor(image.pixel(95, 25)), Colour("CMYK_WAGGONCLASS_2"));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(TGridFixture, MissingPictureLeavesColoursOnly)
{
    QTemporaryDir graphics;
    // Only one of the bitmaps is copied into the temporary directory, so loading the whole set
    // fails.
    WriteFile(graphics, "Yellow_Green_100x50px.bmp", ReadFileBytes(ResourcePath("Graphics/Yellow_Green_100x50px.bmp")));
    TOVDataToGrid presenter(*Main, graphics.path());
    // Loading fails as a whole: even the copied picture is null, and one error box is shown.
    EXPECT_FALSE(presenter.PicturesLoaded());
    EXPECT_EQ(presenter.Picture(TGridPicture::YellowGreen), nullptr);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{"Fehler beim Laden der Waggon-Bitmaps !"});
    TOVWaggon wagon;
    wagon.IsWaggon = true;
    wagon.Type = "3";
    wagon.WaggonAlign = 1;
    // Styling still yields the class colour, just without a picture.
    EXPECT_EQ(presenter.WaggonStyle(wagon).Background, Colour("CMYK_WAGGONCLASS_1"));
}

// ------------------------------------------------------------------ orientation

TEST_F(TGridFixture, OrientationFromNeighbours)
{
    struct TCase {
        QStringList Objects;
        // Index is the object whose WaggonAlign is decided; Expected is the resulting 1 or 2.
        int Index;
        int Expected;
    };
    const TCase cases[] = {
        {{"W2", "W3", "W1"}, 1, 2}, // between second and first class: green-yellow
        {{"W1", "W3", "W2"}, 1, 1}, // between first and second class: yellow-green
        {{"W1", "W3", "W1"}, 1, 2}, // either neighbour may ask for the turn
        {{"W2", "W3", "W2"}, 1, 2},
        {{"s", "W3", "W1"}, 1, 2}, // behind the locomotive the next wagon decides
        {{"s", "W3", "W2"}, 1, 1},
        {{"W3", "W1"}, 0, 2}, // first object: the next one decides
        {{"W3", "W2"}, 0, 1},
        {{"W2", "W3"}, 1, 2}, // last object: the previous one decides
        {{"W1", "W3"}, 1, 1},
        {{"W3"}, 0, 1},            // alone: stays 1
        {{"s", "W4", "W2"}, 1, 1}, // class 4: previous "b"/"e" or next "1"
        {{"s", "W4", "W1"}, 1, 2},
        {{"Wb", "W4", "W2"}, 1, 2},
        {{"We", "W4"}, 1, 2},
        {{"W6", "W2"}, 0, 2},
        {{"Wb", "W7", "W2"}, 1, 2},
        {{"W7", "W1"}, 0, 1},
        {{"W2", "Wi", "W1"}, 1, 1}, // regional wagons keep 1
        {{"W2", "W3. Kl", "W1. Kl"}, 1, 2},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Objects.join(' ').toStdString());
        TOVTrain train;
        AddObjects(train, c.Objects);
        // Each case builds a fresh train, so every wagon starts undecided.
        DecideOrientation(train, c.Index);
        EXPECT_EQ(train.Waggons[c.Index]->WaggonAlign, c.Expected);
    }
    // A decided orientation stays.
    TOVTrain train;
    AddObjects(train, {"W2", "W3", "W1"});
    // Set to 1 where the neighbours would give 2, to show that a decided value is kept.
    train.Waggons[1]->WaggonAlign = 1;
    DecideOrientation(train, 1);
    EXPECT_EQ(train.Waggons[1]->WaggonAlign, 1);
}

TEST_F(TGridFixture, EqualCellTextsOfATrackShareOneCopy)
{
    TOVTrack *track = AddTrack("1");
    // Two trains with identical objects and no other data, on rows 2 and 3.
    for (int i = 0; i < 2; ++i)
        AddObjects(*AddTrain(*track), {"W2", "W1"});
    Presenter->BuildAllTabs(Pages, 2);
    const TGridModel *grid = Presenter->GridOf(*track);
    for (int col : {1, 7, 9}) {
        SCOPED_TRACE(col);
        ASSERT_FALSE(grid->CellText(col, 2).isEmpty());
        EXPECT_EQ(grid->CellText(col, 2), grid->CellText(col, 3));
        // Equal constData pointers show the two strings share one buffer, not just equal contents.
        EXPECT_EQ(grid->Cell(col, 2).Text.constData(), grid->Cell(col, 3).Text.constData());
    }
}

TEST_F(TGridFixture, DrawingDecidesAndFlipTurns)
{
    TOVTrack *track = AddTrack("1");
    TOVTrain *train = AddTrain(*track);
    AddObjects(*train, {"W2", "W3", "W1", "Wi"});
    Presenter->BuildAllTabs(Pages, 2);
    Pages.SetActivePage(0);
    TGridModel *grid = Presenter->GridOf(*track);
    const TOVWaggon *mixed = train->Waggons[1];
    // W3 between W2 and W1 is decided as 2 while the grid is built, and drawn green-yellow on the
    // second class colour.
    EXPECT_EQ(mixed->WaggonAlign, 2);
    EXPECT_EQ(grid->Cell(9, 2).Background, Colour("CMYK_WAGGONCLASS_2"));
    EXPECT_EQ(grid->Cell(9, 2).Picture->Name, "Green_Yellow");

    // The second cell of the long wagon finds the wagon too.
    ASSERT_TRUE(Presenter->FlipOrientation(2, 10, nullptr, &Pages));
    EXPECT_EQ(mixed->WaggonAlign, 1);
    EXPECT_EQ(grid->Cell(9, 2).Background, Colour("CMYK_WAGGONCLASS_1"));
    EXPECT_EQ(grid->Cell(9, 2).Picture->Name, "Yellow_Green");
    // The cell refers to the presenter's bitmap rather than holding a copy.
    EXPECT_EQ(grid->Cell(9, 2).Picture, Presenter->Picture(TGridPicture::YellowGreen));
    // Single-class and regional wagons are not turned.
    EXPECT_FALSE(Presenter->FlipOrientation(2, 11, grid, nullptr));
    // The W1 at column 11 and the regional wagon at 13 are not turned, so both calls return false.
    EXPECT_FALSE(Presenter->FlipOrientation(2, 13, grid, nullptr));
    EXPECT_EQ(train->Waggons[3]->WaggonAlign, 1);
}

// ------------------------------------------------------------------ header and sections

TEST_F(TGridFixture, HeaderRowFields)
{
    struct TCase {
        const char *Text;
        QStringList Cells; // columns from 0, up to the last one written
    };
    // Only the listed columns are checked. "a;b" and "a;b;" put no b in column 1, "a;;b;;" puts b
    // in column 3, and " x " is trimmed to "x".
    const TCase cases[] = {
        {"a;b", {"a", ""}},
        {"a;b;", {"a", ""}},
        {"a;;b;;", {"a", "", "", "b", "", ""}},
        {" x ;;", {"x", "", ""}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Text);
        TGridModel grid;
        grid.SetColCount(100);
        grid.SetRowCount(1);
        grid.SetCellText(10, 0, "old");
        ASSERT_TRUE(Presenter->WriteHeaderRow(0, grid, c.Text));
        for (int col = 0; col < c.Cells.size(); ++col)
            EXPECT_EQ(grid.CellText(col, 0), c.Cells[col]) << col;
    }
    TGridModel grid;
    grid.SetColCount(100);
    grid.SetRowCount(1);
    // Fields A to F, four ';' apart, land five columns apart from column 6: 6, 11, …, 31. Every
    // other column up to 39 must stay empty.
    Presenter->WriteHeaderRow(0, grid, ";;;;;;A;;;;B;;;;C;;;;D;;;;E;;;;F;;;");
    const QList<QPair<int, QString>> expected = {{6, "A"}, {11, "B"}, {16, "C"}, {21, "D"}, {26, "E"}, {31, "F"}};
    for (int col = 0; col < 40; ++col) {
        QString want;
        for (const auto &e : expected)
            if (e.first == col)
                want = e.second;
        EXPECT_EQ(grid.CellText(col, 0), want) << col;
    }
}

TEST_F(TGridFixture, SectionRowShowsTheReference)
{
    TOVTrack *track = AddTrack("1");
    Presenter->BuildAllTabs(Pages, 2);
    TGridModel *grid = Presenter->GridOf(*track);
    // With the reference a fresh track gets here, letters A to F stand four columns apart from
    // column 8, and every other cell of row 1 is empty.
    const QList<QPair<int, QString>> expected = {{8, "A"}, {12, "B"}, {16, "C"}, {20, "D"}, {24, "E"}, {28, "F"}};
    for (int col = 0; col < 100; ++col) {
        QString want;
        for (const auto &e : expected)
            if (e.first == col)
                want = e.second;
        EXPECT_EQ(grid->CellText(col, 1), want) << col;
    }
    // Spot checks: section cells are grey, bold at 11pt and editable; header cells are grey too.
    EXPECT_EQ(grid->Cell(20, 1).Background, Colour("CMYK_GREY"));
    EXPECT_EQ(grid->Cell(49, 1).FontSize, 11);
    EXPECT_TRUE(grid->Cell(49, 1).Bold);
    EXPECT_EQ(grid->Cell(1, 0).Background, Colour("CMYK_GREY"));
    EXPECT_TRUE(grid->Cell(9, 1).Editable);
}

TEST_F(TGridFixture, EditingTheSectionRowStoresTheReference)
{
    TOVTrack *track = AddTrack("9");
    // An empty reference, so only the edited letter ends up in it.
    track->Reference.clear();
    Presenter->BuildAllTabs(Pages, 2);
    Pages.SetActivePage(Pages.IndexOfCaption("9"));
    TGridModel *grid = Presenter->GridOf(*track);
    // The typed "bx" is stored as "B", upper case and only its first character.
    grid->SetCellText(9, 1, "bx");
    ASSERT_TRUE(Presenter->SectionRowEdited(Pages, 9, 1));
    // Columns 7 to the column count: two blanks, "B", then one blank per column.
    EXPECT_EQ(track->Reference, QStringLiteral("  B") + QString(100 - 9, QLatin1Char(' ')));
    EXPECT_EQ(grid->CellText(9, 1), "B");
    // Position p of the section line stands for column p + 5.
    const QString line = Presenter->SectionLine(Pages);
    EXPECT_EQ(line.size(), 100 - 6 + 1);
    EXPECT_EQ(line.indexOf('B'), 9 - 6);
    // The rebuilt section row shows the letter where it was typed.
    ASSERT_TRUE(Presenter->RebuildTrack(*track));
    EXPECT_EQ(grid->CellText(9, 1), "B");
    // Row 2 is not the section row, so the call returns false.
    EXPECT_FALSE(Presenter->SectionRowEdited(Pages, 9, 2));
}

TEST_F(TGridFixture, SectionLineIsEmptyWithoutTabs)
{
    // With no tabs built the section line is empty.
    EXPECT_EQ(Presenter->SectionLine(Pages), "");
}

// ------------------------------------------------------------------ tabs

TEST_F(TGridFixture, OnlyTheTrainStore)
{
    // With no tracks, mode 1 yields just the showcase page and the red train-store page.
    ASSERT_TRUE(Presenter->BuildAllTabs(Pages, 1));
    ASSERT_EQ(Pages.PageCount(), 2);
    EXPECT_EQ(Pages.Caption(0), "Vitrinenangabe");
    EXPECT_EQ(Pages.Caption(1), "Zugspeicher");
    EXPECT_EQ(Pages.PageColor(1), QColor(Qt::red));
    EXPECT_FALSE(Pages.PageColor(0).isValid());
    // The showcase grid is hidden; the train store's grid is visible.
    EXPECT_FALSE(Pages.Grid(0)->Visible());
    EXPECT_TRUE(Pages.Grid(1)->Visible());
    // The train store's Grid points at its own page's grid.
    EXPECT_EQ(Main->DataSet.TrainStore()->Grid, Pages.Grid(1));
}

TEST_F(TGridFixture, TabOrderTracksShowcaseStore)
{
    AddTrack("ohne Gleisnummer");
    AddTrack("5");
    // Only "Karlsruhe Hbf" is known; the lookup answers "0" for every other name.
    Presenter->LookupStation = [](const QString &text) {
        return text == "Karlsruhe Hbf" ? QStringLiteral("Karlsruhe Hbf") : QStringLiteral("0");
    };
    ASSERT_TRUE(Presenter->BuildAllTabs(Pages, 1));
    QStringList captions;
    for (int i = 0; i < Pages.PageCount(); ++i)
        captions << Pages.Caption(i);
    // Tracks in the order added, then the showcase page, then the train store.
    EXPECT_EQ(captions, (QStringList{"ohne Gleisnummer", "5", "Vitrinenangabe", "Zugspeicher"}));
    ASSERT_NE(Presenter->ShowCase, nullptr);
    EXPECT_EQ(Presenter->ShowCase->StationName, "Karlsruhe Hbf");
    // A track added later goes before the showcase page.
    Presenter->AddTrackTab(Pages, "7");
    EXPECT_EQ(Pages.Caption(2), "7");
    EXPECT_EQ(Pages.Caption(4), "Zugspeicher");
    EXPECT_EQ(Pages.PageColor(4), QColor(Qt::red));
    EXPECT_EQ(Pages.Grid(2)->ColCount(), 100);
    EXPECT_EQ(Pages.Grid(2)->RowCount(), 1);
}

TEST_F(TGridFixture, ShowcaseStationOnlyFromTheCatchAllTrackAfterAnImport)
{
    TOVTrack *track = AddTrack("ohne gleisnummer");
    // Unknown station: the showcase gets none.
    track->Row1 = "Kopf;Jahr;Nirgendwo;";
    // With "0" from the lookup, the showcase's StationName stays empty.
    Presenter->LookupStation = [](const QString &) { return QStringLiteral("0"); };
    ASSERT_TRUE(Presenter->BuildAllTabs(Pages, 1));
    ASSERT_NE(Presenter->ShowCase, nullptr);
    EXPECT_EQ(Presenter->ShowCase->StationName, "");

    // After clearing the tabs and dropping the showcase, a build in mode 2 creates no showcase.
    Presenter->ClearTabs(Pages);
    Presenter->ShowCase.reset();
    ASSERT_TRUE(Presenter->BuildAllTabs(Pages, 2));
    EXPECT_EQ(Presenter->ShowCase, nullptr);
}

TEST_F(TGridFixture, ShortHeaderStillShowsTheImportedTrains)
{
    TOVTrack *track = AddTrack("ohne Gleisnummer");
    // A two-field Row1 still builds: three pages and a grid with the imported train's row.
    track->Row1 = "Kopf;Jahr";
    AddTrain(*track);
    Presenter->LookupStation = [](const QString &) { return QStringLiteral("0"); };
    EXPECT_TRUE(Presenter->BuildAllTabs(Pages, 1));
    EXPECT_EQ(Pages.PageCount(), 3);
    ASSERT_NE(Presenter->GridOf(*track), nullptr);
    EXPECT_EQ(Presenter->GridOf(*track)->RowCount(), 3);
    EXPECT_EQ(Presenter->ShowCase->StationName, "");
}

TEST_F(TGridFixture, ClearTabsRemovesEveryPage)
{
    TOVTrack *track = AddTrack("1");
    Presenter->BuildAllTabs(Pages, 2);
    Presenter->ClearTabs(Pages);
    // ClearTabs removes every page and resets the Grid pointers of the track and the train store,
    // so none refers to a removed grid.
    EXPECT_EQ(Pages.PageCount(), 0);
    EXPECT_EQ(track->Grid, nullptr);
    EXPECT_EQ(Main->DataSet.TrainStore()->Grid, nullptr);
}

TEST_F(TGridFixture, RebuildAppliesFixedRowsAndColumns)
{
    TOVTrack *track = AddTrack("1");
    AddObjects(*AddTrain(*track), {"W1"});
    Presenter->BuildAllTabs(Pages, 2);
    // Changed after the build, these values reach the grid through RebuildTrack: fixed columns 7,
    // fixed rows 2 and row height 60.
    Main->TrainInfoColumns = 7;
    Main->StationRows = 2;
    Presenter->RowHeight = 60;
    ASSERT_TRUE(Presenter->RebuildTrack(*track));
    TGridModel *grid = Presenter->GridOf(*track);
    EXPECT_EQ(grid->FixedCols(), 7);
    EXPECT_EQ(grid->FixedRows(), 2);
    EXPECT_EQ(grid->RowHeight(2), 60);
    EXPECT_EQ(grid->RowCount(), 3);
}

TEST_F(TGridFixture, RebuildWithoutGridReportsTheFailure)
{
    TOVTrack *track = AddTrack("1");
    // The track never got a tab, so RebuildTrack finds no grid, returns false and shows one error
    // box.
    EXPECT_FALSE(Presenter->RebuildTrack(*track));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Lines.value(0), "Fehler beim Aktualisieren eines Gleises (OV-1398)!");
    EXPECT_TRUE(Boxes.Boxes[0].Lines.value(1).startsWith("Meldung: "));
}

TEST_F(TGridFixture, RebuildDirtyTracksKeepsTheActivePage)
{
    TOVTrack *one = AddTrack("1");
    TOVTrack *two = AddTrack("2");
    Presenter->BuildAllTabs(Pages, 2);
    Pages.SetActivePage(0);
    // Only two is dirty: its grid gains the new train's row and the flag is cleared, while one
    // keeps two rows and page 0 stays active.
    AddTrain(*two);
    two->Dirty = true;
    ASSERT_TRUE(Presenter->RebuildDirtyTracks(Pages));
    EXPECT_FALSE(two->Dirty);
    EXPECT_EQ(Presenter->GridOf(*two)->RowCount(), 3);
    EXPECT_EQ(Presenter->GridOf(*one)->RowCount(), 2);
    EXPECT_EQ(Pages.ActivePage(), 0);
}

} // namespace
