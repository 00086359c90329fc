/*
 * Builds a poster's legend. It gathers the train types, wagon classes, pictograms and marks that
 * the rows actually print and draw, and turns each into an entry: a key, texts in up to three
 * languages wrapped to one column width, and small graphics laid out from the entry's own origin.
 * The constructor fixes the order: Collect, then BuildEntries, then for each group PackColumns,
 * Layout and NewColumn. The cursor state X, Y, RowTop and ColumnLines carries over from one group
 * to the next. Layout values come through V, which throws on a missing key; the constructor
 * catches this, so pieces already placed in Output stay.
 */
#include "legende.h"
#include "printedcolors.h"

#include "graphiccontainer.h"
#include "preflight.h"

#include "config/configuration.h"
#include "config/traintypes.h"
#include "model/dialogs.h"
#include "model/ovmain.h"
#include "model/track.h"
#include "model/waggon.h"

#include <QtMath>

#include <cmath>

#include <algorithm>
#include <stdexcept>

namespace {

const QString SansCond = QStringLiteral("Vireo Sans Cond");
const QString Pictograms = QStringLiteral("Vireo");
const TColor White = RgbColor(255, 255, 255);
// Letters whose legend text key takes the "_klein" suffix; every other letter takes "_gross".
const QString LowerLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyz{}");
// Keys whose explanation is the same word in every language.
const QStringList GermanOnlyKeys = {QStringLiteral("p"), QStringLiteral("A"), QStringLiteral("e.Kl"),
                                    QStringLiteral("b.Kl")};
// Distance of two wrapped lines, building pixels.
constexpr int LineAdvance = 20;

QString WithoutBlanks(const QString &text)
{
    QString result = text;
    result.remove(QLatin1Char(' '));
    return result;
}

void AddUnique(QStringList &list, const QString &value, Qt::CaseSensitivity cs)
{
    if (!list.contains(value, cs))
        list.append(value);
}

// Converts the font's text width from mm to 96-dpi pixels and rounds up. The tiny subtraction
// keeps a quotient that misses a whole number only by rounding error, such as 40.0000000000002, at
// 40 rather than 41.
int DefaultMeasure(const QString &text, const TReportFont &font)
{
    return qCeil(TextWidth(text, font).Value() / (25.4 / 96.0) - 1e-9);
}

} // namespace

// TextKey starts out equal to the key; MakeItem replaces it where the ini text is stored under
// another name, such as "i_klein".
TOVLegendeContainerLegendItem::TOVLegendeContainerLegendItem(const QString &key, int language, int kind)
    : Key(key), TextKey(key), Kind(kind), Language(language)
{
    switch (kind) {
    case TrainType:
    case WaggonClass: KeyFont = ReportFont(SansCond, 14, true); break;
    case Symbol: KeyFont = ReportFont(Pictograms, 14, true); break;
    default: KeyFont = ReportFont(SansCond, 12, true); break;
    }
}

// With no measure given, widths are computed by DefaultMeasure. Width is converted from mm to
// building pixels, and 0 turns off the wrapping of column rows in NewColumn.
TOVLegendeContainer::TOVLegendeContainer(const TOVMain &main, const TOVTrack &track, int language,
                                         TLegendMeasure measure, TMm width)
    : Language(language), Main(main), Printed(std::make_shared<TPrintedColors>(main.IniFile())),
      Measure(measure ? std::move(measure) : TLegendMeasure(DefaultMeasure)),
      Width(TruncToInt(width.Value() / MmPerBuildPx))
{
    try {
        X = TruncToInt(V("INITIAL_POSITION_LEFT"));
        Y = TruncToInt(V("INITIAL_POSITION_DOWN"));
        // Collect and BuildEntries must run before any layout, because placement reads the
        // entries' line counts and SymbolLetters.
        Collect(track);
        BuildEntries();
        // Each group is packed to its configured line quantity, placed, and followed by NewColumn,
        // so the next group starts one column further right or on a new row of columns. The
        // running days are not packed.
        PackColumns(TrainTypeItems, TruncToInt(V("COLUMN_QUANTITY_TRAINTYPE")));
        Layout(TrainTypeItems);
        NewColumn();
        PackColumns(ClassItems, TruncToInt(V("COLUMN_QUANTITY_WAGGONTYPE")));
        Layout(ClassItems);
        NewColumn();
        PackColumns(SymbolItems, TruncToInt(V("COLUMN_QUANTITY_SYMBOLTYPE")));
        Layout(SymbolItems);
        NewColumn();
        Layout(DayItems);
    } catch (...) {
        Dialogs().Information({QStringLiteral("Fehler beim Erstellen der Legende !")});
    }
}

// Throws on a missing key. The constructor or WrapTexts catches the exception and shows a message;
// entries built or placed before it are kept.
double TOVLegendeContainer::V(const char *key) const
{
    const auto it = Main.Settings.Reals.constFind(QString::fromLatin1(key));
    if (it == Main.Settings.Reals.constEnd())
        throw std::out_of_range("legend layout value");
    return *it;
}

// The legend reads what the rows print and draw, so that it explains no
// more and no less: the train types as the rows write them, and the classes,
// pictograms and marks of the wagon drawings themselves.
void TOVLegendeContainer::Collect(const TOVTrack &track)
{
    for (const TOVTrain *train : track.Trains) {
        for (const QString *type : {&train->Type, &train->Type2, &train->Type3, &train->Type4}) {
            // Blanks are removed so that the legend key matches what the rows print, and
            // duplicates are tested case-insensitively, so the first spelling met is the one that
            // stays.
            const QString printed = WithoutBlanks(*type);
            if (!printed.isEmpty())
                AddUnique(TrainTypeNames, printed, Qt::CaseInsensitive);
        }
        for (const TOVWaggon *object : train->Waggons) {
            if (!object->IsWaggon)
                continue;
            // A drawing the wagon already has is read as it is. Otherwise a temporary drawing is
            // built from the settings, without a palette, only so that its pieces can be
            // inspected.
            if (object->Graphic) {
                CollectDrawing(*object->Graphic);
            } else {
                const TOVGraphicContainer drawing(*object, Main.Settings);
                CollectDrawing(drawing);
            }
        }
    }
    // Alphabetical order here gives the tie order for BuildEntries, whose stable sort by priority
    // keeps equal-priority names in this order.
    TrainTypeNames.sort(Qt::CaseInsensitive);
    ClassCodes.sort(Qt::CaseSensitive);
    SymbolLetters.sort(Qt::CaseSensitive);
}

void TOVLegendeContainer::CollectDrawing(const TOVGraphicContainer &drawing)
{
    const QString &key = drawing.ClassKey();
    if (!key.isEmpty())
        AddUnique(ClassCodes, key, Qt::CaseSensitive);
    // Classes h and i show the regional mark on their own swatch, so their mark does not produce a
    // separate "Regio" entry.
    const bool regionalClass = key == QLatin1String("h.Kl") || key == QLatin1String("i.Kl");
    for (const auto &control : drawing.Controls()) {
        const QString &name = control->Name;
        if (name == TOVGraphicContainer::SymbolName) {
            const QString &letter = static_cast<const TReportLabel *>(control.get())->Caption;
            // "U" is the weekday restriction and goes to the day group as its own entry; captions
            // that are only blanks are skipped.
            if (letter == QLatin1String("U"))
                RestrictionSeen = true;
            else if (!letter.trimmed().isEmpty())
                AddUnique(SymbolLetters, letter, Qt::CaseSensitive);
        } else if (name == TOVGraphicContainer::NumberIconName) {
            NumberSeen = true;
        } else if (name == TOVGraphicContainer::DoubleDeckName) {
            DoubleDeckBarSeen = true;
        } else if (name == TOVGraphicContainer::RegioMarkName && !regionalClass) {
            RegioMarkSeen = true;
        } else if (name == TOVGraphicContainer::RegioFillName && key != QLatin1String("i.Kl")) {
            // Upper-deck fills are collected one per distinct ink, and each becomes its own
            // "Oberdeck" entry. Class i is left out because its swatch already shows its upper
            // half.
            const TInk color = static_cast<const TReportShape *>(control.get())->Brush;
            if (std::none_of(UpperDeckColors.cbegin(), UpperDeckColors.cend(),
                             [&](const TInk &known) { return known.SameAs(color); }))
                UpperDeckColors.append(color);
        }
    }
}

void TOVLegendeContainer::BuildEntries()
{
    const TIniFile &ini = Main.IniFile();
    // Orders a list with the ini's priority comparison; the sort is stable, so ties keep their
    // earlier alphabetical order.
    auto byPriority = [&](QStringList &list, int (*compare)(const TIniFile &, const QString &, const QString &)) {
        std::stable_sort(list.begin(), list.end(),
                         [&](const QString &a, const QString &b) { return compare(ini, a, b) < 0; });
    };
    using TItem = TOVLegendeContainerLegendItem;

    byPriority(TrainTypeNames, CompareTrainTypes);
    for (const QString &name : std::as_const(TrainTypeNames))
        Append(TrainTypeItems,
               MakeItem(name, name, Language, TItem::TrainType,
                        Printed->Ink(TrainTypeColorKey(name), TrainTypeColor(Main, name))));

    byPriority(ClassCodes, CompareWaggonTypes);
    for (const QString &key : std::as_const(ClassCodes)) {
        // Language 1 reads only the German text; these two classes are always shown that way.
        const int language = key == QLatin1String("e.Kl") || key == QLatin1String("b.Kl") ? 1 : Language;
        Append(ClassItems, MakeItem(key, key, language, TItem::WaggonClass));
    }
    // Entries follow the order in which they are appended here: classes by priority, then the
    // separate regional mark, then one upper-deck entry per collected colour.
    if (RegioMarkSeen)
        Append(ClassItems, MakeItem(QStringLiteral("Regio"), QStringLiteral("Regio"), Language, TItem::WaggonClass));
    for (const TInk &color : std::as_const(UpperDeckColors))
        Append(ClassItems,
               MakeItem(QStringLiteral("Oberdeck"), QStringLiteral("Oberdeck"), Language, TItem::WaggonClass, color));

    byPriority(SymbolLetters, CompareSymbolLetters);
    // The wagon-number pictogram leads the pictograms, and is explained once
    // also when a wagon carries it as a symbol.
    if (NumberSeen || SymbolLetters.contains(QStringLiteral("i")))
        Append(SymbolItems, MakeItem(QStringLiteral("i"), QStringLiteral("i_klein"), Language, TItem::Symbol));
    // The bar gets an entry of its own only when no wagon shows the Z letter. When one does, the Z
    // letter entry below draws the bar beside the letter.
    if (DoubleDeckBarSeen && !SymbolLetters.contains(QStringLiteral("Z")))
        Append(SymbolItems, MakeItem(QStringLiteral("Z"), QStringLiteral("Z_gross"), Language, TItem::Symbol));
    for (const QString &letter : std::as_const(SymbolLetters)) {
        if (letter == QLatin1String("i"))
            continue;
        const QString textKey =
            letter + (LowerLetters.contains(letter) ? QStringLiteral("_klein") : QStringLiteral("_gross"));
        // As with the German-only classes, these two letters take language 1 and read only the
        // German text.
        const int language = letter == QLatin1String("p") || letter == QLatin1String("A") ? 1 : Language;
        Append(SymbolItems, MakeItem(letter, textKey, language, TItem::Symbol));
    }

    // The restriction leads the day group. The seven weekdays are always offered, but MakeItem
    // drops any day that has no text.
    if (RestrictionSeen)
        Append(DayItems, MakeItem(QStringLiteral("U"), QStringLiteral("U_gross"), Language, TItem::RunningDay));
    for (const char *day : {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"})
        Append(DayItems,
               MakeItem(QString::fromLatin1(day), QString::fromLatin1(day), Language, TItem::RunningDay));
}

// MakeItem returns null for an entry without text, and such an entry is simply not added.
void TOVLegendeContainer::Append(std::vector<std::unique_ptr<TOVLegendeContainerLegendItem>> &items,
                                 std::unique_ptr<TOVLegendeContainerLegendItem> item)
{
    if (item)
        items.push_back(std::move(item));
}

// Reads the texts, adds the graphics and wraps the texts, in that order. Wrapping is done only for
// entries that are kept; an entry that is dropped returns null and its key is recorded once in
// MissingTexts.
std::unique_ptr<TOVLegendeContainerLegendItem> TOVLegendeContainer::MakeItem(const QString &key, const QString &textKey,
                                                                             int language, int kind,
                                                                             const TInk &typeColor)
{
    auto item = std::make_unique<TOVLegendeContainerLegendItem>(key, language, kind);
    item->TextKey = textKey;
    // The train type's key is written in its own colour, switched to a readable one against white
    // when automatic contrast is on.
    if (kind == TOVLegendeContainerLegendItem::TrainType)
        item->KeyFont.Color = ReadableOnWhite(typeColor);
    ReadTexts(*item);
    AddGraphics(*item, typeColor);
    // An entry says what its key means, or it is not shown: a train type
    // may say it with its pictograms.
    const bool text = std::any_of(std::begin(item->Texts), std::end(item->Texts),
                                  [](const QString &t) { return !t.trimmed().isEmpty(); });
    // A train type with pictograms but no text is kept; for any other kind, the text alone
    // decides.
    const bool pictured = kind == TOVLegendeContainerLegendItem::TrainType && !item->Graphics.empty();
    if (!text && !pictured) {
        const QString missing = QStringLiteral("Symbol '%1' hat keinen Legendentext").arg(key);
        if (!MissingTexts.contains(missing))
            MissingTexts.append(missing);
        return nullptr;
    }
    WrapTexts(*item);
    // A train type shown only by its pictograms has no text lines, so it is counted as one line to
    // keep the column counting in Place moving.
    if (kind == TOVLegendeContainerLegendItem::TrainType)
        item->Lines = std::max(item->Lines, 1);
    return item;
}

void TOVLegendeContainer::ReadTexts(TOVLegendeContainerLegendItem &item)
{
    const TIniFile &ini = Main.IniFile();
    // A train type has a single text, taken from TRAINTYPES under its key, and never sets the
    // captions.
    if (item.Kind == TOVLegendeContainerLegendItem::TrainType) {
        item.Texts[0] = ini.ReadString(QStringLiteral("TRAINTYPES"), item.Key, QString());
        return;
    }
    // Languages 1 to 4 select German alone, German and English, German and French, or all three;
    // German is always read.
    const bool english = item.Language == 2 || item.Language == 4;
    const bool french = item.Language == 3 || item.Language == 4;
    item.Texts[0] = ini.ReadString(QStringLiteral("LANGUAGE_DE"), item.TextKey, QString());
    if (english)
        item.Texts[1] = ini.ReadString(QStringLiteral("LANGUAGE_EN"), item.TextKey, QString());
    if (french)
        item.Texts[2] = ini.ReadString(QStringLiteral("LANGUAGE_FR"), item.TextKey, QString());
    // As a side effect the shared captions are set, so the last entry read decides them. Language
    // 1 leaves them unchanged.
    if (item.Language == 2) {
        Captions.HeaderMultiLang = QStringLiteral("Key to symbols");
        Captions.StandortTextEng = QStringLiteral("You are here");
        Captions.Slash1 = QStringLiteral("/");
    } else if (item.Language == 3) {
        Captions.HeaderMultiLang = QStringLiteral("Légende");
        Captions.StandortTextEng = QStringLiteral("Vous êtes ici");
        Captions.Slash1 = QStringLiteral("/");
    } else if (item.Language == 4) {
        Captions.HeaderMultiLang = QStringLiteral("Key to symbols / Légende");
        Captions.StandortTextEng = QStringLiteral("You are here");
        Captions.StandortTextFra = QStringLiteral("Vous êtes ici");
        Captions.Slash1 = QStringLiteral("/");
        Captions.Slash2 = QStringLiteral("/");
    }
}

// The languages of an entry run one after the other, German regular,
// English and French italic, and wrap together at LANGUAGE_WIDTH.
void TOVLegendeContainer::WrapTexts(TOVLegendeContainerLegendItem &item)
{
    try {
        const TReportFont regular = ReportFont(SansCond, 11);
        const TReportFont italic = ReportFont(SansCond, 11, false, true);
        // LANGUAGE_WIDTH is in mm, while Measure returns screen pixels; the test below converts
        // between them with MmPerScreenPx.
        const double limit = V("LANGUAGE_WIDTH");
        QString buffers[3];
        int top = 0;
        // Writes the buffered texts of one line as separate labels, side by side, each starting
        // where the previous one's measured width ends. It then moves down one line advance,
        // counts the line and clears the buffers.
        auto emitLine = [&] {
            int left = 0;
            for (int l = 0; l < 3; ++l) {
                if (buffers[l].isEmpty())
                    continue;
                const TReportFont &font = l == 0 ? regular : italic;
                auto label = std::make_unique<TReportLabel>(QStringLiteral("legendText"));
                label->Caption = buffers[l];
                label->Font = font;
                label->AutoSize = true;
                label->Transparent = true;
                label->SetLeft(TBuildPx(left));
                label->SetTop(TBuildPx(top));
                label->SetHeight(LineHeight(font));
                item.TextLabels.push_back(std::move(label));
                left += Measure(buffers[l], font);
            }
            top += LineAdvance;
            ++item.Lines;
            for (QString &buffer : buffers)
                buffer.clear();
        };
        // Slashes are left out for train types and for keys whose text is the same word in every
        // language.
        const bool separators =
            item.Kind != TOVLegendeContainerLegendItem::TrainType && !GermanOnlyKeys.contains(item.Key);
        for (int l = 0; l < 3; ++l) {
            const QStringList words = item.Texts[l].split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (const QString &word : words) {
                for (;;) {
                    // The test measures the whole line, meaning every language's buffer plus the
                    // candidate word. For example, with a 40 mm limit, a line already 38 mm wide
                    // and a word of 3 mm, the word does not fit: the line is written out and the
                    // loop tries again on an empty line.
                    const int w = Measure(buffers[2], italic) + Measure(word, l == 0 ? regular : italic)
                        + Measure(buffers[1], italic) + Measure(buffers[0], regular);
                    const bool empty = buffers[0].isEmpty() && buffers[1].isEmpty() && buffers[2].isEmpty();
                    // A word wider than the column stands alone on its line.
                    if (w * MmPerScreenPx <= limit || empty) {
                        buffers[l] += QLatin1Char(' ') + word;
                        break;
                    }
                    // After this the buffers are empty, so the next pass places the word even when
                    // it is wider than the limit.
                    emitLine();
                }
            }
            // A slash stands only between two texts that are there.
            const bool later = std::any_of(item.Texts + l + 1, item.Texts + 3,
                                           [](const QString &t) { return !t.trimmed().isEmpty(); });
            // The slash is appended only when this language had words and a later language has
            // text. German followed by French, with no English, still gets exactly one slash.
            if (separators && !words.isEmpty() && later)
                buffers[l] += QStringLiteral(" / ");
        }
        if (!buffers[0].isEmpty() || !buffers[1].isEmpty() || !buffers[2].isEmpty())
            emitLine();
    } catch (...) {
        // The item keeps the lines emitted before the failure.
        Dialogs().Error({QStringLiteral("Fehler beim Ermitteln der Maximallänge der Legende!")});
    }
}

void TOVLegendeContainer::AddGraphics(TOVLegendeContainerLegendItem &item, const TInk &typeColor)
{
    const TSettings &s = Main.Settings;
    const double swatchWidth = V("WAGGON_LEGENDE_WIDTH");
    const double swatchHeight = V("WAGGON_LEGENDE_HEIGHT");
    // Shapes and labels are placed from the entry's own origin, with left and top in building
    // pixels and sizes in mm; Place moves them later.
    auto rect = [&](const TInk &color, double width, double height, int left = 0, int top = 0, bool pen = true) {
        auto shape = std::make_unique<TReportShape>(QStringLiteral("legendShape"));
        shape->SetLeft(TBuildPx(left));
        shape->SetTop(TBuildPx(top));
        shape->SetWidth(TMm(width));
        shape->SetHeight(TMm(height));
        shape->Brush = color;
        shape->HasPen = pen;
        item.Graphics.push_back(std::move(shape));
    };
    auto label = [&](const QString &caption, const TReportFont &font, int left, int top) {
        auto text = std::make_unique<TReportLabel>(QStringLiteral("legendGraphic"));
        text->Caption = caption;
        text->Font = font;
        text->AutoSize = true;
        text->Transparent = true;
        text->SetLeft(TBuildPx(left));
        text->SetTop(TBuildPx(top));
        text->SetHeight(LineHeight(font));
        item.Graphics.push_back(std::move(text));
        return static_cast<TReportLabel *>(item.Graphics.back().get());
    };
    // A 3.5 mm white field 3 px in and 4 px down, on which the class pictogram stands as it does
    // on a wagon.
    auto whiteSquare = [&](double height = 3.5) { rect(White, 3.5, height, 3, 4, false); };
    auto pictogram = [&](const char *letter) {
        TReportLabel *text = label(QString::fromLatin1(letter), ReportFont(Pictograms, 10), 3, 0);
        text->AutoSize = false;
        text->SetWidth(TBuildPx(30));
        text->SetHeight(TBuildPx(30));
    };
    // The class text is white, or a readable colour on the class's first colour when automatic
    // contrast is on.
    auto classDigit = [&](const QString &digit, TColor ground) {
        label(digit,
              ReportFont(SansCond, 14, true, false, s.AutoTextContrast ? ReadableTextColor(White, ground) : White), 3,
              0);
    };
    const QString &key = item.Key;

    // Only THA and MET are given pictograms. Every other train type returns with no graphics and
    // is therefore shown by its text.
    if (item.Kind == TOVLegendeContainerLegendItem::TrainType) {
        if (key == QLatin1String("THA")) {
            label(QStringLiteral("O"), ReportFont(Pictograms, 20, true), 0, -20);
            label(QStringLiteral("P"), ReportFont(Pictograms, 16, true, false, typeColor), 60, -10);
        } else if (key == QLatin1String("MET")) {
            label(QStringLiteral("R"), ReportFont(Pictograms, 16, true, false, typeColor), 0, -10);
            label(QStringLiteral("Q"), ReportFont(Pictograms, 16, true), 0, -10)->Overlay = true;
        }
        return;
    }
    // Marks stand on the swatch where they stand on a wagon, scaled from the
    // wagon's height to the swatch's.
    const double scale = swatchHeight / std::max(0.1, V("SIZE_Wagon_Long_HEIGHT"));
    // Mark offsets are measured from the long wagon's body top. For example, with a 6 mm swatch, a
    // 12 mm wagon and a mark 4 mm below the body top, the scale is 0.5 and the mark is drawn 2 mm
    // down, truncated to whole building pixels.
    const double bodyTop = V("BACKGROUNDWAGON_SHAPE_TOP_LONG");
    auto mark = [&](double top, double height, double width, int left = 0) {
        rect(Ink(QStringLiteral("CMYK_BLACK")), width, height * scale, left,
             TruncToInt((top - bodyTop) * scale / MmPerBuildPx), false);
        item.Graphics.back()->Name = QStringLiteral("legendMark");
    };
    auto regioMark = [&] { mark(V("POSITION_Regio_TOP"), V("POSITION_Regio_HEIGHT"), swatchWidth); };
    auto swatch = [&](const TInk &color, double width, double height, bool pen) {
        rect(color, width, height, 0, 0, pen);
        item.Graphics.back()->Name = QStringLiteral("legendSwatch");
    };
    if (item.Kind == TOVLegendeContainerLegendItem::WaggonClass) {
        if (key == QLatin1String("Regio")) {
            regioMark();
            return;
        }
        // The upper-deck swatch is the collected fill over the upper half, with the regional mark
        // drawn on top.
        if (key == QLatin1String("Oberdeck")) {
            swatch(typeColor, swatchWidth, swatchHeight / 2, true);
            regioMark();
            return;
        }
        // The swatch is coloured as the wagons of the class are: the same
        // lookup, the same halves.
        const TOVGraphicContainer::TClassLook look =
            TOVGraphicContainer::LookOf(QString(key.front()), s, Printed->Inks());
        // For a two-colour class the full swatch takes the second colour and the left half takes
        // the first. That half is the swatch width truncated to whole mm and then halved, so 13.6
        // mm gives 6.5 mm.
        swatch(look.TwoColor ? look.Color2 : look.Color1, swatchWidth, swatchHeight, true);
        if (look.TwoColor)
            swatch(look.Color1, std::trunc(swatchWidth) / 2, swatchHeight, false);
        // Class i also fills its upper half with the second colour, over both halves.
        if (look.Code == QLatin1Char('i'))
            swatch(look.Color2, swatchWidth, swatchHeight / 2, false);
        if (look.Code == QLatin1Char('h') || look.Code == QLatin1Char('i'))
            regioMark();
        if (!look.Text.isEmpty())
            classDigit(look.Text, look.Color1);
        // These class codes draw the pictogram that their wagons carry in the white field; b and g
        // use a slightly taller field.
        switch (look.Code.toLatin1()) {
        case '4':
        case '7':
        case 'b':
            whiteSquare(look.Code == QLatin1Char('b') ? 3.55 : 3.5);
            pictogram("p");
            break;
        case '5':
            whiteSquare();
            pictogram("m");
            break;
        case 'e':
            whiteSquare();
            pictogram("A");
            break;
        case 'c':
            whiteSquare();
            pictogram("l");
            break;
        case 'g':
            whiteSquare(3.55);
            pictogram("y");
            break;
        case 'a':
            whiteSquare();
            pictogram("b");
            break;
        default: break;
        }
        return;
    }
    if (item.Kind == TOVLegendeContainerLegendItem::Symbol && key == QLatin1String("Z") && DoubleDeckBarSeen) {
        // The double-deck bar along the top of the wagon; beside the letter
        // when wagons show both.
        const bool letter = SymbolLetters.contains(QStringLiteral("Z"));
        // When the letter is shown as well, the bar takes half the width and moves 20 px right.
        mark(V("POSITION_DoubleStack_TOP"), V("POSITION_DoubleStack_HEIGHT"), letter ? swatchWidth / 2 : swatchWidth,
             letter ? 20 : 0);
        return;
    }
    if (item.Kind == TOVLegendeContainerLegendItem::Symbol) {
        const TInk red = Ink(QStringLiteral("CMYK_TRAFFICRED"));
        // C is a grey half-swatch with a red overlay, and f is its red overlay alone; other
        // letters get no graphics here, since Place writes their key in the pictogram font.
        if (key == QLatin1String("C")) {
            rect(Ink(QStringLiteral("CMYK_GREY")), swatchWidth / 2, swatchHeight);
            label(QStringLiteral("~"), ReportFont(Pictograms, 14, false, false, red), 0, -4)->Overlay = true;
        } else if (key == QLatin1String("f")) {
            label(QStringLiteral("_"), ReportFont(Pictograms, 14, false, false, red), 0, -4)->Overlay = true;
        }
    }
}

// Without automatic contrast the colour is used unchanged, even where it reads poorly on white.
TInk TOVLegendeContainer::ReadableOnWhite(const TInk &color) const
{
    return Main.Settings.AutoTextContrast ? Printed->ReadableText(color, White) : color;
}

// The configured process colour of the key, falling back to the settings' screen colour.
TInk TOVLegendeContainer::Ink(const QString &key) const
{
    return Printed->Ink(key, Main.Settings.Color(key));
}

int TOVLegendeContainer::PlacedBottom() const
{
    double bottom = 0;
    for (const auto &control : Output)
        bottom = std::max(bottom, (control->Top() + control->Height()).Value());
    // The lowest bottom edge in Output, converted to building pixels and rounded up, so that a new
    // row of columns never overlaps a placed piece.
    return qCeil(bottom / MmPerBuildPx);
}

// A column that would not end within the width opens a new row of columns
// below everything placed so far.
void TOVLegendeContainer::NewColumn()
{
    const int space = TruncToInt(V("COLUMN_SPACE_RIGHT"));
    const int down = TruncToInt(V("INITIAL_POSITION_DOWN"));
    // Y returns to the top of the current row of columns.
    X += space;
    Y = RowTop + down;
    // The layout wraps only with a width set and only when the column is not already at the left
    // margin; a column too wide for the width would otherwise wrap forever.
    if (Width > 0 && X + space > Width && X > TruncToInt(V("INITIAL_POSITION_LEFT"))) {
        X = TruncToInt(V("INITIAL_POSITION_LEFT"));
        // RowTop is chosen so that the next Y lands LINESPACE_TRAINTYPE below the lowest placed
        // piece.
        RowTop = PlacedBottom() + TruncToInt(V("LINESPACE_TRAINTYPE")) - down;
        Y = RowTop + down;
    }
}

void TOVLegendeContainer::PackColumns(std::vector<std::unique_ptr<TOVLegendeContainerLegendItem>> &items, int quantity)
{
    int sum = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->Lines + sum > quantity) {
            for (size_t j = i + 1; j < items.size(); ++j)
                if (items[j]->Lines + sum <= quantity) {
                    std::swap(items[i], items[j]);
                    sum += items[i]->Lines;
                    break;
                }
        } else {
            sum += items[i]->Lines;
        }
        if (sum == quantity)
            sum = 0;
    }
}

void TOVLegendeContainer::Layout(std::vector<std::unique_ptr<TOVLegendeContainerLegendItem>> &items)
{
    // Each group starts counting its lines in a fresh column.
    ColumnLines = 0;
    for (auto &item : items)
        Place(*item, static_cast<int>(items.size()));
}

TReportLabel *TOVLegendeContainer::OutLabel(const QString &caption, const TReportFont &font, int left, int top)
{
    auto label = std::make_unique<TReportLabel>(QStringLiteral("legendKey"));
    label->Caption = caption;
    label->Font = font;
    label->AutoSize = true;
    label->Transparent = true;
    label->SetLeft(TBuildPx(left));
    label->SetTop(TBuildPx(top));
    label->SetHeight(LineHeight(font));
    Output.push_back(std::move(label));
    return static_cast<TReportLabel *>(Output.back().get());
}

// Moves an entry's piece by (left, top) building pixels into the output.
void TOVLegendeContainer::MoveOut(std::unique_ptr<TReportControl> control, int left, int top)
{
    // Pieces are built from the entry's origin; this shifts them to the cursor, and Output takes
    // ownership of them.
    control->SetLeft(control->Left() + ToMm(TBuildPx(left)));
    control->SetTop(control->Top() + ToMm(TBuildPx(top)));
    Output.push_back(std::move(control));
}

void TOVLegendeContainer::Place(TOVLegendeContainerLegendItem &item, int groupSize)
{
    // Texts stand IN_BETWEEN_SPACE to the right of the key or swatch.
    const int between = TruncToInt(V("IN_BETWEEN_SPACE"));
    auto moveTexts = [&](int left, int top) {
        for (auto &text : item.TextLabels)
            MoveOut(std::move(text), left, top);
        item.TextLabels.clear();
    };
    auto moveGraphics = [&](int left, int top) {
        for (auto &graphic : item.Graphics)
            MoveOut(std::move(graphic), left, top);
        item.Graphics.clear();
    };
    switch (item.Kind) {
    case TOVLegendeContainerLegendItem::TrainType: {
        // The key is raised 3 px so that its larger font lines up with the text.
        OutLabel(item.Key, item.KeyFont, X, Y - 3);
        if (!item.Graphics.empty())
            moveGraphics(X + between, Y - 3);
        else
            moveTexts(X + between, Y);
        ColumnLines += item.Lines;
        const int quantity = TruncToInt(V("COLUMN_QUANTITY_TRAINTYPE"));
        // A new column opens only when the line count reaches a whole multiple of the quantity and
        // does not equal the group size. With a quantity of 0 or less, the train types never break
        // into columns.
        if (quantity <= 0 || ColumnLines % quantity != 0)
            Y += TruncToInt(V("LINESPACE_TRAINTYPE"));
        else if (ColumnLines != groupSize)
            NewColumn();
        break;
    }
    case TOVLegendeContainerLegendItem::WaggonClass:
    case TOVLegendeContainerLegendItem::Symbol: {
        const bool symbol = item.Kind == TOVLegendeContainerLegendItem::Symbol;
        const int quantity = TruncToInt(V(symbol ? "COLUMN_QUANTITY_SYMBOLTYPE" : "COLUMN_QUANTITY_WAGGONTYPE"));
        // An entry that would overflow the column opens a new one before it is placed, so an entry
        // is never split across two columns.
        if (ColumnLines + item.Lines > quantity) {
            NewColumn();
            ColumnLines = item.Lines;
        } else {
            ColumnLines += item.Lines;
        }
        moveGraphics(X, Y);
        moveTexts(X + between, Y + 1);
        // The double-deck bar alone has no letter to show.
        const bool barOnly = item.Key == QLatin1String("Z") && !SymbolLetters.contains(item.Key);
        // The symbol key is written in the non-bold pictogram font over its graphics, 5 px higher.
        if (symbol && !barOnly) {
            TReportFont font = item.KeyFont;
            font.Bold = false;
            OutLabel(item.Key, font, X, Y - 5);
        }
        // Multi-line entries advance by their lines. For example, 3 lines move down 3·10 +
        // MULTI_LINE + 10 px.
        if (item.Lines <= 1)
            Y += TruncToInt(V(symbol ? "LINESPACE_SYMBOLTYPE_ONE_LINE" : "LINESPACE_WAGGONTYPE_ONE_LINE"));
        else
            Y += item.Lines * 10
                + TruncToInt(V(symbol ? "LINESPACE_SYMBOLTYPE_MULTI_LINE" : "LINESPACE_WAGGONTYPE_MULTI_LINE"))
                + (item.Lines * 5 - 5);
        break;
    }
    default: {
        // Every other entry is a running day.
        const bool restriction = item.Key == QLatin1String("U");
        // The "not daily" mark as the wagon carries it: black, in its size.
        if (restriction)
            OutLabel(item.Key,
                     ReportFont(Pictograms, std::trunc(V("ICON_SIZE_POS16_LONG_LABEL")), false, false,
                                Ink(QStringLiteral("CMYK_BLACK"))),
                     X, Y - 2);
        else
            OutLabel(item.Key, item.KeyFont, X, Y - 2);
        moveTexts(X + between, Y);
        // The weekdays that follow the restriction start a new column, moved 50 px further right.
        if (restriction) {
            NewColumn();
            X += 50;
        } else {
            Y += TruncToInt(V("LINESPACE_TRAINTYPE"));
        }
        break;
    }
    }
}
