#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One operand of an operator in PDF page content, as it stands in the data.
struct TContentOperand {
    enum class TKind { Integer, Real, Name, Other };
    TKind Kind = TKind::Other;
    std::size_t Offset = 0;
    std::size_t Length = 0;
};

// Walks through PDF page content operator by operator. A poster page holds
// hundreds of thousands of tokens, and a full object parser builds an
// object for each of them; this walk only marks where operands and
// operators stand, so a caller builds objects for the few operators it
// cares about.
//
// Tokens follow the PDF syntax as a full parser reads it: an operand starts
// after white space and comments, an array, dictionary or string is one
// operand, `true`, `false` and `null` are operands, every other keyword is
// an operator. What the walk does not follow (inline images, procedures,
// unbalanced brackets, numbers or names of unusual form) ends it with
// false; the caller then reads the content with a full parser. Operators
// reported before that were read as a full parser reads them.
class TContentScanner {
public:
    virtual ~TContentScanner() = default;

    bool Scan(std::string_view data);

    // The value of a name operand, "/" included, with #xx escapes decoded.
    static std::string NameOf(std::string_view data, const TContentOperand &name);

protected:
    // An operator at `offset` with its `length`, and the operands since the
    // previous operator.
    virtual void Operator(std::string_view data, std::size_t offset, std::size_t length,
                          const std::vector<TContentOperand> &operands) = 0;

private:
    std::vector<TContentOperand> Operands;
};
