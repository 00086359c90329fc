/*
 * Names and cleans up the private temporary folders of each run. RunFolderTemplate puts this
 * process's id into a QTemporaryDir template, and RemoveFoldersOfEndedRuns scans the same folder
 * for names of that form and deletes those whose process has ended.
 */
#include "runfolder.h"

#include "liveprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

namespace {

QString TempFolder(const QString &given)
{
    return given.isEmpty() ? QDir::tempPath() : given;
}

} // namespace

QString RunFolderTemplate(const QString &tempFolder)
{
    return QDir(TempFolder(tempFolder))
        .filePath(QStringLiteral("tavolex-%1-XXXXXX").arg(QCoreApplication::applicationPid()));
}

int RemoveFoldersOfEndedRuns(const QString &tempFolder)
{
    // QTemporaryDir replaces the six X by letters and digits.
    static const QRegularExpression pattern(QStringLiteral("^tavolex-([0-9]{1,10})-[A-Za-z0-9]{6}$"));
    const QDir temp(TempFolder(tempFolder));
    int removed = 0;
    const QFileInfoList entries =
        temp.entryInfoList({QStringLiteral("tavolex-*")}, QDir::Dirs | QDir::NoSymLinks | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch match = pattern.match(entry.fileName());
        // Only real folders of the effective user are removed, so a matching name left by someone
        // else in a shared temp folder stays.
        if (!match.hasMatch() || entry.isSymLink() || entry.ownerId() != ::geteuid())
            continue;
        // At most ten digits, so toLongLong cannot overflow.
        const qint64 pid = match.captured(1).toLongLong();
        if (pid == QCoreApplication::applicationPid() || ProcessAlive(pid))
            continue;
        if (QDir(entry.absoluteFilePath()).removeRecursively())
            ++removed;
    }
    return removed;
}
