/*
 * Reads a batch list into a TBatchManifest line by line. Blank lines and lines starting with '#'
 * or ';' are skipped, "[Name]" opens a station, and "key = value" sets a field of the current
 * station. Before the first station, only "uebersicht" is allowed. Paths are resolved against the
 * list's folder, and the first mistake ends the reading with a German message naming the list and,
 * where there is one, the line.
 */
#include "batchmanifest.h"

#include "model/systemreason.h"
#include "print/posterpdfname.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

bool ReadYesNo(const QString &value, bool *flag)
{
    // Case does not matter, so "Ja" and "NEIN" are accepted; for any other text the flag is left
    // unchanged.
    const QString v = value.toLower();
    if (v == QLatin1String("ja") || v == QLatin1String("1")) {
        *flag = true;
        return true;
    }
    if (v == QLatin1String("nein") || v == QLatin1String("0")) {
        *flag = false;
        return true;
    }
    return false;
}

} // namespace

namespace {

// "13.12.2026 - 11.12.2027": two real dates, the first not after the second.
bool ReadValidity(const QString &value, QString *from, QString *to)
{
    // The pattern only checks the shape, with optional spaces around "-"; QDate then rejects
    // impossible days such as 31.02.2026. The same day on both sides is allowed.
    static const QRegularExpression form(QStringLiteral("^(\\d{2}\\.\\d{2}\\.\\d{4})\\s*-\\s*(\\d{2}\\.\\d{2}\\.\\d{4})$"));
    const QRegularExpressionMatch match = form.match(value);
    if (!match.hasMatch())
        return false;
    const QDate first = QDate::fromString(match.captured(1), QStringLiteral("dd.MM.yyyy"));
    const QDate last = QDate::fromString(match.captured(2), QStringLiteral("dd.MM.yyyy"));
    if (!first.isValid() || !last.isValid() || first > last)
        return false;
    *from = match.captured(1);
    *to = match.captured(2);
    return true;
}

} // namespace

bool ReadBatchManifest(const QString &path, TBatchManifest *manifest, QString *mistake)
{
    const QString listName = QFileInfo(path).fileName();
    // A line of 0 leaves the line number out of the message.
    const auto fail = [&](int line, const QString &what) {
        *mistake = line > 0 ? QStringLiteral("Stapelliste %1, Zeile %2: %3").arg(listName).arg(line).arg(what)
                            : QStringLiteral("Stapelliste %1: %2").arg(listName, what);
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QString reason = GermanReason(file);
        return fail(0, reason.isEmpty() ? QStringLiteral("nicht lesbar")
                                        : QStringLiteral("nicht lesbar (%1)").arg(reason));
    }
    const QDir base = QFileInfo(path).absoluteDir();
    const auto resolve = [&base](const QString &value) { return QDir::cleanPath(base.absoluteFilePath(value)); };

    *manifest = TBatchManifest();
    // Without "uebersicht", the overview is index.html in the list's own folder.
    manifest->Overview = resolve(QStringLiteral("index.html"));
    TBatchStation *station = nullptr;
    QSet<QString> names, outputs;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int number = i + 1;
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // "[]" is rejected by the length check; anything longer with a closing bracket is
            // accepted.
            if (!line.endsWith(QLatin1Char(']')) || line.size() < 3)
                return fail(number, QStringLiteral("Abschnitt ohne Namen oder ohne \"]\""));
            const QString name = line.mid(1, line.size() - 2).trimmed();
            if (names.contains(name))
                return fail(number, QStringLiteral("Bahnhof \"%1\" ist zweimal genannt").arg(name));
            names.insert(name);
            manifest->Stations.append(TBatchStation{});
            // station points into the list; it is reset right after every append, so it always
            // points at the current last station.
            station = &manifest->Stations.last();
            station->Name = name;
            station->Line = number;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // A line with no '=' or starting with '=' has no key.
        if (equals <= 0)
            return fail(number, QStringLiteral("erwartet SCHLÜSSEL = WERT"));
        // Keys are compared in lower case; values keep their case and lose only the surrounding
        // spaces.
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        if (!station) {
            if (key != QLatin1String("uebersicht"))
                return fail(number, QStringLiteral("unbekannter Schlüssel \"%1\" vor dem ersten Bahnhof").arg(key));
            manifest->Overview = resolve(value);
            continue;
        }
        bool ok = true;
        if (key == QLatin1String("eingabe"))
            station->Input = resolve(value);
        else if (key == QLatin1String("ausgabe"))
            station->OutputDir = resolve(value);
        else if (key == QLatin1String("gleismarken"))
            ok = ReadYesNo(value, &station->ByMarks);
        else if (key == QLatin1String("cmyk"))
            ok = ReadYesNo(value, &station->Cmyk);
        else if (key == QLatin1String("legende")) {
            const int legend = value.toInt(&ok);
            // Legend must be 1 to 4; a value out of range is stored but then ends the reading
            // below.
            ok = ok && legend >= 1 && legend <= 4;
            station->Legend = legend;
        }
        else if (key == QLatin1String("banner"))
            station->Banner = value.isEmpty() ? QString() : resolve(value);
        else if (key == QLatin1String("alt"))
            station->Earlier = value.isEmpty() ? QString() : resolve(value);
        else if (key == QLatin1String("gueltigkeit"))
            ok = ReadValidity(value, &station->ValidFrom, &station->ValidTo);
        else
            return fail(number, QStringLiteral("unbekannter Schlüssel \"%1\"").arg(key));
        // A key given twice in one section keeps its last value without a message.
        if (!ok)
            return fail(number, QStringLiteral("ungültiger Wert für %1: %2").arg(key, value));
    }
    if (manifest->Stations.isEmpty())
        return fail(0, QStringLiteral("nennt keinen Bahnhof"));
    // Required keys and file clashes are checked after the whole file, and reported at the line of
    // the station's section.
    for (const TBatchStation &s : std::as_const(manifest->Stations)) {
        if (s.Input.isEmpty())
            return fail(s.Line, QStringLiteral("Bahnhof \"%1\" ohne eingabe").arg(s.Name));
        if (s.OutputDir.isEmpty())
            return fail(s.Line, QStringLiteral("Bahnhof \"%1\" ohne ausgabe").arg(s.Name));
        // Two stations must not write the same files.
        const QString files = QDir(s.OutputDir).filePath(FileNamePart(s.Name)).toCaseFolded();
        if (outputs.contains(files))
            return fail(s.Line, QStringLiteral("Bahnhof \"%1\" schriebe dieselben Dateien wie ein anderer").arg(s.Name));
        outputs.insert(files);
    }
    return true;
}
