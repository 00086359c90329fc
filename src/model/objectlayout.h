#pragma once

#include <QChar>
#include <QString>

class TOVTrain;

// Where a train's objects lie in a row, the same for the grid and the
// poster: one or two columns each, the narrower drawing of a wagon before a
// short one, and the side the second colour of a two-colour wagon is on.

// The class whose colour a wagon type gets: the first of "1" ... "9", "a" ...
// "e", "g" (also for "k"), "h", "i" that the type contains; null for none.
QChar WaggonColorClass(const QString &type);
bool IsTwoColorClass(QChar colorClass);
// Decides WaggonAlign of an undecided two-colour wagon from its neighbours.
void DecideOrientation(const TOVTrain &train, int index);

// Sets each object's GridCol (from the train's TrainBeginIndex on), Length
// (1 or 2 columns), DiffWidthIndex and, for undecided two-colour wagons,
// WaggonAlign. A wagon takes two columns unless it follows a "t" or comes
// before a "v"; a wagon before an "Ä" or after a "Ü" is the narrower one;
// the short objects (t, v, the marks, Ä, Ü) take one column, the others two.
void LayOutTrainObjects(TOVTrain &train);
