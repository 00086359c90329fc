/*
 * Reads a period with the program's usual loader and moves its tracks out of the data set into a
 * TPeriodFile, so that one TOVMain can load several periods in turn.
 */
#include "periodfiles.h"

#include "model/objectlayout.h"
#include "model/ovmain.h"
#include "transfer/xmldata.h"

#include <cstdio>

QList<const TOVTrack *> TPeriodFile::View() const
{
    // Pointers that do not own their tracks, in file order; they stay valid as long as the
    // TPeriodFile holds its tracks.
    QList<const TOVTrack *> tracks;
    for (const TOVTrack *track : Tracks)
        tracks.append(track);
    return tracks;
}

bool LoadPeriodFile(TOVMain &main, const QString &path, TPeriodFile *period)
{
    if (DataFileKind(path) == TDataFileKind::Missing) {
        std::fprintf(stderr, "Fehler: Datei nicht gefunden: %s\n", path.toUtf8().constData());
        return false;
    }
    if (!LoadDataSetFile(main, path))
        return false;
    TOwnedList<TOVTrack> &tracks = main.DataSet.Tracks();
    // i advances only past the train store. Take(i) removes the entry, so the next track moves
    // down to index i.
    for (int i = 0; i < tracks.Count();) {
        if (tracks[i] == main.DataSet.TrainStore()) {
            ++i;
            continue;
        }
        TOVTrack *track = period->Tracks.Append(tracks.Take(i));
        for (TOVTrain *train : track->Trains)
            LayOutTrainObjects(*train);
    }
    // Cleared because it may point at a track that now belongs to the period.
    main.CurrentTrack = nullptr;
    period->ShowCase = std::move(main.DataSet.ShowCase);
    return true;
}
