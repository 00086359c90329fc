#include "savefile.h"

#include "systemreason.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file's name after the target's: distinct enough that no
// file of the user is ever taken for a leftover.
const QString TempMark = QStringLiteral(".~");
constexpr int TempRandom = 6;
constexpr qint64 StaleSeconds = 24 * 60 * 60;

// Permissions of a new file as the user's umask gives them.
mode_t NewFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("Umask:"))
                return 0666 & ~mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    return 0644;
}

// Leftovers of saves of `target` that died before their end.
void RemoveStaleTemps(const QString &target)
{
    const QFileInfo info(target);
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-StaleSeconds);
    const QString pattern = info.fileName() + TempMark + QString(TempRandom, QLatin1Char('?'));
    for (const QFileInfo &temp :
         info.dir().entryInfoList({pattern}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks))
        if (temp.lastModified().toUTC() < limit && temp.ownerId() == uint(geteuid()))
            QFile::remove(temp.absoluteFilePath());
}

} // namespace

const TSaveFileCalls &TSaveFileCalls::System()
{
    static const TSaveFileCalls calls{::write, ::fsync, ::close, ::rename};
    return calls;
}

TSaveFile::TSaveFile(const QString &path, const TSaveFileCalls &calls) : Path(path), Calls(calls) { }

TSaveFile::~TSaveFile()
{
    Discard();
}

bool TSaveFile::Fail(QFileDevice::FileError kind, const QString &step, int error)
{
    if (Error == QFileDevice::NoError) {
        Error = kind;
        const QString reason = GermanErrno(error);
        if (!error)
            setErrorString(step);
        else if (reason.isEmpty())
            setErrorString(QStringLiteral("%1 fehlgeschlagen").arg(step));
        else
            setErrorString(QStringLiteral("%1 fehlgeschlagen: %2").arg(step, reason));
    }
    return false;
}

void TSaveFile::Discard()
{
    if (Fd >= 0)
        ::close(Fd);
    Fd = -1;
    if (!Temp.isEmpty())
        ::unlink(QFile::encodeName(Temp).constData());
    Temp.clear();
    if (isOpen())
        QIODevice::close();
}

bool TSaveFile::open(OpenMode mode)
{
    if (isOpen() || (mode & (ReadOnly | Append)) || !(mode & WriteOnly))
        return Fail(QFileDevice::OpenError, QStringLiteral("Die Datei kann nur neu geschrieben werden."), 0);
    Error = QFileDevice::NoError;
    Cancelled = false;
    const QByteArray path = QFile::encodeName(Path);
    struct stat link {};
    Target = Path;
    if (::lstat(path.constData(), &link) == 0) {
        if (S_ISLNK(link.st_mode)) {
            // Through a link only onto a regular file of the user: a link in
            // a shared folder must not make this program write elsewhere.
            const QString end = QFileInfo(Path).canonicalFilePath();
            struct stat target {};
            if (end.isEmpty() || ::stat(QFile::encodeName(end).constData(), &target) != 0 || !S_ISREG(target.st_mode)
                || target.st_uid != geteuid())
                return Fail(QFileDevice::OpenError,
                            QStringLiteral("%1 ist ein Verweis, der auf keine eigene reguläre Datei zeigt.")
                                .arg(QDir::toNativeSeparators(Path)),
                            0);
            Target = end;
        } else if (!S_ISREG(link.st_mode)) {
            return Fail(QFileDevice::OpenError,
                        QStringLiteral("%1 ist keine reguläre Datei.").arg(QDir::toNativeSeparators(Path)), 0);
        }
    }
    RemoveStaleTemps(Target);
    QByteArray name = QFile::encodeName(Target + TempMark) + QByteArray(TempRandom, 'X');
    Fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (Fd < 0)
        return Fail(QFileDevice::OpenError, QStringLiteral("Anlegen"), errno);
    Temp = QFile::decodeName(name);
    // The replaced file keeps what made it the user's: its permissions and,
    // where the user may set them, its owner and group.
    struct stat old {};
    if (::stat(QFile::encodeName(Target).constData(), &old) == 0) {
        // Without the right to, the file belongs to the user who replaced it.
        if (old.st_uid != geteuid() || old.st_gid != getegid()) {
            const bool kept = ::fchown(Fd, old.st_uid, old.st_gid) == 0 || ::fchown(Fd, uid_t(-1), old.st_gid) == 0;
            Q_UNUSED(kept)
        }
        // After the owner: a change of owner clears the set-id bits.
        ::fchmod(Fd, old.st_mode & 07777);
    } else {
        ::fchmod(Fd, NewFileMode());
    }
    return QIODevice::open(mode | Unbuffered);
}

void TSaveFile::close()
{
    cancelWriting();
}

qint64 TSaveFile::size() const
{
    struct stat info {};
    return Fd >= 0 && ::fstat(Fd, &info) == 0 ? qint64(info.st_size) : 0;
}

bool TSaveFile::seek(qint64 pos)
{
    if (Fd < 0 || ::lseek(Fd, off_t(pos), SEEK_SET) < 0)
        return false;
    return QIODevice::seek(pos);
}

qint64 TSaveFile::writeData(const char *data, qint64 len)
{
    if (Fd < 0 || Error != QFileDevice::NoError)
        return -1;
    qint64 done = 0;
    while (done < len) {
        const ssize_t written = Calls.Write(Fd, data + done, size_t(len - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            Fail(QFileDevice::WriteError, QStringLiteral("Schreiben"), written < 0 ? errno : ENOSPC);
            return -1;
        }
        done += written;
    }
    return done;
}

void TSaveFile::cancelWriting()
{
    Cancelled = true;
    Discard();
}

bool TSaveFile::CommitWhole()
{
    if (!isOpen() || Fd < 0 || Cancelled || Error != QFileDevice::NoError) {
        Fail(QFileDevice::WriteError, QStringLiteral("Die Datei wurde nicht vollständig geschrieben."), 0);
        Discard();
        return false;
    }
    if (Calls.Fsync(Fd) != 0) {
        Fail(QFileDevice::WriteError, QStringLiteral("Sichern auf die Platte"), errno);
        Discard();
        return false;
    }
    const int fd = Fd;
    Fd = -1;
    // Not repeated on EINTR: on Linux the descriptor is gone either way.
    if (Calls.Close(fd) != 0) {
        Fail(QFileDevice::WriteError, QStringLiteral("Schließen"), errno);
        Discard();
        return false;
    }
    if (Calls.Rename(QFile::encodeName(Temp).constData(), QFile::encodeName(Target).constData()) != 0) {
        Fail(QFileDevice::RenameError, QStringLiteral("Ersetzen"), errno);
        Discard();
        return false;
    }
    Temp.clear();
    QIODevice::close();
    // The new name reaches the disk only with its folder.
    const int folder =
        ::open(QFile::encodeName(QFileInfo(Target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return Fail(QFileDevice::WriteError, QStringLiteral("Sichern des Ordners"), errno);
    const int synced = Calls.Fsync(folder);
    const int reason = errno;
    ::close(folder);
    // Some file systems cannot sync a folder; they say so with EINVAL.
    if (synced != 0 && reason != EINVAL)
        return Fail(QFileDevice::WriteError, QStringLiteral("Sichern des Ordners"), reason);
    return true;
}
