#pragma once

#include <QSaveFile>

// A QSaveFile that replaces its target only when every byte reached the
// disk. Qt's own commit misses a write the disk cut short (a partial write
// without an error, or a buffered write whose flush fails at the end) and
// then replaces the target with a truncated file.
class TSaveFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;

    // False leaves the target as it was, with the reason in errorString().
    bool CommitWhole();

protected:
    // Writes the rest of a piece the disk took only in part, so the disk's
    // refusal becomes the file's error.
    qint64 writeData(const char *data, qint64 len) override;
};
