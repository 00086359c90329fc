/*
 * Keeps the lines of a Windows-1252 station file, each of the form "code;name", and looks up a
 * code or a name in them.
 */
#include "stationlist.h"

#include "model/textcodec.h"

#include <QFile>

bool TStationList::Load(const QString &path)
{
    // Cleared first, so a failed load leaves an empty list.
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
        const int sep = line.indexOf(QLatin1Char(';'));
        // A line without ";" is all code and has no name.
        const QString code = sep < 0 ? line : line.left(sep);
        const QString name = sep < 0 ? QString() : line.mid(sep + 1);
        // Case-insensitive, and the first match wins; matching the name returns the name itself,
        // and a code-only line returns an empty string.
        if (text.compare(code, Qt::CaseInsensitive) == 0 || (sep >= 0 && text.compare(name, Qt::CaseInsensitive) == 0))
            return name;
    }
    // "0" means that no line matched.
    return QStringLiteral("0");
}
