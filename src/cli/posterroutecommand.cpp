#include "posterroutecommand.h"
#include "clioptions.h"
#include "printcommand.h"

#include "model/dataset.h"
#include "model/showcase.h"
#include "model/ovmain.h"
#include "print/ghostscript.h"
#include "print/printselection.h"
#include "print/report/reportpainter.h"

#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace {

const char *const RouteUsage =
    "Verwendung: tavolex-cli print DATEI (--track NAME | --collective [--collective-track GLEIS]...)\n"
    "                          [--banner BANNER.eps [--ps AUS.ps]] --pdf AUS.pdf [--rows N]\n"
    "                          [--sheet BREITExHOEHE] [--scale PROZENT]\n";

// The rows of the collective poster as the command line names them, with
// the validity period of the file's showcase order.
class TRouteRows : public TCollectiveRowList {
public:
    QString OrderRangeFrom() const override { return Order ? Order->OrderRangeFrom : QString(); }
    QString OrderRangeTo() const override { return Order ? Order->OrderRangeTo : QString(); }
    const TOVShowCase *Order = nullptr;
};

} // namespace

bool WantsPosterRoute(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--banner"));
}

int RunPosterRouteCommand(TOVMain &main, const QStringList &arguments)
{
    QStringList args = arguments;
    QString trackName, pdfPath, banner, postScriptPath;
    const bool collective = args.removeAll(QStringLiteral("--collective")) > 0;
    // "--collective-track 5" names a row for the track "Gleis 5"; without
    // one the showcase order's rows decide.
    TRouteRows rows;
    TPrintSelection selection;
    selection.FormShow(main.Settings.MaxTrainsPerPrint);
    if (!TakeCollectiveRows(args, &rows) || !TakePrintRuleOptions(args, selection)
        || !TakeOption(args, QStringLiteral("--track"), &trackName)
        || !TakeOption(args, QStringLiteral("--pdf"), &pdfPath)
        || !TakeOption(args, QStringLiteral("--banner"), &banner)
        || !TakeOption(args, QStringLiteral("--ps"), &postScriptPath) || args.size() != 1 || pdfPath.isEmpty()
        || collective == !trackName.isEmpty() || (!postScriptPath.isEmpty() && banner.isEmpty())) {
        std::fputs(RouteUsage, stderr);
        return 2;
    }
    // A name Ghostscript would take for a pipe or a device.
    for (const QString &out : {pdfPath, postScriptPath})
        if (IsRefusedOutputPath(out)) {
            std::fprintf(stderr, "Ein Dateiname darf nicht mit \"|\" oder \"%%\" beginnen: %s\n",
                         out.toUtf8().constData());
            return 1;
        }
    const QString path = args.first();
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "Datei nicht gefunden: %s\n", path.toUtf8().constData());
        return 1;
    }
    if (!LoadPrintData(main, path))
        return 1;

    selection.SammelTvx = collective;
    selection.eWerbung = banner;
    std::unique_ptr<TShowcaseOrderRows> orderRows;
    if (const auto &order = main.DataSet.ShowCase)
        orderRows = std::make_unique<TShowcaseOrderRows>(*order);
    rows.Order = main.DataSet.ShowCase.get();
    TPrintContext context;
    context.HasActiveTab = !collective;
    context.ActiveCaption = trackName.trimmed();
    context.Rows = rows.Rows.isEmpty() ? static_cast<const TShowcaseRows *>(orderRows.get()) : &rows;
    if (!collective && !main.DataSet.TrackByName(context.ActiveCaption)) {
        std::fprintf(stderr, "Gleis nicht gefunden: %s\n", trackName.toUtf8().constData());
        return 1;
    }

    TPrintJob job;
    if (banner.isEmpty()) {
        std::unique_ptr<TPdfSheetWriter> pdf;
        job.SheetDone = [&](TDisplaySheet &sheet) {
            if (!pdf)
                pdf = std::make_unique<TPdfSheetWriter>(pdfPath, TMm(job.SheetWidth), TMm(job.SheetHeight));
            return pdf->Add(sheet);
        };
        if (!RunPrint(main, selection, context, false, &job) || !pdf || !pdf->Finish()) {
            std::fprintf(stderr, "PDF nicht geschrieben: %s\n", pdfPath.toUtf8().constData());
            return 1;
        }
    } else {
        // Only the PDF and, when asked for, the PostScript with the banner.
        TEpsFiles files = EpsFilesOf(main);
        files.PostScript.clear();
        files.Merged = postScriptPath;
        files.KeepPostScript = true;
        files.Pdf = pdfPath;
        if (RunEpsPrint(main, selection, context, files, nullptr, &job) != TEpsOutcome::Done) {
            std::fprintf(stderr, "PDF nicht geschrieben: %s\n", pdfPath.toUtf8().constData());
            return 1;
        }
    }
    QStringList names;
    for (const TOVTrack *track : std::as_const(job.Tracks))
        names.append(track->No);
    std::printf("%s: %lld Blatt, Maßstab %s %% -> %s\n", names.join(QStringLiteral(", ")).toUtf8().constData(),
                static_cast<long long>(job.SheetCount),
                QString::number(job.Scale, 'f', 2).toUtf8().constData(), pdfPath.toUtf8().constData());
    return 0;
}
