#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

// Test data shipped under tests/data.
QString TestDataPath(const QString &relative);
// A bundled runtime file (resources/runtime).
QString ResourcePath(const QString &relative);
// Writes `bytes` to `dir`/`name` and returns the full path.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes);
QByteArray ReadFileBytes(const QString &path);
// A readable name for a case of a parameterised suite: the text with every
// character that a test name may not hold turned into "_".
std::string CaseName(const std::string &text);

// A disk that is full after `bytes` more bytes of any one file, for the
// process while it lives: writes beyond that fail with EFBIG ("File too
// large") as they would with ENOSPC, and the signal the kernel sends with
// them is ignored. Needs no root rights.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(long long bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit &) = delete;
    TFileSizeLimit &operator=(const TFileSizeLimit &) = delete;

private:
    unsigned long long Previous;
    void (*PreviousHandler)(int);
};

// Files in `folder` other than `expected` (the leftovers of a failed save).
QStringList FilesBesides(const QString &folder, const QStringList &expected);
