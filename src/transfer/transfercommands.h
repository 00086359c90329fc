#pragma once

#include "model/dialogs.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TOVDataToGrid;
class TOVXML_Data;
class TOVMain;
class TPageControl;

// The commands "Transferdaten &öffnen" and "Transferdaten &speichern"
// without their window: the questions, the file dialogs, the schema beside
// the transfer file, the backups, reading and writing. The window calls
// OpenXMLDataExecute and SaveXMLDataExecute and shows what they decided.
class TTransferCommands {
public:
    TTransferCommands(TOVMain &main, TOVDataToGrid &presenter, TPageControl &pages);

    enum class TUse { Open, Save };

    static TFileDialogOptions OpenDialogOptions(const QString &importPath);
    static TFileDialogOptions SaveDialogOptions(const QString &exportPath, const QString &stationName);

    // The whole open command. True when a new data set is shown.
    bool OpenXMLDataExecute();
    // The whole save command: saves to the file opened or last saved, else
    // as SaveXMLDataAsExecute. True when the file was written.
    bool SaveXMLDataExecute();
    // "Speichern unter…": asks for the file first. True when it was written.
    bool SaveXMLDataAsExecute();
    // The open command from the schema placement on, for a chosen file. A
    // file that cannot be read leaves the shown data set, its tabs and the
    // file name as they were.
    bool OpenTransferFile(const QString &path);
    // Shows the recovery copy `copy` of work not saved as the data set, as
    // though `origin` (the transfer file it belongs to, empty for data never
    // saved) had been opened and changed. False, with the reading's box,
    // when the copy cannot be read; the shown data set then stays.
    bool OpenRecoveryCopy(const QString &copy, const QString &origin);
    // The save command from the backups on, for a chosen file.
    bool SaveTransferFile(const QString &path);
    // The save command for the question asked before the data set is
    // replaced or the program ends (TStartup::OfferSave and ConfirmClose,
    // TImportCommand::Save); true when it saved.
    std::function<bool()> SaveAction();

    // Makes sure a "tavoform.xsd" of the program's version lies in `folder`,
    // with the command's error box when it cannot.
    bool PlaceSchema(const QString &folder, TUse use);
    // The backup folder (PREFERENCE "Backuppath").
    QString BackupFolder() const;

    // Folder holding the master copy of the schema; the program's folder.
    QString ProgramFolder;
    // The clock of the backups' time stamps.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };
    // The showcase validity check (save wording when `forSave`); true when
    // the period is valid. Unset: always valid.
    std::function<bool(bool forSave)> CheckShowcaseValidityPeriod;
    // Runs after a file was opened and its tabs built, the first page active:
    // sort the tracks, drop empty ones, enable the menus, fill the status bar.
    std::function<void()> AfterOpen;
    // Runs after a successful save: the status bar.
    std::function<void()> AfterSave;
    // Whether the data set differs from the one saved or opened last; the
    // open command offers saving only then. Unset: always.
    std::function<bool()> Modified;

    // Path of the last transfer file opened or saved.
    QString FileName;
    // Status panels 0 to 2: file name, station, train census of the active tab.
    QStringList StatusTexts() const;

private:
    // The checks before any save: a tab, a valid showcase period, tracks.
    bool ReadyToSave();
    // Replaces the shown data set by what `reader` read, under `path`;
    // false when it has no page to show.
    bool Install(TOVXML_Data &reader, const QString &path);
    void WriteBackups(const QString &path);

    TOVMain &Main;
    TOVDataToGrid &Presenter;
    TPageControl &Pages;
};
