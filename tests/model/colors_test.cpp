/*
 * Tests TOVMain::LoadColor. Each case writes a small ini with a ColorType and one KEY, loads one
 * value number and compares the three channels, and the scripted dialogs must stay empty. A
 * separate test reads a missing file: the result is grey and one information box names the
 * function and the file. A last test checks the packed channel layout against the hex name.
 */
#include "model/ovmain.h"
#include "model/scripteddialogs.h"
#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ColorCase {
    const char *colorType;
    const char *value;
    int valueNo;
    int red, green, blue;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const ColorCase &Case, std::ostream *Out) { *Out << Case.colorType << " " << Case.value; }

class ColorTest : public ::testing::TestWithParam<ColorCase> { };

TEST_P(ColorTest, Converts)
{
    const ColorCase c = GetParam();
    QTemporaryDir dir;
    const QString path =
        WriteFile(dir, "Kantorix.ini",
                  QByteArray("[CMYK_RGB_COLORS]\r\nColorType=") + c.colorType + "\r\nKEY=" + c.value + "\r\n");
    TScriptedDialogs boxes;
    // The value number picks a colour from a value split at "/": 0 and 1 take the first, 2 takes
    // the second, and a value with a single colour read as number 2 gives that whole colour.
    const TColor color = TOVMain::LoadColor(TIniFile(path), "KEY", c.valueNo);
    EXPECT_EQ(RedOf(color), c.red);
    EXPECT_EQ(GreenOf(color), c.green);
    EXPECT_EQ(BlueOf(color), c.blue);
    EXPECT_TRUE(boxes.Boxes.isEmpty());
}

// Entries that do not convert fall back to 128 grey: a wrong number of parts, a non-digit, a
// decimal comma, an unknown or empty ColorType, or a leading "-" that only adds another separator.
INSTANTIATE_TEST_SUITE_P(
    LoadColor, ColorTest,
    ::testing::Values(ColorCase{"CMYK", "0-0-0-0", 0, 255, 255, 255}, ColorCase{"CMYK", "0-0-0-100", 0, 0, 0, 0},
                      ColorCase{"CMYK", "0-100-100-0", 0, 255, 0, 0}, ColorCase{"CMYK", "100-60-0-10", 0, 0, 77, 230},
                      ColorCase{"CMYK", "50-0-0-50", 0, 1, 128, 128}, // c + k = 254: not yet clipped
                      ColorCase{"CMYK", " 0-0-0-100 / 0-0-0-0 ", 1, 0, 0, 0},
                      ColorCase{"CMYK", "0-0-0-100 / 0-0-0-0", 2, 255, 255, 255},
                      ColorCase{"CMYK", "0-0-0-100 / 0-0-0-0", 0, 0, 0, 0},
                      ColorCase{"CMYK", "0-100-100-0", 2, 255, 0, 0}, // one colour read as second: the whole value
                      ColorCase{"RGB", "255-0-0", 0, 255, 0, 0}, ColorCase{"RGB", "10-20-30", 0, 10, 20, 30},
                      // Entries that do not convert give grey.
                      ColorCase{"CMYK", "", 0, 128, 128, 128}, ColorCase{"CMYK", "100-60-0", 0, 128, 128, 128},
                      ColorCase{"CMYK", "100-x-0-10", 0, 128, 128, 128},
                      ColorCase{"CMYK", "100,5-0-0-0", 0, 128, 128, 128}, ColorCase{"RGB", "255-0", 0, 128, 128, 128},
                      ColorCase{"LAB", "0-0-0-0", 0, 128, 128, 128}, ColorCase{"", "0-0-0-0", 0, 128, 128, 128},
                      // Out-of-range values stay within their component.
                      ColorCase{"RGB", "300-0-0", 0, 255, 0, 0},
                      ColorCase{"CMYK", "-50-0-0-0", 0, 128, 128, 128}), // "-" separates, so no negatives
    [](const ::testing::TestParamInfo<ColorCase> &info) {
        // The name joins type, value and value number, so cases that share a value but differ in
        // number stay distinct. CaseName is applied to the joined string.
        return CaseName(std::string(info.param.colorType) + "_" + info.param.value + "_value"
                        + std::to_string(info.param.valueNo));
    });

// The path names a file that was never written, so LoadColor cannot read the key. It returns grey
// and raises exactly one information box, whose last line names the file.
TEST(LoadColor, UnreadableFileIsReportedAndGivesGrey)
{
    QTemporaryDir dir;
    TScriptedDialogs boxes;
    const TIniFile ini(dir.filePath("Kantorix.ini"));
    const TColor color = TOVMain::LoadColor(ini, "CMYK_GREY", 0);
    EXPECT_EQ(color, RgbColor(128, 128, 128));
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Kind, TMsgKind::Information);
    EXPECT_EQ(boxes.Boxes[0].Lines,
              QStringList(
                  {"Funktion:", "TOVMain::LoadColor(TIniFile *ATVXIni, AnsiString CMYK_Color_Description, int ValueNo)",
                   "", "Fehler:",
                   QStringLiteral("CMYK-Farbe \"CMYK_GREY\" konnte nicht aus \"%1\" ausgelesen oder berechnet werden")
                       .arg(ini.FileName())}));
}

TEST(ColorName, WindowsLayoutToHex)
{
    // RgbColor keeps red in the low byte and blue in the high byte, so (0, 77, 230) packs to
    // 0xE64D00, while ColorName prints the channels in #rrggbb order.
    EXPECT_EQ(RgbColor(0, 77, 230), 0xE64D00u);
    EXPECT_EQ(ColorName(RgbColor(0, 77, 230)), "#004de6");
}

} // namespace
