#pragma once

#include "model/periodcompare.h"

#include <QHash>
#include <QList>
#include <QString>

class TOVMain;

// How many sheets the poster of the data set's track `trackName` takes when
// printed with the print options as they open (rows per sheet from the
// configuration): the count the print command reports. 0 for a track
// without trains or one that cannot be laid out.
int PosterSheetCount(TOVMain &main, const QString &trackName);

// One German line per track: "Gleis 1: 3 geändert, 1 neu, 2 entfallen – neu
// drucken", or "Gleis 2: unverändert".
QString ReprintSummaryLine(const TTrackChanges &track);

// A German field name for lists the user reads ("Zeit", "Ziel", ...).
QString TrainFieldLabel(const QString &field);

// The reprint list: a printable German HTML page with, per track, whether its
// poster must be printed again, the sheets it takes (`sheets` by track name),
// and the changed, new and dropped trains with old -> new values. `subtitle`
// names what was compared.
QString ReprintListHtml(const QList<TTrackChanges> &changes, const QHash<QString, int> &sheets,
                        const QString &subtitle);

// Writes the page atomically as UTF-8; false with the reason in `error`, an
// existing file of that name then left as it was.
bool SaveReprintList(const QString &path, const QString &html, QString *error);
