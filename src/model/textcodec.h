#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The program's files are Windows-1252 text. Latin-1 is not the same: it has
// control characters where Windows-1252 has the euro sign, quotes and dashes.
QString FromWindows1252(const QByteArray &bytes);
QByteArray ToWindows1252(const QString &text);
// The text of a raw-data export. Exports are Windows-1252, but newer export
// tools write UTF-8: a file that starts with the UTF-8 byte-order mark, or that
// is valid UTF-8 and holds at least one multi-byte sequence, is read as UTF-8
// (without the mark); everything else as Windows-1252.
QString DecodeExport(const QByteArray &bytes);

// Splits text into lines at CR LF, LF or a lone CR. A final line end does not
// give an extra empty line.
QStringList SplitLines(const QString &text);
// The same lines as views into `text`, which must outlive them.
QList<QStringView> SplitLineViews(QStringView text);
