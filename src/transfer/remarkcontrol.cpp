/*
 * Drives the operating-day line editor as a state machine. AddWeekday, AddConnector and AddDate
 * look up the next state for the current one in a small transition table and pass it to Step,
 * which appends the clicked element only when the table has an entry and then calls Render. Render
 * applies the state's switches, shortens the first of two dates of one month, and joins Elements
 * into Text. ReadPreset runs a stored line word by word through tables of the same kind, then
 * rebuilds Elements. The static helpers at the end serve the correction of one word of the
 * finished line: WordAt finds the word, CorrectionFor picks the menu, the Replacement methods
 * build the new text and Replaced splices it in.
 */
#include "transfer/remarkcontrol.h"

#include <algorithm>

namespace {

// New state for a step in the given state, or -2 when the step does not apply.
int Lookup(std::initializer_list<std::pair<std::initializer_list<int>, int>> table, int state)
{
    // The first pair whose from-list holds the state wins. With the AddWeekday table, state 3
    // matches {3} and yields 9, while state 20 matches nothing and yields -2, a value no table
    // uses as a target.
    for (const auto &[from, to] : table)
        for (int s : from)
            if (s == state)
                return to;
    return -2;
}

// Every comma and the surrounding whitespace go, so "24.Dez, " and "24.Dez" render and compare
// alike. Render and DateTest both work on this form.
QString Bare(QString text)
{
    text.remove(QLatin1Char(','));
    return text.trimmed();
}

// This is a substring test, not a word match: "Di" is found in "Dienstag" and "Mo" in "Mo,".
bool ContainsAny(const QString &text, const QStringList &words)
{
    for (const QString &w : words)
        if (text.contains(w))
            return true;
    return false;
}

} // namespace

const QStringList &TRemarkControl::MonthAbbreviations()
{
    // The list is in calendar order, so QDate::month() minus one indexes it in DateText, and the
    // position plus one gives the month number in DateTest.
    static const QStringList months{QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mär"),
                                    QStringLiteral("Apr"), QStringLiteral("Mai"), QStringLiteral("Jun"),
                                    QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                    QStringLiteral("Okt"), QStringLiteral("Nov"), QStringLiteral("Dez")};
    return months;
}

const QString &TRemarkControl::RangeDash()
{
    static const QString dash(QChar(0x2013));
    return dash;
}

const QStringList &TRemarkControl::WeekdayAbbreviations()
{
    // The list starts with Monday, matching the order of the full names in WeekdayReplacement,
    // which maps a name to its abbreviation by index.
    static const QStringList days{QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
                                  QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa"),
                                  QStringLiteral("So")};
    return days;
}

TRemarkControl::TRemarkControl()
{
    // Switches are set for the initial weekday state 0: the weekday list and "ausser" are on, and
    // Ok stays false because ApplyState never sets it.
    ApplyState();
}

// PreviousState moves even for a step that does not apply, and Render runs either way. A rejected
// step therefore only leaves Elements and State as they were.
void TRemarkControl::Step(const QString &element, int newState)
{
    PreviousState = State;
    if (newState != -2) {
        Elements.append(element);
        State = newState;
    }
    Render();
}

void TRemarkControl::AddWeekday(const QString &weekday)
{
    // A first day on the empty line (0) gives 1. Any further day after a day, "bis" (4) or "und"
    // (10) gives 2, and a day after "ausser" (3) gives 9. For example, Mo, bis, Fr runs 0→1→4→2.
    Step(weekday, Lookup({{{0}, 1}, {{1, 2, 4, 9, 10}, 2}, {{3}, 9}}, State));
}

void TRemarkControl::AddConnector(const QString &word, int kind)
{
    // Any kind outside 1, 2, 3, 5, 6 and 7 keeps -2, so Step appends nothing.
    int next = -2;
    switch (kind) {
    case 1: next = Lookup({{{0}, 3}}, State); break;
    case 2: next = Lookup({{{1, 2, 9}, 4}, {{20, 21, 22}, 23}, {{25, 28}, 26}}, State); break;
    case 3: next = Lookup({{{9}, 10}}, State); break;
    case 5: next = Lookup({{{20, 22, 25}, 23}}, State); break;
    case 6: next = Lookup({{{20, 22, 25}, 27}}, State); break;
    case 7: next = Lookup({{{20, 22}, 24}}, State); break;
    default: break;
    }
    Step(word, next);
}

void TRemarkControl::AddDate(const QDate &date)
{
    // The first date from 20 gives 21, and a date after a date or a closed range gives 22. A date
    // after "nicht" (24) gives 25, and one after "auch" (27) gives 28. For example, nicht, 24.Dez,
    // 25.Dez runs 20→24→25→22.
    Step(DateText(date), Lookup({{{20}, 21}, {{21, 22, 23, 25, 26, 28}, 22}, {{24}, 25}, {{27}, 28}}, State));
}

void TRemarkControl::ApplyState()
{
    // Complete and the switches come from State alone. Cases 1, 2, 4, 9 and 10 leave Calendar and
    // NichtAuchAb unchanged, and cases 21 to 28 leave Days unchanged.
    TRemarkSwitches &s = Switches;
    switch (State) {
    // State -1 is the free-text state set by Reset(3): the line counts as complete and every
    // composing control is off.
    case -1:
        Complete = true;
        s.Days = s.Calendar = s.Ausser = s.Bis = s.Dash = s.Und = s.NichtAuchAb = false;
        break;
    case 0:
        Complete = false;
        s.Days = true;
        s.Calendar = false;
        s.Ausser = true;
        s.Bis = s.Dash = s.Und = s.NichtAuchAb = false;
        break;
    case 1:
    case 2:
        Complete = true;
        s.Days = true;
        s.Ausser = false;
        s.Bis = s.Dash = true;
        s.Und = false;
        break;
    case 3:
        Complete = false;
        s.Days = true;
        s.Calendar = s.Ausser = s.Bis = s.Dash = s.Und = s.NichtAuchAb = false;
        break;
    case 4:
    case 10:
        Complete = false;
        s.Days = true;
        s.Ausser = s.Bis = s.Dash = s.Und = false;
        break;
    case 9:
        Complete = true;
        s.Days = true;
        s.Ausser = false;
        s.Bis = s.Dash = s.Und = true;
        break;
    case 20:
        Complete = false;
        s.Days = false;
        s.Calendar = true;
        s.Ausser = false;
        s.Bis = true;
        s.Dash = s.Und = false;
        s.NichtAuchAb = true;
        break;
    case 21:
    case 28:
        Complete = true;
        s.Calendar = true;
        s.Ausser = false;
        s.Bis = true;
        s.Dash = false;
        s.NichtAuchAb = false;
        break;
    case 22:
        Complete = true;
        s.Calendar = true;
        s.Ausser = false;
        s.Bis = true;
        s.Dash = false;
        s.NichtAuchAb = true;
        break;
    case 23:
        Complete = true;
        s.Calendar = true;
        s.Ausser = s.Bis = s.Dash = s.NichtAuchAb = false;
        break;
    case 24:
    case 26:
    case 27:
        Complete = false;
        s.Calendar = true;
        s.Ausser = s.Bis = s.Dash = s.NichtAuchAb = false;
        break;
    case 25:
        Complete = true;
        s.Calendar = true;
        s.Ausser = false;
        s.Bis = s.Dash = s.NichtAuchAb = true;
        break;
    default: // 34 and anything unknown leave everything as it is
        break;
    }
}

// Modes 1, 2 and 3 start the weekday, date and free-text states. Any other value keeps State and
// only empties the line.
void TRemarkControl::Reset(int mode)
{
    Text.clear();
    Elements.clear();
    if (mode == 1)
        State = PreviousState = 0;
    else if (mode == 2)
        State = PreviousState = 20;
    else if (mode == 3) {
        State = PreviousState = -1;
        // ApplyState never touches Ok, so free text is enabled for confirming here.
        Switches.Ok = true;
    }
    ApplyState();
}

void TRemarkControl::SelectMode(TRemarkMode mode)
{
    Mode = mode;
    FreeTextEditable = false;
    // This returns before Reset, so the composed Text stays in the field for hand editing.
    if (mode == RemarkFreeText) {
        FreeTextEditable = true;
        Switches.Ok = true;
        return;
    }
    // The enum values 1 and 2 are the weekday and date modes that Reset expects.
    Reset(mode);
}

void TRemarkControl::Render()
{
    Text.clear();
    // ApplyState runs first so that Complete is current when it becomes Switches.Ok at the end.
    ApplyState();

    // Two dates of one month in a row: the first keeps only its day.
    const bool shorten =
        (State == 22 && QList<int>{21, 22, 23, 25, 28}.contains(PreviousState)) || (State == 23 && PreviousState == 22);
    // For example, elements "24.Dez", "25.Dez" become "24.", "25.Dez". Only the month numbers from
    // DateTest are compared, and the element is rewritten in place, so the short form lasts for
    // later renders.
    if (shorten && Elements.size() >= 2) {
        QString lastMonth, previousMonth;
        const qsizetype n = Elements.size();
        if (DateTest(Elements[n - 1], false, &lastMonth) && DateTest(Elements[n - 2], false, &previousMonth)
            && lastMonth == previousMonth)
            Elements[n - 2] = Bare(Elements[n - 2]).left(3);
    }

    bool afterConnector = false;
    // Connectors "bis", "und" and the dashes take a blank before them, while "ausser", "nicht",
    // "auch" and "ab" take a comma. The word after a connector takes a blank, and other words take
    // a comma. Tracing "nicht", "24.", "25.Dez" gives "nicht 24., 25.Dez".
    for (qsizetype i = 0; i < Elements.size(); ++i) {
        const QString t = Bare(Elements[i]);
        if (ConnectorTest(t)) {
            if (i == 0)
                Text += t;
            else if (ContainsAny(t,
                                 {QStringLiteral("ausser"), QStringLiteral("nicht"), QStringLiteral("auch"),
                                  QStringLiteral("ab")}))
                Text += QStringLiteral(", ") + t;
            else
                Text += QLatin1Char(' ') + t;
            afterConnector = true;
        } else if (afterConnector) {
            Text += QLatin1Char(' ') + t;
            afterConnector = false;
        } else {
            // The first plain element gets a leading blank that the trim below removes, so "Mo",
            // "Di" yields "Mo, Di".
            Text += (i == 0 ? QStringLiteral(" ") : QStringLiteral(", ")) + t;
        }
    }
    Text = Text.trimmed();
    Switches.Ok = Complete;
}

QString TRemarkControl::DateText(const QDate &date)
{
    const int month = date.month();
    // The day is padded to two digits and followed by the month name, so 5 March gives "05.Mär". A
    // month outside 1–12 leaves the day part alone.
    return QStringLiteral("%1.").arg(date.day(), 2, 10, QLatin1Char('0'))
        + (month >= 1 && month <= 12 ? MonthAbbreviations()[month - 1] : QString());
}

QString TRemarkControl::PendingDateText() const
{
    // An unset date prints as "30.Dez".
    return DateText(PendingDate.isValid() ? PendingDate : QDate(1899, 12, 30));
}

bool TRemarkControl::ConnectorTest(const QString &t)
{
    PreviousState = State;
    int next = -2;
    // Words are tested by substring in this order, and the first hit wins. True is returned for
    // any connector, even when the table has no step for State, which then stays. "ausser" in date
    // mode leads to 34, which ApplyState leaves alone.
    if (t.contains(QStringLiteral("ausser")))
        next = Lookup({{{0}, 3}, {{20}, 34}}, State);
    // Lines of older files have the hyphen.
    else if (t.contains(QStringLiteral("bis")) || t.contains(RangeDash()) || t.contains(QLatin1Char('-')))
        next = Lookup({{{1, 9}, 4}, {{20, 21, 22}, 23}, {{25, 28}, 26}}, State);
    else if (t.contains(QStringLiteral("und")))
        next = Lookup({{{9}, 10}}, State);
    else if (t.contains(QStringLiteral("ab")))
        next = Lookup({{{20}, 23}}, State);
    else if (t.contains(QStringLiteral("auch")))
        next = Lookup({{{20}, 27}}, State);
    else if (t.contains(QStringLiteral("nicht")))
        next = Lookup({{{20}, 24}}, State);
    else
        return false;
    if (next != -2)
        State = next;
    return true;
}

// Any text with a digit before its first point, or anywhere when there is no point, counts as a
// date. "3.Mär," gives day "03", month "03" and the normalised form "03.Mär, ". "2024" passes too,
// which is why ReadPreset blanks years first.
bool TRemarkControl::DateTest(const QString &text, bool changeState, QString *month, QString *normalised)
{
    const bool hadComma = text.contains(QLatin1Char(','));
    const QString bare = Bare(text);
    const qsizetype point = bare.indexOf(QLatin1Char('.'));
    QString day;
    for (QChar c : point < 0 ? bare : bare.left(point))
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            day += c;
    if (day.isEmpty())
        return false;
    if (day.size() == 1)
        day.prepend(QLatin1Char('0'));

    // Without a known month the number is "00" and the name is empty, so "24." normalises to
    // "24.".
    QString number = QStringLiteral("00");
    QString name;
    for (int m = 0; m < 12; ++m)
        if (bare.contains(MonthAbbreviations()[m])) {
            number = QStringLiteral("%1").arg(m + 1, 2, 10, QLatin1Char('0'));
            name = MonthAbbreviations()[m];
            break;
        }
    if (month)
        *month = number;
    if (normalised)
        *normalised = day + QLatin1Char('.') + name + (hadComma ? QStringLiteral(", ") : QString());
    if (changeState) {
        PreviousState = State;
        // This is the AddDate table, so a date read from a preset moves State as a clicked date
        // would.
        const int next = Lookup({{{20}, 21}, {{21, 22, 23, 25, 26, 28}, 22}, {{24}, 25}, {{27}, 28}}, State);
        if (next != -2)
            State = next;
        ApplyState();
    }
    return true;
}

bool TRemarkControl::WeekdayTest(const QString &text)
{
    if (!ContainsAny(text, WeekdayAbbreviations()))
        return false;
    PreviousState = State;
    // This is the AddWeekday table, applied when any abbreviation occurs inside the text.
    const int next = Lookup({{{0}, 1}, {{1, 2, 4, 9, 10}, 2}, {{3}, 9}}, State);
    if (next != -2)
        State = next;
    ApplyState();
    return true;
}

bool TRemarkControl::YearTest(const QString &text)
{
    // "2024," passes. "999" is below 1000, and "24." fails toInt because of its point.
    QString bare = text;
    bare.remove(QLatin1Char(','));
    bool ok = false;
    const int value = bare.toInt(&ok);
    return ok && value >= 1000;
}

void TRemarkControl::ReadPreset(const QString &preset)
{
    // An empty preset changes nothing, not even the mode.
    if (preset.isEmpty())
        return;

    QStringList words;
    QString current;
    const auto keep = [&] {
        if (!current.trimmed().isEmpty())
            words.append(current);
        current.clear();
    };
    // Blanks separate words and each comma becomes a word of its own, so "Mo, Mi bis Fr" gives
    // "Mo", ",", "Mi", "bis", "Fr".
    for (QChar c : preset) {
        if (c == QLatin1Char(',')) {
            keep();
            words.append(QStringLiteral(","));
        } else if (c == QLatin1Char(' ')) {
            keep();
        } else {
            current += c;
        }
    }
    keep();

    // Weekdays are tested first, so a preset naming both a weekday and a month is read as
    // weekdays. Mode is set directly here, so FreeTextEditable keeps its value. Free text leaves
    // State as it was.
    if (ContainsAny(preset, WeekdayAbbreviations())) {
        State = PreviousState = 0;
        Mode = RemarkWeekdays;
    } else if (ContainsAny(preset, MonthAbbreviations())) {
        State = PreviousState = 20;
        SelectMode(RemarkDates);
    } else {
        SelectMode(RemarkFreeText);
    }

    // Each word passes through every test in turn. A year is blanked before DateTest could take it
    // for a date, and a date word is replaced by its normalised form.
    for (QString &word : words) {
        if (YearTest(word))
            word.clear();
        WeekdayTest(word);
        QString normalised;
        if (DateTest(word, true, nullptr, &normalised))
            word = normalised;
        ConnectorTest(word);
    }

    // Blanked words and "," drop out, a word followed by "," takes the comma, and every element
    // ends with a blank ("Mo, ", "Mi "). Render strips both again with Bare.
    Elements.clear();
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (word.isEmpty() || word == QStringLiteral(","))
            continue;
        QString element = word.trimmed();
        if (i + 1 < words.size() && words[i + 1] == QStringLiteral(",")) {
            element += QLatin1Char(',');
            ++i;
        }
        Elements.append(element + QLatin1Char(' '));
    }
    Render();
}

TWordRange TRemarkControl::WordAt(const QString &text, int position)
{
    // For "Mo bis Fr" at position 4, start runs back to 3 and end runs to the blank at 6, then
    // over it to 7. The result {3, 4} covers "bis ". The checks keep the index below size.
    const int size = static_cast<int>(text.size());
    position = std::clamp(position, 0, size);
    const auto blank = [&text](int i) { return text[i] == QLatin1Char(' '); };
    int start = position;
    while (start > 0 && !blank(start - 1))
        --start;
    int end = position;
    while (end < size && !blank(end))
        ++end;
    while (end < size && blank(end))
        ++end;
    return {start, end - start};
}

QString TRemarkControl::SelectedElementOf(const QString &selection)
{
    // "08.Jan, " becomes "08Jan", which CorrectionFor still reads as a date because of its digits.
    QString element = selection.trimmed();
    for (QChar c : {QLatin1Char(','), QLatin1Char('.'), QLatin1Char(';')})
        element.remove(c);
    return element;
}

TWordCorrection TRemarkControl::CorrectionFor(const QString &element)
{
    // This is an exact match, unlike WeekdayTest's substring test. DateTest with false reads the
    // text without moving State, so "bis" falls through to None.
    if (WeekdayAbbreviations().contains(element))
        return TWordCorrection::Weekday;
    if (DateTest(element, false))
        return TWordCorrection::Date;
    return TWordCorrection::None;
}

QString TRemarkControl::WeekdayReplacement(const QString &dayCaption, const QString &selection)
{
    // The caption's accelerator sign is removed before the name lookup. An unknown caption yields
    // an empty abbreviation.
    const QString day = QString(dayCaption).remove(QLatin1Char('&'));
    const QStringList names{QStringLiteral("Montag"),     QStringLiteral("Dienstag"), QStringLiteral("Mittwoch"),
                            QStringLiteral("Donnerstag"), QStringLiteral("Freitag"),  QStringLiteral("Samstag"),
                            QStringLiteral("Sonntag")};
    const qsizetype index = names.indexOf(day);
    const QString abbreviation = index >= 0 ? WeekdayAbbreviations()[index] : QString();
    if (selection.contains(QLatin1Char(',')))
        return abbreviation + QStringLiteral(", ");
    // The blanks the selection took after the word stay, so "Mo bis Fr"
    // does not turn into "Dibis Fr".
    qsizetype blanks = 0;
    // Trailing blanks are counted from the end, so "Mo " with "&Dienstag" gives "Di ".
    while (blanks < selection.size() && selection[selection.size() - 1 - blanks] == QLatin1Char(' '))
        ++blanks;
    return abbreviation + selection.right(blanks);
}

QString TRemarkControl::DateReplacement(const QString &selection) const
{
    // A selection at the end of the line without a blank still gains one.
    return PendingDateText() + (selection.contains(QLatin1Char(',')) ? QStringLiteral(", ") : QStringLiteral(" "));
}

QString TRemarkControl::Replaced(const QString &text, const TWordRange &range, const QString &replacement)
{
    // Replacing {3, 4} of "Mo bis Fr" with "und " gives "Mo und Fr".
    return text.left(range.Start) + replacement + text.mid(range.Start + range.Length);
}
