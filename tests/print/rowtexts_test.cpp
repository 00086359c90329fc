// The texts of a train row: column widths, numbers, remarks, time and
// destinations with their pictograms.
#include "posterfixture.h"

#include "config/textmeasure.h"

#include <ostream>

namespace {

// Converts a design pixel offset to its sheet position in mm, 20 mm plus PxToMm of the offset.
double PxLeft(int px)
{
    return 20 + PxToMm(px);
}

// MaxAnnoWidth is the remark length in characters, which the measure below turns into screen
// pixels one to one. The other fields are the expected note width, memo width in report pixels and
// destination width.
struct TWidthCase {
    const char *Name;
    int MaxAnnoWidth;
    int NoteWidth;
    int MemoPx;
    int DestWidth;
};

// Lets a failing parameterised case print by its name.
void PrintTo(const TWidthCase &Case, std::ostream *Out) { *Out << Case.Name; }

class ColumnWidths : public PosterTest, public ::testing::WithParamInterface<TWidthCase> { };

// Remark lines measured one screen pixel per character.
TEST_P(ColumnWidths, FollowTheWidestRemark)
{
    // The measure returns the character count, so a remark of N x's is N screen pixels wide.
    const TWidthCase &c = GetParam();
    TOVTrain *train = AddTrain(QStringLiteral("06.00"), QStringLiteral("ICE"), QStringLiteral("1"));
    train->Anno = QString(c.MaxAnnoWidth, QLatin1Char('x')) + QLatin1Char('\n');
    TPrintForm form(*Main, [](const QString &text, const TFontSpec &) { return int(text.size()); });
    form.SetTrack(Track);
    TPrintFormProbe::SetZoom(form, 250);
    ASSERT_TRUE(form.SetColumnWidths());
    EXPECT_EQ(form.WidestRemark().Value(), c.MaxAnnoWidth);
    EXPECT_EQ(Track->MaxAnnoWidth, 0); // measured for the print, not written into the model
    EXPECT_EQ(form.NoteWidth().Value(), c.NoteWidth);
    const TReportMemo &memo = TPrintFormProbe::Remarks(form);
    EXPECT_EQ(memo.WidthPx().Value(), c.MemoPx);
    EXPECT_EQ(form.DestWidth().Value(), c.DestWidth);
    // The four destination lines and the direction heading start 30 px to the right of the memo's
    // right edge.
    const int destLeft = memo.LeftPx().Value() + c.MemoPx + 30;
    EXPECT_EQ(TPrintFormProbe::Destination(form, 0).LeftPx().Value(), destLeft);
    EXPECT_EQ(TPrintFormProbe::Destination(form, 3).LeftPx().Value(), destLeft);
    EXPECT_EQ(TPrintFormProbe::DirectionHeading(form).LeftPx().Value(), destLeft);
}

// The note width follows the widest remark, held between 211 and 396. The memo widens with it and
// the destination column narrows; W300, for example, gives 300, 749 and 308. From 397 on, the
// values stay at 396, 992 and 211.
INSTANTIATE_TEST_SUITE_P(
    MaxAnnoWidth, ColumnWidths,
    ::testing::Values(TWidthCase{"Zero", 0, 211, 529, 396}, TWidthCase{"Limit211", 211, 211, 529, 396},
                      TWidthCase{"From212", 212, 212, 529, 396}, TWidthCase{"W300", 300, 300, 749, 308},
                      TWidthCase{"W396", 396, 396, 989, 212}, TWidthCase{"W397", 397, 396, 992, 211},
                      TWidthCase{"Wide", 2000, 396, 992, 211}),
    [](const auto &info) { return std::string(info.param.Name); });

// Without SetTrack the form has no track, so SetColumnWidths fails and shows a single error box
// with both lines.
TEST_F(PosterTest, ColumnWidthsWithoutATrackShowTheirMessage)
{
    TPrintForm form(*Main);
    EXPECT_FALSE(form.SetColumnWidths());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Lines,
              QStringList({"Fehler beim Setzen der Hinweis- und Richtungsfelder (OV-0056)!",
                           "Gleis kann nicht ermittelt werden."}));
}

// A type of three letters and a number of three digits print as two 28 pt labels on one line, with
// the type bold, 8 px below the row top at 5 + 116 mm. The number starts 6 times the screen width
// of "ICE" in the 14 pt remark font after 344 px. Both labels take the colour stored for the ICE
// train type.
TEST_F(PosterTest, ThreeLettersAndThreeDigitsGiveTwoLabelsOnOneLine)
{
    AddTrain(QStringLiteral("06.05"), QStringLiteral("ICE"), QStringLiteral("571"));
    const TDisplayList list = Print();
    const QList<TDisplayItem> labels = PoolTexts(list.Sheets[0]);
    ASSERT_EQ(labels.size(), 2);
    const double rowTop = 5 + 116;
    EXPECT_EQ(labels[0].Text, "ICE");
    EXPECT_TRUE(labels[0].Font.Bold);
    EXPECT_DOUBLE_EQ(labels[0].Font.PointSize, 28);
    EXPECT_NEAR(labels[0].Rect.left(), PxLeft(344), 1e-6);
    EXPECT_NEAR(labels[0].Rect.top(), rowTop + PxToMm(8), 1e-6);
    EXPECT_EQ(labels[1].Text, " 571");
    EXPECT_FALSE(labels[1].Font.Bold);
    EXPECT_DOUBLE_EQ(labels[1].Font.PointSize, 28);
    const int letters = ScreenTextWidth(QStringLiteral("ICE"), RemarkFont(14));
    EXPECT_NEAR(labels[1].Rect.left(), PxLeft(344 + 6 * letters), 1e-6);
    EXPECT_EQ(labels[0].Font.Color, Main->LoadColor(QStringLiteral("CMYK_TRAINTYPE_ICE"), 1));
    EXPECT_EQ(labels[1].Font.Color, labels[0].Font.Color);
}

// With four pairs every label drops to 14 pt and the lines sit 55 px apart: 8, 63, 118 and 173 px
// below the row top. The fourth pair has no type, and its number " 4 " prints trimmed as "4".
TEST_F(PosterTest, FourNumberPairsGiveFourSmallLines)
{
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("ICE"), QStringLiteral("1"));
    train->Type2 = QStringLiteral("IC");
    train->No2 = QStringLiteral("2");
    train->Type3 = QStringLiteral("EC");
    train->No3 = QStringLiteral("3");
    train->No4 = QStringLiteral(" 4 ");
    const QList<TDisplayItem> labels = PoolTexts(Print().Sheets[0]);
    QStringList texts;
    QList<double> tops;
    for (const TDisplayItem &label : labels) {
        texts << label.Text;
        tops << label.Rect.top() - (5 + 116);
        EXPECT_DOUBLE_EQ(label.Font.PointSize, 14);
    }
    EXPECT_EQ(texts, QStringList({"ICE", " 1", "IC", " 2", "EC", " 3", "4"})); // no blank before a lone number
    const QList<int> lineTops = {8, 8, 63, 63, 118, 118, 173};
    ASSERT_EQ(tops.size(), lineTops.size());
    for (int i = 0; i < tops.size(); ++i)
        EXPECT_NEAR(tops[i], PxToMm(lineTops[i]), 1e-6);
}

// A dot between digits becomes a colon and leading zeros stay; a lone dot is left as it is.
TEST_F(PosterTest, TimesPrintWithAColon)
{
    EXPECT_EQ(TPrintForm::TimeText(QStringLiteral("7.30")), "7:30");
    EXPECT_EQ(TPrintForm::TimeText(QStringLiteral("05.05")), "05:05");
    EXPECT_EQ(TPrintForm::TimeText(QStringLiteral(".")), ".");
}

// Lines is the number of remark lines added to the train, and Named gives the train a name as
// well.
struct TRemarkCase {
    const char *Name;
    int Lines;
    bool Named;
    double Size;        // the size the rule gives the lines
    int MaxRowLines;    // of the configuration
    bool Grows;         // the row is taller than the design's
    int Shown;          // lines printed
    bool ShrinksOrCuts; // the lines print smaller or end with an ellipsis
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TRemarkCase &Case, std::ostream *Out) { *Out << Case.Name; }

class RemarkRows : public PosterTest, public ::testing::WithParamInterface<TRemarkCase> { };

// A row grows to hold its remarks up to the configured number of lines, so
// they print whole and at their size; beyond that they shrink and are cut,
// and no line ever reaches the rule under the row.
TEST_P(RemarkRows, TheRowGrowsForItsRemarksUpToTheConfiguredLines)
{
    // The line limit is written to the configuration and reloaded before the train is added. The
    // row top is the centre of the QRShape2 rule, and the row height runs to the centre of the
    // QRShape12 rule; the design's height is 26.46 mm.
    const TRemarkCase &c = GetParam();
    SetIni("MaxRowLines", QByteArray::number(c.MaxRowLines));
    Reload();
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("ICE"), QStringLiteral("1"));
    for (int i = 0; i < c.Lines; ++i)
        train->Anno += QStringLiteral("Zeile %1\n").arg(i);
    if (c.Named)
        train->Name = QStringLiteral("Allgäu");
    const TDisplaySheet sheet = Print().Sheets[0];
    const QList<TDisplayItem> memo = Named(sheet, "mAnno");
    const QList<TDisplayItem> rowRule = Named(sheet, "QRShape2");
    const QList<TDisplayItem> footerRule = Named(sheet, "QRShape12");
    ASSERT_EQ(memo.size(), 1);
    ASSERT_EQ(rowRule.size(), 1);
    ASSERT_EQ(footerRule.size(), 1);
    const double rowTop = rowRule[0].Rect.center().y();
    const double rowHeight = footerRule[0].Rect.center().y() - rowTop;
    EXPECT_NEAR(rowTop, 5 + 116, 0.01);
    if (c.Grows) {
        EXPECT_GT(rowHeight, 26.46 + 0.1);
    } else {
        EXPECT_NEAR(rowHeight, 26.46, 1e-6);
    }
    // Whatever the case, the memo's ink must end above the rule under the row.
    EXPECT_LE(memo[0].Ink.bottom(), rowTop + rowHeight);
    const QStringList lines = memo[0].Text.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), c.Shown) << memo[0].Text.toStdString();
    // A memo counts as cut when its text ends with the ellipsis character U+2026.
    const bool cut = memo[0].Text.endsWith(QChar(0x2026));
    if (c.ShrinksOrCuts) {
        EXPECT_TRUE(memo[0].Font.PointSize < c.Size || cut) << memo[0].Text.toStdString();
    } else {
        EXPECT_DOUBLE_EQ(memo[0].Font.PointSize, c.Size);
        EXPECT_FALSE(cut) << memo[0].Text.toStdString();
    }
    // Without a name the memo starts 1 px below the row top. With a name it starts 50 px below at
    // 12 pt and 55 px below at 14 pt.
    const double top = c.Named ? (c.Size == 12 ? 50 : 55) : 1;
    EXPECT_NEAR(memo[0].Rect.top() - rowTop, PxToMm(int(top)), 0.01);
}

// Three lines and a name fit the design row at 14 pt, while four lines with a name drop to 12 pt
// and grow the row. Nine or fifteen lines show 8 lines and shrink or cut. With only two lines
// allowed, six lines keep the design height and must shrink or be cut.
INSTANTIATE_TEST_SUITE_P(
    Lines, RemarkRows,
    ::testing::Values(TRemarkCase{"FourWithoutName", 4, false, 14, 6, true, 4, false},
                      TRemarkCase{"ThreeAndName", 3, true, 14, 6, false, 3, false},
                      TRemarkCase{"FourAndName", 4, true, 12, 6, true, 4, false},
                      TRemarkCase{"SixWithoutName", 6, false, 12, 6, true, 6, false},
                      TRemarkCase{"NineWithoutName", 9, false, 12, 6, true, 8, true},
                      TRemarkCase{"FifteenWithoutName", 15, false, 12, 6, true, 8, true},
                      TRemarkCase{"SixWithTwoLinesAllowed", 6, false, 12, 2, false, 6, true}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(PosterTest, ALongRemarkAndANameAreCutToTheColumn)
{
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("ICE"), QStringLiteral("1"));
    // 300 W's and a 300-character name are far wider than the note column at 14 pt.
    train->Anno = QString(300, QLatin1Char('W')) + QLatin1Char('\n');
    train->Name = QString(300, QLatin1Char('N'));
    auto form = Form();
    const TDisplayList list = form->Execute();
    const QList<TDisplayItem> memo = Named(list.Sheets[0], "mAnno");
    ASSERT_EQ(memo.size(), 1);
    EXPECT_LT(memo[0].Text.size(), 300);
    EXPECT_GT(memo[0].Text.size(), 0);
    // The memo is the longest prefix that fits: one more W would exceed the note width.
    EXPECT_LE(ScreenTextWidth(memo[0].Text, RemarkFont(14)), form->NoteWidth().Value());
    EXPECT_GT(ScreenTextWidth(memo[0].Text + QLatin1Char('W'), RemarkFont(14)), form->NoteWidth().Value());
    const QList<TDisplayItem> name = Named(list.Sheets[0], "lName");
    ASSERT_EQ(name.size(), 1);
    EXPECT_LE(ScreenTextWidth(name[0].Text, RemarkFont(14)), form->NoteWidth().Value());
    EXPECT_EQ(train->Anno.size(), 301); // the model keeps the whole text
}

TEST_F(PosterTest, FitToWidthKeepsTheLongestPrefixThatFits)
{
    // Every character measures 10 screen pixels: 35 px keeps three, exactly 30 px keeps all of
    // "abc", and 5 px keeps nothing.
    TPrintForm form(*Main, [](const QString &text, const TFontSpec &) { return int(text.size()) * 10; });
    const TReportFont font;
    EXPECT_EQ(form.FitToWidth(QStringLiteral("abcdef"), font, TScreenPx(35)), "abc");
    EXPECT_EQ(form.FitToWidth(QStringLiteral("abc"), font, TScreenPx(30)), "abc");
    EXPECT_EQ(form.FitToWidth(QStringLiteral("abc"), font, TScreenPx(5)), "");
}

struct TShortenCase {
    const char *Name;
    const char *Text;
    // The measure counts QString characters, so "ü" is one character, 10 px wide.
    int Limit; // characters of 10 screen pixels
    const char *Shortened;
};

void PrintTo(const TShortenCase &c, std::ostream *os)
{
    *os << c.Name;
}

class Shorten : public PosterTest, public ::testing::WithParamInterface<TShortenCase> { };

// A shortened text ends at a word boundary and says so with "…".
TEST_P(Shorten, EndsAtAWordWithAnEllipsis)
{
    // The limit is in characters: 18 allows 180 px, and "Hamburg Hbf über…" is 17 characters,
    // while adding "Lüneburg" would overrun. A semicolon ends a word like a blank does. A word
    // longer than the limit is cut inside, as "Frankfu…" at 8. A limit of 1 yields the empty
    // string.
    TPrintForm form(*Main, [](const QString &text, const TFontSpec &) { return int(text.size()) * 10; });
    const TShortenCase &c = GetParam();
    EXPECT_EQ(form.ShortenToWidth(QString::fromUtf8(c.Text), TReportFont(), TScreenPx(c.Limit * 10)),
              QString::fromUtf8(c.Shortened));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Shorten,
    ::testing::Values(TShortenCase{"FitsWhole", "Lüneburg", 8, "Lüneburg"},
                      TShortenCase{"AtTheLastWordThatFits", "Hamburg Hbf über Lüneburg", 18, "Hamburg Hbf über…"},
                      TShortenCase{"AtASeparator", "Basel SBB;Zürich HB", 14, "Basel SBB…"},
                      TShortenCase{"AWordTooLongIsCutInside", "Frankfurt(Main)", 8, "Frankfu…"},
                      TShortenCase{"NoRoomAtAll", "Lünebu", 1, ""}),
    [](const auto &info) { return std::string(info.param.Name); });

// Always returns four entries, with an empty string where a destination label was not printed.
QStringList DestTexts(const TDisplaySheet &sheet)
{
    QStringList texts;
    for (const char *name : {"lDest1", "lDest2", "lDest3", "lDest4"}) {
        const QList<TDisplayItem> items = PosterTest::Named(sheet, QString::fromLatin1(name));
        texts << (items.isEmpty() ? QString() : items[0].Text);
    }
    return texts;
}

// Of eight via stations only the first three print, followed by the destination in bold on the
// fourth line. The second line sits 58 px below the row top.
TEST_F(PosterTest, OneDestinationPrintsThreeViaStationsAndTheDestinationInBold)
{
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("ICE"), QStringLiteral("1"));
    train->Dest = QStringLiteral("Berlin Ostbahnhof");
    for (int i = 1; i <= 8; ++i)
        train->DestVia << QStringLiteral("Halt %1").arg(i);
    const TDisplaySheet sheet = Print().Sheets[0];
    EXPECT_EQ(DestTexts(sheet), QStringList({"Halt 1", "Halt 2", "Halt 3", "Berlin Ostbahnhof"}));
    EXPECT_TRUE(Named(sheet, "lDest4")[0].Font.Bold);
    EXPECT_FALSE(Named(sheet, "lDest1")[0].Font.Bold);
    EXPECT_NEAR(Named(sheet, "lDest2")[0].Rect.top() - (5 + 116), PxToMm(58), 1e-6);
}

TEST_F(PosterTest, AnAirportViaStationPrintsWithoutItsMarkerAndWithThePictogram)
{
    // The "Flug" marker is removed from the printed text and replaced by one "z" in the pictogram
    // font. The pictogram sits right after the text, at three times its screen width in design
    // pixels.
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("ICE"), QStringLiteral("1"));
    train->DestVia << QStringLiteral("Frankfurt(M) Flughafen \"Flug\"");
    auto form = Form();
    const TDisplaySheet sheet = form->Execute().Sheets[0];
    const TDisplayItem via = Named(sheet, "lDest1")[0];
    EXPECT_EQ(via.Text, "Frankfurt(M) Flughafen");
    QList<TDisplayItem> pictograms;
    for (const TDisplayItem &item : PoolTexts(sheet))
        if (item.Font.Family == QLatin1String("Vireo"))
            pictograms << item;
    ASSERT_EQ(pictograms.size(), 1);
    EXPECT_EQ(pictograms[0].Text, "z");
    const int after = ScreenTextWidth(via.Text, ViaStationFont()) * 3;
    EXPECT_NEAR(pictograms[0].Rect.left(), via.Rect.left() + PxToMm(after), 0.2);
    EXPECT_EQ(train->DestVia[0], "Frankfurt(M) Flughafen \"Flug\""); // the model keeps the marker
}

TEST_F(PosterTest, BothMarkersShowTheAirportAndKeepTheStadiumText)
{
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("ICE"), QStringLiteral("1"));
    // With both markers present, "Flug" is removed and leaves its blanks behind, while "Stadion"
    // stays as text. Only the single "z" pictogram prints.
    train->Dest = QStringLiteral("Stadion \"Flug\" \"Stadion\"");
    const TDisplaySheet sheet = Print().Sheets[0];
    EXPECT_EQ(Named(sheet, "lDest4")[0].Text, "Stadion  \"Stadion\"");
    QStringList letters;
    for (const TDisplayItem &item : PoolTexts(sheet))
        if (item.Font.Family == QLatin1String("Vireo"))
            letters << item.Text;
    EXPECT_EQ(letters, QStringList({"z"}));
}

// A via station too long for its column is cut, and the pictogram follows
// the cut text, not the whole one.
TEST_F(PosterTest, ThePictogramFollowsTheCutText)
{
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("ICE"), QStringLiteral("1"));
    // A via of 200 M's with a "Stadion" marker is cut to the destination column. The pictogram,
    // found by its text "9", follows the cut text and stays inside the column end, which is
    // DestWidth times three in design pixels.
    train->DestVia << QString(200, QLatin1Char('M')) + QStringLiteral(" \"Stadion\"");
    auto form = Form();
    const TDisplaySheet sheet = form->Execute().Sheets[0];
    const TDisplayItem via = Named(sheet, "lDest1")[0];
    EXPECT_LT(via.Text.size(), 200);
    EXPECT_LE(ScreenTextWidth(via.Text, ViaStationFont()), form->DestWidth().Value());
    QList<TDisplayItem> pictograms;
    for (const TDisplayItem &item : PoolTexts(sheet))
        if (item.Text == QLatin1String("9"))
            pictograms << item;
    ASSERT_EQ(pictograms.size(), 1);
    const double columnEnd = via.Rect.left() + PxToMm(form->DestWidth().Value() * 3);
    EXPECT_LE(pictograms[0].Rect.left(), columnEnd + 1e-6);
    EXPECT_NEAR(pictograms[0].Rect.left(), via.Rect.left() + PxToMm(ScreenTextWidth(via.Text, ViaStationFont()) * 3),
                0.2);
}

TEST_F(PosterTest, TwoTrainPartsPrintTheirDestinationsInBold)
{
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("ICE"), QStringLiteral("1"));
    train->SecondDestination = true;
    train->Dest = QStringLiteral("nicht gedruckt");
    train->DestVia << QStringLiteral("über Köln") << QStringLiteral("Hamburg \"Stadion\"")
                   << QStringLiteral("über Halle") << QStringLiteral("Berlin") << QStringLiteral("zu viel");
    const TDisplaySheet sheet = Print().Sheets[0];
    EXPECT_EQ(DestTexts(sheet), QStringList({"über Köln", "Hamburg", "über Halle", "Berlin"}));
    EXPECT_TRUE(Named(sheet, "lDest2")[0].Font.Bold);
    EXPECT_FALSE(Named(sheet, "lDest3")[0].Font.Bold);
}

TEST_F(PosterTest, FourTrainPartsAppendTheirDestinationsInBold)
{
    // For four parts the first line keeps its trailing blank and the second line stays empty.
    // "Hamburg" and "München" are added as bold 14 pt labels, the latter without its marker.
    // Although two entries carry "Flug", only one "z" pictogram prints.
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("ICE"), QStringLiteral("1"));
    train->ThirdFourthDestination = true;
    train->DestVia << QStringLiteral("über Köln ") << QStringLiteral("Hamburg") << QStringLiteral("Flughafen \"Flug\"")
                   << QStringLiteral("München \"Flug\"");
    const TDisplaySheet sheet = Print().Sheets[0];
    const QStringList lines = DestTexts(sheet);
    EXPECT_EQ(lines[0], "über Köln ");
    EXPECT_EQ(lines[1], ""); // a via part with a marker leaves its line empty
    QStringList appended;
    for (const TDisplayItem &item : PoolTexts(sheet))
        if (item.Font.Bold && item.Font.Family != QLatin1String("Vireo") && item.Font.PointSize == 14)
            appended << item.Text;
    EXPECT_EQ(appended, QStringList({"Hamburg", "München"}));
    int pictograms = 0;
    for (const TDisplayItem &item : PoolTexts(sheet))
        pictograms += item.Text == QLatin1String("z") ? 1 : 0;
    EXPECT_EQ(pictograms, 1);
}

} // namespace
