/*
 * Decides which printing condition and CMYK profile the print shop file carries. PrintConditionFor
 * tries an own profile in the program folders first, then a configured "identifier;file" pair
 * resolved beside the configuration, then the FOGRA39 default. It returns at the first of these
 * that applies, and a configured condition that cannot be used is reported in Error rather than
 * falling through to the next. PrintBleedMm reads the bleed from the same section.
 */
#include "printcondition.h"

#include "cmykscreen.h"

#include "model/inifile.h"
#include "model/runtimefiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString Preference = QStringLiteral("PREFERENCE");
const QString OwnProfileName = QStringLiteral("cmyk.icc");

// The file's bytes when it is an ICC profile of a CMYK device, else empty.
QByteArray ReadCmykProfile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // At most 64 MiB are read, so a larger file is judged on its first part only.
    const QByteArray data = file.read(64 * 1024 * 1024);
    // An ICC profile names its colour space at byte 16.
    return data.size() > 128 && data.mid(16, 4) == "CMYK" ? data : QByteArray();
}

QByteArray FirstProfile(const QStringList &folders, const QString &name)
{
    for (const QString &folder : folders)
        if (const QByteArray data = ReadCmykProfile(QDir(folder).filePath(name)); !data.isEmpty())
            return data;
    return {};
}

} // namespace

TPrintCondition PrintConditionFor(const TIniFile &ini)
{
    QStringList folders;
    // Without a QCoreApplication there are no program folders, so neither the own profile nor the
    // FOGRA39 file can be found.
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath() << TRuntimeFiles::Folder();
    return PrintConditionFor(ini, folders);
}

TPrintCondition PrintConditionFor(const TIniFile &ini, const QStringList &programFolders)
{
    TPrintCondition condition;
    // An own profile overrides whatever the configuration names.
    if (const QByteArray own = FirstProfile(programFolders, OwnProfileName); !own.isEmpty()) {
        condition.Identifier = QStringLiteral("Custom");
        condition.Info = TCmykScreen(own).Description();
        if (condition.Info.isEmpty())
            condition.Info = OwnProfileName;
        condition.Profile = own;
        return condition;
    }
    const QString chosen = ini.ReadString(Preference, QStringLiteral("PrintCondition"), QString()).trimmed();
    if (!chosen.isEmpty()) {
        const int separator = chosen.indexOf(QLatin1Char(';'));
        // With "MYCOND; prof/x.icc" the identifier is "MYCOND" and the file is taken relative to
        // the ini's folder. Without a ";", left(-1) gives the whole string, the file stays empty,
        // and Error is set.
        condition.Identifier = chosen.left(separator).trimmed();
        const QString file = separator < 0 ? QString() : chosen.mid(separator + 1).trimmed();
        const QString path = QFileInfo(ini.FileName()).dir().filePath(file);
        condition.Profile = file.isEmpty() ? QByteArray() : ReadCmykProfile(path);
        condition.Info = TCmykScreen(condition.Profile).Description();
        if (condition.Info.isEmpty())
            condition.Info = condition.Identifier;
        if (condition.Identifier.isEmpty() || condition.Profile.isEmpty())
            condition.Error = QStringLiteral("Die Druckbedingung „%1“ nennt kein lesbares CMYK-Farbprofil "
                                             "(erwartet: Kennung;Profildatei).")
                                  .arg(chosen);
        // An unusable configured condition is returned with Error set and does not fall back to
        // FOGRA39.
        return condition;
    }
    condition.Identifier = QStringLiteral("FOGRA39");
    condition.Info = QStringLiteral("Coated FOGRA39 (ISO 12647-2:2004)");
    condition.RegistryName = QStringLiteral("http://www.color.org");
    // The FOGRA39 file is searched for only in the program folders.
    condition.Profile = FirstProfile(programFolders, Fogra39ProfileName);
    if (condition.Profile.isEmpty())
        condition.Error = QStringLiteral("kein CMYK-Farbprofil gefunden");
    return condition;
}

double PrintBleedMm(const TIniFile &ini)
{
    bool ok = false;
    const double bleed = ini.ReadString(Preference, QStringLiteral("BleedMm"), QString())
                             .trimmed()
                             .replace(QLatin1Char(','), QLatin1Char('.'))
                             .toDouble(&ok);
    // A comma counts as the decimal point, so "3,5" gives 3.5. Out-of-range values are clamped:
    // "-2" gives 0 and "25" gives 20.
    return ok ? std::clamp(bleed, 0.0, 20.0) : 0.0;
}
