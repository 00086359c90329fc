// The poster of a long track to PDF: layout and painting together. The time
// per train should stay the same from 56 to 300 trains.
#include "benchdata.h"

#include "print/posterprint.h"
#include "print/report/reportpainter.h"

#include <benchmark/benchmark.h>

#include <QFile>

static void BM_PosterToPdf(benchmark::State &state)
{
    TBenchMain bench;
    const int trains = static_cast<int>(state.range(0));
    bench.Main->ParseRawData(ScaledSample(trains));
    TOVTrack &track = *bench.Main->CurrentTrack;
    while (track.Trains.Count() > trains)
        track.Trains.Delete(track.Trains.Count() - 1);
    const QString pdf = bench.Dir.filePath(QStringLiteral("poster.pdf"));
    int sheets = 0;
    for (auto _ : state) {
        TDisplayList list;
        benchmark::DoNotOptimize(PrintTrackToPdf(*bench.Main, track, pdf, DefaultPrintOptions(), &list));
        sheets = list.Sheets.size();
    }
    state.counters["trains"] = track.Trains.Count();
    state.counters["sheets"] = sheets;
    state.counters["pdf_KiB"] = static_cast<double>(QFile(pdf).size()) / 1024.0;
    state.counters["trains/s"] = benchmark::Counter(static_cast<double>(trains), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_KiB"] = static_cast<double>(PeakRssKiB());
}
BENCHMARK(BM_PosterToPdf)->Arg(56)->Arg(300)->Unit(benchmark::kMillisecond);
