// Feeds arbitrary bytes to the transfer-file reader, once as the reader alone
// sees them and once after validation against the bundled schema.
#include "model/ovmain.h"
#include "transfer/xmldata.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

TOVMain &FuzzMain()
{
    // No configuration file: widths are 0, which the reader does not mind.
    static TOVMain main(QStringLiteral("does-not-exist/Kantorix.ini"));
    static bool ready = false;
    if (!ready) {
        main.GetVersion();
        TTrainType tgv;
        tgv.Name = QStringLiteral("TGV");
        tgv.LongWidth = 18.4;
        main.TrainTypes.append(tgv);
        ready = true;
    }
    return main;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    TOVMain &main = FuzzMain();
    TOVXML_Data reader(main, QStringLiteral("fuzz.xml"), QString());
    // Validation costs the schema's parsing each time; every fourth input.
    const bool validate = size > 0 && (data[0] & 3) == 0;
    const bool read = reader.ReadBytes(bytes, validate ? QStringLiteral(TAVOLEX_SCHEMA) : QString());

    // A failed read hands nothing on; a successful one only whole objects.
    if (!read && (!reader.Tracks.IsEmpty() || reader.ShowCase))
        std::abort();
    for (const TOVTrack *track : reader.Tracks)
        for (const TOVTrain *train : track->Trains) {
            for (const TOVWaggon *waggon : train->Waggons)
                if (!waggon || waggon->DiffWidthIndex == -1)
                    std::abort();
        }
    return 0;
}
