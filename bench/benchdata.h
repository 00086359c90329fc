#pragma once

#include "model/ovmain.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// The sample export with its train records repeated until it holds at least
// `trains` trains.
QStringList ScaledSample(int trains);

// A TOVMain on a copy of the bundled configuration, read completely.
struct TBenchMain {
    TBenchMain();
    QTemporaryDir Dir;
    std::unique_ptr<TOVMain> Main;
};

// Peak resident memory of the process so far, in KiB.
long PeakRssKiB();
