/*
 * Holds the data's fixed vocabularies: amenity letters with their German texts, the waggon classes
 * and the loco types, plus the look-ups between codes and texts. Each look-up is a linear scan of
 * a small table. The two struct lists are built on first use and returned by reference.
 * StoredLocoType and DisplayLocoType convert the left-mark loco type between its stored and
 * displayed forms, and FindLocoType relies on that conversion.
 */
#include "vocabulary.h"

#include "dialogs.h"

namespace {

struct TAmenity {
    QChar Letter;
    const char16_t *Text;
};

// In the order the letters are looked up by text; the dialogs list them in the
// order of AmenityLetters, which differs for "{" and "}".
const TAmenity Amenities[] = {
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
    {u'k', u"Grossraumwagen"},
    {u'e', u"Rollstuhlgerecht"},
    {u'w', u"Rezeption"},
    {u'}', u"Ski-Abteil"},
    {u'{', u"Gruppenreservierungen"},
    {u'Z', u"Doppelstockwagen"},
};

// The first entry with the letter wins; a letter not in the table gives nullptr.
const TAmenity *FindAmenity(QChar letter)
{
    for (const TAmenity &a : Amenities)
        if (a.Letter == letter)
            return &a;
    return nullptr;
}

} // namespace

const QList<TWaggonClass> &WaggonClasses()
{
    // As a function-local static, the list is built once on the first call and stays valid for the
    // rest of the program.
    static const QList<TWaggonClass> classes = {
        {QStringLiteral("1. Klasse"), u'1', QStringLiteral("CMYK_WAGGONCLASS_1"), false, -1},
        {QStringLiteral("2. Klasse"), u'2', QStringLiteral("CMYK_WAGGONCLASS_2"), false, -1},
        {QStringLiteral("1./2. Klasse"), u'3', QStringLiteral("CMYK_WAGGONCLASS_3"), true, 0},
        {QStringLiteral("1. Klasse / Restaurant"), u'4', QStringLiteral("CMYK_WAGGONCLASS_4"), true, 0},
        {QStringLiteral("2. Klasse / Liegewagen"), u'5', QStringLiteral("CMYK_WAGGONCLASS_5"), false, -1},
        {QStringLiteral("2. Klasse / Gepäckabteil"), u'6', QStringLiteral("CMYK_WAGGONCLASS_6"), true, 0},
        {QStringLiteral("2. Klasse / Restaurant"), u'7', QStringLiteral("CMYK_WAGGONCLASS_7"), true, 1},
        {QStringLiteral("Gepäckwagen"), u'8', QStringLiteral("CMYK_WAGGONCLASS_8"), false, -1},
        {QStringLiteral("Tafelino"), u'b', QStringLiteral("CMYK_WAGGONCLASS_b"), false, -1},
        {QStringLiteral("Bistrano"), u'e', QStringLiteral("CMYK_WAGGONCLASS_e"), false, -1},
        {QStringLiteral("Schlafwagen"), u'c', QStringLiteral("CMYK_WAGGONCLASS_c"), false, -1},
        {QStringLiteral("Schlafabteile Deluxe"), u'g', QStringLiteral("CMYK_WAGGONCLASS_g"), false, -1},
        {QStringLiteral("weitere Wagenkategorien"), u'd', QString(), false, -1},
        {QStringLiteral("Autotransport"), u'a', QStringLiteral("CMYK_WAGGONCLASS_a"), false, -1},
        {QStringLiteral("Sonderwagen"), u'9', QStringLiteral("CMYK_WAGGONCLASS_9"), false, -1},
        {QStringLiteral("Regio 2. Klasse"), u'h', QStringLiteral("CMYK_WAGGONCLASS_h"), false, -1},
        {QStringLiteral("Regio 1./2. Klasse"), u'i', QStringLiteral("CMYK_WAGGONCLASS_i"), true, -1},
    };
    return classes;
}

QString SymbolText(QChar letter)
{
    if (const TAmenity *a = FindAmenity(letter))
        return QString::fromUtf16(a->Text);
    // An unknown letter from the data is reported in an information box and yields an empty text.
    Dialogs().Information({QStringLiteral("Unbekanntes Zeichen aus den Daten: ") + letter});
    return QString();
}

QString SymbolLetter(const QString &text)
{
    // Only an exact, case-sensitive match of the whole text counts; a text not in the table gives
    // an empty string.
    for (const TAmenity &a : Amenities)
        if (text == QString::fromUtf16(a.Text))
            return QString(a.Letter);
    return QString();
}

QList<QPair<QString, QChar>> SymbolListItems()
{
    QList<QPair<QString, QChar>> items;
    for (QChar letter : AmenityLetters)
        items.append({QString::fromUtf16(FindAmenity(letter)->Text), letter});
    return items;
}

quint16 SymbolPriority(const QList<TPictoPrio> &priorities, QChar letter)
{
    // The first entry for the letter gives its priority; a letter with no entry gets 0.
    for (const TPictoPrio &p : priorities)
        if (p.Letter == letter)
            return p.Priority;
    return 0;
}

const QList<TLocoType> &LocoTypes()
{
    // '<' and '>' have no text, so LocoText returns an empty string for them, just as it does for
    // an unknown code.
    static const QList<TLocoType> types = {
        {u'q', QStringLiteral("XPR - Triebkopf links"), 2},
        {u'r', QStringLiteral("XPR - Triebkopf rechts"), 2},
        {u's', QStringLiteral("normale Lok"), 2},
        {u't', QStringLiteral("XPR 3-Kopf links"), 1},
        {u'v', QStringLiteral("XPR 3-Kopf rechts"), 1},
        {u'Ü', QStringLiteral("Regio-Kopf links"), 1},
        {u'Ä', QStringLiteral("Regio-Kopf rechts"), 1},
        {u'<', QString(), 1},
        {u'>', QString(), 1},
    };
    return types;
}

QString LocoText(QChar code)
{
    for (const TLocoType &t : LocoTypes())
        if (t.Code == code)
            return t.Text;
    return QString();
}

QChar LocoCode(const QString &text)
{
    // Without this check, an empty text would match the textless '<' entry and return its code.
    // Instead, an empty text gives a null QChar, as an unknown text does.
    if (text.isEmpty())
        return QChar();
    for (const TLocoType &t : LocoTypes())
        if (t.Text == text)
            return t.Code;
    return QChar();
}

QString StoredLocoType(const TLocoType &loco)
{
    // Only '<' has a stored form of its own (LeftMarkType); every other code, '>' included, is
    // stored as its single character.
    return loco.Code == QLatin1Char('<') ? LeftMarkType : QString(loco.Code);
}

QString DisplayLocoType(const QString &type)
{
    // Reverses StoredLocoType: LeftMarkType is shown as "<", and anything else as it stands.
    return type == LeftMarkType ? QStringLiteral("<") : type;
}

const TLocoType *FindLocoType(const QString &type)
{
    // Converting first lets the stored form of '<' find its entry; a type that is not exactly one
    // character after this has no entry.
    const QString shown = DisplayLocoType(type);
    if (shown.size() != 1)
        return nullptr;
    for (const TLocoType &t : LocoTypes())
        if (t.Code == shown.front())
            return &t;
    return nullptr;
}
