#pragma once

#include "model/ownedlist.h"
#include "model/showcase.h"
#include "model/track.h"

#include <QList>
#include <QString>

#include <memory>

class TOVMain;

// The tracks of one period read from a raw export or a transfer file, kept
// apart from the program's data set so that several periods can be held.
struct TPeriodFile {
    TOwnedList<TOVTrack> Tracks; // without the train store
    std::unique_ptr<TOVShowCase> ShowCase;
    QList<const TOVTrack *> View() const;
};

// Reads `path` (recognised by content) and lays every train's objects out as
// the grid shows them, so an export and the transfer file written from it
// hold the same values. Leaves the program's data set empty. False after the
// German message on stderr ("Datei nicht gefunden: ..." or the reading's own).
bool LoadPeriodFile(TOVMain &main, const QString &path, TPeriodFile *period);
