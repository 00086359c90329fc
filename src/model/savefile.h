#pragma once

#include <QFileDevice>
#include <QIODevice>
#include <QString>

#include <sys/types.h>

// The system calls of a whole-file save. Tests replace them to make any one
// step fail the way a full or failing disk makes it fail.
struct TSaveFileCalls {
    ssize_t (*Write)(int fd, const void *data, size_t size);
    int (*Fsync)(int fd);
    int (*Close)(int fd);
    int (*Rename)(const char *from, const char *to);
    static const TSaveFileCalls &System();
};

// Writes a file whole or not at all: into a new file beside the target,
// which replaces the target only when every byte was written, synced to the
// disk and the file closed without an error; then the folder is synced so
// that the new name survives a power cut. Network file systems often report
// a full quota or an I/O error only at the sync or the close, so each step
// is checked. A failure at any step keeps the target as it was, with the
// reason in errorString().
//
// A target that is a symbolic link is replaced at the link's end, and only
// when that is a regular file of the user; the replaced file keeps its
// permissions and, where the user may set them, its owner and group. Left-
// overs of saves that crashed ("name.XXXXXX", older than a day) are removed.
class TSaveFile : public QIODevice {
public:
    explicit TSaveFile(const QString &path, const TSaveFileCalls &calls = TSaveFileCalls::System());
    ~TSaveFile() override;
    TSaveFile(const TSaveFile &) = delete;
    TSaveFile &operator=(const TSaveFile &) = delete;

    // Only QIODevice::WriteOnly.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;

    // False leaves the target as it was, with the reason in errorString().
    bool CommitWhole();
    // Drops what was written; the target stays as it was.
    void cancelWriting();

    QString fileName() const { return Path; }
    QFileDevice::FileError error() const { return Error; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override;

private:
    bool Fail(QFileDevice::FileError kind, const QString &step, int error);
    void Discard();

    QString Path;   // as given
    QString Target; // the file that is replaced: Path or a link's end
    QString Temp;
    int Fd = -1;
    bool Cancelled = false;
    QFileDevice::FileError Error = QFileDevice::NoError;
    const TSaveFileCalls &Calls;
};
