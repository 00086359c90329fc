#pragma once

#include "ownedlist.h"
#include "model/showcase.h"
#include "track.h"

#include <functional>

// The working data set: the ordered list of tracks. The train store
// "Zugspeicher" is in every data set and survives from one to the next.
class TOVDataSet {
public:
    static const QString TrainStoreName;    // "Zugspeicher"
    static const QString ShowcasePageName;  // "Vitrinenangabe"
    static const QString CatchAllTrackName; // "ohne Gleisnummer"

    TOVDataSet();

    const TOwnedList<TOVTrack> &Tracks() const { return List; }
    TOwnedList<TOVTrack> &Tracks() { return List; }
    TOVTrack *TrainStore() const { return Store; }

    // Frees every track but the train store; the list then holds the store only.
    bool ReleaseTrackList();
    // Starts an empty data set.
    bool NewTrackList() { return ReleaseTrackList(); }
    // Installs `tracks` as the data set, appending the train store unless the
    // list holds it already.
    bool SetTrackList(TOwnedList<TOVTrack> tracks);
    // Appends a track to the current data set.
    TOVTrack *AddTrack(std::unique_ptr<TOVTrack> track);
    // Removes and frees one track (never the train store); false when it is
    // not in the data set. Tracks are freed only here and by the two list
    // replacements above, so that nothing keeps pointing at a freed track.
    bool DeleteTrack(TOVTrack *track);

    // Told about every track just before it is freed.
    std::function<void(const TOVTrack *)> TrackReleased;
    // The first track whose name, without surrounding blanks, equals the
    // caption without surrounding blanks.
    TOVTrack *TrackByName(const QString &caption) const;
    // True when the data set holds more than the train store.
    bool HasData() const { return List.Count() > 1; }
    // Counts the replacements of the whole list (import, opening a file), so
    // the undo history can tell a new data set from an edited one.
    int Generation() const { return Replacements; }

    // The showcase order of the data set, when one exists. Discarding the
    // tracks leaves it alone: the commands that replace a data set free it.
    std::unique_ptr<TOVShowCase> ShowCase;

private:
    std::unique_ptr<TOVTrack> TakeStore();
    // Tells TrackReleased about every track of the list but the store and
    // those in `kept`.
    void ReleaseAllBut(const TOwnedList<TOVTrack> *kept);

    TOwnedList<TOVTrack> List;
    TOVTrack *Store = nullptr;
    int Replacements = 0;
};
