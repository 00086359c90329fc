// tavolex-cli print --cmyk: the print shop PDF carries the configured CMYK
// values in DeviceCMYK, black text on the black plate alone, and a CMYK
// output intent; the default PDF stays RGB.
#include "clirun.h"

#include "print/pdfxcheck.h"

// qpdf reads this macro in its headers to choose how far PointerHolder gives way to
// std::shared_ptr, so it must be defined before the first qpdf include; the stream data below is
// held as std::shared_ptr<Buffer>.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace {

// The colour operators of every page's content: operator and its operands.
struct TColorOp {
    std::string Op;
    // Only the numeric operands, in their order; operands that are names are not kept, they only
    // set Named.
    std::vector<double> Operands;
    bool Named = false; // an operand was a name (colour space or pattern)
};

// qpdf hands every object of a content stream to handleObject in stream order, so the operands of
// an operator arrive before the operator itself; one instance collects the colour operators of all
// pages it is passed to.
class TColorOps : public QPDFObjectHandle::ParserCallbacks {
public:
    void handleObject(QPDFObjectHandle object) override
    {
        // An operand is held until its operator arrives, because only then is it known whether it
        // belongs to a colour operator.
        if (!object.isOperator()) {
            Pending.push_back(object);
            return;
        }
        // The fill and stroke operators that set a colour or a colour space: grey, RGB, CMYK, and
        // the generic ones whose meaning depends on the current colour space.
        static const std::vector<std::string> colour = {"rg", "RG",  "g",  "G",   "k",  "K",
                                                        "sc", "scn", "SC", "SCN", "cs", "CS"};
        const std::string op = object.getOperatorValue();
        if (std::find(colour.begin(), colour.end(), op) != colour.end()) {
            TColorOp entry{op, {}, false};
            // For example, "0 0.2 1 0 k" gives Op "k" with Operands {0, 0.2, 1, 0} and Named
            // false, while "/CS0 cs" gives Op "cs" with no operands and Named true.
            for (QPDFObjectHandle &operand : Pending) {
                if (operand.isNumber())
                    entry.Operands.push_back(operand.getNumericValue());
                else
                    entry.Named = true;
            }
            Ops.push_back(entry);
        }
        // Cleared after every operator, colour or not, so that the operands of, say, "re" never
        // count toward the next colour operator.
        Pending.clear();
    }
    // Nothing is recorded at the end of a stream; operands left without an operator are dropped at
    // the next Clear.
    void handleEOF() override { }
    // Grows across every page passed to this object; it is never cleared.
    std::vector<TColorOp> Ops;

private:
    std::vector<QPDFObjectHandle> Pending;
};

class CmykPrint : public ::testing::Test {
protected:
    // The configuration and DS100.csv are copied into the temporary directory next to each other,
    // and Config keeps the path that --config receives. The sample stays in examples and is only
    // read.
    void SetUp() override
    {
        Config =
            WriteFile(Dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
        WriteFile(Dir, QStringLiteral("DS100.csv"), ReadFileBytes(ResourcePath(QStringLiteral("DS100.csv"))));
        Sample = ExamplePath(QStringLiteral("karlsruhe-hbf.csv"));
    }
    // Prepends the one-track poster of the track "ohne Gleisnummer"; PrintPoster leaves the choice
    // of poster to the caller.
    TCliRun Print(const QStringList &arguments)
    {
        return PrintPoster(QStringList{QStringLiteral("--track"), QStringLiteral("ohne Gleisnummer")} + arguments);
    }
    TCliRun PrintPoster(const QStringList &arguments)
    {
        // The program option --config must come before the command, then the input file, then the
        // command's options.
        return RunCli(QStringList{QStringLiteral("--config"), Config, QStringLiteral("print"), Sample} + arguments);
    }
    // The colour operators of all pages are returned as one list in page order. qpdf throws if the
    // file cannot be read, and gtest reports that as a failure of the test.
    static std::vector<TColorOp> ColorOps(const QString &pdfPath)
    {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(pdfPath).constData());
        TColorOps ops;
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages())
            page.parseContents(&ops);
        return ops.Ops;
    }
    // A new fixture, and with it a new empty directory, is made for each test, so files written by
    // one test never reach another.
    QTemporaryDir Dir;
    QString Config, Sample;
};

TEST_F(CmykPrint, NoThreeComponentColourRemainsAndTheOutputIntentIsEmbedded)
{
    const QString pdf = Dir.filePath(QStringLiteral("druckerei.pdf"));
    const TCliRun run = Print({QStringLiteral("--cmyk"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();

    // In the print shop file no colour may be given as RGB or through a named colour space. A
    // generic sc/scn/SC/SCN with three operands would be an RGB value set in some other space.
    const std::vector<TColorOp> ops = ColorOps(pdf);
    int cmykFills = 0;
    for (const TColorOp &op : ops) {
        EXPECT_NE(op.Op, "rg");
        EXPECT_NE(op.Op, "RG");
        EXPECT_NE(op.Op, "cs") << "colour space set by name";
        EXPECT_NE(op.Op, "CS") << "colour space set by name";
        if (op.Op == "sc" || op.Op == "scn" || op.Op == "SC" || op.Op == "SCN") {
            EXPECT_NE(op.Operands.size(), 3u) << op.Op;
        }
        // Only CMYK fills with "k" are counted, each adding 1 through the bool. More than 1000
        // shows that the poster's colours actually go through DeviceCMYK and not through just a
        // few operators.
        cmykFills += op.Op == "k" && op.Operands.size() == 4;
    }
    EXPECT_GT(cmykFills, 1000);

    QPDF doc;
    doc.processFile(QFile::encodeName(pdf).constData());
    // The output intent sits in the document catalog; PDF/X expects exactly one of the GTS_PDFX
    // kind.
    QPDFObjectHandle intents = doc.getRoot().getKey("/OutputIntents");
    ASSERT_TRUE(intents.isArray());
    ASSERT_EQ(intents.getArrayNItems(), 1);
    QPDFObjectHandle intent = intents.getArrayItem(0);
    EXPECT_EQ(intent.getKey("/S").getName(), "/GTS_PDFX");
    QPDFObjectHandle profile = intent.getKey("/DestOutputProfile");
    ASSERT_TRUE(profile.isStream());
    // /N is the number of colour components of the ICC profile: 4 for CMYK.
    EXPECT_EQ(profile.getDict().getKey("/N").getIntValue(), 4);
    std::shared_ptr<Buffer> icc = profile.getStreamData(qpdf_dl_generalized);
    // An ICC header is 128 bytes long, so the size check makes the read of bytes 16 to 19 below
    // safe. Those bytes hold the data colour space signature, which is "CMYK" for a CMYK profile.
    ASSERT_GT(icc->getSize(), 128u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(icc->getBuffer()) + 16, 4), "CMYK");
    // PDF/X-3 names its version in the document information dictionary of the trailer.
    EXPECT_EQ(doc.getTrailer().getKey("/Info").getKey("/GTS_PDFXVersion").getUTF8Value(), "PDF/X-3:2003");
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(doc).getAllPages())
        EXPECT_TRUE(page.getObjectHandle().getKey("/TrimBox").isRectangle());

    // The office PDF stays as it was: RGB, no output intent.
    const QString office = Dir.filePath(QStringLiteral("buero.pdf"));
    // The same poster printed without --cmyk; at least one colour operator with three operands
    // shows that RGB is still used there.
    ASSERT_EQ(Print({QStringLiteral("--pdf"), office}).ExitCode, 0);
    QPDF rgb;
    rgb.processFile(QFile::encodeName(office).constData());
    EXPECT_FALSE(rgb.getRoot().hasKey("/OutputIntents"));
    bool threeComponents = false;
    for (const TColorOp &op : ColorOps(office))
        threeComponents |= op.Operands.size() == 3;
    EXPECT_TRUE(threeComponents);
}

// Ink of one plate of Ghostscript's separations in percent: the plates are
// grey pictures with white for no ink.
struct TPlates {
    QImage Cyan, Magenta, Yellow, Black;
    // Converts mm to pixel positions; at 40 dpi it is 40 / 25.4, about 1.575 pixels per mm.
    double DotsPerMm = 0;

    // White (grey 255) gives 0 percent and black (grey 0) gives 100; for example, grey 51 gives
    // 204 / 2.55 = 80 percent.
    static double Ink(const QImage &plate, int x, int y) { return (255 - qGray(plate.pixel(x, y))) / 2.55; }

    // The most frequent ink of each plate inside a rectangle in mm, its
    // border left out (edges are blended).
    QList<double> Mode(const QRectF &mm) const
    {
        QList<double> result;
        for (const QImage *plate : {&Cyan, &Magenta, &Yellow, &Black}) {
            QMap<int, int> counts;
            // Two pixels are left out on each side. For a rectangle from 10 to 30 mm at 1.575
            // pixels per mm, rows run from int(15.75) + 2 = 17 to int(47.24) - 2 = 45, with 45
            // excluded.
            for (int y = int(mm.top() * DotsPerMm) + 2; y < int(mm.bottom() * DotsPerMm) - 2; ++y)
                for (int x = int(mm.left() * DotsPerMm) + 2; x < int(mm.right() * DotsPerMm) - 2; ++x)
                    ++counts[qRound(Ink(*plate, x, y))];
            int best = -1, bestCount = 0;
            // QMap iterates its keys in ascending order and only a strictly greater count replaces
            // the current best, so on a tie the smaller ink wins.
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                if (it.value() > bestCount) {
                    best = it.key();
                    bestCount = it.value();
                }
            // Stays -1 when the rectangle is too small to leave any pixel inside the trimmed
            // border.
            result.append(best);
        }
        return result;
    }
    // The most ink of each plate inside a rectangle in mm.
    QList<double> Max(const QRectF &mm) const
    {
        QList<double> result;
        for (const QImage *plate : {&Cyan, &Magenta, &Yellow, &Black}) {
            double most = 0;
            // Unlike Mode, the border is kept, so a single dark pixel anywhere in the rectangle
            // counts. This lets the text check see any ink on a colour plate.
            for (int y = int(mm.top() * DotsPerMm); y < int(mm.bottom() * DotsPerMm); ++y)
                for (int x = int(mm.left() * DotsPerMm); x < int(mm.right() * DotsPerMm); ++x)
                    most = std::max(most, Ink(*plate, x, y));
            // Starts from 0, so an empty rectangle reports no ink.
            result.append(most);
        }
        return result;
    }
};

// The "rect" array is read as x, y, width and height. A missing key or a short array yields zeros,
// and so a null QRectF, which the asserts of the test catch.
QRectF RectOf(const QJsonObject &item)
{
    const QJsonArray r = item[QStringLiteral("rect")].toArray();
    return QRectF(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble());
}

TEST_F(CmykPrint, SeparatedPlatesShowBlackTextOnKAloneAndTheConfiguredClassInks)
{
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    // Separating the plates needs Ghostscript; without it the test is skipped rather than failed.
    if (gs.isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    const QString pdf = Dir.filePath(QStringLiteral("druckerei.pdf"));
    const QString json = Dir.filePath(QStringLiteral("liste.json"));
    const TCliRun run =
        Print({QStringLiteral("--cmyk"), QStringLiteral("--pdf"), pdf, QStringLiteral("--display-list"), json});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();

    // A low resolution keeps the plates small. At this resolution the two pixels that Mode trims
    // are about 1.3 mm.
    const int dpi = 40;
    // The tiffsep device writes one grey TIFF per colorant, named after the output file with the
    // colorant in parentheses, and here it renders the first page only.
    const TCliRun separated =
        RunProgram(gs,
                   {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                    QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=tiffsep"), QStringLiteral("-r%1").arg(dpi),
                    QStringLiteral("-dFirstPage=1"), QStringLiteral("-dLastPage=1"),
                    QStringLiteral("-sOutputFile=") + Dir.filePath(QStringLiteral("sep.tif")), pdf});
    ASSERT_EQ(separated.ExitCode, 0) << separated.Err.toStdString();
    TPlates plates;
    plates.DotsPerMm = dpi / 25.4;
    plates.Cyan.load(Dir.filePath(QStringLiteral("sep(Cyan).tif")));
    plates.Magenta.load(Dir.filePath(QStringLiteral("sep(Magenta).tif")));
    plates.Yellow.load(Dir.filePath(QStringLiteral("sep(Yellow).tif")));
    plates.Black.load(Dir.filePath(QStringLiteral("sep(Black).tif")));
    // QImage::load leaves the image null when Qt has no TIFF image plugin.
    ASSERT_FALSE(plates.Cyan.isNull()) << "no TIFF reader for the plates";
    ASSERT_FALSE(plates.Black.isNull());

    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Items of the first sheet of the display list. Any key missing along the way yields an empty
    // array, so the loop finds nothing and the asserts below fail.
    const QJsonArray items = QJsonDocument::fromJson(file.readAll())
                                 .object()[QStringLiteral("sheets")]
                                 .toArray()[0]
                                 .toObject()[QStringLiteral("items")]
                                 .toArray();
    QRectF heading, firstClass, secondClass;
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        const QString name = item[QStringLiteral("name")].toString();
        const QString brush = item[QStringLiteral("brush")].toString();
        if (name == QLatin1String("QRLabel1"))
            heading = RectOf(item);
        // Long wagons, wide enough to find the fill between the pictograms.
        if (name == QLatin1String("wagonBody") && RectOf(item).width() > 20) {
            if (brush == QLatin1String("#ffcc00") && firstClass.isNull())
                firstClass = RectOf(item);
            if (brush == QLatin1String("#66ffff") && secondClass.isNull())
                secondClass = RectOf(item);
        }
    }
    ASSERT_FALSE(heading.isNull());
    ASSERT_FALSE(firstClass.isNull());
    ASSERT_FALSE(secondClass.isNull());

    // "Wagenreihungsplan": full black on K, nothing on the colour plates.
    const QList<double> text = plates.Max(heading);
    EXPECT_EQ(text[0], 0);
    EXPECT_EQ(text[1], 0);
    EXPECT_EQ(text[2], 0);
    // Above 99 rather than 100 leaves room for rounding of the grey level on the black plate.
    EXPECT_GT(text[3], 99);

    // First class 0-20-100-0 and second class 60-0-0-0 as configured.
    const QList<double> first = plates.Mode(firstClass);
    const QList<double> second = plates.Mode(secondClass);
    const QList<double> firstExpected{0, 20, 100, 0}, secondExpected{60, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        // The tolerance of 1 percent covers the step between grey levels of the plates.
        EXPECT_NEAR(first[i], firstExpected[i], 1) << "plate " << i;
        EXPECT_NEAR(second[i], secondExpected[i], 1) << "plate " << i;
    }
}

TEST_F(CmykPrint, ColoursWithoutConfiguredValueAreNamed)
{
    const QString pdf = Dir.filePath(QStringLiteral("druckerei.pdf"));
    const TCliRun run = Print({QStringLiteral("--cmyk"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The grey line at the right end of each row is drawn in a fixed grey.
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Farbe ohne CMYK-Wert der Konfiguration, umgerechnet: #808080")))
        << run.Err.toStdString();
    // No colour reported as lacking a CMYK value may be pure black.
    EXPECT_FALSE(run.Err.contains(QStringLiteral("#000000")));
}

// A route the print shop file is written by.
struct TRouteCase {
    const char *Name;
    QStringList Arguments;
    // When true, --ps is added to the arguments and a PostScript file is expected next to the PDF.
    bool PostScript; // the PostScript with the banner beside it
};

// gtest uses this overload to print a failing parameter by its name instead of as a dump of its
// bytes.
void PrintTo(const TRouteCase &c, std::ostream *os)
{
    *os << c.Name;
}

class CmykRoute : public CmykPrint, public ::testing::WithParamInterface<TRouteCase> { };

TEST_P(CmykRoute, TwoProcessColoursOfOneScreenColourStayApart)
{
    // Night trains in a deeper blue than EuroNight: both show as 0-0-179 on
    // screen.
    QByteArray ini = ReadFileBytes(Config);
    // Both night train types must start out with the same value, so that only the edit below makes
    // them differ.
    ASSERT_TRUE(ini.contains("CMYK_TRAINTYPE_NJ=100-80-0-30"));
    ASSERT_TRUE(ini.contains("CMYK_TRAINTYPE_EN=100-80-0-30"));
    ini.replace("CMYK_TRAINTYPE_NJ=100-80-0-30", "CMYK_TRAINTYPE_NJ=100-90-0-30");
    // Overwrites the configuration at the path that Config already holds, since the file name is
    // the same.
    WriteFile(Dir, QStringLiteral("Kantorix.ini"), ini);
    const QString pdf = Dir.filePath(QStringLiteral("druckerei.pdf"));
    const QString postScript = Dir.filePath(QStringLiteral("plakat.ps"));
    // Route options come first, then --cmyk and --pdf; Print adds the track in front of them all.
    QStringList arguments = GetParam().Arguments + QStringList{QStringLiteral("--cmyk"), QStringLiteral("--pdf"), pdf};
    if (GetParam().PostScript)
        arguments << QStringLiteral("--ps") << postScript;
    const TCliRun run = Print(arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The PostScript file must exist exactly when --ps was given.
    EXPECT_EQ(QFile::exists(postScript), GetParam().PostScript);
    int deeper = 0, lighter = 0;
    for (const TColorOp &op : ColorOps(pdf)) {
        if (op.Op != "k" || op.Operands.size() != 4)
            continue;
        // PDF colour operands are fractions of 1: 100-90-0-30 becomes {1, 0.9, 0, 0.3} and
        // 100-80-0-30 becomes {1, 0.8, 0, 0.3}.
        deeper += op.Operands == std::vector<double>{1, 0.9, 0, 0.3};
        lighter += op.Operands == std::vector<double>{1, 0.8, 0, 0.3};
    }
    // Each train's type and numbers in its own value.
    EXPECT_GT(deeper, 0);
    EXPECT_GT(lighter, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Routes, CmykRoute,
    ::testing::Values(
        TRouteCase{"Poster", {}, false},
        TRouteCase{"PosterWithBanner", {QStringLiteral("--banner"), ExamplePath(QStringLiteral("banner.eps"))}, false},
        TRouteCase{"PosterWithBannerAndPostScript",
                   {QStringLiteral("--banner"), ExamplePath(QStringLiteral("banner.eps"))},
                   true}),
    [](const ::testing::TestParamInfo<TRouteCase> &info) { return std::string(info.param.Name); });

// A poster the print shop file is made of.
struct TPosterCase {
    const char *Name;
    QStringList Arguments;
    // From a transfer file whose track is "Gleis 5" (the collective poster).
    bool AsGleis5 = false;
};

void PrintTo(const TPosterCase &c, std::ostream *os)
{
    *os << c.Name;
}

class CmykPoster : public CmykPrint, public ::testing::WithParamInterface<TPosterCase> { };

TEST_P(CmykPoster, PassesThePdfX3RulesOfAPrintShop)
{
    if (GetParam().AsGleis5) {
        // convert writes a transfer file of the sample. Its track is renamed "Gleis 5" so that
        // --collective-track 5 of the Collective case finds it.
        const QString transfer = Dir.filePath(QStringLiteral("bahnhof.xml"));
        ASSERT_EQ(RunCli({QStringLiteral("--config"), Config, QStringLiteral("convert"), Sample, transfer}).ExitCode,
                  0);
        QByteArray xml = ReadFileBytes(transfer);
        xml.replace("<No>ohne Gleisnummer</No>", "<No>Gleis 5</No>");
        WriteFile(Dir, QStringLiteral("bahnhof.xml"), xml);
        // Replacing the sample only affects this test, since each test gets a fresh fixture.
        Sample = transfer;
    }
    const QString pdf = Dir.filePath(QStringLiteral("druckerei.pdf"));
    // PrintPoster is used and not Print, because each case brings its own poster options.
    const TCliRun run =
        PrintPoster(GetParam().Arguments + QStringList{QStringLiteral("--cmyk"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    QPDF doc;
    doc.processFile(QFile::encodeName(pdf).constData());
    // The test expects an empty text from CheckPdfX3; gtest prints any other text on failure.
    EXPECT_EQ(CheckPdfX3(doc).toStdString(), "");
    // FOGRA39 is the printing condition that the output intent is expected to name.
    EXPECT_EQ(
        doc.getRoot().getKey("/OutputIntents").getArrayItem(0).getKey("/OutputConditionIdentifier").getUTF8Value(),
        "FOGRA39");
}

INSTANTIATE_TEST_SUITE_P(
    Posters, CmykPoster,
    ::testing::Values(
        TPosterCase{"OneTrack", {QStringLiteral("--track"), QStringLiteral("ohne Gleisnummer")}},
        TPosterCase{"Collective",
                    {QStringLiteral("--collective"), QStringLiteral("--collective-track"), QStringLiteral("5")},
                    true},
        // The banner route, its banner in CMYK, the legend in two languages.
        TPosterCase{"BannerWithEnglishLegend",
                    {QStringLiteral("--track"), QStringLiteral("ohne Gleisnummer"), QStringLiteral("--banner"),
                     ExamplePath(QStringLiteral("banner.eps")), QStringLiteral("--legende"), QStringLiteral("2")}}),
    [](const ::testing::TestParamInfo<TPosterCase> &info) { return std::string(info.param.Name); });

} // namespace
