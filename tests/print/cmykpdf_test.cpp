// The CMYK values the print shop PDF gives each colour of the poster: the
// process colour a drawn colour carries, else the configured value of its
// screen colour, else a conversion that is named.
#include "print/cmykpdf.h"
#include "print/unconfiguredcolors.h"

#include "model/inifile.h"
#include "model/ovmain.h"
#include "print/printcondition.h"
#include "testsupport.h"

// The qpdf headers read this macro to decide how much of their older PointerHolder interface they
// still offer. It must be defined before they are included.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Writes the ini file with one [CMYK_RGB_COLORS] section and CRLF line ends. Callers pass the
// section's lines, with ColorType first.
QString Ini(QTemporaryDir &dir, const QByteArray &colors)
{
    return WriteFile(dir, QStringLiteral("Kantorix.ini"), "[CMYK_RGB_COLORS]\r\n" + colors);
}

// One palette row holds the ini lines, the screen colour to look up, whether it must be found, and
// the CMYK value expected when it is.
struct TPaletteCase {
    const char *Name;
    QByteArray Colors;
    TColor Rgb;
    bool Found;
    TCmyk Cmyk;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TPaletteCase &Case, std::ostream *Out) { *Out << Case.Name; }

class CmykPalette : public ::testing::TestWithParam<TPaletteCase> { };

TEST_P(CmykPalette, GivesTheConfiguredValueOfAScreenColour)
{
    const TPaletteCase &c = GetParam();
    QTemporaryDir dir;
    const TIniFile ini(Ini(dir, c.Colors));
    const TCmykPalette palette = TCmykPalette::FromConfiguration(ini);
    TCmyk cmyk;
    // The value is compared only when Lookup reports that it found one.
    ASSERT_EQ(palette.Lookup(c.Rgb, &cmyk), c.Found);
    if (c.Found) {
        EXPECT_EQ(cmyk, c.Cmyk);
    }
}

// Values are C-M-Y-K percentages joined by '-'. 0-20-100-0 is paired with the screen colour
// 255-204-0, since 255 × (1 − 0.20) = 204 for green. Two values joined by " / " make a two-colour
// class, and its second half is found under its own screen colour.
INSTANTIATE_TEST_SUITE_P(
    Cases, CmykPalette,
    ::testing::Values(TPaletteCase{"ClassColour",
                                   "ColorType=CMYK\r\nCMYK_WAGGONCLASS_1=0-20-100-0\r\n",
                                   RgbColor(255, 204, 0),
                                   true,
                                   {0, 20, 100, 0}},
                      TPaletteCase{"SecondHalfOfATwoColourClass",
                                   "ColorType=CMYK\r\nCMYK_WAGGONCLASS_4=0-20-100-0 / 0-100-100-0\r\n",
                                   RgbColor(255, 0, 0),
                                   true,
                                   {0, 100, 100, 0}},
                      TPaletteCase{"TrainTypeColour",
                                   "ColorType=CMYK\r\nCMYK_TRAINTYPE_NJ=100-80-0-30\r\n",
                                   RgbColor(0, 0, 179),
                                   true,
                                   {100, 80, 0, 30}},
                      // A rich black would put the text on four plates.
                      TPaletteCase{"BlackIsKAloneWhateverIsConfigured",
                                   "ColorType=CMYK\r\nCMYK_BLACK=60-40-40-100\r\n",
                                   RgbColor(0, 0, 0),
                                   true,
                                   {0, 0, 0, 100}},
                      TPaletteCase{"WhiteIsNoInk", "ColorType=CMYK\r\n", RgbColor(255, 255, 255), true, {0, 0, 0, 0}},
                      // Both convert to the same screen blue: the first in the file wins.
                      TPaletteCase{"FirstOfTwoValuesWithOneScreenColourWins",
                                   "ColorType=CMYK\r\nCMYK_NIGHTBLUE=100-80-0-30\r\nCMYK_TRAINTYPE_EN=100-90-0-30\r\n",
                                   RgbColor(0, 0, 179),
                                   true,
                                   {100, 80, 0, 30}},
                      TPaletteCase{"RgbConfigurationHasNoCmykValues",
                                   "ColorType=RGB\r\nCMYK_WAGGONCLASS_1=255-204-0\r\n",
                                   RgbColor(255, 204, 0),
                                   false,
                                   {}},
                      TPaletteCase{"MalformedEntryIsLeftOut",
                                   "ColorType=CMYK\r\nCMYK_WAGGONCLASS_1=0-20-100\r\n",
                                   RgbColor(255, 204, 0),
                                   false,
                                   {}}),
    [](const ::testing::TestParamInfo<TPaletteCase> &info) { return std::string(info.param.Name); });

TEST(CmykPalette, ColoursWithoutValueGoGreyOnBlackAloneAndOthersWithGreyRemoved)
{
    // 128 of 255 leaves about 50 % ink, all of it on K. Black is 100 % K.
    EXPECT_EQ(TCmykPalette::Converted(RgbColor(128, 128, 128)), (TCmyk{0, 0, 0, 50}));
    // For 250-120-8 below, K takes the smallest share, about 2 %. Each other ink is (1 −
    // channel/255 − K)/(1 − K): C is 0, M is (1 − 0.471 − 0.020)/0.980 ≈ 52 % and Y ≈ 97 %.
    EXPECT_EQ(TCmykPalette::Converted(RgbColor(0, 0, 0)), (TCmyk{0, 0, 0, 100}));
    // 250-120-8: the smallest share of ink (2 %) goes to K.
    EXPECT_EQ(TCmykPalette::Converted(RgbColor(250, 120, 8)), (TCmyk{0, 52, 97, 2}));
}

TEST(CmykPalette, ColoursWithoutConfiguredValueAreListedOnceForTheQuestion)
{
    QTemporaryDir dir;
    const TIniFile ini(Ini(dir, "ColorType=CMYK\r\nCMYK_WAGGONCLASS_1=0-20-100-0\r\n"));
    TDisplayList list;
    TDisplaySheet sheet;
    TDisplayItem fill;
    fill.Kind = TDisplayItem::TKind::Rect;
    fill.HasBrush = true;
    fill.Brush = RgbColor(255, 204, 0); // configured
    fill.HasPen = true;
    fill.Pen = RgbColor(128, 128, 128); // a fixed grey
    TDisplayItem text;
    text.Text = QStringLiteral("ICE 571");
    text.Font.Color = RgbColor(0, 0, 0); // black is always K alone
    TDisplayItem other = text;
    other.Font.Color = RgbColor(128, 128, 128); // named once only
    TDisplayItem carried = text;
    // Its screen colour has no configured value, but it carries its own.
    carried.Font.Color = TInk(RgbColor(0, 0, 179), TCmyk{100, 90, 0, 30});
    // With two sheets of the same items, the grey appears four times (pen and text on each sheet)
    // but is named only once. Black, the configured yellow and the carried blue are not named at
    // all.
    sheet.Items = {fill, text, other, carried};
    list.Sheets = {sheet, sheet};
    // The colour is written as #RRGGBB, and 128 is 80 in hex.
    EXPECT_EQ(UnconfiguredColorWarnings(list, TCmykPalette::FromConfiguration(ini)),
              QStringList{QStringLiteral("Farbe ohne CMYK-Wert der Konfiguration, umgerechnet: #808080")});
}

TEST(CmykPalette, APdfWithoutProfileIsRefused)
{
    QTemporaryDir dir;
    // The settings are defaults and the input path was never written. The outcome must fail with
    // an error text and must leave no output file.
    const TCmykOutcome outcome = ConvertPdfToCmyk(
        dir.filePath(QStringLiteral("a.pdf")), dir.filePath(QStringLiteral("b.pdf")), TPrintShopSettings(), QString());
    EXPECT_FALSE(outcome.Ok);
    EXPECT_FALSE(outcome.Error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("b.pdf"))));
}

// Key names the configured entry, and Second asks for the second half of a two-colour value.
// Expected is the CMYK value the ink must carry, or none.
struct TInkCase {
    const char *Name;
    QByteArray Colors;
    const char *Key;
    bool Second;
    TColor Screen;
    std::optional<TCmyk> Expected;
};

void PrintTo(const TInkCase &c, std::ostream *os)
{
    *os << c.Name;
}

class CmykInk : public ::testing::TestWithParam<TInkCase> { };

TEST_P(CmykInk, CarriesTheValueConfiguredForTheKey)
{
    const TInkCase &c = GetParam();
    QTemporaryDir dir;
    const TIniFile ini(Ini(dir, c.Colors));
    // Ink always keeps the given screen colour. It adds the key's CMYK value only when that value
    // shows as this screen colour.
    const TInk ink = TCmykPalette::FromConfiguration(ini).Ink(QString::fromLatin1(c.Key), c.Screen, c.Second);
    EXPECT_EQ(ink.Screen, c.Screen);
    EXPECT_EQ(ink.Cmyk, c.Expected);
}

// Key lookup ignores letter case. For a one-colour key, Second gives its only value. An RGB
// configuration carries nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CmykInk,
    ::testing::Values(
        // Both show as 0-0-179 on screen; each key keeps its own value.
        TInkCase{"TrainTypeOfDeeperMagenta",
                 "ColorType=CMYK\r\nCMYK_TRAINTYPE_EN=100-80-0-30\r\nCMYK_TRAINTYPE_NJ=100-90-0-30\r\n",
                 "CMYK_TRAINTYPE_NJ", false, RgbColor(0, 0, 179), TCmyk{100, 90, 0, 30}},
        TInkCase{"KeyInOtherCase", "ColorType=CMYK\r\nCMYK_TRAINTYPE_NJ=100-90-0-30\r\n", "cmyk_traintype_nj", false,
                 RgbColor(0, 0, 179), TCmyk{100, 90, 0, 30}},
        TInkCase{"SecondHalfOfATwoColourClass", "ColorType=CMYK\r\nCMYK_WAGGONCLASS_4=0-20-100-0 / 0-100-100-0\r\n",
                 "CMYK_WAGGONCLASS_4", true, RgbColor(255, 0, 0), TCmyk{0, 100, 100, 0}},
        TInkCase{"SecondOfAOneColourKeyIsItsValue", "ColorType=CMYK\r\nCMYK_WAGGONCLASS_1=0-20-100-0\r\n",
                 "CMYK_WAGGONCLASS_1", true, RgbColor(255, 204, 0), TCmyk{0, 20, 100, 0}},
        // A screen colour the value does not show as (a grey of a missing
        // key, a configuration read since) carries nothing.
        TInkCase{"ScreenColourOfAnotherValue", "ColorType=CMYK\r\nCMYK_WAGGONCLASS_1=0-20-100-0\r\n",
                 "CMYK_WAGGONCLASS_1", false, RgbColor(128, 128, 128), std::nullopt},
        TInkCase{"RgbConfiguration", "ColorType=RGB\r\nCMYK_WAGGONCLASS_1=255-204-0\r\n", "CMYK_WAGGONCLASS_1", false,
                 RgbColor(255, 204, 0), std::nullopt}),
    [](const ::testing::TestParamInfo<TInkCase> &info) { return std::string(info.param.Name); });

// Joins the decoded content streams of all pages so a test can search them for colour operators.
// getBuffer hands over a new Buffer, which the unique_ptr frees.
std::string PageContents(const QString &path)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    std::string contents;
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        Pl_Buffer buffer("contents");
        page.pipeContents(&buffer);
        std::unique_ptr<Buffer> data(buffer.getBuffer());
        contents.append(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
    }
    return contents;
}

TEST(PrintShopFile, EachDrawnColourPrintsTheProcessColourItCarries)
{
    QTemporaryDir dir;
    const TIniFile ini(Ini(dir, "ColorType=CMYK\r\nCMYK_WAGGONCLASS_1=0-20-100-0\r\n"));
    TPrintShopSettings settings;
    settings.Palette = TCmykPalette::FromConfiguration(ini);
    // The print condition is read from the ini together with the folder named by
    // TAVOLEX_RUNTIME_DIR.
    settings.Condition = PrintConditionFor(ini, {QStringLiteral(TAVOLEX_RUNTIME_DIR)});
    struct TDrawn {
        TInk Ink;
        std::string Printed;
    };
    const TDrawn drawn[] = {
        // One screen blue, two process colours: neither takes the other's.
        {TInk(RgbColor(0, 0, 179), TCmyk{100, 90, 0, 30}), "1 0.9 0 0.3 k"},
        {TInk(RgbColor(0, 0, 179), TCmyk{100, 80, 0, 30}), "1 0.8 0 0.3 k"},
        // Carrying none: the configured value of the screen colour, else
        // converted (a grey on K alone).
        {TInk(RgbColor(255, 204, 0)), "0 0.2 1 0 k"},
        {TInk(RgbColor(128, 128, 128)), "0 0 0 0.5 k"},
    };
    // Each value must appear as a fill operator k, with percentages divided by 100. For example,
    // 0-20-100-0 becomes "0 0.2 1 0 k".
    TDisplayList list;
    list.PageWidth = TMm(100);
    list.PageHeight = TMm(100);
    TDisplaySheet sheet;
    // Four rectangles, each 15 high and 20 apart, so none overlaps another.
    for (int i = 0; i < 4; ++i) {
        TDisplayItem rect;
        rect.Kind = TDisplayItem::TKind::Rect;
        rect.Rect = QRectF(10, 10 + 20 * i, 80, 15);
        rect.HasBrush = true;
        rect.Brush = drawn[i].Ink;
        sheet.Items.append(rect);
    }
    list.Sheets = {sheet};
    const QString path = dir.filePath(QStringLiteral("druckerei.pdf"));
    const TCmykOutcome outcome = WriteCmykPdf(list, path, settings, QStringLiteral("Gleis 1"));
    ASSERT_TRUE(outcome.Ok) << outcome.Error.toStdString();
    const std::string contents = PageContents(path);
    // Only the presence of each operator is checked, not the order or which rectangle carries it.
    for (const TDrawn &d : drawn)
        EXPECT_NE(contents.find(d.Printed), std::string::npos) << d.Printed;
    // Only the colour that was converted is named.
    EXPECT_EQ(outcome.Unconfigured, QList<TColor>{RgbColor(128, 128, 128)});
}

// A screen PDF of one page per content, each with the colour spaces the
// painting library declares: RGB, grey and RGB patterns.
QString ScreenPdf(const QTemporaryDir &dir, const std::vector<std::string> &contents)
{
    // Starts from an empty document and adds one page per content. Every page declares the same
    // three spaces: CSp is DeviceRGB, CSpg is DeviceGray and PCSp is a pattern space over
    // DeviceRGB.
    QPDF pdf;
    pdf.emptyPDF();
    for (const std::string &content : contents) {
        QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Page /MediaBox [0 0 200 100] /Resources << /ColorSpace << /CSp /DeviceRGB "
            "/CSpg /DeviceGray /PCSp [/Pattern /DeviceRGB] >> >> >>"));
        // The content goes into the stream exactly as given, with no filter, so a test can embed
        // an inline picture's raw bytes.
        page.replaceKey("/Contents", pdf.newStream(content));
        // false appends each page at the end, so the pages keep the order of contents.
        QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
    }
    const QString path = dir.filePath(QStringLiteral("bildschirm.pdf"));
    QPDFWriter writer(pdf, QFile::encodeName(path).constData());
    writer.write();
    return path;
}

// The colour operators of each page of a PDF with their operands.
std::vector<std::string> ColourOperators(const QString &path)
{
    // Collects each colour operator of a page with the operands just before it, in the form
    // "operands op; ". The operands of any other operator are dropped.
    class TColours : public QPDFObjectHandle::ParserCallbacks {
    public:
        void handleObject(QPDFObjectHandle object) override
        {
            // Operands come before their operator, so they are kept as text until the operator
            // arrives.
            if (!object.isOperator()) {
                Operands += object.unparse() + ' ';
                return;
            }
            const std::string op = object.getOperatorValue();
            if (op == "k" || op == "K" || op == "rg" || op == "RG" || op == "g" || op == "G" || op == "cs"
                || op == "CS" || op == "sc" || op == "scn" || op == "SC" || op == "SCN")
                Page += Operands + op + "; ";
            // The buffer is cleared after every operator, so no operand carries over to the next
            // one.
            Operands.clear();
        }
        void handleEOF() override { }
        std::string Page, Operands;
    };
    std::vector<std::string> pages;
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        TColours colours;
        // parseContents walks all content streams of the page and calls back once for each object.
        page.parseContents(&colours);
        pages.push_back(colours.Page);
    }
    return pages;
}

struct TConversionCase {
    const char *Name;
    std::vector<std::string> Contents;
    std::vector<std::string> Colours; // of each page of the print shop file
    QString Error;                    // empty: the file is written
};

void PrintTo(const TConversionCase &c, std::ostream *os)
{
    *os << c.Name;
}

class CmykConversion : public ::testing::TestWithParam<TConversionCase> { };

TEST_P(CmykConversion, RewritesEveryPageAndRefusesAFileThatStillPaintsInRgb)
{
    const TConversionCase &c = GetParam();
    QTemporaryDir dir;
    // Only WAGGONCLASS_2 is configured, as 60-0-0-0. The RGB fill 0.4 1 1 is 102-255-255, which is
    // what 60-0-0-0 shows as, so it becomes 0.6 0 0 0 k.
    const TIniFile config(Ini(dir, "ColorType=CMYK\r\nCMYK_WAGGONCLASS_2=60-0-0-0\r\n"));
    TPrintShopSettings settings;
    settings.Palette = TCmykPalette::FromConfiguration(config);
    settings.Condition = PrintConditionFor(config, {QStringLiteral(TAVOLEX_RUNTIME_DIR)});
    const QString out = dir.filePath(QStringLiteral("druckerei.pdf"));
    const TCmykOutcome outcome = ConvertPdfToCmyk(ScreenPdf(dir, c.Contents), out, settings, QStringLiteral("Gleis 1"));
    EXPECT_EQ(outcome.Error, c.Error);
    ASSERT_EQ(outcome.Ok, c.Error.isEmpty());
    // A refused conversion must leave no print shop file behind.
    if (!outcome.Ok) {
        EXPECT_FALSE(QFile::exists(out));
        return;
    }
    // The colour operators are compared page by page, as the strings ColourOperators builds.
    EXPECT_EQ(ColourOperators(out), c.Colours);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CmykConversion,
    ::testing::Values(
        // 60 % cyan is configured; grey goes on the black plate alone.
        TConversionCase{"PagesInRgbAndGrey",
                        {"/CSp cs 0.4 1 1 scn 0 0 10 10 re f", "/CSpg CS 0.5 SC 0 0 m 10 10 l S 0 0 0 rg"},
                        {"0.6 0 0 0 k; ", "0 0 0 0.5 K; 0 0 0 1 k; "},
                        {}},
        // The quick walk gives up at the picture's data; the full parser
        // rewrites the page alike.
        TConversionCase{"PageWithAnInlinePicture",
                        {"q BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI Q /CSp cs 0.4 1 1 scn 0 0 10 10 re f"},
                        {"0.6 0 0 0 k; "},
                        {}},
        // A pattern space one page paints with is kept (its name on every
        // page), so the check sees it and nothing is written.
        TConversionCase{"PatternPaintedInRgb",
                        {"/CSp cs 0.4 1 1 scn 0 0 10 10 re f", "/PCSp cs /P0 scn 0 0 10 10 re f"},
                        {},
                        QStringLiteral("PDF/X-Prüfung nicht bestanden, Regel „Keine RGB-Farben“: Seite 1 erklärt den "
                                       "Farbraum /PCSp in RGB.")}),
    [](const ::testing::TestParamInfo<TConversionCase> &info) { return std::string(info.param.Name); });

} // namespace
