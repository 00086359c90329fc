/*
 * Moves or copies trains from one track to the tracks their typed entries name. NormalizeTrackName
 * turns the typed text into a track name. The caller supplies a maker that builds any missing
 * track. MoveTrainsDirectly does the moving, clears each used import mark, then sorts every
 * reached track by time and marks it Dirty. MoveTrainsByImportMarks runs that same routine for
 * every track, with entries built by ImportEntries from the trains' import marks.
 */
#include "directmove.h"

#include "blanks.h"
#include "dataset.h"
#include "dialogs.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A track whose No contains this text is the recycle track. A train entered for it while already
// on it is removed instead of moved.
const QString DeletedTrains = QStringLiteral("gelöschte Züge");

// Time as text without regard to case; equal times keep their order.
void SortByTime(TOVTrack &track)
{
    // Times compare as text, not as numbers, so "10:00" sorts before "9:00".
    track.Trains.Sort(
        [](const TOVTrain *a, const TOVTrain *b) { return a->Time.compare(b->Time, Qt::CaseInsensitive) < 0; });
}

} // namespace

QString NormalizeTrackName(const QString &typed)
{
    // Trimmed first, so " 5" finds "Gleis 5" instead of making a look-alike.
    const QString name = TrimText(typed);
    const QString key = name.toUpper();
    // Checked on the trimmed, upper-cased text, so " z " and "Z" both give the train store.
    if (key == QLatin1String("Z"))
        return TOVDataSet::TrainStoreName;
    if (key == QLatin1String("O"))
        return TOVDataSet::CatchAllTrackName;
    // "5" becomes "Gleis 5", while "gleis 5" stays as typed because the check uses the upper-cased
    // form.
    if (name != TOVDataSet::TrainStoreName && !key.contains(QLatin1String("GLEIS")))
        return QStringLiteral("Gleis ") + name;
    return name;
}

QString ImportEntry(const TOVTrain &train)
{
    const QString mark = TrimText(train.ImportMark);
    return mark.isEmpty() || mark == QLatin1String("0") ? QString() : train.ImportMark;
}

QList<TTrackEntry> ImportEntries(const TOVTrack &track)
{
    QList<TTrackEntry> entries;
    for (TOVTrain *train : track.Trains)
        entries.append({train, ImportEntry(*train)});
    return entries;
}

bool MoveTrainsDirectly(TOVDataSet &data, TOVTrack &source, const QList<TTrackEntry> &entries, bool copy,
                        const TTrackMaker &makeTrack)
{
    bool done = true;
    std::vector<TOVTrack *> reached;
    // From the last entry up, so each new track is made in that order.
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        TOVTrain *train = entries[i].Train;
        const QString typed = TrimText(entries[i].Entry);
        // A train no longer on the source is skipped, so when moving, a train listed twice moves
        // only once.
        if (!train || typed.isEmpty() || source.Trains.IndexOf(train) < 0)
            continue;
        const QString name = NormalizeTrackName(typed);
        TOVTrack *target = data.TrackByName(name);
        if (!target)
            target = makeTrack(name);
        // When the maker fails, the train stays on the source with its mark, the result turns
        // false, and the remaining entries still go on.
        if (!target) {
            done = false;
            continue;
        }
        // The entry is used up: neither the moved train nor a copy keeps it.
        train->ImportMark.clear();
        // Each target is recorded once for the sorting pass below.
        if (std::find(reached.begin(), reached.end(), target) == reached.end())
            reached.push_back(target);
        // Only when both the source and the target name carry the recycle text. A No answer keeps
        // the train on the track.
        if (source.No.contains(DeletedTrains) && name.contains(DeletedTrains)) {
            if (!Dialogs().AskYesNo({QStringLiteral("Wollen Sie den markierten Zug / Züge wirklich löschen?")}))
                continue;
            if (source.CurrentTrain == train)
                source.CurrentTrain = nullptr;
            // The train Take hands back is discarded here, so it is destroyed rather than moved.
            source.Trains.Take(train);
        } else if (copy) {
            target->Trains.Append(train->CopyWhole());
        } else if (target != &source) {
            // The source must not keep pointing at a train that now belongs to another track.
            if (source.CurrentTrain == train)
                source.CurrentTrain = nullptr;
            target->Trains.Append(source.Trains.Take(train));
        }
    }
    // Sorting waits until every train is in, so appended trains fall into time order.
    for (TOVTrack *target : reached) {
        SortByTime(*target);
        target->Dirty = true;
    }
    if (!reached.empty())
        source.Dirty = true;
    return done;
}

bool MoveTrainsByImportMarks(TOVDataSet &data)
{
    // Tracks are listed first, because the maker adds tracks to the data set during the loop. New
    // tracks are not processed in this run.
    std::vector<TOVTrack *> sources;
    for (TOVTrack *track : data.Tracks())
        sources.push_back(track);
    bool done = true;
    for (TOVTrack *source : sources) {
        // A new track takes Row1 and Row2 of the track its trains came from.
        const auto makeTrack = [&data, source](const QString &name) {
            auto track = std::make_unique<TOVTrack>();
            track->SetHeader(source->Row1, source->Row2, name);
            return data.AddTrack(std::move(track));
        };
        // done stands last, so a failure on one track does not stop the later tracks from being
        // processed.
        done = MoveTrainsDirectly(data, *source, ImportEntries(*source), false, makeTrack) && done;
    }
    return done;
}
