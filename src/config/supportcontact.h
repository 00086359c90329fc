#pragma once

#include <QString>
#include <QUrl>

class TIniFile;

// The support contact that "An&zeigen" shows, from section SUPPORT of the
// configuration (keys Name, Telefon, Mail). A missing key is empty; without a
// mail address the dialog offers no e-mail.
struct TSupportContact {
    static const QString Section; // "SUPPORT"

    QString Name;
    QString Phone;
    QString Mail;

    static TSupportContact Read(const TIniFile &ini);
    // "mailto:" the address with the subject "Tavolex " + version; empty
    // without an address or when the address is not a plain mail address.
    QUrl MailUrl(const QString &version) const;
    // The contact as the dialog shows it, one line per known field.
    QString Text() const;
};

// The line of the information dialog under the product name.
QString VersionLine(const QString &version);
