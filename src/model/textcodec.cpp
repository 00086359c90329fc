/*
 * Converts between bytes and text for the program's files, and splits text into lines.
 * Windows-1252 goes through Qt's string codecs, with Latin-1 as the fallback. DecodeExport chooses
 * UTF-8 or Windows-1252 from a byte-order mark or a strict UTF-8 check. SplitLineViews finds line
 * ends without copying any characters, and SplitLines turns its views into strings of their own.
 */
#include "textcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

QString FromWindows1252(const QByteArray &bytes)
{
    QStringDecoder decoder("windows-1252");
    // When this Qt has no Windows-1252 codec, the bytes are read as Latin-1, which differs from it
    // only in the range 0x80 to 0x9F.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray ToWindows1252(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

namespace {

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates)
// with at least one sequence of more than one byte. Plain ASCII is left to
// Windows-1252, which reads it the same.
bool IsMultiByteUtf8(const QByteArray &bytes)
{
    bool multiByte = false;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int follow = 0;
        unsigned char low = 0x80, high = 0xBF;
        // The lead byte fixes the number of continuation bytes, and C0, C1 and F5 to FF never
        // start a sequence. The narrowed second-byte ranges reject overlong forms (E0, F0),
        // surrogates (ED) and code points above U+10FFFF (F4). Example: "ü" as C3 BC passes, while
        // the lone byte FC of Windows-1252 fails.
        if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        for (int k = 1; k <= follow; ++k) {
            // A sequence cut off by the end of the bytes means the whole text is not taken as
            // UTF-8.
            if (i + k >= n)
                return false;
            const unsigned char b = p[i + k];
            if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF))
                return false;
        }
        multiByte = true;
        i += follow + 1;
    }
    return multiByte;
}

} // namespace

QString DecodeExport(const QByteArray &bytes)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    if (bytes.startsWith(bom))
        return QString::fromUtf8(bytes.mid(bom.size()));
    if (IsMultiByteUtf8(bytes))
        return QString::fromUtf8(bytes);
    return FromWindows1252(bytes);
}

QList<QStringView> SplitLineViews(QStringView text)
{
    QList<QStringView> lines;
    const QChar *const chars = text.data();
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i].unicode();
        if (c == u'\n' || c == u'\r') {
            lines.append(text.sliced(start, i - start));
            // A CR directly followed by an LF ends a single line, so "a\r\nb\rc\n" gives "a", "b"
            // and "c", with no empty line between them and none at the end.
            if (c == u'\r' && i + 1 < n && chars[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.sliced(start));
    return lines;
}

QStringList SplitLines(const QString &text)
{
    const QList<QStringView> views = SplitLineViews(text);
    QStringList lines;
    lines.reserve(views.size());
    for (QStringView line : views)
        lines.append(line.toString());
    return lines;
}
