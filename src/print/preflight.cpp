/*
 * Checks a laid-out poster before printing and turns every finding into a German message.
 * PreflightSheet walks a sheet's items once for placement, contrast and size, then sweeps its
 * texts sorted by left edge to find overlaps. Preflight runs it over all sheets and drops repeated
 * lines. PreflightRefusals looks for text crossing a row rule and for wagon letters the legend
 * leaves unexplained. AcceptRefusals makes these a hard stop, while ConfirmPreflight only asks.
 * Contrast uses the WCAG 2 luminance helpers, on the colours as they print when TPrintedColors is
 * given.
 */
#include "preflight.h"
#include "graphiccontainer.h"
#include "printedcolors.h"

#include "report/reportcontrols.h"

#include "model/dialogs.h"
#include "model/train.h"
#include "model/waggon.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

const QString PictogramFamily = QStringLiteral("Vireo");

double Channel(int value)
{
    const double c = value / 255.0;
    // Linearises one 0-255 sRGB channel as WCAG 2 defines it. 0 gives 0, 255 gives 1, and mid grey
    // 128 gives about 0.216.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Texts show their glyphs, everything else its rectangle.
QRectF Extent(const TDisplayItem &item)
{
    return item.Kind == TDisplayItem::TKind::Text ? item.Ink : item.Rect;
}

bool Shows(const TDisplayItem &item)
{
    if (item.Kind == TDisplayItem::TKind::Text)
        return !item.Ink.isEmpty();
    return true;
}

// Also for lines, whose rectangles have no width or no height.
bool Within(const QRectF &outer, const QRectF &r)
{
    return r.left() >= outer.left() && r.right() <= outer.right() && r.top() >= outer.top()
        && r.bottom() <= outer.bottom();
}

bool Overlaps(const QRectF &a, const QRectF &b)
{
    // Hundredths of a millimetre are rounding, not overlap.
    const double w = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const double h = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    // Two boxes that only share an edge give w = 0 and do not overlap. Both the width and the
    // height of the shared area must exceed 0.01 mm.
    return w > 0.01 && h > 0.01;
}

QString Quoted(const TDisplayItem &item)
{
    QString text = item.Text.simplified();
    // Long texts are cut to 39 characters plus an ellipsis. simplified first folds line breaks and
    // runs of blanks into single spaces.
    if (text.size() > 40)
        text = text.left(39) + QChar(0x2026);
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The colour under the middle of a text: the last filled item drawn before
// it that covers that point, else the white sheet.
TColor Ground(const QList<TDisplayItem> &items, int index)
{
    const QPointF middle = items[index].Ink.center();
    // A text with its own fill stands on that fill, whatever lies beneath it.
    if (items[index].HasBrush)
        return items[index].Brush;
    // Walking backwards from the text finds the topmost earlier fill, because later items paint
    // over earlier ones. Lines are skipped even when they carry a brush.
    for (int i = index - 1; i >= 0; --i) {
        const TDisplayItem &item = items[i];
        if (item.Kind == TDisplayItem::TKind::Line || !item.HasBrush)
            continue;
        // Only the text's centre is tested, so a fill that covers part of the text but not its
        // middle does not count as its ground.
        if (item.Rect.contains(middle))
            return item.Brush;
    }
    return RgbColor(255, 255, 255);
}

// The cap height a kind of text needs to be read from the platform, and
// what a warning calls it; none for texts without a rule of their own.
struct TReadable {
    // A minimum of zero means no rule, because no size fails the test against it.
    double Minimum = 0;
    QString What;
    // A pictogram has no capitals: its size is the height of its drawing,
    // which the pictogram font's cap-height metric does not tell.
    bool Drawn = false;
};

// Rules are tried in order and the first match wins.
TReadable ReadableMinimum(const TDisplayItem &item)
{
    // The pictograms of a row; a designed overlay is a mark on one of them.
    if (item.Band == QLatin1String("qrTrainSubDetail") && item.Font.Family == PictogramFamily && !item.Overlay)
        return {3.5, QStringLiteral("Piktogramm"), true};
    if (item.Name == QLatin1String("lZeit"))
        return {6.0, QStringLiteral("Abfahrtszeit")};
    if (item.Name == QLatin1String("wagonNumber"))
        return {4.0, QStringLiteral("Wagennummer")};
    if (item.Name.startsWith(QLatin1String("lDest")))
        return {3.0, QStringLiteral("Ziel")};
    if (item.Name == QLatin1String("mAnno") || item.Name == QLatin1String("lName"))
        return {3.0, QStringLiteral("Hinweis")};
    if (item.Band == QLatin1String("qrLegende") && item.Font.Family != PictogramFamily)
        return {2.5, QStringLiteral("Legende")};
    return {};
}

} // namespace

double RelativeLuminance(TColor color)
{
    // Weights the linearised channels. Pure green gives 0.7152 and white gives 1.
    return 0.2126 * Channel(RedOf(color)) + 0.7152 * Channel(GreenOf(color)) + 0.0722 * Channel(BlueOf(color));
}

double ContrastRatio(TColor a, TColor b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The 0.05 keeps the ratio finite for black. Black on white gives 1.05 / 0.05 = 21, and two
    // equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor ReadableTextColor(TColor text, TColor ground)
{
    if (ContrastRatio(text, ground) >= MinimumContrast)
        return text;
    const TColor black = RgbColor(0, 0, 0);
    const TColor white = RgbColor(255, 255, 255);
    // Ties go to black. On mid grey 128 (luminance about 0.216), black gives 5.3:1 and white gives
    // 3.9:1, so black is chosen.
    return ContrastRatio(black, ground) >= ContrastRatio(white, ground) ? black : white;
}

QStringList Preflight(const TDisplayList &list, const TPrintedColors *printed)
{
    QStringList warnings;
    for (int s = 0; s < list.Sheets.size(); ++s)
        warnings += PreflightSheet(list.Sheets[s], s, list.PageWidth, list.PageHeight, printed);
    // A note of the report stands on every sheet; it is said once.
    warnings.removeDuplicates();
    return warnings;
}

QStringList PreflightRefusals(const TDisplaySheet &page, int index)
{
    QStringList refusals;
    const QList<TDisplayItem> &items = page.Items;
    const QString sheet = QStringLiteral("Blatt %1: ").arg(index + 1);
    // The rules between rows: full-width lines of the row and footer bands.
    QList<double> rules;
    for (const TDisplayItem &item : items)
        if (item.Kind == TDisplayItem::TKind::Line && item.Rect.height() <= 0.5
            && (item.Name == QLatin1String("QRShape2") || item.Name == QLatin1String("QRShape12")))
            rules.append(item.Rect.center().y());
    QStringList keys;
    // Letters are checked only on a sheet that has a legend header. keys collects the symbol text
    // of every legend entry.
    bool legend = false;
    for (const TDisplayItem &item : items) {
        if (item.Name == QLatin1String("legendKey"))
            keys.append(item.Text);
        if (item.Name == QLatin1String("qrlLegendeHeader"))
            legend = true;
    }
    QStringList unexplained;
    for (const TDisplayItem &item : items) {
        if (item.Kind != TDisplayItem::TKind::Text || item.Ink.isEmpty())
            continue;
        for (const double y : std::as_const(rules))
            if (item.Ink.top() < y - 0.05 && item.Ink.bottom() > y + 0.05) {
                refusals << sheet + Quoted(item) + QStringLiteral(" kreuzt die Linie zwischen zwei Zeilen");
                break;
            }
        const bool letter = item.Name == QLatin1String("wagonSymbol") || item.Name == QLatin1String("wagonNumberIcon");
        // unexplained makes each unexplained letter a single refusal per sheet, however often the
        // letter is drawn.
        if (!legend || !letter || keys.contains(item.Text) || unexplained.contains(item.Text))
            continue;
        // A key left out for want of its text is a warning of its own.
        if (page.Notes.contains(QStringLiteral("Symbol '%1' hat keinen Legendentext").arg(item.Text)))
            continue;
        unexplained << item.Text;
        refusals << sheet + QStringLiteral("Die Legende erklärt das Symbol '%1' nicht").arg(item.Text);
    }
    return refusals;
}

QStringList PreflightSheet(const TDisplaySheet &page, int index, TMm pageWidth, TMm pageHeight,
                           const TPrintedColors *printed)
{
    // Each sheet starts with the report's notes, so the same notes repeat for every sheet until
    // Preflight removes the copies.
    QStringList warnings = page.Notes;
    const QLocale german(QLocale::German, QLocale::Germany);
    // An A4 sheet of 210 x 297 mm gives a safe box from (5, 5) to (205, 292).
    const QRectF safe(PreflightEdge, PreflightEdge, pageWidth.Value() - 2 * PreflightEdge,
                      pageHeight.Value() - 2 * PreflightEdge);
    const QRectF sheetRect(0, 0, pageWidth.Value(), pageHeight.Value());
    const QList<TDisplayItem> &items = page.Items;
    const QString sheet = QStringLiteral("Blatt %1: ").arg(index + 1);
    QList<int> texts;
    for (int i = 0; i < items.size(); ++i) {
        const TDisplayItem &item = items[i];
        if (!Shows(item))
            continue;
        const QRectF extent = Extent(item);
        const QString what = item.Kind == TDisplayItem::TKind::Text
            ? Quoted(item)
            : QStringLiteral("%1 %2").arg(item.Kind == TDisplayItem::TKind::Line ? QStringLiteral("Linie")
                                                                                 : QStringLiteral("Fläche"),
                                          item.Name.isEmpty() ? item.Band : item.Name);
        // The two placement warnings exclude each other. An item beyond the sheet is not also
        // reported as near the edge.
        if (!Within(sheetRect, extent))
            warnings << sheet + what + QStringLiteral(" liegt außerhalb des Blattes");
        else if (!Within(safe, extent))
            warnings << sheet + what + QStringLiteral(" liegt näher als 5 mm am Blattrand");
        if (item.Kind != TDisplayItem::TKind::Text)
            continue;
        texts.append(i);
        // A designed overlay is a mark on a pictogram, not text.
        const TColor text = printed ? printed->AsPrinted(item.Font.Color) : item.Font.Color.Screen;
        const TColor ground = printed ? printed->AsPrinted(Ground(items, i)) : Ground(items, i);
        const double contrast = ContrastRatio(text, ground);
        // Overlays are measured, but they never get a contrast warning.
        if (contrast < MinimumContrast && !item.Overlay)
            warnings << sheet + what
                    + QStringLiteral(" hat zu wenig Kontrast zu seinem Grund (%1:1)")
                          .arg(german.toString(contrast, 'f', 2));
        const double cap = CapHeight(item.Font).Value();
        const TReadable readable = ReadableMinimum(item);
        // Row pictograms are judged by the height of their drawn ink. Every other text is judged
        // by its font's cap height.
        const double size = readable.Drawn ? item.Ink.height() : cap;
        // The pictogram font skips the general 2 mm check. For any other text a failure here
        // replaces the check against its own minimum. The small tolerances keep rounding from
        // warning: a departure time of 5.996 mm still passes 6 mm.
        if (item.Font.Family != PictogramFamily && cap < PreflightCapHeight - 1e-9)
            warnings << sheet + what + QStringLiteral(" ist kleiner als 2 mm Versalhöhe");
        else if (size < readable.Minimum - 0.005)
            warnings << sheet + readable.What + QLatin1Char(' ') + what
                    + QStringLiteral(" ist mit %1 mm Versalhöhe kleiner als %2 mm")
                          .arg(german.toString(size, 'f', 1), german.toString(readable.Minimum, 'f', 1));
    }
    // Sorted by their left edges, a text meets only the texts that start
    // before it ends.
    std::sort(texts.begin(), texts.end(), [&](int a, int b) { return items[a].Ink.left() < items[b].Ink.left(); });
    for (int a = 0; a < texts.size(); ++a) {
        const TDisplayItem &first = items[texts[a]];
        for (int b = a + 1; b < texts.size(); ++b) {
            const TDisplayItem &second = items[texts[b]];
            // Breaking here is correct because every later text starts even further right. This
            // turns the pairwise check into a sweep.
            if (second.Ink.left() >= first.Ink.right())
                break;
            // A pair with an overlay on either side is never reported.
            if (first.Overlay || second.Overlay || !Overlaps(first.Ink, second.Ink))
                continue;
            warnings << sheet + Quoted(first) + QStringLiteral(" und ") + Quoted(second)
                    + QStringLiteral(" überlappen");
        }
    }
    return warnings;
}

QStringList NotPictogramNotes(const TOVTrain &train)
{
    QString letters;
    QList<QStringList> wagons;
    int position = 0;
    for (const TOVWaggon *object : train.Waggons) {
        if (!object->IsWaggon)
            continue;
        // Every wagon counts toward the position, drawn or not, so "3. Wagen" is the third wagon
        // of the train.
        ++position;
        if (!object->Graphic)
            continue;
        QString number = object->No;
        number.remove(QLatin1Char(' '));
        // Spaces are stripped from the number, so " 1 2" gives "Wagen 12".
        const QString wagon = number.isEmpty() ? QStringLiteral("%1. Wagen").arg(position)
                                               : QStringLiteral("Wagen %1").arg(number);
        for (const QChar letter : object->Graphic->NotPictograms()) {
            // letters and wagons run in parallel, in the order each letter first appears.
            // wagons[at] lists the wagons that show letters[at].
            qsizetype at = letters.indexOf(letter);
            if (at < 0) {
                letters += letter;
                wagons.append(QStringList());
                at = letters.size() - 1;
            }
            // A wagon that shows the same letter several times is named only once.
            if (!wagons[at].contains(wagon))
                wagons[at].append(wagon);
        }
    }
    QStringList notes;
    // simplified removes the stray space when the type or the number is empty.
    const QString name = (train.Type + QLatin1Char(' ') + train.No).simplified();
    for (qsizetype i = 0; i < letters.size(); ++i)
        notes << QStringLiteral("Zug '%1' %2: Symbol '%3' ist kein Piktogramm und wird nicht gedruckt")
                     .arg(name, wagons[i].join(QStringLiteral(", ")), QString(letters[i]));
    return notes;
}

bool AcceptRefusals(const QStringList &refusals)
{
    if (refusals.isEmpty())
        return true;
    // At most 15 findings are listed. With 20 refusals the box shows 15 and "... und 5 weitere".
    constexpr qsizetype shown = 15;
    QStringList lines{QStringLiteral("Das Plakat wäre falsch und wird nicht gedruckt:")};
    lines += refusals.mid(0, shown);
    if (refusals.size() > shown)
        lines << QStringLiteral("... und %1 weitere").arg(refusals.size() - shown);
    // The box gives no choice, and the caller always gets false.
    Dialogs().Error(lines);
    return false;
}

bool ConfirmPreflight(const QStringList &warnings)
{
    if (warnings.isEmpty())
        return true;
    constexpr qsizetype shown = 15;
    QStringList lines{QStringLiteral("Die Vorabprüfung des Plakats meldet:")};
    lines += warnings.mid(0, shown);
    if (warnings.size() > shown)
        lines << QStringLiteral("... und %1 weitere").arg(warnings.size() - shown);
    lines << QStringLiteral("Trotzdem drucken?");
    // Without warnings no box is shown and printing goes ahead. Otherwise the answer decides.
    return Dialogs().AskYesNo(lines);
}
