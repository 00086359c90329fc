#include "transfer/textclipboard.h"

#include "model/ovmain.h"
#include "model/track.h"
#include "model/train.h"

#include <exception>

TTextClipboard::TTextClipboard(TOVMain &main, TRedraw redraw) : Main(main), Redraw(std::move(redraw)) {}

bool TTextClipboard::Copy(TOVTrack *track, int col, int row)
{
    if (!track || !TextColumn(col))
        return true;
    TOVTrain *train = track->TrainAtGridRow(row);
    if (!train)
        return true;
    try {
        Main.TextClipboardColumn = col;
        Main.TextClipboard = TOVTrain::CopyHead(*train);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

bool TTextClipboard::Cut(TOVTrack *track, int col, int row)
{
    if (!track || !TextColumn(col))
        return true;
    TOVTrain *train = track->TrainAtGridRow(row);
    if (!train)
        return true;
    if (!Copy(track, col, row))
        return false;
    try {
        if (col == RemarksColumn) {
            train->Name.clear();
            train->Anno.clear();
            train->AnnoRawData.clear();
        } else {
            train->Dest.clear();
            train->DestVia.clear();
            train->SecondDestination = false;
            train->ThirdFourthDestination = false;
        }
        Redraw(*train, row);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

bool TTextClipboard::Paste(TOVTrack *track, int col, int row)
{
    if (!track || !TextColumn(col))
        return true;
    TOVTrain *train = track->TrainAtGridRow(row);
    if (!train)
        return true;
    try {
        const TOVTrain *copy = Main.TextClipboard.get();
        if (copy && col == Main.TextClipboardColumn) {
            if (col == RemarksColumn) {
                train->Name = copy->Name;
                train->Anno = copy->Anno;
                train->AnnoRawData = copy->AnnoRawData;
            } else {
                train->Dest = copy->Dest;
                train->DestVia = copy->DestVia;
                train->SecondDestination = copy->SecondDestination;
                train->ThirdFourthDestination = copy->ThirdFourthDestination;
            }
        }
        Redraw(*train, row);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}
