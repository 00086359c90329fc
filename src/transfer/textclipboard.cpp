/*
 * Copies, cuts and pastes the texts of one grid cell between trains through a single slot in
 * TOVMain. Copy stores a head copy of the train together with the column it came from. Cut copies
 * and then blanks that column's texts. Paste writes the stored texts only into the same column,
 * and each change is shown again through the Redraw callback.
 */
#include "transfer/textclipboard.h"

#include "model/ovmain.h"
#include "model/track.h"
#include "model/train.h"

#include <exception>

TTextClipboard::TTextClipboard(TOVMain &main, TRedraw redraw) : Main(main), Redraw(std::move(redraw))
{
}

void TTextClipboard::SetColumnTexts(TOVTrain &target, const TOVTrain &source, int col)
{
    if (col == RemarksColumn) {
        target.Name = source.Name;
        target.Anno = source.Anno;
        target.AnnoRawData = source.AnnoRawData;
    } else {
        target.Dest = source.Dest;
        target.DestVia = source.DestVia;
        target.SecondDestination = source.SecondDestination;
        target.ThirdFourthDestination = source.ThirdFourthDestination;
    }
}

bool TTextClipboard::Copy(TOVTrack *track, int col, int row)
{
    if (!track || !TextColumn(col))
        return true;
    TOVTrain *train = track->TrainAtGridRow(row);
    if (!train)
        return true;
    try {
        // The column is recorded before the head is copied.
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
    // A failed copy returns before the train is changed, so its texts are not lost.
    if (!Copy(track, col, row))
        return false;
    try {
        // Cutting leaves the texts of a new, empty train.
        SetColumnTexts(*train, TOVTrain(), col);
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
        // With an empty clipboard or a copy from the other column nothing is written, but the row
        // is still redrawn and true is returned.
        if (copy && col == Main.TextClipboardColumn)
            SetColumnTexts(*train, *copy, col);
        Redraw(*train, row);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}
