/*
 * Reads the configuration file into the settings of TOVMain: folders, print and Ghostscript
 * limits, every report layout value, the colours and the symbol priorities. Numeric values that do
 * not convert throw TConversionFailure from ReadReal or ReadIntegerText. LoadConfiguration catches
 * it, records one fault line and returns false. Layout values that convert are range-checked
 * afterwards into the same fault list, and clamped integers are noted as adjustments. The report
 * key table and the colour key list are built once on first use. The compare functions read symbol
 * priorities from the file at each call.
 */
#include "configuration.h"

#include "model/blanks.h"

#include "configreal.h"
#include "traintypes.h"

#include "model/dialogs.h"
#include "model/inifile.h"
#include "model/ovmain.h"

#include <algorithm>
#include <cmath>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

const QString Preference = QStringLiteral("PREFERENCE");
const QString MaxTrains = QStringLiteral("MAXTRAINS   ");
const QString Eps = QStringLiteral("EPS");
const QString ReportSettings = QStringLiteral("REPORTSETTINGS");

// Thrown by the reading when a value does not convert.
struct TConversionFailure {
    // Key and raw text of the failing value; Integer picks the wording of the fault line.
    QString Key, Value;
    bool Integer = false;
};

// The largest length of the poster's layout in mm; corrections and the
// banner's place may also be negative.
constexpr double MaxLayoutMm = 2000;

// The REPORTSETTINGS reals that the poster report reads itself at each print.
const char *const ReportTimeKeys[] = {
    "KORREKTUR_STADION",     "KORREKTUR_FLUG",        "LABEL_Logo_Bahn_Top",   "LABEL_Logo_Bahn_Left",
    "LABEL_Logo_Bahn_Height", "LABEL_Logo_Bahn_Width", "DESTSIZE_1",            "DESTCOUNT_1",
    "DESTSIZE_2",            "DESTCOUNT_2",           "DESTSIZE_3",            "DESTCOUNT_3",
    "MEMOSIZE_1",            "MEMOCOUNT_1",           "MEMOSIZE_2",            "MEMOCOUNT_2",
    "MEMOSIZE_3",            "MEMOCOUNT_3",           "LABEL_POS_LEFT_UPPER",  "LABEL_POS_TOP_UPPER",
    "SHAPE_POS_LEFT_UPPER",  "SHAPE_POS_TOP_UPPER",   "LABEL_POS_LEFT_BOTTOM", "LABEL_POS_TOP_BOTTOM",
    "SHAPE_POS_LEFT_BOTTOM", "SHAPE_POS_TOP_BOTTOM"};

// Declared ahead because NotANumber, defined before it, uses it.
QString ConfigName(const TIniFile &ini);

QString NotANumber(const TIniFile &ini, const QString &key, const QString &value, bool integer)
{
    // An integer key reads "ist keine ganze Zahl"; a real holding a point, such as "1.5", also
    // gets the hint to use a decimal comma.
    const QString what = integer ? QStringLiteral("ist keine ganze Zahl")
        : value.contains(QLatin1Char('.')) ? QStringLiteral("ist keine Zahl (Dezimalkomma verwenden)")
                                           : QStringLiteral("ist keine Zahl");
    return QStringLiteral("%1: %2=%3 %4.").arg(ConfigName(ini), key, value.trimmed(), what);
}

QList<TSettingKey> BuildReportSettingKeys()
{
    QList<TSettingKey> keys;
    // Reals default to "0" unless a default is given; the defaults are parsed by the same rules as
    // file values.
    auto real = [&](const QString &key, const QString &def = QStringLiteral("0")) {
        keys.append({key, TSettingKind::Real, def});
    };
    auto text = [&](const QString &key, const QString &def) { keys.append({key, TSettingKind::Text, def}); };
    // Integers kept as text are parsed by ReadIntegerText, so a bad value throws; the default is
    // "0".
    auto xml = [&](const QString &key) { keys.append({key, TSettingKind::IntegerAsText, QStringLiteral("0")}); };

    // The one key read through ReadInteger, so it never throws and is clamped after reading.
    keys.append({QStringLiteral("DYN_LABEL_COUNT"), TSettingKind::IntegerAsInteger, QStringLiteral("20")});
    // Two passes, for the plain keys and the "_1" keys, with different text defaults, e.g.
    // "SIZE_Wagon_Long_WIDTH_1_Text" defaults to "18,4 m".
    for (const char *suffix : {"", "_1"}) {
        const QString s = QString::fromLatin1(suffix);
        real(QStringLiteral("SIZE_Wagon_Long_HEIGHT") + s);
        real(QStringLiteral("SIZE_Wagon_Long_WIDTH") + s);
        real(QStringLiteral("SIZE_Wagon_Short_HEIGHT") + s);
        real(QStringLiteral("SIZE_Wagon_Short_WIDTH") + s);
        text(QStringLiteral("SIZE_Wagon_Long_WIDTH%1_Text").arg(s),
             s.isEmpty() ? QStringLiteral("26,4 m") : QStringLiteral("18,4 m"));
        text(QStringLiteral("SIZE_Wagon_Short_WIDTH%1_Text").arg(s),
             s.isEmpty() ? QStringLiteral("13,2 m") : QStringLiteral("9,4 m"));
        xml(QStringLiteral("SIZE_Wagon_Long_WIDTH%1_XML").arg(s));
        xml(QStringLiteral("SIZE_Wagon_Short_WIDTH%1_XML").arg(s));
        // The splitter keys only in the plain pass; their "_1" forms are listed below.
        if (s.isEmpty()) {
            real(QStringLiteral("TRAINSPLITTER_SHORT"));
            real(QStringLiteral("TRAINSPLITTER_LONG"));
        }
    }
    for (const char *key :
         {"SIZE_Wagon_Long_DoubleStack_Half_WIDTH", "SIZE_Wagon_Long_DoubleStack_Half2_WIDTH",
          "SIZE_Wagon_Long_DoubleStack_Half2_LEFT", "SIZE_Wagon_Short_DoubleStack_Half_WIDTH",
          "SIZE_Wagon_Short_DoubleStack_Half_WIDTH_1", "POSITION_DoubleStack_TOP", "POSITION_DoubleStack_HEIGHT",
          "POSITION_Regio_TOP", "POSITION_Regio_HEIGHT", "TRAINSPLITTER_SHORT_1", "TRAINSPLITTER_LONG_1",
          "POSITION_StartTrain_LEFT", "POSITION_StartTrain_TOP", "ICON_WagonBackgroud_WIDTH",
          "ICON_WagonBackgroud_Height", "ICON_WagonBackgroud_WIDTH_SMALL", "ICON_WagonBackgroud_Height_SMALL",
          "ICON_HEIGHT", "ICON_WIDTH"})
        real(QString::fromLatin1(key));
    // Point size of the pictograms drawn small (the others fill their box).
    real(QStringLiteral("ICON_SIZE_SMALL"), QStringLiteral("6"));
    // Pictogram positions, grouped by wagon size, then by pictogram row.
    for (const char *size : {"SHORT", "SHORT18", "LONG"})
        for (const char *row : {"", "REGIO_BOTTOM_", "REGIO_TOP_"})
            for (int n = 1; n <= 4; ++n)
                for (const char *part : {"SHAPE", "LABEL"})
                    for (const char *side : {"TOP", "LEFT"})
                        real(QStringLiteral("ICON_%1%2_POS%3_%4_%5")
                                 .arg(QLatin1String(row), QLatin1String(side))
                                 .arg(n)
                                 .arg(QLatin1String(size), QLatin1String(part)));
    for (const char *key : {"ICON_TOP_POS16_LONG_LABEL",
                            "ICON_LEFT_POS16_LONG_LABEL",
                            "ICON_SIZE_POS16_LONG_LABEL",
                            "ICON_TOP_POS17_LONG_LABEL",
                            "ICON_LEFT_POS17_LONG_LABEL",
                            "ICON_SIZE_POS17_LONG_LABEL",
                            "ICON_Width_POS17_LONG_LABEL",
                            "ICON_Height_POS17_LONG_LABEL",
                            "LOC_SHAPE_TOP_SHORT",
                            "LOC_SHAPE_LEFT_SHORT",
                            "LOC_LABEL_TOP_ARROW",
                            "LOC_LABEL_LEFT_ARROW",
                            "LOC_LABEL_TOP_SHORT",
                            "LOC_LABEL_LEFT_SHORT",
                            "LOC_LABEL_LEFT_SHORT_REGIO",
                            "LOC_SHORT_SIZE",
                            "LOC_SHAPE_TOP_LONG",
                            "LOC_SHAPE_LEFT_LONG",
                            "LOC_LABEL_TOP_LONG",
                            "LOC_LABEL_LEFT_LONG",
                            "LOC_LONG_SIZE",
                            "BACKGROUNDWAGON_SHAPE_TOP_SHORT",
                            "BACKGROUNDWAGON_SHAPE_LEFT_SHORT",
                            "BACKGROUNDWAGON_LABLE_TOP_LONG",
                            "BACKGROUNDWAGON_LABLE_LEFT_LONG",
                            "BACKGROUNDWAGON_SHAPE1_TOP_LONG",
                            "BACKGROUNDWAGON_SHAPE1_LEFT_LONG",
                            "BACKGROUNDWAGON_SHAPE2_TOP_LONG",
                            "BACKGROUNDWAGON_SHAPE2_LEFT_LONG",
                            "BACKGROUNDWAGON_SHAPE2_WIDTH_LONG",
                            "BACKGROUNDWAGON_SHAPE_TOP_LONG",
                            "BACKGROUNDWAGON_SHAPE_LEFT_LONG",
                            "BACKGROUNDWAGON_SHAPE2_LEFT_LONG_2",
                            "BACKGROUNDWAGON_SHAPE2_WIDTH_LONG_2",
                            "WACONICON_COLOR_LABEL_TOP_POINT",
                            "WACONICON_COLOR_LABEL_TOP_POINT_C",
                            "WACONICON_COLOR_LABEL_TOP_POINT_C2",
                            "WACONICON_COLOR_LABEL_LEFT_POINT",
                            "WACONICON_COLOR_LABEL_LEFT_POINT_C",
                            "WACONICON_COLOR_LABEL_LEFT_POINT_C2",
                            "WACONICON_COLOR_LABEL_TOP_NOSMOKE",
                            "WACONICON_COLOR_LABEL_TOP_NOSMOKE_C",
                            "WACONICON_COLOR_LABEL_TOP_NOSMOKE_C2",
                            "WACONICON_COLOR_LABEL_LEFT_NOSMOKE",
                            "WACONICON_COLOR_LABEL_LEFT_NOSMOKE_C",
                            "WACONICON_COLOR_LABEL_LEFT_NOSMOKE_C2",
                            "WAGONICON_SHAPE_TOP_SHORT",
                            "WAGONICON_SHAPE_LEFT_SHORT",
                            "WAGONICON_LABEL_TOP_SHORT",
                            "WAGONICON_LABEL_LEFT_SHORT",
                            "WAGONICON_NR_TOP_SHORT",
                            "WAGONICON_NR_LEFT_SHORT",
                            "WAGONICON_SHAPE_TOP_LONG",
                            "WAGONICON_SHAPE_LEFT_LONG",
                            "WAGONICON_LABEL_TOP_LONG",
                            "WAGONICON_LABEL_LEFT_LONG",
                            "WAGONICON_NR_TOP_LONG",
                            "WAGONICON_NR_LEFT_LONG",
                            "TRAIN_DEST_LABEL_TOP",
                            "TRAIN_DEST_LABEL_LEFT",
                            "INITIAL_POSITION_LEFT",
                            "INITIAL_POSITION_DOWN",
                            "IN_BETWEEN_SPACE",
                            "COLUMN_SPACE_RIGHT",
                            "COLUMN_SPACE_DOWN",
                            "WAGGON_LEGENDE_WIDTH",
                            "WAGGON_LEGENDE_HEIGHT",
                            "LANGUAGE_WIDTH",
                            "LINESPACE_TRAINTYPE"})
        real(QString::fromLatin1(key));
    // The column counts are the only reals here with defaults other than 0: 7 for train types, 8
    // for waggon and symbol types.
    real(QStringLiteral("COLUMN_QUANTITY_TRAINTYPE"), QStringLiteral("7"));
    real(QStringLiteral("LINESPACE_WAGGONTYPE_ONE_LINE"));
    real(QStringLiteral("LINESPACE_WAGGONTYPE_MULTI_LINE"));
    real(QStringLiteral("COLUMN_QUANTITY_WAGGONTYPE"), QStringLiteral("8"));
    real(QStringLiteral("LINESPACE_SYMBOLTYPE_ONE_LINE"));
    real(QStringLiteral("LINESPACE_SYMBOLTYPE_MULTI_LINE"));
    real(QStringLiteral("COLUMN_QUANTITY_SYMBOLTYPE"), QStringLiteral("8"));
    return keys;
}

QStringList CorrectionKeys()
{
    // KORREKTUR_1 to KORREKTUR_7, read apart from the report keys and allowed to be negative.
    QStringList keys;
    for (int i = 1; i <= 7; ++i)
        keys.append(QStringLiteral("KORREKTUR_%1").arg(i));
    return keys;
}

QString ReadText(const TIniFile &ini, const QString &section, const QString &key, const QString &def = {})
{
    return ini.ReadString(section, key, def);
}

double ReadReal(const TIniFile &ini, const QString &section, const QString &key, const QString &def)
{
    // The default is given as text and parsed like a file value, so it must be written with a
    // comma.
    double value = 0;
    const QString text = ini.ReadString(section, key, def);
    if (!ParseConfigReal(text, &value))
        throw TConversionFailure{key, text, false};
    return value;
}

int ReadIntegerText(const TIniFile &ini, const QString &section, const QString &key, const QString &def)
{
    bool ok = false;
    const QString text = ini.ReadString(section, key, def);
    // Trimmed, base 10: " 12 " reads 12, while "1,5" and "0x10" throw.
    const int value = TrimText(text).toInt(&ok, 10);
    if (!ok)
        throw TConversionFailure{key, text, true};
    return value;
}

QString ConfigName(const TIniFile &ini)
{
    return QFileInfo(ini.FileName()).fileName();
}

// A layout value no poster can be drawn with: not finite, or far beyond any
// sheet (a value like 1e308 breaks the PDF's drawing).
void CheckRange(const TIniFile &ini, const QString &key, double value, double low, QStringList *faults)
{
    // Bounds are inclusive: with low 0, both 0 and 2000 pass while -1 and 2000,1 fail; NaN and
    // infinities always fail.
    if (std::isfinite(value) && value >= low && value <= MaxLayoutMm)
        return;
    // The raw text is read back from REPORTSETTINGS so the fault shows what was written, not the
    // parsed number.
    faults->append(QStringLiteral("%1: %2=%3 liegt außerhalb von %4 bis %5 mm.")
                       .arg(ConfigName(ini), key, ini.ReadString(ReportSettings, key, QString()).trimmed(),
                            FormatConfigReal(low), FormatConfigReal(MaxLayoutMm)));
}

// The layout values read at start-up and those the report reads at each
// print, all of which the poster needs as sizes on the sheet.
void CheckLayout(const TIniFile &ini, const TSettings &s, QStringList *faults)
{
    // Every real read at start-up: KORREKTUR_ keys may go down to -2000 mm, the rest start at 0.
    for (auto it = s.Reals.cbegin(); it != s.Reals.cend(); ++it)
        CheckRange(ini, it.key(), it.value(), it.key().startsWith(QLatin1String("KORREKTUR_")) ? -MaxLayoutMm : 0,
                   faults);
    // These keys are read again because the report reads them itself; here an unparsable one
    // becomes a fault line instead of a throw, so the check goes on.
    for (const char *name : ReportTimeKeys) {
        const QString key = QString::fromLatin1(name);
        const QString text = ini.ReadString(ReportSettings, key, QStringLiteral("0"));
        double value = 0;
        if (!ParseConfigReal(text, &value))
            faults->append(NotANumber(ini, key, text, false));
        else
            CheckRange(ini, key, value, key.startsWith(QLatin1String("KORREKTUR_")) ? -MaxLayoutMm : 0, faults);
    }
    // The banner's place and scales may be negative, so only their size is bounded, from -2000 to
    // 2000.
    const std::pair<const char *, double> banner[] = {
        {"EPS_TOP", s.EPS_TOP}, {"EPS_LEFT", s.EPS_LEFT}, {"EPS_SCALE1", s.EPS_SCALE1}, {"EPS_SCALE2", s.EPS_SCALE2}};
    for (const auto &[key, value] : banner)
        if (!std::isfinite(value) || std::abs(value) > MaxLayoutMm)
            faults->append(QStringLiteral("%1: %2=%3 liegt außerhalb von %4 bis %5.")
                               .arg(ConfigName(ini), QLatin1String(key),
                                    ini.ReadString(Eps, QString::fromLatin1(key), QString()).trimmed(),
                                    FormatConfigReal(-MaxLayoutMm), FormatConfigReal(MaxLayoutMm)));
}

void ReadReportSetting(const TIniFile &ini, TSettings &settings, const TSettingKey &key)
{
    // Real and IntegerAsText may throw; the other two kinds never do from here.
    switch (key.Kind) {
    case TSettingKind::Real: settings.Reals[key.Key] = ReadReal(ini, ReportSettings, key.Key, key.Default); break;
    case TSettingKind::Text: settings.Texts[key.Key] = ReadText(ini, ReportSettings, key.Key, key.Default); break;
    case TSettingKind::IntegerAsText:
        settings.Integers[key.Key] = ReadIntegerText(ini, ReportSettings, key.Key, key.Default);
        break;
    case TSettingKind::IntegerAsInteger:
        // Uses the default as an integer, so "20" gives 20.
        settings.Integers[key.Key] = ini.ReadInteger(ReportSettings, key.Key, key.Default.toInt());
        break;
    }
}

// Keeps an integer setting inside its range and notes the change.
void ClampInteger(TSettings &settings, const QString &key, int low, int high)
{
    // A missing key reads 0, which is clamped like any other value.
    const int value = settings.Integers.value(key);
    const int clamped = std::clamp(value, low, high);
    // With low 5 and high 30, 40 becomes 30 and one adjustment line is added; a value inside the
    // range leaves no trace.
    if (clamped == value)
        return;
    settings.Integers[key] = clamped;
    settings.Adjustments.append(QStringLiteral("%1=%2 liegt außerhalb von %3 bis %4, verwendet wird %5.")
                                    .arg(key)
                                    .arg(value)
                                    .arg(low)
                                    .arg(high)
                                    .arg(clamped));
}

// Print-priority letters in the order of SymbolPriorities.
const QString PriorityLetters = QStringLiteral("UpADlymxBnocgfdhbaGHIJkew{}");

QString SymbolSection(QChar letter)
{
    static const QString lower = QStringLiteral("abcdefghijklmnopqrstuvwxyz{}");
    // Letters of `lower` read from SYMBOLS and all others from SYMBOLS_G: 'a' and '{' from
    // SYMBOLS, 'U' from SYMBOLS_G.
    return lower.contains(letter) ? QStringLiteral("SYMBOLS") : QStringLiteral("SYMBOLS_G");
}

void CreateFolder(const QString &path, const QString &warning)
{
    // A folder that cannot be made only warns; loading goes on.
    if (!MakeSureDirectoryPathExists(path))
        Dialogs().Warning({warning});
}

int PriorityOf(const TIniFile &ini, const QString &section, const QString &entry)
{
    // A blank entry has priority 0 without reading the file.
    const QString key = TrimText(entry);
    if (key.isEmpty())
        return 0;
    // A value that is no integer reads 0 here instead of throwing, unlike ReadIntegerText.
    return TrimText(ini.ReadString(section, key, QStringLiteral("0"))).toInt();
}

int Sign(int a, int b)
{
    // -1, 0 or 1, as a comparator wants, whatever the distance between the priorities.
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

const QList<TSettingKey> &ReportSettingKeys()
{
    // Built on first call and reused, so the key order is fixed for the run.
    static const QList<TSettingKey> keys = BuildReportSettingKeys();
    return keys;
}

QStringList AllReportSettingKeys()
{
    QStringList keys;
    for (const TSettingKey &key : ReportSettingKeys())
        keys.append(key.Key);
    // The correction keys come last, after every report key.
    return keys + CorrectionKeys();
}

const QList<TColorKey> &ColorKeys()
{
    static const QList<TColorKey> keys = [] {
        QList<TColorKey> list;
        // Two-colour classes get two entries, value numbers 1 and 2; the others one with value
        // number 0.
        for (const char *code : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "a", "b", "c", "e", "g", "k", "h", "i"}) {
            const QString key = QStringLiteral("CMYK_WAGGONCLASS_") + QLatin1String(code);
            if (IsTwoColorKey(key)) {
                list.append({key, 1});
                list.append({key, 2});
            } else {
                list.append({key, 0});
            }
        }
        // The named colours after the waggon classes, each with value number 0.
        for (const char *name : {"NIGHTBLUE", "SIGNALBLUE", "BLACK", "TRAFFICRED", "GREY", "LIGHTGREY", "ORANGE"})
            list.append({QStringLiteral("CMYK_") + QLatin1String(name), 0});
        return list;
    }();
    return keys;
}

bool IsTwoColorKey(const QString &key)
{
    static const QStringList twoColor = {QStringLiteral("CMYK_WAGGONCLASS_3"), QStringLiteral("CMYK_WAGGONCLASS_4"),
                                         QStringLiteral("CMYK_WAGGONCLASS_6"), QStringLiteral("CMYK_WAGGONCLASS_7"),
                                         QStringLiteral("CMYK_WAGGONCLASS_i")};
    return twoColor.contains(key);
}

bool MakeSureDirectoryPathExists(const QString &path)
{
    // The folder is what lies before the last separator of either kind: "a/b/c.txt" and "a/b/"
    // both make "a/b", while "a/b" makes only "a".
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // No separator, or one only at the start as in "/x", leaves nothing to create, which counts as
    // success.
    if (cut <= 0)
        return true;
    const QString folder = path.left(cut);
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    return QDir().mkpath(folder);
}

QString ResolveFolder(const QString &configFolder, const QString &value)
{
    // A blank or absolute value is kept as written; a relative one is taken from the
    // configuration's folder.
    if (TrimText(value).isEmpty() || QDir::isAbsolutePath(value))
        return value;
    // "import/" in a configuration under /etc/tavo becomes "/etc/tavo/import/".
    QString resolved = QDir(configFolder).filePath(value);
    // Keep a final separator: it decides what the folder creation creates.
    if ((value.endsWith(QLatin1Char('/')) || value.endsWith(QLatin1Char('\\'))) && !resolved.endsWith(QLatin1Char('/')))
        resolved += QLatin1Char('/');
    return resolved;
}

QString DefaultBackupFolder()
{
    // The trailing slash makes MakeSureDirectoryPathExists create the backup folder itself, not
    // just its parent.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("backup"))
        + QLatin1Char('/');
}

// True only when the file was readable, no value failed to convert, the train types loaded, and
// the five data folders are not blank; the backup folder has a default.
bool LoadConfiguration(TOVMain &main)
{
    const TIniFile &ini = main.IniFile();
    TSettings &s = main.Settings;
    // Reset first, so nothing from an earlier loading survives a reload.
    s = TSettings();
    // A file that cannot be read reads as an empty one: every key its default,
    // so that nothing later runs on a 0 that no one configured. It still
    // counts as a failed reading.
    const bool readable = ini.Status() == TIniFile::TStatus::Ok;
    const QString base = QFileInfo(ini.FileName()).absolutePath();
    try {
        s.Rawdatapath = ResolveFolder(base, ReadText(ini, Preference, QStringLiteral("Rawdatapath")));
        s.Importpath = ResolveFolder(base, ReadText(ini, Preference, QStringLiteral("Importpath")));
        s.Exportpath = ResolveFolder(base, ReadText(ini, Preference, QStringLiteral("Exportpath")));
        s.DSpath = ResolveFolder(base, ReadText(ini, Preference, QStringLiteral("DSpath")));
        s.Picturepath = ResolveFolder(base, ReadText(ini, Preference, QStringLiteral("Picturepath")));
        s.Backuppath = ResolveFolder(base, ReadText(ini, Preference, QStringLiteral("Backuppath")));
        if (s.Backuppath.trimmed().isEmpty())
            s.Backuppath = DefaultBackupFolder();
        // Any value other than "0" turns it on; a missing key reads the default "1".
        s.AutoTextContrast =
            ReadText(ini, Preference, QStringLiteral("AutoTextContrast"), QStringLiteral("1")).trimmed()
            != QLatin1String("0");
        s.FitFormation =
            ReadText(ini, Preference, QStringLiteral("FitFormation"), QStringLiteral("1")).trimmed() != QLatin1String("0");
        // A value that is no number or none that makes sense keeps its default.
        const auto percent = [&ini](const char *key, double fallback, double low, double high) {
            double value = 0;
            return ParseConfigReal(ini.ReadString(Preference, QString::fromLatin1(key), QString()), &value)
                    && value >= low && value <= high
                ? value
                : fallback;
        };
        s.MaxFormationScale = percent("MaxFormationScale", 200, 10, 1000);
        s.MinSheetScale = percent("MinSheetScale", 85, 1, 100);
        // The cast drops the fraction, so "6,9" gives 6 rows.
        s.MaxRowLines = static_cast<int>(percent("MaxRowLines", 6, 1, 20));
        // Whole minutes up to a day; anything else keeps the default.
        s.AutoSaveMinutes = static_cast<int>(percent("AutoSaveMinutes", 2, 0, 1440));
        // Unlike the limits below, this value is not clamped, and a non-integer throws.
        s.MaxTrainsPerPrint =
            ReadIntegerText(ini, MaxTrains, QStringLiteral("MaxTrainsPerPrint"), QStringLiteral("40"));
        s.PostScriptPath = ResolveFolder(base, ReadText(ini, Eps, QStringLiteral("PostScriptPath")));
        s.GhostScriptPath = ReadText(ini, Eps, QStringLiteral("GhostScriptPath"));
        s.PostScriptPrinterName = ReadText(ini, Eps, QStringLiteral("PostScriptPrinterName"));
        s.OutputPath = ResolveFolder(base, ReadText(ini, Eps, QStringLiteral("OutputPath")));
        s.PDFPath = ResolveFolder(base, ReadText(ini, Eps, QStringLiteral("PDFPath")));

        // Only the import and export folders are created here.
        CreateFolder(s.Importpath, QStringLiteral("Import - Pfad konnte nicht angelegt werden!"));
        CreateFolder(s.Exportpath, QStringLiteral("Export - Pfad konnte nicht angelegt werden!"));

        // The first key that does not convert aborts the reading of everything after it.
        for (const TSettingKey &key : ReportSettingKeys())
            ReadReportSetting(ini, s, key);
        ClampInteger(s, QStringLiteral("DYN_LABEL_COUNT"), MinDynLabelCount, MaxDynLabelCount);
        const QString zero = QStringLiteral("0");
        s.EPS_TOP = ReadReal(ini, Eps, QStringLiteral("EPS_TOP"), zero);
        s.EPS_LEFT = ReadReal(ini, Eps, QStringLiteral("EPS_LEFT"), zero);
        s.EPS_SCALE1 = ReadReal(ini, Eps, QStringLiteral("EPS_SCALE1"), zero);
        s.EPS_SCALE2 = ReadReal(ini, Eps, QStringLiteral("EPS_SCALE2"), zero);
        s.PDFOUT = ReadText(ini, Eps, QStringLiteral("PDFOUT"), zero);
        // The Ghostscript limits are clamped silently: a timeout of 0 becomes 1, one of 5000
        // becomes 3600.
        s.GhostscriptTimeout =
            std::clamp(ReadIntegerText(ini, Eps, QStringLiteral("GhostscriptTimeout"), QStringLiteral("120")), 1, 3600);
        s.EpsMaxSize =
            std::clamp(ReadIntegerText(ini, Eps, QStringLiteral("EpsMaxSize"), QStringLiteral("20")), 1, 1024);
        s.GhostscriptMemory = std::clamp(
            ReadIntegerText(ini, Eps, QStringLiteral("GhostscriptMemory"), QStringLiteral("1024")), 64, 65536);
        s.GhostscriptFileSize = std::clamp(
            ReadIntegerText(ini, Eps, QStringLiteral("GhostscriptFileSize"), QStringLiteral("256")), 1, 65536);
        s.GhostscriptCpu =
            std::clamp(ReadIntegerText(ini, Eps, QStringLiteral("GhostscriptCpu"), QStringLiteral("120")), 1, 3600);
        // Stored with the other reals, so CheckLayout checks them from -2000 mm.
        for (const QString &key : CorrectionKeys())
            s.Reals[key] = ReadReal(ini, ReportSettings, key, zero);

        // Without a file every colour is the grey of an unconvertible entry;
        // asking the file for each would only repeat the start-up's error.
        for (const TColorKey &color : readable ? ColorKeys() : QList<TColorKey>()) {
            const TColor value = TOVMain::LoadColor(ini, color.Key, color.ValueNo);
            // Value number 2 goes to SecondColors; 0 and 1 both go to Colors.
            if (color.ValueNo == 2)
                s.SecondColors[color.Key] = value;
            else
                s.Colors[color.Key] = value;
        }

        main.SymbolPriorities.clear();
        // One entry per letter, in the order of PriorityLetters, each read from the section
        // SymbolSection picks for it.
        for (const QChar letter : PriorityLetters) {
            const int priority = ReadIntegerText(ini, SymbolSection(letter), QString(letter), zero);
            main.SymbolPriorities.append({letter, static_cast<quint16>(priority)});
        }

        // Range faults are only recorded; they do not make the loading fail.
        CheckLayout(ini, s, &s.Faults);
        // Read after all settings, since LoadTrainTypes is handed the whole main object.
        if (!LoadTrainTypes(main))
            return false;
    } catch (const TConversionFailure &failure) {
        // One fault line for the first value that failed; values read before it stay set and the
        // later ones keep their defaults.
        s.Faults.append(NotANumber(ini, failure.Key, failure.Value, failure.Integer));
        return false;
    }
    return readable && !TrimText(s.Rawdatapath).isEmpty() && !TrimText(s.Importpath).isEmpty()
        && !TrimText(s.Exportpath).isEmpty() && !TrimText(s.DSpath).isEmpty() && !TrimText(s.Picturepath).isEmpty();
}

int CompareSymbolLetters(const TIniFile &ini, const QString &a, const QString &b)
{
    // The first letter of the trimmed entry picks the section, and the whole trimmed entry is the
    // key.
    auto priority = [&](const QString &entry) {
        const QString key = TrimText(entry);
        return key.isEmpty() ? 0 : PriorityOf(ini, SymbolSection(key[0]), key);
    };
    // Lower priority sorts first: priorities 2 and 5 give -1, and two blank entries give 0.
    return Sign(priority(a), priority(b));
}

int CompareWaggonTypes(const TIniFile &ini, const QString &a, const QString &b)
{
    const QString section = QStringLiteral("SYMBOLS_WAGGONTYPES");
    // Both entries are read from SYMBOLS_WAGGONTYPES; an entry missing there counts as priority 0.
    return Sign(PriorityOf(ini, section, a), PriorityOf(ini, section, b));
}

int CompareTrainTypes(const TIniFile &ini, const QString &a, const QString &b)
{
    const QString section = QStringLiteral("SYMBOLS_TRAINTYPES");
    // As for waggon types, but read from SYMBOLS_TRAINTYPES.
    return Sign(PriorityOf(ini, section, a), PriorityOf(ini, section, b));
}
