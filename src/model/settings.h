#pragma once

#include <QMap>
#include <QString>

// A colour in the Windows layout red + 256 * green + 65536 * blue.
using TColor = quint32;

inline TColor RgbColor(int red, int green, int blue)
{
    return static_cast<TColor>(red) | (static_cast<TColor>(green) << 8) | (static_cast<TColor>(blue) << 16);
}
inline int RedOf(TColor c)
{
    return c & 0xff;
}
inline int GreenOf(TColor c)
{
    return (c >> 8) & 0xff;
}
inline int BlueOf(TColor c)
{
    return (c >> 16) & 0xff;
}
// "#rrggbb"
QString ColorName(TColor color);

// The values read from the configuration at start-up (and again by "Ini-Datei
// neu laden"). Before a reading every value is 0 or empty, so the values that a
// failed reading did not reach stay so.
struct TSettings {
    // PREFERENCE
    QString Rawdatapath, Importpath, Exportpath, DSpath, Picturepath;
    // Folder of the backups every save of a transfer file writes.
    QString Backuppath;
    // Text on a colour it cannot be read on turns black or white (key
    // AutoTextContrast, 0 keeps the colours as configured).
    bool AutoTextContrast = true;
    // The formation of the printed trains is drawn as large as the row allows
    // (FitFormation, 0 keeps the layout's own scale), up to MaxFormationScale
    // percent; a track goes on one sheet when that sheet still prints at
    // MinSheetScale percent or more.
    bool FitFormation = true;
    double MaxFormationScale = 200;
    double MinSheetScale = 85;
    // A train row grows to hold this many lines of remarks; more lines
    // print smaller and are then cut.
    int MaxRowLines = 6;
    // Minutes between two recovery copies of the window's unsaved work
    // (AutoSaveMinutes, 0 writes them only after every few edits).
    int AutoSaveMinutes = 2;
    // MAXTRAINS
    int MaxTrainsPerPrint = 0;
    // EPS
    QString PostScriptPath, GhostScriptPath, PostScriptPrinterName, OutputPath, PDFPath;
    double EPS_TOP = 0, EPS_LEFT = 0, EPS_SCALE1 = 0, EPS_SCALE2 = 0;
    QString PDFOUT;
    // The longest a Ghostscript run may take (seconds) and the largest EPS
    // banner taken (MB); these two start at their defaults.
    int GhostscriptTimeout = 120;
    int EpsMaxSize = 20;
    // What one Ghostscript run may take of the machine: memory (MB), the
    // size of each file it writes (MB) and CPU time (seconds).
    int GhostscriptMemory = 1024;
    int GhostscriptFileSize = 256;
    int GhostscriptCpu = 120;
    // REPORTSETTINGS by key, in the kinds the keys are read as.
    QMap<QString, double> Reals;
    QMap<QString, QString> Texts;
    QMap<QString, int> Integers;
    // CMYK_RGB_COLORS: the first colour of every colour key, and the second
    // colour of the two-colour keys.
    QMap<QString, TColor> Colors;
    QMap<QString, TColor> SecondColors;
    // One German line per value the reading replaced because it lay outside
    // its range.
    QStringList Adjustments;
    // One German line per value no poster can be built from: the value that
    // ended the reading, or a layout value outside any sensible size. The
    // program runs on, but prints nothing while there are any.
    QStringList Faults;

    double Real(const QString &key) const { return Reals.value(key, 0.0); }
    QString Text(const QString &key) const { return Texts.value(key); }
    int Integer(const QString &key) const { return Integers.value(key, 0); }
    TColor Color(const QString &key) const { return Colors.value(key, RgbColor(128, 128, 128)); }
    TColor SecondColor(const QString &key) const { return SecondColors.value(key, Color(key)); }
};
