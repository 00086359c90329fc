#pragma once

#include <QString>
#include <QTemporaryDir>

// Test data shipped under tests/data.
QString TestDataPath(const QString &relative);
// A bundled runtime file (resources/runtime).
QString ResourcePath(const QString &relative);
// Writes `bytes` to `dir`/`name` and returns the full path.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes);
QByteArray ReadFileBytes(const QString &path);
