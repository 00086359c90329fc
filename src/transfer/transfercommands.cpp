/*
 * Runs the open, save and save-as commands for XML transfer files of a station's track list.
 * Opening asks about unsaved changes, places the schema file beside the chosen file, and reads the
 * file whole before swapping the shown data set and rebuilding the page tabs. Saving checks that
 * there is something to save, writes backups, places the schema and writes the file. The file's
 * path is kept in FileName for the next plain save and for StatusTexts. Callers hook in through
 * the optional callbacks Modified, CheckShowcaseValidityPeriod, AfterOpen and AfterSave.
 */
#include "transfercommands.h"

#include "dmxml.h"
#include "xmldata.h"

#include "config/configuration.h"
#include "config/traintypes.h"
#include "grid/datatogrid.h"
#include "grid/pagecontrol.h"
#include "grid/trackoperations.h"
#include "model/ovmain.h"
#include "model/runtimefiles.h"
#include "model/savefile.h"
#include "model/systemreason.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {


QString NoSchemaMessage(TTransferCommands::TUse use)
{
    return use == TTransferCommands::TUse::Open
        ? QStringLiteral("ACHTUNG: XML kann nicht geladen werden. Keine Schema Datei gefunden!")
        : QStringLiteral("ACHTUNG: XML kann nicht gespeichert werden. Keine Schema Datei gefunden!");
}

QString SchemaNotCreatedMessage(TTransferCommands::TUse use)
{
    return use == TTransferCommands::TUse::Open
        ? QStringLiteral("ACHTUNG: XML kann nicht geladen werden. Schema Datei konnte nicht erstellt werden !")
        : QStringLiteral("ACHTUNG: XML kann nicht gespeichert werden. Schema Datei konnte nicht erstellt werden !");
}

// The name after the last folder separator of either kind.
QString WithoutFolder(const QString &path)
{
    // lastIndexOf gives -1 when there is no separator, so the whole text is returned.
    // "C:\Export\Berlin" and "Export/Berlin" both give "Berlin".
    const int cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

} // namespace

// ProgramFolder holds the master schema that PlaceSchema copies out.
TTransferCommands::TTransferCommands(TOVMain &main, TOVDataToGrid &presenter, TPageControl &pages)
    : ProgramFolder(TRuntimeFiles::Folder()), Main(main), Presenter(presenter), Pages(pages)
{
}

TFileDialogOptions TTransferCommands::OpenDialogOptions(const QString &importPath)
{
    TFileDialogOptions options;
    options.InitialDir = importPath;
    options.DefaultExt = QStringLiteral("XML");
    // The name field starts with the pattern itself, and the filter pairs a caption with a pattern
    // separated by "|".
    options.FileName = QStringLiteral("*.xml");
    options.Filter = QStringLiteral("XML-Datei (*.xml)|*.xml");
    return options;
}

TFileDialogOptions TTransferCommands::SaveDialogOptions(const QString &exportPath, const QString &stationName)
{
    TFileDialogOptions options;
    options.InitialDir = exportPath;
    // The save dialog proposes the station name as the file name.
    options.FileName = stationName;
    options.DefaultExt = QStringLiteral("xml");
    options.Filter = QStringLiteral("XML-Datei (*.xml)|*.xml");
    return options;
}

QString TTransferCommands::BackupFolder() const
{
    // A blank setting falls back to the default, while a non-blank one is used untrimmed. A
    // separator is added because WriteBackups appends file names directly.
    const QString folder =
        Main.Settings.Backuppath.trimmed().isEmpty() ? DefaultBackupFolder() : Main.Settings.Backuppath;
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')) ? folder : folder + QLatin1Char('/');
}

std::function<bool()> TTransferCommands::SaveAction()
{
    // The function holds this and must not be called after the commands object is gone.
    return [this] { return SaveXMLDataExecute(); };
}

bool TTransferCommands::PlaceSchema(const QString &folder, TUse use)
{
    // A new folder chosen for saving may not exist yet.
    if (use == TUse::Save && !QDir().mkpath(folder)) {
        Dialogs().Error(
            {SchemaNotCreatedMessage(use),
             QStringLiteral("Der Ordner %1 kann nicht angelegt werden.").arg(QDir::toNativeSeparators(folder))});
        return false;
    }
    // Both the folder's copy and the master use the same file name.
    const QString target = QDir(folder).filePath(TOVXML_Data::SchemaFileName);
    const QString master = QDir(ProgramFolder).filePath(TOVXML_Data::SchemaFileName);
    const bool present = QFileInfo(target).isFile();
    // An earlier edition of the program's own schema is brought up to date.
    if (present && Tdm_XML(Main).SchemaMatchesVersion(target) && !IsEarlierProgramSchema(target))
        return true;
    // The master copy is looked for before anything is deleted: an outdated
    // schema is still better than none.
    if (!QFileInfo(master).isFile()) {
        Dialogs().Error({NoSchemaMessage(use)});
        return false;
    }
    // Replaced whole in one step: a second run saving into the same folder
    // at the same time finds either schema, never none or half of one.
    QFile source(master);
    const QByteArray bytes = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    TSaveFile copy(target);
    // An empty or unreadable master also fails. The reason shown is then the read error; otherwise
    // it is the write error.
    if (bytes.isEmpty() || !copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size()
        || !copy.CommitWhole()) {
        const QString reason = bytes.isEmpty() ? GermanReason(source) : copy.errorString();
        Dialogs().Error({SchemaNotCreatedMessage(use),
                         QStringLiteral("Im Ordner %1 kann nicht geschrieben werden%2.")
                             .arg(QDir::toNativeSeparators(folder),
                                  reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason.simplified()))});
        return false;
    }
    return true;
}

bool TTransferCommands::OpenXMLDataExecute()
{
    // Without a Modified callback, any loaded data counts as changed. Cancel or a failed save
    // stops the open, while declining to save goes on.
    if (Main.DataSet.HasData() && (!Modified || Modified())) {
        const TMsgButton answer = Dialogs().AskSaveChanges();
        if (answer == mbCancel || (answer == mbSave && !SaveXMLDataExecute()))
            return false;
    }
    const QString path = Dialogs().OpenFile(OpenDialogOptions(Main.Settings.Importpath));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return false;
    return OpenTransferFile(path);
}

bool TTransferCommands::OpenTransferFile(const QString &path)
{
    const QFileInfo file(path);
    // If the schema cannot be placed in the file's folder, nothing is read and the shown data
    // stays.
    if (!PlaceSchema(file.absolutePath(), TUse::Open))
        return false;
    TWaitCursor wait;
    // The new data set is read whole before the shown one goes.
    TOVXML_Data reader(Main, file.absoluteFilePath(), file.absolutePath());
    if (!reader.Read())
        return false;

    // Install fails when the tracks yield no page. The validity check is then skipped, yet true is
    // returned because the file was read.
    if (Install(reader, path) && CheckShowcaseValidityPeriod)
        CheckShowcaseValidityPeriod(false);
    return true;
}

bool TTransferCommands::Install(TOVXML_Data &reader, const QString &path)
{
    // FileName is set before the tabs are built, so it holds the path even when no page results.
    FileName = path;
    Presenter.ClearTabs(Pages);
    Main.DataSet.NewTrackList();
    // Tracks and ShowCase are moved out of the reader, which must not be read from again.
    Main.DataSet.SetTrackList(std::move(reader.Tracks));
    Main.DataSet.ShowCase = std::move(reader.ShowCase);
    Presenter.BuildAllTabs(Pages, 2);
    Pages.SetActivePage(-1);
    // Page 0 is activated only when at least one page exists.
    if (Pages.PageCount() == 0)
        return false;
    Pages.SetActivePage(0);
    if (AfterOpen)
        AfterOpen();
    return true;
}

bool TTransferCommands::OpenRecoveryCopy(const QString &copy, const QString &origin)
{
    TWaitCursor wait;
    // Checked against the program's schema like any transfer file; the
    // showcase period is not asked for again: this is work in progress.
    TOVXML_Data reader(Main, copy, QFileInfo(copy).absolutePath());
    if (!reader.Read())
        return false;
    // FileName becomes the origin, so a later plain save writes to the original file, not to the
    // recovery copy. Install's result is ignored.
    Install(reader, origin);
    return true;
}

bool TTransferCommands::SaveXMLDataExecute()
{
    // The file that was opened or last saved is saved again; a data set
    // without one (fresh from an import) asks for a name.
    if (FileName.isEmpty())
        return SaveXMLDataAsExecute();
    if (!ReadyToSave())
        return false;
    return SaveTransferFile(FileName);
}

bool TTransferCommands::ReadyToSave()
{
    // Without pages there is nothing to save, and no message is shown.
    if (Pages.PageCount() == 0)
        return false;
    if (CheckShowcaseValidityPeriod && !CheckShowcaseValidityPeriod(true))
        return false;
    // An incomplete track list is saved only when the user answers Yes.
    return Main.DataSet.HasData()
           || Dialogs().Message(
                  TMsgKind::Error,
                  {QStringLiteral("ACHTUNG: XML kann nicht gespeichert werden. Gleisliste nicht vollständig !")},
                  mbYes | mbNo)
                  == mbYes;
}

bool TTransferCommands::SaveXMLDataAsExecute()
{
    if (!ReadyToSave())
        return false;
    // Without a showcase the proposed name is empty.
    const QString station = Main.DataSet.ShowCase ? Main.DataSet.ShowCase->StationName : QString();
    TFileDialogOptions options = SaveDialogOptions(Main.Settings.Exportpath, station);
    // Beside the file that was opened, under its name.
    if (!FileName.isEmpty()) {
        options.InitialDir = QFileInfo(FileName).absolutePath();
        options.FileName = QFileInfo(FileName).completeBaseName();
    }
    // Only the name part is checked, and a forbidden character stops before the dialog opens.
    if (!TTrackOperations::IsValidFileText(WithoutFolder(options.FileName))) {
        Dialogs().Error({QStringLiteral("Ein Bahnhofsname darf keines der folgenden Zeichen enthalten."),
                         QStringLiteral("/  : * ? '' < > | ")});
        return false;
    }
    const QString path = Dialogs().SaveFile(options);
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path)
        && !Dialogs().AskYesNo(
            {QStringLiteral("Die Datei existiert bereits. "), QStringLiteral("Möchten Sie die Datei überschreiben?")}))
        return false;
    return SaveTransferFile(path);
}

void TTransferCommands::WriteBackups(const QString &path)
{
    const QString folder = BackupFolder();
    // A missing backup folder only warns; the save itself goes on.
    if (!MakeSureDirectoryPathExists(folder)) {
        Dialogs().Warning({QStringLiteral("Sicherheitsspeicherpfad konnte nicht angelegt werden!")});
        return;
    }
    const QString name = WithoutFolder(path);
    // The last four characters are cut, so "Berlin.xml" gives "Berlin".
    const QString base = name.left(name.size() - 4);
    // The first backup of a name keeps the oldest state: copy never overwrites.
    if (QFileInfo(path).isFile())
        QFile::copy(path, folder + base + QStringLiteral("_BACKUP.xml"));
    // The name is the base, the day_month_year_hour_minute_second stamp and "_Backup.xml". It
    // holds the current data set before this save, and the result of the write is not checked.
    const QString stamped =
        folder + base + Now().toString(QStringLiteral("dd_MM_yyyy_hh_mm_ss")) + QStringLiteral("_Backup.xml");
    TOVXML_Data backup(Main, stamped, QFileInfo(stamped).absolutePath());
    backup.Write(Main.DataSet);
}

bool TTransferCommands::SaveTransferFile(const QString &path)
{
    TWaitCursor wait;
    // Backups come before the schema and the write, so "_BACKUP" can still copy the file as it was
    // before this save.
    WriteBackups(path);
    const QFileInfo file(path);
    if (!PlaceSchema(file.absolutePath(), TUse::Save))
        return false;
    TOVXML_Data writer(Main, file.absoluteFilePath(), file.absolutePath());
    if (!writer.Write(Main.DataSet))
        return false;
    // FileName changes only after a successful write, so a failed save-as keeps the old name.
    FileName = path;
    if (AfterSave)
        AfterSave();
    return true;
}

QStringList TTransferCommands::StatusTexts() const
{
    // Without a file there is nothing to show.
    if (FileName.isEmpty())
        return {};
    const int active = Pages.ActivePage();
    const QString caption = active >= 0 ? Pages.Caption(active) : QString();
    // Station and statistics are shown only when the active page is a track whose caption names a
    // track in the data set, and not the showcase tab.
    const bool onTrack = active >= 0 && caption != TOVDataToGrid::ShowcaseCaption && Main.DataSet.TrackByName(caption);
    const QString station = onTrack && Main.DataSet.ShowCase ? Main.DataSet.ShowCase->StationName : QString();
    return {QFileInfo(FileName).fileName(), QStringLiteral("Bahnhof: ") + station,
            onTrack ? TrainTypeStatistics(Main.IniFile(), Main.DataSet.Tracks(), caption)
                    : QStringLiteral("Anzahl der Züge: ---")};
}
