// The PostScript route for the sample's 56-train poster with the sample
// banner: layout, PDF, PostScript through ps2write, banner merge and the PDF
// through Ghostscript's library, next to Ghostscript alone (the gs program)
// turning the same merged PostScript into PDF. The route should take no more
// than twice as long as Ghostscript alone.
#include "benchdata.h"

#include "print/eps.h"
#include "print/ghostscript.h"
#include "print/printselection.h"
#include "print/report/reportpainter.h"

#include "model/dataset.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

const QString Banner = QStringLiteral(TAVOLEX_SAMPLE_DIR "/banner.eps");

struct TRouteSetup {
    TBenchMain Bench;
    TPrintSelection Selection;
    TPrintContext Context;
    TEpsFiles Files;

    TRouteSetup()
    {
        Bench.Main->ParseRawData(ScaledSample(56));
        TOVTrack &track = *Bench.Main->CurrentTrack;
        while (track.Trains.Count() > 56)
            track.Trains.Delete(track.Trains.Count() - 1);
        Selection.FormShow();
        Selection.eWerbung = Banner;
        Context.HasActiveTab = true;
        Context.ActiveCaption = track.No;
        Files.PostScript = Bench.Dir.filePath(QStringLiteral("poster.ps"));
        Files.Merged = Bench.Dir.filePath(QStringLiteral("poster_EPS.ps"));
        Files.Pdf = Bench.Dir.filePath(QStringLiteral("poster.pdf"));
        Files.Library = QStringLiteral("0");
    }
};

} // namespace

static void BM_EpsRouteWhole(benchmark::State &state)
{
    TRouteSetup setup;
    TPrintJob job;
    for (auto _ : state) {
        if (RunEpsPrint(*setup.Bench.Main, setup.Selection, setup.Context, setup.Files, nullptr, &job) !=
            TEpsOutcome::Done) {
            state.SkipWithError("route failed");
            break;
        }
    }
    state.counters["sheets"] = job.Sheets.Sheets.size();
    state.counters["pdf_KiB"] = static_cast<double>(QFileInfo(setup.Files.Pdf).size()) / 1024.0;
}
BENCHMARK(BM_EpsRouteWhole)->Unit(benchmark::kMillisecond);

static void BM_GhostscriptAloneOnMergedPostScript(benchmark::State &state)
{
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    if (gs.isEmpty()) {
        state.SkipWithError("gs not installed");
        return;
    }
    // The merged PostScript of the same poster, made once.
    TRouteSetup setup;
    TPrintJob job;
    const QString spool = setup.Bench.Dir.filePath(QStringLiteral("spool.pdf"));
    if (!RunPrint(*setup.Bench.Main, setup.Selection, setup.Context, true, &job) || !WritePdf(job.Sheets, spool) ||
        !PdfToPostScript(FindGhostscript(), spool, setup.Files.PostScript, job.SheetWidth * 72 / 25.4,
                         job.SheetHeight * 72 / 25.4)) {
        state.SkipWithError("no PostScript");
        return;
    }
    TEpsPlacement placement;
    placement.Scale = job.Scale;
    placement.SheetHeight = job.SheetHeight;
    placement.PageLeftMargin = job.PageLeftMargin;
    const TSettings &s = setup.Bench.Main->Settings;
    placement.EpsTop = s.EPS_TOP;
    placement.EpsLeft = s.EPS_LEFT;
    placement.EpsScale1 = s.EPS_SCALE1;
    placement.EpsScale2 = s.EPS_SCALE2;
    TOVEPS eps(Banner, setup.Files.Pdf, QStringLiteral("0"), setup.Files.Merged, setup.Files.PostScript, placement);
    if (!eps.MergeEps(eps.EpsFile, eps.PostScriptFile, eps.MergedFile)) {
        state.SkipWithError("merge failed");
        return;
    }
    const QStringList args{QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                           QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=pdfwrite"),
                           QStringLiteral("-sOutputFile=") + setup.Files.Pdf, setup.Files.Merged};
    for (auto _ : state) {
        QProcess process;
        process.start(gs, args);
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            state.SkipWithError("gs failed");
            break;
        }
    }
    state.counters["pdf_KiB"] = static_cast<double>(QFileInfo(setup.Files.Pdf).size()) / 1024.0;
}
BENCHMARK(BM_GhostscriptAloneOnMergedPostScript)->Unit(benchmark::kMillisecond);
