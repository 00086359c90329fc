#pragma once

#include <QList>
#include <QString>

struct TSettings;

// One poster width offered for a wagon; Index is what the wagon stores in
// DiffWidthIndex.
struct TOVDiffWaggonWidth {
    QString Caption;
    double Width = 0;
    int Index = 0;
};

// The variants for an object of the given length: the short one for length 1,
// else the two long ones.
QList<TOVDiffWaggonWidth> WidthVariants(const TSettings &settings, int length);
// Position of the first variant whose Index equals `index`, or 0 when none does.
int IndexOfWidth(const QList<TOVDiffWaggonWidth> &variants, int index);
