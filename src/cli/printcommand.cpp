#include "printcommand.h"

#include "commandline.h"
#include "posterroutecommand.h"

#include "model/objectlayout.h"
#include "model/ovmain.h"
#include "model/savefile.h"
#include "print/cmykpdf.h"
#include "print/posterprint.h"
#include "print/printselection.h"
#include "print/report/reportpainter.h"
#include "print/preflight.h"
#include "transfer/xmldata.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// "AUS.pdf" and track "Gleis 1" give "AUS-Gleis_1.pdf".
QString PerTrackPath(const QString &path, const QString &track)
{
    QString name = track.trimmed();
    name.replace(QRegularExpression(QStringLiteral("[^\\w.-]+")), QStringLiteral("_"));
    const QFileInfo info(path);
    const QString base =
        info.completeSuffix().isEmpty() ? info.filePath() : info.filePath().chopped(info.completeSuffix().size() + 1);
    return base + QLatin1Char('-') + name
        + (info.completeSuffix().isEmpty() ? QString() : QLatin1Char('.') + info.completeSuffix());
}

// A number written with "." or ",".
bool ParseNumber(const QString &text, double *value)
{
    bool ok = false;
    *value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
    return ok && std::isfinite(*value) && *value > 0;
}

// "PDF nicht geschrieben: out.pdf (File too large). ..." on one line.
QString NotWrittenMessage(const QString &what, const QString &path, const QString &reason)
{
    const QString why = reason.simplified();
    return QStringLiteral("%1 nicht geschrieben: %2%3. Eine vorhandene Datei dieses Namens bleibt unverändert.")
        .arg(what, QDir::toNativeSeparators(path), why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(why));
}

QString BadValue(const QString &option, const QString &value)
{
    return QStringLiteral("Ungültiger Wert für --%1: %2").arg(option, value);
}

} // namespace

QString ReadPrintRuleOptions(const TCommandLine &line, TPrintSelection &selection)
{
    if (line.IsSet(QStringLiteral("rows"))) {
        const QString rows = line.Value(QStringLiteral("rows"));
        bool ok = false;
        const int n = rows.trimmed().toInt(&ok);
        if (!ok || n < 1 || n > 99) // the field holds two digits
            return BadValue(QStringLiteral("rows"), rows);
        selection.eMaxRows = QString::number(n);
        selection.MaxRows = n;
    }
    if (line.IsSet(QStringLiteral("sheet"))) {
        const QString sheet = line.Value(QStringLiteral("sheet"));
        const QStringList parts = sheet.split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
        double width = 0, height = 0;
        if (parts.size() != 2 || !ParseNumber(parts[0], &width) || !ParseNumber(parts[1], &height))
            return BadValue(QStringLiteral("sheet"), sheet);
        // The fields as the dialog holds them, in the program's number format.
        selection.eBreite = QLocale().toString(width, 'g', 10);
        selection.eHoehe = QLocale().toString(height, 'g', 10);
    }
    if (line.IsSet(QStringLiteral("scale")) && !ParseNumber(line.Value(QStringLiteral("scale")), &selection.FixedScale))
        return BadValue(QStringLiteral("scale"), line.Value(QStringLiteral("scale")));
    return QString();
}

void AddCollectiveRows(const QStringList &tracks, TCollectiveRowList *rows)
{
    for (QString gleis : tracks) {
        if (gleis.startsWith(QLatin1String("Gleis ")))
            gleis = gleis.mid(6);
        rows->Rows.append({gleis, true});
    }
}

// Each object's length (one or two columns) and the halves of two-colour
// wagons, which the drawings follow, by the same rule the grid lays them out.
bool LoadPrintData(TOVMain &main, const QString &path)
{
    if (!LoadDataSetFile(main, path))
        return false;
    for (TOVTrack *track : main.DataSet.Tracks())
        for (TOVTrain *train : track->Trains)
            LayOutTrainObjects(*train);
    return true;
}

namespace {

int RunPrintCommand(const TCliContext &cli, const TCommandLine &line)
{
    const QString standort = line.Value(QStringLiteral("standort")).trimmed();
    if (line.IsSet(QStringLiteral("banner"))) {
        if (!standort.isEmpty())
            return line.UsageError(QStringLiteral("Die Option --standort gilt nicht mit --banner."));
        return RunPosterRoute(cli, line);
    }
    // A section letter, then optionally an offset in mm ("C", "C+12,5").
    static const QRegularExpression standortForm(QStringLiteral("^[A-Za-z]([+-]?\\d+([.,]\\d+)?)?$"));
    if (line.IsSet(QStringLiteral("standort")) && !standortForm.match(standort).hasMatch())
        return line.UsageError(BadValue(QStringLiteral("standort"), standort));
    TOVMain &main = cli.Main;
    const QString trackName = line.Value(QStringLiteral("track"));
    const QString pdfPath = line.Value(QStringLiteral("pdf"));
    const QString listPath = line.Value(QStringLiteral("display-list"));
    const QString legendLanguage = line.Value(QStringLiteral("legende"));
    const bool all = line.IsSet(QStringLiteral("all"));
    const bool collective = line.IsSet(QStringLiteral("collective"));
    const bool cmyk = line.IsSet(QStringLiteral("cmyk"));
    // Warnings are always shown; with --preflight they also fail the command.
    const bool preflight = line.IsSet(QStringLiteral("preflight"));
    TCollectiveRowList namedRows;
    AddCollectiveRows(line.Values(QStringLiteral("collective-track")), &namedRows);
    TPrintSelection selection;
    selection.FormShow(main.Settings.MaxTrainsPerPrint);
    if (const QString mistake = ReadPrintRuleOptions(line, selection); !mistake.isEmpty())
        return line.UsageError(mistake);
    if (line.IsSet(QStringLiteral("ps")))
        return line.UsageError(QStringLiteral("Die Option --ps gilt nur mit --banner."));
    if (pdfPath.isEmpty())
        return line.UsageError(QStringLiteral("Die Option --pdf fehlt."));
    if (int(all) + int(collective) + int(!trackName.isEmpty()) != 1)
        return line.UsageError(
            QStringLiteral("Genau eine der Optionen --track, --all und --collective ist anzugeben."));
    if (!namedRows.Rows.isEmpty() && !collective)
        return line.UsageError(QStringLiteral("Die Option --collective-track gilt nur mit --collective."));
    if (!legendLanguage.isEmpty()) {
        // The legend languages as the print options list them, counted from 1.
        bool ok = false;
        const int language = legendLanguage.toInt(&ok);
        if (!ok || language < 1 || language > 4)
            return line.UsageError(BadValue(QStringLiteral("legende"), legendLanguage));
        selection.rbLanguage = language - 1;
    }
    const QString path = line.Arguments().first();
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "Datei nicht gefunden: %s\n", path.toUtf8().constData());
        return 1;
    }
    if (!LoadPrintData(main, path))
        return 1;

    // The showcase order gives the head's validity period and, unless tracks
    // are named, the tracks of the collective poster.
    std::unique_ptr<TShowcaseOrderRows> orderRows;
    if (const auto &order = main.DataSet.ShowCase)
        orderRows = std::make_unique<TShowcaseOrderRows>(*order);
    TPrintContext context;
    context.Rows =
        collective && !namedRows.Rows.isEmpty() ? static_cast<const TShowcaseRows *>(&namedRows) : orderRows.get();
    selection.SammelTvx = collective;

    QList<TOVTrack *> tracks;
    if (collective) {
        tracks.append(nullptr);
    } else {
        for (TOVTrack *track : main.DataSet.Tracks()) {
            if (track == main.DataSet.TrainStore())
                continue;
            if (all || track->No.trimmed() == trackName.trimmed())
                tracks.append(track);
        }
        if (tracks.isEmpty()) {
            std::fprintf(stderr, "Gleis nicht gefunden: %s\n", trackName.toUtf8().constData());
            return 1;
        }
    }
    // The location is given for what this command prints; the file keeps its own.
    if (line.IsSet(QStringLiteral("standort")))
        for (TOVTrack *track : main.DataSet.Tracks())
            if (collective || tracks.contains(track))
                track->Standort = standort;
    const TCmykPalette palette = cmyk ? TCmykPalette::FromConfiguration(main.IniFile()) : TCmykPalette();
    QJsonArray lists;
    int rc = 0;
    for (TOVTrack *track : tracks) {
        const QString out = all ? PerTrackPath(pdfPath, track->No) : pdfPath;
        context.HasActiveTab = track != nullptr;
        context.ActiveCaption = track ? track->No : QString();
        TPrintSelection run = selection;
        TPrintJob job;
        // Each sheet goes to the file and the checks as soon as it is laid
        // out, so a long poster holds one sheet at a time; only the display
        // list, when asked for, keeps them all.
        QTemporaryDir spool;
        const QString pdfOut = cmyk ? spool.filePath(QStringLiteral("rgb.pdf")) : out;
        std::unique_ptr<TPdfSheetWriter> pdf;
        QStringList warnings, refusals;
        QList<TDisplaySheet> kept;
        int sheetIndex = 0;
        const auto toPdf = SheetsToPdf(job, pdfOut, pdf);
        job.SheetDone = [&](TDisplaySheet &sheet) {
            warnings += PreflightSheet(sheet, sheetIndex, TMm(job.SheetWidth), TMm(job.SheetHeight));
            refusals += PreflightRefusals(sheet, sheetIndex++);
            if (!listPath.isEmpty())
                kept.append(sheet);
            // A sheet that would say something false ends the print.
            return refusals.isEmpty() && toPdf(sheet);
        };
        bool ok = RunPrint(main, run, context, false, &job);
        QString error;
        // A file that failed on the way says why; one whose print failed
        // otherwise is dropped.
        if (pdf && (ok || pdf->Failed()))
            ok = pdf->Finish(&error) && ok;
        QStringList names;
        for (const TOVTrack *printed : std::as_const(job.Tracks))
            names.append(printed->No);
        if (ok && cmyk) {
            const TCmykOutcome written =
                ConvertPdfToCmyk(pdfOut, out, palette, CmykOutputProfile(), names.join(QStringLiteral(", ")));
            ok = written.Ok;
            error = written.Error;
            for (const TColor color : written.Unconfigured)
                std::fprintf(stderr, "Farbe ohne CMYK-Wert der Konfiguration, umgerechnet: %s\n",
                             ColorName(color).toUtf8().constData());
        }
        if (ok) {
            std::printf("%s: %d Blatt, %d Züge je Blatt, Maßstab %s %% -> %s\n",
                        names.join(QStringLiteral(", ")).toUtf8().constData(), job.SheetCount, job.RowsPerSheet,
                        QString::number(job.Scale, 'f', 2).toUtf8().constData(), out.toUtf8().constData());
        } else {
            std::fprintf(stderr, "%s\n", NotWrittenMessage(QStringLiteral("PDF"), out, error).toUtf8().constData());
            rc = 1;
        }
        for (const QString &refusal : std::as_const(refusals))
            std::fprintf(stderr, "Fehler: %s\n", refusal.toUtf8().constData());
        warnings.removeDuplicates();
        for (const QString &warning : std::as_const(warnings))
            std::fprintf(stderr, "Warnung: %s\n", warning.toUtf8().constData());
        if (preflight && !warnings.isEmpty())
            rc = 1;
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
        const QByteArray json = QJsonDocument(all ? QJsonObject{{"tracks", lists}} : lists.first().toObject())
                                    .toJson(QJsonDocument::Indented);
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.CommitWhole()) {
            std::fprintf(
                stderr, "%s\n",
                NotWrittenMessage(QStringLiteral("Anzeigeliste"), listPath, file.errorString()).toUtf8().constData());
            return 1;
        }
    }
    return rc;
}

} // namespace

const TCliCommand &PrintCommand()
{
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
            QCommandLineOption(QStringLiteral("all"), QStringLiteral("jedes Gleis nach AUS-<Gleis>.pdf")),
            QCommandLineOption(QStringLiteral("collective"),
                               QStringLiteral("die Gleise, die die Vitrinenangabe für den Sammeltavolex vorsieht")),
            QCommandLineOption(QStringLiteral("collective-track"),
                               QStringLiteral("im Sammeltavolex das Gleis \"Gleis N\" statt der Gleise der\n"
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
