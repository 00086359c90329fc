// Process colours judged as they print: the configured CMYK value through
// the FOGRA39 profile built with the program, not the simple screen value.
#include "print/printedcolors.h"
#include "print/report/reportpainter.h"

#include "model/inifile.h"
#include "model/ovmain.h"
#include "testsupport.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

QByteArray Fogra39()
{
    return ReadFileBytes(QStringLiteral(TAVOLEX_RUNTIME_DIR "/fogra39.icc"));
}

TEST(CmykScreen, ShowsAFullGreenAsTheDarkerGreenThatPrints)
{
    const TCmykScreen screen(Fogra39());
    ASSERT_TRUE(screen.IsValid());
    EXPECT_EQ(screen.Description().toStdString(), "Coated FOGRA39 (ISO 12647-2:2004)");
    // Between #009847 and #00a650 (profiles of the condition differ a
    // little); the configuration's simple conversion says #00ff00.
    const TColor green = screen.ScreenColor(TCmyk{100, 0, 100, 0});
    EXPECT_LE(RedOf(green), 20);
    EXPECT_NEAR(GreenOf(green), 0x9f, 16);
    EXPECT_NEAR(BlueOf(green), 0x4b, 16);
    // Paper stays white.
    EXPECT_EQ(screen.ScreenColor(TCmyk{}), RgbColor(255, 255, 255));
}

struct TContrastCase {
    const char *Name;
    QByteArray Colors; // section CMYK_RGB_COLORS
    const char *Key;
    TColor Expected; // the text colour on white
};

void PrintTo(const TContrastCase &c, std::ostream *os)
{
    *os << c.Name;
}

class PrintedContrast : public ::testing::TestWithParam<TContrastCase> { };

TEST_P(PrintedContrast, KeepsATextColourThatPrintsReadable)
{
    const TContrastCase &c = GetParam();
    QTemporaryDir dir;
    const TIniFile ini(WriteFile(dir, QStringLiteral("Kantorix.ini"), "[CMYK_RGB_COLORS]\r\n" + c.Colors));
    const TPrintedColors printed(TCmykPalette::FromConfiguration(ini), Fogra39());
    const TColor text = TOVMain::LoadColor(ini, QString::fromLatin1(c.Key), 0);
    EXPECT_EQ(ColorName(printed.ReadableText(text, RgbColor(255, 255, 255))), ColorName(c.Expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintedContrast,
    ::testing::Values(
        // Printed green is 3.2:1 on white: the "S" trains keep their colour.
        TContrastCase{"FullGreenKeepsItsColour", "ColorType=CMYK\r\nCMYK_TRAINTYPE_S=100-0-100-0\r\n",
                      "CMYK_TRAINTYPE_S", RgbColor(0, 255, 0)},
        TContrastCase{"YellowStillTurnsBlack", "ColorType=CMYK\r\nCMYK_TRAINTYPE_X=0-0-100-0\r\n", "CMYK_TRAINTYPE_X",
                      RgbColor(0, 0, 0)},
        // Without a CMYK value the screen colour is all there is to judge.
        TContrastCase{"RgbGreenTurnsBlack", "ColorType=RGB\r\nCMYK_TRAINTYPE_S=0-255-0\r\n", "CMYK_TRAINTYPE_S",
                      RgbColor(0, 0, 0)}),
    [](const ::testing::TestParamInfo<TContrastCase> &info) { return std::string(info.param.Name); });

struct TPreviewCase {
    const char *Name;
    bool PrintShop; // the print shop file is chosen
    TInk Drawn;
    TColor Shown;
    int Tolerance; // per channel: profiles of the condition differ a little
};

void PrintTo(const TPreviewCase &c, std::ostream *os)
{
    *os << c.Name;
}

class Preview : public ::testing::TestWithParam<TPreviewCase> { };

TEST_P(Preview, ShowTheColoursOfTheChosenRoute)
{
    const TPreviewCase &c = GetParam();
    QTemporaryDir dir;
    const TIniFile ini(WriteFile(dir, QStringLiteral("Kantorix.ini"),
                                 "[CMYK_RGB_COLORS]\r\nColorType=CMYK\r\nCMYK_TRAINTYPE_S=100-0-100-0\r\n"));
    const auto printed = std::make_shared<const TPrintedColors>(TCmykPalette::FromConfiguration(ini), Fogra39());
    TDisplayList list;
    list.PageWidth = TMm(50);
    list.PageHeight = TMm(50);
    TDisplayItem fill;
    fill.Kind = TDisplayItem::TKind::Rect;
    fill.Rect = QRectF(0, 0, 50, 50);
    fill.HasBrush = true;
    fill.Brush = c.Drawn;
    list.Sheets = {TDisplaySheet{{fill}, {}}};
    const QImage preview = RenderSheet(list, 0, 25, ::PreviewColors(printed, c.PrintShop));
    const QRgb shown = preview.pixel(preview.width() / 2, preview.height() / 2);
    EXPECT_NEAR(qRed(shown), RedOf(c.Shown), c.Tolerance);
    EXPECT_NEAR(qGreen(shown), GreenOf(c.Shown), c.Tolerance);
    EXPECT_NEAR(qBlue(shown), BlueOf(c.Shown), c.Tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Preview,
    ::testing::Values(
        // 100-0-100-0 as it comes off the press, not the screen's full green.
        TPreviewCase{"PrintShopShowsTheCarriedValueAsPrinted", true, TInk(RgbColor(0, 255, 0), TCmyk{100, 0, 100, 0}),
                     RgbColor(0x00, 0x98, 0x47), 12},
        TPreviewCase{"PrintShopShowsAConfiguredScreenColourAsPrinted", true, TInk(RgbColor(0, 255, 0)),
                     RgbColor(0x00, 0x98, 0x47), 12},
        TPreviewCase{"PrintShopLeavesAnUnconfiguredColour", true, TInk(RgbColor(128, 128, 128)),
                     RgbColor(128, 128, 128), 0},
        TPreviewCase{"ScreenRouteShowsTheScreenGreen", false, TInk(RgbColor(0, 255, 0), TCmyk{100, 0, 100, 0}),
                     RgbColor(0, 255, 0), 0}),
    [](const ::testing::TestParamInfo<TPreviewCase> &info) { return std::string(info.param.Name); });

} // namespace
