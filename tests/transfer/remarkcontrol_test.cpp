/*
 * Drives TRemarkControl the way its editor does and checks what it composes. Each click is given
 * as a word. Click sends it to AddWeekday, AddConnector or AddDate and then calls ApplyState, so
 * every step starts from the state the previous render left. The parameterised suites fix three
 * things: the composed Text and the Ok switch for click sequences, the Text and Mode read back
 * from a stored line, and, for a double click on a finished line, the selected word, the menu that
 * opens and the corrected line. The single tests check the switches after particular steps, the
 * numeric State after some sequences, and the helpers DateTest, YearTest and PendingDateText.
 */
#include "transfer/remarkcontrol.h"

#include <gtest/gtest.h>

namespace {

// Maps a connector word to the kind number AddConnector takes: ausser 1, bis or the range dash 2,
// und 3, ab 5, auch 6, nicht 7. Any other word gives 0, which Click reads as not a connector.
int ConnectorKind(const QString &word)
{
    if (word == QStringLiteral("ausser"))
        return 1;
    if (word == QStringLiteral("bis") || word == TRemarkControl::RangeDash())
        return 2;
    if (word == QStringLiteral("und"))
        return 3;
    if (word == QStringLiteral("ab"))
        return 5;
    if (word == QStringLiteral("auch"))
        return 6;
    if (word == QStringLiteral("nicht"))
        return 7;
    return 0;
}

// Clicks as words: a weekday abbreviation, a connector word, or an ISO date.
void Click(TRemarkControl &control, const QString &click)
{
    // The weekday list is checked first and the connectors second. Anything left is parsed as an
    // ISO date, so a word that is neither reaches AddDate as an invalid QDate.
    if (TRemarkControl::WeekdayAbbreviations().contains(click))
        control.AddWeekday(click);
    else if (ConnectorKind(click) != 0)
        control.AddConnector(click, ConnectorKind(click));
    else
        control.AddDate(QDate::fromString(click, Qt::ISODate));
    // The editor re-applies the state the render left.
    control.ApplyState();
}

// One composing case: the mode chosen before clicking, the clicks in order, the expected line, and
// whether Ok ends up enabled.
struct TComposeCase {
    const char *Name;
    TRemarkMode Mode;
    QStringList Clicks;
    QString Text;
    bool Ok;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TComposeCase &Case, std::ostream *Out) { *Out << Case.Name; }

class RemarkComposeTest : public testing::TestWithParam<TComposeCase> { };

TEST_P(RemarkComposeTest, ComposesTheLine)
{
    const TComposeCase &c = GetParam();
    TRemarkControl control;
    // The mode is chosen before any click, since the same click counts in one mode and is ignored
    // in the other (see the two Ignored cases).
    control.SelectMode(c.Mode);
    for (const QString &click : c.Clicks)
        Click(control, click);
    // Text is compared whole, separators included. A weekday list is joined with ", ", and dates
    // of one month share the month name, as in "08., 09.Jan".
    EXPECT_EQ(control.Text, c.Text);
    EXPECT_EQ(control.Switches.Ok, c.Ok);
}

const QStringList None;

// Ok is false for exactly the lines that end on an open connector: bis, the dash, a lone ausser or
// auch, a trailing und, or nicht after two dates. A connector clicked where it does not fit, such
// as ausser after Mo, und after a plain day or nicht after one date, is dropped from the line and
// Ok stays on. After a range, a date of the same month shortens the range end: "12.Jan bis 15.,
// 16.Jan".
INSTANTIATE_TEST_SUITE_P(
    Lines, RemarkComposeTest,
    testing::Values(
        TComposeCase{"MondayToFriday", RemarkWeekdays, {"Mo", "bis", "Fr"}, "Mo bis Fr", true},
        TComposeCase{"MondayDashFriday", RemarkWeekdays, {"Mo", "–", "Fr"}, "Mo – Fr", true},
        TComposeCase{
            "ExceptSaturdayAndSunday", RemarkWeekdays, {"ausser", "Sa", "und", "So"}, "ausser Sa und So", true},
        TComposeCase{"WeekdayList", RemarkWeekdays, {"Mo", "Mi", "Fr"}, "Mo, Mi, Fr", true},
        TComposeCase{"OneWeekdayIsComplete", RemarkWeekdays, {"Mo"}, "Mo", true},
        TComposeCase{"OpenRangeIsIncomplete", RemarkWeekdays, {"Mo", "bis"}, "Mo bis", false},
        TComposeCase{"OpenDashIsIncomplete", RemarkWeekdays, {"Mo", "–"}, "Mo –", false},
        TComposeCase{"AusserAloneIsIncomplete", RemarkWeekdays, {"ausser"}, "ausser", false},
        TComposeCase{"AusserUndIsIncomplete", RemarkWeekdays, {"ausser", "Sa", "und"}, "ausser Sa und", false},
        TComposeCase{"AusserOnlyAtTheStart", RemarkWeekdays, {"Mo", "ausser", "Di"}, "Mo, Di", true},
        TComposeCase{"UndOnlyAfterAusserAndDay", RemarkWeekdays, {"Mo", "und"}, "Mo", true},
        TComposeCase{"DatesOfOneMonthShareIt", RemarkDates, {"2005-01-08", "2005-01-09"}, "08., 09.Jan", true},
        TComposeCase{"DatesOfTwoMonths", RemarkDates, {"2005-01-08", "2005-02-09"}, "08.Jan, 09.Feb", true},
        TComposeCase{
            "NichtAfterTwoDates", RemarkDates, {"2005-01-08", "2005-01-09", "nicht"}, "08., 09.Jan, nicht", false},
        TComposeCase{"NichtNotAfterOneDate", RemarkDates, {"2005-01-08", "nicht"}, "08.Jan", true},
        TComposeCase{"AbAtTheStartIsComplete", RemarkDates, {"ab"}, "ab", true},
        TComposeCase{"AbWithDate", RemarkDates, {"ab", "2005-01-12"}, "ab 12.Jan", true},
        TComposeCase{"DateRange", RemarkDates, {"2005-01-12", "bis", "2005-01-15"}, "12.Jan bis 15.Jan", true},
        TComposeCase{"DateRangeThenDate",
                     RemarkDates,
                     {"2005-01-12", "bis", "2005-01-15", "2005-01-16"},
                     "12.Jan bis 15., 16.Jan",
                     true},
        TComposeCase{"NichtTwoDates", RemarkDates, {"nicht", "2005-12-24", "2005-12-25"}, "nicht 24., 25.Dez", true},
        TComposeCase{"AuchDate", RemarkDates, {"auch", "2005-12-24"}, "auch 24.Dez", true},
        TComposeCase{"AuchAloneIsIncomplete", RemarkDates, {"auch"}, "auch", false},
        TComposeCase{
            "NichtRange", RemarkDates, {"nicht", "2005-12-24", "bis", "2005-12-26"}, "nicht 24.Dez bis 26.Dez", true},
        TComposeCase{"WeekdaysIgnoredInDateMode", RemarkDates, {"Mo", "2005-01-08"}, "08.Jan", true},
        TComposeCase{"DatesIgnoredInWeekdayMode", RemarkWeekdays, {"2005-01-08", "Mo"}, "Mo", true}),
    [](const testing::TestParamInfo<TComposeCase> &info) { return std::string(info.param.Name); });

TEST(RemarkControlTest, SwitchesFollowTheComposition)
{
    TRemarkControl control;
    // In weekday mode at the start, days and ausser are offered, bis is not, and Ok stays off
    // until something is composed.
    EXPECT_FALSE(control.Switches.Ok);
    EXPECT_TRUE(control.Switches.Days);
    EXPECT_TRUE(control.Switches.Ausser);
    EXPECT_FALSE(control.Switches.Bis);

    // Date mode turns the day switch off and offers the calendar together with the nicht, auch and
    // ab connectors.
    control.SelectMode(RemarkDates);
    EXPECT_FALSE(control.Switches.Days);
    EXPECT_TRUE(control.Switches.Calendar);
    EXPECT_TRUE(control.Switches.NichtAuchAb);

    Click(control, QStringLiteral("2005-01-08"));
    EXPECT_FALSE(control.Switches.NichtAuchAb); // after a single date
    Click(control, QStringLiteral("2005-01-09"));
    EXPECT_TRUE(control.Switches.NichtAuchAb); // after two dates
}

TEST(RemarkControlTest, RangeRenderLeavesOnlyTheCalendar)
{
    TRemarkControl control;
    control.SelectMode(RemarkDates);
    for (const char *click : {"2005-01-12", "bis", "2005-01-15"})
        Click(control, QString::fromLatin1(click));
    // A finished date range leaves State at 23. Of the switches checked, only Calendar stays on,
    // so the line can only go on with another date, as in the DateRangeThenDate case.
    EXPECT_EQ(control.State, 23);
    EXPECT_TRUE(control.Switches.Calendar);
    EXPECT_FALSE(control.Switches.Bis);
    EXPECT_FALSE(control.Switches.NichtAuchAb);
}

// One preset: the stored line, the Text ReadPreset makes of it, and the mode it infers from the
// words.
struct TPresetCase {
    const char *Name;
    QString Preset;
    QString Text;
    TRemarkMode Mode;
};

void PrintTo(const TPresetCase &Case, std::ostream *Out) { *Out << Case.Name; }

class RemarkPresetTest : public testing::TestWithParam<TPresetCase> { };

TEST_P(RemarkPresetTest, ReadsTheLineBack)
{
    const TPresetCase &c = GetParam();
    TRemarkControl control;
    control.ReadPreset(c.Preset);
    EXPECT_EQ(control.Text, c.Text);
    EXPECT_EQ(control.Mode, c.Mode);
}

// Reading changes the line as well as copying it. A trailing year is dropped, a single-digit day
// gets a leading zero, täglich is split off by a comma, and text that is neither weekdays nor
// dates is kept word by word, joined with ", ", in free-text mode. The hyphen range of the older
// files is kept as written.
INSTANTIATE_TEST_SUITE_P(
    Presets, RemarkPresetTest,
    testing::Values(TPresetCase{"WeekdayDashRange", "Mo – Fr", "Mo – Fr", RemarkWeekdays},
                    TPresetCase{"WeekdayHyphenRangeOfOlderFiles", "Mo - Fr", "Mo - Fr", RemarkWeekdays},
                    TPresetCase{"ExceptWeekend", "ausser Sa und So", "ausser Sa und So", RemarkWeekdays},
                    TPresetCase{"NotTwoDates", "nicht 24., 25.Dez", "nicht 24., 25.Dez", RemarkDates},
                    TPresetCase{"FromDate", "ab 12.Jan", "ab 12.Jan", RemarkDates},
                    TPresetCase{"YearDropped", "24.Dez 2005", "24.Dez", RemarkDates},
                    TPresetCase{"DailyExceptDate", "täglich ausser 24.Dez", "täglich, ausser 24.Dez", RemarkDates},
                    TPresetCase{"FreeText", "nur an Feiertagen", "nur, an, Feiertagen", RemarkFreeText},
                    TPresetCase{"SingleDigitDay", "8.Jan", "08.Jan", RemarkDates}),
    [](const testing::TestParamInfo<TPresetCase> &info) { return std::string(info.param.Name); });

TEST(RemarkControlTest, AusserReadFromDateTextBlocksComposing)
{
    TRemarkControl control;
    control.ReadPreset(QStringLiteral("täglich ausser 24.Dez"));
    // After reading a date line that contains ausser, State is 34. Clicking a date and nicht
    // leaves the Text as read. Only after Reset(2) do clicks compose again, and the new line then
    // starts from the clicked date alone.
    EXPECT_EQ(control.State, 34);
    Click(control, QStringLiteral("2005-12-25"));
    Click(control, QStringLiteral("nicht"));
    EXPECT_EQ(control.Text, QStringLiteral("täglich, ausser 24.Dez"));
    control.Reset(2);
    Click(control, QStringLiteral("2005-12-25"));
    EXPECT_EQ(control.Text, QStringLiteral("25.Dez"));
}

TEST(RemarkControlTest, ReadRangeOffersConnectorsThatAddNothing)
{
    TRemarkControl control;
    control.ReadPreset(QStringLiteral("12.Jan bis 15.Jan"));
    EXPECT_EQ(control.Text, QStringLiteral("12.Jan bis 15.Jan"));
    // A range read back from text still has Bis and NichtAuchAb on. Clicking ab adds nothing to
    // the line but turns both switches off.
    EXPECT_TRUE(control.Switches.Bis);
    EXPECT_TRUE(control.Switches.NichtAuchAb);
    Click(control, QStringLiteral("ab"));
    EXPECT_EQ(control.Text, QStringLiteral("12.Jan bis 15.Jan"));
    EXPECT_FALSE(control.Switches.Bis);
    EXPECT_FALSE(control.Switches.NichtAuchAb);
}

TEST(RemarkControlTest, PickerNeverUsedGivesDayZero)
{
    TRemarkControl control;
    // With no date picked, PendingDateText gives 30.Dez. Once a date is set, it gives the
    // two-digit day and the German month abbreviation: 1 March 2005 becomes 01.Mär.
    EXPECT_EQ(control.PendingDateText(), QStringLiteral("30.Dez"));
    control.PendingDate = QDate(2005, 3, 1);
    EXPECT_EQ(control.PendingDateText(), QStringLiteral("01.Mär"));
}

TEST(RemarkControlTest, DateTestNormalisesDayAndMonth)
{
    TRemarkControl control;
    QString month, normalised;
    // " 5.Mai," loses its leading blank, the day is padded to two digits, a blank follows the
    // comma, and the month number 05 comes back through the out parameter.
    ASSERT_TRUE(control.DateTest(QStringLiteral(" 5.Mai,"), false, &month, &normalised));
    EXPECT_EQ(month, QStringLiteral("05"));
    EXPECT_EQ(normalised, QStringLiteral("05.Mai, "));
    // A word that is not a date is rejected and leaves State at 0.
    EXPECT_FALSE(control.DateTest(QStringLiteral("bis"), false));
    EXPECT_EQ(control.State, 0);
}

TEST(RemarkControlTest, YearTestWantsWholeNumbersFromThousand)
{
    // A year may carry a trailing comma. Three digits are too few, and a date text is not a year.
    EXPECT_TRUE(TRemarkControl::YearTest(QStringLiteral("2005,")));
    EXPECT_FALSE(TRemarkControl::YearTest(QStringLiteral("999")));
    EXPECT_FALSE(TRemarkControl::YearTest(QStringLiteral("24.Dez")));
}

TEST(RemarkControlTest, FreeTextKeepsTheStateAndEnablesOk)
{
    TRemarkControl control;
    Click(control, QStringLiteral("Mo"));
    // Switching to free text after Mo keeps the State and the one element already composed, and
    // enables editing and Ok at once.
    control.SelectMode(RemarkFreeText);
    EXPECT_TRUE(control.FreeTextEditable);
    EXPECT_TRUE(control.Switches.Ok);
    EXPECT_EQ(control.State, 1);
    EXPECT_EQ(control.Elements.size(), 1);
}

} // namespace

namespace {

// A double click on a word of the finished line: what the field selects,
// which menu opens, and what the chosen weekday or date makes of the line.
struct TCorrectionCase {
    const char *Name;
    QString Line;
    int Position; // character position of the double click
    QString Selection;
    TWordCorrection Correction;
    QString Corrected; // after choosing Dienstag, or the date 3 March
};

void PrintTo(const TCorrectionCase &Case, std::ostream *Out) { *Out << Case.Name; }

class RemarkCorrectionTest : public testing::TestWithParam<TCorrectionCase> { };

TEST_P(RemarkCorrectionTest, ReplacesOnlyTheClickedWord)
{
    const TCorrectionCase &c = GetParam();
    TRemarkControl control;
    // PendingDate is what the date menu inserts: 3 March 2025 appears as 03.Mär in every corrected
    // line.
    control.PendingDate = QDate(2025, 3, 3);
    // WordAt returns the word under the position together with its trailing separator, so "Mo, "
    // is replaced as a whole and the list keeps its commas. A click on the blank right after a
    // word still selects that word.
    const TWordRange range = TRemarkControl::WordAt(c.Line, c.Position);
    const QString selection = c.Line.mid(range.Start, range.Length);
    EXPECT_EQ(selection, c.Selection);
    // CorrectionFor decides from the selected element which menu opens. Connectors, free-text
    // words and the empty line give None, and for those the case ends before any replacement.
    const TWordCorrection correction = control.CorrectionFor(TRemarkControl::SelectedElementOf(selection));
    EXPECT_EQ(correction, c.Correction);
    QString replacement;
    // The menu text carries its accelerator ampersand, yet the weekday replacement is the
    // abbreviation Di followed by the old selection's separator, as "Mo, Mi, Fr" turning into "Di,
    // Mi, Fr".
    if (correction == TWordCorrection::Weekday)
        replacement = TRemarkControl::WeekdayReplacement(QStringLiteral("&Dienstag"), selection);
    else if (correction == TWordCorrection::Date)
        replacement = control.DateReplacement(selection);
    else
        return;
    // A date replacement writes the full day and month, so the shortened "24., " becomes "03.Mär,
    // ". A last date without a separator gets a trailing blank: "ab 12.Jan" turns into "ab 03.Mär
    // ".
    EXPECT_EQ(TRemarkControl::Replaced(c.Line, range, replacement), c.Corrected);
}

INSTANTIATE_TEST_SUITE_P(
    Words, RemarkCorrectionTest,
    testing::Values(
        TCorrectionCase{"WeekdayWithComma", "Mo, Mi, Fr", 1, "Mo, ", TWordCorrection::Weekday, "Di, Mi, Fr"},
        TCorrectionCase{"LastWeekday", "Mo bis Fr", 8, "Fr", TWordCorrection::Weekday, "Mo bis Di"},
        TCorrectionCase{"ClickOnTheBlankAfterTheWord", "Mo bis Fr", 2, "Mo ", TWordCorrection::Weekday, "Di bis Fr"},
        TCorrectionCase{"DateWithComma", "08.Jan, 09.Feb", 2, "08.Jan, ", TWordCorrection::Date, "03.Mär, 09.Feb"},
        TCorrectionCase{"ShortenedDay", "nicht 24., 25.Dez", 7, "24., ", TWordCorrection::Date, "nicht 03.Mär, 25.Dez"},
        TCorrectionCase{"LastDateGetsABlank", "ab 12.Jan", 5, "12.Jan", TWordCorrection::Date, "ab 03.Mär "},
        TCorrectionCase{"Connector", "Mo bis Fr", 4, "bis ", TWordCorrection::None, ""},
        TCorrectionCase{"FreeTextWord", "nur an Feiertagen", 9, "Feiertagen", TWordCorrection::None, ""},
        TCorrectionCase{"EmptyLine", "", 0, "", TWordCorrection::None, ""}),
    [](const testing::TestParamInfo<TCorrectionCase> &info) { return std::string(info.param.Name); });

TEST(RemarkControlTest, DateCorrectionWithoutAPickedDateGivesDayZero)
{
    TRemarkControl control;
    // Without a picked date the replacement is 30.Dez, as PendingDateText gives, plus the trailing
    // blank of a word without a separator.
    EXPECT_EQ(control.DateReplacement(QStringLiteral("12.Jan")), QStringLiteral("30.Dez "));
}

} // namespace
