#pragma once

#include <QString>
#include <QStringList>

// The station-code list "DS100.csv": lines of a code, ";" and the station name.
class TStationList {
public:
    // Loads the file whole; a missing or unreadable file leaves the list empty.
    bool Load(const QString &path);
    const QStringList &Lines() const { return Entries; }
    // The station name of the first line whose code or name equals `text`
    // without regard to letter case, or "0".
    QString LookupStation(const QString &text) const;

    static QString FileName() { return QStringLiteral("DS100.csv"); }

private:
    QStringList Entries;
};
