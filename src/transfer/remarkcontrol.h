#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Which controls of the remark line editor are enabled. The editor copies
// these onto its widgets after every step; "&Datum übernehmen" is never
// switched and so has no flag.
struct TRemarkSwitches {
    bool Days = true;      // weekday list
    bool Calendar = false; // month calendar
    bool Ausser = true;
    bool Bis = false;
    bool Dash = false;
    bool Und = false;
    bool NichtAuchAb = false; // "nicht", "auch" and "ab" switch together
    bool Ok = false;
};

// The modes of the line editor, numbered as its radio buttons are.
enum TRemarkMode { RemarkWeekdays = 1, RemarkDates = 2, RemarkFreeText = 3 };

// A stretch of the line editor's text field, in characters.
struct TWordRange {
    int Start = 0;
    int Length = 0;
};

// What a double click on a word of the text field offers: the weekday menu,
// the date menu, or nothing.
enum class TWordCorrection { None, Weekday, Date };

// Composes an operating-day line ("Mo bis Fr", "nicht 24., 25.Dez") from
// clicked weekdays, dates and connector words. A state code decides which
// click may follow which; steps that do not fit the state append nothing.
// Window-free: the line editor shows Text and copies Switches and Mode.
class TRemarkControl {
public:
    TRemarkControl();

    int State = 0;
    int PreviousState = 0;
    bool Complete = false;
    QDate PendingDate; // null until the date picker delivered a date
    QString Text;
    QStringList Elements;
    TRemarkSwitches Switches;
    TRemarkMode Mode = RemarkWeekdays; // the selected radio button
    bool FreeTextEditable = false;     // the text field accepts typing

    void AddWeekday(const QString &weekday);
    // kind: 1 "ausser", 2 "bis" and "-", 3 "und", 5 "ab", 6 "auch", 7 "nicht"
    void AddConnector(const QString &word, int kind);
    void AddDate(const QDate &date);
    void ApplyState();
    void Reset(int mode);
    void Render();
    // Selecting a mode button: weekdays and dates restart composing, free
    // text only opens the field for typing.
    void SelectMode(TRemarkMode mode);
    void ReadPreset(const QString &preset);

    static QString DateText(const QDate &date);
    // The date the picker delivered; a picker never used gives day 0 of the
    // date arithmetic, 30 December 1899.
    QString PendingDateText() const;
    bool ConnectorTest(const QString &text);
    bool DateTest(const QString &text, bool changeState, QString *month = nullptr, QString *normalised = nullptr);
    bool WeekdayTest(const QString &text);
    static bool YearTest(const QString &text);

    // Correcting one word of the finished line. The field selects on a
    // double click the blank-separated word under the pointer with the
    // blanks after it, so "Mo, " or "08.Jan, " keep their separator.
    static TWordRange WordAt(const QString &text, int position);
    // The selected word without surrounding blanks and without "," "." ";".
    static QString SelectedElementOf(const QString &selection);
    // A weekday abbreviation opens the weekday menu, any other word with
    // digits the date menu.
    TWordCorrection CorrectionFor(const QString &element);
    // "&Montag" ... "&Sonntag" as "Mo" ... "So", with ", " when the replaced
    // selection carried a comma, else with the blanks that ended it.
    static QString WeekdayReplacement(const QString &dayCaption, const QString &selection);
    // The date the picker delivered last, followed by ", " when the replaced
    // selection carried a comma, else by a blank.
    QString DateReplacement(const QString &selection) const;
    static QString Replaced(const QString &text, const TWordRange &range, const QString &replacement);

    static const QStringList &MonthAbbreviations();
    static const QStringList &WeekdayAbbreviations();
    // The dash of a range, "Mo – Fr": the en dash the raw exports write.
    static const QString &RangeDash();

private:
    void Step(const QString &element, int newState);
};
