#pragma once

#include <QCommandLineOption>
#include <QString>
#include <QStringList>

class TCollectiveRowList;
class TCommandLine;
class TOVMain;
class TPrintSelection;
struct TCliCommand;
struct TPrintShopSettings;

// Reads the data file to print from (a raw export or a transfer file, told
// apart by content), with `byMarks` moves the trains onto the tracks their
// import marks name (as "Züge direkt auf Gleis verschieben" does), and lays
// every train out as the track grid shows it.
bool LoadPrintData(TOVMain &main, const QString &path, bool byMarks);

// "--by-marks" of print, convert and the batch.
QCommandLineOption ByMarksOption();

// Makes the print shop file `out` of the poster's PDF `rgbPdf`; names each
// colour converted without configured value on standard error. False with
// `error` saying why when nothing was written.
bool WritePrintShopFile(const TPrintShopSettings &settings, const QString &rgbPdf, const QString &out,
                        const QString &title, QString *error);

// Reads --legende N, --rows N, --sheet WIDTHxHEIGHT (mm) and --scale PERCENT into the
// print options, which keep their defaults for the options not given. The
// German mistake for a malformed value, else empty.
QString ReadPrintRuleOptions(const TCommandLine &line, TPrintSelection &selection);

// Each "--collective-track GLEIS" as a row of the collective poster
// ("Gleis 5" or "5").
void AddCollectiveRows(const QStringList &tracks, TCollectiveRowList *rows);

// tavolex-cli print FILE (--track NAME | --all | --collective) --pdf OUT.pdf
// [--display-list OUT.json] [--cmyk] [--rows N] [--sheet WxH] [--scale P];
// with --banner the banner route (posterroutecommand.h).
const TCliCommand &PrintCommand();
