/*
 * Implements the convert command. It loads a raw export or a transfer file, can move trains by
 * their import marks, and writes the data set as a transfer XML file after placing the schema in
 * the output folder. For a raw export the grid is built first, with the fonts registered and
 * station lookup from the startup; transfer input skips that step. Exit code 2 for a blank output
 * name, 1 for a missing input or a failed load, schema or write, and 0 otherwise.
 */
#include "convertcommand.h"
#include "commandline.h"

#include "app/startup.h"
#include "config/pictofont.h"
#include "grid/datatogrid.h"
#include "grid/pagecontrol.h"
#include "model/directmove.h"
#include "model/ovmain.h"
#include "printcommand.h"
#include "transfer/transfercommands.h"
#include "transfer/xmldata.h"

#include <QFileInfo>

#include <cstdio>

namespace {

int RunConvert(const TCliContext &context, const TCommandLine &line)
{
    TOVMain &main = context.Main;
    const QStringList arguments = line.Arguments();
    // Two arguments are required by Parse, so index 1 exists. The check catches an output name
    // that is empty or only whitespace.
    if (arguments[1].trimmed().isEmpty()) {
        std::fputs("Fehler: Keine Ausgabedatei angegeben: tavolex-cli convert EINGABE AUSGABE.xml\n", stderr);
        return 2;
    }
    const QString in = arguments[0];
    const QFileInfo out(arguments[1]);
    const TDataFileKind kind = DataFileKind(in);
    if (kind == TDataFileKind::Missing) {
        std::fprintf(stderr, "Fehler: Datei nicht gefunden: %s\n", in.toUtf8().constData());
        return 1;
    }
    if (!LoadDataSetFile(main, in))
        return 1;
    // Trains are moved before any grid is built, so a raw export's grid already shows the moved
    // trains.
    if (line.IsSet(QStringLiteral("by-marks")))
        MoveTrainsByImportMarks(main.DataSet);
    TOVDataToGrid &presenter = DataToGrid(main);
    TModelPageControl pages;
    if (kind == TDataFileKind::RawExport) {
        // The showcase order of a raw export comes from its header, as the
        // import command of the window makes it; building the grid measures
        // texts, so it needs the fonts.
        RegisterPictogramFont();
        // The presenter resolves station texts through the startup's station list, captured by
        // reference.
        presenter.LookupStation = [&context](const QString &text) {
            return context.Startup.Stations.LookupStation(text);
        };
        presenter.BuildAllTabs(pages, 1);
    }
    TTransferCommands commands(main, presenter, pages);
    // The schema is placed in the output's folder first; if that fails, no XML is written.
    if (!commands.PlaceSchema(out.absolutePath(), TTransferCommands::TUse::Save))
        return 1;
    // The writer gets both the absolute target file and its folder.
    TOVXML_Data writer(main, out.absoluteFilePath(), out.absolutePath());
    return writer.Write(main.DataSet) ? 0 : 1;
}

} // namespace

const TCliCommand &ConvertCommand()
{
    // Shares the --by-marks option with the print command. Repeatable is empty.
    static const TCliCommand command{
        QStringLiteral("convert"),
        {QStringLiteral("EINGABE AUSGABE.xml [--by-marks]")},
        QStringLiteral("liest einen Rohdaten-Export oder eine Transferdatei und schreibt sie als\n"
                       "Transferdatei AUSGABE.xml, mit tavoform.xsd daneben; Code 1 mit der\n"
                       "Meldung auf stderr, wenn das nicht gelingt"),
        {QStringLiteral("EINGABE"), QStringLiteral("AUSGABE.xml")},
        {ByMarksOption()},
        {},
        RunConvert};
    return command;
}
