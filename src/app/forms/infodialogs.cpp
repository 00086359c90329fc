/*
 * Builds two small dialogs: an about box with the product name and a version line, and a support
 * dialog that shows the contact text and can open a mail link through the desktop. The support
 * dialog's mail address is fixed at construction from the contact and the version.
 */
#include "infodialogs.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormInfo::TFormInfo(const QString &version, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormInfo"));
    setWindowTitle(QStringLiteral("Über Tavolex"));
    auto *layout = new QVBoxLayout(this);
    auto *product = new QLabel(QStringLiteral("Tavolex"), this);
    product->setObjectName(QStringLiteral("lProduct"));
    QFont font = product->font();
    // The product name is shown bold at twice the label's point size.
    font.setPointSize(font.pointSize() * 2);
    font.setBold(true);
    product->setFont(font);
    auto *versionLabel = new QLabel(VersionLine(version), this);
    versionLabel->setObjectName(QStringLiteral("lVersion"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Ok"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(product, 0, Qt::AlignHCenter);
    layout->addWidget(versionLabel, 0, Qt::AlignHCenter);
    layout->addWidget(buttons);
}

TForm_Support::TForm_Support(const TSupportContact &contact, const QString &version, QWidget *parent)
    : QDialog(parent), MailUrl(contact.MailUrl(version))
{
    setObjectName(QStringLiteral("Form_Support"));
    setWindowTitle(QStringLiteral("Support ") + version.trimmed());
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(contact.Text(), this);
    text->setObjectName(QStringLiteral("lContact"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *mail = buttons->addButton(QStringLiteral("&E-Mail schreiben"), QDialogButtonBox::ActionRole);
    mail->setObjectName(QStringLiteral("btMail"));
    // The mail button is usable only for a valid, non-empty address.
    mail->setEnabled(MailUrl.isValid() && !MailUrl.isEmpty());
    QPushButton *close = buttons->addButton(QStringLiteral("&Schließen"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btClose"));
    // The dialog closes only when the link opened; otherwise it stays, and the contact text
    // remains selectable for copying.
    connect(mail, &QPushButton::clicked, this, [this] {
        if (btMailClick())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(text);
    layout->addWidget(buttons);
}

bool TForm_Support::btMailClick()
{
    if (MailUrl.isEmpty())
        return false;
    // openUrl returns false when the desktop could not open the link.
    return QDesktopServices::openUrl(MailUrl);
}
