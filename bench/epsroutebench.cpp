// The banner route for the sample's 56-train poster with the sample banner:
// layout, the poster's PDF, the banner made a PDF page by Ghostscript and
// placed on every sheet, next to Ghostscript alone (the gs program) writing
// a PDF of the same sheets. The route should take no more than 1.2 times
// as long as Ghostscript alone.
#include "benchdata.h"

#include "print/ghostscript.h"
#include "print/printselection.h"
#include "print/report/reportpainter.h"

#include "model/dataset.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QProcess>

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
        if (RunEpsPrint(*setup.Bench.Main, setup.Selection, setup.Context, setup.Files, nullptr, &job)
            != TEpsOutcome::Done) {
            state.SkipWithError("route failed");
            break;
        }
    }
    state.counters["sheets"] = job.Sheets.Sheets.size();
    state.counters["pdf_KiB"] = static_cast<double>(QFileInfo(setup.Files.Pdf).size()) / 1024.0;
}
BENCHMARK(BM_EpsRouteWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_GhostscriptAloneOnTheSameSheets(benchmark::State &state)
{
    const QString gs = FindGhostscript();
    if (gs == QLatin1String("0")) {
        state.SkipWithError("gs not installed");
        return;
    }
    // The poster's PDF of the same sheets, made once.
    TRouteSetup setup;
    TPrintJob job;
    const QString sheets = setup.Bench.Dir.filePath(QStringLiteral("sheets.pdf"));
    if (!RunPrint(*setup.Bench.Main, setup.Selection, setup.Context, true, &job) || !WritePdf(job.Sheets, sheets)) {
        state.SkipWithError("no sheets");
        return;
    }
    const QStringList args = GhostscriptBaseArguments()
        + QStringList{QStringLiteral("-sDEVICE=pdfwrite"),
                      QStringLiteral("-sOutputFile=") + GhostscriptOutputFile(setup.Files.Pdf), sheets};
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
BENCHMARK(BM_GhostscriptAloneOnTheSameSheets)->Unit(benchmark::kMillisecond)->UseRealTime();
