/*
 * Implements TJsonWriter. All output is appended to Buffer, and a stack of TLevel entries records,
 * for each open object or array, whether it holds a value yet and its last key. BeforeValue writes
 * the comma and indent each value needs. Key sets AfterKey, so the value that follows stays on the
 * same line. Close flushes once the buffer has reached FlushSize, so output leaves in chunks at
 * container ends, and the destructor writes the rest. Without a FILE nothing is written out, and
 * Text() holds the whole document.
 */
#include "jsonwriter.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstring>

namespace {

// 65536 bytes. The buffer can grow past this, since it is checked only when a container closes.
constexpr qsizetype FlushSize = 1 << 16;

// Maps 0 to 15 onto lowercase hex digits: for example 11 gives 'b'.
char HexDigit(unsigned value)
{
    return static_cast<char>(value < 10 ? '0' + value : 'a' + value - 10);
}

} // namespace

TJsonWriter::TJsonWriter(std::FILE *out) : Out(out)
{
    Buffer.reserve(FlushSize + 1024);
}

TJsonWriter::~TJsonWriter()
{
    Flush();
}

void TJsonWriter::Flush()
{
    // With no output file, the buffer is kept and keeps growing.
    if (!Out || Buffer.isEmpty())
        return;
    std::fwrite(Buffer.constData(), 1, static_cast<size_t>(Buffer.size()), Out);
    Buffer.clear();
}

void TJsonWriter::FlushIfFull()
{
    if (Out && Buffer.size() >= FlushSize)
        Flush();
}

// After a key the value follows ": " directly, and a top-level value gets nothing. Inside a
// container, every value but the first is preceded by ",\n", and then by four spaces per open
// level. For example, the second value at depth 2 gets ",\n" and 8 spaces.
void TJsonWriter::BeforeValue()
{
    if (AfterKey) {
        AfterKey = false;
        return;
    }
    if (Levels.empty())
        return;
    TLevel &level = Levels.back();
    if (!level.Empty)
        Buffer += ",\n";
    level.Empty = false;
    Buffer.append(4 * static_cast<qsizetype>(Levels.size()), ' ');
}

void TJsonWriter::Key(const char *key)
{
    // In debug builds, keys are allowed only directly inside an object, never twice in a row. Each
    // key must compare greater than the previous key of that object, which also rules out
    // duplicates.
    Q_ASSERT(!Levels.empty() && !Levels.back().IsArray && !AfterKey);
    TLevel &level = Levels.back();
    Q_ASSERT(!level.LastKey || std::strcmp(level.LastKey, key) < 0);
    // Only the pointer is stored, so the key text must outlive the level; string literals do.
    level.LastKey = key;
    BeforeValue();
    Buffer += '"';
    Buffer += key;
    Buffer += "\": ";
    AfterKey = true;
}

// The bracket takes the separator and indent of the enclosing level, and the new level starts
// empty.
void TJsonWriter::Open(char bracket, bool isArray)
{
    BeforeValue();
    Buffer += bracket;
    Buffer += '\n';
    Levels.push_back(TLevel{isArray});
}

// A newline comes before the bracket only if the level holds values, and the bracket is indented
// to the enclosing depth. For example, an object holding only "a": 1 becomes "{\n    \"a\":
// 1\n}\n", with the final newline only at top level.
void TJsonWriter::Close(char bracket)
{
    Q_ASSERT(!Levels.empty() && !AfterKey);
    if (!Levels.back().Empty)
        Buffer += '\n';
    Levels.pop_back();
    Buffer.append(4 * static_cast<qsizetype>(Levels.size()), ' ');
    Buffer += bracket;
    if (Levels.empty())
        Buffer += '\n';
    FlushIfFull();
}

void TJsonWriter::BeginObject()
{
    Open('{', false);
}

void TJsonWriter::EndObject()
{
    Close('}');
}

void TJsonWriter::BeginArray()
{
    Open('[', true);
}

void TJsonWriter::EndArray()
{
    Close(']');
}

void TJsonWriter::Value(const QString &text)
{
    BeforeValue();
    Buffer += '"';
    WriteEscaped(text);
    Buffer += '"';
}

void TJsonWriter::Value(int number)
{
    BeforeValue();
    // Sixteen bytes cover any 32-bit int with its sign and the terminating null.
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", number);
    Buffer.append(digits, length);
}

void TJsonWriter::Value(bool flag)
{
    BeforeValue();
    Buffer += flag ? "true" : "false";
}

void TJsonWriter::Value(double number)
{
    BeforeValue();
    // Rare (the showcase's formats): Qt's own digits, without the brackets.
    const QByteArray array = QJsonDocument(QJsonArray{number}).toJson(QJsonDocument::Compact);
    Buffer += array.mid(1, array.size() - 2);
}

void TJsonWriter::Null()
{
    BeforeValue();
    Buffer += "null";
}

void TJsonWriter::WriteEscaped(const QString &text)
{
    const char16_t *src = reinterpret_cast<const char16_t *>(text.utf16());
    const char16_t *const end = src + text.size();
    while (src != end) {
        const char16_t u = *src++;
        if (u >= 0x80) {
            // A high surrogate followed by a low one forms a single code point of four bytes. For
            // example, U+1F600 gives F0 9F 98 80.
            if (QChar::isHighSurrogate(u) && src != end && QChar::isLowSurrogate(*src)) {
                const char32_t code = QChar::surrogateToUcs4(u, *src++);
                Buffer += static_cast<char>(0xf0 | (code >> 18));
                Buffer += static_cast<char>(0x80 | ((code >> 12) & 0x3f));
                Buffer += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
                Buffer += static_cast<char>(0x80 | (code & 0x3f));
            } else if (QChar::isSurrogate(u)) {
                // No valid UTF-8 for a lone surrogate: an escape, as Qt writes it.
                Buffer += "\\u";
                Buffer += HexDigit(u >> 12 & 0xf);
                Buffer += HexDigit(u >> 8 & 0xf);
                Buffer += HexDigit(u >> 4 & 0xf);
                Buffer += HexDigit(u & 0xf);
            } else if (u < 0x800) {
                Buffer += static_cast<char>(0xc0 | (u >> 6));
                Buffer += static_cast<char>(0x80 | (u & 0x3f));
            } else {
                Buffer += static_cast<char>(0xe0 | (u >> 12));
                Buffer += static_cast<char>(0x80 | ((u >> 6) & 0x3f));
                Buffer += static_cast<char>(0x80 | (u & 0x3f));
            }
            continue;
        }
        if (u >= 0x20 && u != '"' && u != '\\') {
            Buffer += static_cast<char>(u);
            continue;
        }
        Buffer += '\\';
        switch (u) {
        case '"': Buffer += '"'; break;
        case '\\': Buffer += '\\'; break;
        case '\b': Buffer += 'b'; break;
        case '\f': Buffer += 'f'; break;
        case '\n': Buffer += 'n'; break;
        case '\r': Buffer += 'r'; break;
        case '\t': Buffer += 't'; break;
        // The remaining control characters below 0x20. Here u >> 4 is 0 or 1.
        default:
            Buffer += "u00";
            Buffer += HexDigit(u >> 4);
            Buffer += HexDigit(u & 0xf);
        }
    }
}
