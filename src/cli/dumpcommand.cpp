/*
 * Runs the "dump" command. It checks that the file exists, notes whether it is a transfer file,
 * and loads it into the program's data set. It then prints either a short German summary or the
 * whole data set as JSON through WriteDataSetJson. A missing or unreadable file ends with code 1,
 * and otherwise the result is 0.
 */
#include "dumpcommand.h"

#include "commandline.h"
#include "datasetjson.h"
#include "jsonwriter.h"
#include "model/ovmain.h"
#include "transfer/xmldata.h"

#include <QFileInfo>

#include <cstdio>

namespace {

// Counts over every track except the train store. Each waggon entry counts as one object, and
// IsWaggon decides whether it counts as a waggon or a locomotive symbol. For example, a train with
// three waggons and one locomotive adds 1 train, 4 objects, 3 waggons and 1 locomotive.
QString SummaryText(const TOVMain &main, const QString &path, bool transfer)
{
    int trains = 0, objects = 0, waggons = 0, locomotives = 0;
    QString station;
    // The station of a transfer file is its showcase order's; that of an
    // export the third field of its first line.
    if (main.DataSet.ShowCase)
        station = main.DataSet.ShowCase->StationName;
    else if (main.CurrentTrack)
        station = main.CurrentTrack->Row1.section(QLatin1Char(';'), 2, 2);
    for (const TOVTrack *track : main.DataSet.Tracks()) {
        if (track == main.DataSet.TrainStore())
            continue;
        for (const TOVTrain *train : track->Trains) {
            ++trains;
            for (const TOVWaggon *waggon : train->Waggons) {
                ++objects;
                ++(waggon->IsWaggon ? waggons : locomotives);
            }
        }
    }
    QString text;
    text += (transfer ? QStringLiteral("Transferdaten: %1\n") : QStringLiteral("Rohdaten: %1\n"))
                .arg(QFileInfo(path).fileName());
    text += QStringLiteral("Bahnhof: %1\n").arg(station);
    text += QStringLiteral("Züge: %1\n").arg(trains);
    text += QStringLiteral("Objekte: %1\n").arg(objects);
    text += QStringLiteral("Wagen: %1\n").arg(waggons);
    text += QStringLiteral("Loksymbole: %1\n").arg(locomotives);
    return text;
}

int RunDump(const TCliContext &context, const TCommandLine &line)
{
    TOVMain &main = context.Main;
    const bool summary = line.IsSet(QStringLiteral("summary"));
    const QString path = line.Arguments().first();
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "Fehler: Datei nicht gefunden: %s\n", path.toUtf8().constData());
        return 1;
    }
    // The kind is decided before loading and only chooses the summary's first line.
    const bool transfer = DataFileKind(path) == TDataFileKind::Transfer;
    if (!LoadDataSetFile(main, path))
        return 1;
    if (summary) {
        const QByteArray out = SummaryText(main, path, transfer).toUtf8();
        // The byte count is passed explicitly, so the UTF-8 text is written in full.
        std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
        return 0;
    }
    TJsonWriter json(stdout);
    // WriteDataSetJson only writes fields, so the enclosing object is opened and closed here. The
    // writer flushes when it goes out of scope.
    json.BeginObject();
    WriteDataSetJson(json, main.DataSet);
    json.EndObject();
    return 0;
}

} // namespace

const TCliCommand &DumpCommand()
{
    static const TCliCommand command{
        QStringLiteral("dump"),
        {QStringLiteral("DATEI [--summary]")},
        QStringLiteral("liest den Rohdaten-Export (CSV, Windows-1252) oder die Transferdatei\n"
                       "DATEI (nach ihrem Inhalt erkannt) ein und gibt den Datenbestand (alle\n"
                       "Gleise mit ihren Zügen und Objekten, auch den Zugspeicher, und die\n"
                       "Vitrinenangabe, wenn es eine gibt) als JSON aus; mit --summary Bahnhof\n"
                       "und die Zahl der Züge, Objekte, Wagen und Loksymbole als Text. Fehlt\n"
                       "die Datei oder ist sie nicht lesbar, endet das Programm mit Code 1"),
        {QStringLiteral("DATEI")},
        {QCommandLineOption(QStringLiteral("summary"),
                            QStringLiteral("Bahnhof und die Zahl der Züge, Objekte, Wagen und Loksymbole als Text"))},
        {},
        RunDump};
    return command;
}
