#pragma once

class QSaveFile;

// Replaces the target of `file` with what was written, only when all of it
// reached the disk. Qt's own commit misses a buffered write that the disk cut
// short and then replaces the target with a truncated file; this flushes
// first. False leaves the target as it was, with the reason in
// file.errorString().
bool CommitWhole(QSaveFile &file);
