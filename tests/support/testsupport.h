#pragma once

#include <QString>
#include <QTemporaryDir>

#include <ostream>
#include <string>

// Failure lines show a text as text, not as the bytes of a QString.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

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
