// The banded report engine without the poster: units, band order, sheets,
// page footer, cancel, painting.
#include "print/report/report.h"
#include "print/report/reportpainter.h"
#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <type_traits>

namespace {

static_assert(!std::is_convertible_v<TReportPx, TMm>, "report pixels are no millimetres");
static_assert(!std::is_convertible_v<TMm, TReportPx>, "millimetres are no report pixels");
static_assert(!std::is_convertible_v<TBuildPx, TReportPx>, "building pixels are no report pixels");
static_assert(!std::is_convertible_v<TScreenPx, TReportPx>, "screen pixels are no report pixels");
static_assert(!std::is_convertible_v<double, TMm>, "a bare number is no length");

// At zoom 250, 945 report pixels are 100 mm, so 1 mm is 9.45 px and truncates to 9 (and -1 mm to
// -9). A 749 px round trip must come back unchanged, so the truncation must not lose a pixel.
// Building pixels convert at 96 per inch, and 3 screen pixels become 7 report pixels.
TEST(ReportUnits, ConvertAtTheZoomAndTruncate)
{
    EXPECT_NEAR(ToMm(TReportPx(945), 250).Value(), 100.0, 1e-9);
    EXPECT_EQ(ToReportPx(TMm(1.0), 250).Value(), 9);   // 9.45 truncated
    EXPECT_EQ(ToReportPx(TMm(-1.0), 250).Value(), -9); // toward zero
    EXPECT_EQ(ToReportPx(ToMm(TReportPx(749), 250), 250).Value(), 749);
    EXPECT_NEAR(ToMm(TReportPx(88), 90).Value(), 25.87, 0.01);
    EXPECT_NEAR(ToMm(TBuildPx(96)).Value(), 25.4, 0.001);
    EXPECT_EQ(ScreenToReportPx(TScreenPx(3)).Value(), 7);
}

// A head, `rows` detail rows of 30 mm and a footer on A4 with a 20 mm page footer.
struct TSmallReport {
    // Each band gets its height and one self-sizing label named after the band, so a printed band
    // shows up as exactly one item carrying its name.
    explicit TSmallReport(int rows) : Rows(rows)
    {
        R.GroupHeader()->Height = 40_mm;
        R.Detail()->Height = 30_mm;
        R.GroupFooter()->Height = 20_mm;
        R.PageFooter()->Height = 20_mm;
        for (TReportBand *band : {R.GroupHeader(), R.Detail(), R.GroupFooter(), R.PageFooter()}) {
            TReportLabel *label = R.Create<TReportLabel>(band, band->Name);
            label->Caption = band->Name;
            label->AutoSize = true;
        }
        // The lambdas capture this and count into Heads and Printed, so the data events of R
        // report into this very object. The head's event is true only on its first call. The
        // detail event stays true while Printed < Rows, because ++Printed is then at least 1.
        R.GroupHeader()->NeedData = [this] { return Heads++ == 0; };
        R.Detail()->NeedData = [this] { return Printed < Rows && ++Printed; };
    }
    TReport R;
    int Rows;
    int Heads = 0;
    int Printed = 0;
};

// One entry per item in sheet order; with one label per band this is the sequence of printed
// bands.
QStringList Bands(const TDisplaySheet &sheet)
{
    QStringList bands;
    for (const TDisplayItem &item : sheet.Items)
        bands << item.Band;
    return bands;
}

// Tops in mm: the 10 mm top margin, then the 40 mm head ends at 50, the 30 mm rows start at 50 and
// 80, and the footer starts at 110. The page footer is pinned to the sheet bottom rather than
// following the footer.
TEST(ReportEngine, PrintsHeadRowsFooterAndThePageFooterAtTheBottom)
{
    TSmallReport report(2);
    const TDisplayList list = report.R.Run();
    ASSERT_EQ(list.Sheets.size(), 1);
    EXPECT_EQ(Bands(list.Sheets[0]), QStringList({"GroupHeader", "Detail", "Detail", "GroupFooter", "PageFooter"}));
    const QList<TDisplayItem> &items = list.Sheets[0].Items;
    EXPECT_DOUBLE_EQ(items[0].Rect.top(), 10.0); // top margin
    EXPECT_DOUBLE_EQ(items[1].Rect.top(), 50.0);
    EXPECT_DOUBLE_EQ(items[2].Rect.top(), 80.0);
    EXPECT_DOUBLE_EQ(items[3].Rect.top(), 110.0);
    EXPECT_DOUBLE_EQ(items[4].Rect.top(), 297.0 - 10 - 20); // sheet bottom
}

// 257 mm are free between margins and page footer. Head plus 7 rows take 250 mm, and an eighth row
// would reach 280, so it moves whole to sheet 2 and starts at the top margin.
TEST(ReportEngine, KeepsABandWholeOnTheNextSheet)
{
    TSmallReport report(8); // 40 + 8 x 30 + 20 > 297 - 20 - 20
    const TDisplayList list = report.R.Run();
    ASSERT_EQ(list.Sheets.size(), 2);
    EXPECT_EQ(Bands(list.Sheets[0]).count("Detail"), 7);
    EXPECT_EQ(Bands(list.Sheets[1]), QStringList({"Detail", "GroupFooter", "PageFooter"}));
    EXPECT_DOUBLE_EQ(list.Sheets[1].Items[0].Rect.top(), 10.0);
}

// The header event is true twice and the detail event alternates true, false, so each head gets
// one row. ForceNewPage puts the second head on sheet 2, and PageNumber read inside the data event
// already reports 2 there.
TEST(ReportEngine, ForcedNewSheetAndSheetNumbers)
{
    TSmallReport report(1);
    QList<int> pages;
    report.R.GroupHeader()->NeedData = [&] { return report.Heads++ < 2; };
    report.R.Detail()->NeedData = [&] {
        pages << report.R.PageNumber();
        return report.Printed++ % 2 == 0;
    };
    report.R.GroupHeader()->ForceNewPage = true;
    const TDisplayList list = report.R.Run();
    ASSERT_EQ(list.Sheets.size(), 2);
    EXPECT_EQ(pages, QList<int>({1, 1, 2, 2}));
    EXPECT_EQ(Bands(list.Sheets[1]).first(), "GroupHeader");
}

// Cancel is called inside a data event; the run ends Cancelled and keeps no sheet, not even the
// one the head was laid out on.
TEST(ReportEngine, CancelPrintsNothing)
{
    TSmallReport report(3);
    report.R.Detail()->NeedData = [&] {
        report.R.Cancel();
        return true;
    };
    const TDisplayList list = report.R.Run();
    EXPECT_TRUE(list.Cancelled);
    EXPECT_TRUE(list.Sheets.isEmpty());
}

// 15 rows fill three sheets: 7 rows, then 8 rows (240 of 257 mm), then the footer alone, since 240
// + 20 exceeds 257. With a SheetDone sink that returns true, the sheets go to the sink and the
// returned list stays empty.
TEST(ReportEngine, HandsEachSheetToTheSinkWhenItIsCompleteAndKeepsNone)
{
    TSmallReport kept(15);
    const TDisplayList whole = kept.R.Run();
    ASSERT_EQ(whole.Sheets.size(), 3);

    TSmallReport streamed(15);
    QList<TDisplaySheet> received;
    QList<int> detailsSeen; // rows laid out when each sheet arrived
    streamed.R.SheetDone = [&](TDisplaySheet &sheet) {
        received.append(sheet);
        detailsSeen.append(streamed.Printed);
        return true;
    };
    const TDisplayList list = streamed.R.Run();
    EXPECT_FALSE(list.Cancelled);
    EXPECT_TRUE(list.Sheets.isEmpty());
    ASSERT_EQ(received.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Bands(received[i]), Bands(whole.Sheets[i])) << "sheet " << i + 1 << ", page footer included";
    // A sheet goes out once the row that no longer fits was asked for, not at the end.
    EXPECT_EQ(detailsSeen, QList<int>({8, 15, 15}));
}

// The sink returns false on its second call; the run then stops laying out, reports Cancelled and
// returns no sheets.
TEST(ReportEngine, ASinkThatRefusesEndsTheRunAsCancelled)
{
    TSmallReport report(30);
    int calls = 0;
    report.R.SheetDone = [&](TDisplaySheet &) { return ++calls < 2; };
    const TDisplayList list = report.R.Run();
    EXPECT_TRUE(list.Cancelled);
    EXPECT_TRUE(list.Sheets.isEmpty());
    EXPECT_EQ(calls, 2) << "no sheet after the refusal";
    EXPECT_LT(report.Printed, 30) << "the rows after the refusal are not laid out";
}

// LayoutOnly still paginates and calls the data events but puts no items on the sheets, so the
// sheet count is there without drawing.
TEST(ReportEngine, ALayoutOnlyRunCountsTheSheetsAndDrawsNothing)
{
    TSmallReport report(15);
    report.R.LayoutOnly = true;
    const TDisplayList list = report.R.Run();
    ASSERT_EQ(list.Sheets.size(), 3);
    for (const TDisplaySheet &sheet : list.Sheets)
        EXPECT_TRUE(sheet.Items.isEmpty());
    EXPECT_EQ(report.Printed, 15) << "the data events still run";
}

// The 50 mm header prints only the two labels inside it; the one at 60 mm lies below the band and
// is dropped. An AutoSize label takes its text width unclipped, a fixed 5 × 5 mm label keeps its
// box and is clipped. Zoom is set before SetLeft, so 945 px convert at 250 to 100 mm, plus the 10
// mm margin gives 110.
TEST(ReportEngine, LabelsSizeThemselvesOrCutAtTheirBox)
{
    TReport r;
    r.GroupHeader()->Height = 50_mm;
    r.GroupHeader()->NeedData = [n = 0]() mutable { return n++ == 0; };
    TReportLabel *fitted = r.Create<TReportLabel>(r.GroupHeader(), QStringLiteral("fitted"));
    fitted->Caption = QStringLiteral("Wagenreihungsplan");
    fitted->AutoSize = true;
    TReportLabel *boxed = r.Create<TReportLabel>(r.GroupHeader(), QStringLiteral("boxed"));
    boxed->Caption = fitted->Caption;
    boxed->SetBounds(0_mm, 10_mm, 5_mm, 5_mm);
    TReportLabel *below = r.Create<TReportLabel>(r.GroupHeader(), QStringLiteral("below"));
    below->Caption = QStringLiteral("unter dem Band");
    below->SetTop(60_mm);
    r.Zoom = 250;
    boxed->SetLeft(TReportPx(945));
    const TDisplayList list = r.Run();
    ASSERT_EQ(list.Sheets.size(), 1);
    const QList<TDisplayItem> &items = list.Sheets[0].Items;
    ASSERT_EQ(items.size(), 2); // the label below its band is not printed
    EXPECT_NEAR(items[0].Rect.width(), TextWidth(fitted->Caption, fitted->Font).Value(), 1e-9);
    EXPECT_GT(items[0].Rect.width(), 5.0);
    EXPECT_FALSE(items[0].Clip);
    EXPECT_DOUBLE_EQ(items[1].Rect.width(), 5.0);
    EXPECT_TRUE(items[1].Clip);
    EXPECT_NEAR(items[1].Rect.left(), 10.0 + 100.0, 1e-9);
}

// Controls moved between bands in any order keep the order in which they
// were put on each band; a control destroyed on a band leaves it.
TEST(ReportEngine, BandsKeepTheOrderOfTheirControlsThroughManyMoves)
{
    // Every third label (0, 3 … 297) moves to b, then every odd multiple of 3 from 297 down
    // returns to a. a ends with the untouched labels in creation order, followed by 297, 291 … 3
    // in the order they came back. b keeps the even multiples 0, 6 … 294.
    TReport report;
    TReportBand *a = report.GroupHeader();
    TReportBand *b = report.Detail();
    QList<TReportLabel *> labels;
    for (int i = 0; i < 300; ++i)
        labels.append(report.Create<TReportLabel>(a, QString::number(i)));
    for (int i = 0; i < 300; i += 3)
        labels[i]->SetParent(b);
    for (int i = 297; i >= 0; i -= 6)
        labels[i]->SetParent(a);
    QStringList expectedA, expectedB;
    for (int i = 0; i < 300; ++i)
        if (i % 3 != 0)
            expectedA.append(QString::number(i));
    for (int i = 297; i >= 0; i -= 6)
        expectedA.append(QString::number(i));
    for (int i = 0; i < 300; i += 3)
        if ((297 - i) % 6 != 0)
            expectedB.append(QString::number(i));
    const auto names = [](const TReportBand *band) {
        QStringList list;
        for (const TReportControl *control : band->Controls())
            list.append(control->Name);
        return list;
    };
    EXPECT_EQ(names(a), expectedA);
    EXPECT_EQ(names(b), expectedB);
    {
        // A label on the stack joins b at its end and leaves b again when it goes out of scope.
        TReportLabel loose(QStringLiteral("lose"));
        loose.SetParent(b);
        EXPECT_EQ(names(b).last(), "lose");
    }
    EXPECT_EQ(names(b), expectedB);
}

// Eight rows make two sheets, so the PDF must have two pages. Both "/Type /Page" forms are counted
// so that "/Type /Pages" is not. At 25.4 the A4 sheet renders as 210 × 297 pixels, one per
// millimetre. Writing into a missing folder or writing an empty list fails, and the empty list
// leaves no file behind.
TEST(ReportPainter, WritesOnePdfPagePerSheetAndRendersImages)
{
    TSmallReport report(8);
    const TDisplayList list = report.R.Run();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    ASSERT_TRUE(WritePdf(list, path));
    const QByteArray pdf = ReadFileBytes(path);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 2) << "two pages";
    const QImage image = RenderSheet(list, 0, 25.4);
    EXPECT_EQ(image.size(), QSize(210, 297));
    EXPECT_FALSE(WritePdf(list, dir.filePath(QStringLiteral("missing/folder/report.pdf"))));
    EXPECT_FALSE(WritePdf(TDisplayList{}, dir.filePath(QStringLiteral("empty.pdf"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("empty.pdf"))));
}

// The writer leaves the existing file untouched while sheets are added. If it is destroyed without
// Finish, the old content stays. Finish with no sheet added fails with the message "keine Seite"
// and creates nothing.
TEST(ReportPainter, ASheetWriterReplacesTheFileOnlyWhenFinished)
{
    TSmallReport report(8);
    const TDisplayList list = report.R.Run();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("poster.pdf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    {
        TPdfSheetWriter writer(path, list.PageWidth, list.PageHeight);
        ASSERT_TRUE(writer.Add(list.Sheets[0]));
        EXPECT_EQ(ReadFileBytes(path), "old") << "nothing replaced while sheets come";
    }
    EXPECT_EQ(ReadFileBytes(path), "old") << "an unfinished file is dropped";

    TPdfSheetWriter writer(path, list.PageWidth, list.PageHeight);
    for (const TDisplaySheet &sheet : list.Sheets)
        ASSERT_TRUE(writer.Add(sheet));
    QString error;
    ASSERT_TRUE(writer.Finish(&error)) << error.toStdString();
    const QByteArray pdf = ReadFileBytes(path);
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 2);

    TPdfSheetWriter none(dir.filePath(QStringLiteral("none.pdf")), list.PageWidth, list.PageHeight);
    EXPECT_FALSE(none.Finish(&error));
    EXPECT_EQ(error, QStringLiteral("keine Seite"));
}

} // namespace
