#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TOVShowCase;
class TOVTrack;

// Characters a transfer file cannot hold (XML 1.0 has no C0 control but tab,
// line feed and carriage return, no U+FFFE, U+FFFF or unpaired surrogate) and
// controls no font draws (DEL and the C1 controls U+0080 to U+009F) become
// blanks when data is read: a save would drop them without a word and a
// poster would print them as empty boxes. True when `text` changed.
bool ReplaceUndrawable(QString &text);

// One pass over what a reading built: every text of the tracks, their trains
// and objects, and of the showcase order. One line per train (or track head,
// or showcase order) that held such characters, for the file's warning.
QStringList ReplaceUndrawableCharacters(const QList<TOVTrack *> &tracks, TOVShowCase *showcase);

// The pass with the file's one warning, when there was anything to replace.
void CleanReadData(const QList<TOVTrack *> &tracks, TOVShowCase *showcase);
