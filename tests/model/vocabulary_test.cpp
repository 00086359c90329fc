/*
 * These tests check the fixed tables that translate the single characters of the data into the
 * texts the dialogs show: amenity symbols, waggon classes with their colour keys and alignment,
 * and locomotive types with their column counts. Every lookup is tried in both directions, from
 * character to text and from text back to character. An unknown character raises one information
 * box through the recorded dialogs and yields an empty text. An unknown text yields an empty
 * result and raises no box. The direction marks of the locomotive table are also found under the
 * escaped spelling the grid stores.
 */
#include "model/scripteddialogs.h"
#include "model/vocabulary.h"

#include <gtest/gtest.h>

namespace {

// The char16_t literals are turned into QChar and QString with no codec involved, so umlauts and
// signs such as '{' and '}' pass unchanged.
struct TAmenityCase {
    char16_t Letter;
    const char16_t *Text;
};

// Every amenity letter with the text the dialogs and legends show.
const TAmenityCase AmenityCases[] = {
    {u'p', u"Tafelino"},
    {u'A', u"Bistrano"},
    {u'D', u"Snackeria (Imbiss)"},
    {u'l', u"Schlafwagen"},
    {u'y', u"Schlafabteile Deluxe"},
    {u'm', u"Liegewagen"},
    {u'x', u"Liegesesselwagen"},
    {u'B', u"Lufthansa"},
    {u'n', u"Plätze für Behinderte"},
    {u'o', u"Kleinkindabteil"},
    {u'c', u"Telefon"},
    {u'k', u"Grossraumwagen"},
    {u'e', u"Rollstuhlgerecht"},
    {u'}', u"Ski-Abteil"},
    {u'g', u"Raucher"},
    {u'f', u"Nichtraucher"},
    {u'd', u"Post"},
    {u'h', u"Fahrrad-Beförderung"},
    {u'b', u"Autotransport"},
    {u'a', u"Kurilo"},
    {u'C', u"Komfortix"},
    {u'G', u"Club"},
    {u'H', u"Office"},
    {u'I', u"Silence"},
    {u'J', u"Traveller"},
    {u'w', u"Rezeption"},
    {u'{', u"Gruppenreservierungen"},
    {u'Z', u"Doppelstockwagen"},
};

TEST(Vocabulary, AmenityLettersAndTextsTranslateBothWays)
{
    TScriptedDialogs boxes;
    // The count is checked first, so a table that gains or loses an entry fails here instead of
    // passing with letters left unchecked.
    ASSERT_EQ(std::size(AmenityCases), 28u);
    for (const TAmenityCase &c : AmenityCases) {
        const QChar letter(c.Letter);
        const QString text = QString::fromUtf16(c.Text);
        // Each pair must work both ways: the letter gives the text, and the text gives back the
        // letter.
        EXPECT_EQ(SymbolText(letter), text) << QString(letter).toStdString();
        EXPECT_EQ(SymbolLetter(text), QString(letter)) << text.toStdString();
        // Every letter in the table must also be in AmenityLetters.
        EXPECT_TRUE(AmenityLetters.contains(letter));
    }
    // Looking up known letters and texts must not raise any box.
    EXPECT_TRUE(boxes.Boxes.isEmpty());
}

TEST(Vocabulary, UnknownLetterShowsInformationAndGivesEmptyText)
{
    // U is the "runs not daily" mark, not an amenity.
    for (QChar letter : {QChar(u'U'), QChar(u'Q'), QChar(u'1'), QChar(u' ')}) {
        // Each letter gets a fresh recorder, so exactly one box is expected per letter.
        TScriptedDialogs boxes;
        EXPECT_TRUE(SymbolText(letter).isEmpty());
        ASSERT_EQ(boxes.Boxes.size(), 1);
        EXPECT_EQ(boxes.Boxes[0].Kind, TMsgKind::Information);
        // The message is a fixed prefix followed by the unknown letter itself.
        EXPECT_EQ(boxes.Boxes[0].Lines, QStringList{QStringLiteral("Unbekanntes Zeichen aus den Daten: ") + letter});
    }
}

TEST(Vocabulary, TextNotInTheTableGivesNoLetter)
{
    TScriptedDialogs boxes;
    // A text matches only when it is exactly equal. A lower-case spelling, a trailing space, the
    // empty text and a shortened form of a known text all give no letter, and none of them raises
    // a box.
    for (const char *text : {"post", "Post ", "", "verkehrt nicht täglich", "Snackeria"})
        EXPECT_TRUE(SymbolLetter(QString::fromUtf8(text)).isEmpty()) << text;
    EXPECT_TRUE(boxes.Boxes.isEmpty());
}

TEST(Vocabulary, SymbolListHoldsEveryAmenityInDialogOrder)
{
    // Each item pairs the text shown in the dialog with its letter, and that text must lead back
    // to the same letter.
    const QList<QPair<QString, QChar>> items = SymbolListItems();
    ASSERT_EQ(items.size(), 28);
    QString letters;
    for (const auto &item : items) {
        letters += item.second;
        EXPECT_EQ(SymbolLetter(item.first), QString(item.second));
    }
    // This order is not the table above read straight through: k and e come after J, and } comes
    // after {.
    EXPECT_EQ(letters, "pADlymxBnocgfdhbaCGHIJkew{}Z");
}

TEST(Vocabulary, SymbolPriorityTakesTheFirstEntryAndDefaultsToZero)
{
    // p appears twice. The lookup stops at the first entry with a matching letter, so it returns
    // 2, not 9.
    const QList<TPictoPrio> priorities = {{u'p', 2}, {u'A', 7}, {u'p', 9}, {u'{', 30}};
    EXPECT_EQ(SymbolPriority(priorities, u'p'), 2);
    EXPECT_EQ(SymbolPriority(priorities, u'{'), 30);
    EXPECT_EQ(SymbolPriority(priorities, u'a'), 0); // letter case counts
    // A letter with no entry, and an empty list, both give 0.
    EXPECT_EQ(SymbolPriority(priorities, u'Z'), 0);
    EXPECT_EQ(SymbolPriority({}, u'p'), 0);
}

TEST(Vocabulary, WaggonClassesInDialogOrder)
{
    // The row "weitere Wagenkategorien" has code 'd' and an empty colour key. "Regio 1./2. Klasse"
    // is the only two-colour class whose align is -1.
    const struct {
        const char *text;
        char16_t code;
        const char *colorKey;
        bool twoColors;
        int align;
    } expected[] = {
        {"1. Klasse", u'1', "CMYK_WAGGONCLASS_1", false, -1},
        {"2. Klasse", u'2', "CMYK_WAGGONCLASS_2", false, -1},
        {"1./2. Klasse", u'3', "CMYK_WAGGONCLASS_3", true, 0},
        {"1. Klasse / Restaurant", u'4', "CMYK_WAGGONCLASS_4", true, 0},
        {"2. Klasse / Liegewagen", u'5', "CMYK_WAGGONCLASS_5", false, -1},
        {"2. Klasse / Gepäckabteil", u'6', "CMYK_WAGGONCLASS_6", true, 0},
        {"2. Klasse / Restaurant", u'7', "CMYK_WAGGONCLASS_7", true, 1},
        {"Gepäckwagen", u'8', "CMYK_WAGGONCLASS_8", false, -1},
        {"Tafelino", u'b', "CMYK_WAGGONCLASS_b", false, -1},
        {"Bistrano", u'e', "CMYK_WAGGONCLASS_e", false, -1},
        {"Schlafwagen", u'c', "CMYK_WAGGONCLASS_c", false, -1},
        {"Schlafabteile Deluxe", u'g', "CMYK_WAGGONCLASS_g", false, -1},
        {"weitere Wagenkategorien", u'd', "", false, -1},
        {"Autotransport", u'a', "CMYK_WAGGONCLASS_a", false, -1},
        {"Sonderwagen", u'9', "CMYK_WAGGONCLASS_9", false, -1},
        {"Regio 2. Klasse", u'h', "CMYK_WAGGONCLASS_h", false, -1},
        {"Regio 1./2. Klasse", u'i', "CMYK_WAGGONCLASS_i", true, -1},
    };
    // Every field is checked at its index, so the list must keep exactly this order.
    const QList<TWaggonClass> &classes = WaggonClasses();
    ASSERT_EQ(classes.size(), static_cast<qsizetype>(std::size(expected)));
    for (qsizetype i = 0; i < classes.size(); ++i) {
        const auto &e = expected[i];
        EXPECT_EQ(classes[i].Text, QString::fromUtf8(e.text)) << i;
        EXPECT_EQ(classes[i].Code, QChar(e.code)) << e.text;
        EXPECT_EQ(classes[i].ColorKey, QString::fromUtf8(e.colorKey)) << e.text;
        EXPECT_EQ(classes[i].TwoColors, e.twoColors) << e.text;
        EXPECT_EQ(classes[i].WaggonAlign, e.align) << e.text;
    }
}

TEST(Vocabulary, LocomotiveCodesAndTextsTranslateBothWays)
{
    const struct {
        char16_t code;
        const char *text;
        int columns;
    } expected[] = {
        {u'q', "XPR - Triebkopf links", 2},
        {u'r', "XPR - Triebkopf rechts", 2},
        {u's', "normale Lok", 2},
        {u't', "XPR 3-Kopf links", 1},
        {u'v', "XPR 3-Kopf rechts", 1},
        {u'Ü', "Regio-Kopf links", 1},
        {u'Ä', "Regio-Kopf rechts", 1},
        {u'<', "", 1},
        {u'>', "", 1},
    };
    // There are nine types. The last two, '<' and '>', have empty texts and one column.
    const QList<TLocoType> &types = LocoTypes();
    ASSERT_EQ(types.size(), static_cast<qsizetype>(std::size(expected)));
    for (qsizetype i = 0; i < types.size(); ++i) {
        const auto &e = expected[i];
        const QString text = QString::fromUtf8(e.text);
        EXPECT_EQ(types[i].Code, QChar(e.code)) << i;
        EXPECT_EQ(types[i].Text, text) << i;
        EXPECT_EQ(types[i].Columns, e.columns) << i;
        // LocoText returns the table text for every code, including the empty ones.
        EXPECT_EQ(LocoText(QChar(e.code)), text) << i;
        // The direction marks have no text, so no text leads back to them.
        EXPECT_EQ(LocoCode(text), text.isEmpty() ? QChar() : QChar(e.code)) << i;
    }
    // An unknown code gives an empty text. An unknown text gives a null QChar.
    EXPECT_TRUE(LocoText(u'x').isEmpty());
    EXPECT_TRUE(LocoCode(QStringLiteral("Lok")).isNull());
}

} // namespace

// The left direction mark is stored as "&lt;" (as the grid's markup writes
// it) and shown as "<"; the lookup finds it under both, and the right mark too.
TEST(Vocabulary, DirectionMarksAreFoundUnderTheStoredAndTheShownSpelling)
{
    const TLocoType *left = FindLocoType(QStringLiteral("&lt;"));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->Code, u'<');
    EXPECT_EQ(left->Columns, 1);
    // Both spellings must return the same table entry, compared by pointer.
    EXPECT_EQ(FindLocoType(QStringLiteral("<")), left);
    // Only '<' is stored in escaped form. '>' and the ordinary codes are stored as themselves.
    EXPECT_EQ(StoredLocoType(*left), "&lt;");
    EXPECT_EQ(DisplayLocoType(QStringLiteral("&lt;")), "<");

    const TLocoType *right = FindLocoType(QStringLiteral(">"));
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(StoredLocoType(*right), ">");
    EXPECT_EQ(DisplayLocoType(QStringLiteral(">")), ">");

    const TLocoType *loco = FindLocoType(QStringLiteral("s"));
    ASSERT_NE(loco, nullptr);
    EXPECT_EQ(loco->Text, "normale Lok");
    EXPECT_EQ(StoredLocoType(*loco), "s");
    // Only the left mark has an escaped alias, so "&gt;" is not found. A class text and a null
    // string are not found either.
    EXPECT_EQ(FindLocoType(QStringLiteral("&gt;")), nullptr);
    EXPECT_EQ(FindLocoType(QStringLiteral("2. Kl")), nullptr);
    EXPECT_EQ(FindLocoType(QString()), nullptr);
}
