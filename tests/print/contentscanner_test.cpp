// The quick walk through page content reports operators and operands where
// qpdf's full parser finds them, or gives up where it would read otherwise.
#include "print/contentscanner.h"

// Set before the qpdf headers are included, because they read it when they are compiled.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Every operator with its operands as "text@offset" and their kinds.
class TWalk : public TContentScanner {
public:
    // One entry per operator, in the order Scan reports them. The test compares it entry by entry
    // with TParsed::Found, so both sides must format an entry the same way.
    std::vector<std::string> Found;

protected:
    void Operator(std::string_view data, std::size_t offset, std::size_t length,
                  const std::vector<TContentOperand> &operands) override
    {
        std::string line;
        for (const TContentOperand &operand : operands) {
            // The letter is picked by the enumerator's value. This table must therefore follow the
            // order of TKind's enumerators for the strings to match the letters TParsed assigns.
            static const char kinds[] = {'i', 'r', 'n', 'o'};
            // For "BT /F7 12 Tf", the Tf entry reads "/F7@3n", then the decoded name after "=",
            // then "12@7i", and last "Tf@10". BT's entry is just "BT@0".
            line += std::string(data.substr(operand.Offset, operand.Length)) + '@' + std::to_string(operand.Offset)
                + kinds[static_cast<int>(operand.Kind)] + ' ';
            // Names also carry their decoded value, so a #xx escape is checked against qpdf's
            // decoding and not only against the raw bytes.
            if (operand.Kind == TContentOperand::TKind::Name)
                line += "=" + NameOf(data, operand) + ' ';
        }
        Found.push_back(line + std::string(data.substr(offset, length)) + '@' + std::to_string(offset));
    }
};

// The same from qpdf's parser: the kind of an operand from its type, a
// name's value as qpdf decodes it.
class TParsed : public QPDFObjectHandle::ParserCallbacks {
public:
    explicit TParsed(const std::string &data) : Data(data) { }
    std::vector<std::string> Found;

    // qpdf calls this for every object in stream order, operands before their operator. Operands
    // pile up in Line until an operator closes the entry.
    void handleObject(QPDFObjectHandle object, size_t offset, size_t length) override
    {
        const std::string text = Data.substr(offset, length);
        if (!object.isOperator()) {
            // Anything that is not an integer, a real or a name counts as 'o', the same catch-all
            // letter TWalk uses. That covers strings, arrays, dictionaries, booleans and null.
            const char kind = object.isInteger() ? 'i' : object.isReal() ? 'r' : object.isName() ? 'n' : 'o';
            Line += text + '@' + std::to_string(offset) + kind + ' ';
            if (object.isName())
                Line += "=" + object.getName() + ' ';
            return;
        }
        Found.push_back(Line + text + '@' + std::to_string(offset));
        // Cleared so the next operator's entry starts with only its own operands.
        Line.clear();
    }
    void handleEOF() override { }

private:
    // Only a reference: the string passed in must outlive the parse. The test passes the
    // parameter's Content, which lives for the whole test.
    const std::string &Data;
    std::string Line;
};

struct TContentCase {
    const char *Name;
    std::string Content;
    bool Followed; // false: the walk leaves this content to the full parser
};

// Lets gtest name a failing case by its Name instead of dumping the struct's bytes.
void PrintTo(const TContentCase &c, std::ostream *os)
{
    *os << c.Name;
}

class ContentScanner : public ::testing::TestWithParam<TContentCase> { };

TEST_P(ContentScanner, FindsWhatTheFullParserFindsOrGivesUp)
{
    const TContentCase &c = GetParam();
    TWalk walk;
    // Scan's result must match the case. When the walk gives up, there is no list worth comparing,
    // so the test ends there.
    ASSERT_EQ(walk.Scan(c.Content), c.Followed);
    if (!c.Followed)
        return;
    QPDF pdf;
    // The empty document only gives the new stream an owner; nothing else of it is used.
    pdf.emptyPDF();
    TParsed parsed(c.Content);
    // The same bytes go through qpdf's full parser, which feeds TParsed one object at a time.
    QPDFObjectHandle::parseContentStream(QPDFObjectHandle::newStream(&pdf, c.Content), &parsed);
    EXPECT_EQ(walk.Found, parsed.Found);
}

// Each case becomes a test named by its Name, so the names must be distinct and valid as test
// names. The cases marked false are input the walk must refuse rather than misread.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentScanner,
    ::testing::Values(
        TContentCase{"PosterColoursAndText",
                     "q /GSa gs /CSp cs /CSp CS\n1 0 0 -1 0 3901 cm\n0 0 0 scn 0.50196 0.5 1 SCN\n"
                     "2 0 0 2 10 20 cm 0 0 m 100.5 0 l h f\nBT /F7 12 Tf 1 0 0 -1 0 0 Tm <0015> Tj ET\nQ Q",
                     true},
        TContentCase{"NumbersOfEveryForm", "+5 -.5 5. -0 0.0 .25 1 2 3 4 5 6 cm 0 g", true},
        TContentCase{"StringsWithParenthesesEscapesAndDelimiters",
                     "BT (a \\) (b) [c] /d % e) Tj (\\\\) Tj [(x) -250 (y)] TJ 1 2 (z) \" ET", true},
        TContentCase{"HexStringsArraysAndDictionaries",
                     "<00 1A> Tj /Span << /MCID 0 /Alt (x) /Sub << /A [1 2] >> >> BDC EMC [1 [2 3]] 0 d", true},
        TContentCase{"CommentsAndWhiteSpaceBetweenTokens",
                     "%start\r\n1\t0\f0\r1 k % rest ) ] >>\n/P#43Sp cs true false null 3 sc", true},
        TContentCase{"OperatorsWithoutSpaceBeforeDelimiters", "/CSp cs[]0 d(a)Tj<0a>Tj/F1 1 Tf", true},
        TContentCase{"InlineImage", "q BI /W 1 /H 1 /CS /RGB /BPC 8 ID \xff\x00\x00 EI Q", false},
        TContentCase{"ProcedureBraces", "{ 1 add } sh", false},
        TContentCase{"UnbalancedArray", "[1 2 3 0 d", false},
        TContentCase{"ClosingBracketAlone", "1 0 0 rg ] f", false},
        TContentCase{"UnterminatedString", "(abc Tj", false},
        TContentCase{"KeywordInsideAnArray", "[1 0 R] 0 d", false},
        TContentCase{"NumberOfOddForm", "1.2.3 w", false},
        TContentCase{"BadHexString", "<0g> Tj", false},
        TContentCase{"BadNameEscape", "/A#4 cs", false}),
    [](const ::testing::TestParamInfo<TContentCase> &info) { return std::string(info.param.Name); });

} // namespace
