// One print rule on every route: the window's print options, the plain
// command line and the banner route give the same sheets, rows and scale
// for the same options.
#include "clirun.h"

#include "config/configuration.h"
#include "grid/datatogrid.h"
#include "grid/gridmodel.h"
#include "model/dataset.h"
#include "model/ovmain.h"
#include "model/scripteddialogs.h"
#include "print/forms/printselectform.h"
#include "print/printselection.h"
#include "transfer/xmldata.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a fresh temporary folder holding copies of the configuration and DS100.csv. Print
// runs the command line's print command on the sample for the track "ohne Gleisnummer", LoadSample
// builds the same data inside the test, and TimesPerPage reads a PDF back through pdftotext.
class PrintRoutes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Config names the copy in Dir, not the resource, so a test may rewrite it, as the
        // trains-per-sheet test does, without touching the shared file.
        Config =
            WriteFile(Dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
        // DS100.csv is written beside the configuration; only the configuration's path is kept.
        WriteFile(Dir, QStringLiteral("DS100.csv"), ReadFileBytes(ResourcePath(QStringLiteral("DS100.csv"))));
        Sample = ExamplePath(QStringLiteral("karlsruhe-hbf.csv"));
        // findExecutable gives an empty string when pdftotext is not on the path, and the tests
        // that read PDFs skip on that.
        PdfToText = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    }
    TCliRun Print(const QStringList &arguments)
    {
        // The test's arguments go after the fixed part, so Print({"--rows", "12"}) runs "--config
        // <copy> print <sample> --track 'ohne Gleisnummer' --rows 12".
        return RunCli(QStringList{QStringLiteral("--config"), Config, QStringLiteral("print"), Sample,
                                  QStringLiteral("--track"), QStringLiteral("ohne Gleisnummer")}
                      + arguments);
    }
    // The sample as the window holds it after the import.
    std::unique_ptr<TOVMain> LoadSample()
    {
        auto main = std::make_unique<TOVMain>(Config);
        // EXPECT rather than ASSERT: a failed load is recorded, and the object is still returned
        // to the caller.
        EXPECT_TRUE(LoadConfiguration(*main));
        EXPECT_TRUE(LoadDataSetFile(*main, Sample));
        TOVDataToGrid &presenter = DataToGrid(*main);
        // Each train goes through the presenter row by row from zero, as the window's grid does
        // after an import; the grid itself is dropped at the end of each track.
        for (TOVTrack *track : main->DataSet.Tracks()) {
            TGridModel grid;
            int index = 0;
            for (TOVTrain *train : track->Trains)
                presenter.WriteTrainObjects(2, index++, *train, grid);
        }
        return main;
    }
    // The train times of each page of a PDF, sorted.
    QList<QStringList> TimesPerPage(const QString &pdf)
    {
        // With "-" pdftotext writes the text to stdout and ends each page with a form feed, so
        // splitting on it gives one piece per page plus a blank last piece, which the trim check
        // drops.
        const TCliRun text = RunProgram(PdfToText, {pdf, QStringLiteral("-")});
        QList<QStringList> pages;
        // Only two-digit hours and minutes between word boundaries match: "08:15" counts, "8:15"
        // and the "23:45" inside "123:45" do not.
        const QRegularExpression time(QStringLiteral("\\b\\d\\d:\\d\\d\\b"));
        for (const QString &page : QString::fromUtf8(text.Out).split(QLatin1Char('\f'))) {
            if (page.trimmed().isEmpty())
                continue;
            QStringList times;
            for (auto it = time.globalMatch(page); it.hasNext();)
                times.append(it.next().captured());
            // The order in which the text comes out of a page is the reader's.
            times.sort();
            pages.append(times);
        }
        return pages;
    }
    QTemporaryDir Dir;
    QString Config, Sample, PdfToText;
};

// "ohne Gleisnummer: 4 Blatt, ..., Maßstab 93.90 % -> ..." as sheets and scale.
QString SheetsAndScale(const QByteArray &out)
{
    // The first sheet count and, because ".*" is greedy, the last scale in the output, joined as
    // "4/93.90"; no match gives an empty string.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("(\\d+) Blatt.*Maßstab ([\\d.]+) %")).match(QString::fromUtf8(out));
    return m.hasMatch() ? m.captured(1) + QLatin1Char('/') + m.captured(2) : QString();
}

TEST_F(PrintRoutes, WindowCommandLineAndBannerRouteGiveTheSameSheets)
{
    if (PdfToText.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // Twelve rows per sheet on a sheet of 1000 by 1400, the same values the window's fields get
    // below.
    const QStringList options{QStringLiteral("--rows"), QStringLiteral("12"), QStringLiteral("--sheet"),
                              QStringLiteral("1000x1400")};

    // The window: the same values typed into the print options, printed for
    // the print shop into a file.
    TScriptedDialogs boxes;
    std::unique_ptr<TOVMain> main = LoadSample();
    const QString windowPdf = Dir.filePath(QStringLiteral("fenster.pdf"));
    double windowScale = 0;
    {
        // The form lives in its own scope so it is gone before the boxes are checked; its scale is
        // copied out first. The context marks "ohne Gleisnummer" as the active tab, matching the
        // command line's --track.
        TPrintSelectForm form(*main);
        form.Context.HasActiveTab = true;
        form.Context.ActiveCaption = QStringLiteral("ohne Gleisnummer");
        form.FormShow();
        // The values are typed after FormShow, as a user types into the shown form.
        form.eMaxRows->setText(QStringLiteral("12"));
        form.eBreite->setText(QStringLiteral("1000"));
        form.eHoehe->setText(QStringLiteral("1400"));
        form.cbCmyk->click();
        // The file answer must be queued before the click, because the save dialog is answered
        // during btPrintClick.
        boxes.QueueFile(windowPdf);
        form.btPrintClick();
        windowScale = form.Selection.Scale;
    }
    // The print shop file names the colour it converts, then prints.
    ASSERT_EQ(boxes.Boxes.size(), 2) << boxes.Boxes.value(0).Text().toStdString();
    EXPECT_EQ(boxes.Boxes[0].Kind, TMsgKind::Question);
    EXPECT_TRUE(boxes.Boxes[0].Lines.contains(
        QStringLiteral("Farbe ohne CMYK-Wert der Konfiguration, umgerechnet: #808080")));
    EXPECT_EQ(boxes.Boxes[1].Lines,
              QStringList({QStringLiteral("Druck beendet !"), QStringLiteral("PDF-Datei: ") + windowPdf}));

    const QString cliPdf = Dir.filePath(QStringLiteral("cli.pdf"));
    const TCliRun cli = Print(options + QStringList{QStringLiteral("--cmyk"), QStringLiteral("--pdf"), cliPdf});
    ASSERT_EQ(cli.ExitCode, 0) << cli.Err.toStdString();
    // The window's scale is formatted with two decimals as the command line prints it, e.g. 93.9
    // gives "4/93.90".
    EXPECT_EQ(SheetsAndScale(cli.Out), QStringLiteral("4/") + QString::number(windowScale, 'f', 2))
        << cli.Out.constData();
    EXPECT_TRUE(cli.Out.contains("12 Züge je Blatt"));

    // Comparing sorted times page by page shows both PDFs carry the same trains on the same
    // sheets, whatever order the text comes out in.
    const QList<QStringList> windowPages = TimesPerPage(windowPdf);
    const QList<QStringList> cliPages = TimesPerPage(cliPdf);
    ASSERT_EQ(windowPages.size(), 4);
    EXPECT_EQ(windowPages, cliPages);
    // 45 trains at 12 per sheet: four sheets filled evenly, each train once.
    QList<int> rows;
    for (const QStringList &page : windowPages)
        rows.append(page.size());
    // Each row shows one time, so the counts are rows: 45 trains over four sheets is 11 each with
    // one left over, and that one goes on the first sheet.
    EXPECT_EQ(rows, (QList<int>{12, 11, 11, 11}));

    // The banner route decides the same sheets and scale before its banner.
    if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
        return;
    const TCliRun route = Print(options
                                + QStringList{QStringLiteral("--banner"), ExamplePath(QStringLiteral("banner.eps")),
                                              QStringLiteral("--pdf"), Dir.filePath(QStringLiteral("banner.pdf"))});
    ASSERT_EQ(route.ExitCode, 0) << route.Err.toStdString();
    // The banner run has no --cmyk, so this also shows that sheets and scale do not depend on the
    // colour conversion.
    EXPECT_EQ(SheetsAndScale(route.Out), SheetsAndScale(cli.Out)) << route.Out.constData();
}

// Sheets handed over one at a time as they are laid out, as the PDF route
// takes them, are the sheets of a run that keeps them all: wagon drawings,
// destinations, legend and sheet numbers alike, and the run's messages once.
TEST_F(PrintRoutes, SheetsHandedOverOneByOneAreTheSheetsOfAWholeRun)
{
    TScriptedDialogs boxes;
    std::unique_ptr<TOVMain> main = LoadSample();
    TPrintContext context;
    context.HasActiveTab = true;
    context.ActiveCaption = QStringLiteral("ohne Gleisnummer");
    // A fresh selection for each run keeps the two runs from sharing state; the rows are set both
    // as the field's text and as the number.
    const auto selection = [&main] {
        TPrintSelection s;
        s.FormShow(main->Settings.MaxTrainsPerPrint);
        s.eMaxRows = QStringLiteral("12");
        s.MaxRows = 12;
        s.rbLanguage = 3;
        return s;
    };

    TPrintSelection wholeSelection = selection();
    TPrintJob whole;
    ASSERT_TRUE(RunPrint(*main, wholeSelection, context, false, &whole));
    // The message boxes of one whole run; the streamed run must add exactly as many.
    const qsizetype wholeBoxes = boxes.Boxes.size();

    TPrintSelection streamedSelection = selection();
    TPrintJob streamed;
    TDisplayList received;
    // Each sheet is copied into the list as it is handed over; the callback answers true for each
    // one.
    streamed.SheetDone = [&](TDisplaySheet &sheet) {
        received.Sheets.append(sheet);
        return true;
    };
    ASSERT_TRUE(RunPrint(*main, streamedSelection, context, false, &streamed));
    // The streamed job keeps no sheets of its own, yet still counts all four.
    EXPECT_TRUE(streamed.Sheets.Sheets.isEmpty()) << "nothing kept";
    EXPECT_EQ(streamed.SheetCount, 4);
    EXPECT_EQ(whole.SheetCount, 4);
    // The page size is not carried by the sheets, so it is copied from the streamed job before the
    // two lists are compared as JSON.
    received.PageWidth = streamed.Sheets.PageWidth;
    received.PageHeight = streamed.Sheets.PageHeight;
    EXPECT_TRUE(received.ToJson() == whole.Sheets.ToJson()) << "the same items in the same order";
    EXPECT_EQ(boxes.Boxes.size(), 2 * wholeBoxes);

    // Sheets handed over one at a time must still know the total of four, as their numbers show.
    QStringList numbers;
    for (const TDisplaySheet &sheet : std::as_const(received.Sheets))
        for (const TDisplayItem &item : sheet.Items)
            if (item.Name == QLatin1String("qrSheetNumber"))
                numbers.append(item.Text);
    EXPECT_EQ(numbers,
              (QStringList{QStringLiteral("Blatt 1 von 4"), QStringLiteral("Blatt 2 von 4"),
                           QStringLiteral("Blatt 3 von 4"), QStringLiteral("Blatt 4 von 4")}));
}

TEST_F(PrintRoutes, TheCommandLineTakesTrainsPerSheetFromTheConfiguration)
{
    QByteArray ini = ReadFileBytes(Config);
    // If the copy does not hold "MaxTrainsPerPrint=40", replace changes nothing and the expected
    // sheet count below fails.
    ini.replace("MaxTrainsPerPrint=40", "MaxTrainsPerPrint=5");
    WriteFile(Dir, QStringLiteral("Kantorix.ini"), ini);
    const TCliRun run = Print({QStringLiteral("--pdf"), Dir.filePath(QStringLiteral("plakat.pdf"))});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // 45 trains, five on each sheet.
    EXPECT_TRUE(run.Out.contains("ohne Gleisnummer: 9 Blatt, 5 Züge je Blatt")) << run.Out.constData();
}

// The sample's track twice, as "Gleis 5" and "Gleis 7", with a showcase
// order that puts both on the collective poster, 7 first.
TEST_F(PrintRoutes, TheCollectivePosterTakesItsTracksFromTheShowcaseOrder)
{
    if (PdfToText.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString transfer = Dir.filePath(QStringLiteral("bahnhof.xml"));
    // The sample is turned into a transfer file first, so its text can be edited before printing.
    ASSERT_EQ(RunCli({QStringLiteral("--config"), Config, QStringLiteral("convert"), Sample, transfer}).ExitCode, 0);
    QByteArray xml = ReadFileBytes(transfer);
    // The first track element: 8 is the length of "</TRACK>", and indexOf gives -1 when no track
    // is found.
    const qsizetype begin = xml.indexOf("<TRACK>"), end = xml.indexOf("</TRACK>") + 8;
    ASSERT_GT(begin, 0);
    QByteArray track = xml.mid(begin, end - begin);
    QByteArray second = track;
    track.replace("<No>ohne Gleisnummer</No>", "<No>Gleis 5</No>");
    second.replace("<No>ohne Gleisnummer</No>", "<No>Gleis 7</No>");
    // The one track is replaced by two copies named "Gleis 5" and "Gleis 7".
    xml.replace(begin, end - begin, track + "\n    " + second);
    auto row = [](const char *gleis, const char *complete) {
        return QByteArray("<ShowcaseRows><Gleis>") + gleis + "</Gleis><CompleteTrack>" + complete
            + "</CompleteTrack></ShowcaseRows>";
    };
    xml.replace("<OrderRangeFrom/>", "<OrderRangeFrom>13.12.2026</OrderRangeFrom>");
    xml.replace("<OrderRangeTo/>", "<OrderRangeTo>12.12.2027</OrderRangeTo>");
    // Rows for a track 9 that does not exist, for 7, and twice for 5 with different CompleteTrack
    // values; the output must list 7 then 5 and nothing for 9.
    xml.replace("</OrderOccasion>", "</OrderOccasion>" + row("9", "1") + row("7", "1") + row("5", "0") + row("5", "1"));
    WriteFile(Dir, QStringLiteral("bahnhof.xml"), xml);

    const QString pdf = Dir.filePath(QStringLiteral("sammel.pdf"));
    const TCliRun run = RunCli({QStringLiteral("--config"), Config, QStringLiteral("print"), transfer,
                                QStringLiteral("--collective"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.startsWith("Gleis 7, Gleis 5: ")) << run.Out.constData();
    const TCliRun text = RunProgram(PdfToText, {pdf, QStringLiteral("-")});
    // The range filled into the empty elements above must appear in the poster's text.
    EXPECT_TRUE(text.Out.contains("13.12.2026 - 12.12.2027"));
}

// A malformed option: the name names the test, and the option and value are passed as given.
struct TBadOption {
    const char *Name;
    const char *Option;
    const char *Value;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TBadOption &Case, std::ostream *Out) { *Out << Case.Name; }

class PrintRuleOptions : public PrintRoutes, public ::testing::WithParamInterface<TBadOption> { };

// A bad value must end with exit code 2 and the usage text on stderr, before any PDF file is
// created.
TEST_P(PrintRuleOptions, AMalformedValueIsAUsageError)
{
    const QString pdf = Dir.filePath(QStringLiteral("plakat.pdf"));
    const TCliRun run = Print(
        {QString::fromLatin1(GetParam().Option), QString::fromUtf8(GetParam().Value), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Verwendung")));
    EXPECT_FALSE(QFile::exists(pdf));
}

// Zero rows and zero scale count as malformed as well as values that are not numbers, a sheet
// without height and a negative size.
INSTANTIATE_TEST_SUITE_P(Cases, PrintRuleOptions,
                         ::testing::Values(TBadOption{"ZeroRows", "--rows", "0"},
                                           TBadOption{"RowsNoNumber", "--rows", "viele"},
                                           TBadOption{"SheetWithoutHeight", "--sheet", "1000"},
                                           TBadOption{"SheetNegative", "--sheet", "-1000x1400"},
                                           TBadOption{"ScaleNoNumber", "--scale", "groß"},
                                           TBadOption{"ScaleZero", "--scale", "0"}),
                         [](const ::testing::TestParamInfo<TBadOption> &info) { return std::string(info.param.Name); });

TEST_F(PrintRoutes, AScaleGivenOnTheCommandLineIsTaken)
{
    const TCliRun run =
        Print({QStringLiteral("--scale"), QStringLiteral("80"), QStringLiteral("--sheet"), QStringLiteral("1000x1400"),
               QStringLiteral("--pdf"), Dir.filePath(QStringLiteral("p.pdf"))});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The scale given is printed back with two decimals, so 80 appears as "80.00".
    EXPECT_TRUE(run.Out.contains("Maßstab 80.00 %")) << run.Out.constData();
}

} // namespace
