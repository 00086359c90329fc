#pragma once

#include <QString>
#include <QStringList>

class TIniFile;
class TOVMain;

// How a REPORTSETTINGS key is read.
enum class TSettingKind { Real, Text, IntegerAsText, IntegerAsInteger };

struct TSettingKey {
    QString Key;
    TSettingKind Kind;
    QString Default;
};

// The REPORTSETTINGS keys read at start-up, in reading order (without the
// legend corrections KORREKTUR_1 to _7, which are read after section EPS).
const QList<TSettingKey> &ReportSettingKeys();
// Every REPORTSETTINGS key that the start-up reading reads, in order.
QStringList AllReportSettingKeys();

// The colour keys in reading order; the two-colour keys appear twice, first
// with value number 1, then 2.
struct TColorKey {
    QString Key;
    int ValueNo;
};
const QList<TColorKey> &ColorKeys();
// Keys of the wagon classes drawn in two colours.
bool IsTwoColorKey(const QString &key);

// The range of DYN_LABEL_COUNT, the size the print's label pool starts with
// (it grows by itself when a row needs more); values outside are clamped and
// noted in TSettings::Adjustments.
constexpr int MinDynLabelCount = 1;
constexpr int MaxDynLabelCount = 10000;

// The start-up reading of the configuration into `main.Settings`, the symbol
// priorities and the train-type table. Creates the import and export folders
// (with their warnings). Stops at the first value that does not convert. A
// file that cannot be read gives the defaults of every key. True when the
// file was read completely and the five working folders are not blank.
bool LoadConfiguration(TOVMain &main);

// The backup folder when PREFERENCE has no "Backuppath": "backup/" in the
// user's data folder of the program.
QString DefaultBackupFolder();

// Makes sure every directory of `path` up to its last separator exists; the
// text after the last separator is taken as a file name. True when nothing
// needs to be created.
bool MakeSureDirectoryPathExists(const QString &path);

// A folder from the configuration: relative ones are taken from the folder of
// the configuration file (the program's folder); blank stays as it is.
QString ResolveFolder(const QString &configFolder, const QString &value);

// The three sort orders of the legend: -1, 0 or 1 by the priorities of the two
// entries in their section.
int CompareSymbolLetters(const TIniFile &ini, const QString &a, const QString &b);
int CompareWaggonTypes(const TIniFile &ini, const QString &a, const QString &b);
int CompareTrainTypes(const TIniFile &ini, const QString &a, const QString &b);
