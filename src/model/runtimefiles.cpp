#include "runtimefiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

const QString ConfigName = QStringLiteral("Kantorix.ini");
// Copied with the configuration because its folder key "DSpath" names the
// configuration's own folder.
const QString StationListName = QStringLiteral("DS100.csv");

QString InstalledFolder(const QString &executableFolder)
{
    return QDir::cleanPath(executableFolder + QStringLiteral("/../share/tavolex"));
}

} // namespace

namespace TRuntimeFiles {

QString Folder()
{
    return Folder(QCoreApplication::applicationDirPath());
}

QString Folder(const QString &executableFolder)
{
    if (QFile::exists(QDir(executableFolder).filePath(ConfigName)))
        return executableFolder;
    const QString installed = InstalledFolder(executableFolder);
    return QFile::exists(QDir(installed).filePath(ConfigName)) ? installed : executableFolder;
}

QString ManualFile()
{
    return QDir(Folder()).filePath(QStringLiteral("Handbuch/index.html"));
}

QString UserConfigFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("tavolex"));
}

QString ConfigurationPath()
{
    return ConfigurationPath(QCoreApplication::applicationDirPath(), UserConfigFolder());
}

QString ConfigurationPath(const QString &executableFolder, const QString &userFolder)
{
    const QString beside = QDir(executableFolder).filePath(ConfigName);
    if (QFile::exists(beside))
        return beside;
    const QString user = QDir(userFolder).filePath(ConfigName);
    if (QFile::exists(user))
        return user;
    const QDir bundled(InstalledFolder(executableFolder));
    if (!bundled.exists(ConfigName) || !QDir().mkpath(userFolder))
        return user;
    // The station list first: a configuration without it would start with an
    // empty station lookup and never be repaired.
    if (!QFile::exists(QDir(userFolder).filePath(StationListName)) && bundled.exists(StationListName))
        QFile::copy(bundled.filePath(StationListName), QDir(userFolder).filePath(StationListName));
    // The bundled files are installed read-only; the copy is the user's to change.
    if (QFile::copy(bundled.filePath(ConfigName), user))
        QFile(user).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return user;
}

} // namespace TRuntimeFiles
