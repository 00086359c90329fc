/*
 * Runs the start-up checks before any window decides anything. Only a missing configuration file
 * aborts; other bad file states are reported, and start-up goes on to the version, the
 * configuration and the station list. ConfirmClose passes straight to OfferSave, so closing and
 * replacing data ask the same question.
 */
#include "startup.h"

#include "config/configuration.h"

#include "model/dialogs.h"
#include "model/ovmain.h"

#include <QDir>

TStartup::TStartup(TOVMain &main) : Main(main)
{
}

TStartup::TResult TStartup::Start()
{
    const TIniFile::TStatus status = Main.IniFile().Status();
    if (status == TIniFile::TStatus::Missing) {
        Dialogs().Error({QStringLiteral("Konfigurationsdatei \"Kantorix.ini\" wurde nicht gefunden!"),
                         QStringLiteral("Applikation wird beendet!")});
        return TResult::Abort;
    }
    // MaxFileSize is shown in whole MB through integer division.
    if (status == TIniFile::TStatus::TooLarge)
        Dialogs().Error(
            {QStringLiteral("Konfigurationsdatei \"Kantorix.ini\" ist größer als %1 MB und wird nicht gelesen!")
                 .arg(TIniFile::MaxFileSize / (1024 * 1024))});
    else if (status != TIniFile::TStatus::Ok)
        Dialogs().Error({QStringLiteral("Konfigurationsdatei \"Kantorix.ini\" konnte nicht gelesen werden!")});
    Main.GetVersion();
    const bool ok = LoadConfiguration(Main);
    // Named once here; printing refuses while they stand.
    if (!Main.Settings.Faults.isEmpty())
        Dialogs().Error(Main.Settings.Faults);
    if (!ok)
        Dialogs().Information({QStringLiteral("Die initialen Pfadangaben sind fehlerhaft !")});
    // Loaded even when the configuration failed, from DSpath as it stands; the result of Load is
    // ignored, so an unreadable list stays empty.
    Stations.Load(QDir(Main.Settings.DSpath).filePath(TStationList::FileName()));
    return ok ? TResult::Ok : TResult::ConfigError;
}

bool TStartup::OfferSave(const std::function<bool()> &save)
{
    // Returns true without asking when there is no save function, no data, or an unchanged data
    // set; an unset Modified counts as changed.
    if (!save || !Main.DataSet.HasData() || (Modified && !Modified()))
        return true;
    switch (Dialogs().AskSaveChanges()) {
    case mbSave: return save();
    case mbDiscard: return true;
    // Any other answer, such as cancel, stops the caller.
    default: return false;
    }
}

bool TStartup::ConfirmClose(const std::function<bool()> &save)
{
    // One question, and only when there is work to lose.
    return OfferSave(save);
}
