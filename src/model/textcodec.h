#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The program's files are Windows-1252 text. Latin-1 is not the same: it has
// control characters where Windows-1252 has the euro sign, quotes and dashes.
QString FromWindows1252(const QByteArray &bytes);
QByteArray ToWindows1252(const QString &text);

// Splits text into lines at CR LF, LF or a lone CR. A final line end does not
// give an extra empty line.
QStringList SplitLines(const QString &text);
