#pragma once

#include "train.h"

#include <QList>
#include <QString>
#include <QStringList>

class TOVTrack;

// Trains of two timetable periods paired with each other, so that the work
// done on the old period can be carried over and the posters that changed
// can be named.
struct TTrainPair {
    const TOVTrain *Old = nullptr;
    const TOVTrain *New = nullptr;
};

struct TTrainPairing {
    QList<TTrainPair> Pairs;         // in the old period's order
    QList<const TOVTrain *> Added;   // only in the new period, in its order
    QList<const TOVTrain *> Removed; // only in the old period, in its order
};

// Pairs first on equal type, number and time (blanks around them ignored;
// several trains sharing all three pair in list order), then, among the trains
// left, on equal type and number where that pair occurs exactly once on each
// side: a train whose time moved.
TTrainPairing PairTrains(const QList<const TOVTrain *> &oldTrains, const QList<const TOVTrain *> &newTrains);

// The fields a comparison looks at, by their transfer-file names, in this order.
const QStringList &ComparedTrainFields();

// The names of ComparedTrainFields in which the two trains differ. "waggons"
// differs when the object lists differ in count, order or an object's
// IsWaggon, Type, No, Length, Symbols, SymbolsRegio, DiffDest, From, AndOr,
// To or UseLimitation.
QStringList ChangedTrainFields(const TOVTrain &oldTrain, const TOVTrain &newTrain);
// The train's text field of that name; none for DestVia, waggons and
// unknown names.
QString TOVTrain::*TrainTextMember(const QString &field);
bool SameTrainField(const TOVTrain &a, const TOVTrain &b, const QString &field);

// One field of a train as a line of text for lists and reports: line feeds of
// the remarks and the via stations as " / ", the objects as their class and
// number one after the other.
QString TrainFieldText(const TOVTrain &train, const QString &field);

// The trains of the tracks, track by track in their order.
QList<const TOVTrain *> TrainsOf(const QList<const TOVTrack *> &tracks);

// What changed on one track between two periods. A train counts on its old
// track; a new one on its track in the new period.
struct TTrackChanges {
    QString Track;
    int Unchanged = 0;
    QList<const TOVTrain *> Added;
    QList<const TOVTrain *> Removed;
    struct TChanged {
        TTrainPair Pair;
        QStringList Fields;
    };
    QList<TChanged> Changed;
    // The track's trains in the new period: the partners of its old trains
    // in the old order, then the new trains.
    QList<const TOVTrain *> NewTrains;
    bool Reprint() const { return !Added.isEmpty() || !Removed.isEmpty() || !Changed.isEmpty(); }
};

// Every track of the old period in its order, then those only in the new one.
// Tracks are told apart by name, blanks around it ignored.
QList<TTrackChanges> CompareTracks(const QList<const TOVTrack *> &oldTracks, const QList<const TOVTrack *> &newTracks);
