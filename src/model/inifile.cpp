/*
 * Reads and edits an INI-style file held as a list of Windows-1252 text lines, loaded again
 * whenever the file's size or modification time changes. Refresh loads the lines and sets a
 * status. Index builds a cached map from case-folded section names to each section's line range
 * and first key lines, and Find uses both to serve every read. Writes edit the lines in place, and
 * Save writes the whole text back through TSaveFile, keeping the file's line ending and final
 * newline. Writes are refused when the last load failed.
 */
#include "inifile.h"

#include "blanks.h"

#include "digits.h"
#include "savefile.h"
#include "textcodec.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The name in a "[Name]" line, or a null string when the line opens no section.
QString SectionNameOf(const QString &line)
{
    const QString trimmed = TrimText(line);
    // Blanks before the bracket are allowed, so "  [A]" opens section A.
    if (!trimmed.startsWith(QLatin1Char('[')))
        return {};
    const int close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        return {};
    // Text after the first ']' is ignored, so "[ Main ] x" gives "Main".
    return TrimText(trimmed.mid(1, close - 1));
}

bool IsComment(const QString &line)
{
    const QString trimmed = TrimText(line);
    // Blank lines count as comments too.
    return trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'));
}

// Key name of a "Key=Value" line, null when the line holds no key.
QString KeyOf(const QString &line)
{
    if (IsComment(line))
        return {};
    const int eq = line.indexOf(QLatin1Char('='));
    // A line without '=' is a key of its own, whose value reads as null.
    return TrimText(eq < 0 ? line : line.left(eq));
}

QString ValueOf(const QString &line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return {};
    // `Name = "a b"` reads as `a b`. A lone quote, or quotes that do not match, stay in the value.
    QString value = TrimText(line.mid(eq + 1));
    // A value in matching quotes is given without them.
    if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
        && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

bool SameName(const QString &a, const QString &b)
{
    return TrimText(a).compare(TrimText(b), Qt::CaseInsensitive) == 0;
}

// The form under which names that SameName() equates meet in the index.
QString FoldedName(const QString &name)
{
    return TrimText(name).toCaseFolded();
}

} // namespace

TIniFile::TIniFile(const QString &fileName) : Path(fileName)
{
}

TIniFile::TStatus TIniFile::Status() const
{
    // Every status query loads the file again if it changed.
    Refresh();
    return LastStatus;
}

void TIniFile::Refresh() const
{
    const QFileInfo info(Path);
    // LoadedSize -1 makes a file that appears again load in full.
    if (!info.exists()) {
        Lines.clear();
        IndexValid = false;
        LastStatus = TStatus::Missing;
        LoadedSize = -1;
        return;
    }
    if (LoadedSize == info.size() && LoadedModified == info.lastModified())
        return;
    // The stamps are taken before reading, so a failed read is not retried until the file changes.
    Lines.clear();
    IndexValid = false;
    LoadedSize = info.size();
    LoadedModified = info.lastModified();
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) {
        LastStatus = TStatus::Unreadable;
        return;
    }
    // One byte over the limit is enough to tell that a file is too large, without reading all of
    // it.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (bytes.size() > MaxFileSize) {
        LastStatus = TStatus::TooLarge;
        return;
    }
    if (bytes.contains('\0')) {
        LastStatus = TStatus::NotText;
        return;
    }
    // Any CRLF, or no newline at all, keeps CRLF; a file with LF-only lines keeps LF.
    LineEnd = bytes.contains("\r\n") || !bytes.contains('\n') ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // An empty file counts as ending in a newline.
    EndsWithNewline = bytes.isEmpty() || bytes.endsWith('\n');
    Lines = SplitLines(FromWindows1252(bytes));
    LastStatus = TStatus::Ok;
}

const QHash<QString, TIniFile::TSectionIndex> &TIniFile::Index() const
{
    if (IndexValid)
        return Sections;
    Sections.clear();
    // Built aside and stored when the section ends: a reference into the
    // hash would not survive its growth.
    bool open = false;
    QString currentName;
    TSectionIndex current;
    // EndLine is exclusive: the next header's line, or the line count for the last section.
    const auto close = [&](int endLine) {
        if (!open)
            return;
        current.EndLine = endLine;
        Sections.insert(currentName, std::move(current));
        current = TSectionIndex();
        open = false;
    };
    for (int i = 0; i < Lines.size(); ++i) {
        const QString name = SectionNameOf(Lines[i]);
        if (!name.isNull()) {
            close(i);
            // A repeated section is never read: the first one wins.
            const QString folded = FoldedName(name);
            // After "[A]", a later "[a]" is skipped along with its keys, because open stays false.
            if (!Sections.contains(folded)) {
                open = true;
                currentName = folded;
                current.Line = i;
            }
            continue;
        }
        // Lines before the first section belong to none.
        if (!open)
            continue;
        const QString key = KeyOf(Lines[i]);
        if (key.isNull())
            continue;
        const QString folded = FoldedName(key);
        // The first occurrence of a key wins, as ReadString reads it.
        if (!current.Keys.contains(folded))
            current.Keys.insert(folded, i);
    }
    close(Lines.size());
    IndexValid = true;
    return Sections;
}

TIniFile::TLocation TIniFile::Find(const QString &section, const QString &key) const
{
    Refresh();
    TLocation loc;
    const auto &sections = Index();
    const auto found = sections.constFind(FoldedName(section));
    if (found == sections.cend())
        return loc;
    loc.SectionLine = found->Line;
    loc.EndLine = found->EndLine;
    // A null key asks for the section only.
    if (!key.isNull())
        loc.KeyLine = found->Keys.value(FoldedName(key), -1);
    return loc;
}

QString TIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const TLocation loc = Find(section, key);
    if (loc.KeyLine < 0)
        return defaultValue;
    return ValueOf(Lines[loc.KeyLine]);
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString value = ReadString(section, key, QString());
    int pos = 0;
    bool negative = false;
    // One sign is allowed; "+7" gives 7 and "-7" gives -7.
    if (pos < value.size() && (value[pos] == QLatin1Char('-') || value[pos] == QLatin1Char('+')))
        negative = value[pos++] == QLatin1Char('-');
    const int digitsFrom = pos;
    qint64 number = 0;
    // Reading stops at the first non-digit, so "12abc" gives 12 and "abc" the default.
    while (pos < value.size() && IsDecimalDigit(value[pos])) {
        number = number * 10 + (value[pos].unicode() - '0');
        // Checked before negation, so -2147483648 also gives the default.
        if (number > std::numeric_limits<int>::max())
            return defaultValue;
        ++pos;
    }
    if (pos == digitsFrom)
        return defaultValue;
    return static_cast<int>(negative ? -number : number);
}

QStringList TIniFile::ReadSection(const QString &section) const
{
    const TLocation loc = Find(section, QString());
    QStringList keys;
    if (loc.SectionLine < 0)
        return keys;
    for (int i = loc.SectionLine + 1; i < loc.EndLine; ++i) {
        const QString name = KeyOf(Lines[i]);
        // Comment lines and empty keys such as "=x" are skipped.
        if (name.isNull() || name.isEmpty())
            continue;
        // Keys differing only in case or blanks are listed once, under their first spelling.
        bool seen = false;
        for (const QString &k : keys)
            seen = seen || SameName(k, name);
        if (!seen)
            keys.append(name);
    }
    return keys;
}

QStringList TIniFile::ReadSections() const
{
    // Lists every header, repeated ones included, unlike Index, which keeps only the first.
    Refresh();
    QStringList names;
    for (const QString &line : std::as_const(Lines)) {
        const QString name = SectionNameOf(line);
        if (!name.isNull())
            names.append(name);
    }
    return names;
}

bool TIniFile::SectionExists(const QString &section) const
{
    return Find(section, QString()).SectionLine >= 0;
}

bool TIniFile::ValueExists(const QString &section, const QString &key) const
{
    return Find(section, key).KeyLine >= 0;
}

bool TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    if (!Writable() || TrimText(key).isEmpty())
        return false;
    const TLocation loc = Find(section, key);
    // The value is written as given, so one in matching quotes reads back without them.
    const QString line = TrimText(key) + QLatin1Char('=') + value;
    // The whole line is replaced, so its former spacing and spelling of the key go.
    if (loc.KeyLine >= 0) {
        Lines[loc.KeyLine] = line;
    } else if (loc.SectionLine >= 0) {
        // After the section's last non-empty line, so blank separator lines
        // stay between the sections.
        int at = loc.EndLine;
        // With "[A]", "x=1", "" and "[B]", the new key goes after "x=1".
        while (at > loc.SectionLine + 1 && TrimText(Lines[at - 1]).isEmpty())
            --at;
        Lines.insert(at, line);
    } else {
        // A new section goes at the end, after one blank line unless the file already ends with
        // one.
        if (!Lines.isEmpty() && !TrimText(Lines.last()).isEmpty())
            Lines.append(QString());
        Lines.append(QLatin1Char('[') + TrimText(section) + QLatin1Char(']'));
        Lines.append(line);
    }
    return Save();
}

bool TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool TIniFile::DeleteKey(const QString &section, const QString &key)
{
    if (!Writable())
        return false;
    const TLocation loc = Find(section, key);
    // A missing key counts as deleted, without writing.
    if (loc.KeyLine < 0)
        return true;
    Lines.removeAt(loc.KeyLine);
    return Save();
}

bool TIniFile::Writable() const
{
    // A file we could not read must not be replaced by the little we know of it.
    Refresh();
    // Missing is allowed so the first write creates the file.
    return LastStatus == TStatus::Ok || LastStatus == TStatus::Missing;
}

bool TIniFile::Save()
{
    // Inserted and removed lines shift the line numbers, so the index must be built again.
    IndexValid = false;
    QString text = Lines.join(LineEnd);
    // The final newline is written only when the file had one.
    if (EndsWithNewline && !Lines.isEmpty())
        text += LineEnd;
    TSaveFile file(Path);
    const QByteArray bytes = ToWindows1252(text);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.CommitWhole()) {
        // The file keeps its former text; the next read takes it again
        // instead of the change that was not written.
        LoadedSize = -1;
        return false;
    }
    const QFileInfo info(Path);
    // Taking the new stamps keeps the next Refresh from loading again what was just written.
    LoadedSize = info.size();
    LoadedModified = info.lastModified();
    LastStatus = TStatus::Ok;
    return true;
}
