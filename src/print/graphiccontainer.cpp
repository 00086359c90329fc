/*
 * Builds the drawing of one train object, a wagon or a locomotive, as named shapes and labels
 * placed in millimetres from the configuration's layout table. The constructor takes the layout
 * and colours from the settings. BuildDrawing then picks BuildWaggon or BuildLoco, and
 * BuildDestination runs afterwards. A layout key that is missing makes V throw; the constructor
 * catches that per stage and shows an error, so pieces added before the throw stay in the drawing.
 * BuildWaggon must run body, number, regional marks and symbols in that order, because GroundAt
 * and KeepClearOfNumberIcon search Items for pieces added earlier. Letters that cannot be drawn as
 * pictograms collect in Unpictured.
 */
#include "graphiccontainer.h"

#include "preflight.h"

#include "model/dialogs.h"
#include "model/vocabulary.h"
#include "model/waggon.h"

#include <QFont>
#include <QHash>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <stdexcept>

// Each piece carries one of these names. Several pieces can share a name: both halves of a
// two-colour body are BodyName, and every pictogram is SymbolName. KeepClearOfNumberIcon finds the
// number pictogram by NumberIconName alone.
const QString TOVGraphicContainer::BodyName = QStringLiteral("wagonBody");
const QString TOVGraphicContainer::ClassTextName = QStringLiteral("wagonClass");
const QString TOVGraphicContainer::NumberBoxName = QStringLiteral("wagonNumberBox");
const QString TOVGraphicContainer::NumberIconName = QStringLiteral("wagonNumberIcon");
const QString TOVGraphicContainer::NumberName = QStringLiteral("wagonNumber");
const QString TOVGraphicContainer::RegioFillName = QStringLiteral("wagonRegioFill");
const QString TOVGraphicContainer::RegioMarkName = QStringLiteral("wagonRegioMark");
const QString TOVGraphicContainer::DoubleDeckName = QStringLiteral("wagonDoubleDeck");
const QString TOVGraphicContainer::SymbolBoxName = QStringLiteral("wagonSymbolBox");
const QString TOVGraphicContainer::SymbolName = QStringLiteral("wagonSymbol");
const QString TOVGraphicContainer::OverlayBoxName = QStringLiteral("wagonOverlayBox");
const QString TOVGraphicContainer::OverlayName = QStringLiteral("wagonOverlay");
const QString TOVGraphicContainer::RestrictionName = QStringLiteral("wagonRestriction");
const QString TOVGraphicContainer::DestinationName = QStringLiteral("wagonDestination");
const QString TOVGraphicContainer::LocoBoxName = QStringLiteral("locoBox");
const QString TOVGraphicContainer::LocoName = QStringLiteral("loco");

namespace {

// Font family whose glyphs are the amenity pictograms, the arrows and the overlay marks.
// IsPictogramLetter checks its glyph coverage.
const QString Pictograms = QStringLiteral("Vireo");
const QString Arial = QStringLiteral("Arial");
// Fill of every white box, and what GroundAt reports where no filled rectangle lies under a point.
const TColor White = RgbColor(255, 255, 255);
// Colour of a class code the drawing does not know, when the configuration
// names no orange.
constexpr TColor UnknownClassColor = 555258;
// Upper-deck fill of a class that names no second colour.
constexpr TColor Purple = 8388736;
constexpr TColor PureGreen = 32768;

// Removes plain spaces only. Callers use it to test whether a number or destination is blank, so a
// value of only spaces counts as empty.
QString WithoutBlanks(const QString &text)
{
    QString result = text;
    result.remove(QLatin1Char(' '));
    return result;
}

// Either letter anywhere in the type string makes the wagon regional. This switches BuildSymbols
// to the two regional rows.
bool IsRegional(const QString &type)
{
    return type.contains(QLatin1Char('h')) || type.contains(QLatin1Char('i'));
}

// A small pictogram is drawn at its own size and needs no white box on a
// white fill.
bool IsSmall(QChar symbol, int place)
{
    // Places 16 and 17 always count as small, whatever the letter.
    return QStringLiteral("QSRIOPGHJZ").contains(symbol) || place == 16 || place == 17;
}

// A letter is drawn as a pictogram when it is one of the amenities and the
// pictogram font has a glyph for it. Anything else in a symbol cell (text of
// a destination slid into it, a locomotive code) would print as a neutral box
// or as the wrong picture.
bool IsPictogramLetter(QChar letter)
{
    // A letter outside AmenityLetters is never a pictogram, so the font is not consulted for it.
    if (!AmenityLetters.contains(letter))
        return false;
    // The face the family stands for is part of the key, as for the text
    // metrics: a look-up before the pictogram font was registered must not
    // outlive that.
    static QHash<QString, QRawFont> faces;
    // QFont::substitute yields the family's substitute, or the family itself. If the pictogram
    // font is registered or substituted later, the key changes and the font is looked up again
    // instead of reusing an older face.
    const QString key = QFont::substitute(Pictograms);
    auto it = faces.find(key);
    if (it == faces.end())
        it = faces.insert(key, QRawFont::fromFont(QFont(Pictograms)));
    // When the raw font is not valid, every amenity letter is accepted. Only a valid font that
    // lacks the glyph turns a letter away.
    return !it->isValid() || it->supportsCharacter(letter);
}

// Millimetre offsets added to the grey square's and the red overlay's positions. All zero means no
// correction.
struct TCorrection {
    double SquareTop = 0, SquareLeft = 0, OverlayTop = 0, OverlayLeft = 0;
};

// Hand-fitted corrections of the red overlays on regional symbols, by
// symbol, row (true: lower), wagon kind (0 short, 1 long, 2 long of the
// second width) and place.
TCorrection RegioCorrection(QChar symbol, bool lower, int kind, int place)
{
    // Keyed by symbol, row, kind and place. A combination missing from the table gets the zero
    // correction, so no upper-row entry exists for short wagons (kind 0).
    struct TEntry {
        char Symbol;
        bool Lower;
        int Kind;
        int Place;
        TCorrection Value;
    };
    static const TEntry table[] = {
        {'C', true, 0, 1, {0, -0.01, 0, 0}},           {'C', true, 0, 2, {-0.02, 0, 0, 0}},
        {'C', true, 1, 1, {0, 0, 0.04, -0.04}},        {'C', true, 1, 2, {0.02, 0.02, 0.04, -0.03}},
        {'C', true, 1, 3, {0, 0.01, 0.06, 0}},         {'C', true, 1, 4, {-0.01, -0.01, 0.04, 0}},
        {'C', true, 2, 1, {0.01, 0, 0.04, 0.04}},      {'C', true, 2, 2, {0, 0.01, 0.04, 0.04}},
        {'C', true, 2, 3, {-0.01, 0.03, 0.05, 0}},     {'C', true, 2, 4, {-0.01, 0.02, 0.03, 0.04}},
        {'C', false, 1, 2, {-0.02, -0.01, 0, 0}},      {'C', false, 1, 3, {-0.02, 0, 0, 0.04}},
        {'C', false, 2, 1, {-0.01, 0, 0.02, 0}},       {'C', false, 2, 2, {-0.01, 0.02, 0.04, 0}},
        {'C', false, 2, 3, {-0.02, 0.01, 0.02, 0.02}}, {'C', false, 2, 4, {-0.02, 0.02, 0.02, 0.02}},
        {'f', true, 0, 1, {0, 0, 0.01, 0.01}},         {'f', true, 0, 2, {0, 0, 0.01, 0.01}},
        {'f', true, 1, 1, {0, 0, 0.01, -0.01}},        {'f', true, 1, 2, {0, 0, 0.02, 0}},
        {'f', true, 1, 3, {0, 0, 0.01, 0.05}},         {'f', true, 1, 4, {0, 0, 0.01, -0.01}},
        {'f', true, 2, 1, {0, 0, 0.02, 0.04}},         {'f', true, 2, 2, {0, 0, 0.02, 0.04}},
        {'f', true, 2, 3, {0, 0, 0.02, 0.04}},         {'f', true, 2, 4, {0, 0, 0.02, 0.04}},
        {'f', false, 1, 1, {0, 0, 0.02, -0.02}},       {'f', false, 1, 4, {0, 0, 0.02, -0.02}},
        {'f', false, 1, 2, {0, 0, 0.02, 0}},           {'f', false, 1, 3, {0, 0, 0.02, 0.06}},
        {'f', false, 2, 1, {0, 0, 0.02, 0.04}},        {'f', false, 2, 2, {0, 0, 0.02, 0.04}},
        {'f', false, 2, 3, {0, 0, 0.02, 0.04}},        {'f', false, 2, 4, {0, 0, 0.02, 0.04}},
    };
    // Linear search; the first entry matching all four keys wins.
    for (const TEntry &entry : table)
        if (symbol == QLatin1Char(entry.Symbol) && entry.Lower == lower && entry.Kind == kind && entry.Place == place)
            return entry.Value;
    return {};
}

} // namespace

// Object is kept as a pointer, so the wagon must outlive the container, which reads it throughout
// building.
TOVGraphicContainer::TOVGraphicContainer(const TOVWaggon &object, const TSettings &settings, const TCmykPalette &inks)
    : Object(&object), Inks(inks)
{
    // A configuration that was never read holds no layout values: nothing
    // can be placed.
    if (settings.Reals.isEmpty()) {
        Dialogs().Error({QStringLiteral("Achtung: Fehler beim Lesen der INI-Daten. Keine Zugsymbole aufgebaut!")});
        return;
    }
    Layout = settings.Reals;
    Colors = settings.Colors;
    SecondColors = settings.SecondColors;
    AutoContrast = settings.AutoTextContrast;
    // The destination is attempted even when the main drawing failed, and its own failure is
    // reported separately.
    if (!BuildDrawing())
        Dialogs().Error({QStringLiteral("Achtung: Fehler beim Aufbau der Wagensymbole !")});
    try {
        BuildDestination();
    } catch (...) {
        Dialogs().Error({QStringLiteral("Achtung: Zusatz - Zugziel nicht richtig initialisiert !")});
    }
}

// Every layout read goes through here. There is no default: a missing key throws
// std::out_of_range, which ends the current build stage.
double TOVGraphicContainer::V(const QString &key) const
{
    const auto it = Layout.constFind(key);
    if (it == Layout.constEnd())
        throw std::out_of_range("layout value");
    return *it;
}

// A colour key the configuration lacks draws grey, as the configuration
// reading does for a colour it cannot read.
TInk TOVGraphicContainer::Color(const QString &key) const
{
    // The grey fallback screen colour is passed to Inks.Ink together with the key, so a missing
    // key still yields an ink.
    return Inks.Ink(key, Colors.value(key, RgbColor(128, 128, 128)));
}

TInk TOVGraphicContainer::SecondColor(const QString &key) const
{
    // Without a second colour for the key, the first colour is used. Otherwise the stored second
    // colour goes to Inks.Ink with true as its third argument.
    const auto second = SecondColors.constFind(key);
    return second == SecondColors.constEnd() ? Color(key) : Inks.Ink(key, *second, true);
}

// Negative widths and heights are clamped to zero. The rectangle is filled with `color` and drawn
// without an outline.
TReportShape *TOVGraphicContainer::Rect(const QString &name, const TInk &color, double left, double top, double width,
                                        double height)
{
    auto *shape = Add<TReportShape>(name);
    shape->SetBounds(TMm(left), TMm(top), TMm(std::max(0.0, width)), TMm(std::max(0.0, height)));
    shape->Brush = color;
    shape->HasPen = false;
    return shape;
}

// Labels start auto-sized and transparent, with a height from LineHeight of their font. Callers
// that need a fixed box turn AutoSize off and set the width afterwards.
TReportLabel *TOVGraphicContainer::Text(const QString &name, const QString &caption, const QString &family, double size,
                                        const TInk &color, double left, double top)
{
    auto *label = Add<TReportLabel>(name);
    label->Caption = caption;
    label->Font.Family = family;
    label->Font.PointSize = size;
    label->Font.Color = color;
    label->Transparent = true;
    label->AutoSize = true;
    label->SetLeft(TMm(left));
    label->SetTop(TMm(top));
    label->SetHeight(LineHeight(label->Font));
    return label;
}

// catch (...) turns any exception, not only a missing layout key, into false. The constructor then
// shows the drawing error.
bool TOVGraphicContainer::BuildDrawing()
{
    try {
        if (Object->IsWaggon)
            BuildWaggon();
        else
            BuildLoco();
        return true;
    } catch (...) {
        return false;
    }
}

// Only lengths 1 and 2 draw anything; any other length leaves the locomotive empty.
void TOVGraphicContainer::BuildLoco()
{
    const QString &type = Object->Type;
    // A type of "&lt;" is the escaped form of "<" and is shown as "<".
    const QString caption = type == QLatin1String("&lt;") ? QStringLiteral("<") : type;
    const TInk black = Color(QStringLiteral("CMYK_BLACK"));
    if (Object->Length == 1) {
        Rect(LocoBoxName, White, V(QStringLiteral("LOC_SHAPE_LEFT_SHORT")), V(QStringLiteral("LOC_SHAPE_TOP_SHORT")),
             V(QStringLiteral("SIZE_Wagon_Short_WIDTH")), V(QStringLiteral("SIZE_Wagon_Short_HEIGHT")));
        // The three arrow types use a fixed size of 20 and their own position keys. Every other
        // short type takes the configured size with its fraction dropped by trunc, e.g. 17.8
        // becomes 17.
        if (type == QLatin1String("&lt;") || type == QLatin1String("<") || type == QLatin1String(">"))
            Text(LocoName, caption, Pictograms, 20, black, V(QStringLiteral("LOC_LABEL_LEFT_ARROW")),
                 V(QStringLiteral("LOC_LABEL_TOP_ARROW")));
        else
            Text(LocoName, caption, Pictograms, std::trunc(V(QStringLiteral("LOC_SHORT_SIZE"))), black,
                 V(type == QStringLiteral("Ü") ? QStringLiteral("LOC_LABEL_LEFT_SHORT_REGIO")
                                               : QStringLiteral("LOC_LABEL_LEFT_SHORT")),
                 V(QStringLiteral("LOC_LABEL_TOP_SHORT")));
    } else if (Object->Length == 2) {
        Rect(LocoBoxName, White, V(QStringLiteral("LOC_SHAPE_LEFT_LONG")), V(QStringLiteral("LOC_SHAPE_TOP_LONG")),
             V(QStringLiteral("SIZE_Wagon_Long_WIDTH")), V(QStringLiteral("SIZE_Wagon_Long_HEIGHT")));
        Text(LocoName, caption, Pictograms, std::trunc(V(QStringLiteral("LOC_LONG_SIZE"))), black,
             V(QStringLiteral("LOC_LABEL_LEFT_LONG")), V(QStringLiteral("LOC_LABEL_TOP_LONG")));
    }
}

// Static, so the colours of a class can be found without a container. The decision goes by table
// order, not by the order of letters in the type. For example "21" matches rule '1' first and is
// first class, and "9a" matches 'a' before '9' and draws grey.
TOVGraphicContainer::TClassLook TOVGraphicContainer::LookOf(const QString &type, const TSettings &settings,
                                                            const TCmykPalette &inks)
{
    const auto first = [&](const QString &key) { return inks.Ink(key, settings.Color(key)); };
    const auto second = [&](const QString &key) { return inks.Ink(key, settings.SecondColor(key), true); };
    struct TRule {
        char Code;
        const char *Key;
        bool TwoColor;
        const char *Text;
    };
    // The first code the type contains decides ("12" is first class). "d"
    // (further categories) and "k" (railcars) have colours of their own.
    static const TRule rules[] = {
        {'1', "CMYK_WAGGONCLASS_1", false, "1"}, {'2', "CMYK_WAGGONCLASS_2", false, "2"},
        {'3', "CMYK_WAGGONCLASS_3", true, ""},   {'4', "CMYK_WAGGONCLASS_4", true, ""},
        {'5', "CMYK_WAGGONCLASS_5", false, ""},  {'6', "CMYK_WAGGONCLASS_6", true, ""},
        {'7', "CMYK_WAGGONCLASS_7", true, ""},   {'8', "CMYK_WAGGONCLASS_8", false, ""},
        {'b', "CMYK_WAGGONCLASS_b", false, ""},  {'c', "CMYK_WAGGONCLASS_c", false, ""},
        {'e', "CMYK_WAGGONCLASS_e", false, ""},  {'g', "CMYK_WAGGONCLASS_g", false, ""},
        {'a', "CMYK_GREY", false, ""},           {'9', "CMYK_WAGGONCLASS_9", false, ""},
        {'d', "CMYK_ORANGE", false, ""},         {'k', "CMYK_WAGGONCLASS_k", false, ""},
        {'h', "CMYK_WAGGONCLASS_h", false, "2"},
    };
    TClassLook look;
    // Purple stays as the upper-deck fill of every rule without a second colour, and of the
    // fallback.
    look.Color2 = Purple;
    for (const TRule &rule : rules) {
        if (!type.contains(QLatin1Char(rule.Code)))
            continue;
        const QString key = QString::fromLatin1(rule.Key);
        look.Code = QLatin1Char(rule.Code);
        look.Color1 = first(key);
        // Only the two-colour rules ('3', '4', '6', '7') read a second colour; all others keep
        // Purple.
        if (rule.TwoColor)
            look.Color2 = second(key);
        look.TwoColor = rule.TwoColor;
        look.Text = QString::fromLatin1(rule.Text);
        return look;
    }
    // 'i' is tested only after the table, so a type that also holds a table code, such as "1i" or
    // "hi", takes that code's look instead.
    if (type.contains(QLatin1Char('i'))) {
        // Regional first/second class: the lower deck in the second colour,
        // the upper deck in the first.
        look.Code = QLatin1Char('i');
        look.Color1 = second(QStringLiteral("CMYK_WAGGONCLASS_i"));
        look.Color2 = first(QStringLiteral("CMYK_WAGGONCLASS_i"));
        return look;
    }
    // Anything else is drawn, and explained, as a further category.
    look.Code = QLatin1Char('d');
    look.Color1 = inks.Ink(QStringLiteral("CMYK_ORANGE"),
                           settings.Colors.value(QStringLiteral("CMYK_ORANGE"), UnknownClassColor));
    return look;
}

// Builds a settings object holding only the colours, so the static LookOf can be reused. Short
// wagons lose the class text because they have no room for it.
TOVGraphicContainer::TClassLook TOVGraphicContainer::ClassLook() const
{
    TSettings colors;
    colors.Colors = Colors;
    colors.SecondColors = SecondColors;
    TClassLook look = LookOf(Object->Type, colors, Inks);
    if (Object->Length == 1)
        look.Text.clear();
    return look;
}

// Suffix of the layout keys: SHORT for length 1, SHORT18 for a long wagon with DiffWidthIndex 1,
// and LONG otherwise, including DiffWidthIndex 2.
QString TOVGraphicContainer::Family() const
{
    if (Object->Length == 1)
        return QStringLiteral("SHORT");
    return Object->DiffWidthIndex == 1 ? QStringLiteral("SHORT18") : QStringLiteral("LONG");
}

// The room the row gives the object before the next one starts.
TMm TOVGraphicContainer::Step() const
{
    // Unlike Family, any non-zero DiffWidthIndex selects the alternative splitter, but only for
    // wagons.
    const bool alt = Object->IsWaggon && Object->DiffWidthIndex != 0;
    if (Object->Length == 1)
        return TMm(V(alt ? QStringLiteral("TRAINSPLITTER_SHORT_1") : QStringLiteral("TRAINSPLITTER_SHORT")));
    return TMm(V(alt ? QStringLiteral("TRAINSPLITTER_LONG_1") : QStringLiteral("TRAINSPLITTER_LONG")));
}

// A width from the data never reaches into the next object's place.
TMm TOVGraphicContainer::BodyWidth(double width) const
{
    // Example: with a step of 30 and a width of 34, the result is 30. A step of 0 or less leaves
    // the width unclamped, and a negative width becomes 0.
    const double step = Step().Value();
    const double clamped = step > 0 ? std::min(width, step) : width;
    return TMm(std::max(0.0, clamped));
}

// With AutoContrast off, the text ink is returned unchanged.
TInk TOVGraphicContainer::TextOn(const TInk &text, TColor ground) const
{
    if (!AutoContrast)
        return text;
    // When ReadableTextColor keeps the same screen colour, the original ink is returned whole.
    // Otherwise a new ink is built from the readable screen colour only.
    const TColor readable = ReadableTextColor(text, ground);
    return readable == text.Screen ? text : TInk(readable);
}

// Room of a pictogram at a place: up to the next place of its row, at most
// the white box behind it.
double TOVGraphicContainer::PlacePitch(const QString &family, int pos, const QString &prefix) const
{
    const double width = V(QStringLiteral("ICON_WIDTH"));
    // From place 4 on there is no next place to measure against, so the full icon width is used.
    if (pos >= 4)
        return width;
    auto left = [&](int p) { return V(QStringLiteral("%1LEFT_POS%2_%3_LABEL").arg(prefix).arg(p).arg(family)); };
    const double pitch = left(pos + 1) - left(pos);
    // A next place at or left of this one (pitch ≤ 0) falls back to the icon width.
    return pitch > 0 ? std::min(width, pitch) : width;
}

// The largest size up to `size` at which the glyph's ink is at most `room`
// wide, not below `smallest`.
static double FittingSize(const QString &text, TReportFont font, double room, double smallest)
{
    while (font.PointSize - 0.5 >= smallest && LineInk(text, font).right() > room)
        font.PointSize -= 0.5;
    return font.PointSize;
}

void TOVGraphicContainer::BuildWaggon()
{
    // DrawnClass is recorded only for lengths 1 and 2, the only lengths BuildBody draws.
    const TClassLook look = ClassLook();
    if (Object->Length == 1 || Object->Length == 2)
        DrawnClass = look.Key();
    BuildBody(look);
    BuildNumber();
    BuildRegioMarks(look);
    BuildSymbols(look);
}

// Short wagons get one rectangle and no class text. Lengths other than 1 and 2 get no body at all.
void TOVGraphicContainer::BuildBody(const TClassLook &look)
{
    const TOVWaggon &w = *Object;
    if (w.Length == 1) {
        Rect(BodyName, look.Color1, V(QStringLiteral("BACKGROUNDWAGON_SHAPE_LEFT_SHORT")),
             V(QStringLiteral("BACKGROUNDWAGON_SHAPE_TOP_SHORT")), BodyWidth(w.ShortWidth).Value(),
             V(QStringLiteral("SIZE_Wagon_Short_HEIGHT")));
        return;
    }
    if (w.Length != 2)
        return;
    const double height = V(QStringLiteral("SIZE_Wagon_Long_HEIGHT"));
    if (look.TwoColor) {
        const bool second = w.DiffWidthIndex == 1;
        const double full = second ? V(QStringLiteral("SIZE_Wagon_Long_WIDTH_1")) : w.LongWidth;
        // Half of the truncated full width in whole millimetres, e.g. 37.6 gives 37 / 2 = 18. The
        // second rectangle takes its left and width from the layout instead.
        const int half = static_cast<int>(std::trunc(full)) / 2;
        // An alignment of 2 swaps which half gets which colour.
        const bool swapped = w.WaggonAlign == 2;
        Rect(BodyName, swapped ? look.Color2 : look.Color1, V(QStringLiteral("BACKGROUNDWAGON_SHAPE1_LEFT_LONG")),
             V(QStringLiteral("BACKGROUNDWAGON_SHAPE1_TOP_LONG")), BodyWidth(half).Value(), height);
        Rect(BodyName, swapped ? look.Color1 : look.Color2,
             V(second ? QStringLiteral("BACKGROUNDWAGON_SHAPE2_LEFT_LONG_2")
                      : QStringLiteral("BACKGROUNDWAGON_SHAPE2_LEFT_LONG")),
             V(QStringLiteral("BACKGROUNDWAGON_SHAPE2_TOP_LONG")),
             V(second ? QStringLiteral("BACKGROUNDWAGON_SHAPE2_WIDTH_LONG_2")
                      : QStringLiteral("BACKGROUNDWAGON_SHAPE2_WIDTH_LONG")),
             height);
    } else {
        Rect(BodyName, look.Color1, V(QStringLiteral("BACKGROUNDWAGON_SHAPE_LEFT_LONG")),
             V(QStringLiteral("BACKGROUNDWAGON_SHAPE_TOP_LONG")), BodyWidth(w.LongWidth).Value(), height);
    }
    // The label is created even when the class text is empty. Its contrast is always judged
    // against Color1, whichever half Color1 fills.
    Text(ClassTextName, look.Text, Arial, 12, TextOn(White, look.Color1),
         V(QStringLiteral("BACKGROUNDWAGON_LABLE_LEFT_LONG")), V(QStringLiteral("BACKGROUNDWAGON_LABLE_TOP_LONG")));
}

void TOVGraphicContainer::BuildNumber()
{
    const QString number = WithoutBlanks(Object->No);
    // Types containing '9' and wagons without a number get no number box.
    if (Object->Type.contains(QLatin1Char('9')) || number.isEmpty())
        return;
    const bool small = Object->Length == 1;
    const QString end = small ? QStringLiteral("_SHORT") : QStringLiteral("_LONG");
    Rect(NumberBoxName, White, V(QStringLiteral("WAGONICON_SHAPE_LEFT") + end),
         V(QStringLiteral("WAGONICON_SHAPE_TOP") + end),
         V(small ? QStringLiteral("ICON_WagonBackgroud_WIDTH_SMALL") : QStringLiteral("ICON_WagonBackgroud_WIDTH")),
         V(small ? QStringLiteral("ICON_WagonBackgroud_Height_SMALL") : QStringLiteral("ICON_WagonBackgroud_Height")));
    const TInk black = Color(QStringLiteral("CMYK_BLACK"));
    TReportLabel *icon =
        Text(NumberIconName, QStringLiteral("i"), Pictograms, small ? 28 : 33, black,
             V(QStringLiteral("WAGONICON_LABEL_LEFT") + end), V(QStringLiteral("WAGONICON_LABEL_TOP") + end));
    TReportLabel *label = Text(NumberName, number, Arial, 12, black, V(QStringLiteral("WAGONICON_NR_LEFT") + end),
                               V(QStringLiteral("WAGONICON_NR_TOP") + end));
    label->AutoSize = false;
    label->Align = TTextAlign::Center;
    // This provisional width only sets the right limit of the number's room below.
    label->SetWidth(TBuildPx(50));
    // The number stands beside the pictogram, centred on it in height, and
    // ends where the wagon ends; a long number shrinks to a readable size.
    constexpr double gap = 0.6;
    // Example: icon ink ending at 7 and a configured left of 6 make the number start at 7.6. With
    // a provisional span 6–19 and a step of 30, it ends at 19, and the number shrinks until its
    // ink fits 11.4 mm, but not below 8 pt.
    const QRectF iconInk = LineInk(icon->Caption, icon->Font).translated(icon->Left().Value(), icon->Top().Value());
    const double left = std::max(label->Left().Value(), iconInk.right() + gap);
    const double right = std::min(label->Left().Value() + label->Width().Value(), Step().Value() - gap);
    label->Font.PointSize = FittingSize(number, label->Font, right - left, 8);
    label->Caption = number;
    const QRectF numberInk = LineInk(number, label->Font);
    label->SetLeft(TMm(left));
    // When the icon reaches past the right limit, the width becomes 0 rather than negative.
    label->SetWidth(TMm(std::max(0.0, right - left)));
    // Moves the label so that the vertical centre of the number's ink meets that of the icon's
    // ink.
    label->SetTop(TMm(iconInk.center().y() - numberInk.center().y()));
    label->SetHeight(LineHeight(label->Font));
}

void TOVGraphicContainer::BuildRegioMarks(const TClassLook &look)
{
    const QString &type = Object->Type;
    // Length 1 and long wagons of the second width share the short fill origin. Only their width
    // and height keys differ.
    const bool shortForm = Object->Length == 1 || Object->DiffWidthIndex == 1;
    double width = 0, fillHeight = 0, fillTop = 0, fillLeft = 0;
    if (shortForm) {
        const bool one = Object->Length == 1;
        width = V(one ? QStringLiteral("SIZE_Wagon_Short_WIDTH") : QStringLiteral("SIZE_Wagon_Long_WIDTH_1"));
        fillHeight =
            V(one ? QStringLiteral("SIZE_Wagon_Short_HEIGHT") : QStringLiteral("SIZE_Wagon_Long_HEIGHT_1")) / 2;
        fillTop = V(QStringLiteral("BACKGROUNDWAGON_SHAPE_TOP_SHORT"));
        fillLeft = V(QStringLiteral("BACKGROUNDWAGON_SHAPE_LEFT_SHORT"));
    } else {
        width = V(QStringLiteral("SIZE_Wagon_Long_WIDTH"));
        fillHeight = V(QStringLiteral("SIZE_Wagon_Long_HEIGHT")) / 2;
        fillTop = V(QStringLiteral("BACKGROUNDWAGON_SHAPE_TOP_LONG"));
        fillLeft = V(QStringLiteral("BACKGROUNDWAGON_SHAPE_LEFT_LONG"));
    }
    const TInk black = Color(QStringLiteral("CMYK_BLACK"));
    // The black bar always starts at x 0 and spans the full wagon width.
    auto mark = [&] {
        Rect(RegioMarkName, black, 0, V(QStringLiteral("POSITION_Regio_TOP")), width,
             V(QStringLiteral("POSITION_Regio_HEIGHT")));
    };
    // A type holding both 'h' and 'i' draws the bar twice.
    if (type.contains(QLatin1Char('h')))
        mark();
    if (type.contains(QLatin1Char('i'))) {
        // The fill covers half the body height from the body's top in Color2, which LookOf sets to
        // the first colour for 'i'. The bar is drawn after it so it stays on top.
        Rect(RegioFillName, look.Color2, fillLeft, fillTop, width, fillHeight);
        mark();
    }
}

// Only the first four places of a row carry pictograms: a character further
// on has no place, so that it neither lands on the places of the marks
// (16, 17) nor at the drawing's origin. A letter that is no pictogram keeps
// its place empty and is remembered, so that the print can name it.
bool TOVGraphicContainer::Placeable(QChar letter, int place)
{
    // A letter outside places 1–4 is refused before its glyph is checked, so it is not added to
    // Unpictured.
    if (place < 1 || place > 4)
        return false;
    if (IsPictogramLetter(letter))
        return true;
    // Each letter is recorded once, in order of first appearance.
    if (!Unpictured.contains(letter))
        Unpictured += letter;
    return false;
}

void TOVGraphicContainer::BuildSymbols(const TClassLook &look)
{
    const TOVWaggon &w = *Object;
    // A from or to name of "0" means none. With names such as "Alpha", "und", "Beta" the text
    // becomes "Al und Be" at place 17.
    const QString from = w.FromName();
    if (from != QLatin1String("0")) {
        QString text = from.left(2);
        if (w.ToName() != QLatin1String("0"))
            text += QLatin1Char(' ') + w.AndOr.left(3) + QLatin1Char(' ') + w.ToName().left(2);
        PlaceSymbol(QChar(), 17, look.Color1, text);
    }
    const bool regional = IsRegional(w.Type);
    int shift = 0;
    bool symbolPlaced = false;
    const QString symbols = w.Symbols.trimmed();
    // i counts positions in the trimmed string, and a blank still uses up its position, so "A B"
    // puts B at place 3.
    for (int i = 1; i <= symbols.size(); ++i) {
        const QChar s = symbols[i - 1];
        if (s == QLatin1Char(' '))
            continue;
        // A restriction mark is drawn only without a from name; otherwise a 'U' draws nothing but
        // still uses up its position.
        if (s.toUpper() == QLatin1Char('U')) {
            // A restricted wagon shows its weekdays instead. The mark has
            // one place: a second "U" does not draw it again.
            if (from == QLatin1String("0") && shift == 0) {
                PlaceSymbol(QLatin1Char('U'), 16, look.Color1);
                // After the mark, every later symbol moves one place left (i - shift), so "UWC"
                // puts W at place 1 and C at place 2.
                shift = 1;
            }
        } else if (!regional && s == QLatin1Char('Z')) {
            // The double-deck bar needs no place.
            if (WithoutBlanks(w.No).isEmpty())
                BuildDoubleDeck(symbolPlaced);
        } else if (!Placeable(s, i - shift)) {
            continue;
        } else if (regional) {
            PlaceRegioSymbol(s, i - shift, TRow::RegioTop);
        } else {
            PlaceSymbol(s, i - shift, look.Color1);
            symbolPlaced = true;
        }
    }
    // Only regional wagons have the lower row. It reuses the shift left by the upper row.
    if (!regional)
        return;
    const QString lower = w.SymbolsRegio.trimmed();
    for (int i = 1; i <= lower.size(); ++i)
        if (lower[i - 1] != QLatin1Char(' ') && Placeable(lower[i - 1], i - shift))
            PlaceRegioSymbol(lower[i - 1], i - shift, TRow::RegioBottom);
}

// Short wagons and long wagons of the second width get one bar, half width when a symbol is
// placed. Other long wagons get two pieces that leave a gap, or one full-width bar.
void TOVGraphicContainer::BuildDoubleDeck(bool symbolPlaced)
{
    const double top = V(QStringLiteral("POSITION_DoubleStack_TOP"));
    const double height = V(QStringLiteral("POSITION_DoubleStack_HEIGHT"));
    const TInk black = Color(QStringLiteral("CMYK_BLACK"));
    const bool one = Object->Length == 1;
    if (one || Object->DiffWidthIndex == 1) {
        const double width = symbolPlaced
            ? V(one ? QStringLiteral("SIZE_Wagon_Short_DoubleStack_Half_WIDTH")
                    : QStringLiteral("SIZE_Wagon_Short_DoubleStack_Half_WIDTH_1"))
            : V(one ? QStringLiteral("SIZE_Wagon_Short_WIDTH") : QStringLiteral("SIZE_Wagon_Long_WIDTH_1"));
        Rect(DoubleDeckName, black, 0, top, width, height);
    } else if (symbolPlaced) {
        Rect(DoubleDeckName, black, 0, top, V(QStringLiteral("SIZE_Wagon_Long_DoubleStack_Half_WIDTH")), height);
        Rect(DoubleDeckName, black, V(QStringLiteral("SIZE_Wagon_Long_DoubleStack_Half2_LEFT")), top,
             V(QStringLiteral("SIZE_Wagon_Long_DoubleStack_Half2_WIDTH")), height);
    } else {
        Rect(DoubleDeckName, black, 0, top, V(QStringLiteral("SIZE_Wagon_Long_WIDTH")), height);
    }
}

// Place 16 is the restriction mark, place 17 the from/to text, and places 1–4 are pictograms.
// Every other place draws nothing.
void TOVGraphicContainer::PlaceSymbol(QChar symbol, int place, TColor reference, const QString &caption)
{
    const TInk black = Color(QStringLiteral("CMYK_BLACK"));
    if (place == 16) {
        TReportLabel *label = Text(
            SymbolName, QString(symbol), Pictograms, std::trunc(V(QStringLiteral("ICON_SIZE_POS16_LONG_LABEL"))), black,
            V(QStringLiteral("ICON_LEFT_POS16_LONG_LABEL")), V(QStringLiteral("ICON_TOP_POS16_LONG_LABEL")));
        // Runs after BuildNumber, so the number pictogram it avoids is already in Items.
        KeepClearOfNumberIcon(label);
        return;
    }
    if (place == 17) {
        // The text is white on a PureGreen reference and black otherwise, then TextOn may replace
        // that for contrast. The label gets a fixed, word-wrapped box from the layout.
        TReportLabel *label =
            Text(RestrictionName, caption, Arial, std::trunc(V(QStringLiteral("ICON_SIZE_POS17_LONG_LABEL"))),
                 TextOn(reference == PureGreen ? TInk(White) : black, reference),
                 V(QStringLiteral("ICON_LEFT_POS17_LONG_LABEL")), V(QStringLiteral("ICON_TOP_POS17_LONG_LABEL")));
        label->AutoSize = false;
        label->WordWrap = true;
        label->SetWidth(TMm(V(QStringLiteral("ICON_Width_POS17_LONG_LABEL"))));
        label->SetHeight(TMm(V(QStringLiteral("ICON_Height_POS17_LONG_LABEL"))));
        return;
    }
    // More than four symbols have no place on a wagon: they are left out
    // rather than drawn over the wagon's other pieces.
    if (place < 1 || place > 4)
        return;
    const QString family = Family();
    const bool numbered = !WithoutBlanks(Object->No).isEmpty();
    int pos = place;
    // On a numbered SHORT or SHORT18 wagon, places 1 and 2 move to positions 3 and 4, and places 3
    // and 4 are dropped. Example: place 2 reads ICON_LEFT_POS4_SHORT_SHAPE.
    if (family != QLatin1String("LONG") && numbered) {
        // The number box takes the left half of a short wagon.
        if (place >= 3)
            return;
        pos = place + 2;
    }
    auto key = [&](const char *side, const char *part) {
        return V(
            QStringLiteral("ICON_%1_POS%2_%3_%4").arg(QLatin1String(side)).arg(pos).arg(family, QLatin1String(part)));
    };
    TReportShape *background = nullptr;
    // Layout keys and room use the shifted position, while IsSmall and AddOverlay get the original
    // place.
    TReportLabel *label = Pictogram(symbol, place, key("LEFT", "SHAPE"), key("TOP", "SHAPE"), key("LEFT", "LABEL"),
                                    key("TOP", "LABEL"), PlacePitch(family, pos, QStringLiteral("ICON_")), &background);
    AddOverlay(symbol, background, label, place, TRow::Plain);
}

void TOVGraphicContainer::PlaceRegioSymbol(QChar symbol, int place, TRow row)
{
    // Short wagons offer only places 1 and 2 per regional row. Keys use the place directly, e.g.
    // ICON_REGIO_TOP_LEFT_POS2_SHORT_LABEL, with no shift for a number box.
    if (place < 1 || place > 4 || (Object->Length == 1 && place >= 3))
        return;
    const QString family = Family();
    const QLatin1String prefix(row == TRow::RegioTop ? "ICON_REGIO_TOP_" : "ICON_REGIO_BOTTOM_");
    auto key = [&](const char *side, const char *part) {
        return V(QStringLiteral("%1%2_POS%3_%4_%5")
                     .arg(prefix, QLatin1String(side))
                     .arg(place)
                     .arg(family, QLatin1String(part)));
    };
    TReportShape *background = nullptr;
    TReportLabel *label = Pictogram(symbol, place, key("LEFT", "SHAPE"), key("TOP", "SHAPE"), key("LEFT", "LABEL"),
                                    key("TOP", "LABEL"), PlacePitch(family, place, QString(prefix)), &background);
    AddOverlay(symbol, background, label, place, row);
}

// A pictogram at its place with the white box behind it. A small pictogram
// is designed to stand on the wagon's own fill; where that fill is coloured
// it gets the box all the same, centred in it, so that black reads on
// purple and blue as on white.
TReportLabel *TOVGraphicContainer::Pictogram(QChar symbol, int place, double boxLeft, double boxTop, double left,
                                             double top, double room, TReportShape **background)
{
    const double width = V(QStringLiteral("ICON_WIDTH"));
    const double height = V(QStringLiteral("ICON_HEIGHT"));
    const QRectF box(boxLeft, boxTop, width, height);
    const bool small = IsSmall(symbol, place);
    *background = nullptr;
    // The ground is read before this box is added, so it reflects the body and regional fill
    // beneath. A small pictogram on white gets no box and leaves *background null.
    if (!small || GroundAt(box.center()) != White)
        *background = Rect(SymbolBoxName, White, boxLeft, boxTop, width, height);
    TReportLabel *label = Text(SymbolName, QString(symbol), Pictograms,
                               small ? V(QStringLiteral("ICON_SIZE_SMALL")) : 13, Color(QStringLiteral("CMYK_BLACK")),
                               left, top);
    FitSymbol(label, room);
    // Shifts the label by the offset between the box centre and the glyph's ink centre.
    if (small && *background) {
        const QRectF ink = LineInk(label->Caption, label->Font).translated(left, top);
        label->SetLeft(label->Left() + TMm(box.center().x() - ink.center().x()));
        label->SetTop(label->Top() + TMm(box.center().y() - ink.center().y()));
    }
    return label;
}

// The fill drawn last under a point of the drawing, else the white sheet.
TColor TOVGraphicContainer::GroundAt(const QPointF &point) const
{
    // Searches from the last piece added backwards, so the topmost filled rectangle decides.
    // Labels and unfilled shapes are skipped.
    for (auto it = Items.rbegin(); it != Items.rend(); ++it) {
        const auto *shape = dynamic_cast<const TReportShape *>(it->get());
        if (!shape || !shape->HasBrush || shape->Kind != TReportShape::TShapeKind::Rectangle)
            continue;
        if (QRectF(shape->Left().Value(), shape->Top().Value(), shape->Width().Value(), shape->Height().Value())
                .contains(point))
            return shape->Brush;
    }
    return White;
}

// On a short wagon the number pictogram reaches down to the place of the
// restriction mark: the mark then stands right of it.
void TOVGraphicContainer::KeepClearOfNumberIcon(TReportLabel *label)
{
    constexpr double gap = 0.3;
    const QRectF ink = LineInk(label->Caption, label->Font).translated(label->Left().Value(), label->Top().Value());
    // The cast relies on NumberIconName being given only to the label BuildNumber creates.
    for (const auto &item : Items) {
        if (item->Name != NumberIconName)
            continue;
        const auto *icon = static_cast<const TReportLabel *>(item.get());
        const QRectF iconInk = LineInk(icon->Caption, icon->Font).translated(icon->Left().Value(), icon->Top().Value());
        // Example: icon ink ending at 8 and mark ink starting at 6 move the mark right by 2.3 mm.
        // Without overlap it stays.
        if (iconInk.intersects(ink))
            label->SetLeft(label->Left() + TMm(iconInk.right() + gap - ink.left()));
    }
}

// Neighbouring pictograms keep a gap: a glyph wider than its room shrinks in
// half points. The ink is measured at a large size, where rounding to whole
// pixels does not take a pictogram's last tenths of a millimetre, and scales
// with the size.
void TOVGraphicContainer::FitSymbol(TReportLabel *label, double room)
{
    constexpr double gap = 0.3;
    constexpr double smallest = 5;
    constexpr double measured = 100;
    TReportFont large = label->Font;
    large.PointSize = measured;
    const double right = LineInk(label->Caption, large).right();
    double &size = label->Font.PointSize;
    // Example: ink reaching 50 mm at 100 pt, with a room of 5, allows 4.7 mm. Size 13 gives 6.5,
    // so the size drops in half points to 9.0 (4.5 mm), and never below 5.
    while (size - 0.5 >= smallest && right * size / measured > room - gap)
        size -= 0.5;
    label->SetHeight(LineHeight(label->Font));
}

// "C" gets a red point on a grey square, "f" a red stroke.
void TOVGraphicContainer::AddOverlay(QChar symbol, TReportShape *background, TReportLabel *label, int place, TRow row)
{
    // Only 'C' and 'f' get an overlay; every other symbol returns here.
    const bool point = symbol == QLatin1Char('C');
    if (!point && symbol != QLatin1Char('f'))
        return;
    TCorrection fix;
    if (row != TRow::Plain) {
        // Kind as the correction table uses it: 0 short, 2 long of the second width, 1 other long
        // wagons.
        const int kind = Object->Length == 1 ? 0 : Object->DiffWidthIndex == 1 ? 2 : 1;
        fix = RegioCorrection(symbol, row == TRow::RegioBottom, kind, place);
    }
    // Without a white box behind the pictogram, there is no grey square either.
    if (point && background) {
        TReportShape *square =
            Rect(OverlayBoxName, Color(QStringLiteral("CMYK_GREY")), background->Left().Value() + fix.SquareLeft,
                 background->Top().Value() + fix.SquareTop, V(QStringLiteral("ICON_WIDTH")),
                 V(QStringLiteral("ICON_HEIGHT")));
        square->HasPen = true;
        square->Pen = Color(QStringLiteral("CMYK_BLACK"));
    }
    double top = label->Top().Value() + fix.OverlayTop;
    double left = label->Left().Value() + fix.OverlayLeft;
    // Plain rows use layout offsets instead of the table. Example: 'f' at place 1 of a short wagon
    // adds TOP_NOSMOKE plus TOP_NOSMOKE_C2 and LEFT_NOSMOKE plus LEFT_NOSMOKE_C.
    if (row == TRow::Plain) {
        auto offset = [&](const char *side, const char *suffix) {
            return V(QStringLiteral("WACONICON_COLOR_LABEL_%1_%2%3")
                         .arg(QLatin1String(side), QLatin1String(point ? "POINT" : "NOSMOKE"), QLatin1String(suffix)));
        };
        top += offset("TOP", "");
        left += offset("LEFT", "");
        if (Object->Length == 1) {
            if (place == 1) {
                top += offset("TOP", "_C2");
                left += offset("LEFT", point ? "_C2" : "_C");
            } else if (place == 2) {
                left += offset("LEFT", "_C2");
            }
        } else {
            if (place == 1 || place == 3)
                top += offset("TOP", "_C");
            if (point && (place == 1 || place == 2))
                left += offset("LEFT", "_C");
        }
    }
    // The red mark is a pictogram glyph, "~" for the point and "_" for the stroke, in a fixed 15 ×
    // 15 build-pixel box.
    TReportLabel *overlay = Text(OverlayName, point ? QStringLiteral("~") : QStringLiteral("_"), Pictograms, 13,
                                 Color(QStringLiteral("CMYK_TRAFFICRED")), left, top);
    overlay->AutoSize = false;
    overlay->Overlay = true;
    overlay->WordWrap = true;
    overlay->SetWidth(TBuildPx(15));
    overlay->SetHeight(TBuildPx(15));
}

void TOVGraphicContainer::BuildDestination()
{
    // A missing object or a blank destination adds nothing. A missing layout key throws to the
    // constructor, which reports it.
    if (!Object || WithoutBlanks(Object->DiffDest).isEmpty())
        return;
    TReportLabel *label = Text(DestinationName, Object->DiffDest, Arial, 10, Color(QStringLiteral("CMYK_BLACK")),
                               V(QStringLiteral("TRAIN_DEST_LABEL_LEFT")), V(QStringLiteral("TRAIN_DEST_LABEL_TOP")));
    label->AutoSize = false;
    label->SetWidth(TBuildPx(200));
}
