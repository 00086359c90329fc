#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include <csignal>

#include <sys/resource.h>

// A disk that is full after `bytes` more bytes of any one file, for the
// process and the programs it starts while this lives: writes beyond fail
// with EFBIG ("File too large") as they would with ENOSPC, and the signal the
// kernel sends with them is ignored. Needs no root rights.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(long long bytes)
    {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        Previous = limit.rlim_cur;
        PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~TFileSizeLimit()
    {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = Previous;
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, PreviousHandler);
    }
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    rlim_t Previous = RLIM_INFINITY;
    void (*PreviousHandler)(int) = SIG_DFL;
};

// Files in `folder` other than `expected` (the leftovers of a failed save).
inline QStringList FilesBesides(const QString &folder, const QStringList &expected)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : expected)
        files.removeAll(name);
    return files;
}
