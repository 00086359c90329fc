/*
 * Helpers shared by the benchmarks. ScaledSample repeats the sample export up to a train count,
 * and TBenchMain sets up a model on a private copy of the configuration that the scaled sample is
 * then parsed into. PeakRssKiB reports the process's peak memory.
 */
#include "benchdata.h"

#include "config/configuration.h"
#include "model/textcodec.h"

#include <QFile>

#include <sys/resource.h>

QStringList ScaledSample(int trains)
{
    QFile file(QStringLiteral(TAVOLEX_SAMPLE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("sample export missing");
    const QStringList lines = SplitLines(FromWindows1252(file.readAll()));
    const QStringList header = lines.mid(0, 2);
    const QStringList records = lines.mid(2);
    // Each record line holding "Zugende" counts as one train. For example, with 45 per copy and
    // 100 wanted, copies start at 0, 45 and 90, which gives 135 trains.
    const int perCopy = static_cast<int>(records.filter(QStringLiteral("Zugende")).size());
    QStringList scaled = header;
    for (int have = 0; have < trains; have += perCopy)
        scaled += records;
    return scaled;
}

TBenchMain::TBenchMain()
{
    const QString path = Dir.filePath(QStringLiteral("Kantorix.ini"));
    QFile::copy(QStringLiteral(TAVOLEX_RESOURCE_DIR "/Kantorix.ini"), path);
    Main = std::make_unique<TOVMain>(path);
    Main->GetVersion();
    LoadConfiguration(*Main);
}

long PeakRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux, ru_maxrss is already given in KiB.
    return usage.ru_maxrss;
}
