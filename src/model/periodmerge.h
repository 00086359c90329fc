#pragma once

#include "ownedlist.h"
#include "track.h"

#include <QHash>
#include <QList>
#include <QString>

// How a train of a merged period came to be, for the marks of its row.
enum class TMergeMark { Changed, New, Conflict };

// One field a merge asks the user to look at: a conflict (changed by the new
// export and by hand since the base export) or, without a base export, a
// field where the work differed from the new export.
struct TMergeNote {
    QString Track;
    QString Type, No, Time; // the train as it stands in the result
    QString Field;          // transfer-file name, as ComparedTrainFields
    QString Work, New;      // both values as TrainFieldText gives them
};

struct TPeriodMerge {
    // The work's tracks in their order with the new period's trains; a
    // catch-all track for the new trains is appended when the work has none.
    TOwnedList<TOVTrack> Tracks;
    QList<TMergeNote> Conflicts;
    QList<TMergeNote> Review;
    QHash<const TOVTrain *, TMergeMark> Marks;
    int Kept = 0;    // paired trains that took nothing from the new export
    int Updated = 0; // paired trains that took a value from the new export
    int Added = 0;
    int Removed = 0;
};

// Carries the work of one period over to the trains of the next. Work
// trains pair with the new export's trains (PairTrains); each paired train
// keeps the work's track, place, layout and widths. With `base` (the export
// the work was made from) each compared field merges three ways: unchanged in
// the new export keeps the work's value, changed there and untouched in the
// work takes the new value, changed on both sides takes the new value and is
// a conflict. Without a base, or for a work train the base does not hold, the
// new export's values win but for the remark lines added by hand (what Anno
// holds beyond AnnoRawData), and every field where the work differed is noted
// for review. New trains go to the catch-all track "ohne Gleisnummer"; gone
// trains are left out. The work and the exports are not changed.
TPeriodMerge MergePeriod(const QList<const TOVTrack *> &work, const QList<const TOVTrack *> &fresh,
                         const QList<const TOVTrack *> *base);
