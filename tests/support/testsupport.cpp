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
