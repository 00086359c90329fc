// The CMYK values the print shop PDF gives each screen colour of the poster.
#include "print/cmykpdf.h"
#include "print/unconfiguredcolors.h"

#include "model/inifile.h"
#include "model/ovmain.h"
#include "testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Ini(QTemporaryDir &dir, const QByteArray &colors)
{
    return WriteFile(dir, QStringLiteral("Kantorix.ini"), "[CMYK_RGB_COLORS]\r\n" + colors);
}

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
    ASSERT_EQ(palette.Lookup(c.Rgb, &cmyk), c.Found);
    if (c.Found) {
        EXPECT_EQ(cmyk, c.Cmyk);
    }
}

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
    EXPECT_EQ(TCmykPalette::Converted(RgbColor(128, 128, 128)), (TCmyk{0, 0, 0, 50}));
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
    sheet.Items = {fill, text, other};
    list.Sheets = {sheet, sheet};
    EXPECT_EQ(UnconfiguredColorWarnings(list, TCmykPalette::FromConfiguration(ini)),
              QStringList{QStringLiteral("Farbe ohne CMYK-Wert der Konfiguration, umgerechnet: #808080")});
}

TEST(CmykPalette, APdfWithoutProfileIsRefused)
{
    QTemporaryDir dir;
    const TCmykOutcome outcome = ConvertPdfToCmyk(
        dir.filePath(QStringLiteral("a.pdf")), dir.filePath(QStringLiteral("b.pdf")), TPrintShopSettings(), QString());
    EXPECT_FALSE(outcome.Ok);
    EXPECT_FALSE(outcome.Error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("b.pdf"))));
}

} // namespace
