/*
 * Builds a new track list from a worked period and a fresh export, leaving both inputs untouched.
 * Trains are paired across the two, and optionally with a base export. Each paired work train is
 * copied, and its compared fields are filled from the fresh export by the rules below. Unpaired
 * work trains drop out, and unpaired fresh trains go to one catch-all track, while counters,
 * per-train marks and notes are filled alongside.
 */
#include "periodmerge.h"

#include "dataset.h"
#include "periodcompare.h"

namespace {

// Copies one compared field from source to target. "waggons" replaces the whole object list with
// clones owned by target, each with its mark, new flag and graphic cleared; a name that is neither
// special nor a text member does nothing.
void CopyField(TOVTrain &target, const TOVTrain &source, const QString &field)
{
    if (field == QLatin1String("waggons")) {
        target.Waggons.Clear();
        for (const TOVWaggon *object : source.Waggons) {
            auto copy = object->Clone(&target);
            copy->Marked = false;
            copy->IsNew = false;
            copy->Graphic = nullptr;
            target.Waggons.Append(std::move(copy));
        }
    } else if (field == QLatin1String("DestVia")) {
        target.DestVia = source.DestVia;
    } else if (const auto member = TrainTextMember(field)) {
        target.*member = source.*member;
    }
}

// A copy of `train` with its head and its objects, placed as it was.
std::unique_ptr<TOVTrain> CopyTrain(const TOVTrain &train)
{
    auto copy = TOVTrain::CopyHead(train);
    copy->ImportMark = train.ImportMark;
    CopyField(*copy, train, QStringLiteral("waggons"));
    return copy;
}

// The remark lines of the work that the raw data did not bring.
QStringList AddedAnnoLines(const TOVTrain &work)
{
    // Each non-blank line uses up one equal raw line, so duplicates count: raw "A\nB" with lines
    // A, A, C gives A and C.
    QStringList raw = QString(work.AnnoRawData).split(QLatin1Char('\n'));
    QStringList added;
    for (const QString &line : work.AnnoLines()) {
        if (line.trimmed().isEmpty())
            continue;
        if (const qsizetype at = raw.indexOf(line); at >= 0)
            raw.removeAt(at);
        else
            added.append(line);
    }
    return added;
}

TMergeNote Note(const QString &track, const TOVTrain &result, const QString &field, const TOVTrain &work,
                const TOVTrain &fresh)
{
    return {
        track, result.Type, result.No, result.Time, field, TrainFieldText(work, field), TrainFieldText(fresh, field)};
}

} // namespace

TPeriodMerge MergePeriod(const QList<const TOVTrack *> &work, const QList<const TOVTrack *> &fresh,
                         const QList<const TOVTrack *> *base)
{
    TPeriodMerge merge;
    const QList<const TOVTrain *> workTrains = TrainsOf(work);
    const TTrainPairing pairing = PairTrains(workTrains, TrainsOf(fresh));
    // Both maps are keyed by the work train; a work train missing from baseOf gets the two-way
    // rules below even when a base is given.
    QHash<const TOVTrain *, const TOVTrain *> newOf, baseOf;
    for (const TTrainPair &pair : pairing.Pairs)
        newOf.insert(pair.Old, pair.New);
    if (base)
        for (const TTrainPair &pair : PairTrains(workTrains, TrainsOf(*base)).Pairs)
            baseOf.insert(pair.Old, pair.New);
    // Work trains without a partner are left out of the result and only counted here.
    merge.Removed = int(pairing.Removed.size());

    TOVTrack *catchAll = nullptr;
    for (const TOVTrack *track : work) {
        auto copy = std::make_unique<TOVTrack>(track->Row1, track->Reference, TOwnedList<TOVTrain>(), track->Annotation,
                                               track->No, track->Row2);
        copy->Banner = track->Banner;
        for (const TOVTrain *workTrain : track->Trains) {
            const TOVTrain *newTrain = newOf.value(workTrain);
            if (!newTrain)
                continue;
            const TOVTrain *baseTrain = baseOf.value(workTrain);
            auto result = CopyTrain(*workTrain);
            // The raw remark text and the mark belong to the new period.
            result->AnnoRawData = newTrain->AnnoRawData;
            result->ImportMark = newTrain->ImportMark;
            bool updated = false, conflict = false;
            QList<QString> reviewFields;
            for (const QString &field : ComparedTrainFields()) {
                // When the work already holds the export's value, neither branch copies anything.
                const bool workIsNew = SameTrainField(*workTrain, *newTrain, field);
                if (baseTrain) {
                    if (SameTrainField(*baseTrain, *newTrain, field))
                        continue; // the export left it: the work's value stays
                    if (!workIsNew) {
                        CopyField(*result, *newTrain, field);
                        updated = true;
                    }
                    // The work left the base and the export changed it too, to something else, so
                    // this is a conflict; when work and export agree although both left the base,
                    // nothing is noted.
                    if (!workIsNew && !SameTrainField(*baseTrain, *workTrain, field)) {
                        conflict = true;
                        reviewFields.append(field);
                    }
                } else if (!workIsNew) {
                    CopyField(*result, *newTrain, field);
                    updated = true;
                    reviewFields.append(field);
                }
            }
            // Only the two-way merge does this; with a base the Anno field is merged like any
            // other field.
            if (!baseTrain) {
                // Remark lines written by hand are kept below the new ones.
                const QStringList added = AddedAnnoLines(*workTrain);
                if (!added.isEmpty()) {
                    QString anno = result->Anno;
                    if (!anno.isEmpty() && !anno.endsWith(QLatin1Char('\n')))
                        anno += QLatin1Char('\n');
                    for (const QString &line : added)
                        if (!result->AnnoLines().contains(line))
                            anno += line + QLatin1Char('\n');
                    result->Anno = anno;
                }
            }
            for (const QString &field : std::as_const(reviewFields)) {
                const TMergeNote note = Note(copy->No, *result, field, *workTrain, *newTrain);
                (baseTrain ? merge.Conflicts : merge.Review).append(note);
            }
            // Conflict wins over Changed; a train that took nothing gets no mark.
            if (conflict)
                merge.Marks.insert(result.get(), TMergeMark::Conflict);
            else if (updated)
                merge.Marks.insert(result.get(), TMergeMark::Changed);
            ++(updated ? merge.Updated : merge.Kept);
            copy->Trains.Append(std::move(result));
        }
        TOVTrack *added = merge.Tracks.Append(std::move(copy));
        // The first copied track whose trimmed name is the catch-all name takes the new trains.
        if (!catchAll && added->No.trimmed() == TOVDataSet::CatchAllTrackName)
            catchAll = added;
    }

    if (!pairing.Added.isEmpty() && !catchAll) {
        auto track = std::make_unique<TOVTrack>();
        // A made catch-all track takes its header rows from the first fresh track, or empty rows
        // when the export has no track, and comes after all work tracks.
        const TOVTrack *header = fresh.isEmpty() ? nullptr : fresh.first();
        track->SetHeader(header ? header->Row1 : QString(), header ? header->Row2 : QString(),
                         TOVDataSet::CatchAllTrackName);
        catchAll = merge.Tracks.Append(std::move(track));
    }
    for (const TOVTrain *newTrain : pairing.Added) {
        // New trains are copied whole, in the export's order, each marked New.
        TOVTrain *train = catchAll->Trains.Append(CopyTrain(*newTrain));
        merge.Marks.insert(train, TMergeMark::New);
        ++merge.Added;
    }
    return merge;
}
