/*
 * Keeps an undo history by taking pictures of the data set and comparing them, instead of
 * recording what each command changed. Begin and End bracket a command. Sync captures a picture,
 * compares it with States[Index], and appends a step when anything differs, dropping the undone
 * steps and honouring Limit. Capture reuses earlier copies through LiveTracks and LiveTrains,
 * which map every live track and train to its copy in the current picture. RestoreTo rebuilds the
 * live tracks from a picture and reuses live train objects where it can. Follow then rebinds the
 * two maps to that picture, and Undo, Redo and Modified first keep any changes made outside a
 * command.
 */
#include "history.h"

#include "undofields.h"

#include <QSet>
#include <QStringList>

#include <functional>
#include <tuple>
#include <unordered_map>

namespace {

using TTrackCopy = TDataSetState::TTrackCopy;

// Copies share their texts with the originals until one is changed, so
// most comparisons end at the shared data.
inline bool Same(const QString &a, const QString &b)
{
    // Equal data pointer and size mean one shared buffer, so the character comparison is skipped;
    // otherwise it falls back to ==.
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

template <class V>
bool Same(const V &a, const V &b)
{
    return a == b;
}

template <class T, class Fields>
bool SameFields(const T &a, const T &b, const Fields &fields)
{
    // The fold runs over the member pointers in the field tuple, and && stops at the first field
    // that differs.
    return std::apply([&](auto... field) { return (Same(a.*field, b.*field) && ...); }, fields);
}

template <class T, class Fields>
void CopyFields(T &to, const T &from, const Fields &fields)
{
    // A comma fold assigns each listed field in turn.
    std::apply([&](auto... field) { ((to.*field = from.*field), ...); }, fields);
}

// A copy of everything a picture keeps of an object or a train: its data and
// what it carries along.
template <class T>
void CopyKept(T &to, const T &from)
{
    // Carried fields are copied but never compared, since SameTrain looks at Data only.
    CopyFields(to, from, TUndoFields<T>::Data);
    CopyFields(to, from, TUndoFields<T>::Carried);
}

std::unique_ptr<TOVTrain> CopyTrain(const TOVTrain &t)
{
    auto copy = std::make_unique<TOVTrain>();
    CopyKept(*copy, t);
    for (const TOVWaggon *object : t.Waggons) {
        // Each wagon copy is built with the train copy as its owner.
        auto objectCopy = std::make_unique<TOVWaggon>(copy.get());
        CopyKept(*objectCopy, *object);
        copy->Waggons.Append(std::move(objectCopy));
    }
    return copy;
}

bool SameTrain(const TOVTrain &a, const TOVTrain &b)
{
    // A change to a Carried field alone therefore leaves the old copy in use.
    if (!SameFields(a, b, TUndoFields<TOVTrain>::Data) || a.Waggons.Count() != b.Waggons.Count())
        return false;
    for (int i = 0; i < a.Waggons.Count(); ++i)
        if (!SameFields(*a.Waggons[i], *b.Waggons[i], TUndoFields<TOVWaggon>::Data))
            return false;
    return true;
}

// The track's head fields and the picture's copy of them, pair by pair.
template <class F>
void ForHead(F &&each)
{
    // Calls `each` once per head member pointer, so comparing, copying into a picture and
    // restoring all use one field list.
    std::apply([&](auto... field) { (each(field), ...); }, TUndoFields<TOVTrack>::Data);
}

bool SameHead(const TOVTrack &live, const TTrackCopy &copy)
{
    bool same = true;
    ForHead([&](auto field) { same = same && Same(live.*field, copy.Head.*field); });
    return same;
}

void SetHead(TOVTrack &live, const TTrackCopy &copy)
{
    ForHead([&](auto field) { live.*field = copy.Head.*field; });
}

bool SameShowCase(const TOVShowCase &a, const TOVShowCase &b)
{
    if (!SameFields(a, b, TUndoFields<TOVShowCase>::Data) || a.Rows.Count() != b.Rows.Count())
        return false;
    for (int i = 0; i < a.Rows.Count(); ++i)
        if (!SameFields(*a.Rows[i], *b.Rows[i], TUndoFields<TOVShowCaseRows>::Data))
            return false;
    return true;
}

std::unique_ptr<TOVShowCase> CopyShowCase(const TOVShowCase &s)
{
    auto copy = std::make_unique<TOVShowCase>();
    // Rows go in through AddRow as values, so the copy holds rows of its own.
    CopyFields(*copy, s, TUndoFields<TOVShowCase>::Data);
    for (const TOVShowCaseRows *row : s.Rows) {
        TOVShowCaseRows values;
        CopyFields(values, *row, TUndoFields<TOVShowCaseRows>::Data);
        copy->AddRow(values);
    }
    return copy;
}

bool SameState(const TDataSetState &a, const TDataSetState &b)
{
    // Parts are compared by pointer: Capture reuses the current picture's copy for every part that
    // did not change, so equal pointers mean equal content. The track order and the store flag
    // must match as well.
    if (a.ShowCase != b.ShowCase || a.Tracks.size() != b.Tracks.size())
        return false;
    for (size_t i = 0; i < a.Tracks.size(); ++i)
        if (a.Tracks[i].IsStore != b.Tracks[i].IsStore || a.Tracks[i].Copy != b.Tracks[i].Copy)
            return false;
    return true;
}

} // namespace

TUndoHistory::TUndoHistory(TOVDataSet &dataSet) : DataSet(dataSet)
{
}

void TUndoHistory::Restart(bool clean)
{
    // With the live maps empty, Capture copies every track and train afresh, so the new start
    // shares nothing with the dropped pictures.
    LiveTracks.clear();
    LiveTrains.clear();
    States.clear();
    Steps.clear();
    States.push_back(Capture());
    Index = 0;
    // -1 means no state of this history is the saved one.
    CleanIndex = clean ? 0 : -1;
    // A later change of the data set's generation means it was replaced as a whole, and the next
    // call starts over.
    Generation = DataSet.Generation();
}

void TUndoHistory::Begin(const QString &text, const THistoryView &view)
{
    // Only the outermost Begin records the text and the view; inner ones only raise the depth.
    if (Depth++ > 0)
        return;
    // A data set that came without a command (an import at start-up) is
    // where the history starts.
    if (States.empty() || Generation != DataSet.Generation())
        Restart(false);
    RunningText = text;
    RunningView = view;
}

bool TUndoHistory::End(const THistoryView &view)
{
    // An End without a Begin returns false, and an inner End only lowers the depth.
    if (Depth == 0 || --Depth > 0)
        return false;
    // The view before comes from Begin, the view after from this End.
    const bool kept = Sync(RunningText, RunningView, view);
    RunningText.clear();
    RunningView = {};
    return kept;
}

bool TUndoHistory::Sync(const QString &text, const THistoryView &viewBefore, const THistoryView &viewAfter)
{
    // For a replaced data set, the history starts over at it, unsaved, and no step is kept.
    if (States.empty() || Generation != DataSet.Generation()) {
        Restart(false);
        return false;
    }
    TDataSetStatePtr state = Capture();
    // Nothing changed since the current picture: no step is kept, and the undone steps stay
    // available for redo.
    if (SameState(*state, *States[static_cast<size_t>(Index)]))
        return false;
    // A new step ends the steps that were undone.
    States.resize(static_cast<size_t>(Index) + 1);
    // Steps stays one shorter than States, since Steps[i] leads from States[i] to States[i+1].
    Steps.resize(static_cast<size_t>(Index));
    // A saved state among the cut-off ones can no longer be reached.
    if (CleanIndex > Index)
        CleanIndex = -1;
    States.push_back(std::move(state));
    Steps.push_back(TStep{text, viewBefore, viewAfter});
    ++Index;
    // With Limit 100, a 101st step drops the oldest one, and States[0] moves along with it.
    while (Limit > 0 && static_cast<int>(Steps.size()) > Limit)
        DropOldest();
    return true;
}

void TUndoHistory::DropOldest()
{
    States.erase(States.begin());
    Steps.erase(Steps.begin());
    --Index;
    // CleanIndex 3 becomes 2. A CleanIndex of 0 pointed at the dropped start state, so it becomes
    // -1.
    CleanIndex = CleanIndex > 0 ? CleanIndex - 1 : -1;
}

TDataSetStatePtr TUndoHistory::Capture()
{
    auto state = std::make_shared<TDataSetState>();
    // The new maps are filled aside so that the lookups in this loop still see the current
    // picture's copies.
    QHash<const TOVTrack *, std::shared_ptr<const TTrackCopy>> tracks;
    QHash<const TOVTrain *, std::shared_ptr<const TOVTrain>> trains;
    trains.reserve(LiveTrains.size());
    for (const TOVTrack *track : DataSet.Tracks()) {
        const std::shared_ptr<const TTrackCopy> old = LiveTracks.value(track);
        // The old track copy is reused only when its head, its train count and every train copy's
        // pointer, checked below, are the same.
        bool same = old && SameHead(*track, *old) && static_cast<int>(old->Trains.size()) == track->Trains.Count();
        std::vector<std::shared_ptr<const TOVTrain>> copies;
        copies.reserve(static_cast<size_t>(track->Trains.Count()));
        for (const TOVTrain *train : track->Trains) {
            std::shared_ptr<const TOVTrain> copy = LiveTrains.value(train);
            // A known train object keeps its copy while its data and wagons are unchanged. A new
            // or changed train gets a fresh copy.
            if (!copy || !SameTrain(*train, *copy))
                copy = CopyTrain(*train);
            // When there is no old copy, same is already false, and the && never touches old.
            // copies.size() is this train's position.
            same = same && old->Trains[copies.size()] == copy;
            trains.insert(train, copy);
            copies.push_back(std::move(copy));
        }
        std::shared_ptr<const TTrackCopy> copy = old;
        if (!same) {
            auto fresh = std::make_shared<TTrackCopy>();
            ForHead([&](auto field) { fresh->Head.*field = track->*field; });
            fresh->Trains = std::move(copies);
            copy = std::move(fresh);
        }
        tracks.insert(track, copy);
        // IsStore lets RestoreTo give this entry back to the live train store.
        state->Tracks.push_back(TDataSetState::TTrackEntry{track == DataSet.TrainStore(), copy});
    }
    // Restart clears States before capturing, so the first picture always copies the show case.
    const TOVShowCase *current = States.empty() ? nullptr : States[static_cast<size_t>(Index)]->ShowCase.get();
    if (DataSet.ShowCase) {
        // The comparison is with the picture at Index, which after an undo is the state that was
        // undone to.
        if (current && SameShowCase(*DataSet.ShowCase, *current))
            state->ShowCase = States[static_cast<size_t>(Index)]->ShowCase;
        else
            state->ShowCase = CopyShowCase(*DataSet.ShowCase);
    }
    // RestoreTo and the next Capture rely on these maps describing the picture just taken.
    LiveTracks = std::move(tracks);
    LiveTrains = std::move(trains);
    return state;
}

// Pairs the live tracks and trains with the picture's copies by position. This relies on RestoreTo
// having put the tracks in picture order and each track's trains in its copy's order.
void TUndoHistory::Follow(const TDataSetStatePtr &state)
{
    LiveTracks.clear();
    LiveTrains.clear();
    int i = 0;
    for (const TOVTrack *track : DataSet.Tracks()) {
        const std::shared_ptr<const TTrackCopy> &copy = state->Tracks[static_cast<size_t>(i++)].Copy;
        LiveTracks.insert(track, copy);
        for (int j = 0; j < track->Trains.Count(); ++j)
            LiveTrains.insert(track->Trains[j], copy->Trains[static_cast<size_t>(j)]);
    }
}

TRestoreReport TUndoHistory::RestoreTo(int index)
{
    // Undo and Redo call this only after CanUndo or CanRedo, so the index is in range.
    const TDataSetStatePtr &target = States[static_cast<size_t>(index)];
    TRestoreReport report;
    report.Done = true;
    TOwnedList<TOVTrack> &list = DataSet.Tracks();
    std::vector<TOVTrack *> before;
    QStringList namesBefore;
    for (TOVTrack *track : list) {
        before.push_back(track);
        namesBefore << track->No;
    }

    // Each recorded track goes back into a live track: the one holding exactly
    // its data, else one of its name, else a new one. Which object holds it
    // does not matter for the data, only for how much is drawn anew.
    const size_t count = target->Tracks.size();
    std::vector<TOVTrack *> chosen(count, nullptr);
    QSet<TOVTrack *> used;
    // One pass gives each still unmatched entry the first unused live track that `fits`. The store
    // entry always takes the live train store.
    const auto pick = [&](const std::function<bool(TOVTrack *, const TTrackCopy &)> &fits) {
        for (size_t i = 0; i < count; ++i) {
            if (chosen[i])
                continue;
            const TDataSetState::TTrackEntry &entry = target->Tracks[i];
            if (entry.IsStore) {
                chosen[i] = DataSet.TrainStore();
                used.insert(chosen[i]);
                continue;
            }
            for (TOVTrack *track : before)
                if (track != DataSet.TrainStore() && !used.contains(track) && fits(track, *entry.Copy)) {
                    chosen[i] = track;
                    used.insert(track);
                    break;
                }
        }
    };
    // First pass: the track whose current copy is exactly this copy, i.e. a track that is
    // unchanged and will not be touched.
    pick([this](TOVTrack *track, const TTrackCopy &copy) { return LiveTracks.value(track).get() == &copy; });
    // Second pass: a track of the same name, so a track whose trains changed stays the same
    // object.
    pick([](TOVTrack *track, const TTrackCopy &copy) { return track->No == copy.Head.No; });

    // The trains of every track that changes or goes wait in a pool: a train
    // the target holds unchanged comes back as the same object, wherever it
    // was (a sorted or moved train costs no copy), the others are copied.
    QHash<const TOVTrain *, const TOVTrain *> liveOf;
    // Reverse map from copy to live train, so a wanted copy finds the live train that currently
    // equals it.
    liveOf.reserve(LiveTrains.size());
    for (auto it = LiveTrains.constBegin(); it != LiveTrains.constEnd(); ++it)
        liveOf.insert(it.value().get(), it.key());
    std::unordered_map<const TOVTrain *, std::unique_ptr<TOVTrain>> pool;
    // Trains are taken from the end into the pool, keyed by their address. CurrentTrain is cleared
    // because it would point at a train that is gone.
    const auto detach = [&pool](TOVTrack &track) {
        while (!track.Trains.IsEmpty()) {
            std::unique_ptr<TOVTrain> train = track.Trains.Take(track.Trains.Count() - 1);
            const TOVTrain *key = train.get();
            pool.emplace(key, std::move(train));
        }
        track.CurrentTrain = nullptr;
    };
    std::vector<std::vector<TOVTrain *>> oldTrains(count);
    std::vector<bool> changed(count, false);
    for (size_t i = 0; i < count; ++i) {
        // Only tracks whose current copy differs from the target's give up their trains; unchanged
        // ones keep them all.
        if (chosen[i] && LiveTracks.value(chosen[i]).get() != target->Tracks[i].Copy.get()) {
            changed[i] = true;
            // The order before detaching is kept so From can name each train's former index.
            for (TOVTrain *train : chosen[i]->Trains)
                oldTrains[i].push_back(train);
            detach(*chosen[i]);
        }
    }
    // An unmatched track gives its trains to the pool first, so another track can take them back,
    // and is then deleted.
    for (TOVTrack *track : before)
        if (!used.contains(track) && track != DataSet.TrainStore()) {
            detach(*track);
            DataSet.DeleteTrack(track);
        }

    for (size_t i = 0; i < count; ++i) {
        const TTrackCopy &copy = *target->Tracks[i].Copy;
        if (!chosen[i]) {
            // No live track fitted, so a new empty track gets the head and trains below.
            chosen[i] = DataSet.AddTrack(std::make_unique<TOVTrack>());
            changed[i] = true;
        }
        if (!changed[i])
            continue;
        TOVTrack *track = chosen[i];
        TRestoreReport::TTrackRestore restore;
        restore.Track = track;
        // Decided before SetHead overwrites the head: a changed head or a missing Grid means every
        // row is drawn anew.
        restore.Rebuild = !SameHead(*track, copy) || !track->Grid;
        SetHead(*track, copy);
        QHash<const TOVTrain *, int> oldIndex;
        for (size_t j = 0; j < oldTrains[i].size(); ++j)
            oldIndex.insert(oldTrains[i][j], static_cast<int>(j));
        for (const std::shared_ptr<const TOVTrain> &wanted : copy.Trains) {
            std::unique_ptr<TOVTrain> train;
            // A wanted copy with no live train gives a null key, which no pool entry has, so the
            // train is copied.
            if (const auto found = pool.find(liveOf.value(wanted.get())); found != pool.end()) {
                train = std::move(found->second);
                pool.erase(found);
            }
            if (!train)
                train = CopyTrain(*wanted);
            const TOVTrain *placed = track->Trains.Append(std::move(train));
            // A train at index 3 of this same track before gets 3. One taken from another track,
            // or copied, gets -1.
            restore.From.append(oldIndex.value(placed, -1));
        }
        report.Tracks.append(restore);
    }
    QStringList namesAfter;
    for (size_t i = 0; i < count; ++i) {
        // Puts the live tracks into picture order, which Follow relies on.
        list.Move(list.IndexOf(chosen[i]), static_cast<int>(i));
        namesAfter << chosen[i]->No;
    }
    // Compares both the names and the track objects, in order.
    report.TracksChanged = namesAfter != namesBefore || chosen != before;
    // What no track took back goes now.
    pool.clear();

    const TDataSetStatePtr &current = States[static_cast<size_t>(Index)];
    // Compared by pointer with the current picture. The live show case is always a fresh copy,
    // never the shared one.
    if (target->ShowCase != current->ShowCase) {
        DataSet.ShowCase = target->ShowCase ? CopyShowCase(*target->ShowCase) : nullptr;
        report.ShowcaseChanged = true;
    }
    Follow(target);
    return report;
}

TRestoreReport TUndoHistory::Undo()
{
    // Outside a command, unrecorded changes first become a step of their own, so undo returns to
    // the state before them.
    if (Depth == 0)
        Sync(QString(), {}, {});
    if (!CanUndo())
        return {};
    // RestoreTo still reads States[Index] as the current picture, so Index changes only
    // afterwards.
    TRestoreReport report = RestoreTo(Index - 1);
    --Index;
    // Steps[Index] is the step just undone.
    report.View = Steps[static_cast<size_t>(Index)].ViewBefore;
    return report;
}

TRestoreReport TUndoHistory::Redo()
{
    // Changes made since the last step end the steps that were undone.
    if (Depth == 0)
        Sync(QString(), {}, {});
    if (!CanRedo())
        return {};
    TRestoreReport report = RestoreTo(Index + 1);
    ++Index;
    // Steps[Index - 1] is the step just redone.
    report.View = Steps[static_cast<size_t>(Index - 1)].ViewAfter;
    return report;
}

QString TUndoHistory::UndoText() const
{
    // Steps[Index - 1] is the step that led to the current state.
    return CanUndo() ? Steps[static_cast<size_t>(Index - 1)].Text : QString();
}

QString TUndoHistory::RedoText() const
{
    return CanRedo() ? Steps[static_cast<size_t>(Index)].Text : QString();
}

void TUndoHistory::MarkClean()
{
    // Changes so far become a step first, so the saved data has a state of its own. Inside a
    // command, that step takes the running command's text.
    Sync(RunningText, RunningView, RunningView);
    CleanIndex = Index;
}

bool TUndoHistory::Modified()
{
    // A data set replaced without a Restart has no saved state here.
    if (States.empty() || Generation != DataSet.Generation())
        return true;
    if (Depth == 0)
        Sync(QString(), {}, {});
    else if (!SameState(*Capture(), *States[static_cast<size_t>(Index)]))
        return true;
    // Also true while CleanIndex is -1.
    return Index != CleanIndex;
}
