// The poster of a long track to PDF: layout and painting together. The time
// per train should stay the same from 56 to 300 trains.
#include "benchdata.h"

#include "print/posterprint.h"
#include "print/printselection.h"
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
    state.counters["trains/s"] =
        benchmark::Counter(static_cast<double>(trains), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_KiB"] = static_cast<double>(PeakRssKiB());
}
BENCHMARK(BM_PosterToPdf)->Arg(56)->Arg(300)->Unit(benchmark::kMillisecond);

// One train of many objects on one row: the layout must stay linear in the
// objects, so objects/s should hold from 8,000 to 32,000.
static void BM_LongTrainToPdf(benchmark::State &state)
{
    TBenchMain bench;
    const int objects = static_cast<int>(state.range(0));
    QString record = QStringLiteral("\"1\";'06.04';\"RE\n4711\n\";\"|Mo - Fr\n\";\"Offenburg|RO\nAchern\n\";");
    for (int i = 1; i < objects; ++i)
        record += QStringLiteral("\"he\nh. Kl %1\n\";").arg(i);
    record += QStringLiteral("\"he\nh. Kl 0\nZugende");
    QStringList lines{QStringLiteral("Wagenreihungsplan;Jahresfahrplan 2027;Musterstadt Hbf;x;y"),
                      QStringLiteral(";;;;;;A;;;;B")};
    lines += record.split(QLatin1Char('\n'));
    bench.Main->ParseRawData(lines);
    TOVTrack &track = *bench.Main->CurrentTrack;
    const QString pdf = bench.Dir.filePath(QStringLiteral("long.pdf"));
    for (auto _ : state)
        benchmark::DoNotOptimize(PrintTrackToPdf(*bench.Main, track, pdf));
    state.counters["objects"] = track.Trains.IsEmpty() ? 0 : track.Trains[0]->Waggons.Count();
    state.counters["objects/s"] =
        benchmark::Counter(static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_rss_KiB"] = static_cast<double>(PeakRssKiB());
}
BENCHMARK(BM_LongTrainToPdf)->Arg(8000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The print step as the window and the command line run it, with the
// formations drawn at the layout's scale (0) or filling the rows (1): the
// fitting must not make a sheet noticeably dearer.
static void BM_PrintStepPerSheet(benchmark::State &state)
{
    TBenchMain bench;
    const int trains = static_cast<int>(state.range(0));
    bench.Main->Settings.FitFormation = state.range(1) != 0;
    bench.Main->ParseRawData(ScaledSample(trains));
    TOVTrack &track = *bench.Main->CurrentTrack;
    while (track.Trains.Count() > trains)
        track.Trains.Delete(track.Trains.Count() - 1);
    TPrintContext context;
    context.HasActiveTab = true;
    context.ActiveCaption = track.No;
    int sheets = 0;
    for (auto _ : state) {
        TPrintSelection selection;
        selection.FormShow(bench.Main->Settings.MaxTrainsPerPrint);
        TPrintJob job;
        benchmark::DoNotOptimize(RunPrint(*bench.Main, selection, context, false, &job));
        sheets = job.SheetCount;
    }
    state.counters["sheets"] = sheets;
    state.counters["sheets/s"] =
        benchmark::Counter(static_cast<double>(sheets), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PrintStepPerSheet)->Args({60, 0})->Args({60, 1})->Args({300, 0})->Args({300, 1})->Unit(
    benchmark::kMillisecond);
