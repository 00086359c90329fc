/*
 * Loads one data file into the model and prints the cell grids that the presenter builds for its
 * tracks, as JSON on stdout. RunCells chooses how to load by file kind. A transfer file is loaded
 * and its tabs are built directly; any other file goes through the import command. Both paths fill
 * the same page control. It then keeps the pages whose caption is a track, skipping the showcase
 * page and filtering by --track when given. An unmatched track name is rejected before anything is
 * written, and each chosen page's grid is then passed to WriteCellsJson.
 */
#include "cellscommand.h"

#include "model/blanks.h"
#include "commandline.h"
#include "jsonwriter.h"

#include "app/importcommand.h"
#include "app/startup.h"
#include "grid/datatogrid.h"
#include "grid/gridmodel.h"
#include "grid/pagecontrol.h"
#include "model/ovmain.h"
#include "transfer/xmldata.h"

#include <QFileInfo>

#include <cstdio>

namespace {

// Every cell that shows something; fields in the byte order of their names.
void WriteCellsJson(TJsonWriter &json, const TGridModel &grid)
{
    // Cells come row by row, and by column within a row. Only shown cells are listed, so a cell's
    // position is known only from its col and row fields.
    json.BeginArray();
    for (int row = 0; row < grid.RowCount(); ++row)
        for (int col = 0; col < grid.ColCount(); ++col) {
            const TGridCell &cell = grid.Cell(col, row);
            // A cell with only bold or a font size set, but no text, background or picture, is
            // skipped.
            if (cell.Text.isEmpty() && !cell.Background && !cell.Picture)
                continue;
            // The grid's span at this position gives colSpan as its width and rowSpan as its
            // height.
            const QSize span = grid.Span(col, row);
            json.BeginObject();
            // A missing background or picture is written as null rather than left out, so every
            // cell object has the same nine keys.
            json.Key("background");
            if (cell.Background)
                json.Value(cell.Background->name());
            else
                json.Null();
            json.Field("bold", cell.Bold);
            json.Field("col", col);
            json.Field("colSpan", span.width());
            json.Field("fontSize", cell.FontSize);
            json.Key("picture");
            if (cell.Picture)
                json.Value(cell.Picture->Name);
            else
                json.Null();
            json.Field("row", row);
            json.Field("rowSpan", span.height());
            json.Field("text", cell.Text);
            json.EndObject();
        }
    json.EndArray();
}

// Exit code 1 when the file is missing, loading or importing fails, or --track matches no track
// page; otherwise 0 after the JSON is written.
int RunCells(const TCliContext &context, const TCommandLine &line)
{
    TOVMain &main = context.Main;
    const QString trackName = line.Value(QStringLiteral("track"));
    // The list is never empty here: the command declares one required argument, so
    // TCommandLine::Parse stops a call without it before Run is reached.
    const QString path = line.Arguments().first();
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "Fehler: Datei nicht gefunden: %s\n", path.toUtf8().constData());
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
        // The import fills the same page control, so the page loop below treats both kinds of
        // input alike.
        TImportCommand import(main, presenter, context.Startup, pages);
        if (!import.ImportFile(path))
            return 1;
    }

    // The pages to write are known before the first byte goes out, so an
    // unknown track name still ends with nothing on stdout.
    QList<int> chosen;
    for (int page = 0; page < pages.PageCount(); ++page) {
        const QString caption = pages.Caption(page);
        // The showcase page is an order form, not a track.
        if (!main.DataSet.TrackByName(caption) || caption == TOVDataToGrid::ShowcaseCaption)
            continue;
        // Without --track every track page is chosen; with it, the match is exact after both sides
        // pass through TrimText.
        if (!trackName.isEmpty() && TrimText(caption) != TrimText(trackName))
            continue;
        chosen.append(page);
    }
    if (!trackName.isEmpty() && chosen.isEmpty()) {
        std::fprintf(stderr, "Fehler: Gleis nicht gefunden: %s\n", trackName.toUtf8().constData());
        return 1;
    }
    // Shape: {"file": name, "tracks": [{"caption": ..., "cells": [...]}]}. Here "file" is only the
    // file name, without its folder.
    TJsonWriter json(stdout);
    json.BeginObject();
    json.Field("file", QFileInfo(path).fileName());
    json.Key("tracks");
    json.BeginArray();
    // std::as_const keeps the range loop from detaching the shared QList.
    for (int page : std::as_const(chosen)) {
        json.BeginObject();
        json.Field("caption", pages.Caption(page));
        json.Key("cells");
        WriteCellsJson(json, *pages.Grid(page));
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
    return 0;
}

} // namespace

// Built once on first call and returned by reference. Repeatable is empty, so giving --track twice
// is a usage error in Parse.
const TCliCommand &CellsCommand()
{
    static const TCliCommand command{
        QStringLiteral("cells"),
        {QStringLiteral("DATEI [--track NAME]")},
        QStringLiteral("importiert DATEI wie \"Rohdaten importieren\" und gibt das Gitter jedes\n"
                       "Gleises (oder nur des Gleises NAME) als JSON aus: Reiter und jede nicht\n"
                       "leere Zelle mit Zeile, Spalte, Verbund, Markup-Text, Hintergrund, Bild,\n"
                       "Fettdruck und Schriftgröße"),
        {QStringLiteral("DATEI")},
        {QCommandLineOption(QStringLiteral("track"), QStringLiteral("nur das Gitter des Gleises NAME"),
                            QStringLiteral("NAME"))},
        {},
        RunCells};
    return command;
}
