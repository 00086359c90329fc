/*
 * Reads the support contact from section SUPPORT, trimming each value. It then turns the contact
 * into the dialog's text and into an optional mailto link whose subject carries the program
 * version.
 */
#include "supportcontact.h"

#include "model/inifile.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrlQuery>

const QString TSupportContact::Section = QStringLiteral("SUPPORT");

TSupportContact TSupportContact::Read(const TIniFile &ini)
{
    TSupportContact contact;
    contact.Name = ini.ReadString(Section, QStringLiteral("Name"), QString()).trimmed();
    contact.Phone = ini.ReadString(Section, QStringLiteral("Telefon"), QString()).trimmed();
    contact.Mail = ini.ReadString(Section, QStringLiteral("Mail"), QString()).trimmed();
    return contact;
}

QUrl TSupportContact::MailUrl(const QString &version) const
{
    // Only a plain address becomes the recipient: a configured text must not
    // smuggle further recipients or a body into the mail program's call.
    static const QRegularExpression plainAddress(QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+$"));
    if (!plainAddress.match(Mail).hasMatch())
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(Mail);
    QUrlQuery query;
    // The version is trimmed first, so " 2.3 " gives the subject "Tavolex 2.3".
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Tavolex ") + version.trimmed());
    url.setQuery(query);
    return url;
}

QString TSupportContact::Text() const
{
    QStringList lines;
    // Only fields that hold text add a line, so a contact with just a mail address shows one
    // "E-Mail:" line.
    if (!Name.isEmpty())
        lines << Name;
    if (!Phone.isEmpty())
        lines << QStringLiteral("Telefon: ") + Phone;
    if (!Mail.isEmpty())
        lines << QStringLiteral("E-Mail: ") + Mail;
    // With all three fields empty, the text points to section [SUPPORT] instead of being blank.
    if (lines.isEmpty())
        lines << QStringLiteral("Kein Support-Kontakt eingetragen (Abschnitt [SUPPORT] der Konfiguration).");
    return lines.join(QLatin1Char('\n'));
}

QString VersionLine(const QString &version)
{
    return QStringLiteral("Version: ") + version.trimmed();
}
