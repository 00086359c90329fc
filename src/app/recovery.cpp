/*
 * Keeps each run's recovery copy and origin file in Folder, named from a fixed stem plus the
 * process id. It counts edits until a copy is due. Write and Remove reset the counter that
 * CountEdit advances. Leftovers and Discard rely on the copy and its origin file differing only in
 * their extension.
 */
#include "recovery.h"

#include "model/liveprocess.h"
#include "model/savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString Stem = QStringLiteral("wiederherstellung-");

} // namespace

TRecovery::TRecovery(const QString &folder)
    : Folder(folder), Pid(QCoreApplication::applicationPid()), Alive(ProcessAlive)
{
}

// e.g. pid 4711 with ".xml" gives "wiederherstellung-4711.xml" inside Folder.
QString TRecovery::PathFor(qint64 pid, const char *suffix) const
{
    return QDir(Folder).filePath(Stem + QString::number(pid) + QLatin1String(suffix));
}

QString TRecovery::CopyPath() const
{
    return PathFor(Pid, ".xml");
}

QString TRecovery::OriginPath() const
{
    return PathFor(Pid, ".txt");
}

bool TRecovery::CountEdit()
{
    // True at the 20th, 40th, … call, until Write or Remove resets Edits.
    return ++Edits % EditsPerCopy == 0;
}

bool TRecovery::Write(const QString &origin, const std::function<bool(const QString &)> &write)
{
    if (!QDir().mkpath(Folder))
        return false;
    const QByteArray name = origin.toUtf8();
    TSaveFile file(OriginPath());
    // The origin file is committed before the copy; if the copy then fails, Edits is not reset, so
    // Pending stays true.
    if (!file.open(QIODevice::WriteOnly) || file.write(name) != name.size() || !file.CommitWhole())
        return false;
    if (!write(CopyPath()))
        return false;
    Edits = 0;
    return true;
}

void TRecovery::Remove()
{
    QFile::remove(CopyPath());
    QFile::remove(OriginPath());
    Edits = 0;
}

QList<TRecovery::TLeftover> TRecovery::Leftovers() const
{
    // The wildcard in entryInfoList is broad; the pattern keeps only names with 1 to 10 digits, so
    // other files are skipped.
    static const QRegularExpression pattern(QStringLiteral("^wiederherstellung-([0-9]{1,10})\\.xml$"));
    QList<TLeftover> found;
    const QFileInfoList entries =
        QDir(Folder).entryInfoList({Stem + QStringLiteral("*.xml")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo &copy : entries) {
        const QRegularExpressionMatch match = pattern.match(copy.fileName());
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        // This run's own copy and copies of processes still alive are left alone.
        if (pid == Pid || Alive(pid))
            continue;
        QFile originFile(PathFor(pid, ".txt"));
        // At most 64 KiB of the origin file are read, then trimmed; a missing origin file gives an
        // empty origin, the same as data never saved.
        const QString origin = originFile.open(QIODevice::ReadOnly)
            ? QString::fromUtf8(originFile.read(64 * 1024)).trimmed()
            : QString();
        TLeftover leftover{copy.absoluteFilePath(), origin, copy.lastModified()};
        // A transfer file saved after the copy was written holds newer work.
        const QFileInfo saved(origin);
        // >= treats a transfer file with the same time stamp as the copy as having overtaken it.
        if (!origin.isEmpty() && saved.isFile() && saved.lastModified() >= leftover.Written) {
            Discard(leftover);
            continue;
        }
        found.append(leftover);
    }
    // Newest first; the stable sort keeps the name order for copies with equal times.
    std::stable_sort(found.begin(), found.end(),
                     [](const TLeftover &a, const TLeftover &b) { return a.Written > b.Written; });
    return found;
}

void TRecovery::Discard(const TLeftover &leftover)
{
    QFile::remove(leftover.Copy);
    QString origin = leftover.Copy;
    // Removes the four characters of ".xml" so the origin path can be built from the copy path.
    origin.chop(4);
    QFile::remove(origin + QStringLiteral(".txt"));
}

QString TRecovery::Question(const QDateTime &written)
{
    return QStringLiteral("Es gibt ungesicherte Änderungen vom %1 . Wiederherstellen?")
        .arg(written.toString(QStringLiteral("dd.MM.yyyy hh:mm")));
}
