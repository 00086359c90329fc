#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

// A profile file ("[Section]" lines and "Key=Value" lines) with the matching
// rules of the Windows profile functions: section and key names compared
// without regard to letter case and with surrounding blanks ignored, the first
// match wins, values trimmed. The text is Windows-1252. Every write and delete
// goes to the file at once and leaves every other line as it was. Reads see
// changes that other programs made to the file since the last read.
class TIniFile {
public:
    enum class TStatus { Ok, Missing, Unreadable, NotText, TooLarge };

    // Larger files are not read: a configuration takes a few dozen kilobytes,
    // and a device or a stray huge file must not fill the memory.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    explicit TIniFile(const QString &fileName);

    QString FileName() const { return Path; }
    // State of the last attempt to read the file.
    TStatus Status() const;

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // Like the profile integer reading: the leading decimal number of the
    // value, or the default when the value does not start with one.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // Key names of the section in file order, each once.
    QStringList ReadSection(const QString &section) const;
    QStringList ReadSections() const;
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;

    // Both return false when the file could not be written.
    bool WriteString(const QString &section, const QString &key, const QString &value);
    bool WriteInteger(const QString &section, const QString &key, int value);
    bool DeleteKey(const QString &section, const QString &key);

private:
    struct TLocation {
        int SectionLine = -1; // line of "[Section]"
        int EndLine = -1;     // one past the section's last line
        int KeyLine = -1;     // line of the key, -1 when absent
    };

    // Where each section and each of its keys first stands, by folded name:
    // a configuration is read key by key, hundreds of times per start.
    struct TSectionIndex {
        int Line = -1;
        int EndLine = -1;
        QHash<QString, int> Keys;
    };

    void Refresh() const;
    const QHash<QString, TSectionIndex> &Index() const;
    TLocation Find(const QString &section, const QString &key) const;
    bool Writable() const;
    bool Save();

    QString Path;
    mutable QStringList Lines;
    mutable QHash<QString, TSectionIndex> Sections;
    mutable bool IndexValid = false;
    mutable QString LineEnd = QStringLiteral("\r\n");
    mutable bool EndsWithNewline = true;
    mutable TStatus LastStatus = TStatus::Missing;
    mutable QDateTime LoadedModified;
    mutable qint64 LoadedSize = -1;
};
