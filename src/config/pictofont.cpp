#include "pictofont.h"

#include "model/runtimefiles.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace {

const QString TextFontSubstitute = QStringLiteral("Liberation Sans");

bool IsInstalled(const QStringList &families, const QString &family)
{
    return families.contains(family, Qt::CaseInsensitive);
}

// A family we substitute must not keep an older substitution list in front
// of ours.
void Substitute(const QString &family, const QString &substitute)
{
    QFont::removeSubstitutions(family);
    QFont::insertSubstitution(family, substitute);
}

} // namespace

bool RegisterPictogramFont(const QString &fontFolder)
{
    static bool loaded = false;
    if (!loaded) {
        const QString folder = fontFolder.isEmpty()
            ? QDir(TRuntimeFiles::Folder()).filePath(QStringLiteral("fonts"))
            : fontFolder;
        const int id = QFontDatabase::addApplicationFont(QDir(folder).filePath(PictogramFontFile));
        loaded = id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(PictogramFontFamily);
    }

    const QStringList families = QFontDatabase::families();
    // An installed "Vireo" is the customer's own font and always wins.
    if (loaded && !IsInstalled(families, PictogramFontName))
        Substitute(PictogramFontName, PictogramFontFamily);
    for (const QString &textFont : {QStringLiteral("Arial"), QStringLiteral("Vireo Sans Cond"),
                                    QStringLiteral("Vireo Head Light"), QStringLiteral("Vireo Sans Alternate")}) {
        if (!IsInstalled(families, textFont) && IsInstalled(families, TextFontSubstitute))
            Substitute(textFont, TextFontSubstitute);
    }
    return loaded;
}
