#include "convertcommand.h"

#include "app/startup.h"
#include "grid/datatogrid.h"
#include "grid/pagecontrol.h"
#include "model/ovmain.h"
#include "transfer/transfercommands.h"
#include "transfer/xmldata.h"

#include <QFileInfo>

#include <cstdio>

int RunConvertCommand(TOVMain &main, TStartup &startup, const QStringList &arguments)
{
    if (arguments.size() != 2) {
        std::fputs("Verwendung: tavolex-cli convert EINGABE AUSGABE.xml\n", stderr);
        return 2;
    }
    if (arguments[1].trimmed().isEmpty()) {
        std::fputs("Keine Ausgabedatei angegeben: tavolex-cli convert EINGABE AUSGABE.xml\n", stderr);
        return 2;
    }
    const QString in = arguments[0];
    const QFileInfo out(arguments[1]);
    const TDataFileKind kind = DataFileKind(in);
    if (kind == TDataFileKind::Missing) {
        std::fprintf(stderr, "Datei nicht gefunden: %s\n", in.toUtf8().constData());
        return 1;
    }
    if (!LoadDataSetFile(main, in))
        return 1;
    TOVDataToGrid &presenter = DataToGrid(main);
    TModelPageControl pages;
    if (kind == TDataFileKind::RawExport) {
        // The showcase order of a raw export comes from its header, as the
        // import command of the window makes it.
        presenter.LookupStation = [&startup](const QString &text) { return startup.Stations.LookupStation(text); };
        presenter.BuildAllTabs(pages, 1);
    }
    TTransferCommands commands(main, presenter, pages);
    if (!commands.PlaceSchema(out.absolutePath(), TTransferCommands::TUse::Save))
        return 1;
    TOVXML_Data writer(main, out.absoluteFilePath(), out.absolutePath());
    return writer.Write(main.DataSet) ? 0 : 1;
}
