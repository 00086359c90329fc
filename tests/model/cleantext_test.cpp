/*
 * Checks ReplaceUndrawable, which rewrites a QString in place and turns C0 and C1 control codes,
 * DEL, the non-characters U+FFFE and U+FFFF, and unpaired or swapped surrogates into blanks. It
 * keeps tab, line feed, return, U+00A0, U+FFFD, umlauts and valid surrogate pairs. Each case also
 * checks the returned flag.
 */
#include "model/cleantext.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TCleanCase {
    const char *Name;
    QString Text;
    QString Expected;
};

void PrintTo(const TCleanCase &c, std::ostream *os)
{
    *os << c.Name;
}

class UndrawableCharacters : public ::testing::TestWithParam<TCleanCase> { };

TEST_P(UndrawableCharacters, BecomeBlanks)
{
    const TCleanCase &c = GetParam();
    QString text = c.Text;
    // The result must be true exactly when something was replaced: the vertical-tab case turns
    // "a\vb\x1A" into "a b " and returns true, while the tab case returns false.
    EXPECT_EQ(ReplaceUndrawable(text), c.Text != c.Expected);
    EXPECT_EQ(text, c.Expected);
}

// Builds a string from raw UTF-16 units, so that lone surrogates and control codes can appear in
// cases.
QString Of(std::initializer_list<char16_t> units)
{
    QString text;
    for (char16_t u : units)
        text.append(QChar(u));
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UndrawableCharacters,
    ::testing::Values(
        TCleanCase{"TabLineFeedAndReturnStay", Of({'a', '\t', 'b', '\n', 'c', '\r'}), Of({'a', '\t', 'b', '\n', 'c', '\r'})},
        TCleanCase{"UmlautsEuroAndEmojiStay", QStringLiteral("Größe € 🚆"), QStringLiteral("Größe € 🚆")},
        TCleanCase{"VerticalTabAndSub", Of({'a', 0x0B, 'b', 0x1A}), QStringLiteral("a b ")},
        TCleanCase{"NulAndEscape", Of({0x00, 'x', 0x1B}), QStringLiteral(" x ")},
        TCleanCase{"DeleteAndC1", Of({0x7F, 'x', 0x80, 0x81, 0x8D, 0x9F, 0xA0}), Of({' ', 'x', ' ', ' ', ' ', ' ', 0xA0})},
        TCleanCase{"NonCharacters", Of({'a', 0xFFFE, 0xFFFF, 0xFFFD}), Of({'a', ' ', ' ', 0xFFFD})},
        TCleanCase{"LoneSurrogates", Of({0xD83D, 'a', 0xDE86, 0xD83D}), QStringLiteral(" a  ")},
        TCleanCase{"SwappedPair", Of({0xDE86, 0xD83D}), QStringLiteral("  ")}),
    [](const ::testing::TestParamInfo<TCleanCase> &info) { return std::string(info.param.Name); });

} // namespace
