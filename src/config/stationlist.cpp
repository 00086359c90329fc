/*
 * Reads the station-code file as Windows-1252 lines and looks up a station by either of its two
 * columns; the first matching line wins.
 */
#include "stationlist.h"

#include "model/textcodec.h"

#include <QFile>

bool TStationList::Load(const QString &path)
{
    Entries.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    Entries = SplitLines(FromWindows1252(file.readAll()));
    return true;
}

QString TStationList::LookupStation(const QString &text) const
{
    for (const QString &line : Entries) {
        // Lines without ";" (empty ones included) name no station.
        const int sep = line.indexOf(QLatin1Char(';'));
        if (sep < 0)
            continue;
        const QString name = line.mid(sep + 1);
        // Everything before the first ";" is the code and everything after it is the name, so
        // "ABC;Name" matches "abc" or "NAME" and returns "Name".
        if (text.compare(line.left(sep), Qt::CaseInsensitive) == 0 || text.compare(name, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QStringLiteral("0");
}
