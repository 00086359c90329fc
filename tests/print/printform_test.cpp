// The poster's display list: bands, sheets, markers, wagon placement, pool.
#include "posterfixture.h"

#include "print/posterprint.h"

#include <QFile>

namespace {

// Lists the bands in the order their items appear, merging runs of the same band; a band that
// comes back after another is listed again, so equality with a short list also proves that bands
// are not interleaved.
QStringList BandOrder(const TDisplaySheet &sheet)
{
    QStringList bands;
    for (const TDisplayItem &item : sheet.Items)
        if (bands.isEmpty() || bands.last() != item.Band)
            bands << item.Band;
    return bands;
}

// Two trains on one sheet: head, rows, footer and legend each appear once, in that order.
TEST_F(PosterTest, BandsPrintHeadRowsFooterAndLegendAtTheFoot)
{
    AddTrains(2);
    const TDisplayList list = Print();
    ASSERT_EQ(list.Sheets.size(), 1);
    EXPECT_EQ(BandOrder(list.Sheets[0]),
              QStringList({"qrTrainDetailHeader", "qrTrainSubDetail", "qrTrainDetailFooter", "qrLegende"}));
    const TDisplaySheet &sheet = list.Sheets[0];
    // Head at the top margin, rows after the 116 mm head, footer after two
    // 26.46 mm rows, legend at the bottom of the 1380 mm sheet.
    EXPECT_NEAR(Named(sheet, "QRShape1")[0].Rect.top(), 5 + 95, 1e-6);
    // QRShape9 appears once per row, so two trains give two, one 26.46 mm row apart.
    const QList<TDisplayItem> rows = Named(sheet, "QRShape9");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_NEAR(rows[0].Rect.top(), 5 + 116, 1e-6);
    EXPECT_NEAR(rows[1].Rect.top(), 5 + 116 + 26.46, 1e-6);
    // Footer top: 5 + 116 + 2 * 26.46 = 173.92; the shape stands 1.9 mm further down.
    EXPECT_NEAR(Named(sheet, "QRShape5")[0].Rect.top(), 5 + 116 + 2 * 26.46 + 1.9, 1e-6);
    // The legend band is as high as its legend, not the design's 162.87 mm:
    // it ends at the bottom margin, 5 mm (the sheet number's strip) under
    // its lowest piece, and its heading stands 11.6 mm below its top.
    double legendBottom = 0;
    // Only legend items with visible text count, so empty frames cannot push the measured bottom
    // down.
    for (const TDisplayItem &item : sheet.Items)
        if (item.Band == QLatin1String("qrLegende") && !item.Text.trimmed().isEmpty())
            legendBottom = std::max(legendBottom, item.Rect.bottom());
    // 1380 - 10 - 5 = 1365: the 10 mm bottom margin plus the 5 mm strip.
    EXPECT_NEAR(legendBottom, 1380 - 10 - 5, 1e-6);
    const double legendTop = Named(sheet, "qrlLegendeHeader")[0].Rect.top() - 11.6;
    // The legend band, taken from its heading minus 11.6 down to the margin, must be shorter than
    // the design height.
    EXPECT_LT(1380 - 10 - legendTop, 162.87);
    EXPECT_EQ(Named(sheet, "QRLabel1")[0].Text, "Wagenreihungsplan");
    EXPECT_EQ(Named(sheet, "QRLabel16")[0].Text, "Gleis 1");
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(PosterTest, SevenTrainsAtThreePerSheetGiveThreeSheetsWithHeadFooterAndLegend)
{
    // Seven trains at three per sheet need ceil(7 / 3) = 3 sheets, and spreading 7 over 3 gives 3,
    // 2, 2 rather than 3, 3, 1.
    AddTrains(7);
    TPrintOptions options;
    options.RowsPerSheet = 3;
    const TDisplayList list = Print(options);
    ASSERT_EQ(list.Sheets.size(), 3);
    QList<int> rows;
    QStringList times;
    for (const TDisplaySheet &sheet : list.Sheets) {
        rows << Named(sheet, "lZeit").size();
        for (const TDisplayItem &time : Named(sheet, "lZeit"))
            times << time.Text;
        EXPECT_EQ(Named(sheet, "QRLabel1").size(), 1);
        EXPECT_EQ(Named(sheet, "QRShape5").size(), 1);
        EXPECT_EQ(Named(sheet, "qrlLegendeHeader").size(), 1);
        EXPECT_EQ(BandOrder(sheet).first(), "qrTrainDetailHeader");
    }
    // Spread evenly: no sheet is left with a single train.
    EXPECT_EQ(rows, QList<int>({3, 2, 2}));
    // The times keep train order across the sheets.
    EXPECT_EQ(times, QStringList({"06:00", "06:15", "06:30", "06:45", "07:00", "07:15", "07:30"}));
}

// More rows than a sheet holds below head and above footer and legend: the
// fewest sheets that hold them, filled evenly, and every sheet keeps head
// and footer.
TEST_F(PosterTest, RowsPerSheetAreLimitedToWhatFitsBetweenHeadAndLegend)
{
    AddTrains(45);
    // 45 trains with 40 fitting need ceil(45 / 40) = 2 sheets; spreading 45 over two gives 23 and
    // 22.
    const TDisplayList list = Print(); // 56 rows per sheet chosen, 40 fit
    ASSERT_EQ(list.Sheets.size(), 2);
    EXPECT_EQ(Named(list.Sheets[0], "lZeit").size(), 23);
    EXPECT_EQ(Named(list.Sheets[1], "lZeit").size(), 22);
    for (const TDisplaySheet &sheet : list.Sheets) {
        EXPECT_EQ(Named(sheet, "QRLabel1").size(), 1);
        const QList<TDisplayItem> footer = Named(sheet, "QRShape5");
        ASSERT_EQ(footer.size(), 1);
        // Each footer must end above the legend's 162.87 mm design height, which is measured up
        // from the bottom margin.
        EXPECT_LE(footer[0].Rect.bottom(), 1380 - 10 - 162.87);
    }
}

// A requested rows-per-sheet value, held as a double so that NaN and huge values can be passed.
struct TRowsCase {
    const char *Name;
    double RowsPerSheet;
};

void PrintTo(const TRowsCase &Case, std::ostream *Out) { *Out << Case.Name; }

class PosterRowsPerSheet : public PosterTest, public ::testing::WithParamInterface<TRowsCase> { };

// 0, -3, 1e9 and NaN all end with the same 23 + 22 split as the default, so out-of-range input
// still yields sheets that fit.
TEST_P(PosterRowsPerSheet, ZeroNegativeOrAbsurdValuesStillEndWithSheetsThatFit)
{
    AddTrains(45);
    TPrintOptions options;
    options.RowsPerSheet = GetParam().RowsPerSheet;
    const TDisplayList list = Print(options);
    ASSERT_EQ(list.Sheets.size(), 2);
    EXPECT_EQ(Named(list.Sheets[0], "lZeit").size(), 23);
    EXPECT_EQ(Named(list.Sheets[1], "lZeit").size(), 22);
    // The second sheet repeats the heading.
    EXPECT_EQ(Named(list.Sheets[1], "QRLabel1").size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Values, PosterRowsPerSheet,
                         ::testing::Values(TRowsCase{"Zero", 0}, TRowsCase{"Negative", -3}, TRowsCase{"Huge", 1e9},
                                           TRowsCase{"NotANumber", std::nan("")}),
                         [](const auto &info) { return std::string(info.param.Name); });

// With no trains the row band is absent, yet one sheet with head, footer and legend prints without
// any message.
TEST_F(PosterTest, ATrackWithoutTrainsPrintsHeadAndFooter)
{
    const TDisplayList list = Print();
    ASSERT_EQ(list.Sheets.size(), 1);
    EXPECT_EQ(BandOrder(list.Sheets[0]), QStringList({"qrTrainDetailHeader", "qrTrainDetailFooter", "qrLegende"}));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(PosterTest, SheetOfNoSizeIsRefusedAndNoPdfIsWritten)
{
    AddTrains(3);
    // Zero width, zero height, and a sheet only 200 mm high are each refused.
    for (const auto &size : {std::pair{0.0, 1380.0}, std::pair{1050.0, 0.0}, std::pair{1050.0, 200.0}}) {
        // Boxes are cleared each round so that each size must raise exactly one error box of its
        // own.
        Boxes.Boxes.clear();
        TPrintOptions options;
        options.SheetWidth = TMm(size.first);
        options.SheetHeight = TMm(size.second);
        const QString pdf = Dir.filePath(QStringLiteral("poster.pdf"));
        EXPECT_FALSE(PrintTrackToPdf(*Main, *Track, pdf, options));
        // The refusal comes before any file is created.
        EXPECT_FALSE(QFile::exists(pdf));
        ASSERT_EQ(Boxes.Boxes.size(), 1);
        EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
        EXPECT_EQ(Boxes.Boxes[0].Text(), "Fehler beim Initialisieren des Drucks (OV-0057)!");
    }
}

// The fixture's track header yields "Karlsruhe Hbf" as its third field, the field that RowField
// takes with N = 2.
TEST_F(PosterTest, StationNameIsTheThirdHeaderField)
{
    const TDisplayList list = Print();
    ASSERT_EQ(list.Sheets.size(), 1);
    EXPECT_EQ(Named(list.Sheets[0], "qrStation_Name")[0].Text, "Karlsruhe Hbf");
}

// A showcase order, when present, overrides the station name taken from the header.
TEST_F(PosterTest, StationNameComesFromTheShowcaseOrderWhenThereIsOne)
{
    Main->DataSet.ShowCase = std::make_unique<TOVShowCase>();
    Main->DataSet.ShowCase->StationName = QStringLiteral("Karlsruhe-Durlach");
    const TDisplayList list = Print();
    ASSERT_EQ(list.Sheets.size(), 1);
    EXPECT_EQ(Named(list.Sheets[0], "qrStation_Name")[0].Text, "Karlsruhe-Durlach");
}

struct TRowFieldCase {
    const char *Name;
    const char *Text;
    int N;
    const char *Expected;
};

void PrintTo(const TRowFieldCase &Case, std::ostream *Out) { *Out << Case.Name; }

class RowFieldTest : public ::testing::TestWithParam<TRowFieldCase> { };

// RowField returns the text between the N-th and the next semicolon. A field not closed by a
// semicolon counts as missing, so "a;b;c;d" with N = 3 gives an empty string, while "a;b" with N =
// 0 gives "a".
TEST_P(RowFieldTest, TakesTheFieldAfterNSeparators)
{
    EXPECT_EQ(TPrintForm::RowField(QString::fromUtf8(GetParam().Text), GetParam().N),
              QString::fromUtf8(GetParam().Expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowFieldTest,
    ::testing::Values(TRowFieldCase{"FourthOfFive", "a;b;c;d;e", 3, "d"},
                      TRowFieldCase{"LastFieldWithoutSeparator", "a;b;c;d", 3, ""},
                      TRowFieldCase{"Station", "Plan;2027;Karlsruhe Hbf;gültig;Stand", 2, "Karlsruhe Hbf"},
                      TRowFieldCase{"NoSeparator", "abc", 2, ""}, TRowFieldCase{"First", "a;b", 0, "a"}),
    [](const auto &info) { return std::string(info.param.Name); });

// Each letter of the track reference becomes a marker, placed by its character position: a 13 mm
// wide shape and the letter in the head, and the same in the footer.
TEST_F(PosterTest, SectionMarkersStandOverTheirColumnsInHeadAndFooter)
{
    Track->Reference = QStringLiteral(" A   B   C");
    const TDisplayList list = Print();
    ASSERT_EQ(list.Sheets.size(), 1);
    const double left = 20; // page margin
    const double split = Setting("TRAINSPLITTER_SHORT"), start = Setting("POSITION_StartTrain_LEFT");
    ASSERT_GT(split, 0);
    QStringList headLetters, footLetters;
    QList<double> headShapes, footShapes, headLabels;
    for (const TDisplayItem &item : list.Sheets[0].Items) {
        // Markers have no name, which separates them from the named design controls of both bands.
        if (!item.Name.isEmpty())
            continue;
        const bool head = item.Band == QLatin1String("qrTrainDetailHeader");
        const bool foot = item.Band == QLatin1String("qrTrainDetailFooter");
        if (item.Kind == TDisplayItem::TKind::Rect && (head || foot)) {
            EXPECT_NEAR(item.Rect.width(), 13, 1e-9);
            (head ? headShapes : footShapes) << item.Rect.left() - left;
        } else if (item.Kind == TDisplayItem::TKind::Text && (head || foot)) {
            (head ? headLetters : footLetters) << item.Text;
            if (head)
                headLabels << item.Rect.left() - left;
        }
    }
    EXPECT_EQ(headLetters, QStringList({"A", "B", "C"}));
    EXPECT_EQ(footLetters, headLetters);
    // In " A   B   C" the letters sit at zero-based indexes 1, 5 and 9; with a split s and a start
    // p, B stands at 5 * s + p plus the band's shape or label offset.
    const QList<int> positions = {1, 5, 9}; // character positions 2, 6 and 10
    ASSERT_EQ(headShapes.size(), 3);
    ASSERT_EQ(footShapes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const double x = positions[i] * split + start;
        EXPECT_NEAR(headShapes[i], x + Setting("SHAPE_POS_LEFT_UPPER"), 1e-6);
        EXPECT_NEAR(headLabels[i], x + Setting("LABEL_POS_LEFT_UPPER"), 1e-6);
        EXPECT_NEAR(footShapes[i], x + Setting("SHAPE_POS_LEFT_BOTTOM"), 1e-6);
    }
}

TEST_F(PosterTest, AFourteenthSectionLetterIsNotPlaced)
{
    auto form = Form();
    ASSERT_TRUE(TPrintFormProbe::PrepareRun(*form));
    // Thirteen letters fit the marker pool; a fourteenth makes BuildSectionMarkers return false.
    EXPECT_TRUE(TPrintFormProbe::BuildSectionMarkers(*form, QStringLiteral("ABCDEFGHIJKLM")));
    EXPECT_FALSE(TPrintFormProbe::BuildSectionMarkers(*form, QStringLiteral("ABCDEFGHIJKLMN")));
    int placed = 0;
    for (TReportControl *control : TPrintFormProbe::MarkerPool(*form))
        placed += control->Enabled ? 1 : 0;
    // 52 = 13 letters times four controls (shape and letter in the head and in the footer), still
    // enabled after the failing call.
    EXPECT_EQ(placed, 52);
}

// Wagon drawings: one 10 x 5 building-pixel box per object.
void GiveGraphics(TOVTrain &train, std::vector<std::unique_ptr<TOVGraphicContainer>> &keep)
{
    // Each wagon gets its own container holding one shape named "wagon". keep owns the containers
    // and the wagon only points at them, so keep must outlive the print.
    for (TOVWaggon *waggon : train.Waggons) {
        keep.push_back(std::make_unique<TOVGraphicContainer>());
        TReportShape *box = keep.back()->Add<TReportShape>(QStringLiteral("wagon"));
        box->SetWidth(TBuildPx(10));
        box->SetHeight(TBuildPx(5));
        waggon->Graphic = keep.back().get();
    }
}

// Appends a wagon owned by the train and returns a pointer to it; Length and DiffWidthIndex decide
// which spacing the print steps by after it.
TOVWaggon *AddWaggon(TOVTrain &train, int length, int diffWidthIndex = 0)
{
    auto waggon = std::make_unique<TOVWaggon>(&train);
    waggon->IsWaggon = true;
    waggon->Length = length;
    waggon->DiffWidthIndex = diffWidthIndex;
    return train.Waggons.Append(std::move(waggon));
}

// Left edges of all "wagon" shapes on every sheet, measured from the 20 mm page margin.
QList<double> WagonLefts(const TDisplayList &list)
{
    QList<double> lefts;
    for (const TDisplaySheet &sheet : list.Sheets)
        for (const TDisplayItem &item : sheet.Items)
            if (item.Name == QLatin1String("wagon"))
                lefts << item.Rect.left() - 20;
    return lefts;
}

// A TGV steps its own narrower spacing, yet its first wagon stands where
// the section marker of its grid column stands.
TEST_F(PosterTest, AMovedTrainStartsUnderTheSectionMarkerOfItsColumn)
{
    TOVTrain *tgv = AddTrain(QStringLiteral("06.05"), QStringLiteral("TGV"), QStringLiteral("9577"));
    tgv->TrainBeginIndex = 9;
    ASSERT_NE(tgv->ShortSplitterWidth, Setting("TRAINSPLITTER_SHORT"));
    AddWaggon(*tgv, 2);
    AddWaggon(*tgv, 1);
    AddWaggon(*tgv, 2, 1);
    AddWaggon(*tgv, 2);
    std::vector<std::unique_ptr<TOVGraphicContainer>> graphics;
    GiveGraphics(*tgv, graphics);
    // The reference "  C" puts marker C at index 2, where the moved train's first wagon must
    // stand.
    Track->Reference = QStringLiteral("  C");
    const TDisplayList list = Print();
    const double split = Setting("TRAINSPLITTER_SHORT"), start = Setting("POSITION_StartTrain_LEFT");
    // x = 2 * split + start, the column of marker C.
    const double x = 2 * split + start;
    const QList<double> lefts = WagonLefts(list);
    ASSERT_EQ(lefts.size(), 4);
    EXPECT_NEAR(lefts[0], x, 1e-6);
    // Each step follows the wagon before it: Length 2 adds TRAINSPLITTER_LONG, Length 1 adds the
    // short split, and Length 2 with DiffWidthIndex 1 adds TRAINSPLITTER_LONG_1.
    EXPECT_NEAR(lefts[1], x + Setting("TRAINSPLITTER_LONG"), 1e-6);
    EXPECT_NEAR(lefts[2], x + Setting("TRAINSPLITTER_LONG") + split, 1e-6);
    EXPECT_NEAR(lefts[3], x + Setting("TRAINSPLITTER_LONG") + split + Setting("TRAINSPLITTER_LONG_1"), 1e-6);
    bool markerFound = false;
    for (const TDisplayItem &item : list.Sheets[0].Items)
        if (item.Band == QLatin1String("qrTrainDetailHeader") && item.Name.isEmpty()
            && item.Kind == TDisplayItem::TKind::Rect) {
            // The head marker shape, less its SHAPE_POS_LEFT_UPPER offset, must sit at the same x
            // as the first wagon.
            EXPECT_NEAR(item.Rect.left() - 20 - Setting("SHAPE_POS_LEFT_UPPER"), x, 1e-6);
            markerFound = true;
        }
    EXPECT_TRUE(markerFound);
    // The drawings go back to their owners unchanged in number: parked, not freed.
    EXPECT_EQ(graphics.front()->Controls().size(), 1u);
}

TEST_F(PosterTest, ATrainAlignedAtItsEndMovesRightByTheNarrowerWagons)
{
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("ICE"), QStringLiteral("1"));
    // Alignment 1 lines the train up at its end: each of the two narrower wagons frees LONG -
    // LONG_1, so the first wagon moves right by twice that.
    train->TrainAlignment = 1;
    AddWaggon(*train, 2, 1);
    AddWaggon(*train, 2, 1);
    std::vector<std::unique_ptr<TOVGraphicContainer>> graphics;
    GiveGraphics(*train, graphics);
    const QList<double> lefts = WagonLefts(Print());
    ASSERT_EQ(lefts.size(), 2);
    EXPECT_NEAR(lefts[0],
                Setting("POSITION_StartTrain_LEFT")
                    + 2 * (Setting("TRAINSPLITTER_LONG") - Setting("TRAINSPLITTER_LONG_1")),
                1e-6);
}

// Each train's drawing shows in its own row only.
TEST_F(PosterTest, WagonDrawingsLeaveTheBandWithTheirRow)
{
    std::vector<std::unique_ptr<TOVGraphicContainer>> graphics;
    // Three trains of one wagon each; the drawing tops must step by the 26.46 mm row height, so
    // each drawing follows its own row.
    for (int i = 0; i < 3; ++i) {
        TOVTrain *train = AddTrain(QStringLiteral("06.0%1").arg(i), QStringLiteral("ICE"), QString::number(i));
        AddWaggon(*train, 2);
        GiveGraphics(*train, graphics);
    }
    const TDisplayList list = Print();
    ASSERT_EQ(list.Sheets.size(), 1);
    QList<double> tops;
    for (const TDisplayItem &item : list.Sheets[0].Items)
        if (item.Name == QLatin1String("wagon"))
            tops << item.Rect.top();
    ASSERT_EQ(tops.size(), 3);
    EXPECT_NEAR(tops[1] - tops[0], 26.46, 1e-6);
    EXPECT_NEAR(tops[2] - tops[1], 26.46, 1e-6);
}

TEST_F(PosterTest, ATrainOfFortyWagonsPrints)
{
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("ICE"), QStringLiteral("1"));
    // Forty long wagons must still print as a single row on one sheet.
    for (int i = 0; i < 40; ++i)
        AddWaggon(*train, 2);
    const TDisplayList list = Print();
    ASSERT_EQ(list.Sheets.size(), 1);
    EXPECT_EQ(Named(list.Sheets[0], "lZeit").size(), 1);
}

TEST_F(PosterTest, TheLabelPoolGrowsInsteadOfCancelling)
{
    // The pool starts at 2 labels, but the two train names need four runs. Printing grows the pool
    // instead of setting Cancelled, and writes the new count, 4, back to the configuration.
    SetIni("DYN_LABEL_COUNT", "2");
    Reload();
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("ICE"), QStringLiteral("571"));
    train->Type2 = QStringLiteral("IC");
    train->No2 = QStringLiteral("2013");
    const TDisplayList list = Print();
    ASSERT_FALSE(list.Cancelled);
    ASSERT_EQ(list.Sheets.size(), 1);
    QStringList texts;
    for (const TDisplayItem &item : PoolTexts(list.Sheets[0]))
        texts << item.Text;
    EXPECT_EQ(texts, QStringList({"ICE", " 571", "IC", " 2013"}));
    EXPECT_EQ(Main->IniFile().ReadInteger(QStringLiteral("REPORTSETTINGS"), QStringLiteral("DYN_LABEL_COUNT"), 0), 4);
}

// Two lines of 10 and 12 runs, small enough to fit their column.
TEST_F(PosterTest, TwentyOneLabelsInARowDoubleThePoolToForty)
{
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("ICE"), QStringLiteral("1a2b3c4d5"));
    train->Type2 = QStringLiteral("IC");
    train->No2 = QStringLiteral("6e7f8g9h0i1");
    const TDisplayList list = Print();
    ASSERT_EQ(list.Sheets.size(), 1);
    // 2 + 20 pool texts are drawn, the stored pool size becomes 40, and the model's No2 must stay
    // as it was set.
    EXPECT_EQ(PoolTexts(list.Sheets[0]).size(), 2 + 20);
    EXPECT_EQ(Main->IniFile().ReadInteger(QStringLiteral("REPORTSETTINGS"), QStringLiteral("DYN_LABEL_COUNT"), 0), 40);
    EXPECT_EQ(train->No2, "6e7f8g9h0i1"); // printing never changes the model
}

TEST_F(PosterTest, TheTimeBoxFitsItsRow)
{
    AddTrains(1);
    const TDisplayList list = Print();
    const QList<TDisplayItem> box = Named(list.Sheets[0], "QRShape9");
    ASSERT_EQ(box.size(), 1);
    // The time box is exactly one row high.
    EXPECT_NEAR(box[0].Rect.height(), 26.46, 1e-9);
}

// The captions follow one another by their measured widths, whatever the
// length of the track suffix.
TEST_F(PosterTest, LanguageCaptionsOfThreeLanguagesFollowOneAnother)
{
    // With a long track suffix, the English and French captions carry only its number. Each
    // caption must start 0.5 to 6 mm after the previous one ends, and their inks must not touch.
    Track->No = QStringLiteral("Gleis 101");
    TPrintOptions options;
    options.Language = 3;
    const TDisplayList list = Print(options);
    const TDisplaySheet &sheet = list.Sheets[0];
    EXPECT_EQ(Named(sheet, "qrlEnglish2")[0].Text, "Platform 101");
    EXPECT_EQ(Named(sheet, "qrlFrench2")[0].Text, "Voie 101");
    const QStringList chain = {"qrlEnglish1", "qrlEnglish2", "qrlSeperator", "qrlFrench1", "qrlFrench2"};
    for (qsizetype i = 1; i < chain.size(); ++i) {
        const TDisplayItem before = Named(sheet, chain[i - 1])[0];
        const TDisplayItem after = Named(sheet, chain[i])[0];
        const double gap = after.Rect.left() - before.Rect.right();
        EXPECT_GT(gap, 0.5) << chain[i].toStdString();
        EXPECT_LT(gap, 6.0) << chain[i].toStdString();
        EXPECT_GT(after.Ink.left(), before.Ink.right()) << chain[i].toStdString();
    }
    EXPECT_EQ(Named(sheet, "qrlTimeFrench")[0].Text, "Horaire");
}

TEST_F(PosterTest, TheCompactHeadHidesDateAndLogo)
{
    AddTrains(1);
    TPrintOptions options;
    // Without the full head the date label is gone and the head band shrinks: QRShape1 stands at 5
    // + 15 instead of 5 + 95, rows start at 5 + 36, and the heading is 24 pt.
    options.Header = false;
    options.OrderRangeFrom = QStringLiteral("13.12.2026");
    options.OrderRangeTo = QStringLiteral("11.12.2027");
    const TDisplayList list = Print(options);
    const TDisplaySheet &sheet = list.Sheets[0];
    EXPECT_TRUE(Named(sheet, "qrErstellDatum").isEmpty());
    EXPECT_NEAR(Named(sheet, "QRShape1")[0].Rect.top(), 5 + 15, 1e-6);
    EXPECT_NEAR(Named(sheet, "QRShape9")[0].Rect.top(), 5 + 36, 1e-6);
    EXPECT_DOUBLE_EQ(Named(sheet, "QRLabel1")[0].Font.PointSize, 24);
}

TEST_F(PosterTest, TheValidityPeriodComesFromTheShowcaseOrder)
{
    TPrintOptions options;
    options.OrderRangeFrom = QStringLiteral("13.12.2026");
    options.OrderRangeTo = QStringLiteral("11.12.2027");
    EXPECT_EQ(Named(Print(options).Sheets[0], "qrErstellDatum")[0].Text, "13.12.2026 - 11.12.2027");
    // A range of "0" to "0" counts as no period and leaves the label empty.
    options.OrderRangeFrom = QStringLiteral("0");
    options.OrderRangeTo = QStringLiteral("0");
    EXPECT_EQ(Named(Print(options).Sheets[0], "qrErstellDatum")[0].Text, "");
}

TEST_F(PosterTest, PrintCommandNeedsATrackTab)
{
    // Without an active tab there is an information box and nullptr. The two tabs that are not
    // tracks give nullptr without a box, and "Gleis 1" returns the track and makes it current.
    EXPECT_EQ(TrackToPrint(*Main, false, QString()), nullptr);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Information);
    EXPECT_EQ(Boxes.Boxes[0].Text(), "Keine Aktive Seite - Druck ist nicht möglich !");
    EXPECT_EQ(TrackToPrint(*Main, true, QStringLiteral("Zugspeicher")), nullptr);
    EXPECT_EQ(TrackToPrint(*Main, true, QStringLiteral("Vitrinenangabe")), nullptr);
    EXPECT_EQ(TrackToPrint(*Main, true, QStringLiteral("Gleis 1")), Track);
    EXPECT_EQ(Main->CurrentTrack, Track);
    EXPECT_EQ(Boxes.Boxes.size(), 1);
}

} // namespace

namespace {

// Wagons of the bundled configuration stand side by side without overlap,
// and a long object takes exactly two grid columns.
TEST_F(PosterTest, BundledSpacingsHoldTheirWagonsWithoutOverlap)
{
    // Each split is at least the wagon width of its kind, and a long step is exactly two short
    // ones.
    EXPECT_GE(Setting("TRAINSPLITTER_SHORT"), Setting("SIZE_Wagon_Short_WIDTH"));
    EXPECT_GE(Setting("TRAINSPLITTER_LONG"), Setting("SIZE_Wagon_Long_WIDTH"));
    EXPECT_GE(Setting("TRAINSPLITTER_SHORT_1"), Setting("SIZE_Wagon_Short_WIDTH_1"));
    EXPECT_GE(Setting("TRAINSPLITTER_LONG_1"), Setting("SIZE_Wagon_Long_WIDTH_1"));
    EXPECT_DOUBLE_EQ(Setting("TRAINSPLITTER_LONG"), 2 * Setting("TRAINSPLITTER_SHORT"));
    // The formation starts right of the widest destination column.
    EXPECT_GE(Setting("POSITION_StartTrain_LEFT"), 86.1 + 161 + 30 / 9.45);
}

TEST_F(PosterTest, HeadingTrackAndValidityDoNotRunIntoEachOther)
{
    // A long track text must still leave heading, track and validity side by side, with the
    // heading box at least as wide as its measured text.
    Track->No = QStringLiteral("ohne Gleisnummer");
    TPrintOptions options;
    options.OrderRangeFrom = QStringLiteral("13.12.2026");
    options.OrderRangeTo = QStringLiteral("11.12.2027");
    const TDisplaySheet sheet = Print(options).Sheets[0];
    const TDisplayItem heading = Named(sheet, "QRLabel1")[0];
    const TDisplayItem track = Named(sheet, "QRLabel16")[0];
    const TDisplayItem validity = Named(sheet, "qrErstellDatum")[0];
    EXPECT_GE(heading.Rect.width(), TextWidth(heading.Text, heading.Font).Value());
    EXPECT_LE(heading.Rect.right(), track.Rect.left());
    EXPECT_LE(track.Rect.right(), validity.Rect.left());
    EXPECT_GE(track.Rect.left() - 20, 222.8);
}

TEST_F(PosterTest, ACollectivePosterPrintsEveryTrackUnderItsOwnHead)
{
    AddTrains(2);
    auto second = std::make_unique<TOVTrack>();
    second->SetHeader(Track->Row1, Track->Row2, QStringLiteral("Gleis 2"));
    TOVTrack *other = Main->DataSet.AddTrack(std::move(second));
    auto train = std::make_unique<TOVTrain>();
    train->Time = QStringLiteral("09.09");
    other->Trains.Append(std::move(train));
    // Two tracks on one collective form with a limit of 10 trains fit on one sheet; each track
    // brings its own head label, and the times follow track order.
    const QList<TOVTrack *> tracks = {Track, other};
    auto form = Form();
    form->SetTracks(&tracks);
    form->SetTrainLimit(10);
    const TDisplayList list = form->Execute();
    ASSERT_EQ(list.Sheets.size(), 1);
    QStringList heads, times;
    for (const TDisplayItem &item : Named(list.Sheets[0], "QRLabel16"))
        heads << item.Text;
    for (const TDisplayItem &item : Named(list.Sheets[0], "lZeit"))
        times << item.Text;
    EXPECT_EQ(heads, QStringList({"Gleis 1", "Gleis 2"}));
    EXPECT_EQ(times, QStringList({"06:00", "06:15", "09:09"}));
}

} // namespace

namespace {

// A legend that needs more room leaves fewer rows on each sheet; every sheet
// still has head, footer and legend.
TEST_F(PosterTest, ATallerLegendLeavesFewerRowsPerSheet)
{
    AddTrains(45);
    auto form = Form();
    // The builder reports a 400 mm legend in language 1; each sheet must place the legend at 1380
    // - 10 - 400 = 970 and end its footer above it.
    form->SetLegendBuilder([](const TOVTrack &, int language, TMm &height) {
        EXPECT_EQ(language, 1);
        height = 400_mm;
        auto legend = std::make_unique<TOVGraphicContainer>();
        legend->Add<TReportLabel>(QStringLiteral("legendEntry"))->Caption = QStringLiteral("ICE");
        return legend;
    });
    const TDisplayList list = form->Execute();
    ASSERT_EQ(list.Sheets.size(), 2);
    // 31 fit, (1380 - 15 - 400 - 116 - 26.46) / 26.46; two sheets filled evenly.
    EXPECT_EQ(Named(list.Sheets[0], "lZeit").size(), 23);
    EXPECT_EQ(Named(list.Sheets[1], "lZeit").size(), 22);
    for (const TDisplaySheet &sheet : list.Sheets) {
        ASSERT_EQ(Named(sheet, "legendEntry").size(), 1);
        EXPECT_NEAR(Named(sheet, "legendEntry")[0].Rect.top(), 1380 - 10 - 400, 1e-6);
        EXPECT_LE(Named(sheet, "QRShape5")[0].Rect.bottom(), 1380 - 10 - 400);
    }
}

} // namespace

namespace {

// The lengths the print scale is computed from, as the head and legend
// variants leave the bands.
struct TGeometryCase {
    const char *Name;
    bool FullHead;
    bool Legend;
    double HeadHeight;
    double LegendHeight;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TGeometryCase &Case, std::ostream *Out) { *Out << Case.Name; }

class DesignGeometry : public PosterTest, public ::testing::WithParamInterface<TGeometryCase> { };

// The geometry follows the head and legend variants. A page width of 1065 less two 20 mm margins
// gives a 1025 mm row; 30 mm margins give 1005.
TEST_P(DesignGeometry, FollowsTheVariantsAndTheSideMargins)
{
    const TGeometryCase &c = GetParam();
    auto form = Form();
    form->ApplyHeadVariant(c.FullHead);
    form->ApplyLegendVariant(c.Legend);
    TPrintGeometry g = form->Geometry();
    EXPECT_DOUBLE_EQ(g.HeadHeight.Value(), c.HeadHeight);
    // With a legend, the least one: its heading and the location's entry.
    EXPECT_NEAR(g.LegendHeight.Value(), c.LegendHeight, 0.001);
    EXPECT_DOUBLE_EQ(g.RowHeight.Value(), 26.46);
    EXPECT_DOUBLE_EQ(g.FooterHeight.Value(), 26.46);
    EXPECT_DOUBLE_EQ(g.MarginTop.Value(), 5);
    EXPECT_DOUBLE_EQ(g.MarginBottom.Value(), 10);
    EXPECT_DOUBLE_EQ(g.MarginLeft.Value(), 20);
    EXPECT_DOUBLE_EQ(g.PageWidth.Value(), 1065);
    EXPECT_DOUBLE_EQ(g.RowWidth.Value(), 1065 - 2 * 20);
    form->SetSideMargins(30_mm);
    g = form->Geometry();
    EXPECT_DOUBLE_EQ(g.MarginLeft.Value(), 30);
    EXPECT_DOUBLE_EQ(g.RowWidth.Value(), 1065 - 2 * 30);
}

// Full head of 116 mm with the smallest legend of 60.504 mm; compact head of 36 mm without the
// legend, leaving 10 mm.
INSTANTIATE_TEST_SUITE_P(Variants, DesignGeometry,
                         ::testing::Values(TGeometryCase{"FullHeadWithLegend", true, true, 116, 60.504},
                                           TGeometryCase{"CompactHeadWithoutLegend", false, false, 36, 10}),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
