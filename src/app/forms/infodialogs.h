#pragma once

#include "config/supportcontact.h"

#include <QDialog>

// "Über Tavolex": the product name and its version.
class TFormInfo : public QDialog {
    Q_OBJECT
public:
    TFormInfo(const QString &version, QWidget *parent = nullptr);
};

// "An&zeigen" in "&Support": the support contact and a pre-addressed e-mail.
class TForm_Support : public QDialog {
    Q_OBJECT
public:
    TForm_Support(const TSupportContact &contact, const QString &version, QWidget *parent = nullptr);

    // Opens the mail program with the support address and the subject
    // "Tavolex " + version; false when there is no address.
    bool btMailClick();

private:
    QUrl MailUrl;
};
