// Opening (parse + validate + model) and saving a transfer file of 5,000
// trains, side by side with xmllint validating and formatting the same file.
#include "benchdata.h"

#include "model/dataset.h"
#include "transfer/xmldata.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

constexpr int Trains = 5000;

// The scaled sample as a transfer file with the schema beside it; made once.
struct TTransferBench {
    TTransferBench()
    {
        Main = Bench.Main.get();
        // The model parses the scaled sample, gets a showcase with a station name, and is written
        // once to Path; every benchmark below reads this file or compares against it.
        Main->ParseRawData(ScaledSample(Trains));
        Main->DataSet.ShowCase = std::make_unique<TOVShowCase>();
        Main->DataSet.ShowCase->StationName = QStringLiteral("Karlsruhe Hbf");
        Path = Bench.Dir.filePath(QStringLiteral("transfer/bench.xml"));
        Schema = Bench.Dir.filePath(QStringLiteral("transfer/tavoform.xsd"));
        TOVXML_Data writer(*Main, Path, QFileInfo(Path).absolutePath());
        writer.Write(Main->DataSet);
        // The schema is copied beside the file for xmllint and ValidateTransferFile.
        QFile::copy(QStringLiteral(TAVOLEX_RESOURCE_DIR "/tavoform.xsd"), Schema);
    }
    // Owns the temporary directory holding Path and Schema, which lasts as long as this object.
    TBenchMain Bench;
    TOVMain *Main = nullptr;
    QString Path;
    QString Schema;
};

TTransferBench &Data()
{
    // A function-local static is built on the first call and shared by all benchmarks, so the
    // setup cost falls outside every timing and all of them work on the same file.
    static TTransferBench data;
    return data;
}

void Xmllint(benchmark::State &state, const QStringList &arguments)
{
    for (auto _ : state) {
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), arguments);
        // waitForFinished(-1) waits with no time limit; a nonzero exit code then marks the run as
        // failed.
        lint.waitForFinished(-1);
        if (lint.exitCode() != 0)
            state.SkipWithError("xmllint failed");
    }
}

} // namespace

static void BM_TransferOpen(benchmark::State &state)
{
    TTransferBench &data = Data();
    int trains = 0;
    for (auto _ : state) {
        TOVXML_Data reader(*data.Main, data.Path, QFileInfo(data.Path).absolutePath());
        if (!reader.Read())
            state.SkipWithError("read failed");
        // It is reset on each iteration, so the counter holds the trains of the last read rather
        // than a sum.
        trains = 0;
        for (const TOVTrack *track : reader.Tracks)
            trains += track->Trains.Count();
    }
    state.counters["trains"] = trains;
    // The integer division truncates to whole KiB before the conversion to double.
    state.counters["file_KiB"] = static_cast<double>(QFileInfo(data.Path).size() / 1024);
}
BENCHMARK(BM_TransferOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_XmllintSchema(benchmark::State &state)
{
    TTransferBench &data = Data();
    Xmllint(state, {QStringLiteral("--noout"), QStringLiteral("--schema"), data.Schema, data.Path});
}
BENCHMARK(BM_XmllintSchema)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_TransferSave(benchmark::State &state)
{
    TTransferBench &data = Data();
    // Saving goes to a separate file, so the file the other benchmarks read stays as it was
    // written in setup.
    const QString path = QFileInfo(data.Path).absolutePath() + QStringLiteral("/saved.xml");
    for (auto _ : state) {
        TOVXML_Data writer(*data.Main, path, QFileInfo(path).absolutePath());
        if (!writer.Write(data.Main->DataSet))
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_TransferSave)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_XmllintFormat(benchmark::State &state)
{
    TTransferBench &data = Data();
    // The formatted output also goes to its own file, for the same reason.
    const QString out = QFileInfo(data.Path).absolutePath() + QStringLiteral("/formatted.xml");
    Xmllint(state, {QStringLiteral("--format"), QStringLiteral("--output"), out, data.Path});
}
BENCHMARK(BM_XmllintFormat)->Unit(benchmark::kMillisecond)->UseRealTime();

// The validation alone, as "tavolex-cli validate" runs it: the part of
// opening that xmllint --schema also does.
static void BM_TransferValidate(benchmark::State &state)
{
    TTransferBench &data = Data();
    for (auto _ : state) {
        QStringList errors;
        if (!ValidateTransferFile(data.Path, data.Schema, &errors))
            state.SkipWithError("not valid");
    }
}
BENCHMARK(BM_TransferValidate)->Unit(benchmark::kMillisecond)->UseRealTime();
