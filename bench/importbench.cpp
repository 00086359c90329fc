// Parsing speed of the raw-data import, and the memory a large export takes.
#include "benchdata.h"

#include <benchmark/benchmark.h>

static void BM_ParseRawData(benchmark::State &state)
{
    TBenchMain bench;
    // The lines are made once, outside the timed loop, so only the parse is measured.
    const TTextLines lines = ScaledSample(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Main->ParseRawData(lines));
    state.counters["trains"] = bench.Main->CurrentTrack ? bench.Main->CurrentTrack->Trains.Count() : 0;
    // kIsIterationInvariantRate multiplies the line count by the iterations and divides by the
    // elapsed time, which gives lines parsed per second.
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines.size()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_KiB"] = static_cast<double>(PeakRssKiB());
}
BENCHMARK(BM_ParseRawData)->Arg(45)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);
