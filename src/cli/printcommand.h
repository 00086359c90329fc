#pragma once

#include <QString>
#include <QStringList>

class TCollectiveRowList;
class TOVMain;
class TPrintSelection;

// Reads the data file to print from (a raw export or a transfer file, told
// apart by content) and lays every train out as the track grid shows it.
bool LoadPrintData(TOVMain &main, const QString &path);

// Takes --rows N, --sheet WIDTHxHEIGHT (mm) and --scale PERCENT out of
// `args` into the print options, which keep their defaults for the options
// not given. False on a malformed value.
bool TakePrintRuleOptions(QStringList &args, TPrintSelection &selection);

// Takes every "--collective-track GLEIS" out of `args` as a row of the
// collective poster ("Gleis 5" or "5"). False when one has no value.
bool TakeCollectiveRows(QStringList &args, TCollectiveRowList *rows);

// tavolex-cli print FILE (--track NAME | --all | --collective) --pdf OUT.pdf
// [--display-list OUT.json] [--cmyk] [--rows N] [--sheet WxH] [--scale P]
int RunPrintCommand(TOVMain &main, const QStringList &arguments);
