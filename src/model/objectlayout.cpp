/*
 * Lays out a train's objects in a row of columns. LayOutTrainObjects walks the objects in order
 * and gives each a start column, a width of one or two columns and, where a neighbour asks for it,
 * the narrower drawing. For a two-colour wagon that is still undecided it calls DecideOrientation,
 * which classifies the wagon's own type and its neighbours' types through WaggonColorClass and
 * IsTwoColorClass. The flags afterT and afterU carry a preceding "t" or "Ü" forward to a later
 * wagon.
 */
#include "objectlayout.h"

#include "train.h"
#include "vocabulary.h"

#include <QStringList>

namespace {

bool IsShortObjectType(const QString &type)
{
    static const QStringList shortTypes = {QStringLiteral("t"), QStringLiteral("v"), RightMarkType,
                                           LeftMarkType,        QStringLiteral("Ä"), QStringLiteral("Ü")};
    return shortTypes.contains(type);
}

} // namespace

QChar WaggonColorClass(const QString &type)
{
    // The position in this string sets the priority, not the position in the type: "b3" gives '3',
    // because '3' comes before 'b' here.
    static const QString order = QStringLiteral("123456789abcde");
    for (const QChar c : order)
        if (type.contains(c))
            return c;
    // These letters are checked only when no digit and no "a" to "e" is present, so "2k" gives '2'
    // and "k" alone gives 'g'.
    if (type.contains(QLatin1Char('k')) || type.contains(QLatin1Char('g')))
        return QLatin1Char('g');
    if (type.contains(QLatin1Char('h')))
        return QLatin1Char('h');
    if (type.contains(QLatin1Char('i')))
        return QLatin1Char('i');
    // A null QChar, which IsTwoColorClass rejects, so a type without any class letter is never
    // oriented.
    return QChar();
}

bool IsTwoColorClass(QChar colorClass)
{
    return colorClass == QLatin1Char('3') || colorClass == QLatin1Char('4') || colorClass == QLatin1Char('6')
        || colorClass == QLatin1Char('7') || colorClass == QLatin1Char('i');
}

void DecideOrientation(const TOVTrain &train, int index)
{
    if (index < 0 || index >= train.Waggons.Count())
        return;
    TOVWaggon *wagon = train.Waggons[index];
    const QChar cls = WaggonColorClass(wagon->Type);
    // A nonzero WaggonAlign counts as decided and is never changed here.
    if (wagon->WaggonAlign != 0 || !IsTwoColorClass(cls))
        return;
    // Set before the checks below, so a class "i" wagon and a wagon alone in its train end up with
    // 1.
    wagon->WaggonAlign = 1;
    // Previous neighbour (P, Q) and next neighbour (R, S) that put the second
    // colour on the left.
    QChar p, q, r, s;
    // For example, a class '3' wagon after a type containing "2", or before one containing "1",
    // gets 2.
    switch (cls.toLatin1()) {
    case '3':
        p = q = QLatin1Char('2');
        r = s = QLatin1Char('1');
        break;
    case '4':
        p = QLatin1Char('b');
        q = QLatin1Char('e');
        r = s = QLatin1Char('1');
        break;
    case '6': p = q = r = s = QLatin1Char('2'); break;
    case '7':
        p = QLatin1Char('b');
        q = QLatin1Char('e');
        r = s = QLatin1Char('2');
        break;
    default: return; // regional wagons keep their orientation
    }
    const int count = train.Waggons.Count();
    if (count < 2)
        return;
    // The index checks keep the first and the last object from reading past the list ends.
    const bool previousFits =
        index > 0 && (train.Waggons[index - 1]->Type.contains(p) || train.Waggons[index - 1]->Type.contains(q));
    const bool nextFits =
        index < count - 1 && (train.Waggons[index + 1]->Type.contains(r) || train.Waggons[index + 1]->Type.contains(s));
    // One neighbour asking for the turn is enough: a two-colour wagon right
    // behind the locomotive has only the wagon after it to go by.
    if (previousFits || nextFits)
        wagon->WaggonAlign = 2;
}

void LayOutTrainObjects(TOVTrain &train)
{
    // Each object starts where the previous one ended: col grows by each Length.
    int col = train.TrainBeginIndex;
    bool afterT = false;
    bool afterU = false;
    const int count = train.Waggons.Count();
    for (int k = 0; k < count; ++k) {
        TOVWaggon *object = train.Waggons[k];
        object->GridCol = col;
        // Reset on every call, so laying the train out again does not keep an old width.
        object->Length = 1;
        if (object->IsWaggon) {
            if (IsTwoColorClass(WaggonColorClass(object->Type)) && object->WaggonAlign == 0)
                DecideOrientation(train, k);
            // A wagon right after a "t" takes one column and uses up the flag.
            if (afterT) {
                afterT = false;
            } else if (k < count - 1) {
                const QString nextType = train.Waggons[k + 1]->Type;
                if (nextType != QLatin1String("v")) {
                    object->Length = 2;
                    if (nextType == QStringLiteral("Ä") || afterU)
                        object->DiffWidthIndex = 1;
                    // afterU is cleared only here, so it stays set across wagons before a "v" and
                    // across long non-wagon objects.
                    afterU = false;
                }
            } else {
                // The last object, when it is a wagon, always takes two columns, since nothing
                // follows it.
                object->Length = 2;
                if (afterU)
                    object->DiffWidthIndex = 1;
            }
        } else if (IsShortObjectType(object->Type)) {
            afterT = object->Type == QLatin1String("t");
            afterU = object->Type == QStringLiteral("Ü");
        } else {
            // Any other non-wagon object takes two columns and ends the effect of a "t", but not
            // that of a "Ü".
            object->Length = 2;
            afterT = false;
        }
        col += object->Length;
    }
}
