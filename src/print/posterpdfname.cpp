#include "posterpdfname.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

const QString CollectivePosterName = QStringLiteral("Sammel-TAVO");

QString DefaultPosterPdf(const QString &pdfPath, const QString &trackName)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QString name = trackName.trimmed();
    name.replace(forbidden, QStringLiteral("_"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name = QStringLiteral("Tavolex") + name;
    name += QStringLiteral(".pdf");

    const QString path = pdfPath.trimmed();
    if (path.isEmpty())
        return name;
    const QFileInfo info(path);
    const bool folder = path.endsWith(QLatin1Char('/')) || info.isDir()
        || info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0;
    return QDir(folder ? path : info.path()).filePath(name);
}
