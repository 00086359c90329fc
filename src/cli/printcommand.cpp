/*
 * Runs the "print" command: it checks the options, fills a print selection from the defaults and
 * the rule options, loads and lays out the data file, and picks the tracks to print. For each
 * track (or one collective run) it runs the print job. Each sheet is preflighted and then streamed
 * into a PDF, which is turned into a CMYK print shop file afterwards when asked. A summary goes to
 * stdout; errors and warnings go to stderr. The display list, if asked for, is collected across
 * the runs and written once at the end. With --banner the whole command is handed to the poster
 * route instead. The helpers above the command are shared with other commands.
 */
#include "printcommand.h"

#include "commandline.h"
#include "posterroutecommand.h"

#include "model/directmove.h"
#include "model/objectlayout.h"
#include "model/ovmain.h"
#include "model/savefile.h"
#include "print/cmykpdf.h"
#include "print/posterpdfname.h"
#include "print/printedcolors.h"
#include "print/posterprint.h"
#include "print/printformparts.h"
#include "print/printselection.h"
#include "print/report/reportpainter.h"
#include "print/preflight.h"
#include "transfer/xmldata.h"
#include "model/runfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// A number written with "." or ",".
bool ParseNumber(const QString &text, double *value)
{
    // Commas become points, so "12,5" reads as 12.5; `value` is written even when the text is
    // rejected.
    bool ok = false;
    *value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    // Only a finite number above zero passes, so "0", "-3" and "inf" fail even though they
    // convert.
    return ok && std::isfinite(*value) && *value > 0;
}

// "PDF nicht geschrieben: out.pdf (File too large). ..." on one line.
QString NotWrittenMessage(const QString &what, const QString &path, const QString &reason)
{
    // simplified() folds line breaks of a system message into single spaces; an empty reason
    // leaves out the parenthesis altogether.
    const QString why = reason.simplified();
    return QStringLiteral("%1 nicht geschrieben: %2%3. Eine vorhandene Datei dieses Namens bleibt unverändert.")
        .arg(what, QDir::toNativeSeparators(path), why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why));
}

QString BadValue(const QString &option, const QString &value)
{
    // The value is quoted as given, untrimmed, so the user sees exactly what was rejected.
    return QStringLiteral("Ungültiger Wert für --%1: %2").arg(option, value);
}

} // namespace

bool WritePrintShopFile(const TPrintShopSettings &settings, const QString &rgbPdf, const QString &out,
                        const QString &title, QString *error)
{
    // The outcome's error is copied whether or not the conversion succeeded; callers only read it
    // on failure.
    const TCmykOutcome written = ConvertPdfToCmyk(rgbPdf, out, settings, title);
    *error = written.Error;
    // Unconfigured colours are reported even when the file was written, since the conversion still
    // produced a value for them.
    for (const TColor color : written.Unconfigured)
        std::fprintf(stderr, "Warnung: Farbe ohne CMYK-Wert der Konfiguration, umgerechnet: %s\n",
                     ColorName(color).toUtf8().constData());
    return written.Ok;
}

// Stops at the first malformed option; options read before it are already stored in `selection`,
// which is then not used.
QString ReadPrintRuleOptions(const TCommandLine &line, TPrintSelection &selection)
{
    if (const QString legendLanguage = line.Value(QStringLiteral("legende")); !legendLanguage.isEmpty()) {
        // The legend languages as the print options list them, counted from 1.
        bool ok = false;
        // "--legende 2" gives rbLanguage 1; "0", "5" and "de" are rejected.
        const int language = legendLanguage.toInt(&ok);
        if (!ok || language < 1 || language > 4)
            return BadValue(QStringLiteral("legende"), legendLanguage);
        selection.rbLanguage = language - 1;
    }
    // IsSet rather than an empty value decides, so "--rows ''" is reported as malformed instead of
    // being ignored.
    if (line.IsSet(QStringLiteral("rows"))) {
        const QString rows = line.Value(QStringLiteral("rows"));
        bool ok = false;
        const int n = rows.trimmed().toInt(&ok);
        if (!ok || n < 1 || n > 99) // the field holds two digits
            return BadValue(QStringLiteral("rows"), rows);
        // Both the dialog's text field and the number are set, so they agree however the print
        // reads them.
        selection.eMaxRows = QString::number(n);
        selection.MaxRows = n;
    }
    if (line.IsSet(QStringLiteral("sheet"))) {
        const QString sheet = line.Value(QStringLiteral("sheet"));
        // "1050X1380" splits as well as "1050x1380"; "1050x" or "1x2x3" do not give two numbers
        // and are rejected.
        const QStringList parts = sheet.split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
        double width = 0, height = 0;
        if (parts.size() != 2 || !ParseNumber(parts[0], &width) || !ParseNumber(parts[1], &height))
            return BadValue(QStringLiteral("sheet"), sheet);
        // The fields as the dialog holds them, in the program's number format.
        selection.eBreite = QLocale().toString(width, 'g', 10);
        selection.eHoehe = QLocale().toString(height, 'g', 10);
    }
    // ParseNumber writes FixedScale even for a rejected value, but the error return means that
    // selection is not used.
    if (line.IsSet(QStringLiteral("scale")) && !ParseNumber(line.Value(QStringLiteral("scale")), &selection.FixedScale))
        return BadValue(QStringLiteral("scale"), line.Value(QStringLiteral("scale")));
    // Assigned in every case, so leaving out the option turns trimming off whatever the defaults
    // held.
    selection.cbTrimToContent = line.IsSet(QStringLiteral("trim-to-content"));
    return QString();
}

void AddCollectiveRows(const QStringList &tracks, TCollectiveRowList *rows)
{
    // The "Gleis " prefix is only cut with that exact spelling and one space: "Gleis 5" gives "5",
    // "gleis 5" stays as it is.
    for (QString gleis : tracks) {
        if (gleis.startsWith(QLatin1String("Gleis ")))
            gleis = gleis.mid(6);
        rows->Rows.append({gleis, true});
    }
}

// Each object's length (one or two columns) and the halves of two-colour
// wagons, which the drawings follow, by the same rule the grid lays them out.
bool LoadPrintData(TOVMain &main, const QString &path, bool byMarks)
{
    // Nothing else happens when loading fails; the caller only gets false.
    if (!LoadDataSetFile(main, path))
        return false;
    // The trains are moved before the layout so that each train is laid out on the track it
    // finally stands on.
    if (byMarks)
        MoveTrainsByImportMarks(main.DataSet);
    // Every track is laid out, the train store included, since the print may draw any of them.
    for (TOVTrack *track : main.DataSet.Tracks())
        for (TOVTrain *train : track->Trains)
            LayOutTrainObjects(*train);
    return true;
}

QCommandLineOption ByMarksOption()
{
    return QCommandLineOption(QStringLiteral("by-marks"),
                              QStringLiteral("verteilt die Züge zuerst nach ihrer Gleismarke aus dem Export auf\n"
                                             "die Gleise, wie \"Züge direkt auf Gleis verschieben\""));
}

namespace {

int RunPrintCommand(const TCliContext &cli, const TCommandLine &line)
{
    // Trimmed here, so "--standort ' '" counts as given but empty and is rejected below.
    const QString standort = line.Value(QStringLiteral("standort")).trimmed();
    // The banner route is chosen before any other option is checked, so that route checks the rest
    // itself; only --standort is refused here.
    if (line.IsSet(QStringLiteral("banner"))) {
        if (!standort.isEmpty())
            return line.UsageError(QStringLiteral("Die Option --standort gilt nicht mit --banner."));
        return RunPosterRoute(cli, line);
    }
    // A section letter, then optionally an offset in mm ("C", "C+12,5").
    const QString location = TOVTrack::StandortOf(standort);
    if (line.IsSet(QStringLiteral("standort")) && location.isEmpty())
        return line.UsageError(BadValue(QStringLiteral("standort"), standort));
    TOVMain &main = cli.Main;
    const QString trackName = line.Value(QStringLiteral("track"));
    const QString pdfPath = line.Value(QStringLiteral("pdf"));
    const QString listPath = line.Value(QStringLiteral("display-list"));
    const bool all = line.IsSet(QStringLiteral("all"));
    const bool collective = line.IsSet(QStringLiteral("collective"));
    const bool cmyk = line.IsSet(QStringLiteral("cmyk"));
    // Warnings are always shown; with --preflight they also fail the command.
    const bool preflight = line.IsSet(QStringLiteral("preflight"));
    TCollectiveRowList namedRows;
    AddCollectiveRows(line.Values(QStringLiteral("collective-track")), &namedRows);
    TPrintSelection selection;
    // The defaults, rows per sheet from MaxTrainsPerPrint among them, are set first so that the
    // rule options below override only what they name.
    selection.FormShow(main.Settings.MaxTrainsPerPrint);
    if (const QString mistake = ReadPrintRuleOptions(line, selection); !mistake.isEmpty())
        return line.UsageError(mistake);
    if (line.IsSet(QStringLiteral("ps")))
        return line.UsageError(QStringLiteral("Die Option --ps gilt nur mit --banner."));
    if (pdfPath.isEmpty())
        return line.UsageError(QStringLiteral("Die Option --pdf fehlt."));
    // Exactly one of the three selectors: "--all --track 3" and no selector at all are both
    // refused.
    if (int(all) + int(collective) + int(!trackName.isEmpty()) != 1)
        return line.UsageError(
            QStringLiteral("Genau eine der Optionen --track, --all und --collective ist anzugeben."));
    if (!namedRows.Rows.isEmpty() && !collective)
        return line.UsageError(QStringLiteral("Die Option --collective-track gilt nur mit --collective."));
    const QString path = line.Arguments().first();
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "Fehler: Datei nicht gefunden: %s\n", path.toUtf8().constData());
        return 1;
    }
    if (!LoadPrintData(main, path, line.IsSet(QStringLiteral("by-marks"))))
        return 1;

    // The showcase order gives the head's validity period and, unless tracks
    // are named, the tracks of the collective poster.
    std::unique_ptr<TShowcaseOrderRows> orderRows;
    // Without an order in the file, orderRows stays null and the context gets no rows unless
    // tracks are named.
    if (const auto &order = main.DataSet.ShowCase)
        orderRows = std::make_unique<TShowcaseOrderRows>(*order);
    TPrintContext context;
    // Tracks named with --collective-track replace the order's tracks; outside a collective print
    // the order rows are kept for the head's period.
    context.Rows =
        collective && !namedRows.Rows.isEmpty() ? static_cast<const TShowcaseRows *>(&namedRows) : orderRows.get();
    selection.SammelTvx = collective;

    QList<TOVTrack *> tracks;
    if (collective) {
        // A collective print is one run with a null track, which later sets HasActiveTab false and
        // leaves the caption empty.
        tracks.append(nullptr);
    } else {
        for (TOVTrack *track : main.DataSet.Tracks()) {
            // The train store is never a poster of its own.
            if (track == main.DataSet.TrainStore())
                continue;
            // Every track with trains: one the distribution emptied makes no poster.
            if ((all && !track->Trains.IsEmpty()) || (!all && track->No.trimmed() == trackName.trimmed()))
                tracks.append(track);
        }
        // An empty list ends the command with exit code 1 before anything is written.
        if (tracks.isEmpty()) {
            std::fprintf(stderr, "Fehler: Gleis nicht gefunden: %s\n", trackName.toUtf8().constData());
            return 1;
        }
    }
    // The location is given for what this command prints; the file keeps its own.
    if (line.IsSet(QStringLiteral("standort")))
        for (TOVTrack *track : main.DataSet.Tracks())
            if (collective || tracks.contains(track))
                track->Standort = location;
    // The print shop configuration is only read with --cmyk; otherwise default settings are passed
    // along unused.
    const TPrintShopSettings printShop =
        cmyk ? TPrintShopSettings::FromConfiguration(main.IniFile()) : TPrintShopSettings();
    // The colours the print can produce, which the preflight checks each sheet against.
    const TPrintedColors printed(main.IniFile());
    QJsonArray lists;
    int rc = 0;
    // With --all, For derives each track's file from pdfPath and reports through `renamed` when it
    // picked another name; the display list's path is reserved with it first.
    TPosterFileNames files(pdfPath);
    if (!listPath.isEmpty())
        files.Reserve(listPath);
    for (TOVTrack *track : tracks) {
        bool renamed = false;
        const QString out = all ? files.For(track->No, &renamed) : pdfPath;
        if (renamed)
            std::fprintf(stderr, "Warnung: Der Dateiname des Gleises \"%s\" ist schon vergeben, das Plakat geht nach %s\n",
                         track->No.toUtf8().constData(), QDir::toNativeSeparators(out).toUtf8().constData());
        context.HasActiveTab = track != nullptr;
        context.ActiveCaption = track ? track->No : QString();
        // A fresh copy per track, so every run starts from the same parsed options.
        TPrintSelection run = selection;
        TPrintJob job;
        // Each sheet goes to the file and the checks as soon as it is laid
        // out, so a long poster holds one sheet at a time; only the display
        // list, when asked for, keeps them all.
        QTemporaryDir spool(RunFolderTemplate());
        // With --cmyk the sheets go to an RGB file in the spool folder first, and only the
        // conversion writes `out`.
        const QString pdfOut = cmyk ? spool.filePath(QStringLiteral("rgb.pdf")) : out;
        std::unique_ptr<TPdfSheetWriter> pdf;
        QStringList warnings, refusals;
        QList<TDisplaySheet> kept;
        int sheetIndex = 0;
        // The print shop file finds each colour's process colour by the
        // stand-in it was painted with.
        const auto toPdf = SheetsToPdf(job, pdfOut, pdf, cmyk ? printShop.Painting() : TInkColors());
        // The checks run before the sheet is written, and sheetIndex advances once per sheet, so
        // the messages number sheets from 0 in print order.
        job.SheetDone = [&](TDisplaySheet &sheet) {
            warnings += PreflightSheet(sheet, sheetIndex, TMm(job.SheetWidth), TMm(job.SheetHeight), &printed);
            refusals += PreflightRefusals(sheet, sheetIndex++);
            if (!listPath.isEmpty())
                kept.append(sheet);
            // A sheet that would say something false ends the print.
            return refusals.isEmpty() && toPdf(sheet);
        };
        // RunPrint returns false when SheetDone refuses a sheet, among other failures.
        bool ok = RunPrint(main, run, context, false, &job);
        QString error;
        // A file that failed on the way says why; one whose print failed
        // otherwise is dropped.
        if (pdf && (ok || pdf->Failed()))
            ok = pdf->Finish(&error) && ok;
        QStringList names;
        // The tracks the job really printed, several for a collective poster, give the summary's
        // names and the CMYK file's title.
        for (const TOVTrack *printed : std::as_const(job.Tracks))
            names.append(printed->No);
        // The conversion reads the finished RGB file, so it must come after Finish.
        if (ok && cmyk)
            ok = WritePrintShopFile(printShop, pdfOut, out, names.join(QStringLiteral(", ")), &error);
        if (ok) {
            // The trains the sheets really hold: grown rows leave room for fewer.
            const auto [fewest, most] = job.SheetRows.isEmpty()
                ? std::pair(job.RowsPerSheet, job.RowsPerSheet)
                : std::pair(*std::min_element(job.SheetRows.cbegin(), job.SheetRows.cend()),
                            *std::max_element(job.SheetRows.cbegin(), job.SheetRows.cend()));
            const QString perSheet = fewest == most ? QString::number(most)
                                                    : QStringLiteral("%1 bis %2").arg(fewest).arg(most);
            // The scale is shown with two decimals, for example "87.50 %".
            std::printf("%s: %d Blatt, %s Züge je Blatt, Maßstab %s %% -> %s\n",
                        names.join(QStringLiteral(", ")).toUtf8().constData(), job.SheetCount,
                        perSheet.toUtf8().constData(), QString::number(job.Scale, 'f', 2).toUtf8().constData(),
                        out.toUtf8().constData());
            // Where the head's period came from, so a missing one is noticed.
            const QString period = PrintFormParts::ValidityCaption(job.Validity.From, job.Validity.To);
            // An empty period is shown as "-" so that the source text still explains where it
            // should have come from.
            std::printf("Gültigkeit: %s (%s)\n", (period.isEmpty() ? QStringLiteral("-") : period).toUtf8().constData(),
                        ValiditySourceText(job.Validity.Source).toUtf8().constData());
        } else {
            // The message also tells the user that a file already present at `out` stays as it
            // was.
            std::fprintf(stderr, "Fehler: %s\n", NotWrittenMessage(QStringLiteral("PDF"), out, error).toUtf8().constData());
            rc = 1;
        }
        // Refusals are printed after the outcome line, one per refused sheet.
        for (const QString &refusal : std::as_const(refusals))
            std::fprintf(stderr, "Fehler: %s\n", refusal.toUtf8().constData());
        // The same warning raised on several sheets is printed once.
        warnings.removeDuplicates();
        for (const QString &warning : std::as_const(warnings))
            std::fprintf(stderr, "Warnung: %s\n", warning.toUtf8().constData());
        // Warnings make the exit code 1 only with --preflight; the PDF has already been written by
        // then.
        if (preflight && !warnings.isEmpty())
            rc = 1;
        // The list is built even when the print failed; `kept` holds only the sheets that reached
        // SheetDone.
        if (!listPath.isEmpty()) {
            TDisplayList sheets = job.Sheets;
            sheets.Sheets = std::move(kept);
            QJsonObject list = sheets.ToJson();
            list[QStringLiteral("track")] = names.join(QStringLiteral(", "));
            list[QStringLiteral("scale")] = job.Scale;
            lists.append(list);
        }
    }
    if (!listPath.isEmpty()) {
        TSaveFile file(listPath);
        // With --all the lists are wrapped as {"tracks": [...]}; otherwise the first list is
        // written as a bare object.
        const QByteArray json = QJsonDocument(all ? QJsonObject{{"tracks", lists}} : lists.first().toObject())
                                    .toJson(QJsonDocument::Indented);
        // A failed open, a short write and a failed commit are all reported the same way and end
        // the command with exit code 1, whatever rc held.
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.CommitWhole()) {
            std::fprintf(
                stderr, "Fehler: %s\n",
                NotWrittenMessage(QStringLiteral("Anzeigeliste"), listPath, file.errorString()).toUtf8().constData());
            return 1;
        }
    }
    // 1 when any track failed or, with --preflight, warned; 0 otherwise.
    return rc;
}

} // namespace

const TCliCommand &PrintCommand()
{
    // Built once on first call and shared by reference; the handler RunPrintCommand is called with
    // the parsed line.
    static const TCliCommand command{
        QStringLiteral("print"),
        {QStringLiteral("DATEI (--track NAME | --all | --collective) --pdf AUS.pdf [OPTIONEN]"),
         QStringLiteral("DATEI (--track NAME | --collective) --banner BANNER.eps --pdf AUS.pdf [OPTIONEN]")},
        QStringLiteral("druckt den Wagenreihungsplan des Gleises NAME als PDF; mit --all jedes\n"
                       "Gleis nach AUS-<Gleis>.pdf; Züge je Blatt (MaxTrainsPerPrint), Blattgröße\n"
                       "1050x1380 mm und Maßstab wie in den Druckoptionen; mit --banner über\n"
                       "PostScript mit dem Werbebanner auf jedem Blatt"),
        {QStringLiteral("DATEI")},
        {
            QCommandLineOption(QStringLiteral("track"), QStringLiteral("das Gleis NAME"), QStringLiteral("NAME")),
            QCommandLineOption(QStringLiteral("all"), QStringLiteral("jedes Gleis mit Zügen nach AUS-<Gleis>.pdf")),
            ByMarksOption(),
            QCommandLineOption(QStringLiteral("collective"),
                               QStringLiteral("die Gleise, die die Vitrinenangabe für den Sammel-TAVO vorsieht")),
            QCommandLineOption(QStringLiteral("collective-track"),
                               QStringLiteral("im Sammel-TAVO das Gleis \"Gleis N\" statt der Gleise der\n"
                                              "Vitrinenangabe; je Gleis einmal"),
                               QStringLiteral("N")),
            QCommandLineOption(QStringLiteral("pdf"), QStringLiteral("das PDF, das geschrieben wird"),
                               QStringLiteral("AUS.pdf")),
            QCommandLineOption(QStringLiteral("display-list"),
                               QStringLiteral("schreibt zusätzlich die Anzeigeliste (je Blatt: Elemente mit Art,\n"
                                              "Text, Schrift, Farbe und Rechteck in mm) als JSON"),
                               QStringLiteral("AUS.json")),
            QCommandLineOption(QStringLiteral("legende"),
                               QStringLiteral("die Sprachen der Legende: 1 deutsch (Standard), 2 mit Englisch,\n"
                                              "3 mit Französisch, 4 mit Englisch und Französisch"),
                               QStringLiteral("1|2|3|4")),
            QCommandLineOption(QStringLiteral("standort"),
                               QStringLiteral("wo das Plakat hängt: Abschnitt, wahlweise mit Versatz in mm\n"
                                              "(C, C+12,5); die Nadel steht auf dem Abschnittsbalken"),
                               QStringLiteral("ABSCHNITT")),
            QCommandLineOption(QStringLiteral("rows"), QStringLiteral("Züge je Blatt statt MaxTrainsPerPrint"),
                               QStringLiteral("N")),
            QCommandLineOption(QStringLiteral("sheet"), QStringLiteral("Blattgröße in mm statt 1050x1380"),
                               QStringLiteral("BREITExHOEHE")),
            QCommandLineOption(QStringLiteral("scale"), QStringLiteral("Maßstab statt des berechneten"),
                               QStringLiteral("PROZENT")),
            QCommandLineOption(QStringLiteral("trim-to-content"),
                               QStringLiteral("kürzt das Blatt eines Gleises, dessen Züge weniger als die\n"
                                              "halbe Höhe füllen, bis unter die Legende")),
            QCommandLineOption(QStringLiteral("cmyk"),
                               QStringLiteral("schreibt das PDF für die Druckerei (PDF/X-3, CMYK-Farben der\n"
                                              "Konfiguration)")),
            QCommandLineOption(QStringLiteral("preflight"),
                               QStringLiteral("endet mit Code 1, wenn die Prüfung vor dem Druck warnt")),
            QCommandLineOption(QStringLiteral("banner"), QStringLiteral("fügt das Werbebanner ein"),
                               QStringLiteral("BANNER.eps")),
            QCommandLineOption(QStringLiteral("ps"),
                               QStringLiteral("schreibt mit --banner auch das PostScript mit dem Banner"),
                               QStringLiteral("AUS.ps")),
        },
        {QStringLiteral("collective-track")},
        RunPrintCommand};
    return command;
}
