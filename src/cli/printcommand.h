#pragma once

#include <QString>
#include <QStringList>

class TOVMain;

// Reads the data file to print from (a raw export or a transfer file, told
// apart by content) and lays every train out as the track grid shows it.
bool LoadPrintData(TOVMain &main, const QString &path);

// tavolex-cli print FILE (--track NAME | --all) --pdf OUT.pdf [--display-list OUT.json]
int RunPrintCommand(TOVMain &main, const QStringList &arguments);
