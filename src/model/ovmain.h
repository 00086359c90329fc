#pragma once

#include "dataset.h"
#include "inifile.h"
#include "settings.h"
#include "textlines.h"
#include "train.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// Print priority of one amenity symbol letter.
struct TPictoPrio {
    QChar Letter;
    quint16 Priority = 0;
};

// One entry of the train-type table.
struct TTrainType {
    int Index = 0;
    QString Name;
    QString LongName;
    double LongWidth = 0;
    double ShortWidth = 0;
    double ShortSplitter = 0;
    double LongSplitter = 0;
};

// The program's application logic: configuration file, shared state and the
// data set. One per process (OVMain()); tests create their own.
class TOVMain {
public:
    // Opens the configuration file `iniPath` (it need not exist; the start-up
    // checks that).
    explicit TOVMain(const QString &iniPath);
    ~TOVMain();
    TOVMain(const TOVMain &) = delete;
    TOVMain &operator=(const TOVMain &) = delete;

    // "Kantorix.ini" beside the executable, else the per-user copy
    // (TRuntimeFiles::ConfigurationPath).
    static QString DefaultIniPath();

    std::unique_ptr<TOVTrain> TextClipboard;
    int TextClipboardColumn = 0;
    std::unique_ptr<TOVTrain> WaggonClipboard;
    TIniFile &IniFile() { return *Ini; }
    const TIniFile &IniFile() const { return *Ini; }
    QList<TPictoPrio> SymbolPriorities;
    int StationRows = 0;
    int TrainInfoColumns = 0;
    QString Version;
    QString RawHeader1;
    QString RawHeader2;
    TTextLines RawLines;
    QList<TTrainType> TrainTypes;
    // The track an import fills; not owned. The data set resets it when it
    // frees the track.
    TOVTrack *CurrentTrack = nullptr;

    TOVDataSet DataSet;
    TSettings Settings;

    // The program's own version, "2.0.0.0" style.
    static QString ProgramVersion();
    // Fills Version from the program's own version.
    bool GetVersion();
    // "1.5.0.3" style normalisation to 1005000003; -1 after the error box when
    // the result does not fit.
    int NormalizeVersion(int major, int minor, int release, int build) const;
    // Program version minus the given version (normalised); -1 after an error box.
    int CompareWithVersion(const QString &version) const;
    // Second minus first (normalised); -1 after an error box.
    int CompareVersions(const QString &first, const QString &second) const;

    // A colour key of section CMYK_RGB_COLORS. valueNo 0 or 1: first colour,
    // 2: second colour of a "a / b" value.
    static TColor LoadColor(const TIniFile &ini, const QString &key, int valueNo);
    TColor LoadColor(const QString &key, int valueNo) const { return LoadColor(*Ini, key, valueNo); }

    // The train-type entry with exactly this name, or none.
    const TTrainType *FindTrainType(const QString &name) const;
    // Its Index, or -1.
    int TrainTypeIndex(const QString &name) const;
    // The widths of a train of this type: the type's own, else the defaults of
    // the report settings.
    TTrainWidths WidthsForType(const QString &type) const;

    // "Die Datei enthält keine Züge.", the first sentence of the information
    // that says why (empty, no text, no train line) and what to do.
    static const QString NoTrainsMessage;

    // Raw exports larger than this are refused unread: an export takes about
    // a megabyte per station and day.
    static constexpr qint64 MaxRawFileSize = 64 * 1024 * 1024;
    // No real train has more objects; a record with more is imported with a
    // warning, since it most likely comes from a damaged export.
    static constexpr int MaxPlausibleObjects = 100;

    // Reads a raw-data export into a new data set. False without a message when
    // the file does not exist or the user cancelled the reading; false after
    // the warning when it cannot be read or is too large; false after the information
    // that starts with NoTrainsMessage when it holds no train. The data set now shown stays in
    // every one of these cases.
    bool LoadRawData(const QString &path);
    // Builds the data set from the lines of a raw-data export: one catch-all
    // track with every complete record. False when a record stopped the
    // import; the trains built before it stay.
    bool ParseRawData(const TTextLines &lines);

private:
    // The catch-all track of an export's lines, the data set untouched.
    // `complete` is false when a record stopped the reading; with `cancelled`
    // the reading shows its progress and may be cancelled.
    std::unique_ptr<TOVTrack> ReadRawTrack(const QList<QStringView> &lines, bool *complete, bool *cancelled) const;
    // Makes `track` the data set beside the train store.
    void InstallRawTrack(std::unique_ptr<TOVTrack> track);

    std::unique_ptr<TIniFile> Ini;
};

// The process's TOVMain, created on first use with DefaultIniPath().
TOVMain &OVMain();
// Replaces the process's TOVMain (takes ownership); for start-up and tests.
void SetOVMain(std::unique_ptr<TOVMain> main);
