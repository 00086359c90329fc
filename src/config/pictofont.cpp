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

const QList<TTextFontStandIn> &TextFontStandIns()
{
    // The corporate faces are condensed; a wide face in their place would
    // overflow every place measured for them.
    static const QList<TTextFontStandIn> standIns = {
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Vireo Sans Cond"), CondensedFontFamily},
        {QStringLiteral("Vireo Sans Alternate"), CondensedFontFamily},
        {QStringLiteral("Vireo Head Light"), QStringLiteral("Roboto Condensed Light")},
    };
    return standIns;
}

bool RegisterPictogramFont(const QString &fontFolder)
{
    static bool loaded = false;
    if (!loaded) {
        const QString folder =
            fontFolder.isEmpty() ? QDir(TRuntimeFiles::Folder()).filePath(QStringLiteral("fonts")) : fontFolder;
        const int id = QFontDatabase::addApplicationFont(QDir(folder).filePath(PictogramFontFile));
        loaded = id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(PictogramFontFamily);
    }

    const QStringList families = QFontDatabase::families();
    // An installed "Vireo" is the customer's own font and always wins.
    if (loaded && !IsInstalled(families, PictogramFontName))
        Substitute(PictogramFontName, PictogramFontFamily);
    for (const TTextFontStandIn &standIn : TextFontStandIns()) {
        if (IsInstalled(families, standIn.Family))
            continue;
        if (IsInstalled(families, standIn.StandIn))
            Substitute(standIn.Family, standIn.StandIn);
        else if (IsInstalled(families, TextFontSubstitute))
            Substitute(standIn.Family, TextFontSubstitute);
    }
    return loaded;
}
