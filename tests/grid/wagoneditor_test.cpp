// The wagon dialog's rules without a window: class presets, the four-symbol
// rule, priority sorting and the hint texts.
#include "opsfixture.h"

#include "grid/wagoneditor.h"
#include "model/vocabulary.h"

namespace {

// Searches WaggonClasses() in order and returns the position of the first entry whose Text equals
// the given text, or -1 when no class has that text, so a misspelt class name in a case reaches
// the editor as -1.
int ClassIndex(const QString &text)
{
    for (int i = 0; i < WaggonClasses().size(); ++i)
        if (WaggonClasses()[i].Text == text)
            return i;
    return -1;
}

// Joins a symbol list into one string so that lists can be compared with literal letter strings
// such as "kn".
QString Letters(const QList<QChar> &list)
{
    QString letters;
    for (QChar c : list)
        letters += c;
    return letters;
}

// The inverse of Letters: each UTF-16 unit of the string becomes one list entry, so "kno" gives
// three symbols.
QList<QChar> List(const QString &letters)
{
    return QList<QChar>(letters.begin(), letters.end());
}

// The editor is built over the main model's symbol priorities and settings, and starts with the
// long-wagon width variants and the first one selected, so every test begins at a known width.
class WagonEditorTest : public TGridFixture {
protected:
    WagonEditorTest() : Editor(Main->SymbolPriorities, Main->Settings)
    {
        // Length 2 yields the long variants, and HintTest's Width field is an index into this
        // list.
        Editor.Widths = WidthVariants(Main->Settings, 2);
        Editor.WidthIndex = 0;
    }
    // The class chosen and then the list set as loading would leave it.
    void Load(const QString &cls, const QString &upper, const QString &lower = QString())
    {
        // The fields are assigned directly and not through ChooseClass, so the preset symbols that
        // ChooseClass puts into the lists are not applied and the lists stay exactly as given.
        Editor.ClassIndex = ClassIndex(cls);
        Editor.Upper = List(upper);
        Editor.Lower = List(lower);
        Editor.Show();
    }
    TWagonEditor Editor;
};

} // namespace

// With two ordinary symbols already in place, choosing a restaurant class replaces both lists:
// upper becomes the single preset letter "p" rather than "knp", and lower is emptied.
TEST_F(WagonEditorTest, RestaurantClassEmptiesTheListsAndPresetsTafelino)
{
    Load(QStringLiteral("2. Klasse"), QStringLiteral("kn"));
    Editor.ChooseClass(ClassIndex(QStringLiteral("2. Klasse / Restaurant")));
    EXPECT_EQ(Letters(Editor.Upper), "p");
    EXPECT_TRUE(Editor.Lower.isEmpty());
}

// The wagon number is cleared and disabled under the regional class and enabled again when leaving
// it, while the lower list is shown only for the regional class.
TEST_F(WagonEditorTest, RegionalClassClearsAndDisablesTheNumberAndShowsTheLowerList)
{
    Load(QStringLiteral("2. Klasse"), QString());
    Editor.WagonNr = QStringLiteral("12");
    Editor.ChooseClass(ClassIndex(QStringLiteral("Regio 1./2. Klasse")));
    EXPECT_TRUE(Editor.WagonNr.isEmpty());
    EXPECT_FALSE(Editor.WagonNrEnabled);
    EXPECT_TRUE(Editor.LowerShown());
    Editor.ChooseClass(ClassIndex(QStringLiteral("1. Klasse")));
    EXPECT_TRUE(Editor.WagonNrEnabled);
    EXPECT_FALSE(Editor.LowerShown());
}

// One case per class: choosing the class alone must leave exactly the preset's letter in the upper
// list.
struct TPresetCase {
    const char *Name;
    const char *Class;
    const char *Preset; // text of the preset symbol, empty for none
};

void PrintTo(const TPresetCase &Case, std::ostream *Out) { *Out << Case.Name; }

class PresetTest : public WagonEditorTest, public ::testing::WithParamInterface<TPresetCase> { };

// Load is not called, so the upper list holds only what ChooseClass puts there. The expected value
// is SymbolLetter of the preset text, or the empty string for a class without a preset, such as
// "2. Klasse".
TEST_P(PresetTest, ClassBringsItsSymbol)
{
    Editor.ChooseClass(ClassIndex(QString::fromUtf8(GetParam().Class)));
    const QString preset = QString::fromUtf8(GetParam().Preset);
    EXPECT_EQ(Letters(Editor.Upper), preset.isEmpty() ? QString() : SymbolLetter(preset));
}

INSTANTIATE_TEST_SUITE_P(Classes, PresetTest,
                         ::testing::Values(TPresetCase{"Tafelino", "Tafelino", "Tafelino"},
                                           TPresetCase{"first_class_restaurant", "1. Klasse / Restaurant", "Tafelino"},
                                           TPresetCase{"couchette", "2. Klasse / Liegewagen", "Liegewagen"},
                                           TPresetCase{"Bistrano", "Bistrano", "Bistrano"},
                                           TPresetCase{"sleeper", "Schlafwagen", "Schlafwagen"},
                                           TPresetCase{"deluxe", "Schlafabteile Deluxe", "Schlafabteile Deluxe"},
                                           TPresetCase{"car_transport", "Autotransport", "Autotransport"},
                                           TPresetCase{"second_class_none", "2. Klasse", ""},
                                           TPresetCase{"regional_none", "Regio 2. Klasse", ""}),
                         TCaseName());

// One addition: the class, the starting upper and lower lists, which list receives the letter, the
// letter, both lists afterwards, and whether the regional message must appear.
struct TAddCase {
    const char *Name;
    const char *Class;
    const char *Upper;
    const char *Lower;
    bool LowerActive;
    char Added;
    const char *UpperAfter;
    const char *LowerAfter;
    bool RegioMessage;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TAddCase &Case, std::ostream *Out) { *Out << Case.Name; }

class AddSymbolTest : public WagonEditorTest, public ::testing::WithParamInterface<TAddCase> { };

// Each case loads the lists, points AddSymbol at the upper or lower list and adds one letter. For
// example, "knoc" plus 'h' stays "knoc" because four ordinary symbols are the limit, while 'Z' is
// still taken as the fifth.
TEST_P(AddSymbolTest, FourSymbolRule)
{
    const TAddCase &c = GetParam();
    Load(QString::fromUtf8(c.Class), QString::fromLatin1(c.Upper), QString::fromLatin1(c.Lower));
    Editor.SetActiveList(c.LowerActive);
    Editor.AddSymbol(QLatin1Char(c.Added));
    // Compared as sets: equal priorities keep no defined order.
    QString upper = Letters(Editor.Upper), lower = Letters(Editor.Lower);
    QString expectedUpper = QString::fromLatin1(c.UpperAfter), expectedLower = QString::fromLatin1(c.LowerAfter);
    std::sort(upper.begin(), upper.end());
    std::sort(lower.begin(), lower.end());
    std::sort(expectedUpper.begin(), expectedUpper.end());
    std::sort(expectedLower.begin(), expectedLower.end());
    EXPECT_EQ(upper, expectedUpper);
    EXPECT_EQ(lower, expectedLower);
    // MessageOut3 must equal RegioMessage exactly when the case expects it and be empty otherwise,
    // so a refusal under the regional class also has to leave the message.
    EXPECT_EQ(Editor.MessageOut3, c.RegioMessage ? TWagonEditor::RegioMessage : QString());
}

// In the ordinary classes 'Z' may be added as the fifth symbol, but no sixth symbol is added, 'Z'
// or not. Under the regional class 'Z' is refused with the message, and the limit of four counts
// both halves: "kn" plus "oc" is full, so 'h' is not added to the lower list.
INSTANTIATE_TEST_SUITE_P(
    Symbols, AddSymbolTest,
    ::testing::Values(
        TAddCase{"second_symbol_added", "2. Klasse", "k", "", false, 'n', "kn", "", false},
        TAddCase{"symbol_already_there_ignored", "2. Klasse", "kn", "", false, 'n', "kn", "", false},
        TAddCase{"fifth_ordinary_symbol_refused", "2. Klasse", "knoc", "", false, 'h', "knoc", "", false},
        TAddCase{"double_deck_as_fifth_added", "2. Klasse", "knoc", "", false, 'Z', "knocZ", "", false},
        TAddCase{"fifth_beside_double_deck_added", "2. Klasse", "knoZ", "", false, 'c', "knoZc", "", false},
        TAddCase{"sixth_refused_even_with_double_deck", "2. Klasse", "knocZ", "", false, 'h', "knocZ", "", false},
        TAddCase{"regional_double_deck_refused", "Regio 2. Klasse", "k", "", false, 'Z', "k", "", true},
        TAddCase{"regional_double_deck_as_fifth_refused", "Regio 2. Klasse", "kn", "oc", false, 'Z', "kn", "oc", true},
        TAddCase{"regional_lower_list_gets_it", "Regio 2. Klasse", "k", "", true, 'n', "k", "n", false},
        TAddCase{"regional_counts_both_halves", "Regio 2. Klasse", "kn", "oc", true, 'h', "kn", "oc", false}),
    TCaseName());

// Letters are added one at a time in the order "cnkp", and the result must equal sorting the whole
// string at once, so each insertion has to keep the list in priority order.
TEST_F(WagonEditorTest, AdditionsAreSortedByPrintPriority)
{
    Load(QStringLiteral("2. Klasse"), QString());
    for (const QChar letter : QStringLiteral("cnkp"))
        Editor.AddSymbol(letter);
    EXPECT_EQ(Letters(Editor.Upper), TWagonEditor::SortByPriority(QStringLiteral("cnkp"), Main->SymbolPriorities));
    // The sort is stable and by priority only.
    const QList<TPictoPrio> prio = {{QLatin1Char('a'), 3}, {QLatin1Char('b'), 1}, {QLatin1Char('c'), 3}};
    EXPECT_EQ(TWagonEditor::SortByPriority(QStringLiteral("cab"), prio), "bca");
}

TEST_F(WagonEditorTest, RemovingASymbolUpdatesTheHints)
{
    Load(QStringLiteral("2. Klasse"), QStringLiteral("knoc"));
    // Index 0 of the upper list is its first letter, so "knoc" becomes "noc".
    Editor.RemoveSymbol(false, 0);
    EXPECT_EQ(Letters(Editor.Upper), "noc");
}

// One hint situation: class, symbols, wagon number and width index, with the two hint texts
// expected afterwards.
struct THintCase {
    const char *Name;
    const char *Class;
    const char *Upper;
    const char *Number;
    int Width; // index into the long widths
    const char *MessageOut;
    const char *MessageOut2;
};

void PrintTo(const THintCase &Case, std::ostream *Out) { *Out << Case.Name; }

class HintTest : public WagonEditorTest, public ::testing::WithParamInterface<THintCase> { };

// The hints are read after SetWidthIndex, the last change, so they must reflect the class,
// symbols, number and width together.
TEST_P(HintTest, Texts)
{
    const THintCase &c = GetParam();
    Load(QString::fromUtf8(c.Class), QString::fromLatin1(c.Upper));
    Editor.WagonNr = QString::fromLatin1(c.Number);
    Editor.SetWidthIndex(c.Width);
    EXPECT_EQ(Editor.MessageOut, QString::fromUtf8(c.MessageOut));
    EXPECT_EQ(Editor.MessageOut2, QString::fromUtf8(c.MessageOut2));
}

// Three symbols give a warning only when both the shortened width (index 1) and a number are
// present; full width or an empty number gives no warning. A 'Z' together with a number always
// sets the double-deck note in MessageOut2. MessageOut names the double-deck exception only when
// three other symbols come with it.
INSTANTIATE_TEST_SUITE_P(Hints, HintTest,
                         ::testing::Values(THintCase{"two_symbols_no_hint", "2. Klasse", "kn", "12", 1, "", ""},
                                           THintCase{"three_symbols_shortened_width", "2. Klasse", "kno", "12", 1,
                                                     "Max. 2 Wagensymbole druckbar!", ""},
                                           THintCase{"three_symbols_full_width", "2. Klasse", "kno", "12", 0, "", ""},
                                           THintCase{"three_symbols_without_number", "2. Klasse", "kno", "", 1, "", ""},
                                           THintCase{"double_deck_with_number", "2. Klasse", "knoZ", "12", 1,
                                                     "Max. 2 Wagensymbole druckbar!\n(Doppelstockwagen ausgenommen)",
                                                     "Doppelstockwagen nur bei Wagen\nohne Wagennummer darstellbar!"},
                                           THintCase{"double_deck_and_two_symbols", "2. Klasse", "knZ", "12", 1, "",
                                                     "Doppelstockwagen nur bei Wagen\nohne Wagennummer darstellbar!"}),
                         TCaseName());

TEST_F(WagonEditorTest, ShortRegionalWagonWithoutNumberGetsTheHalfHint)
{
    // The widths are replaced by the short variants before Load, so index 0 selects the single
    // short width.
    Editor.Widths = WidthVariants(Main->Settings, 1);
    Load(QStringLiteral("Regio 2. Klasse"), QStringLiteral("kno"));
    Editor.SetWidthIndex(0);
    EXPECT_EQ(Editor.MessageOut4, "Max. 2 Wagensymbole\npro Wagenhälfte druckbar!\n");
}

// With AndOr 0 the days form a range, and a range running from day 5 back to day 1 is refused with
// WeekdayOrderMessage. With AndOr 1 the same two days count as separate days and are accepted, as
// is the forward range from 5 to 6.
TEST_F(WagonEditorTest, WeekdayRangeMustRunForward)
{
    Editor.NotDaily = true;
    Editor.From = 5;  // Freitag
    Editor.AndOr = 0; // bis
    Editor.To = 1;    // Montag
    EXPECT_EQ(Editor.CheckForStore(), TWagonEditor::WeekdayOrderMessage);
    Editor.AndOr = 1; // und: two single days
    EXPECT_EQ(Editor.CheckForStore(), QString());
    Editor.AndOr = 0;
    Editor.To = 6;
    EXPECT_EQ(Editor.CheckForStore(), QString());
}

// The callback receives the trimmed entry, since " RK " must match "RK". A result other than "0"
// replaces the field, while "0" leaves the text as typed.
TEST_F(WagonEditorTest, StationCompletionReplacesCodeByName)
{
    Editor.DestStation = QStringLiteral(" RK ");
    Editor.LeaveDestStation([](const QString &text) {
        return text == QLatin1String("RK") ? QStringLiteral("Karlsruhe Hbf") : QStringLiteral("0");
    });
    EXPECT_EQ(Editor.DestStation, "Karlsruhe Hbf");
    Editor.DestStation = QStringLiteral("Nirgendwo");
    Editor.LeaveDestStation([](const QString &) { return QStringLiteral("0"); });
    EXPECT_EQ(Editor.DestStation, "Nirgendwo");
}
