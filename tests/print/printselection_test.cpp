// The print options without a window: the fields the dialog opens with,
// DIN A4 switching, the trains-per-sheet field, the scale computation with
// its margins and message, the tracks of a collective poster, and the print
// step with its sheet size and scale.
#include "posterfixture.h"

#include "model/dataset.h"
#include "print/printselection.h"

#include <gtest/gtest.h>

namespace {

// The error box text expected whenever the scale cannot be computed.
const QString SizesMessage = QStringLiteral("Breite,Höhe oder Zuganzahl wurde nicht richtig eingegeben !");

// FormShow resets every field, whatever came before. Without an argument, trains per sheet become
// 56.
TEST(PrintSelection, OpeningAlwaysShowsTheDefaultSizes)
{
    TPrintSelection s;
    s.eHoehe = QString();
    s.eBreite = QString();
    s.eMaxRows = QStringLiteral("12");
    s.cbDinA4 = true;
    s.SammelTvx = true;
    s.EpsDruck = true;
    // The stretch is set to 30 beforehand to show that FormShow puts it back to 0.
    s.TTrackStretchChange(10);
    s.FormShow();
    EXPECT_EQ(s.eHoehe, QStringLiteral("1380"));
    EXPECT_EQ(s.eBreite, QStringLiteral("1050"));
    EXPECT_EQ(s.eMaxRows, QStringLiteral("56"));
    EXPECT_EQ(s.MaxRows, 56);
    EXPECT_EQ(s.RowsPerSheet, 56);
    EXPECT_TRUE(s.cbHeader);
    EXPECT_TRUE(s.cbLegende);
    EXPECT_FALSE(s.cbDinA4);
    EXPECT_EQ(s.Stretch, 0);
    EXPECT_EQ(s.TTrackStretch, 0);
    EXPECT_FALSE(s.StretchEnabled);
    EXPECT_FALSE(s.SammelTvx);
    EXPECT_FALSE(s.EpsDruck);
    EXPECT_FALSE(s.gbEPSVisible);
}

TEST(PrintSelection, DinA4SwitchesSizesHeadLegendAndSliderAndTheHeadSwitchesBack)
{
    TPrintSelection s;
    s.FormShow();
    // A stretch set before DIN A4 is switched on is reset to 0.
    s.TTrackStretchChange(5);
    s.cbDinA4 = true;
    s.cbDinA4Click();
    EXPECT_EQ(s.eHoehe, QStringLiteral("210"));
    EXPECT_EQ(s.eBreite, QStringLiteral("297"));
    EXPECT_EQ(s.eMaxRows, QStringLiteral("15"));
    EXPECT_FALSE(s.SizesEnabled);
    EXPECT_FALSE(s.cbHeader);
    EXPECT_FALSE(s.cbLegende);
    EXPECT_TRUE(s.StretchEnabled);
    EXPECT_EQ(s.Stretch, 0);
    EXPECT_EQ(s.TTrackStretch, 0);

    // The model reads the field inside the handler, so the test sets the value first and then
    // calls the handler, as a checkbox click would.
    s.cbHeader = true;
    s.cbHeaderClick();
    EXPECT_FALSE(s.cbDinA4);
    EXPECT_EQ(s.eHoehe, QStringLiteral("1380"));
    EXPECT_EQ(s.eBreite, QStringLiteral("1050"));
    EXPECT_EQ(s.eMaxRows, QStringLiteral("56"));
    EXPECT_TRUE(s.SizesEnabled);
    EXPECT_FALSE(s.StretchEnabled);
}

TEST(PrintSelection, SwitchingTheLegendOnEndsTheDinA4ProofButSwitchingItOffDoesNot)
{
    TPrintSelection s;
    s.FormShow();
    s.cbDinA4 = true;
    s.cbDinA4Click();
    s.cbLegende = false; // already off: a click that leaves it off changes nothing
    s.cbLegendeClick();
    EXPECT_TRUE(s.cbDinA4);
    s.cbLegende = true;
    s.cbLegendeClick();
    EXPECT_FALSE(s.cbDinA4);
    EXPECT_EQ(s.eHoehe, QStringLiteral("1380"));
}

// The slider's step is 3 percent.
TEST(PrintSelection, SliderPositionTenIsAStretchOfThirtyPercent)
{
    TPrintSelection s;
    s.TTrackStretchChange(10);
    EXPECT_EQ(s.Stretch, 30);
}

TEST(PrintSelection, MenuItemEpsDruckShowsTheBannerGroup)
{
    TPrintSelection s;
    s.meEPSDruckClick(true);
    EXPECT_TRUE(s.gbEPSVisible);
    s.meEPSDruckClick(false);
    EXPECT_FALSE(s.gbEPSVisible);
}

TEST(PrintSelection, TrainsPerSheetThatIsNoNumberOrZeroWarnsAndBecomesZero)
{
    TScriptedDialogs boxes;
    TPrintSelection s;
    // Spaces are dropped before parsing, so " 2 4" reads as 24.
    s.eMaxRows = QStringLiteral(" 2 4");
    EXPECT_TRUE(s.eMaxRowsExit());
    EXPECT_EQ(s.MaxRows, 24);
    s.eMaxRows = QStringLiteral("x1");
    EXPECT_FALSE(s.eMaxRowsExit());
    // A rejected entry shows "0" in the field, while MaxRows keeps the last valid 24.
    EXPECT_EQ(s.eMaxRows, QStringLiteral("0"));
    EXPECT_EQ(s.MaxRows, 24);
    // No trains per sheet would leave the scale nothing to divide by.
    s.eMaxRows = QStringLiteral("0");
    EXPECT_FALSE(s.eMaxRowsExit());
    EXPECT_EQ(s.MaxRows, 24);
    // Only the two rejected entries warn; the valid one raises no box.
    ASSERT_EQ(boxes.Boxes.size(), 2);
    for (const auto &box : boxes.Boxes) {
        EXPECT_EQ(box.Kind, TMsgKind::Warning);
        EXPECT_EQ(box.Text(), QStringLiteral("Keine gültige Zahl!"));
    }
}

// The report in its design state: head 116, legend 162.87, footer and train
// bands 26.46, margins 5 / 10 / 20, page 1065 wide, train band 1025.1.
TReportGeometry DesignGeometry()
{
    // Sizes are in millimetres. The left and bottom margins here are what the failing scale cases
    // expect back unchanged.
    TReportGeometry g;
    g.HeadHeight = 116;
    g.LegendHeight = 162.87;
    g.FooterHeight = 26.46;
    g.TrainHeight = 26.46;
    g.MarginTop = 5;
    g.MarginBottom = 10;
    g.MarginLeft = 20;
    g.PageWidth = 1065;
    g.TrainWidth = 1025.1;
    return g;
}

// The inputs as typed, the mode and the number of trains, followed by the expected result.
struct TScaleCase {
    const char *Name;
    const char *Height, *Width, *MaxRows;
    bool DinA4;
    bool Collective;
    int Trains;
    bool Ok;
    double Scale, MarginLeft, MarginBottom;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TScaleCase &Case, std::ostream *Out) { *Out << Case.Name; }

class ScaleComputation : public ::testing::TestWithParam<TScaleCase> { };

// In RowsDecide, 56 of 56 trains give a scale of 4000/56 ≈ 71.43 and a left margin of (20 + 1050 −
// 1025.1·40/56)/2 ≈ 168.89. In the collective case the scale is 100 and the left margin (20 + 1100
// − 1025.1)/2 = 47.45. Each failing input gives scale 0, margins 20 and 10, and one error box.
TEST_P(ScaleComputation, GivesTheScaleAndMargins)
{
    const TScaleCase &c = GetParam();
    TScriptedDialogs boxes;
    TPrintSelection s;
    s.eHoehe = QString::fromUtf8(c.Height);
    s.eBreite = QString::fromUtf8(c.Width);
    s.eMaxRows = QString::fromUtf8(c.MaxRows);
    s.cbDinA4 = c.DinA4;
    // Everything ComputeScale reads from the selection is text, so invalid entries are cases in
    // their own right.
    const TScaleResult r = ComputeScale(s, DesignGeometry(), c.Collective, c.Trains);
    EXPECT_EQ(r.Ok, c.Ok);
    EXPECT_NEAR(r.Scale, c.Scale, 0.005);
    EXPECT_NEAR(r.MarginLeft, c.MarginLeft, 0.005);
    EXPECT_NEAR(r.MarginBottom, c.MarginBottom, 0.005);
    if (c.Ok) {
        EXPECT_TRUE(boxes.Boxes.isEmpty());
    } else {
        ASSERT_EQ(boxes.Boxes.size(), 1);
        EXPECT_EQ(boxes.Boxes[0].Kind, TMsgKind::Error);
        EXPECT_EQ(boxes.Boxes[0].Text(), SizesMessage);
    }
}

// fit = round(1059.67 / 26.46) = 40.
INSTANTIATE_TEST_SUITE_P(Cases, ScaleComputation,
                         ::testing::Values(
                             // 10 per sheet of 14 trains: p = 400, too wide, the width decides.
                             TScaleCase{"TooWideWidthDecides", "1380", "1050", "10", false, false, 14, true,
                                        1050.0 / 1065 * 100, 20, 30},
                             TScaleCase{"TooWideOnDinA4DropsTheBottomMargin", "1380", "1050", "10", true, false, 14,
                                        true, 1050.0 / 1065 * 100, 20, -2000},
                             // 56 rows of 56 trains: p = 40 / 56, centred: m = 1050 - 1025.1 p.
                             TScaleCase{"RowsDecideAndThePosterIsCentred", "1380", "1050", "56", false, false, 56, true,
                                        4000.0 / 56, (20 + 1050 - 1025.1 * 40 / 56) * 0.5,
                                        50 + std::nearbyint((2 - 40.0 / 56) * (1380 - (2 - 40.0 / 56) * 1380))},
                             // A collective poster counts the rows that fit, not the trains.
                             TScaleCase{"CollectivePosterCountsTheRowsThatFit", "1380", "1100", "56", false, true, 3,
                                        true, 100, (20 + 1100 - 1025.1) * 0.5, 50},
                             TScaleCase{"TrackWithoutTrains", "1380", "1050", "56", false, false, 0, false, 0, 20, 10},
                             TScaleCase{"HeightIsNoNumber", "hoch", "1050", "56", false, false, 14, false, 0, 20, 10},
                             TScaleCase{"ZeroWidth", "1380", "0", "56", false, false, 14, false, 0, 20, 10},
                             TScaleCase{"NegativeHeight", "-1380", "1050", "56", false, false, 14, false, 0, 20, 10},
                             TScaleCase{"ZeroTrainsPerSheet", "1380", "1050", "0", false, false, 14, false, 0, 20, 10}),
                         [](const ::testing::TestParamInfo<TScaleCase> &info) { return std::string(info.param.Name); });

// Tracks "Gleis 5", "Gleis 7" and "Gleis 9" besides the fixture's "Gleis 1".
class CollectiveTracks : public PosterTest {
protected:
    // Each added track reuses the first header field and the reference from the fixture's track,
    // under its own name.
    void SetUp() override
    {
        PosterTest::SetUp();
        for (const char *name : {"Gleis 5", "Gleis 7", "Gleis 9"}) {
            auto track = std::make_unique<TOVTrack>();
            track->SetHeader(Track->Row1, Track->Reference, QString::fromLatin1(name));
            Main->DataSet.AddTrack(std::move(track));
        }
    }
    QStringList Names(const QList<TOVTrack *> &tracks)
    {
        QStringList names;
        for (const TOVTrack *t : tracks)
            names.append(t->No);
        return names;
    }
};

TEST_F(CollectiveTracks, RowsWithCompleteTrackChooseTheirTracksInTheRowsOrder)
{
    TScriptedDialogs &boxes = Boxes;
    const TCollectiveRowList rows(
        {{QStringLiteral("7"), true}, {QStringLiteral("9"), false}, {QStringLiteral("5"), true}});
    // Row "7" picks "Gleis 7". Unticked rows are skipped and the rows' order is kept. In
    // collective mode the active caption has no effect.
    EXPECT_EQ(Names(SelectPrintTracks(*Main, true, &rows, true, QStringLiteral("Gleis 1"))),
              (QStringList{QStringLiteral("Gleis 7"), QStringLiteral("Gleis 5")}));
    EXPECT_TRUE(boxes.Boxes.isEmpty());
}

// Both a list whose ticked rows match no track and a missing list give nothing. Each call shows
// the error box once.
TEST_F(CollectiveTracks, NoMatchingRowIsRefusedWithTheMessage)
{
    TScriptedDialogs &boxes = Boxes;
    const TCollectiveRowList rows({{QStringLiteral("9"), false}, {QStringLiteral("12"), true}});
    EXPECT_TRUE(SelectPrintTracks(*Main, true, &rows, true, QStringLiteral("Gleis 1")).isEmpty());
    EXPECT_TRUE(SelectPrintTracks(*Main, true, nullptr, true, QStringLiteral("Gleis 1")).isEmpty());
    ASSERT_EQ(boxes.Boxes.size(), 2);
    EXPECT_EQ(boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(boxes.Boxes[0].Text(), QStringLiteral("Keine Gleise für den Sammel-TAVO ausgewählt! Bitte in der Vitrinenangabe bei den Gleisen „zu Sammel-TAVO“ ankreuzen."));
}

TEST_F(CollectiveTracks, ASinglePosterIsTheActiveTabsTrackAndNothingWithoutATab)
{
    TScriptedDialogs &boxes = Boxes;
    EXPECT_EQ(Names(SelectPrintTracks(*Main, false, nullptr, true, QStringLiteral("Gleis 7"))),
              QStringList{QStringLiteral("Gleis 7")});
    EXPECT_TRUE(SelectPrintTracks(*Main, false, nullptr, false, QString()).isEmpty());
    EXPECT_TRUE(boxes.Boxes.isEmpty());
}

TEST_F(CollectiveTracks, ACollectivePrintPutsTheRowsTracksUnderTheirHeads)
{
    for (TOVTrack *track : Main->DataSet.Tracks())
        if (track->No == QLatin1String("Gleis 5") || track->No == QLatin1String("Gleis 7")) {
            // AddTrains adds to the fixture's Track, so pointing Track at each chosen track gives
            // both of them trains.
            Track = track;
            AddTrains(2);
        }
    const TCollectiveRowList rows({{QStringLiteral("7"), true}, {QStringLiteral("5"), true}});
    TPrintSelection s;
    s.FormShow();
    s.SammelTvx = true;
    TPrintContext context;
    context.Rows = &rows;
    TPrintJob job;
    // false selects the non-PostScript route, and the job records what was printed.
    ASSERT_TRUE(RunPrint(*Main, s, context, false, &job));
    EXPECT_EQ(Names(job.Tracks), (QStringList{QStringLiteral("Gleis 7"), QStringLiteral("Gleis 5")}));
    QStringList heads;
    for (const TDisplayItem &item : job.Sheets.Sheets.value(0).Items)
        if (item.Name == QLatin1String("QRLabel16"))
            heads.append(item.Text);
    EXPECT_EQ(heads, (QStringList{QStringLiteral("Gleis 7"), QStringLiteral("Gleis 5")}));
}

// A collective poster handed over sheet by sheet is counted in a first pass
// that ends at the last track; the drawn pass starts at the first again.
TEST_F(CollectiveTracks, SheetsHandedOverOneByOneAreTheSheetsOfAWholeCollectiveRun)
{
    for (TOVTrack *track : Main->DataSet.Tracks())
        if (track->No == QLatin1String("Gleis 5") || track->No == QLatin1String("Gleis 7")) {
            Track = track;
            // Each track gets its own station line, so the sheets show which track's head was
            // used.
            track->SetHeader(QStringLiteral("Wagenreihungsplan;;Bahnhof ") + track->No + QLatin1Char(';'), track->Row2,
                             track->No);
            AddTrains(5);
        }
    const TCollectiveRowList rows({{QStringLiteral("7"), true}, {QStringLiteral("5"), true}});
    TPrintContext context;
    context.Rows = &rows;
    const auto run = [&](TPrintJob &job) {
        TPrintSelection s;
        s.FormShow();
        s.SammelTvx = true;
        // A 500 mm sheet holds only one track's head and rows, so the run needs at least two
        // sheets.
        s.eHoehe = QStringLiteral("500"); // a track's head and rows to a sheet
        return RunPrint(*Main, s, context, false, &job);
    };
    TPrintJob whole;
    ASSERT_TRUE(run(whole));
    TPrintJob streamed;
    // The list takes the whole run's page size, so the JSON comparison differs only if the sheets
    // differ.
    TDisplayList received{whole.Sheets.PageWidth, whole.Sheets.PageHeight, {}, false};
    // Returning true asks for the next sheet.
    streamed.SheetDone = [&](TDisplaySheet &sheet) {
        received.Sheets.append(sheet);
        return true;
    };
    ASSERT_TRUE(run(streamed));
    ASSERT_GE(received.Sheets.size(), 2);
    EXPECT_EQ(streamed.SheetCount, received.Sheets.size());
    EXPECT_TRUE(received.ToJson() == whole.Sheets.ToJson());
    QStringList stations;
    for (const TDisplaySheet &sheet : std::as_const(received.Sheets))
        for (const TDisplayItem &item : Named(sheet, QStringLiteral("qrStation_Name")))
            stations.append(item.Text);
    // Every sheet shows the station of the collective's first track, not the track on that sheet.
    EXPECT_EQ(stations, QStringList(2, QStringLiteral("Bahnhof Gleis 7"))) << "the first track's station";
}

// The legend collects keys from all tracks: RE comes from "Gleis 7", ICE from "Gleis 5".
TEST_F(CollectiveTracks, TheCollectiveLegendExplainsTheTrainTypesOfEveryTrack)
{
    for (TOVTrack *track : Main->DataSet.Tracks()) {
        Track = track;
        if (track->No == QLatin1String("Gleis 5"))
            AddTrain(QStringLiteral("06.00"), QStringLiteral("ICE"), QStringLiteral("501"));
        if (track->No == QLatin1String("Gleis 7"))
            AddTrain(QStringLiteral("07.00"), QStringLiteral("RE"), QStringLiteral("4711"));
    }
    const TCollectiveRowList rows({{QStringLiteral("7"), true}, {QStringLiteral("5"), true}});
    TPrintSelection s;
    s.FormShow();
    s.SammelTvx = true;
    TPrintContext context;
    context.Rows = &rows;
    TPrintJob job;
    ASSERT_TRUE(RunPrint(*Main, s, context, false, &job));
    QStringList keys;
    for (const TDisplayItem &item : job.Sheets.Sheets.value(0).Items)
        if (item.Band == QLatin1String("qrLegende") && item.Name == QLatin1String("legendKey"))
            keys.append(item.Text);
    EXPECT_TRUE(keys.contains(QStringLiteral("RE")));
    EXPECT_TRUE(keys.contains(QStringLiteral("ICE"))) << "the second track's train type";
}

TEST(PrintSelection, TheConfiguredTrainsPerSheetAreTheDefaultAndComeBackAfterDinA4)
{
    TPrintSelection s;
    // The configured value replaces the default 56. DIN A4 overrides it with 15, and switching DIN
    // A4 off brings it back.
    s.FormShow(5);
    EXPECT_EQ(s.eMaxRows, QStringLiteral("5"));
    EXPECT_EQ(s.MaxRows, 5);
    s.cbDinA4 = true;
    s.cbDinA4Click();
    EXPECT_EQ(s.eMaxRows, QStringLiteral("15"));
    s.cbDinA4 = false;
    s.cbDinA4Click();
    EXPECT_EQ(s.eMaxRows, QStringLiteral("5"));
    // Without a configured value the dialog's own 56.
    s.FormShow(0);
    EXPECT_EQ(s.eMaxRows, QStringLiteral("56"));
}

// Rows of train times per sheet of a print job.
QList<QStringList> TimesPerSheet(const TDisplayList &list)
{
    // One list of "lZeit" texts per sheet, that is, the train rows each sheet holds.
    QList<QStringList> sheets;
    for (const TDisplaySheet &sheet : list.Sheets) {
        QStringList times;
        for (const TDisplayItem &item : sheet.Items)
            if (item.Name == QLatin1String("lZeit"))
                times.append(item.Text);
        sheets.append(times);
    }
    return sheets;
}

TEST_F(PosterTest, MaxTrainsPerPrintFiveGivesFiveTrainsPerSheet)
{
    SetIni("MaxTrainsPerPrint", "5");
    Reload();
    AddTrains(23);
    TPrintSelection s;
    s.FormShow(Main->Settings.MaxTrainsPerPrint);
    TPrintContext context;
    context.HasActiveTab = true;
    context.ActiveCaption = QStringLiteral("Gleis 1");
    TPrintJob job;
    ASSERT_TRUE(RunPrint(*Main, s, context, false, &job));
    QList<int> rows;
    for (const QStringList &times : TimesPerSheet(job.Sheets))
        rows.append(times.size());
    // 23 trains at no more than 5 per sheet need 5 sheets. They are spread as 5, 5, 5, 4, 4 rather
    // than 5, 5, 5, 5, 3.
    EXPECT_EQ(rows, (QList<int>{5, 5, 5, 4, 4})); // spread evenly
    EXPECT_EQ(job.RowsPerSheet, 5);
}

TEST_F(PosterTest, AFixedScaleReplacesTheComputedOneAndThePosterHangsInTheMiddle)
{
    AddTrains(14);
    TPrintSelection s;
    s.FormShow();
    // A fixed scale of 50 is used instead of the computed one.
    s.FixedScale = 50;
    TPrintContext context;
    context.HasActiveTab = true;
    context.ActiveCaption = QStringLiteral("Gleis 1");
    TPrintJob job;
    ASSERT_TRUE(RunPrint(*Main, s, context, false, &job));
    EXPECT_EQ(job.Scale, 50);
    EXPECT_EQ(job.Sheets.PageWidth, 1050_mm);
    ASSERT_FALSE(job.Sheets.Sheets.isEmpty());
    // The grey bar of the head spans the poster's width: equal room left and right.
    QRectF bar;
    for (const TDisplayItem &item : job.Sheets.Sheets[0].Items)
        if (item.Name == QLatin1String("QRShape1"))
            bar = item.Rect;
    ASSERT_FALSE(bar.isNull());
    EXPECT_NEAR(bar.left(), 1050 - bar.right(), 0.5);
    // At scale 50 the 1025.1 mm train band shrinks to about 512.55 mm, centred on the 1050 mm
    // sheet.
    EXPECT_NEAR(bar.width(), 1025.1 / 2, 0.5);
}

TEST_F(PosterTest, ThePrintStepMagnifiesTheReportOntoTheSheet)
{
    AddTrains(14);
    TPrintSelection s;
    s.FormShow();
    // 10 per sheet with 14 trains makes the width decide the scale: 1050/1065 × 100 ≈ 98.59.
    s.eMaxRows = QStringLiteral("10");
    TPrintContext context;
    context.HasActiveTab = true;
    context.ActiveCaption = QStringLiteral("Gleis 1");
    TPrintJob job;
    ASSERT_TRUE(RunPrint(*Main, s, context, false, &job));
    EXPECT_EQ(job.Sheets.PageWidth, 1050_mm);
    EXPECT_EQ(job.Sheets.PageHeight, 1380_mm);
    EXPECT_NEAR(job.Scale, 1050.0 / 1065 * 100, 0.01);
    // The run writes the scale back into the selection.
    EXPECT_NEAR(s.Scale, job.Scale, 1e-9);
    EXPECT_EQ(job.Sheets.Sheets.size(), 2); // 10 and 4 trains
    // Every item lies on the sheet.
    for (const TDisplaySheet &sheet : job.Sheets.Sheets)
        for (const TDisplayItem &item : sheet.Items)
            if (!item.Text.isEmpty()) {
                // Only items with text are checked. The 0.5 mm tolerance covers rounding at the
                // 1380 mm edge.
                EXPECT_LE(item.Rect.bottom(), 1380.5) << item.Name.toStdString();
            }
}

TEST_F(PosterTest, TheStretchMagnifiesTheComputedScale)
{
    AddTrains(14);
    TPrintSelection s;
    s.FormShow();
    // The DIN A4 proof prints landscape, 297 wide by 210 high.
    s.cbDinA4 = true;
    s.cbDinA4Click();
    TPrintContext context;
    context.HasActiveTab = true;
    context.ActiveCaption = QStringLiteral("Gleis 1");
    TPrintJob plain, stretched;
    ASSERT_TRUE(RunPrint(*Main, s, context, false, &plain));
    s.TTrackStretchChange(10);
    ASSERT_TRUE(RunPrint(*Main, s, context, false, &stretched));
    // Slider position 10 is a stretch of 30 percent, so the scale is multiplied by 1.3.
    EXPECT_NEAR(stretched.Scale, plain.Scale * 1.3, 1e-6);
    EXPECT_EQ(stretched.Sheets.PageWidth, 297_mm);
    EXPECT_EQ(stretched.Sheets.PageHeight, 210_mm);
}

TEST_F(PosterTest, ATrackWithoutTrainsShowsTheSizesMessageAndStillPrints)
{
    TScriptedDialogs &boxes = Boxes;
    TPrintSelection s;
    s.FormShow();
    TPrintContext context;
    context.HasActiveTab = true;
    context.ActiveCaption = QStringLiteral("Gleis 1");
    TPrintJob job;
    // The run still succeeds and prints one sheet, even though the scale falls to 0 and the sizes
    // message appears.
    EXPECT_TRUE(RunPrint(*Main, s, context, false, &job));
    EXPECT_EQ(job.Scale, 0);
    EXPECT_EQ(job.Sheets.Sheets.size(), 1);
    ASSERT_FALSE(boxes.Boxes.isEmpty());
    EXPECT_EQ(boxes.Boxes[0].Text(), SizesMessage);
}

TEST_F(PosterTest, APostScriptPrintNeedsTheConfiguredPrinter)
{
    TScriptedDialogs &boxes = Boxes;
    AddTrains(2);
    // The printer name configured for PostScript is one the test does not expect the machine to
    // have.
    Main->Settings.PostScriptPrinterName = QStringLiteral("Ein anderer Drucker");
    TPrintSelection s;
    s.FormShow();
    TPrintContext context;
    context.HasActiveTab = true;
    context.ActiveCaption = QStringLiteral("Gleis 1");
    // true selects the PostScript route, which refuses with a message before any job is made.
    EXPECT_FALSE(RunPrint(*Main, s, context, true, nullptr));
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Text(), QStringLiteral("Druckertreiber nicht korrekt installiert"));
}

} // namespace

namespace {

// A showcase order with a validity period and no rows.
class TRangeRows : public TShowcaseRows {
public:
    // No rows, so only the validity period reaches the print.
    QList<TCollectiveRow> CollectiveRows() const override { return {}; }
    QString OrderRangeFrom() const override { return QStringLiteral("13.12.2026"); }
    QString OrderRangeTo() const override { return QStringLiteral("12.12.2027"); }
};

TEST_F(PosterTest, TheHeadShowsTheShowcaseOrdersValidity)
{
    AddTrains(2);
    const TRangeRows rows;
    TPrintSelection s;
    s.FormShow();
    TPrintContext context;
    context.HasActiveTab = true;
    context.ActiveCaption = QStringLiteral("Gleis 1");
    context.Rows = &rows;
    TPrintJob job;
    ASSERT_TRUE(RunPrint(*Main, s, context, false, &job));
    QStringList validity;
    for (const TDisplayItem &item : job.Sheets.Sheets.value(0).Items)
        if (item.Name == QLatin1String("qrErstellDatum"))
            validity.append(item.Text);
    // The head joins the order's from and to dates with " - ".
    EXPECT_EQ(validity, QStringList{QStringLiteral("13.12.2026 - 12.12.2027")});
}

} // namespace
