/*
 * Tests the drawing a TOVGraphicContainer builds for one wagon or locomotive from a TOVWaggon and
 * the poster settings. The drawing is a list of named report shapes and labels. Each test draws a
 * wagon through the fixture, picks pieces out by their name constant, and checks brush colours,
 * captions, fonts and geometry against the settings keys the layout reads. The last tests run the
 * full poster build with BuildPosterSheets to check where each wagon lands, then render a sheet
 * and read back a pixel colour. Other tests remove settings and check the messages collected in
 * Boxes.
 */
#include "posterfixture.h"

#include "print/graphiccontainer.h"
#include "print/posterprint.h"
#include "print/report/reportpainter.h"

#include <cmath>

namespace {

using G = TOVGraphicContainer;

// Fixture on top of PosterTest; every helper reads Main->Settings at call time, so a test that
// edits those settings before drawing sees its edits in the drawing.
class WagonGraphicTest : public PosterTest {
protected:
    // Marks the object as a wagon and takes both widths from the nominal size settings. A test
    // that leaves them alone gets a standard body; Length 2 selects the long layout and 1 the
    // short one throughout these tests.
    TOVWaggon Wagon(const QString &type, int length, const QString &no = {}, const QString &symbols = {})
    {
        TOVWaggon w;
        w.IsWaggon = true;
        w.Type = type;
        w.Length = length;
        w.No = no;
        w.Symbols = symbols;
        w.LongWidth = Setting("SIZE_Wagon_Long_WIDTH");
        w.ShortWidth = Setting("SIZE_Wagon_Short_WIDTH");
        return w;
    }
    // Each call builds a new container. The raw pointers that Pieces returns point into it, so
    // they are only usable while the returned unique_ptr lives.
    std::unique_ptr<G> Draw(const TOVWaggon &w) { return std::make_unique<G>(w, Main->Settings); }
    TColor Color(const char *key) const { return Main->Settings.Color(QString::fromLatin1(key)); }
    // The second colour of a class, used by the two-colour bodies and by the regional "i" body.
    TColor Second(const char *key) const { return Main->Settings.SecondColor(QString::fromLatin1(key)); }
    double S(const QString &key) const { return Main->Settings.Real(key); }
    // Overload so keys can be written as plain literals or built by concatenating a QString.
    double S(const char *key) const { return S(QString::fromLatin1(key)); }

    // Keeps the container's own order, so index 0 is the first piece of that name drawn; the
    // pointers are not owning.
    static std::vector<TReportControl *> Pieces(const G &g, const QString &name)
    {
        std::vector<TReportControl *> found;
        for (const auto &control : g.Controls())
            if (control->Name == name)
                found.push_back(control.get());
        return found;
    }
    // dynamic_cast returns null when the control is a label rather than a shape.
    static TReportShape *Shape(TReportControl *c) { return dynamic_cast<TReportShape *>(c); }
    static TReportLabel *Label(TReportControl *c) { return dynamic_cast<TReportLabel *>(c); }
    // Assumes every piece of that name is a label. A label with an empty caption still adds one
    // empty entry.
    static QStringList Captions(const G &g, const QString &name)
    {
        QStringList captions;
        for (TReportControl *c : Pieces(g, name))
            captions << Label(c)->Caption;
        return captions;
    }
};

// White does not read on yellow: the class text turns black. The number
// stands beside its pictogram, centred on it in height, within its box.
TEST_F(WagonGraphicTest, AFirstClassLongWagonIsYellowWithAReadableClassTextAndItsNumber)
{
    // The number is passed as " 12 " with blanks, and the caption checked below is "12", so the
    // drawing trims it.
    const auto g = Draw(Wagon(QStringLiteral("1. K"), 2, QStringLiteral(" 12 ")));
    const auto body = Pieces(*g, G::BodyName);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(Shape(body[0])->Brush, Color("CMYK_WAGGONCLASS_1"));
    EXPECT_FALSE(Shape(body[0])->HasPen);
    // Equal to the setting only because Wagon() copied that setting into LongWidth.
    EXPECT_NEAR(body[0]->Width().Value(), S("SIZE_Wagon_Long_WIDTH"), 1e-9);
    EXPECT_NEAR(body[0]->Height().Value(), S("SIZE_Wagon_Long_HEIGHT"), 1e-9);
    const auto text = Pieces(*g, G::ClassTextName);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(Label(text[0])->Caption, "1");
    EXPECT_EQ(Label(text[0])->Font.Family, "Arial");
    EXPECT_EQ(Label(text[0])->Font.Color, RgbColor(0, 0, 0));
    EXPECT_EQ(Captions(*g, G::NumberIconName), QStringList({"i"}));
    // The pictogram that precedes the number is the letter "i" at a fixed 33 points.
    EXPECT_EQ(Label(Pieces(*g, G::NumberIconName)[0])->Font.PointSize, 33);
    const auto number = Pieces(*g, G::NumberName);
    ASSERT_EQ(number.size(), 1u);
    EXPECT_EQ(Label(number[0])->Caption, "12");
    EXPECT_EQ(Label(number[0])->Align, TTextAlign::Center);
    const TReportLabel *icon = Label(Pieces(*g, G::NumberIconName)[0]);
    // LineInk measures the glyph ink at the origin; translating it by the label's left and top
    // gives its ink on the wagon.
    const QRectF iconInk = LineInk(icon->Caption, icon->Font).translated(icon->Left().Value(), icon->Top().Value());
    // The number is laid out centred in a box as wide as its label and 10 high, the same way the
    // label aligns it.
    const QRectF numberInk =
        TextInk("12", Label(number[0])->Font,
                QRectF(number[0]->Left().Value(), number[0]->Top().Value(), number[0]->Width().Value(), 10),
                TTextAlign::Center, false, false);
    // The number label must begin at or after WAGONICON_NR_LEFT_LONG and end no more than 13.23
    // past it, with 0.01 of slack.
    EXPECT_GE(number[0]->Left().Value(), S("WAGONICON_NR_LEFT_LONG") - 1e-9);
    EXPECT_LE(number[0]->Left().Value() + number[0]->Width().Value(), S("WAGONICON_NR_LEFT_LONG") + 13.23 + 0.01);
    // Ink, not label boxes, is compared: the number's first glyph must start right of the
    // pictogram's last ink, and both must share a vertical centre within 0.01.
    EXPECT_GT(numberInk.left(), iconInk.right());
    EXPECT_NEAR(numberInk.center().y(), iconInk.center().y(), 0.01);
}

// A short wagon's number keeps clear of its pictogram and stays on the wagon.
TEST_F(WagonGraphicTest, AShortWagonsNumberStandsBesideItsPictogram)
{
    // Short layout: Length 1 with a three-digit number.
    const auto g = Draw(Wagon(QStringLiteral("2. K"), 1, QStringLiteral("251")));
    const TReportLabel *icon = Label(Pieces(*g, G::NumberIconName)[0]);
    const TReportLabel *number = Label(Pieces(*g, G::NumberName)[0]);
    const QRectF iconInk = LineInk(icon->Caption, icon->Font).translated(icon->Left().Value(), icon->Top().Value());
    const QRectF numberInk = TextInk(number->Caption, number->Font,
                                     QRectF(number->Left().Value(), number->Top().Value(), number->Width().Value(), 10),
                                     TTextAlign::Center, false, true);
    EXPECT_EQ(number->Caption, "251");
    EXPECT_GT(numberInk.left(), iconInk.right());
    // The number's ink must end inside TRAINSPLITTER_SHORT, the bound used here for a short
    // wagon's place.
    EXPECT_LE(numberInk.right(), S("TRAINSPLITTER_SHORT"));
    EXPECT_NEAR(numberInk.center().y(), iconInk.center().y(), 0.01);
}

// The first class code the type contains decides colour and class text.
TEST_F(WagonGraphicTest, ClassColoursFollowTheFirstCodeInTheType)
{
    // One row per type string; Text is the single expected class-text caption, where "" means one
    // class-text label that has an empty caption.
    struct TCase {
        const char *Name;
        const char *Type;
        TColor Color1;
        QString Text;
    };
    // "12" holds codes 1 and 2 and takes first class. "i. K" fills its body with the second
    // colour. "x" falls back to orange, the same brush as "d".
    const TCase cases[] = {
        {"twelve is first class", "12", Color("CMYK_WAGGONCLASS_1"), "1"},
        {"second class", "2. K", Color("CMYK_WAGGONCLASS_2"), "2"},
        {"couchette", "5. K", Color("CMYK_WAGGONCLASS_5"), ""},
        {"car transport grey", "a", Color("CMYK_GREY"), ""},
        {"special coach", "9", Color("CMYK_WAGGONCLASS_9"), ""},
        {"regional second class", "h. K", Color("CMYK_WAGGONCLASS_h"), "2"},
        {"regional first/second lower deck", "i. K", Second("CMYK_WAGGONCLASS_i"), ""},
        {"unknown code as a further category", "x", Color("CMYK_ORANGE"), ""},
        {"further categories", "d", Color("CMYK_ORANGE"), ""},
        {"railcar", "k", Color("CMYK_WAGGONCLASS_k"), ""},
    };
    for (const TCase &c : cases) {
        // Names the failing row in the output, since all rows share one test.
        SCOPED_TRACE(c.Name);
        // Length 2, so each body here uses the long layout.
        const auto g = Draw(Wagon(QString::fromLatin1(c.Type), 2));
        const auto body = Pieces(*g, G::BodyName);
        ASSERT_EQ(body.size(), 1u);
        EXPECT_EQ(Shape(body[0])->Brush, c.Color1);
        EXPECT_EQ(Captions(*g, G::ClassTextName), QStringList({c.Text}));
    }
}

// Type "3. K" draws two body halves. The rows check the first half's width, the second half's left
// and width keys, and which colour goes on which half.
TEST_F(WagonGraphicTest, TwoColourClassesDrawTwoHalvesAndWaggonAlignTwoSwapsThem)
{
    struct TCase {
        const char *Name;
        int Align;
        int DiffWidthIndex;
        double FirstWidth;
        const char *SecondLeft;
        const char *SecondWidth;
    };
    // First row: LongWidth 25.7 is truncated to 25 and halved in integers to 12. Third row:
    // DiffWidthIndex 1 ignores the 25.7 and halves the truncated SIZE_Wagon_Long_WIDTH_1 instead,
    // with the second half taken from the "_2" keys.
    const TCase cases[] = {
        {"25.7 mm wide halves to 12", 0, 0, 12, "BACKGROUNDWAGON_SHAPE2_LEFT_LONG",
         "BACKGROUNDWAGON_SHAPE2_WIDTH_LONG"},
        {"aligned 2 swaps the colours", 2, 0, 12, "BACKGROUNDWAGON_SHAPE2_LEFT_LONG",
         "BACKGROUNDWAGON_SHAPE2_WIDTH_LONG"},
        {"second width halves its own width", 0, 1, double(static_cast<int>(S("SIZE_Wagon_Long_WIDTH_1")) / 2),
         "BACKGROUNDWAGON_SHAPE2_LEFT_LONG_2", "BACKGROUNDWAGON_SHAPE2_WIDTH_LONG_2"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TOVWaggon w = Wagon(QStringLiteral("3. K"), 2, QStringLiteral("5"));
        // Overrides the nominal width so the truncate-then-halve rule gives a checkable 12.
        w.LongWidth = 25.7;
        w.WaggonAlign = c.Align;
        w.DiffWidthIndex = c.DiffWidthIndex;
        const auto g = Draw(w);
        const auto body = Pieces(*g, G::BodyName);
        ASSERT_EQ(body.size(), 2u);
        EXPECT_NEAR(body[0]->Width().Value(), c.FirstWidth, 1e-9);
        EXPECT_NEAR(body[1]->Left().Value(), S(c.SecondLeft), 1e-9);
        EXPECT_NEAR(body[1]->Width().Value(), S(c.SecondWidth), 1e-9);
        const TColor first = Color("CMYK_WAGGONCLASS_3"), second = Second("CMYK_WAGGONCLASS_3");
        // Without two distinct colours the swap checks below would pass either way.
        ASSERT_NE(first, second);
        // WaggonAlign 2 gives the second colour to the left half and the first colour to the right
        // half; any other value keeps the order.
        EXPECT_EQ(Shape(body[0])->Brush, c.Align == 2 ? second : first);
        EXPECT_EQ(Shape(body[1])->Brush, c.Align == 2 ? first : second);
    }
}

TEST_F(WagonGraphicTest, AShortWagonOfATwoColourClassIsOneColourWithoutClassText)
{
    // A short two-colour wagon gets one body in the first colour, its own ShortWidth, and no
    // class-text label at all.
    TOVWaggon w = Wagon(QStringLiteral("4. K"), 1);
    w.ShortWidth = 9.4;
    const auto g = Draw(w);
    const auto body = Pieces(*g, G::BodyName);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(Shape(body[0])->Brush, Color("CMYK_WAGGONCLASS_4"));
    EXPECT_NEAR(body[0]->Width().Value(), 9.4, 1e-9);
    EXPECT_TRUE(Pieces(*g, G::ClassTextName).empty());
}

// Symbols by wagon: the key family and place each symbol lands on.
TEST_F(WagonGraphicTest, SymbolsLandOnTheirPlaces)
{
    // One expected symbol and the key middle from which its left, top and box positions are read.
    struct TPlaced {
        QChar Symbol;
        const char *Keys; // e.g. "POS1_LONG"
    };
    struct TCase {
        const char *Name;
        int Length;
        int DiffWidthIndex;
        const char *No;
        const char *Symbols;
        std::vector<TPlaced> Expected;
    };
    // Each character of Symbols takes one place, blanks included: "A  B" puts B on place 4. A
    // leading "U" takes no place. A short wagon with a number starts at place 3 and has room for
    // two, so "ABCD" loses C and D. An unknown letter leaves its place and its box empty. Only
    // four places exist.
    const TCase cases[] = {
        {"long: A and B on places 1 and 2", 2, 0, "", "AB", {{'A', "POS1_LONG"}, {'B', "POS2_LONG"}}},
        {"blanks count as places", 2, 0, "", "A  B", {{'A', "POS1_LONG"}, {'B', "POS4_LONG"}}},
        {"U moves the others back one place", 2, 0, "", "UAB", {{'A', "POS1_LONG"}, {'B', "POS2_LONG"}}},
        {"short with number: right half only", 1, 0, "7", "ABCD", {{'A', "POS3_SHORT"}, {'B', "POS4_SHORT"}}},
        {"short without number", 1, 0, "", "AB", {{'A', "POS1_SHORT"}, {'B', "POS2_SHORT"}}},
        {"second width with number", 2, 1, "7", "AB", {{'A', "POS3_SHORT18"}, {'B', "POS4_SHORT18"}}},
        {"a letter that is no pictogram leaves its place empty", 2, 0, "", "XB", {{'B', "POS2_LONG"}}},
        {"a fifth symbol is left out",
         2,
         0,
         "",
         "ABDlk",
         {{'A', "POS1_LONG"}, {'B', "POS2_LONG"}, {'D', "POS3_LONG"}, {'l', "POS4_LONG"}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TOVWaggon w =
            Wagon(QStringLiteral("2. K"), c.Length, QString::fromLatin1(c.No), QString::fromLatin1(c.Symbols));
        // DiffWidthIndex 1 with a number switches to the SHORT18 key family even though the wagon
        // is long.
        w.DiffWidthIndex = c.DiffWidthIndex;
        const auto g = Draw(w);
        QList<TReportLabel *> symbols;
        // "U" labels are skipped because U is drawn apart from the numbered places; see the next
        // test.
        for (TReportControl *p : Pieces(*g, G::SymbolName))
            if (Label(p)->Caption != QLatin1String("U"))
                symbols << Label(p);
        const auto boxes = Pieces(*g, G::SymbolBoxName);
        ASSERT_EQ(symbols.size(), static_cast<qsizetype>(c.Expected.size()));
        // Each placed symbol gets exactly one white box, so an empty or dropped place adds none.
        ASSERT_EQ(boxes.size(), c.Expected.size());
        for (size_t i = 0; i < c.Expected.size(); ++i) {
            const QString keys = QString::fromLatin1(c.Expected[i].Keys);
            EXPECT_EQ(symbols[i]->Caption, QString(c.Expected[i].Symbol));
            EXPECT_EQ(symbols[i]->Font.Family, "Vireo");
            // As large as the place lets it be without touching the next.
            EXPECT_LE(symbols[i]->Font.PointSize, 13);
            EXPECT_GE(symbols[i]->Font.PointSize, 5);
            // Ink edges are compared at the same top, so only horizontal overlap between
            // neighbours counts.
            if (i > 0) {
                EXPECT_LT(
                    LineInk(symbols[i - 1]->Caption, symbols[i - 1]->Font)
                        .translated(symbols[i - 1]->Left().Value(), 0)
                        .right(),
                    LineInk(symbols[i]->Caption, symbols[i]->Font).translated(symbols[i]->Left().Value(), 0).left());
            }
            // Keys are composed, e.g. "POS1_LONG" gives ICON_LEFT_POS1_LONG_LABEL and
            // ICON_LEFT_POS1_LONG_SHAPE.
            EXPECT_NEAR(symbols[i]->Left().Value(), S("ICON_LEFT_" + keys + "_LABEL"), 1e-9) << keys.toStdString();
            EXPECT_NEAR(symbols[i]->Top().Value(), S("ICON_TOP_" + keys + "_LABEL"), 1e-9);
            EXPECT_NEAR(boxes[i]->Left().Value(), S("ICON_LEFT_" + keys + "_SHAPE"), 1e-9);
            EXPECT_NEAR(boxes[i]->Width().Value(), S("ICON_WIDTH"), 1e-9);
            EXPECT_EQ(Shape(boxes[i])->Brush, RgbColor(255, 255, 255));
        }
    }
}

TEST_F(WagonGraphicTest, AnUnrestrictedUStandsAtPlaceSixteenARestrictionShowsItsDaysInstead)
{
    // "A U" without day restriction: the U label comes second, at place 16. Its point size is the
    // setting truncated to an integer.
    const auto free = Draw(Wagon(QStringLiteral("2. K"), 2, {}, QStringLiteral("A U")));
    const auto u = Pieces(*free, G::SymbolName);
    ASSERT_EQ(u.size(), 2u);
    EXPECT_EQ(Label(u[1])->Caption, "U");
    EXPECT_NEAR(u[1]->Left().Value(), S("ICON_LEFT_POS16_LONG_LABEL"), 1e-9);
    EXPECT_EQ(Label(u[1])->Font.PointSize, std::trunc(S("ICON_SIZE_POS16_LONG_LABEL")));

    struct TCase {
        const char *Name;
        const char *From, *AndOr, *To;
        const char *Text;
    };
    // The connective keeps at most three characters, so "und auch" becomes "und". An empty
    // connective and an empty end day leave only the first day.
    const TCase cases[] = {{"one day", "Mo", "", "", "Mo"},
                           {"from to", "Mo", "bis", "Fr", "Mo bis Fr"},
                           {"long connective cut to three", "Sa", "und auch", "So", "Sa und So"}};
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Same symbols as the unrestricted wagon, so any difference comes from the From, AndOr and
        // To fields alone.
        TOVWaggon w = Wagon(QStringLiteral("2. K"), 2, {}, QStringLiteral("A U"));
        w.SetFrom(QString::fromLatin1(c.From));
        w.SetAndOr(QString::fromLatin1(c.AndOr));
        w.SetTo(QString::fromLatin1(c.To));
        const auto g = Draw(w);
        // With a restriction set, U is no longer drawn, and only A remains among the symbols.
        EXPECT_EQ(Captions(*g, G::SymbolName), QStringList({"A"}));
        const auto days = Pieces(*g, G::RestrictionName);
        ASSERT_EQ(days.size(), 1u);
        EXPECT_EQ(Label(days[0])->Caption, c.Text);
        EXPECT_EQ(Label(days[0])->Font.Family, "Arial");
        EXPECT_TRUE(Label(days[0])->WordWrap);
        // The restriction label wraps its words inside the width read from
        // ICON_Width_POS17_LONG_LABEL.
        EXPECT_NEAR(days[0]->Width().Value(), S("ICON_Width_POS17_LONG_LABEL"), 1e-9);
        EXPECT_EQ(Label(days[0])->Font.Color, Color("CMYK_BLACK"));
    }
}

TEST_F(WagonGraphicTest, SpecialCoachesShowNoNumber)
{
    // Type 9 with a number given still yields neither number label nor number box.
    const auto g = Draw(Wagon(QStringLiteral("9. K"), 2, QStringLiteral("31")));
    EXPECT_TRUE(Pieces(*g, G::NumberName).empty());
    EXPECT_TRUE(Pieces(*g, G::NumberBoxName).empty());
}

TEST_F(WagonGraphicTest, TheDoubleDeckMarkSpansTheFreeWidthAndNeedsAWagonWithoutNumber)
{
    struct TCase {
        const char *Name;
        int Length;
        const char *No;
        const char *Symbols;
        // A left key of "0" means the bar starts at 0 and no setting is read for it.
        std::vector<std::pair<const char *, const char *>> Bars; // left key (or "0"), width key
    };
    // Any number suppresses the bar. Alone, the bar spans the whole body. After a symbol, the long
    // layout splits it into two halves around it, while the short layout keeps only one half.
    const TCase cases[] = {
        {"with number nothing", 2, "12", "Z", {}},
        {"long, whole width", 2, "", "Z", {{"0", "SIZE_Wagon_Long_WIDTH"}}},
        {"long, after a symbol two halves",
         2,
         "",
         "fZ",
         {{"0", "SIZE_Wagon_Long_DoubleStack_Half_WIDTH"},
          {"SIZE_Wagon_Long_DoubleStack_Half2_LEFT", "SIZE_Wagon_Long_DoubleStack_Half2_WIDTH"}}},
        {"short after a symbol", 1, "", "fZ", {{"0", "SIZE_Wagon_Short_DoubleStack_Half_WIDTH"}}},
        {"short alone", 1, "", "Z", {{"0", "SIZE_Wagon_Short_WIDTH"}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const auto g =
            Draw(Wagon(QStringLiteral("2. K"), c.Length, QString::fromLatin1(c.No), QString::fromLatin1(c.Symbols)));
        const auto bars = Pieces(*g, G::DoubleDeckName);
        ASSERT_EQ(bars.size(), c.Bars.size());
        for (size_t i = 0; i < bars.size(); ++i) {
            // Compared as bytes so the "0" marker is never looked up as a settings key.
            const double left = QByteArray(c.Bars[i].first) == "0" ? 0 : S(c.Bars[i].first);
            EXPECT_NEAR(bars[i]->Left().Value(), left, 1e-9);
            EXPECT_NEAR(bars[i]->Width().Value(), S(c.Bars[i].second), 1e-9);
            EXPECT_NEAR(bars[i]->Top().Value(), S("POSITION_DoubleStack_TOP"), 1e-9);
            EXPECT_EQ(Shape(bars[i])->Brush, Color("CMYK_BLACK"));
        }
        // Z turns into bars only; no symbol label ever shows the letter.
        EXPECT_TRUE(Captions(*g, G::SymbolName).filter(QStringLiteral("Z")).isEmpty());
    }
}

TEST_F(WagonGraphicTest, RegionalWagonsCarryTheirMarkTheUpperDeckFillAndTwoSymbolRows)
{
    // Regional "i" wagon: "hk" fill the upper symbol row, and SymbolsRegio "e" fills the lower
    // row.
    TOVWaggon w = Wagon(QStringLiteral("i. K"), 2, {}, QStringLiteral("hk"));
    w.SymbolsRegio = QStringLiteral("e");
    const auto g = Draw(w);
    const auto fill = Pieces(*g, G::RegioFillName);
    ASSERT_EQ(fill.size(), 1u);
    // The fill uses the first colour of class i, while the body itself (see the class colour test)
    // is painted in its second colour; the fill covers half the body height.
    EXPECT_EQ(Shape(fill[0])->Brush, Color("CMYK_WAGGONCLASS_i"));
    EXPECT_NEAR(fill[0]->Height().Value(), S("SIZE_Wagon_Long_HEIGHT") / 2, 1e-9);
    const auto mark = Pieces(*g, G::RegioMarkName);
    ASSERT_EQ(mark.size(), 1u);
    EXPECT_NEAR(mark[0]->Top().Value(), S("POSITION_Regio_TOP"), 1e-9);
    EXPECT_NEAR(mark[0]->Height().Value(), S("POSITION_Regio_HEIGHT"), 1e-9);
    // Upper row symbols come first, then the lower row, so the "e" is the third piece.
    const auto symbols = Pieces(*g, G::SymbolName);
    ASSERT_EQ(symbols.size(), 3u);
    EXPECT_NEAR(symbols[0]->Top().Value(), S("ICON_REGIO_TOP_TOP_POS1_LONG_LABEL"), 1e-9);
    EXPECT_NEAR(symbols[1]->Left().Value(), S("ICON_REGIO_TOP_LEFT_POS2_LONG_LABEL"), 1e-9);
    EXPECT_EQ(Label(symbols[2])->Caption, "e");
    EXPECT_NEAR(symbols[2]->Top().Value(), S("ICON_REGIO_BOTTOM_TOP_POS1_LONG_LABEL"), 1e-9);

    // "h" has the mark without fill; the lower row of a non-regional wagon draws nothing.
    const auto h = Draw(Wagon(QStringLiteral("h. K"), 1));
    EXPECT_TRUE(Pieces(*h, G::RegioFillName).empty());
    EXPECT_EQ(Pieces(*h, G::RegioMarkName).size(), 1u);
    TOVWaggon plain = Wagon(QStringLiteral("2. K"), 2);
    plain.SymbolsRegio = QStringLiteral("e");
    // A class 2 wagon ignores SymbolsRegio completely, so no symbol piece is drawn.
    EXPECT_TRUE(Pieces(*Draw(plain), G::SymbolName).empty());
}

TEST_F(WagonGraphicTest, ComfortAndNonSmokingGetTheirRedOverlays)
{
    // "f" on place 1 and "C" on place 2 each get one red overlay label, in that order.
    const auto g = Draw(Wagon(QStringLiteral("1. K"), 2, {}, QStringLiteral("fC")));
    const auto symbols = Pieces(*g, G::SymbolName);
    const auto overlays = Pieces(*g, G::OverlayName);
    ASSERT_EQ(symbols.size(), 2u);
    ASSERT_EQ(overlays.size(), 2u);
    EXPECT_EQ(Label(overlays[0])->Caption, "_");
    EXPECT_EQ(Label(overlays[1])->Caption, "~");
    for (TReportControl *o : overlays) {
        EXPECT_EQ(Label(o)->Font.Color, Color("CMYK_TRAFFICRED"));
        // AutoSize off keeps the overlay at its given box, so the offsets below are exact.
        EXPECT_FALSE(Label(o)->AutoSize);
    }
    // "f" on place 1: top gets TOP_NOSMOKE and TOP_NOSMOKE_C.
    EXPECT_NEAR(overlays[0]->Top().Value(),
                symbols[0]->Top().Value() + S("WACONICON_COLOR_LABEL_TOP_NOSMOKE")
                    + S("WACONICON_COLOR_LABEL_TOP_NOSMOKE_C"),
                1e-9);
    // The no-smoking overlay's left takes a single offset, while its top adds two offsets.
    EXPECT_NEAR(overlays[0]->Left().Value(), symbols[0]->Left().Value() + S("WACONICON_COLOR_LABEL_LEFT_NOSMOKE"),
                1e-9);
    // "C" on place 2: left gets LEFT_POINT and LEFT_POINT_C, on a grey square over its box.
    EXPECT_NEAR(overlays[1]->Left().Value(),
                symbols[1]->Left().Value() + S("WACONICON_COLOR_LABEL_LEFT_POINT")
                    + S("WACONICON_COLOR_LABEL_LEFT_POINT_C"),
                1e-9);
    // Only the C overlay gets a grey square, and it sits exactly over its place-2 box.
    const auto squares = Pieces(*g, G::OverlayBoxName);
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_EQ(Shape(squares[0])->Brush, Color("CMYK_GREY"));
    EXPECT_NEAR(squares[0]->Left().Value(), S("ICON_LEFT_POS2_LONG_SHAPE"), 1e-9);
}

TEST_F(WagonGraphicTest, LocomotivesAndMarksDrawTheirCodeInThePictogramFont)
{
    // Locomotives and marks: the caption shown, the expected point size, and the key for the
    // label's left.
    struct TCase {
        const char *Name;
        QString Type;
        int Length;
        QString Caption;
        double Size;
        const char *LeftKey;
    };
    // "&lt;" is unescaped to "<". Both arrows are 20 points and share one left key. The other
    // codes use the truncated short or long size setting.
    const TCase cases[] = {
        {"escaped left arrow", QStringLiteral("&lt;"), 1, QStringLiteral("<"), 20, "LOC_LABEL_LEFT_ARROW"},
        {"right arrow", QStringLiteral(">"), 1, QStringLiteral(">"), 20, "LOC_LABEL_LEFT_ARROW"},
        {"regional head", QStringLiteral("Ü"), 1, QStringLiteral("Ü"), std::trunc(S("LOC_SHORT_SIZE")),
         "LOC_LABEL_LEFT_SHORT_REGIO"},
        {"three-car head", QStringLiteral("t"), 1, QStringLiteral("t"), std::trunc(S("LOC_SHORT_SIZE")),
         "LOC_LABEL_LEFT_SHORT"},
        {"locomotive", QStringLiteral("s"), 2, QStringLiteral("s"), std::trunc(S("LOC_LONG_SIZE")),
         "LOC_LABEL_LEFT_LONG"},
        {"unknown letter drawn as it is", QStringLiteral("Y"), 2, QStringLiteral("Y"), std::trunc(S("LOC_LONG_SIZE")),
         "LOC_LABEL_LEFT_LONG"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        // Built without Wagon(), so IsWaggon keeps its default and no widths are set; the white
        // box still takes its width from the size settings.
        TOVWaggon w;
        w.Type = c.Type;
        w.Length = c.Length;
        const auto g = Draw(w);
        const auto box = Pieces(*g, G::LocoBoxName);
        ASSERT_EQ(box.size(), 1u);
        EXPECT_EQ(Shape(box[0])->Brush, RgbColor(255, 255, 255));
        EXPECT_NEAR(box[0]->Width().Value(), S(c.Length == 1 ? "SIZE_Wagon_Short_WIDTH" : "SIZE_Wagon_Long_WIDTH"),
                    1e-9);
        const auto label = Pieces(*g, G::LocoName);
        ASSERT_EQ(label.size(), 1u);
        EXPECT_EQ(Label(label[0])->Caption, c.Caption);
        EXPECT_EQ(Label(label[0])->Font.Family, "Vireo");
        EXPECT_EQ(Label(label[0])->Font.PointSize, c.Size);
        EXPECT_NEAR(label[0]->Left().Value(), S(c.LeftKey), 1e-9);
    }
}

TEST_F(WagonGraphicTest, AWagonOfItsOwnDestinationNamesItBelow)
{
    // DiffDest names a destination of its own for this wagon.
    TOVWaggon w = Wagon(QStringLiteral("2. K"), 2, QStringLiteral("28"));
    w.DiffDest = QStringLiteral("Basel SBB");
    const auto g = Draw(w);
    const auto dest = Pieces(*g, G::DestinationName);
    ASSERT_EQ(dest.size(), 1u);
    EXPECT_EQ(Label(dest[0])->Caption, "Basel SBB");
    EXPECT_EQ(Label(dest[0])->Font.PointSize, 10);
    EXPECT_NEAR(dest[0]->Top().Value(), S("TRAIN_DEST_LABEL_TOP"), 1e-9);
    // The label is 200 build pixels wide, converted to millimetres.
    EXPECT_NEAR(dest[0]->Width().Value(), 200 * MmPerBuildPx, 1e-9);
}

// Widths from the data stay inside the wagon's place in the row.
TEST_F(WagonGraphicTest, AnOverwideWagonStaysInsideItsPlace)
{
    // LongWidth 80 is clamped to TRAINSPLITTER_LONG for a one-colour body. For two colours only
    // the first half is checked against that bound.
    TOVWaggon w = Wagon(QStringLiteral("2. K"), 2);
    w.LongWidth = 80;
    EXPECT_NEAR(Pieces(*Draw(w), G::BodyName)[0]->Width().Value(), S("TRAINSPLITTER_LONG"), 1e-9);
    w.Type = QStringLiteral("3. K");
    EXPECT_LE(Pieces(*Draw(w), G::BodyName)[0]->Width().Value(), S("TRAINSPLITTER_LONG"));
    TOVWaggon s = Wagon(QStringLiteral("2. K"), 1);
    // A negative short width is raised to 0 rather than drawn negative.
    s.ShortWidth = -3;
    EXPECT_EQ(Pieces(*Draw(s), G::BodyName)[0]->Width().Value(), 0);
}

TEST_F(WagonGraphicTest, AMissingColourKeyDrawsGrey)
{
    // Removing the key from the fixture's settings affects the next Draw, which reads
    // Main->Settings.
    Main->Settings.Colors.remove(QStringLiteral("CMYK_WAGGONCLASS_2"));
    const auto g = Draw(Wagon(QStringLiteral("2. K"), 2));
    EXPECT_EQ(Shape(Pieces(*g, G::BodyName)[0])->Brush, RgbColor(128, 128, 128));
    // A missing colour falls back to grey without any message.
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(WagonGraphicTest, WithoutConfigurationNothingIsDrawnAndTheUserIsTold)
{
    const TOVWaggon w = Wagon(QStringLiteral("2. K"), 2, QStringLiteral("1"));
    // Empty TSettings instead of the fixture's: the drawing stays empty and one error box is
    // recorded.
    const G g(w, TSettings{});
    EXPECT_TRUE(g.Controls().empty());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Lines,
              QStringList({"Achtung: Fehler beim Lesen der INI-Daten. Keine Zugsymbole aufgebaut!"}));
}

TEST_F(WagonGraphicTest, AMissingLayoutValueKeepsWhatWasBuiltAndSaysSo)
{
    // The symbol's box width needs ICON_WIDTH. Without it the body built so far is kept and one
    // message is recorded.
    Main->Settings.Reals.remove(QStringLiteral("ICON_WIDTH"));
    const auto g = Draw(Wagon(QStringLiteral("2. K"), 2, QStringLiteral("1"), QStringLiteral("A")));
    EXPECT_EQ(Pieces(*g, G::BodyName).size(), 1u);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList({"Achtung: Fehler beim Aufbau der Wagensymbole !"}));
}

// A printed poster carries each wagon's drawing in the wagon's row, moved
// by the wagon's place; the wagons lose their drawings after the run.
TEST_F(WagonGraphicTest, ThePosterPlacesEachWagonsDrawingAndTakesItAwayAfterwards)
{
    // Two long wagons, class 1 then class 2, on one train; the whole poster is built from them.
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("ICE"), QStringLiteral("571"));
    for (const char *type : {"1. K", "2. K"}) {
        // The wagon is created with its train and handed over to the train's list by Append.
        auto w = std::make_unique<TOVWaggon>(train);
        w->IsWaggon = true;
        w->Type = QString::fromLatin1(type);
        w->Length = 2;
        w->LongWidth = Setting("SIZE_Wagon_Long_WIDTH");
        train->Waggons.Append(std::move(w));
    }
    const TDisplayList list = BuildPosterSheets(*Main, *Track);
    ASSERT_EQ(list.Sheets.size(), 1);
    const auto bodies = Named(list.Sheets[0], G::BodyName);
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(bodies[0].Brush, Color("CMYK_WAGGONCLASS_1"));
    EXPECT_EQ(bodies[1].Brush, Color("CMYK_WAGGONCLASS_2"));
    // Consecutive long wagons are one TRAINSPLITTER_LONG apart, and the first starts 20 past
    // POSITION_StartTrain_LEFT.
    EXPECT_NEAR(bodies[1].Rect.left() - bodies[0].Rect.left(), Setting("TRAINSPLITTER_LONG"), 1e-6);
    EXPECT_NEAR(bodies[0].Rect.left(), 20 + Setting("POSITION_StartTrain_LEFT"), 1e-6);
    EXPECT_LE(bodies[0].Rect.right(), bodies[1].Rect.left() + 1e-9);
    // After the build every wagon's Graphic pointer is cleared again.
    for (const TOVWaggon *w : train->Waggons)
        EXPECT_EQ(w->Graphic, nullptr);
}

// What the sheet shows is the configured colour itself: 0-20-100-0 is
// red 255, green 204, blue 0 on the painted page.
TEST_F(WagonGraphicTest, ThePaintedWagonHasTheConfiguredColour)
{
    SetIni("CMYK_WAGGONCLASS_1", "0-20-100-0");
    // Reload makes the settings read the edited INI value before the train is built.
    Reload();
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("ICE"), QStringLiteral("571"));
    auto w = std::make_unique<TOVWaggon>(train);
    w->IsWaggon = true;
    w->Type = QStringLiteral("1. K");
    w->Length = 2;
    w->LongWidth = Setting("SIZE_Wagon_Long_WIDTH");
    train->Waggons.Append(std::move(w));
    const TDisplayList list = BuildPosterSheets(*Main, *Track);
    ASSERT_EQ(list.Sheets.size(), 1);
    const auto bodies = Named(list.Sheets[0], G::BodyName);
    ASSERT_EQ(bodies.size(), 1);
    // Renders the single sheet to an image, so the check below reads a painted pixel rather than a
    // control's brush.
    const QImage sheet = RenderSheet(list, 0, 25.4);
    // Inside the body, right of the class text and below the symbol row.
    const QPointF at(bodies[0].Rect.right() - 1.5, bodies[0].Rect.bottom() - 1.0);
    EXPECT_EQ(sheet.pixelColor(at.toPoint()), QColor(255, 204, 0));
}

} // namespace
