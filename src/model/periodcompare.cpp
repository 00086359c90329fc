/*
 * Compares an old and a new set of tracks train by train. PairTrains first matches trains by
 * trimmed type, number and time, then by type and number alone where exactly one such train is
 * left on each side; the others count as removed or added. CompareTracks groups the outcome by
 * trimmed track number, and for each pair ChangedTrainFields lists the fields that differ,
 * reaching the text fields through member pointers from TrainTextMember. TrainFieldText renders a
 * field for display.
 */
#include "periodcompare.h"

#include "track.h"

#include <QHash>

#include <utility>

namespace {

// The key of the pairing hashes; NumberKey leaves Time empty, so only type and number count there.
struct TKey {
    QString Type, No, Time;
    bool operator==(const TKey &other) const = default;
};
// Found by QHash through argument-dependent lookup; it hashes the same three fields that equality
// compares.
size_t qHash(const TKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.Type, key.No, key.Time);
}

TKey FullKey(const TOVTrain &train)
{
    return {train.Type.trimmed(), train.No.trimmed(), train.Time.trimmed()};
}
TKey NumberKey(const TOVTrain &train)
{
    return {train.Type.trimmed(), train.No.trimmed(), QString()};
}

// Weekdays compare by the day they name: an import leaves them empty, the
// transfer file writes and reads back "0" for no day.
bool SameObject(const TOVWaggon &a, const TOVWaggon &b)
{
    // Places are compared through FromName() and ToName(), and Length, which the layout sets, is
    // compared too.
    return a.IsWaggon == b.IsWaggon && a.Type == b.Type && a.No == b.No && a.Length == b.Length
        && a.Symbols == b.Symbols && a.SymbolsRegio == b.SymbolsRegio && a.DiffDest == b.DiffDest
        && a.FromName() == b.FromName() && a.AndOr == b.AndOr && a.ToName() == b.ToName()
        && a.UseLimitation == b.UseLimitation;
}

bool SameObjects(const TOVTrain &a, const TOVTrain &b)
{
    // Objects are compared position by position, so a wagon moved to another place counts as a
    // change even when the set of objects is the same.
    if (a.Waggons.Count() != b.Waggons.Count())
        return false;
    for (int i = 0; i < a.Waggons.Count(); ++i)
        if (!SameObject(*a.Waggons[i], *b.Waggons[i]))
            return false;
    return true;
}

// Null for a name without a text member; SameTrainField then reports that field as changed.
const QString *TextField(const TOVTrain &train, const QString &field)
{
    const auto member = TrainTextMember(field);
    return member ? &(train.*member) : nullptr;
}

} // namespace

QString TOVTrain::*TrainTextMember(const QString &field)
{
    // Built once; value() gives nullptr for any name not in the table.
    static const QHash<QString, QString TOVTrain::*> fields{
        {QStringLiteral("Time"), &TOVTrain::Time}, {QStringLiteral("Type2"), &TOVTrain::Type2},
        {QStringLiteral("No2"), &TOVTrain::No2},   {QStringLiteral("Type3"), &TOVTrain::Type3},
        {QStringLiteral("No3"), &TOVTrain::No3},   {QStringLiteral("Type4"), &TOVTrain::Type4},
        {QStringLiteral("No4"), &TOVTrain::No4},   {QStringLiteral("LH"), &TOVTrain::LH},
        {QStringLiteral("Name"), &TOVTrain::Name}, {QStringLiteral("Anno"), &TOVTrain::Anno},
        {QStringLiteral("Dest"), &TOVTrain::Dest}};
    return fields.value(field, nullptr);
}

const QStringList &ComparedTrainFields()
{
    // ChangedTrainFields reports the differences in this order.
    static const QStringList fields{QStringLiteral("Time"),   QStringLiteral("Type2"), QStringLiteral("No2"),
                                    QStringLiteral("Type3"),  QStringLiteral("No3"),   QStringLiteral("Type4"),
                                    QStringLiteral("No4"),    QStringLiteral("LH"),    QStringLiteral("Name"),
                                    QStringLiteral("Anno"),   QStringLiteral("Dest"),  QStringLiteral("DestVia"),
                                    QStringLiteral("waggons")};
    return fields;
}

bool SameTrainField(const TOVTrain &a, const TOVTrain &b, const QString &field)
{
    // DestVia and waggons are not plain text members and are handled before the member lookup.
    if (field == QLatin1String("DestVia"))
        return a.DestVia == b.DestVia;
    if (field == QLatin1String("waggons"))
        return SameObjects(a, b);
    const QString *x = TextField(a, field);
    const QString *y = TextField(b, field);
    return x && y && *x == *y;
}

QStringList ChangedTrainFields(const TOVTrain &oldTrain, const TOVTrain &newTrain)
{
    QStringList changed;
    for (const QString &field : ComparedTrainFields())
        if (!SameTrainField(oldTrain, newTrain, field))
            changed.append(field);
    return changed;
}

QString TrainFieldText(const TOVTrain &train, const QString &field)
{
    if (field == QLatin1String("DestVia"))
        return train.DestVia.join(QStringLiteral(" / "));
    // Anno is shown line by line but compared as the stored member.
    if (field == QLatin1String("Anno"))
        return train.AnnoLines().join(QStringLiteral(" / "));
    if (field == QLatin1String("waggons")) {
        QStringList objects;
        // An object of type "1", number " 12 " and symbols "ab" is shown as "1 12 (ab)".
        for (const TOVWaggon *object : train.Waggons) {
            QString text = object->Type.trimmed();
            if (!object->No.trimmed().isEmpty())
                text += QLatin1Char(' ') + object->No.trimmed();
            if (!object->Symbols.isEmpty())
                text += QStringLiteral(" (%1)").arg(object->Symbols);
            objects.append(text);
        }
        return objects.join(QStringLiteral(", "));
    }
    const QString *text = TextField(train, field);
    return text ? *text : QString();
}

TTrainPairing PairTrains(const QList<const TOVTrain *> &oldTrains, const QList<const TOVTrain *> &newTrains)
{
    // partnerOfOld[i] is the new partner of old train i; newTaken marks new trains already used.
    QList<const TOVTrain *> partnerOfOld(oldTrains.size(), nullptr);
    QList<bool> newTaken(newTrains.size(), false);

    // First pass: type, number and time; equal keys pair in list order.
    QHash<TKey, QList<qsizetype>> waiting;
    // Indices go in list order, and takeFirst gives each old train the earliest unused new train
    // with its key: two old and two new trains with equal keys pair first with first and second
    // with second.
    for (qsizetype i = 0; i < newTrains.size(); ++i)
        waiting[FullKey(*newTrains[i])].append(i);
    for (qsizetype i = 0; i < oldTrains.size(); ++i) {
        auto it = waiting.find(FullKey(*oldTrains[i]));
        if (it == waiting.end() || it->isEmpty())
            continue;
        const qsizetype j = it->takeFirst();
        partnerOfOld[i] = newTrains[j];
        newTaken[j] = true;
    }

    // Second pass: type and number alone, where each side has exactly one
    // such train left.
    QHash<TKey, QList<qsizetype>> oldLeft, newLeft;
    // Only unpaired trains take part, keyed without their time.
    for (qsizetype i = 0; i < oldTrains.size(); ++i)
        if (!partnerOfOld[i])
            oldLeft[NumberKey(*oldTrains[i])].append(i);
    for (qsizetype j = 0; j < newTrains.size(); ++j)
        if (!newTaken[j])
            newLeft[NumberKey(*newTrains[j])].append(j);
    for (auto it = oldLeft.cbegin(); it != oldLeft.cend(); ++it) {
        const auto match = newLeft.constFind(it.key());
        // Two old trains of the same type and number but different times against one new train
        // stay unpaired, because the match would be ambiguous.
        if (it->size() != 1 || match == newLeft.cend() || match->size() != 1)
            continue;
        partnerOfOld[it->first()] = newTrains[match->first()];
        newTaken[match->first()] = true;
    }

    TTrainPairing pairing;
    // Pairs and Removed follow the order of the old list, Added that of the new list.
    for (qsizetype i = 0; i < oldTrains.size(); ++i) {
        if (partnerOfOld[i])
            pairing.Pairs.append(TTrainPair{oldTrains[i], partnerOfOld[i]});
        else
            pairing.Removed.append(oldTrains[i]);
    }
    for (qsizetype j = 0; j < newTrains.size(); ++j)
        if (!newTaken[j])
            pairing.Added.append(newTrains[j]);
    return pairing;
}

QList<const TOVTrain *> TrainsOf(const QList<const TOVTrack *> &tracks)
{
    QList<const TOVTrain *> trains;
    for (const TOVTrack *track : tracks)
        for (const TOVTrain *train : track->Trains)
            trains.append(train);
    return trains;
}

QList<TTrackChanges> CompareTracks(const QList<const TOVTrack *> &oldTracks, const QList<const TOVTrack *> &newTracks)
{
    QList<TTrackChanges> result;
    QHash<QString, qsizetype> byName;
    QHash<const TOVTrain *, qsizetype> trackOfTrain;
    // Creates an entry the first time a trimmed track number is seen; an old and a new track with
    // the same number share it, and entries follow their first appearance, old tracks first.
    const auto entryFor = [&](const TOVTrack *track) {
        const QString name = track->No.trimmed();
        auto it = byName.constFind(name);
        if (it != byName.cend())
            return it.value();
        result.append(TTrackChanges{name, 0, {}, {}, {}, {}});
        byName.insert(name, result.size() - 1);
        return result.size() - 1;
    };
    for (const TOVTrack *track : oldTracks) {
        const qsizetype entry = entryFor(track);
        for (const TOVTrain *train : track->Trains)
            trackOfTrain.insert(train, entry);
    }
    for (const TOVTrack *track : newTracks) {
        const qsizetype entry = entryFor(track);
        for (const TOVTrain *train : track->Trains)
            trackOfTrain.insert(train, entry);
    }

    const TTrainPairing pairing = PairTrains(TrainsOf(oldTracks), TrainsOf(newTracks));
    for (const TTrainPair &pair : pairing.Pairs) {
        // A pair is filed under the old train's track, even when the new train stands on another
        // track.
        TTrackChanges &track = result[trackOfTrain.value(pair.Old)];
        // NewTrains gathers every new train of the entry, both the paired and the added ones.
        track.NewTrains.append(pair.New);
        QStringList fields = ChangedTrainFields(*pair.Old, *pair.New);
        if (fields.isEmpty())
            ++track.Unchanged;
        else
            track.Changed.append(TTrackChanges::TChanged{pair, std::move(fields)});
    }
    for (const TOVTrain *train : pairing.Removed)
        result[trackOfTrain.value(train)].Removed.append(train);
    for (const TOVTrain *train : pairing.Added) {
        // Added trains are filed under their own new track.
        result[trackOfTrain.value(train)].Added.append(train);
        result[trackOfTrain.value(train)].NewTrains.append(train);
    }
    return result;
}
