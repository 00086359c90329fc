/*
 * Cuts PDF page content into operand spans and operators without building objects. A 256-entry
 * table sorts each byte into white space, delimiter or regular character. Scan keeps the offset
 * and length of each operand at nesting depth zero and hands them to the virtual Operator at each
 * keyword, then starts a new list. A whole array or dictionary becomes one operand, from its
 * opening bracket to its closing one. Any token the walk does not handle makes Scan return false
 * at once. NameOf decodes #xx escapes in a name span.
 */
#include "contentscanner.h"

#include <array>

namespace {

enum TClass : unsigned char { Regular, Space, Delimiter };

constexpr std::array<TClass, 256> Classes()
{
    std::array<TClass, 256> classes{};
    // The six PDF white-space bytes, NUL among them; every byte not listed here or below stays
    // Regular.
    for (const unsigned char c : {'\0', '\t', '\n', '\f', '\r', ' '})
        classes[c] = Space;
    for (const unsigned char c : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'})
        classes[c] = Delimiter;
    return classes;
}

constexpr std::array<TClass, 256> Class = Classes();

TClass ClassOf(char c)
{
    // The cast keeps bytes of 128 and above in the table's range on platforms where char is
    // signed.
    return Class[static_cast<unsigned char>(c)];
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The kind of a run of regular characters: a number, a keyword, or one
// that a full parser reads in ways of its own (returns false).
bool RunKind(std::string_view run, bool *number, bool *real)
{
    const char first = run.front();
    *number = IsDigit(first) || first == '+' || first == '-' || first == '.';
    *real = false;
    if (!*number)
        return true;
    // The sign is skipped, and one '.' at most is taken. For example "-.5" has 1 digit and is
    // Real, "." has no digit and is refused, and "1.2.3" or "1e5" stop at the second '.' or the
    // 'e'.
    std::size_t i = (first == '+' || first == '-') ? 1 : 0;
    std::size_t digits = 0;
    // Long numbers overflow; a full parser decides what they become.
    if (run.size() > 18)
        return false;
    for (; i < run.size(); ++i) {
        if (IsDigit(run[i]))
            ++digits;
        else if (run[i] == '.' && !*real)
            *real = true;
        else
            return false;
    }
    return digits > 0;
}

} // namespace

bool TContentScanner::Scan(std::string_view data)
{
    Operands.clear();
    const std::size_t size = data.size();
    std::size_t i = 0;
    // Nesting of arrays and dictionaries: '[' or '<' for each open one.
    std::string open;
    std::size_t operandStart = 0;
    // Operands are only recorded outside arrays and dictionaries, so the tokens inside one never
    // appear on their own.
    const auto operand = [&](TContentOperand::TKind kind, std::size_t start, std::size_t end) {
        if (open.empty())
            Operands.push_back(TContentOperand{kind, start, end - start});
    };
    while (i < size) {
        const char c = data[i];
        const TClass kind = ClassOf(c);
        if (kind == Space) {
            ++i;
            continue;
        }
        if (c == '%') {
            while (i < size && data[i] != '\n' && data[i] != '\r')
                ++i;
            continue;
        }
        const std::size_t start = i;
        // The start is only moved at depth zero, so a closing ']' or '>>' reports the span from
        // the outermost opener.
        if (open.empty())
            operandStart = start;
        if (c == '(') {
            // A backslash skips the next byte, so an escaped parenthesis neither opens nor closes.
            // For "(a(b)c)" depth goes 1, 2, 1, 0 and the loop stops at the last ')'.
            int depth = 0;
            for (; i < size; ++i) {
                if (data[i] == '\\')
                    ++i;
                else if (data[i] == '(')
                    ++depth;
                else if (data[i] == ')' && --depth == 0)
                    break;
            }
            // A string with no closing parenthesis before the end of the data is refused.
            if (i >= size)
                return false;
            ++i;
            operand(TContentOperand::TKind::Other, start, i);
            continue;
        }
        // "<<" is checked before '<' so that a dictionary is not read as a hex string.
        if (c == '<' && i + 1 < size && data[i + 1] == '<') {
            open.push_back('<');
            i += 2;
            continue;
        }
        if (c == '>' && i + 1 < size && data[i + 1] == '>') {
            // A closer that does not match the innermost opener, such as "[ >>", ends the walk.
            if (open.empty() || open.back() != '<')
                return false;
            open.pop_back();
            i += 2;
            operand(TContentOperand::TKind::Other, operandStart, i);
            continue;
        }
        if (c == '<') {
            // A hex string may only hold hex digits and white space up to its '>'.
            for (++i; i < size && data[i] != '>'; ++i)
                if (ClassOf(data[i]) != Space && HexValue(data[i]) < 0)
                    return false;
            if (i >= size)
                return false;
            ++i;
            operand(TContentOperand::TKind::Other, start, i);
            continue;
        }
        if (c == '[') {
            open.push_back('[');
            ++i;
            continue;
        }
        if (c == ']') {
            if (open.empty() || open.back() != '[')
                return false;
            open.pop_back();
            ++i;
            operand(TContentOperand::TKind::Other, operandStart, i);
            continue;
        }
        if (c == '/') {
            // A name ends at the first white space or delimiter, so "/F1(" stops before '('. A '#'
            // needs two hex digits after it, and "#00" is refused.
            for (++i; i < size && ClassOf(data[i]) == Regular; ++i)
                if (data[i] == '#'
                    && (i + 2 >= size || HexValue(data[i + 1]) < 0 || HexValue(data[i + 2]) < 0
                        || (data[i + 1] == '0' && data[i + 2] == '0')))
                    return false;
            operand(TContentOperand::TKind::Name, start, i);
            continue;
        }
        if (kind == Delimiter) // ')', '>', '{', '}' standing alone
            return false;
        while (i < size && ClassOf(data[i]) == Regular)
            ++i;
        const std::string_view run = data.substr(start, i - start);
        bool number = false, real = false;
        if (!RunKind(run, &number, &real))
            return false;
        if (number) {
            operand(real ? TContentOperand::TKind::Real : TContentOperand::TKind::Integer, start, i);
        } else if (run == "true" || run == "false" || run == "null") {
            operand(TContentOperand::TKind::Other, start, i);
        } else {
            // Keywords inside arrays and dictionaries, and the binary data of
            // inline images, are left to the full parser.
            if (!open.empty() || run == "BI" || run == "ID")
                return false;
            // The collected operands belong to this operator alone; clearing them afterwards means
            // the next operator only sees its own.
            Operator(data, start, i - start, Operands);
            Operands.clear();
        }
    }
    // Operands without an operator at the end are ignored, as by a parser.
    return open.empty();
}

std::string TContentScanner::NameOf(std::string_view data, const TContentOperand &name)
{
    const std::string_view text = data.substr(name.Offset, name.Length);
    std::string value;
    value.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // '#' is only decoded when two hex digits follow inside the span; for example "/A#20B"
        // becomes "/A B", and any other '#' is copied as it stands.
        if (text[i] == '#' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            value += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            value += text[i];
        }
    }
    return value;
}
