// The undo history: the time of one undo step on a 300-train track next to
// redrawing that track, and the memory 100 steps hold on a 5,000-train data set.
#include "benchdata.h"

#include "grid/datatogrid.h"
#include "grid/edithistory.h"
#include "grid/forms/gridview.h"
#include "grid/gridmodel.h"
#include "grid/pagecontrol.h"
#include "grid/trackoperations.h"
#include "grid/viewcommands.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace {

// The sample's trains on one shown track, with the window's history.
struct TUndoBench {
    explicit TUndoBench(int trains, bool history = true)
        : Presenter(*Bench.Main, QStringLiteral(TAVOLEX_RESOURCE_DIR "/Graphics")),
          View(*Bench.Main, Presenter, Pages, Selection), History(*Bench.Main, Presenter, Pages, Selection),
          Ops(Presenter)
    {
        Bench.Main->ParseRawData(ScaledSample(trains));
        Track = Bench.Main->CurrentTrack;
        // Exactly the wanted number: the sample repeats in whole copies.
        while (Track->Trains.Count() > trains)
            Track->Trains.Delete(Track->Trains.Count() - 1);
        Presenter.BuildAllTabs(Pages, 1);
        Pages.SetActivePage(Pages.IndexOfGrid(TOVDataToGrid::GridOf(*Track)));
        if (history) {
            History.Data().Limit = 0;
            History.Data().Restart(true);
        }
    }

    // A grid view on the track, as in the window: a redraw also tells it.
    void Show()
    {
        Window = std::make_unique<TGridView>(TOVDataToGrid::GridOf(*Track));
        Window->resize(1600, 900);
        QCoreApplication::processEvents();
    }

    TBenchMain Bench;
    TOVDataToGrid Presenter;
    TModelPageControl Pages;
    TGridSelection Selection;
    TViewCommands View;
    TEditHistory History;
    TTrackOperations Ops;
    TOVTrack *Track = nullptr;
    std::unique_ptr<TGridView> Window;
};

size_t AllocatedBytes()
{
    return mallinfo2().uordblks;
}

} // namespace

// What an undo step is measured against: the whole 300-train track drawn anew.
static void BM_RedrawTrack300(benchmark::State &state)
{
    TUndoBench bench(300);
    bench.Show();
    for (auto _ : state) {
        bench.Presenter.RebuildTrack(*bench.Track);
        QCoreApplication::processEvents();
    }
    state.counters["trains"] = bench.Track->Trains.Count();
}
BENCHMARK(BM_RedrawTrack300)->Unit(benchmark::kMillisecond);

// Undo of a step on the shown 300-train track. Arg 0: the remarks of one
// train edited; 1: the whole track sorted by number, every row moved; 2: ten
// trains moved to a new track, which takes its tab away again.
static void BM_UndoStep300(benchmark::State &state)
{
    TUndoBench bench(300);
    bench.Show();
    const int kind = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Pages.SetActivePage(bench.Pages.IndexOfGrid(TOVDataToGrid::GridOf(*bench.Track)));
        bench.History.Begin(QStringLiteral("Schritt"));
        if (kind == 0) {
            TOVTrain *train = bench.Track->Trains[150];
            train->Anno = QStringLiteral("nicht am %1.12.\n").arg(++round % 28 + 1);
            bench.Presenter.RedrawTrain(*TOVDataToGrid::GridOf(*bench.Track), *train, train->GridRow);
        } else if (kind == 1) {
            bench.View.SortActiveTrack(TViewCommands::TTrainOrder::Number);
        } else {
            bench.Ops.MoveTrains(bench.Pages, 2, false, true, QStringLiteral("Gleis 99"), false, 11);
        }
        if (!bench.History.End())
            state.SkipWithError("the command changed nothing");
        QCoreApplication::processEvents();
        state.ResumeTiming();
        bench.History.Undo();
        QCoreApplication::processEvents();
    }
    state.counters["trains"] = bench.Track->Trains.Count();
}
BENCHMARK(BM_UndoStep300)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// What the history adds to every command: comparing the data set with the
// last picture after a one-train edit, and the start picture of a new history.
static void BM_RecordStep(benchmark::State &state)
{
    TUndoBench bench(static_cast<int>(state.range(0)));
    int round = 0;
    for (auto _ : state) {
        bench.History.Begin(QStringLiteral("Schritt"));
        bench.Track->Trains[150]->Anno = QStringLiteral("nicht am %1.12.\n").arg(++round);
        benchmark::DoNotOptimize(bench.History.End());
    }
    state.counters["trains"] = bench.Track->Trains.Count();
}
BENCHMARK(BM_RecordStep)->Arg(300)->Arg(5000)->Unit(benchmark::kMillisecond);

static void BM_StartPicture(benchmark::State &state)
{
    TUndoBench bench(static_cast<int>(state.range(0)), false);
    for (auto _ : state)
        bench.History.Data().Restart(true);
    state.counters["trains"] = bench.Track->Trains.Count();
}
BENCHMARK(BM_StartPicture)->Arg(5000)->Unit(benchmark::kMillisecond);

// 100 steps on a 5,000-train data set spread over tracks: moves to tracks,
// sorting, remarks, aligned trains and deleted objects. Reports what the
// history holds (its start picture and the steps), measured by freeing it.
static void BM_HistoryMemory5000(benchmark::State &state)
{
    for (auto _ : state) {
        TUndoBench bench(5000, false);
        const size_t before = AllocatedBytes();
        auto history = std::make_unique<TEditHistory>(*bench.Bench.Main, bench.Presenter, bench.Pages, bench.Selection);
        history->Data().Limit = 100;
        history->Data().Restart(true);
        const size_t start = AllocatedBytes() - before;
        int steps = 0;
        for (int i = 0; steps < 100; ++i) {
            bench.Pages.SetActivePage(bench.Pages.IndexOfGrid(TOVDataToGrid::GridOf(*bench.Track)));
            history->Begin(QStringLiteral("Schritt"));
            const int row = 2 + (i * 37) % (bench.Track->Trains.Count() - 20);
            switch (i % 5) {
            case 0:
                bench.Ops.MoveTrains(bench.Pages, row, false, true, QStringLiteral("Gleis %1").arg(i % 17 + 1), false,
                                     row + 9);
                break;
            case 1:
                bench.View.SortActiveTrack(i % 2 ? TViewCommands::TTrainOrder::Number
                                                 : TViewCommands::TTrainOrder::Time);
                break;
            case 2: {
                TOVTrain *train = TTrackOperations::TrainOfRow(*bench.Track, row);
                train->Anno = QStringLiteral("täglich außer Sa %1\n").arg(i);
                bench.Presenter.RedrawTrain(*TOVDataToGrid::GridOf(*bench.Track), *train, row);
                break;
            }
            case 3:
                for (int r = row; r < row + 20; ++r)
                    bench.Ops.AlignTrain(bench.Pages, r, QStringLiteral("C"), 7);
                break;
            default: bench.Ops.DeleteObjects(bench.Pages, row, 9, 8); break;
            }
            steps += history->End() ? 1 : 0;
        }
        const size_t held = AllocatedBytes();
        history.reset();
        state.counters["history_MiB"] = static_cast<double>(held - AllocatedBytes()) / (1024.0 * 1024.0);
        state.counters["start_picture_MiB"] = static_cast<double>(start) / (1024.0 * 1024.0);
        state.counters["steps"] = steps;
    }
    state.counters["peak_rss_KiB"] = static_cast<double>(PeakRssKiB());
}
BENCHMARK(BM_HistoryMemory5000)->Iterations(1)->Unit(benchmark::kMillisecond);
