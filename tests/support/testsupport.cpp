#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <sys/resource.h>

QString TestDataPath(const QString &relative)
{
    return QStringLiteral(TAVOLEX_TEST_DATA_DIR "/") + relative;
}

QString ResourcePath(const QString &relative)
{
    return QStringLiteral(TAVOLEX_RESOURCE_DIR "/") + relative;
}

QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QByteArray ReadFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::string CaseName(const std::string &text)
{
    std::string name = text.empty() ? std::string("empty") : text;
    for (char &ch : name)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')))
            ch = '_';
    return name;
}

TFileSizeLimit::TFileSizeLimit(long long bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    Previous = limit.rlim_cur;
    PreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

TFileSizeLimit::~TFileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(Previous);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, PreviousHandler);
}

QStringList FilesBesides(const QString &folder, const QStringList &expected)
{
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : expected)
        files.removeAll(name);
    return files;
}
