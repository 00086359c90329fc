#include "cellscommand.h"

#include "model/blanks.h"
#include "clioptions.h"

#include "app/importcommand.h"
#include "app/startup.h"
#include "grid/datatogrid.h"
#include "grid/gridmodel.h"
#include "grid/pagecontrol.h"
#include "model/ovmain.h"
#include "transfer/xmldata.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

const char *const CellsUsage = "Verwendung: tavolex-cli cells DATEI [--track NAME]\n";

QJsonArray CellsJson(const TGridModel &grid)
{
    QJsonArray cells;
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col) {
            const TGridCell &cell = grid.Cell(col, row);
            if (cell.Text.isEmpty() && !cell.Background && !cell.Picture)
                continue;
            const QSize span = grid.Span(col, row);
            cells.append(QJsonObject{
                {"row", row},
                {"col", col},
                {"rowSpan", span.height()},
                {"colSpan", span.width()},
                {"text", cell.Text},
                {"background", cell.Background ? QJsonValue(cell.Background->name()) : QJsonValue()},
                {"picture", cell.Picture ? QJsonValue(cell.Picture->Name) : QJsonValue()},
                {"bold", cell.Bold},
                {"fontSize", cell.FontSize},
            });
        }
    return cells;
}

} // namespace

int RunCellsCommand(TOVMain &main, TStartup &startup, const QStringList &arguments)
{
    QStringList args = arguments;
    QString trackName;
    if (!TakeOption(args, QStringLiteral("--track"), &trackName)) {
        std::fputs(CellsUsage, stderr);
        return 2;
    }
    if (args.size() != 1) {
        std::fputs(CellsUsage, stderr);
        return 2;
    }
    const QString path = args.first();
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "Datei nicht gefunden: %s\n", path.toUtf8().constData());
        return 1;
    }
    TOVDataToGrid &presenter = DataToGrid(main);
    TModelPageControl pages;
    // A transfer file is shown as the window opens it, a raw export as the
    // window imports it.
    if (DataFileKind(path) == TDataFileKind::Transfer) {
        if (!LoadDataSetFile(main, path))
            return 1;
        presenter.BuildAllTabs(pages, 2);
    } else {
        TImportCommand import(main, presenter, startup, pages);
        if (!import.ImportFile(path))
            return 1;
    }

    QJsonArray tracks;
    for (int page = 0; page < pages.PageCount(); ++page) {
        const QString caption = pages.Caption(page);
        // The showcase page is an order form, not a track.
        if (!main.DataSet.TrackByName(caption) || caption == TOVDataToGrid::ShowcaseCaption)
            continue;
        if (!trackName.isEmpty() && TrimText(caption) != TrimText(trackName))
            continue;
        tracks.append(QJsonObject{{"caption", caption}, {"cells", CellsJson(*pages.Grid(page))}});
    }
    if (!trackName.isEmpty() && tracks.isEmpty()) {
        std::fprintf(stderr, "Gleis nicht gefunden: %s\n", trackName.toUtf8().constData());
        return 1;
    }
    const QByteArray out = QJsonDocument(QJsonObject{{"file", QFileInfo(path).fileName()}, {"tracks", tracks}})
                               .toJson(QJsonDocument::Indented);
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    return 0;
}
