/*
 * Sets up icon lookup and maps command (action) names to icons. Two tables are searched in order:
 * the program's own images, compiled in as resources, then freedesktop names resolved in the
 * current icon theme; a command in neither gets a null icon. Themed names resolve against Breeze
 * only after SetUpIconTheme has set it as the theme name and added the system's icon directories
 * to the search paths.
 */
#include "icons.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>
#include <QStringList>

// A file-scope function, since Q_INIT_RESOURCE must not be used inside a namespace.
static void InitIconResources()
{
    // The images are compiled into a static library; tie them in explicitly.
    Q_INIT_RESOURCE(icons);
}

void SetUpIconTheme()
{
    InitIconResources();
    // The existing search paths are kept; each system "icons" data directory not yet listed is
    // appended, so a second call adds no duplicates.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                        QStandardPaths::LocateDirectory))
        if (!paths.contains(dir))
            paths.append(dir);
    QIcon::setThemeSearchPaths(paths);
    // The theme name is set unconditionally, overriding any the desktop names.
    QIcon::setThemeName(QStringLiteral("breeze"));
}

QIcon CommandIcon(const QString &command)
{
    // Both tables are function statics, built once on the first call.
    static const QHash<QString, QString> own{
        {QStringLiteral("MirrorWaggon"), QStringLiteral(":/icons/turn-waggon.svg")},
        {QStringLiteral("AdjustTrain"), QStringLiteral(":/icons/align-train.svg")},
    };
    // Several commands share one theme name, such as CutMarkedObjects and CutCellText both using
    // "edit-cut".
    static const QHash<QString, QString> themed{
        {QStringLiteral("CloseApp"), QStringLiteral("application-exit")},
        {QStringLiteral("Undo"), QStringLiteral("edit-undo")},
        {QStringLiteral("Redo"), QStringLiteral("edit-redo")},
        {QStringLiteral("OpenRawData"), QStringLiteral("document-import")},
        {QStringLiteral("OpenXMLData"), QStringLiteral("document-open")},
        {QStringLiteral("SaveXMLData"), QStringLiteral("document-save")},
        {QStringLiteral("SaveXMLDataAs"), QStringLiteral("document-save-as")},
        {QStringLiteral("Print"), QStringLiteral("document-print")},
        {QStringLiteral("PrintPreview"), QStringLiteral("document-print-preview")},
        {QStringLiteral("EditTrainTypes"), QStringLiteral("configure")},
        {QStringLiteral("SortTrainsByTime"), QStringLiteral("chronometer")},
        {QStringLiteral("SortTrainsByNumber"), QStringLiteral("view-sort-ascending")},
        {QStringLiteral("CutMarkedObjects"), QStringLiteral("edit-cut")},
        {QStringLiteral("CopyMarkedObjects"), QStringLiteral("edit-copy")},
        {QStringLiteral("PasteObjects"), QStringLiteral("edit-paste")},
        {QStringLiteral("CutCellText"), QStringLiteral("edit-cut")},
        {QStringLiteral("CopyCellText"), QStringLiteral("edit-copy")},
        {QStringLiteral("PasteCellText"), QStringLiteral("edit-paste")},
        {QStringLiteral("MirrorObjects"), QStringLiteral("object-flip-horizontal")},
        {QStringLiteral("EditObject"), QStringLiteral("document-edit")},
        {QStringLiteral("MoveObjectsLeft"), QStringLiteral("go-previous")},
        {QStringLiteral("MoveObjectsRight"), QStringLiteral("go-next")},
        {QStringLiteral("MoveObjectsLeftMultiple"), QStringLiteral("go-first")},
        {QStringLiteral("MoveObjectsRightMultiple"), QStringLiteral("go-last")},
        {QStringLiteral("DeleteObject"), QStringLiteral("edit-delete")},
        {QStringLiteral("EditMarkedWaggons"), QStringLiteral("edit-select-all")},
        {QStringLiteral("DeleteTrain"), QStringLiteral("list-remove")},
        {QStringLiteral("CopyTrain"), QStringLiteral("edit-duplicate")},
        {QStringLiteral("MoveTrain"), QStringLiteral("go-jump")},
        {QStringLiteral("MoveTrainUpMultiple"), QStringLiteral("go-up")},
        {QStringLiteral("MoveTrainDownMultiple"), QStringLiteral("go-down")},
        {QStringLiteral("RenameTrack"), QStringLiteral("edit-rename")},
        {QStringLiteral("DeleteTrack"), QStringLiteral("tab-close")},
        {QStringLiteral("SortTracks"), QStringLiteral("view-sort-ascending-name")},
        {QStringLiteral("ShowTrainInformationAlways"), QStringLiteral("view-split-left-right")},
        {QStringLiteral("ShowStationsAlways"), QStringLiteral("view-split-top-bottom")},
        {QStringLiteral("ZoomIn"), QStringLiteral("zoom-in")},
        {QStringLiteral("ZoomOut"), QStringLiteral("zoom-out")},
        {QStringLiteral("Zoom"), QStringLiteral("zoom-select")},
        {QStringLiteral("OpenShowCase"), QStringLiteral("view-list-details")},
        {QStringLiteral("InsertBlankLine"), QStringLiteral("edit-table-insert-row-below")},
        {QStringLiteral("InsertArrowLeft"), QStringLiteral("arrow-left")},
        {QStringLiteral("InsertArrowRight"), QStringLiteral("arrow-right")},
        {QStringLiteral("SetBannerToTrack"), QStringLiteral("insert-image")},
        {QStringLiteral("Support"), QStringLiteral("help-contents")},
        {QStringLiteral("Manual"), QStringLiteral("help-browser")},
        {QStringLiteral("Info"), QStringLiteral("help-about")},
    };
    // The program's own images are checked first and take precedence over the theme.
    if (own.contains(command))
        return QIcon(own.value(command));
    const QString name = themed.value(command);
    // An unknown command yields an empty name and a null icon without asking the theme; a known
    // name can still give a null icon when the theme lacks it.
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

QIcon CensusIcon()
{
    return QIcon(QStringLiteral(":/icons/train-census.svg"));
}
