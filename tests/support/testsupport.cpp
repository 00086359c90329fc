/*
 * Builds paths under the test data and resource folders whose locations come in as build macros,
 * writes and reads whole files for tests, and turns case texts into test names.
 */
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // Creates any subfolders that `name` holds, so a name like "a/b.csv" can be written; if the
    // file cannot be opened nothing is written, but the path is still returned.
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
    // An empty text becomes "empty" so the test name is never blank; every byte outside ASCII
    // letters and digits becomes "_", so "Mo-Fr" gives "Mo_Fr" and the two UTF-8 bytes of "ü" give
    // two underscores.
    std::string name = text.empty() ? std::string("empty") : text;
    for (char &ch : name)
        if (!((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')))
            ch = '_';
    return name;
}
