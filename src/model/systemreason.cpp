/*
 * Turns the system's reason for a failed file operation into German text, using one table of errno
 * values and their German texts. GermanErrno looks a number up directly. GermanReason compares the
 * text Qt gave with the C library's own text for each number in the table, so the match works in
 * whatever language the environment uses. Both return an empty string when nothing matches.
 */
#include "systemreason.h"

#include <QFileDevice>

#include <cerrno>
#include <iterator>

namespace {

const struct {
    int Error;
    const char *Text;
} Reasons[] = {
    {ENOENT, "Datei oder Ordner nicht gefunden"},
    {EACCES, "Keine Berechtigung"},
    {EPERM, "Vorgang nicht zulässig"},
    {ENOSPC, "Kein Platz mehr auf dem Datenträger"},
    {EDQUOT, "Speicherkontingent überschritten"},
    {EFBIG, "Datei zu groß"},
    {EROFS, "Datenträger nur lesbar"},
    {EISDIR, "Ist ein Ordner"},
    {ENOTDIR, "Ein Teil des Pfades ist kein Ordner"},
    {EEXIST, "Die Datei gibt es schon"},
    {EIO, "Ein-/Ausgabefehler des Datenträgers"},
    {ENAMETOOLONG, "Dateiname zu lang"},
    {EMFILE, "Zu viele offene Dateien"},
    {ENFILE, "Zu viele offene Dateien im System"},
    {ENOMEM, "Nicht genug Arbeitsspeicher"},
    {EBUSY, "Gerät oder Datei belegt"},
    {EXDEV, "Verschieben zwischen verschiedenen Datenträgern nicht möglich"},
    {ELOOP, "Zu viele verkettete symbolische Links"},
    {ENOTEMPTY, "Der Ordner ist nicht leer"},
    {EINVAL, "Ungültiges Argument"},
};

} // namespace

QString GermanErrno(int error)
{
    for (const auto &reason : Reasons)
        if (reason.Error == error)
            return QString::fromUtf8(reason.Text);
    return {};
}

QString GermanReason(const QString &systemText)
{
    // simplified() trims the ends and collapses runs of whitespace, so a reason with a trailing
    // newline or doubled blanks still equals qt_error_string's text. The first errno in table
    // order whose text matches wins.
    const QString text = systemText.simplified();
    for (const auto &reason : Reasons)
        if (text == qt_error_string(reason.Error))
            return QString::fromUtf8(reason.Text);
    return {};
}

QString GermanReason(const QFileDevice &file)
{
    return GermanReason(file.errorString());
}
