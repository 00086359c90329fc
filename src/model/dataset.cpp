/*
 * Holds the track list with the train store as a member that every list keeps. The constructor
 * creates the store; the two list replacements take it out before clearing and append it again.
 * TrackReleased is called for each other track before it is freed, whether by a replacement or by
 * DeleteTrack.
 */
#include "dataset.h"

#include "blanks.h"

const QString TOVDataSet::TrainStoreName = QStringLiteral("Zugspeicher");
const QString TOVDataSet::ShowcasePageName = QStringLiteral("Vitrinenangabe");
const QString TOVDataSet::CatchAllTrackName = QStringLiteral("ohne Gleisnummer");

TOVDataSet::TOVDataSet()
{
    // The store is made like every new track: with the default section line.
    auto store = std::make_unique<TOVTrack>();
    store->Row2 = QStringLiteral(";;;;;;A;;;;B;;;;C;;;;D;;;;E;;;;F;;;");
    store->No = TrainStoreName;
    Store = List.Append(std::move(store));
}

std::unique_ptr<TOVTrack> TOVDataSet::TakeStore()
{
    return List.Take(Store);
}

void TOVDataSet::ReleaseAllBut(const TOwnedList<TOVTrack> *kept)
{
    if (!TrackReleased)
        return;
    for (const TOVTrack *track : List)
        if (track != Store && (!kept || kept->IndexOf(track) < 0))
            TrackReleased(track);
}

bool TOVDataSet::ReleaseTrackList()
{
    ++Replacements;
    ReleaseAllBut(nullptr);
    // The store is taken out before Clear so it survives and becomes the only track.
    auto store = TakeStore();
    List.Clear();
    List.Append(std::move(store));
    return true;
}

bool TOVDataSet::SetTrackList(TOwnedList<TOVTrack> tracks)
{
    ++Replacements;
    const bool holdsStore = tracks.IndexOf(Store) >= 0;
    std::unique_ptr<TOVTrack> store = holdsStore ? nullptr : TakeStore();
    ReleaseAllBut(&tracks);
    List.Clear();
    List = std::move(tracks);
    // Appended last, so the store follows the new tracks.
    if (store)
        List.Append(std::move(store));
    return true;
}

TOVTrack *TOVDataSet::AddTrack(std::unique_ptr<TOVTrack> track)
{
    return List.Append(std::move(track));
}

bool TOVDataSet::DeleteTrack(TOVTrack *track)
{
    // Refuses null, the store and tracks not in this list; the listener hears of the track before
    // it is freed.
    if (!track || track == Store || List.IndexOf(track) < 0)
        return false;
    if (TrackReleased)
        TrackReleased(track);
    List.Take(track);
    return true;
}

TOVTrack *TOVDataSet::TrackByName(const QString &caption) const
{
    // Both sides go through TrimText, so a no-break space still counts in the comparison.
    const QString wanted = TrimText(caption);
    for (TOVTrack *track : List)
        if (TrimText(track->No) == wanted)
            return track;
    return nullptr;
}
