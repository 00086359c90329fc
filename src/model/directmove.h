#pragma once

#include <QList>
#include <QString>

#include <functional>

class TOVDataSet;
class TOVTrack;
class TOVTrain;

// Moving trains straight onto the track their entry names: the window's
// "Züge direkt auf Gleis verschieben" reads the entries from the first grid
// column, the command line's --by-marks from the import marks; both hand
// them to MoveTrainsDirectly, so both give the same tracks, names and order.

// A train with the text of its entry cell.
struct TTrackEntry {
    TOVTrain *Train = nullptr;
    QString Entry;
};

// The typed target name as a track name: "z" the train store, "o" the
// catch-all track, anything without the word Gleis gets "Gleis " in front.
QString NormalizeTrackName(const QString &typed);

// What the entry cell of a freshly imported train shows: its import mark,
// nothing for an empty mark or "0".
QString ImportEntry(const TOVTrain &train);
// Every train of the track with its import entry, in the track's order.
QList<TTrackEntry> ImportEntries(const TOVTrack &track);

// Makes the missing target track `name` and adds it to the data set; none
// when that fails.
using TTrackMaker = std::function<TOVTrack *(const QString &name)>;

// Moves (or copies) every train of `entries` whose entry, trimmed, is not
// empty from `source` to the track the entry names, from the last entry up,
// making missing tracks with `makeTrack`. Each used entry's import mark is
// cleared; a train that stays for a failure keeps it. A train marked for the
// recycle track while on it is destroyed after a question. Every reached
// track is then in time order, and source and targets are marked Dirty.
// False when a target could not be made.
bool MoveTrainsDirectly(TOVDataSet &data, TOVTrack &source, const QList<TTrackEntry> &entries, bool copy,
                        const TTrackMaker &makeTrack);

// The command line's route: the trains of every track by their import marks;
// a new track takes the header lines of the track its trains came from.
bool MoveTrainsByImportMarks(TOVDataSet &data);
