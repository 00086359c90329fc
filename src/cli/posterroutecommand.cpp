/*
 * Prints one track's poster, or the collective poster of a data file, to PDF. Without --banner,
 * RunPrint sends the sheets to a PDF writer. With --banner, RunEpsPrint takes the EPS route, which
 * can also keep a PostScript file. With --cmyk, the PDF is written into a temporary folder first,
 * and WritePrintShopFile turns it into the print shop file at the --pdf path. Options are checked
 * before the file is loaded. On success, the track names, the sheet count, the scale and the
 * output path are printed on stdout.
 */
#include "posterroutecommand.h"
#include "commandline.h"
#include "printcommand.h"

#include "model/dataset.h"
#include "model/showcase.h"
#include "model/ovmain.h"
#include "print/cmykpdf.h"
#include "print/ghostscript.h"
#include "print/printselection.h"
#include "print/report/reportpainter.h"
#include "model/runfolder.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// The rows of the collective poster as the command line names them, with
// the validity period of the file's showcase order.
class TRouteRows : public TCollectiveRowList {
public:
    // Both dates are empty when the file has no showcase order.
    QString OrderRangeFrom() const override { return Order ? Order->OrderRangeFrom : QString(); }
    QString OrderRangeTo() const override { return Order ? Order->OrderRangeTo : QString(); }
    const TOVShowCase *Order = nullptr;
};

} // namespace

int RunPosterRoute(const TCliContext &cli, const TCommandLine &line)
{
    TOVMain &main = cli.Main;
    // The window's other print options have no place on this route.
    for (const QString &other : {QStringLiteral("all"), QStringLiteral("display-list"), QStringLiteral("preflight")})
        if (line.IsSet(other))
            return line.UsageError(QStringLiteral("Die Option --%1 gilt nicht mit --banner.").arg(other));
    const QString trackName = line.Value(QStringLiteral("track"));
    const QString pdfPath = line.Value(QStringLiteral("pdf"));
    const QString banner = line.Value(QStringLiteral("banner"));
    const QString postScriptPath = line.Value(QStringLiteral("ps"));
    const bool collective = line.IsSet(QStringLiteral("collective"));
    const bool cmyk = line.IsSet(QStringLiteral("cmyk"));
    // "--collective-track 5" names a row for the track "Gleis 5"; without
    // one the showcase order's rows decide.
    TRouteRows rows;
    // Adds one row for each --collective-track value.
    AddCollectiveRows(line.Values(QStringLiteral("collective-track")), &rows);
    TPrintSelection selection;
    selection.FormShow(main.Settings.MaxTrainsPerPrint);
    // An empty text means that the rule options were read without fault.
    if (const QString mistake = ReadPrintRuleOptions(line, selection); !mistake.isEmpty())
        return line.UsageError(mistake);
    if (pdfPath.isEmpty())
        return line.UsageError(QStringLiteral("Die Option --pdf fehlt."));
    // Exactly one of the two options must be given. For example, "--collective --track 3" is an
    // error, and so is giving neither.
    if (collective == !trackName.isEmpty())
        return line.UsageError(QStringLiteral("Genau eine der Optionen --track und --collective ist anzugeben."));
    if (!postScriptPath.isEmpty() && banner.isEmpty())
        return line.UsageError(QStringLiteral("Die Option --ps gilt nur mit --banner."));
    const QString path = line.Arguments().first();
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "Fehler: Datei nicht gefunden: %s\n", path.toUtf8().constData());
        return 1;
    }
    // The "by-marks" flag is passed on to LoadPrintData.
    if (!LoadPrintData(main, path, line.IsSet(QStringLiteral("by-marks"))))
        return 1;

    selection.SammelTvx = collective;
    selection.eWerbung = banner;
    // Owned here because context.Rows may point at it while printing.
    std::unique_ptr<TShowcaseOrderRows> orderRows;
    if (const auto &order = main.DataSet.ShowCase)
        orderRows = std::make_unique<TShowcaseOrderRows>(*order);
    rows.Order = main.DataSet.ShowCase.get();
    TPrintContext context;
    context.HasActiveTab = !collective;
    context.ActiveCaption = trackName.trimmed();
    // Rows from the command line take precedence over the showcase order's rows. Without either,
    // Rows is null.
    context.Rows = rows.Rows.isEmpty() ? static_cast<const TShowcaseRows *>(orderRows.get()) : &rows;
    // The track is looked up by its trimmed name, and only for a single-track print.
    if (!collective && !main.DataSet.TrackByName(context.ActiveCaption)) {
        std::fprintf(stderr, "Fehler: Gleis nicht gefunden: %s\n", trackName.toUtf8().constData());
        return 1;
    }

    // The print shop file is made of the screen PDF, written aside first.
    QTemporaryDir spool(RunFolderTemplate());
    const QString written = cmyk ? spool.filePath(QStringLiteral("rgb.pdf")) : pdfPath;
    TPrintJob job;
    const TPrintShopSettings printShop =
        cmyk ? TPrintShopSettings::FromConfiguration(main.IniFile()) : TPrintShopSettings();
    if (banner.isEmpty()) {
        std::unique_ptr<TPdfSheetWriter> pdf;
        job.SheetDone = SheetsToPdf(job, written, pdf, cmyk ? printShop.Painting() : TInkColors());
        // If pdf is still null after printing, that also counts as nothing written.
        if (!RunPrint(main, selection, context, false, &job) || !pdf || !pdf->Finish()) {
            std::fprintf(stderr, "Fehler: PDF nicht geschrieben: %s\n", pdfPath.toUtf8().constData());
            return 1;
        }
    } else {
        // Only the PDF and, when asked for, the PostScript with the banner.
        TEpsFiles files = EpsFilesOf(main);
        // No separate PostScript files are kept, only the merged one at the --ps path, which may
        // be empty.
        files.PostScript.clear();
        files.Merged = postScriptPath;
        files.KeepPostScript = true;
        files.Pdf = written;
        // The print shop file finds each colour's process colour by the
        // stand-in it was painted with.
        if (cmyk)
            files.Colors = printShop.Painting();
        // Any outcome other than Done counts as a failure.
        if (RunEpsPrint(main, selection, context, files, nullptr, &job) != TEpsOutcome::Done) {
            std::fprintf(stderr, "Fehler: PDF nicht geschrieben: %s\n", pdfPath.toUtf8().constData());
            return 1;
        }
    }
    // These names label both the print shop file and the closing line.
    QStringList names;
    for (const TOVTrack *track : std::as_const(job.Tracks))
        names.append(track->No);
    QString error;
    if (cmyk && !WritePrintShopFile(printShop, written, pdfPath, names.join(QStringLiteral(", ")), &error)) {
        std::fprintf(stderr, "Fehler: PDF nicht geschrieben: %s (%s)\n", pdfPath.toUtf8().constData(),
                     error.toUtf8().constData());
        return 1;
    }
    // The scale is printed with two decimals, and "%%" prints a percent sign. For example: "5: 2
    // Blatt, Maßstab 87.50 % -> out.pdf".
    std::printf("%s: %lld Blatt, Maßstab %s %% -> %s\n", names.join(QStringLiteral(", ")).toUtf8().constData(),
                static_cast<long long>(job.SheetCount), QString::number(job.Scale, 'f', 2).toUtf8().constData(),
                pdfPath.toUtf8().constData());
    return 0;
}
