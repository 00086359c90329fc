/*
 * Keeps the wagon dialog's state and rules outside any window. Choosing a class resets the symbol
 * lists and applies the class's preset symbol; for the regional classes 'h' and 'i' it also clears
 * and disables the wagon number. AddSymbol and RemoveSymbol edit the upper or lower list and keep
 * it sorted by print priority. Each edit that can change printability ends in UpdateHints, which
 * fills the hint texts from the symbol counts, the wagon number and the chosen width.
 * CheckForStore decides whether the values may be stored.
 */
#include "wagoneditor.h"

#include "model/settings.h"
#include "model/vocabulary.h"

namespace {

// The double-deck letter: AddSymbol lets it go beyond the four-symbol limit on non-regional wagons
// and refuses it on regional ones, and UpdateHints treats it apart.
constexpr QChar DoubleDeck = QLatin1Char('Z');

} // namespace

// Put into MessageOut3 when AddSymbol refuses the double-deck symbol on a regional wagon.
const QString TWagonEditor::RegioMessage =
    QStringLiteral("Doppelstockwagen bei Regio-Wagen") + QLatin1Char('\n') + QStringLiteral("nicht darstellbar!");
// A range "bis" must run forward through the week.
const QString TWagonEditor::WeekdayOrderMessage =
    QStringLiteral("Der erste Verkehrstag darf nicht nach dem letzten Verkehrstag liegen!");

// Only references are kept, so the priority list and the settings must outlive the editor.
TWagonEditor::TWagonEditor(const QList<TPictoPrio> &priorities, const TSettings &settings)
    : Priorities(priorities), Settings(settings)
{
}

const QStringList &TWagonEditor::WeekdayTexts()
{
    // Index 0 means no day, so Montag is 1 and Sonntag 7; CheckForStore compares From and To by
    // these indexes.
    static const QStringList texts = {QStringLiteral("<Keine Angabe>"), QStringLiteral("Montag"),
                                      QStringLiteral("Dienstag"),       QStringLiteral("Mittwoch"),
                                      QStringLiteral("Donnerstag"),     QStringLiteral("Freitag"),
                                      QStringLiteral("Samstag"),        QStringLiteral("Sonntag")};
    return texts;
}

const QStringList &TWagonEditor::AndOrTexts()
{
    // Index 0 is "bis", the only choice that CheckForStore checks for day order.
    static const QStringList texts = {QStringLiteral("bis"), QStringLiteral("und")};
    return texts;
}

QString TWagonEditor::Caption(const QString &version)
{
    return QStringLiteral("Wagen bearbeiten ") + version.trimmed();
}

bool TWagonEditor::Regional() const
{
    // An out-of-range ClassIndex, such as -1 for none, counts as not regional.
    if (ClassIndex < 0 || ClassIndex >= WaggonClasses().size())
        return false;
    const QChar code = WaggonClasses().at(ClassIndex).Code;
    return code == QLatin1Char('h') || code == QLatin1Char('i');
}

QString TWagonEditor::WidthText() const
{
    return WidthIndex >= 0 && WidthIndex < Widths.size() ? Widths.at(WidthIndex).Caption : QString();
}

QChar TWagonEditor::PresetSymbol(int classIndex)
{
    if (classIndex < 0 || classIndex >= WaggonClasses().size())
        return {};
    // Maps the class text to a symbol name, e.g. both restaurant classes give "Tafelino", and
    // takes the first character of SymbolLetter's answer; any other class, or an empty letter,
    // gives a null QChar.
    const QString text = WaggonClasses().at(classIndex).Text;
    QString symbol;
    if (text == QLatin1String("Tafelino") || text == QLatin1String("1. Klasse / Restaurant")
        || text == QLatin1String("2. Klasse / Restaurant"))
        symbol = QStringLiteral("Tafelino");
    else if (text == QLatin1String("2. Klasse / Liegewagen"))
        symbol = QStringLiteral("Liegewagen");
    else if (text == QLatin1String("Bistrano") || text == QLatin1String("Schlafwagen")
             || text == QLatin1String("Schlafabteile Deluxe") || text == QLatin1String("Autotransport"))
        symbol = text;
    const QString letter = symbol.isEmpty() ? QString() : SymbolLetter(symbol);
    return letter.isEmpty() ? QChar() : letter.at(0);
}

int TWagonEditor::ClassIndexOfType(const QString &type)
{
    const QList<TWaggonClass> &classes = WaggonClasses();
    const auto indexOf = [&classes](QChar code) {
        for (int i = 0; i < classes.size(); ++i)
            if (classes[i].Code == code)
                return i;
        return -1;
    };
    // The codes are tried in this order and the first one the type contains wins, so a type
    // holding both '2' and 'd' maps to the class with code '2'; the result is -1 when no class has
    // that code, and a type with none of them falls back to code 'd'.
    for (const char code : {'1', '2', '3', '4', '5', '6', '7', '8', 'b', 'c', 'e', 'g', 'a', '9', 'd', 'h', 'i'})
        if (type.contains(QLatin1Char(code)))
            return indexOf(QLatin1Char(code));
    return indexOf(QLatin1Char('d'));
}

void TWagonEditor::ChooseClass(int index)
{
    // Choosing a class drops both symbol lists and the MessageOut3 and MessageOut4 hints, so no
    // symbol of the previous class is kept.
    ClassIndex = index;
    Upper.clear();
    Lower.clear();
    WagonNrEnabled = true;
    if (const QChar preset = PresetSymbol(index); !preset.isNull())
        Upper << preset;
    if (Regional()) {
        // Regional wagons carry no number.
        WagonNr.clear();
        WagonNrEnabled = false;
    }
    LowerActive = false;
    MessageOut3.clear();
    MessageOut4.clear();
    UpdateHints();
}

void TWagonEditor::Show()
{
    // Unlike ChooseClass this keeps the loaded upper symbols; the lower list is kept only for a
    // regional class, and the number field stays disabled in several-wagons mode.
    WagonNrEnabled = !SeveralWagons;
    if (Regional()) {
        WagonNr.clear();
        WagonNrEnabled = false;
    } else {
        Lower.clear();
    }
    LowerActive = false;
    MessageOut3.clear();
    UpdateHints();
}

bool TWagonEditor::AddSymbol(QChar letter)
{
    // In several-wagons mode nothing can be added, and a null letter, which marks an unknown data
    // letter, is never added.
    if (SeveralWagons || letter.isNull())
        return false;
    MessageOut3.clear();
    const bool lowerShown = LowerShown();
    // The lower list takes the letter only when it is shown and active; when both lists are shown
    // the limit counts them together, e.g. three upper and one lower make four.
    QList<QChar> &target = lowerShown && LowerActive ? Lower : Upper;
    const int count = lowerShown ? Upper.size() + Lower.size() : Upper.size();
    if (target.contains(letter))
        return false;
    const bool regional = Regional();
    // A regional wagon never gets the double-deck symbol, whether it is the letter being added or
    // already in the upper list.
    if (regional && (letter == DoubleDeck || Upper.contains(DoubleDeck))) {
        MessageOut3 = RegioMessage;
        return false;
    }
    // At most four symbols; the double-deck symbol may come as a fifth.
    const bool fits = count < 4 || (count == 4 && !regional && (letter == DoubleDeck || Upper.contains(DoubleDeck)));
    // E.g. a non-regional wagon with four symbols accepts 'Z' as a fifth, or any fifth letter when
    // 'Z' is already among them; a sixth is refused because count is then 5.
    if (!fits)
        return false;
    target << letter;
    // Sorting right after each insertion keeps the list in print-priority order.
    SortList(target);
    UpdateHints();
    return true;
}

void TWagonEditor::RemoveSymbol(bool lower, int index)
{
    QList<QChar> &list = lower ? Lower : Upper;
    // An out-of-range index is ignored and the hints stay as they are.
    if (index < 0 || index >= list.size())
        return;
    list.removeAt(index);
    UpdateHints();
}

void TWagonEditor::SetWagonNr(const QString &text)
{
    WagonNr = text;
    UpdateHints();
}

void TWagonEditor::SetWidthIndex(int index)
{
    WidthIndex = index;
    UpdateHints();
}

void TWagonEditor::LeaveDestStation(const std::function<QString(const QString &)> &lookup)
{
    const QString text = DestStation.trimmed();
    // An empty entry or a missing lookup leaves the text as typed; an answer that is empty or "0"
    // also leaves it, so an unknown code stays as written.
    if (text.isEmpty() || !lookup)
        return;
    const QString name = lookup(text);
    if (!name.isEmpty() && name != QLatin1String("0"))
        DestStation = name;
}

void TWagonEditor::UpdateHints()
{
    // d: the double-deck symbol is present; n: a wagon number is entered; s: the chosen width
    // equals one of the two configured width texts.
    const bool d = Upper.contains(DoubleDeck);
    const bool n = !WagonNr.isEmpty();
    const QString width = WidthText();
    const QString shortText = Settings.Text(QStringLiteral("SIZE_Wagon_Short_WIDTH_Text"));
    const bool s = !width.isEmpty()
        && (width == shortText || width == Settings.Text(QStringLiteral("SIZE_Wagon_Long_WIDTH_1_Text")));
    const QChar br = QLatin1Char('\n');
    const QString maxSymbols = QStringLiteral("Max. ") + QString::number(2) + QStringLiteral(" Wagensymbole");

    // MessageOut2 is set before the count check, so it applies however few symbols there are.
    MessageOut2 = d && n
        ? QStringLiteral("Doppelstockwagen nur bei Wagen") + br + QStringLiteral("ohne Wagennummer darstellbar!")
        : QString();
    // With at most two upper and at most two lower symbols nothing is said about printing.
    if (Upper.size() <= 2 && Lower.size() < 3) {
        MessageOut.clear();
        MessageOut4.clear();
        return;
    }
    // With a number the limit hint appears only for the matched widths, and not for a double-deck
    // wagon with exactly three upper symbols; with the double-deck symbol it names that exception.
    if (n) {
        if (!s)
            MessageOut.clear();
        else if (d && Upper.size() == 3)
            MessageOut.clear();
        else if (d)
            MessageOut =
                maxSymbols + QStringLiteral(" druckbar!") + br + QStringLiteral("(Doppelstockwagen ausgenommen)");
        else
            MessageOut = maxSymbols + QStringLiteral(" druckbar!");
    } else {
        // Without a number only the regional short-width hint in MessageOut4 is given.
        MessageOut.clear();
        MessageOut4 = Regional() && width == shortText
            ? maxSymbols + br + QStringLiteral("pro Wagenhälfte druckbar!") + br
            : QString();
    }
}

void TWagonEditor::Cancel()
{
    // Resets destination, class, upper list and running days; the lower list, wagon number and
    // width are left as they are.
    DestStation.clear();
    ClassIndex = -1;
    Upper.clear();
    NotDaily = false;
    From = AndOr = To = -1;
}

void TWagonEditor::SetSeveralWagonsMode(bool several)
{
    SeveralWagons = several;
    // Entering the mode clears every per-wagon value; leaving it only re-enables the number field.
    if (several) {
        ClassIndex = -1;
        WagonNr.clear();
        Upper.clear();
        Lower.clear();
        NotDaily = false;
        From = AndOr = To = -1;
        LowerActive = false;
    }
    WagonNrEnabled = !several;
}

QString TWagonEditor::CheckForStore() const
{
    // Only a "bis" range (AndOr 0) with both days chosen is checked, e.g. From 5 (Freitag) to 2
    // (Dienstag) is refused; "und", an unset day (0 or -1) and several-wagons mode pass.
    if (!SeveralWagons && NotDaily && AndOr == 0 && From > 0 && To > 0 && From > To)
        return WeekdayOrderMessage;
    return {};
}

QString TWagonEditor::SortByPriority(const QString &letters, const QList<TPictoPrio> &priorities)
{
    QString sorted = letters;
    // Exchanging neighbours only when the right one is lower keeps equal ones in order.
    for (bool swapped = true; swapped;) {
        swapped = false;
        // Full passes repeat until one makes no exchange; e.g. if SymbolPriority gives 'a' 2 and
        // 'b' 1, "ab" becomes "ba" in the first pass and the second pass ends the loop.
        for (int i = 0; i + 1 < sorted.size(); ++i)
            if (SymbolPriority(priorities, sorted[i + 1]) < SymbolPriority(priorities, sorted[i])) {
                std::swap(sorted[i], sorted[i + 1]);
                swapped = true;
            }
    }
    return sorted;
}

void TWagonEditor::SortList(QList<QChar> &list) const
{
    // Goes through a string and back so that both symbol lists follow the one SortByPriority rule.
    QString letters;
    for (QChar c : list)
        letters += c;
    letters = SortByPriority(letters, Priorities);
    list = QList<QChar>(letters.begin(), letters.end());
}
