/*
 * Checks the poster preflight in three ways: the WCAG contrast ratio and the text colour chosen to
 * stay readable, the warnings Preflight returns for a small hand-built sheet, and the question box
 * that lists those warnings before printing. TextAt and Fill build the display items, and text is
 * measured so that overlap and edge checks see its real extent. ClassDigit draws a first-class
 * wagon to test the same rule on configured colours. It also covers the AutoTextContrast switch,
 * which only takes effect after Reload.
 */
#include "posterfixture.h"

#include "print/graphiccontainer.h"
#include "print/preflight.h"
#include "print/report/reportcontrols.h"

#include <cmath>

namespace {

// One row of the contrast table: the pair of colours, the expected ratio and the colour
// ReadableTextColor must answer with.
struct TContrastCase {
    const char *Name;
    TColor Text;
    TColor Ground;
    double Ratio;    // WCAG contrast, two decimals
    TColor Readable; // what the automatic colour draws
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TContrastCase &Case, std::ostream *Out) { *Out << Case.Name; }

class ContrastRule : public ::testing::TestWithParam<TContrastCase> { };

TEST_P(ContrastRule, RatioAndReadableColour)
{
    const TContrastCase &c = GetParam();
    // The 0.01 tolerance matches the two decimals of Ratio; white on navy, for instance, gives (1
    // + 0.05) / (0.0156 + 0.05) ≈ 16.0.
    EXPECT_NEAR(ContrastRatio(c.Text, c.Ground), c.Ratio, 0.01);
    // A text colour with enough contrast stays as it is, like red at 5.89:1; a weak one turns
    // black on the light grounds and white on black, as grey does at 2.60:1.
    EXPECT_EQ(ReadableTextColor(c.Text, c.Ground), c.Readable);
}

const TColor White = RgbColor(255, 255, 255);
const TColor Black = RgbColor(0, 0, 0);

INSTANTIATE_TEST_SUITE_P(
    Colours, ContrastRule,
    ::testing::Values(TContrastCase{"BlackOnWhite", Black, White, 21.0, Black},
                      TContrastCase{"WhiteOnFirstClassYellow", White, RgbColor(255, 204, 0), 1.51, Black},
                      TContrastCase{"WhiteOnSecondClassCyan", White, RgbColor(102, 255, 255), 1.21, Black},
                      TContrastCase{"GreenTypeOnWhite", RgbColor(0, 204, 102), White, 2.14, Black},
                      TContrastCase{"WhiteOnNightBlue", White, RgbColor(0, 0, 128), 16.0, White},
                      TContrastCase{"RedOnWhiteStays", RgbColor(204, 0, 0), White, 5.89, RgbColor(204, 0, 0)},
                      TContrastCase{"GreyOnBlackTurnsWhite", RgbColor(80, 80, 80), Black, 2.60, White}),
    [](const ::testing::TestParamInfo<TContrastCase> &info) { return std::string(info.param.Name); });

// Builds a text item at left and top in millimetres, sized to the measured width and one line
// height of the font (14 pt Arial unless given); Ink is the area its glyphs cover inside that box.
TDisplayItem TextAt(const QString &text, double left, double top, TColor color = Black, double size = 14)
{
    TDisplayItem item;
    item.Kind = TDisplayItem::TKind::Text;
    item.Text = text;
    item.Font = ReportFont(QStringLiteral("Arial"), size, false, false, color);
    item.Rect = QRectF(left, top, TextWidth(text, item.Font).Value(), LineHeight(item.Font).Value());
    item.Ink = TextInk(text, item.Font, item.Rect, TTextAlign::Left, false, false);
    return item;
}

// A filled rectangle named "fill"; the edge warning quotes it by that name, and the contrast check
// can take it as a text's ground.
TDisplayItem Fill(double left, double top, double width, double height, TColor color)
{
    TDisplayItem item;
    item.Kind = TDisplayItem::TKind::Rect;
    item.Name = QStringLiteral("fill");
    item.Rect = QRectF(left, top, width, height);
    item.HasBrush = true;
    item.Brush = color;
    return item;
}

struct TPreflightCase {
    const char *Name;
    QList<TDisplayItem> Items;
    QStringList Expected;
};

void PrintTo(const TPreflightCase &Case, std::ostream *Out) { *Out << Case.Name; }

class PreflightRule : public ::testing::TestWithParam<TPreflightCase> { };

TEST_P(PreflightRule, Warnings)
{
    const TPreflightCase &c = GetParam();
    // Every case runs on one 200 mm by 100 mm sheet, so the 5 mm edge strip is measured from 0 and
    // from 200 and 100.
    TDisplayList list{200_mm, 100_mm, {TDisplaySheet{c.Items, {}}}, false};
    EXPECT_EQ(Preflight(list), c.Expected);
}

// Marks a text as a designed overlay; DesignedOverlayIgnored shows that such an item raises no
// overlap warning even when it sits on another text.
TDisplayItem AsOverlay(TDisplayItem item)
{
    item.Overlay = true;
    return item;
}

// "Legende" at left 190 runs past the 200 mm width, and at left 3.5 it lies inside the 5 mm strip.
// The 2 mm line at top 97 ends at 99, 1 mm above the bottom. "TGV 9577" is wider than the 10 mm to
// the text at 30, so the two overlap.
std::vector<TPreflightCase> PreflightCases()
{
    return {
        {"CleanSheet", {TextAt(QStringLiteral("Basel SBB"), 20, 20), TextAt(QStringLiteral("Zürich HB"), 20, 40)}, {}},
        {"OverlappingTexts",
         {TextAt(QStringLiteral("TGV 9577"), 20, 20), TextAt(QStringLiteral("Reservierung"), 30, 20)},
         {QStringLiteral("Blatt 1: \"TGV 9577\" und \"Reservierung\" überlappen")}},
        {"DesignedOverlayIgnored",
         {TextAt(QStringLiteral("f"), 20, 20), AsOverlay(TextAt(QStringLiteral("_"), 20, 20))},
         {}},
        {"BeyondTheSheet",
         {TextAt(QStringLiteral("Legende"), 190, 20)},
         {QStringLiteral("Blatt 1: \"Legende\" liegt außerhalb des Blattes")}},
        {"NearTheEdge",
         {TextAt(QStringLiteral("Legende"), 3.5, 20)},
         {QStringLiteral("Blatt 1: \"Legende\" liegt näher als 5 mm am Blattrand")}},
        {"LineNearTheEdge",
         {Fill(20, 97, 100, 2, Black)},
         {QStringLiteral("Blatt 1: Fläche fill liegt näher als 5 mm am Blattrand")}},
        {"WhiteDigitOnYellow",
         {Fill(20, 20, 30, 10, RgbColor(255, 204, 0)), TextAt(QStringLiteral("1"), 22, 21, White)},
         {QStringLiteral("Blatt 1: \"1\" hat zu wenig Kontrast zu seinem Grund (1,51:1)")}},
        {"TooSmall",
         {TextAt(QStringLiteral("Stand"), 20, 20, Black, 6)},
         {QStringLiteral("Blatt 1: \"Stand\" ist kleiner als 2 mm Versalhöhe")}},
    };
}

INSTANTIATE_TEST_SUITE_P(Sheets, PreflightRule, ::testing::ValuesIn(PreflightCases()),
                         [](const ::testing::TestParamInfo<TPreflightCase> &info) {
                             return std::string(info.param.Name);
                         });

// A long wagon of first class; its class digit on the configured fill.
TDisplayItem ClassDigit(TOVMain &main)
{
    // A long (Length 2) first-class wagon; returns its class label, redrawn by TextAt with its
    // caption and the colour the configuration gave it, or an empty item when no control bears
    // ClassTextName.
    TOVWaggon waggon;
    waggon.IsWaggon = true;
    waggon.Length = 2;
    waggon.Type = QStringLiteral("1. Kl");
    waggon.LongWidth = 26.4;
    waggon.ShortWidth = 13.2;
    TOVGraphicContainer graphic(waggon, main.Settings);
    for (const auto &control : graphic.Controls())
        if (control->Name == TOVGraphicContainer::ClassTextName)
            return TextAt(static_cast<TReportLabel *>(control.get())->Caption, 22, 21,
                          static_cast<TReportLabel *>(control.get())->Font.Color, 12);
    return {};
}

TEST_F(PosterTest, ClassDigitTurnsReadableUnlessTheConfigurationKeepsItsColour)
{
    const TColor yellow = Main->Settings.Color(QStringLiteral("CMYK_WAGGONCLASS_1"));
    // Configured white must fail on this yellow, or the test would prove nothing about the
    // automatic colour.
    ASSERT_LT(ContrastRatio(White, yellow), MinimumContrast);
    const TDisplayItem automatic = ClassDigit(*Main);
    EXPECT_EQ(automatic.Font.Color, Black);
    TDisplayList readable{200_mm, 100_mm, {TDisplaySheet{{Fill(20, 20, 30, 10, yellow), automatic}, {}}}, false};
    EXPECT_EQ(Preflight(readable), QStringList());

    // The setting reaches Settings only after Reload, so ClassDigit must run after both.
    SetIni("AutoTextContrast", "0");
    Reload();
    const TDisplayItem configured = ClassDigit(*Main);
    EXPECT_EQ(configured.Font.Color, White);
    TDisplayList asConfigured{200_mm, 100_mm, {TDisplaySheet{{Fill(20, 20, 30, 10, yellow), configured}, {}}}, false};
    const QStringList warnings = Preflight(asConfigured);
    // Only the start of the warning is compared because the ratio depends on the configured
    // yellow.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().startsWith(QStringLiteral("Blatt 1: \"1\" hat zu wenig Kontrast zu seinem Grund")))
        << warnings.first().toStdString();
}

// With 17 warnings the box shows its heading, the first 15 warnings at indexes 1 to 15, a line
// counting the 17 - 15 = 2 left out, and the question last.
TEST(PreflightQuestion, ListsTheWarningsAndAsksWhetherToPrint)
{
    TScriptedDialogs boxes;
    boxes.QueueAnswer(mbNo);
    QStringList warnings;
    for (int i = 1; i <= 17; ++i)
        warnings << QStringLiteral("Blatt 1: Warnung %1").arg(i);
    EXPECT_FALSE(ConfirmPreflight(warnings));
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Kind, TMsgKind::Question);
    const QStringList &lines = boxes.Boxes[0].Lines;
    EXPECT_EQ(lines.first(), QStringLiteral("Die Vorabprüfung des Plakats meldet:"));
    EXPECT_EQ(lines[15], QStringLiteral("Blatt 1: Warnung 15"));
    EXPECT_EQ(lines[16], QStringLiteral("... und 2 weitere"));
    EXPECT_EQ(lines.last(), QStringLiteral("Trotzdem drucken?"));
    // An empty list confirms at once without a box, so the count stays at one.
    EXPECT_TRUE(ConfirmPreflight({}));
    EXPECT_EQ(boxes.Boxes.size(), 1);
}

} // namespace
