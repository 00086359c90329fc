/*
 * Implements the "batch" command in two modes. Without --station, RunBatch reads the batch list
 * and runs this same program once per station with "--station NAME", at most -j at a time. It
 * gathers each child's JSON from stdout and its messages from stderr, then writes index.html. With
 * --station, RunStation handles one station in this process: it writes the transfer file and,
 * through PrintTrack, one poster PDF per track that has trains, then prints one JSON line. The
 * JSON keys written by RunStation and PrintTrack are the ones Collect, WriteOverview and
 * ProgressLine read back.
 */
#include "batchcommand.h"

#include "batchmanifest.h"
#include "commandline.h"
#include "periodfiles.h"
#include "printcommand.h"

#include "app/startup.h"
#include "grid/datatogrid.h"
#include "grid/pagecontrol.h"
#include "model/ovmain.h"
#include "model/periodcompare.h"
#include "model/savefile.h"
#include "print/cmykpdf.h"
#include "print/posterpdfname.h"
#include "print/preflight.h"
#include "print/printedcolors.h"
#include "print/printselection.h"
#include "print/report/reportpainter.h"
#include "transfer/transfercommands.h"
#include "transfer/xmldata.h"
#include "model/runfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The thumbnail height follows the sheet's proportions.
constexpr int ThumbnailWidth = 240; // pixels

// A failure of the batch or of one station: a "Fehler:" line on stderr.
void Err(const QString &text)
{
    std::fprintf(stderr, "Fehler: %s\n", text.toUtf8().constData());
}

// "12/40 Karlsruhe Hbf: ...": the progress line of one station on stderr.
void Progress(const QString &text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
}

// The first sheet, small, as the overview shows it.
QImage Thumbnail(const TDisplaySheet &sheet, double sheetWidth, double sheetHeight)
{
    // Example: a sheet 1000 wide and 700 high gives 0.24 pixels per unit, so the image is 240 by
    // qRound(168.0) = 168; qMax keeps at least one row for a very flat sheet.
    const double pixelsPerMm = ThumbnailWidth / sheetWidth;
    QImage image(ThumbnailWidth, qMax(1, qRound(sheetHeight * pixelsPerMm)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintSheet(painter, sheet, pixelsPerMm);
    return image;
}

// One track's poster of a station: the PDF, its thumbnail and the checks.
QJsonObject PrintTrack(TOVMain &main, const TBatchStation &station, TOVTrack &track, const QString &pdfPath,
                       const TShowcaseRows *orderRows)
{
    TPrintSelection selection;
    selection.FormShow(main.Settings.MaxTrainsPerPrint);
    // Legend in the batch list runs from 1 to 4, while rbLanguage counts from 0, so legend 1
    // becomes 0.
    selection.rbLanguage = station.Legend - 1;
    TPrintContext context;
    context.HasActiveTab = true;
    context.ActiveCaption = track.No;
    context.Rows = orderRows;
    TPrintJob job;
    QStringList warnings;
    QImage thumbnail;
    QString error;
    bool ok = false;
    // Contrast is judged on the colours as they print, as print does.
    const TPrintedColors printed(main.IniFile());
    // With a banner, the EPS route writes the PDF itself, and the sheets are checked after the
    // run. Without one, each sheet is checked and written as soon as SheetDone hands it over.
    if (!station.Banner.isEmpty()) {
        // The banner route keeps its sheets in the job.
        selection.eWerbung = station.Banner;
        TEpsFiles files = EpsFilesOf(main);
        files.PostScript.clear();
        files.Merged.clear();
        // Of the EPS file paths, only the PDF is set, pointing at this track's poster; the
        // PostScript and merged paths are emptied.
        files.Pdf = pdfPath;
        ok = RunEpsPrint(main, selection, context, files, nullptr, &job) == TEpsOutcome::Done;
        for (int i = 0; i < job.Sheets.Sheets.size(); ++i)
            warnings += PreflightSheet(job.Sheets.Sheets[i], i, TMm(job.SheetWidth), TMm(job.SheetHeight), &printed);
        if (!job.Sheets.Sheets.isEmpty())
            thumbnail = Thumbnail(job.Sheets.Sheets.first(), job.SheetWidth, job.SheetHeight);
    } else {
        // The temporary folder lives until the end of this branch, so the intermediate rgb.pdf
        // exists while ConvertPdfToCmyk reads it. With Cmyk off, the PDF is written straight to
        // pdfPath and the folder stays unused.
        QTemporaryDir spool(RunFolderTemplate());
        const QString pdfOut = station.Cmyk ? spool.filePath(QStringLiteral("rgb.pdf")) : pdfPath;
        std::unique_ptr<TPdfSheetWriter> pdf;
        int sheetIndex = 0;
        const TPrintShopSettings printShop =
            station.Cmyk ? TPrintShopSettings::FromConfiguration(main.IniFile()) : TPrintShopSettings();
        // pdf is passed by reference and tested for null after printing, so it can still be empty
        // when no sheet reached the writer.
        const auto toPdf = SheetsToPdf(job, pdfOut, pdf, station.Cmyk ? printShop.Painting() : TInkColors());
        job.SheetDone = [&](TDisplaySheet &sheet) {
            warnings += PreflightSheet(sheet, sheetIndex, TMm(job.SheetWidth), TMm(job.SheetHeight), &printed);
            // sheetIndex counts sheets for the preflight messages; only the sheet with index 0
            // becomes the thumbnail.
            if (sheetIndex++ == 0)
                thumbnail = Thumbnail(sheet, job.SheetWidth, job.SheetHeight);
            return toPdf(sheet);
        };
        ok = RunPrint(main, selection, context, false, &job);
        // Finish runs when printing succeeded or the writer has already failed, which brings the
        // writer's reason into error. Because Finish is called before "&& ok", a print failure
        // still keeps ok false.
        if (pdf && (ok || pdf->Failed()))
            ok = pdf->Finish(&error) && ok;
        // The conversion runs only on a good RGB PDF; its outcome replaces both ok and error.
        if (ok && station.Cmyk) {
            const TCmykOutcome written = ConvertPdfToCmyk(pdfOut, pdfPath, printShop, track.No);
            ok = written.Ok;
            error = written.Error;
        }
    }
    QJsonObject result{{"track", track.No}, {"pdf", pdfPath}, {"sheets", job.SheetCount},
                       {"warnings", QJsonArray::fromStringList(warnings)}};
    // Example: "PDF nicht geschrieben: /out/Gleis 1.pdf (reason)"; without a reason, the
    // parenthesis is left off.
    if (!ok)
        result[QStringLiteral("error")] = QStringLiteral("PDF nicht geschrieben: %1%2")
                                              .arg(QDir::toNativeSeparators(pdfPath),
                                                   error.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(error));
    // The PNG sits beside the PDF with the same base name: "/out/Gleis 1.pdf" gives "/out/Gleis
    // 1.png"; completeBaseName strips only the last suffix.
    const QString png = QFileInfo(pdfPath).path() + QLatin1Char('/') + QFileInfo(pdfPath).completeBaseName()
        + QStringLiteral(".png");
    // The "thumbnail" key appears only when the PDF is good and the PNG was saved; a failed save
    // adds no message, and the overview then shows no image.
    if (ok && !thumbnail.isNull() && thumbnail.save(png, "PNG"))
        result[QStringLiteral("thumbnail")] = png;
    return result;
}

// One station in this process: its transfer file and every track's poster;
// the outcome as JSON on stdout. 1 when anything failed.
int RunStation(const TCliContext &cli, const TBatchStation &station)
{
    TOVMain &main = cli.Main;
    // These early returns write nothing on stdout, so the parent's Collect finds no JSON object
    // and counts the station as failed.
    if (!QFileInfo::exists(station.Input)) {
        Err(QStringLiteral("Datei nicht gefunden: %1").arg(QDir::toNativeSeparators(station.Input)));
        return 1;
    }
    if (!QDir().mkpath(station.OutputDir)) {
        Err(QStringLiteral("Ausgabeordner nicht anlegbar: %1").arg(QDir::toNativeSeparators(station.OutputDir)));
        return 1;
    }
    const TDataFileKind kind = DataFileKind(station.Input);
    // The earlier period is read first: reading leaves the data set empty.
    TPeriodFile earlier;
    // A failing LoadPeriodFile or LoadPrintData returns 1 here without a message of its own.
    if (!station.Earlier.isEmpty() && !LoadPeriodFile(main, station.Earlier, &earlier))
        return 1;
    if (!LoadPrintData(main, station.Input, station.ByMarks))
        return 1;
    // Which tracks changed against the earlier period, as diff tells them.
    QHash<QString, bool> reprint;
    if (!station.Earlier.isEmpty()) {
        QList<const TOVTrack *> current;
        for (const TOVTrack *track : main.DataSet.Tracks())
            if (track != main.DataSet.TrainStore())
                current << track;
        for (const TTrackChanges &changes : CompareTracks(earlier.View(), current))
            reprint.insert(changes.Track.trimmed(), changes.Reprint());
    }

    // The transfer file, with the showcase order of a raw export's header
    // as the import command makes it.
    const QDir out(station.OutputDir);
    const QString stem = FileNamePart(station.Name);
    const QString transfer = out.filePath(stem + QStringLiteral(".xml"));
    TOVDataToGrid &presenter = DataToGrid(main);
    TModelPageControl pages;
    // Only a raw export builds the tabs, with station names looked up in the start-up station
    // list; for a transfer file, pages stays empty but is still handed to TTransferCommands.
    if (kind == TDataFileKind::RawExport) {
        presenter.LookupStation = [&cli](const QString &text) { return cli.Startup.Stations.LookupStation(text); };
        presenter.BuildAllTabs(pages, 1);
    }
    if (!station.ValidFrom.isEmpty()) {
        // A showcase is created when the data has none, so a validity from the batch list always
        // reaches the file and the posters.
        if (!main.DataSet.ShowCase)
            main.DataSet.ShowCase = std::make_unique<TOVShowCase>();
        main.DataSet.ShowCase->OrderRangeFrom = station.ValidFrom;
        main.DataSet.ShowCase->OrderRangeTo = station.ValidTo;
    }
    TTransferCommands commands(main, presenter, pages);
    TOVXML_Data writer(main, transfer, out.absolutePath());
    // PlaceSchema runs first, and a failure stops before the writer starts; either failure gives
    // the same message.
    if (!commands.PlaceSchema(out.absolutePath(), TTransferCommands::TUse::Save) || !writer.Write(main.DataSet)) {
        Err(QStringLiteral("Transferdatei nicht geschrieben: %1").arg(QDir::toNativeSeparators(transfer)));
        return 1;
    }

    std::unique_ptr<TShowcaseOrderRows> orderRows;
    // Order rows exist only when the data set has a showcase; otherwise PrintTrack gets a null
    // pointer.
    if (const auto &order = main.DataSet.ShowCase)
        orderRows = std::make_unique<TShowcaseOrderRows>(*order);
    TPosterFileNames files(out.filePath(stem + QStringLiteral(".pdf")));
    files.Reserve(transfer);
    QJsonArray tracks;
    int rc = 0;
    // Tracks without trains get neither a poster nor an entry in "tracks".
    for (TOVTrack *track : main.DataSet.Tracks()) {
        if (track == main.DataSet.TrainStore() || track->Trains.IsEmpty())
            continue;
        bool renamed = false;
        // renamed is set when the track's own file name was already taken and For chose another
        // one, which the warning below reports.
        const QString pdf = files.For(track->No, &renamed);
        QJsonObject result = PrintTrack(main, station, *track, pdf, orderRows.get());
        if (renamed) {
            QJsonArray warnings = result[QStringLiteral("warnings")].toArray();
            warnings.prepend(QStringLiteral("Der Dateiname des Gleises \"%1\" ist schon vergeben, das Plakat geht nach %2")
                                 .arg(track->No, QFileInfo(pdf).fileName()));
            result[QStringLiteral("warnings")] = warnings;
        }
        if (!station.Earlier.isEmpty())
            result[QStringLiteral("reprint")] = reprint.value(track->No.trimmed(), true);
        // A failed track sets the exit code to 1, but the remaining tracks are still printed and
        // the JSON is still written.
        if (result.contains(QStringLiteral("error")))
            rc = 1;
        tracks.append(result);
    }
    const QJsonObject outcome{{"station", station.Name}, {"transfer", transfer}, {"tracks", tracks}};
    // Compact JSON is a single line, and the parent parses all of stdout as one document.
    std::fputs(QJsonDocument(outcome).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
    return rc;
}

// What the overview shows of one station.
struct TStationOutcome {
    bool Done = false;
    QJsonObject Result;   // the worker's JSON
    QStringList Messages; // why it failed
};

// Why a station's process failed, in German (Qt's own text is English).
QString ProcessFailure(QProcess::ProcessError error)
{
    switch (error) {
    case QProcess::FailedToStart: return QStringLiteral("der Prozess konnte nicht gestartet werden");
    case QProcess::Crashed: return QStringLiteral("der Prozess ist abgestürzt");
    case QProcess::Timedout: return QStringLiteral("der Prozess antwortet nicht");
    case QProcess::ReadError:
    case QProcess::WriteError: return QStringLiteral("die Verbindung zum Prozess ist gestört");
    case QProcess::UnknownError: break;
    }
    return QStringLiteral("unbekannter Fehler des Prozesses");
}

// Turns one finished child into a station outcome. Its stdout is parsed as the JSON result, and
// its stderr lines and every track's "error" become messages. Done requires a normal exit, code 0
// and a JSON object, so a station with one failed track (code 1) shows as failed with that track's
// error.
TStationOutcome Collect(QProcess &process, int exitCode, QProcess::ExitStatus status)
{
    TStationOutcome outcome;
    // Empty or broken output gives a null document whose object() is empty, so the track loop
    // below adds nothing.
    const QJsonDocument json = QJsonDocument::fromJson(process.readAllStandardOutput());
    outcome.Result = json.object();
    for (const QString &line : QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            outcome.Messages << line.trimmed();
    for (const QJsonValue &track : outcome.Result[QStringLiteral("tracks")].toArray())
        if (const QString error = track[QStringLiteral("error")].toString(); !error.isEmpty())
            outcome.Messages << error;
    outcome.Done = status == QProcess::NormalExit && exitCode == 0 && json.isObject();
    // When nothing explains the failure, a fallback is added: "Abbruch mit Code 3" for a normal
    // exit, or the German process error for a crash or a failed start.
    if (!outcome.Done && outcome.Messages.isEmpty())
        outcome.Messages << (status == QProcess::NormalExit
                                 ? QStringLiteral("Abbruch mit Code %1").arg(exitCode)
                                 : QStringLiteral("Abbruch: %1").arg(ProcessFailure(process.error())));
    return outcome;
}

QString Relative(const QDir &from, const QString &path)
{
    // Paths become relative to the overview's folder and are HTML-escaped, because they go into
    // attributes and cell text.
    return from.relativeFilePath(path).toHtmlEscaped();
}

// index.html: per station and track the poster, its sheets, the thumbnail
// and the warnings; a failed station with its message.
bool WriteOverview(const TBatchManifest &manifest, const QList<TStationOutcome> &outcomes)
{
    const QDir here = QFileInfo(manifest.Overview).absoluteDir();
    QString html = QStringLiteral(
        "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\"/>\n"
        "<title>Tavolex: Übersicht der Plakate</title>\n<style>\n"
        "body { font-family: sans-serif; }\ntable { border-collapse: collapse; }\n"
        "th, td { border: 1px solid #999; padding: 4px 8px; vertical-align: top; text-align: left; }\n"
        "tr.fehler td { background: #fdd; }\ntd.warnungen { color: #a40; }\n"
        "</style>\n</head>\n<body>\n<h1>Übersicht der Plakate</h1>\n<table id=\"plakate\">\n<thead>\n"
        "<tr><th>Bahnhof</th><th>Transferdatei</th><th>Gleis</th><th>Plakat</th><th>Blatt</th><th>Vorschau</th>"
        "<th>Warnungen</th><th>Neudruck</th></tr>\n</thead>\n<tbody>\n");
    // outcomes must be indexed like manifest.Stations; RunBatch sizes it to the station count.
    for (int i = 0; i < manifest.Stations.size(); ++i) {
        const TBatchStation &station = manifest.Stations[i];
        const TStationOutcome &outcome = outcomes[i];
        const QString name = station.Name.toHtmlEscaped();
        // A failed station gets a single row spanning the other seven columns. The messages are
        // escaped before the newlines become <br/>, so the inserted tags are not escaped
        // themselves.
        if (!outcome.Done) {
            html += QStringLiteral("<tr class=\"fehler\"><td>%1</td><td colspan=\"7\">%2</td></tr>\n")
                        .arg(name, outcome.Messages.join(QLatin1Char('\n')).toHtmlEscaped().replace(
                                       QLatin1Char('\n'), QStringLiteral("<br/>")));
            continue;
        }
        // A done station whose "tracks" array is empty adds no row at all.
        const QString transfer = outcome.Result[QStringLiteral("transfer")].toString();
        // The reprint flag comes from comparing with the earlier period.
        const QString earlier = station.Earlier.isEmpty()
            ? QString()
            : QStringLiteral(" data-alt=\"%1\"").arg(Relative(here, station.Earlier));
        for (const QJsonValue &value : outcome.Result[QStringLiteral("tracks")].toArray()) {
            const QJsonObject track = value.toObject();
            const QString pdf = track[QStringLiteral("pdf")].toString();
            const QString png = track[QStringLiteral("thumbnail")].toString();
            QStringList warnings;
            for (const QJsonValue &w : track[QStringLiteral("warnings")].toArray())
                warnings << w.toString().toHtmlEscaped();
            // The reprint cell is empty when the station had no earlier period, and "ja" or "nein"
            // otherwise.
            const QString reprint = !track.contains(QStringLiteral("reprint")) ? QString()
                : track[QStringLiteral("reprint")].toBool()                     ? QStringLiteral("ja")
                                                                                : QStringLiteral("nein");
            html += QStringLiteral("<tr><td>%1</td><td><a href=\"%2\">%3</a></td><td>%4</td>"
                                   "<td><a href=\"%5\">%6</a></td><td>%7</td><td>%8</td>"
                                   "<td class=\"warnungen\">%9</td><td class=\"neudruck\"%10>%11</td></tr>\n")
                        .arg(name, Relative(here, transfer), QFileInfo(transfer).fileName().toHtmlEscaped(),
                             track[QStringLiteral("track")].toString().toHtmlEscaped(), Relative(here, pdf),
                             QFileInfo(pdf).fileName().toHtmlEscaped(),
                             QString::number(track[QStringLiteral("sheets")].toInt()),
                             png.isEmpty() ? QString()
                                           : QStringLiteral("<img src=\"%1\" alt=\"Vorschau\"/>").arg(Relative(here, png)),
                             warnings.join(QStringLiteral("<br/>")), earlier, reprint);
        }
    }
    html += QStringLiteral("</tbody>\n</table>\n</body>\n</html>\n");
    // The overview's folder is created first, because the batch list may name an overview in a
    // folder that does not exist yet.
    if (!QDir().mkpath(here.absolutePath()))
        return false;
    TSaveFile file(manifest.Overview);
    const QByteArray bytes = html.toUtf8();
    // Short-circuiting means nothing is committed when opening fails or fewer bytes were written
    // than the page holds.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.CommitWhole();
}

// "12/40 Karlsruhe Hbf: 14 Plakate, 31 Blatt, 2 Warnungen"
QString ProgressLine(int done, int count, const QString &name, const TStationOutcome &outcome)
{
    // A failed station shows its messages joined by " / " instead of the counts.
    if (!outcome.Done)
        return QStringLiteral("%1/%2 %3: %4").arg(done).arg(count).arg(name, outcome.Messages.join(QStringLiteral(" / ")));
    int posters = 0, sheets = 0, warnings = 0;
    // Example: three tracks with 2, 4 and 1 sheets and one warning give "3 Plakate, 7 Blatt, 1
    // Warnungen".
    for (const QJsonValue &track : outcome.Result[QStringLiteral("tracks")].toArray()) {
        ++posters;
        sheets += track[QStringLiteral("sheets")].toInt();
        warnings += track[QStringLiteral("warnings")].toArray().size();
    }
    return QStringLiteral("%1/%2 %3: %4 Plakate, %5 Blatt, %6 Warnungen")
        .arg(done)
        .arg(count)
        .arg(name)
        .arg(posters)
        .arg(sheets)
        .arg(warnings);
}

int RunBatch(const TCliContext &cli, const TCommandLine &line)
{
    // By default one station runs per core; -j must be a whole number of at least 1, so "0" and
    // "x" are usage errors.
    int jobs = QThread::idealThreadCount();
    if (line.IsSet(QStringLiteral("j"))) {
        bool ok = false;
        jobs = line.Value(QStringLiteral("j")).toInt(&ok);
        if (!ok || jobs < 1)
            return line.UsageError(QStringLiteral("Ungültiger Wert für -j: %1").arg(line.Value(QStringLiteral("j"))));
    }
    const QString list = line.Arguments().first();
    TBatchManifest manifest;
    QString mistake;
    if (!ReadBatchManifest(list, &manifest, &mistake)) {
        Err(mistake);
        return 1;
    }
    // This is the child's mode: the list is read and checked again in every child, the name must
    // match exactly, and only that station runs here.
    if (line.IsSet(QStringLiteral("station"))) {
        const QString wanted = line.Value(QStringLiteral("station"));
        for (const TBatchStation &station : std::as_const(manifest.Stations))
            if (station.Name == wanted)
                return RunStation(cli, station);
        Err(QStringLiteral("Bahnhof nicht in der Stapelliste: %1").arg(wanted));
        return 1;
    }

    // Each station in a process of its own: a broken export ends only its
    // own station, and the stations share the cores.
    const QString program = QCoreApplication::applicationFilePath();
    // Children get the same configuration file through --config, so they read the same settings as
    // the parent.
    const QString config = cli.Main.IniFile().FileName();
    const int count = static_cast<int>(manifest.Stations.size());
    QList<TStationOutcome> outcomes(count);
    QEventLoop loop;
    int next = 0, running = 0, done = 0;
    // startMore fills free slots up to jobs, and each finish calls it again, so a new child starts
    // whenever one ends; it captures itself by reference for that call.
    std::function<void()> startMore = [&] {
        while (running < jobs && next < count) {
            const int index = next++;
            // Each process is owned by the loop and deleted with deleteLater once its outcome is
            // collected.
            auto *process = new QProcess(&loop);
            process->setProgram(program);
            process->setArguments({QStringLiteral("--config"), config, QStringLiteral("batch"), list,
                                   QStringLiteral("--station"), manifest.Stations[index].Name});
            // finish captures RunBatch's locals by reference; this works because every call
            // happens while this function is still running the loop.
            const auto finish = [&, process, index](int exitCode, QProcess::ExitStatus status) {
                outcomes[index] = Collect(*process, exitCode, status);
                Progress(ProgressLine(++done, count, manifest.Stations[index].Name, outcomes[index]));
                --running;
                process->deleteLater();
                startMore();
                if (done == count)
                    loop.quit();
            };
            QObject::connect(process, &QProcess::finished, &loop, finish);
            // A process that fails to start never emits finished, so FailedToStart is routed to
            // finish as a crash; Collect then names the start failure. Other errors are left to
            // the finished signal.
            QObject::connect(process, &QProcess::errorOccurred, &loop, [process, finish](QProcess::ProcessError e) {
                if (e == QProcess::FailedToStart)
                    finish(-1, QProcess::CrashExit);
            });
            ++running;
            process->start();
        }
    };
    startMore();
    // Children that fail to start can finish every station before the loop runs, and a quit()
    // called before exec() does not stop the later exec(), hence the check.
    if (done < count)
        loop.exec();

    // The overview is written even when stations failed, so their rows show the reasons.
    if (!WriteOverview(manifest, outcomes)) {
        Err(QStringLiteral("Übersicht nicht geschrieben: %1").arg(QDir::toNativeSeparators(manifest.Overview)));
        return 1;
    }
    int failed = 0;
    for (const TStationOutcome &outcome : std::as_const(outcomes))
        failed += !outcome.Done;
    // The exit code is 1 when any station failed, after all stations have run.
    return failed ? 1 : 0;
}

} // namespace

const TCliCommand &BatchCommand()
{
    // The command is built once on first use; "station" is the mode RunBatch starts its children
    // in.
    static const TCliCommand command{
        QStringLiteral("batch"),
        {QStringLiteral("LISTE [-j N]")},
        QStringLiteral("druckt für jeden Bahnhof der Stapelliste LISTE jedes Gleis als PDF und\n"
                       "schreibt seine Transferdatei, dazu eine Übersicht index.html; jeder Bahnhof\n"
                       "in einem eigenen Prozess, ein Fortschritt je Bahnhof auf stderr; Code 1,\n"
                       "wenn ein Bahnhof scheitert"),
        {QStringLiteral("LISTE")},
        {QCommandLineOption(QStringLiteral("j"),
                            QStringLiteral("so viele Bahnhöfe zugleich (Standard: die Zahl der Prozessorkerne)"),
                            QStringLiteral("N")),
         QCommandLineOption(QStringLiteral("station"),
                            QStringLiteral("bearbeitet nur den Bahnhof NAME in diesem Prozess und schreibt das\n"
                                           "Ergebnis als JSON auf stdout (so startet der Stapel seine Prozesse)"),
                            QStringLiteral("NAME"))},
        {},
        RunBatch};
    return command;
}
