/*
 * Tests the free functions of ShowcaseRules: whether an order has a validity period, the check
 * that asks for one before a page change or a save, the sort order of rows, reading numbers with a
 * decimal comma, filtering number fields on leaving them, and comparing period dates. ValidityTest
 * passes a lambda for the date dialog that counts its calls and, when EnterDates is set, writes a
 * period into the order, so a test can tell whether the dialog was opened and what it returned.
 * Boxes records each question and gives the queued answer.
 */
#include "showcasefixture.h"

#include "showcase/showcaserules.h"

using namespace ShowcaseRules;

// ------------------------------------------------------------ period

struct TPeriodCase {
    const char *Name;
    QString From, To;
    bool Defined;
};

void PrintTo(const TPeriodCase &Case, std::ostream *Out) { *Out << Case.Name; }

class PeriodDefinedTest : public ::testing::TestWithParam<TPeriodCase> { };

// Either end counts as undefined when it is empty or blank after trimming, "0" or "(leer)".
TEST_P(PeriodDefinedTest, UndefinedWhenEitherEndIsEmptyZeroOrLeer)
{
    TOVShowCase order;
    order.OrderRangeFrom = GetParam().From;
    order.OrderRangeTo = GetParam().To;
    EXPECT_EQ(IsPeriodDefined(order), GetParam().Defined);
}

INSTANTIATE_TEST_SUITE_P(Showcase, PeriodDefinedTest,
                         ::testing::Values(TPeriodCase{"BothDates", "15.12.2024", "13.12.2025", true},
                                           TPeriodCase{"FromZeroWithBlanks", " 0 ", "13.12.2025", false},
                                           TPeriodCase{"ToLeer", "15.12.2024", "(leer)", false},
                                           TPeriodCase{"FromEmpty", "", "13.12.2025", false},
                                           TPeriodCase{"ToBlanksOnly", "15.12.2024", "   ", false},
                                           TPeriodCase{"ImportedZeroes", "0", "0", false}),
                         [](const auto &info) { return std::string(info.param.Name); });

class ValidityTest : public TShowcaseFixture {
protected:
    bool Check(const QString &page, bool testPage, bool forSave)
    {
        // Order may have been reset to null by the test; the lambda is called only when the user
        // answers Yes.
        return CheckShowcaseValidityPeriod(Order.get(), page, testPage, forSave, [this] {
            ++DialogsShown;
            if (!EnterDates)
                return false;
            Order->OrderRangeFrom = QStringLiteral("15.12.2024");
            Order->OrderRangeTo = QStringLiteral("13.12.2025");
            return true;
        });
    }
    int DialogsShown = 0;
    bool EnterDates = false;
};

TEST_F(ValidityTest, ChangeToAnotherTabPassesWithoutLookingAtTheOrder)
{
    // Only a change to the showcase page is checked; another page passes although the order has no
    // period.
    EXPECT_TRUE(Check(QStringLiteral("Zugspeicher"), true, false));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(ValidityTest, ChangeToTheShowcasePageAsksAndNoRefuses)
{
    Boxes.QueueAnswer(mbNo);
    // Answering No refuses the change and never opens the date dialog.
    EXPECT_FALSE(Check(QStringLiteral("Vitrinenangabe"), true, false));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Information);
    EXPECT_EQ(Boxes.Boxes[0].Buttons, TMsgButtons(mbYes | mbNo));
    EXPECT_EQ(Boxes.Boxes[0].Text(),
              "In der Vitrinenangabe ist kein Gültigkeitszeitraum definiert !\n\n"
              "Wollen Sie die Änderung jetzt vornehmen ?");
    EXPECT_EQ(DialogsShown, 0);
}

TEST_F(ValidityTest, SaveWordingYesAndDatesEnteredLetsTheSaveGoOn)
{
    Boxes.QueueAnswer(mbYes);
    EnterDates = true;
    // For a save the question gains the lines saying saving has to wait; Yes opens the dialog, and
    // dates entered there let the check pass.
    EXPECT_TRUE(Check(QString(), false, true));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Text(),
              "In der Vitrinenangabe ist kein Gültigkeitszeitraum definiert !\n\n"
              "Es kann erst gespeichert werden,\n"
              "nachdem ein Gültigkeitszeitraum eingerichtet wurde. \n\n"
              "Wollen Sie die Änderung jetzt vornehmen ?");
    EXPECT_EQ(DialogsShown, 1);
}

TEST_F(ValidityTest, DialogCancelledLeavesTheTestFailed)
{
    Boxes.QueueAnswer(mbYes);
    // Yes opens the dialog, but it returns false without entering dates, so the check fails.
    EXPECT_FALSE(Check(QString(), false, false));
    EXPECT_EQ(DialogsShown, 1);
}

TEST_F(ValidityTest, NoOrderFailsWithoutAQuestion)
{
    Order.reset();
    // Without an order the check fails at once, with no box shown.
    EXPECT_FALSE(Check(QString(), false, true));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(ValidityTest, DefinedPeriodPassesSilently)
{
    Order->OrderRangeFrom = QStringLiteral("15.12.2024");
    Order->OrderRangeTo = QStringLiteral("13.12.2025");
    EXPECT_TRUE(Check(QStringLiteral("Vitrinenangabe"), true, true));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

// ------------------------------------------------------------ row order

TEST_F(TShowcaseFixture, RowsSortByTheirNumberWithLettersAfterIt)
{
    // Tracks sort by their number, wherever it stands: "0" first, "Gl. 3" as 3, "5" before "5a"
    // and "5b", then "12"; a name without a number comes last.
    for (const char *gleis : {"12", "5b", "5", "Gleis West", "5a", "0", "Gl. 3"})
        Order->AddRow(Row(QString::fromUtf8(gleis)));
    SortRows(*Order);
    EXPECT_EQ(Tracks(), QStringList({"0", "Gl. 3", "5", "5a", "5b", "12", "Gleis West"}));
}

// ------------------------------------------------------------ numbers

struct TNumberCase {
    const char *Name;
    QString Text;
    bool Ok;
    double Value;
};

void PrintTo(const TNumberCase &Case, std::ostream *Out) { *Out << Case.Name; }

class LocaleRealTest : public ::testing::TestWithParam<TNumberCase> { };

TEST_P(LocaleRealTest, OnlyDigitsWithADecimalComma)
{
    // The value starts at -1 and is compared only for accepted texts, so what a refused text
    // leaves in it goes unchecked.
    double value = -1;
    EXPECT_EQ(ReadLocaleReal(GetParam().Text, value), GetParam().Ok);
    if (GetParam().Ok) {
        EXPECT_DOUBLE_EQ(value, GetParam().Value);
    }
}

// Surrounding blanks are trimmed and only a comma separates decimals; a point, letters, an empty
// text or two commas are refused.
INSTANTIATE_TEST_SUITE_P(Showcase, LocaleRealTest,
                         ::testing::Values(TNumberCase{"Whole", "118", true, 118},
                                           TNumberCase{"DecimalComma", " 84,5 ", true, 84.5},
                                           TNumberCase{"DecimalPointRefused", "12.5", false, 0},
                                           TNumberCase{"Letters", "12cm", false, 0}, TNumberCase{"Empty", "", false, 0},
                                           TNumberCase{"TwoCommas", "1,2,3", false, 0}),
                         [](const auto &info) { return std::string(info.param.Name); });

struct TFilterCase {
    const char *Name;
    QString Text;
    QString Left; // what the field holds after leaving it
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TFilterCase &Case, std::ostream *Out) { *Out << Case.Name; }

class PositiveNumberTest : public ::testing::TestWithParam<TFilterCase> { };

TEST_P(PositiveNumberTest, LeavingANumberFieldEmptiesOnlyWholeNumbersNotAboveZero)
{
    // The filter trims, empties blank, zero and negative whole numbers, and keeps decimals and
    // letters as typed so the size check can quote them in its message.
    EXPECT_EQ(FilterPositiveNumber(GetParam().Text), GetParam().Left);
}

INSTANTIATE_TEST_SUITE_P(Showcase, PositiveNumberTest,
                         ::testing::Values(TFilterCase{"Three", " 3 ", "3"}, TFilterCase{"Zero", "0", ""},
                                           TFilterCase{"Negative", "-3", ""},
                                           TFilterCase{"DecimalStaysForTheSizeMessage", " 800,5", "800,5"},
                                           TFilterCase{"LettersStay", "x7", "x7"}, TFilterCase{"Blank", "  ", ""}),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(ShowcaseDates, EndBeforeStartOnlyForTwoRealDays)
{
    EXPECT_TRUE(PeriodEndsBeforeStart(QStringLiteral("15.12.2024"), QStringLiteral("14.12.2024")));
    // Equal days are no reversed period; only an end earlier than the start is.
    EXPECT_FALSE(PeriodEndsBeforeStart(QStringLiteral("15.12.2024"), QStringLiteral("15.12.2024")));
    // A day that does not exist in that month gives an invalid date.
    EXPECT_FALSE(ParsePeriodDate(QStringLiteral("31.02.2025")).isValid());
}
