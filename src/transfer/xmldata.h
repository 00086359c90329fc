#pragma once

#include "xmlhandle.h"

#include "model/ownedlist.h"
#include "model/showcase.h"
#include "model/track.h"

#include <QString>

#include <functional>
#include <memory>

class TOVDataSet;
class TOVMain;

// One read or one write of a transfer file. Reading builds a complete new
// data set (Tracks, ShowCase) and leaves installing it to the caller, so a
// file that fails anywhere replaces nothing. Writing builds the document of
// a data set and saves it atomically. Failures show their error box.
class TOVXML_Data : public TOVXML_Handle {
public:
    TOVXML_Data(TOVMain &main, const QString &path, const QString &folder);

    static const QString SchemaFileName; // "tavoform.xsd"
    // No station has more tracks; a file with more is refused before any
    // track is built, and no save writes one.
    static constexpr int MaxTracks = 1000;

    bool SaveMode = false;
    bool WidthIndexMissing = false;
    QString Folder;
    QString FileName;
    // Reading: the tracks built from the file (without the train store).
    TOwnedList<TOVTrack> Tracks;
    // Reading: the file's showcase order, none when it has no Showcase.
    std::unique_ptr<TOVShowCase> ShowCase;

    // Reads and validates FileName against `schemaPath` (the schema beside
    // the file when empty) into Tracks and ShowCase. On failure the box
    // "Laden der XML-Daten fehlgeschlagen !" (with the lines of Errors) or the
    // refusal of a newer file is shown, and Tracks and ShowCase are empty.
    bool Read(const QString &schemaPath = QString());
    // The same for a document in memory (fuzzing, tests).
    bool ReadBytes(const QByteArray &bytes, const QString &schemaPath);
    // Writes the data set's tracks (not the train store) and its showcase
    // order to FileName. A train without a time gets "99.99" in the model too.
    bool Write(TOVDataSet &dataSet);
    // Writes the same document without a box and without touching the data
    // set (a train without a time is written as "99.99" but keeps its empty
    // time): the window's recovery copy. False with the reasons in Errors.
    bool WriteCopy(const TOVDataSet &dataSet);

    // Text forms of the file, independent of the user's locale.
    static QString FormatReal(double value);
    // False for anything but a real with a decimal comma.
    static bool ParseReal(const QString &text, double *value);
    // "-1", "0", "1", "true" and "false" in any letter case.
    static bool ParseBoolean(const QString &text, bool *value);

private:
    // Reads what `stream` hands on into Tracks and ShowCase.
    bool ReadStream(const std::function<bool(TXmlEvents &)> &stream);
    bool WriteData(const TOVDataSet &dataSet, bool keepModel);
    bool Failed(const QString &title);

    TOVMain &Main;
};

// How a data-set file is recognised by its content.
enum class TDataFileKind { Missing, Transfer, RawExport };
TDataFileKind DataFileKind(const QString &path);

// Loads a raw export or a transfer file, chosen by content, as the data set
// of `main` (train store kept, showcase order replaced). A transfer file is
// validated against the schema beside it, else against the one beside the
// program. False with the messages shown when the file cannot be read; the
// data set is then left as it was for a transfer file.
bool LoadDataSetFile(TOVMain &main, const QString &path);
