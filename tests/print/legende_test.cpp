#include "posterfixture.h"

#include "print/legende.h"

namespace {

using TItem = TOVLegendeContainerLegendItem;

class LegendTest : public PosterTest {
protected:
    TOVTrain *Train(const QString &type) { return AddTrain(QStringLiteral("06.05"), type, QStringLiteral("1")); }
    TOVWaggon *Object(TOVTrain *train, const QString &type, const QString &symbols = {}, bool wagon = true)
    {
        auto w = std::make_unique<TOVWaggon>(train);
        w->IsWaggon = wagon;
        w->Type = type;
        w->Symbols = symbols;
        w->Length = 2;
        return train->Waggons.Append(std::move(w));
    }
    // Narrow enough that every text of the bundled configuration fits on one line.
    static int OnePixelPerCharacter(const QString &text, const TReportFont &) { return static_cast<int>(text.size()); }
    std::unique_ptr<TOVLegendeContainer> Legend(int language, TLegendMeasure measure = OnePixelPerCharacter)
    {
        return std::make_unique<TOVLegendeContainer>(*Main, *Track, language, std::move(measure));
    }
    static QStringList Keys(const std::vector<std::unique_ptr<TItem>> &items)
    {
        QStringList keys;
        for (const auto &item : items)
            keys << item->Key;
        return keys;
    }
    // The texts of the placed entries, one text per line of each entry.
    static QStringList Texts(const TOVLegendeContainer &legend)
    {
        QStringList texts;
        for (const auto &control : legend.Output)
            if (control->Name == QLatin1String("legendText"))
                texts << static_cast<TReportLabel *>(control.get())->Caption;
        return texts;
    }
    static const TReportLabel *KeyLabel(const TOVLegendeContainer &legend, const QString &caption)
    {
        for (const auto &control : legend.Output)
            if (control->Name == QLatin1String("legendKey")
                && static_cast<TReportLabel *>(control.get())->Caption == caption)
                return static_cast<TReportLabel *>(control.get());
        return nullptr;
    }
};

// The keys are the types as the rows print them; one without a text is
// left out and named.
TEST_F(LegendTest, TrainTypesAreListedOnceAsPrintedAndWithoutTextLeftOut)
{
    Train(QStringLiteral("RE"));
    Train(QStringLiteral("ICE"));
    Train(QStringLiteral("IC2"));
    Train(QStringLiteral("ice"));
    Train(QStringLiteral("12"))->Type2 = QStringLiteral("IC -S");
    const auto legend = Legend(1);
    EXPECT_EQ(Keys(legend->TrainTypeItems), QStringList({"ICE", "RE"}));
    ASSERT_EQ(legend->TrainTypeItems.size(), 2u);
    EXPECT_EQ(legend->TrainTypeItems[0]->Texts[0], "InterCityExpress");
    EXPECT_EQ(legend->TrainTypeItems[1]->KeyFont.Color, Main->Settings.Color(QStringLiteral("CMYK_TRAFFICRED")));
    EXPECT_EQ(legend->MissingTexts,
              QStringList({"Symbol '12' hat keinen Legendentext", "Symbol 'IC-S' hat keinen Legendentext",
                           "Symbol 'IC2' hat keinen Legendentext"}));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

// The classes are those the wagons are drawn in; an unknown code is drawn
// and explained as a further category.
TEST_F(LegendTest, ClassesAreThoseTheWagonsAreDrawnInLocomotivesGiveNone)
{
    TOVTrain *train = Train(QStringLiteral("IC"));
    Object(train, QStringLiteral("v"), {}, false);
    Object(train, QStringLiteral("2. Kl"));
    Object(train, QStringLiteral("1. Kl"));
    Object(train, QStringLiteral("71"));
    Object(train, QStringLiteral("x"));
    Object(train, QStringLiteral("&lt;"), {}, false);
    const auto legend = Legend(1);
    EXPECT_EQ(Keys(legend->ClassItems), QStringList({"1.Kl", "2.Kl", "d.Kl"}));
    // Swatches: first class yellow with its "1" in black, as white does not
    // read on yellow.
    const auto &first = *legend->ClassItems[0];
    ASSERT_TRUE(first.Graphics.empty()) << "moved to the output when placed";
    const TReportShape *swatch = nullptr;
    const TReportLabel *digit = nullptr;
    for (const auto &control : legend->Output) {
        if (!swatch && control->Name == QLatin1String("legendSwatch"))
            swatch = static_cast<TReportShape *>(control.get());
        if (!digit && control->Name == QLatin1String("legendGraphic"))
            digit = static_cast<TReportLabel *>(control.get());
    }
    ASSERT_TRUE(swatch && digit);
    EXPECT_EQ(swatch->Brush, Main->Settings.Color(QStringLiteral("CMYK_WAGGONCLASS_1")));
    EXPECT_TRUE(swatch->HasPen);
    EXPECT_NEAR(swatch->Width().Value(), Setting("WAGGON_LEGENDE_WIDTH"), 1e-9);
    EXPECT_EQ(digit->Caption, "1");
    EXPECT_EQ(digit->Font.Color, RgbColor(0, 0, 0));
}

// The pictograms are those the wagons show: a symbol past the places of its
// wagon or in the lower row of a wagon that has none is not drawn and not
// explained; the double-deck bar is.
TEST_F(LegendTest, SymbolsAreThoseDrawnAfterTheWagonNumberPictogram)
{
    TOVTrain *train = Train(QStringLiteral("IC"));
    Object(train, QStringLiteral("2. Kl"), QStringLiteral("fkCAn"))->No = QStringLiteral("21");
    Object(train, QStringLiteral("4. Kl"), QStringLiteral(" pZ "))->SymbolsRegio = QStringLiteral("e");
    const auto legend = Legend(1);
    // i and the bar first, then by priority: C none, A 3, p 2... as configured.
    EXPECT_EQ(Keys(legend->SymbolItems), QStringList({"i", "Z", "C", "p", "A", "f", "k"}));
    EXPECT_EQ(legend->SymbolItems[0]->TextKey, "i_klein");
    EXPECT_EQ(legend->SymbolItems[1]->TextKey, "Z_gross");
    EXPECT_EQ(KeyLabel(*legend, QStringLiteral("Z")), nullptr) << "the bar has no letter to show";
    EXPECT_FALSE(legend->RestrictionSeen);
    EXPECT_EQ(Keys(legend->DayItems), QStringList({"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}));
    const TReportLabel *point = nullptr;
    for (const auto &control : legend->Output)
        if (control->Name == QLatin1String("legendGraphic")
            && static_cast<TReportLabel *>(control.get())->Caption == "~")
            point = static_cast<TReportLabel *>(control.get());
    ASSERT_TRUE(point);
    EXPECT_EQ(point->Font.Color, Main->Settings.Color(QStringLiteral("CMYK_TRAFFICRED")));
}

// The "not daily" mark stands in the legend as on the wagon: black, in its
// size; the weekdays follow a column on.
TEST_F(LegendTest, TheNotDailyMarkIsExplainedAsTheWagonShowsIt)
{
    TOVTrain *train = Train(QStringLiteral("IC"));
    Object(train, QStringLiteral("2. Kl"), QStringLiteral("U"));
    Object(train, QStringLiteral("1. Kl"))->UseLimitation = true;
    const auto legend = Legend(1);
    EXPECT_TRUE(legend->RestrictionSeen);
    EXPECT_EQ(Keys(legend->DayItems), QStringList({"U", "Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}));
    const TReportLabel *u = KeyLabel(*legend, QStringLiteral("U"));
    const TReportLabel *mo = KeyLabel(*legend, QStringLiteral("Mo"));
    ASSERT_TRUE(u && mo);
    EXPECT_EQ(u->Font.Family, "Vireo");
    EXPECT_EQ(u->Font.PointSize, std::trunc(Setting("ICON_SIZE_POS16_LONG_LABEL")));
    EXPECT_EQ(u->Font.Color, Main->Settings.Color(QStringLiteral("CMYK_BLACK")));
    const int uColumn = TruncToInt(u->Left().Value() / MmPerBuildPx + 1e-6);
    EXPECT_NEAR(mo->Left().Value(), ToMm(TBuildPx(uColumn + TruncToInt(Setting("COLUMN_SPACE_RIGHT")) + 50)).Value(),
                1e-6);
    EXPECT_TRUE(Texts(*legend).contains(" verkehrt nicht täglich"));
}

// The languages of an entry, one after the other with " / " between them.
TEST_F(LegendTest, EachLanguageChoiceWritesItsTextsInOrder)
{
    struct TCase {
        const char *Name;
        int Language;
        QStringList FirstClass; // the label texts of "1.Kl"
        QStringList Tafelino;   // of the symbol "p"
        const char *Header;
    };
    const TCase cases[] = {
        {"German", 1, {" 1. Klasse"}, {" Tafelino"}, " "},
        {"German and English", 2, {" 1. Klasse / ", " 1st class"}, {" Tafelino"}, "Key to symbols"},
        {"German and French", 3, {" 1. Klasse / ", " 1re classe"}, {" Tafelino"}, "Légende"},
        {"all three", 4, {" 1. Klasse / ", " 1st class / ", " 1re classe"}, {" Tafelino"}, "Key to symbols / Légende"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Track->Trains.Clear();
        TOVTrain *train = Train(QStringLiteral("ICE"));
        Object(train, QStringLiteral("1. Kl"), QStringLiteral("p"));
        const auto legend = Legend(c.Language);
        const QStringList texts = Texts(*legend);
        // Train type, class, wagon number, Tafelino, seven days.
        ASSERT_GE(texts.size(), 1 + c.FirstClass.size());
        EXPECT_EQ(texts[0], " InterCityExpress");
        EXPECT_EQ(texts.mid(1, c.FirstClass.size()), c.FirstClass);
        EXPECT_TRUE(texts.contains(c.Tafelino.first()));
        EXPECT_EQ(legend->Captions.HeaderMultiLang, c.Header);
        EXPECT_EQ(legend->Captions.StandortTextFra, c.Language == 4 ? "Vous êtes ici" : " ");
    }
}

TEST_F(LegendTest, TextsWrapAtTheLanguageWidthAndAnOverlongWordStandsAlone)
{
    // 10 screen pixels per character: LANGUAGE_WIDTH of 45 mm holds 17 characters.
    SetIni("LANGUAGE_WIDTH", "45,0");
    Reload();
    TOVTrain *train = Train(QStringLiteral("ICE"));
    Object(train, QStringLiteral("2. Kl"));
    const auto legend =
        Legend(4, [](const QString &text, const TReportFont &) { return static_cast<int>(text.size()) * 10; });
    const QStringList texts = Texts(*legend);
    // "InterCityExpress" is 16 characters and fits; "2. Klasse / 2nd class / 2e classe"
    // flows over three lines, each language in its own label.
    ASSERT_GE(texts.size(), 6);
    EXPECT_EQ(texts.mid(0, 6),
              QStringList({" InterCityExpress", " 2. Klasse / ", " 2nd", " class / ", " 2e", " classe"}));
    ASSERT_FALSE(legend->ClassItems.empty());
    EXPECT_EQ(legend->ClassItems[0]->Lines, 3);

    Track->Trains.Clear();
    Train(QStringLiteral("ICE"));
    const auto wide =
        Legend(1, [](const QString &text, const TReportFont &) { return static_cast<int>(text.size()) * 100; });
    EXPECT_EQ(Texts(*wide).first(), " InterCityExpress");
}

TEST_F(LegendTest, PackingFillsEachColumnBeforeTheNext)
{
    struct TCase {
        const char *Name;
        std::vector<int> Lines;
        std::vector<int> Packed;
    };
    const TCase cases[] = {
        {"a one-line entry fills the first column", {3, 3, 1}, {3, 1, 3}},
        {"an exact fit keeps the order", {1, 3, 2, 1}, {1, 3, 2, 1}},
        {"nothing fits: order stays", {3, 3, 3}, {3, 3, 3}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::unique_ptr<TItem>> items;
        for (int lines : c.Lines) {
            items.push_back(std::make_unique<TItem>(QString::number(items.size()), 1, TItem::WaggonClass));
            items.back()->Lines = lines;
        }
        TOVLegendeContainer::PackColumns(items, 4);
        std::vector<int> packed;
        for (const auto &item : items)
            packed.push_back(item->Lines);
        EXPECT_EQ(packed, c.Packed);
    }
}

TEST_F(LegendTest, ClassEntriesStartANewColumnWhenTheirLinesDoNotFit)
{
    SetIni("COLUMN_QUANTITY_WAGGONTYPE", "1");
    Reload();
    TOVTrain *train = Train(QStringLiteral("IC"));
    Object(train, QStringLiteral("1. Kl"));
    Object(train, QStringLiteral("2. Kl"));
    const auto legend = Legend(1);
    QList<double> lefts;
    for (const auto &control : legend->Output)
        if (control->Name == QLatin1String("legendSwatch"))
            lefts << control->Left().Value();
    ASSERT_EQ(lefts.size(), 2);
    EXPECT_NEAR(lefts[1] - lefts[0], ToMm(TBuildPx(TruncToInt(Setting("COLUMN_SPACE_RIGHT")))).Value(), 1e-6);
}

// The poster's legend band shows the legend with its captions.
TEST_F(LegendTest, ThePosterPrintsTheLegendInTheLegendBand)
{
    TOVTrain *train = Train(QStringLiteral("ICE"));
    Object(train, QStringLiteral("1. Kl"), QStringLiteral("f"));
    TPrintOptions options;
    options.Language = 3;
    const TDisplayList list = Print(options);
    ASSERT_EQ(list.Sheets.size(), 1);
    const auto keys = Named(list.Sheets[0], QStringLiteral("legendKey"));
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_EQ(keys[0].Text, "ICE");
    EXPECT_EQ(keys[0].Band, "qrLegende");
    EXPECT_EQ(Named(list.Sheets[0], "qrlLegendeHeaderMultiLang")[0].Text, "Key to symbols / Légende");
    // No location pin on the sheet, so no location in the legend.
    EXPECT_TRUE(Named(list.Sheets[0], "qrlStandortTextFra").isEmpty());

    options.Legend = false;
    EXPECT_TRUE(Named(Print(options).Sheets[0], QStringLiteral("legendKey")).isEmpty());
}

TEST_F(LegendTest, FailuresShowTheirMessagesAndKeepWhatWasBuilt)
{
    struct TCase {
        const char *Name;
        const char *MissingKey;
        TMsgKind Kind;
        const char *Message;
    };
    const TCase cases[] = {
        {"no start position", "INITIAL_POSITION_LEFT", TMsgKind::Information, "Fehler beim Erstellen der Legende !"},
        {"no text width", "LANGUAGE_WIDTH", TMsgKind::Error, "Fehler beim Ermitteln der Maximallänge der Legende!"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        Reload();
        Object(Train(QStringLiteral("ICE")), QStringLiteral("1. Kl"));
        Main->Settings.Reals.remove(QString::fromLatin1(c.MissingKey));
        const auto legend = Legend(1);
        ASSERT_FALSE(Boxes.Boxes.isEmpty());
        EXPECT_EQ(Boxes.Boxes[0].Kind, c.Kind);
        EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList({c.Message}));
    }
}

// Train types without a text in the configuration leave no entry behind:
// the one with a text takes the first line of the first column.
TEST_F(LegendTest, TrainTypesWithoutTextLeaveNoGap)
{
    for (const char *type : {"XAA", "XBB", "XCC", "ICE"})
        Train(QString::fromLatin1(type));
    const auto legend = Legend(1);
    for (const char *type : {"XAA", "XBB", "XCC"})
        EXPECT_EQ(KeyLabel(*legend, QString::fromLatin1(type)), nullptr) << type;
    const TReportLabel *ice = KeyLabel(*legend, QStringLiteral("ICE"));
    ASSERT_NE(ice, nullptr);
    EXPECT_NEAR(ice->Left().Value(), ToMm(TBuildPx(TruncToInt(Setting("INITIAL_POSITION_LEFT")))).Value(), 1e-6);
    EXPECT_EQ(legend->MissingTexts.size(), 3);
}

// A legend wider than the sheet continues in a new row of columns below.
TEST_F(LegendTest, ColumnsBeyondTheWidthWrapIntoANewRow)
{
    TOVTrain *train = Train(QStringLiteral("ICE"));
    Object(train, QStringLiteral("1. Kl"), QStringLiteral("fkn"));
    Object(train, QStringLiteral("2. Kl"), QStringLiteral("oeG"));
    const TMm width = 300_mm;
    const auto wide = std::make_unique<TOVLegendeContainer>(*Main, *Track, 4, OnePixelPerCharacter);
    const auto narrow = std::make_unique<TOVLegendeContainer>(*Main, *Track, 4, OnePixelPerCharacter, width);
    double wideRight = 0, narrowRight = 0, wideBottom = 0, narrowBottom = 0;
    for (const auto &control : wide->Output) {
        wideRight = std::max(wideRight, control->Left().Value());
        wideBottom = std::max(wideBottom, control->Top().Value());
    }
    for (const auto &control : narrow->Output) {
        narrowRight = std::max(narrowRight, control->Left().Value());
        narrowBottom = std::max(narrowBottom, control->Top().Value());
    }
    ASSERT_GT(wideRight, width.Value());
    EXPECT_LT(narrowRight, width.Value());
    EXPECT_GT(narrowBottom, wideBottom);
    EXPECT_EQ(narrow->Output.size(), wide->Output.size());
}

} // namespace
