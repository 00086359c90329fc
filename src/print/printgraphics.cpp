#include "printgraphics.h"

#include "model/dataset.h"
#include "model/ovmain.h"

TOVPrintGraphics::TOVPrintGraphics(TOVMain &main, const std::function<bool(const TOVTrack *)> &printed) : Main(main)
{
    for (TOVTrack *track : Main.DataSet.Tracks()) {
        if (track == Main.DataSet.TrainStore() || track->No == TOVDataSet::TrainStoreName)
            continue;
        const bool print = printed(track);
        for (TOVTrain *train : track->Trains)
            for (TOVWaggon *object : train->Waggons) {
                if (print) {
                    Graphics.push_back(std::make_unique<TOVGraphicContainer>(*object, Main.Settings));
                    object->Graphic = Graphics.back().get();
                } else {
                    object->Graphic = nullptr;
                }
            }
    }
}

TOVPrintGraphics::~TOVPrintGraphics()
{
    for (TOVTrack *track : Main.DataSet.Tracks())
        for (TOVTrain *train : track->Trains)
            for (TOVWaggon *object : train->Waggons)
                object->Graphic = nullptr;
}
