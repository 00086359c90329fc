/*
 * Derives the file names under which poster PDFs are offered and written. PosterPdfFolder and
 * DefaultPosterPdf both read the configured PDF path through FolderOf. FolderOf treats a path as
 * the folder itself when it ends in "/", is an existing folder, or has no .pdf suffix; any other
 * path counts as a file whose folder is used. TPosterFileNames splits its pattern once into base
 * and suffix. For then builds "base-track" names and numbers them until the case-folded absolute
 * path is new, so Reserve has to come before the For calls it should keep away.
 */
#include "posterpdfname.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

const QString CollectivePosterName = QStringLiteral("Sammel-TAVO");

namespace {

// The folder of the configured PDF path: the path itself, or the folder of
// the file older configurations name.
QString FolderOf(const QString &path)
{
    const QFileInfo info(path);
    // The suffix test ignores case. "plakate/aus.PDF" is a file, so "plakate" is used.
    // "plakate/neu" has no pdf suffix and counts as a folder even when it does not exist yet.
    const bool folder = path.endsWith(QLatin1Char('/')) || info.isDir()
        || info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0;
    return folder ? path : info.path();
}

} // namespace

QString PosterPdfFolder(const QString &pdfPath, const QString &home)
{
    const QString path = pdfPath.trimmed();
    if (path.isEmpty())
        return home;
    const QString folder = QDir::cleanPath(FolderOf(path));
    // mkpath also succeeds for a folder that already exists, so only a failed creation falls back
    // to home.
    return QDir().mkpath(folder) ? folder : home;
}

QString DefaultPosterPdf(const QString &pdfPath, const QString &trackName)
{
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QString name = trackName.trimmed();
    name.replace(forbidden, QStringLiteral("_"));
    // A name that is empty or starts with "." gets the prefix, so the file never ends up as ".pdf"
    // or a dot-file. "" gives "Tavolex.pdf" and ".x" gives "Tavolex.x.pdf".
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name = QStringLiteral("Tavolex") + name;
    name += QStringLiteral(".pdf");

    const QString path = pdfPath.trimmed();
    if (path.isEmpty())
        return name;
    // Unlike PosterPdfFolder, this neither cleans nor creates the folder.
    return QDir(FolderOf(path)).filePath(name);
}

namespace {

QString UsedKey(const QString &path)
{
    // A relative and an absolute spelling of one file, or two spellings that differ only in letter
    // case, give the same key.
    return QFileInfo(path).absoluteFilePath().toCaseFolded();
}

} // namespace

TPosterFileNames::TPosterFileNames(const QString &pattern)
{
    const QFileInfo info(pattern);
    // completeSuffix is everything after the first dot. "AUS.pdf" gives ".pdf" and "AUS", and
    // "AUS.v2.pdf" gives ".v2.pdf" and "AUS"; Base keeps the folder part of the pattern.
    Suffix = info.completeSuffix().isEmpty() ? QString() : QLatin1Char('.') + info.completeSuffix();
    Base = info.filePath().chopped(Suffix.size());
}

void TPosterFileNames::Reserve(const QString &path)
{
    Used.append(UsedKey(path));
}

QString FileNamePart(const QString &text)
{
    // With Unicode properties, \w keeps letters and digits of any script plus "_". "Gleis 1 /
    // Nord" gives "Gleis_1_Nord".
    static const QRegularExpression other(QStringLiteral("[^\\w.-]+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    QString part = text.trimmed();
    part.replace(other, QStringLiteral("_"));
    return part;
}

QString TPosterFileNames::For(const QString &track, bool *renamed)
{
    const QString stem = Base + QLatin1Char('-') + FileNamePart(track);
    QString path = stem + Suffix;
    // Numbering starts at 2, and each candidate is checked again. With "AUS-Gleis_1.pdf" and
    // "AUS-Gleis_1-2.pdf" taken, the next one is "-3".
    for (int n = 2; Used.contains(UsedKey(path)); ++n)
        path = stem + QLatin1Char('-') + QString::number(n) + Suffix;
    if (renamed)
        *renamed = path != stem + Suffix;
    // The chosen path is recorded, so later tracks whose names differ only in case are numbered
    // past it.
    Used.append(UsedKey(path));
    return path;
}
