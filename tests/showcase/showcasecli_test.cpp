// The export of the sample's showcase order through tavolex-cli, and how a
// browser shows it.
#include "showcasefixture.h"

#include "config/configuration.h"
#include "model/ovmain.h"
#include "testsupport.h"
#include "transfer/xmldata.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Returns the exit code, or -1 when the program does not finish within 120000 ms (two minutes) or
// does not exit normally. Standard error is read only after the process finishes and only when err
// is given, so a timeout leaves err untouched.
int RunProgram(const QString &program, const QStringList &arguments, QString *err = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return -1;
    if (err)
        *err = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The path is built at compile time from TAVOLEX_RUNTIME_DIR.
const QString Cli = QStringLiteral(TAVOLEX_RUNTIME_DIR "/tavolex-cli");
const QString Sample =
    QDir(TestDataPath(QStringLiteral("../../examples"))).absoluteFilePath(QStringLiteral("karlsruhe-hbf.csv"));

} // namespace

class ShowcaseCliTest : public TShowcaseFixture {
protected:
    // The sample converted to a transfer file whose order gets a period and rows.
    QString SampleWithOrder()
    {
        // Converts the sample CSV to a transfer file with the CLI, then loads it with a copy of
        // the ini placed in Dir. It adds a period, an occasion and four rows to its showcase order
        // and writes the result back to the same XML path. If the loaded data has no showcase
        // order, it returns an empty string, which the callers assert against.
        const QString xml = Dir.filePath(QStringLiteral("karlsruhe.xml"));
        QString err;
        EXPECT_EQ(RunProgram(Cli, {QStringLiteral("convert"), Sample, xml}, &err), 0) << err.toStdString();
        WriteFile(Dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
        TOVMain main(Dir.filePath(QStringLiteral("Kantorix.ini")));
        main.GetVersion();
        LoadConfiguration(main);
        EXPECT_TRUE(LoadDataSetFile(main, xml));
        EXPECT_TRUE(main.DataSet.ShowCase);
        if (!main.DataSet.ShowCase)
            return {};
        TOVShowCase &order = *main.DataSet.ShowCase;
        order.OrderRangeFrom = QStringLiteral("15.12.2024");
        order.OrderRangeTo = QStringLiteral("13.12.2025");
        order.OrderOccasion = QStringLiteral("Umbau Bahnsteig");
        // "Gl. 5" is flagged as complete track, so the export lists it on the collective poster
        // table.
        TOVShowCaseRows five = Row(QStringLiteral("Gl. 5"), 2);
        five.CompleteTrack = true;
        TOVShowCaseRows one = Row(QStringLiteral("1"));
        one.CompleteTrack = true;
        one.Material = QStringLiteral("Banner");
        one.Language = QStringLiteral("DE/EN");
        for (const TOVShowCaseRows &row : {five, Row(QStringLiteral("0"), 3), one, Row(QStringLiteral("2"))})
            order.AddRow(row);
        TOVXML_Data writer(main, xml, Dir.path());
        EXPECT_TRUE(writer.Write(main.DataSet));
        return xml;
    }
    // Holds the converted XML, the ini, the outputs and the browser profile. It is removed with
    // the test object.
    QTemporaryDir Dir;
};

TEST_F(ShowcaseCliTest, ExportsTheOrderOfATransferFile)
{
    const QString xml = SampleWithOrder();
    ASSERT_FALSE(xml.isEmpty());
    const QString html = Dir.filePath(QStringLiteral("order.html"));
    QString err;
    ASSERT_EQ(RunProgram(Cli, {QStringLiteral("showcase"), xml, QStringLiteral("--html"), html}, &err), 0)
        << err.toStdString();
    const QString text = QString::fromUtf8(ReadFileBytes(html));
    EXPECT_TRUE(text.contains(QStringLiteral("Karlsruhe Hbf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Umbau Bahnsteig")));
    EXPECT_EQ(text.count(QStringLiteral("<table")), 3);
    // Tracks on the collective poster, "Gl. 5" among them.
    EXPECT_TRUE(text.contains(QStringLiteral("<td style=\"text-align:center;\">Gl. 5</td></tr></table>")));
}

// The CSV sample has no showcase order, so the command exits with 1 and names the problem on
// stderr. Without --html and a path, it exits with 2.
TEST_F(ShowcaseCliTest, FileWithoutOrderOrWithoutArgumentsFails)
{
    QString err;
    EXPECT_EQ(RunProgram(Cli,
                         {QStringLiteral("showcase"), Sample, QStringLiteral("--html"),
                          Dir.filePath(QStringLiteral("x.html"))},
                         &err),
              1);
    EXPECT_TRUE(err.contains(QStringLiteral("Die Datei enthält keine Vitrinenangabe."))) << err.toStdString();
    EXPECT_EQ(RunProgram(Cli, {QStringLiteral("showcase"), Sample}), 2);
}

// Loads the export in headless Chromium and keeps its screenshot: the tables
// below "Bestellart:" must be drawn, so the lower part of the page is not blank.
TEST_F(ShowcaseCliTest, BrowserShowsTheWholeOrder)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty())
        GTEST_SKIP() << "chromium is not installed (Debian package chromium); the screenshot test is skipped";
    const QString xml = SampleWithOrder();
    ASSERT_FALSE(xml.isEmpty());
    const QString html = Dir.filePath(QStringLiteral("order.html"));
    ASSERT_EQ(RunProgram(Cli, {QStringLiteral("showcase"), xml, QStringLiteral("--html"), html}), 0);
    const QString png = Dir.filePath(QStringLiteral("order.png"));
    QString err;
    // The browser's exit code is ignored. Success is judged only by whether the screenshot loads,
    // with stderr printed if it does not. The profile directory is kept inside Dir.
    RunProgram(chromium,
               {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                QStringLiteral("--hide-scrollbars"),
                QStringLiteral("--user-data-dir=") + Dir.filePath(QStringLiteral("profile")),
                QStringLiteral("--window-size=1200,900"), QStringLiteral("--screenshot=") + png,
                QUrl::fromLocalFile(html).toString()},
               &err);
    QImage shot(png);
    ASSERT_FALSE(shot.isNull()) << err.toStdString();
    // Dark pixels in the lower half: the tables' borders and texts.
    int dark = 0;
    // Scans from one third of the height down and every second column. With the 1200x900 window
    // that is 600 rows times 600 columns, or 360000 pixels, of which more than 500 must have a
    // gray value below 128.
    for (int y = shot.height() / 3; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); x += 2)
            dark += qGray(shot.pixel(x, y)) < 128;
    EXPECT_GT(dark, 500);
    // Set TAVOLEX_KEEP_SCREENSHOT to a path to keep a copy of the image. QFile::copy does not
    // overwrite a file that already exists there.
    const QString keep = qEnvironmentVariable("TAVOLEX_KEEP_SCREENSHOT");
    if (!keep.isEmpty())
        QFile::copy(png, keep);
}
