// Building the grid of a long track, and painting it as the view scrolls.
#include "benchdata.h"

#include "grid/datatogrid.h"
#include "grid/forms/gridview.h"
#include "grid/gridmodel.h"
#include "grid/pagecontrol.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

// Building every grid after an import. A whole station's export lands in one
// track, so the time per train must stay the same from 300 to 30,000 trains.
static void BM_BuildAllTabs(benchmark::State &state)
{
    TBenchMain bench;
    bench.Main->ParseRawData(ScaledSample(static_cast<int>(state.range(0))));
    TOVDataToGrid presenter(*bench.Main, QStringLiteral(TAVOLEX_RESOURCE_DIR "/Graphics"));
    for (auto _ : state) {
        TModelPageControl pages;
        benchmark::DoNotOptimize(presenter.BuildAllTabs(pages, 1));
        presenter.ClearTabs(pages);
    }
    const int trains = bench.Main->CurrentTrack->Trains.Count();
    state.counters["trains"] = trains;
    state.counters["us/train"] =
        benchmark::Counter(trains, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_rss_KiB"] = static_cast<double>(PeakRssKiB());
}
BENCHMARK(BM_BuildAllTabs)->Arg(300)->Arg(1800)->Arg(7200)->Arg(30000)->Unit(benchmark::kMillisecond);

// A full rebuild of a long track shown in a window, as after an import or an
// edit of the whole track: the view is attached while the grid is rebuilt,
// then takes over merged cells, sizes and the fixed rows and columns, and
// paints the first screen.
static void BM_RebuildShownTrack(benchmark::State &state)
{
    TBenchMain bench;
    bench.Main->ParseRawData(ScaledSample(static_cast<int>(state.range(0))));
    bench.Main->TrainInfoColumns = 7;
    bench.Main->StationRows = 2;
    TOVDataToGrid presenter(*bench.Main, QStringLiteral(TAVOLEX_RESOURCE_DIR "/Graphics"));
    TModelPageControl pages;
    presenter.BuildAllTabs(pages, 1);
    TGridView view(pages.Grid(0));
    view.resize(1600, 900);
    QCoreApplication::processEvents();
    QImage target(view.size(), QImage::Format_ARGB32);
    for (auto _ : state) {
        presenter.RebuildTrack(*bench.Main->CurrentTrack);
        QCoreApplication::processEvents();
        view.render(&target);
    }
    state.counters["trains"] = bench.Main->CurrentTrack->Trains.Count();
    state.counters["peak_rss_KiB"] = static_cast<double>(PeakRssKiB());
}
BENCHMARK(BM_RebuildShownTrack)->Arg(1800)->Arg(7200)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(1);

// One scroll step through a 300-train track: the view paints the newly
// visible rows. Smooth scrolling needs this well below a frame (16 ms).
static void BM_ScrollTrack(benchmark::State &state)
{
    TBenchMain bench;
    bench.Main->ParseRawData(ScaledSample(300));
    TOVDataToGrid presenter(*bench.Main, QStringLiteral(TAVOLEX_RESOURCE_DIR "/Graphics"));
    TModelPageControl pages;
    presenter.BuildAllTabs(pages, 1);
    TGridModel *grid = pages.Grid(0);
    TGridView view(grid);
    view.resize(1600, 900);
    QImage target(view.size(), QImage::Format_ARGB32);
    QScrollBar *bar = view.verticalScrollBar();
    int position = 0;
    for (auto _ : state) {
        position = position >= bar->maximum() ? 0 : position + 1;
        bar->setValue(position);
        view.render(&target);
    }
}
BENCHMARK(BM_ScrollTrack)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
