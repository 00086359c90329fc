/*
 * Builds and withdraws the wagon drawings of one print run. The constructor gives each object of a
 * printed track a drawing owned by Graphics, clears the drawing of each other object, and records
 * every object it touched; the destructor clears those pointers before the drawings are destroyed.
 */
#include "printgraphics.h"

#include "model/dataset.h"
#include "model/ovmain.h"

TOVPrintGraphics::TOVPrintGraphics(TOVMain &main, const std::function<bool(const TOVTrack *)> &printed)
{
    const TCmykPalette inks = TCmykPalette::FromConfiguration(main.IniFile());
    for (TOVTrack *track : main.DataSet.Tracks()) {
        // The train store is skipped both as the store object and by its name; its objects are
        // left as they were and are not recorded.
        if (track == main.DataSet.TrainStore() || track->No == TOVDataSet::TrainStoreName)
            continue;
        const bool print = printed(track);
        for (TOVTrain *train : track->Trains)
            for (TOVWaggon *object : train->Waggons) {
                if (print) {
                    Graphics.push_back(std::make_unique<TOVGraphicContainer>(*object, main.Settings, inks));
                    object->Graphic = Graphics.back().get();
                } else {
                    object->Graphic = nullptr;
                }
                Objects.push_back(object);
            }
    }
}

TOVPrintGraphics::~TOVPrintGraphics()
{
    for (TOVWaggon *object : Objects)
        object->Graphic = nullptr;
}
