// Feeds arbitrary bytes to the raw-data import as if they were a file.
#include "model/ovmain.h"
#include "model/textcodec.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

TOVMain &FuzzMain()
{
    // No configuration file: the import then takes the default widths (0).
    static TOVMain main(QStringLiteral("does-not-exist/Kantorix.ini"));
    static bool typed = false;
    if (!typed) {
        TTrainType tgv;
        tgv.Name = QStringLiteral("TGV");
        tgv.LongWidth = 18.4;
        tgv.ShortWidth = 9.4;
        main.TrainTypes.append(tgv);
        typed = true;
    }
    return main;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // Split as a file is: views into the decoded text.
    const TTextLines lines(FromWindows1252(bytes));
    TOVMain &main = FuzzMain();
    main.ParseRawData(lines);

    // Every train and every object stands for characters of the input; more
    // of them than the input could describe means the parser invents data.
    if (!main.CurrentTrack || main.DataSet.Tracks().Count() != 2)
        std::abort();
    qsizetype objects = 0;
    for (const TOVTrain *train : main.CurrentTrack->Trains)
        objects += 1 + train->Waggons.Count();
    if (objects > 4 * static_cast<qsizetype>(size) + 8)
        std::abort();
    return 0;
}
