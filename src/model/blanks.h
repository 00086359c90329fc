#pragma once

#include <QString>
#include <QStringView>

// The one trimming rule of the program: blanks and control characters (every
// character up to the space) go at both ends. The no-break space that
// Windows-1252 names use ("Gl.\xA05") is no blank and stays, unlike with
// QString::trimmed().
QString TrimText(const QString &text);
QStringView TrimText(QStringView text);
