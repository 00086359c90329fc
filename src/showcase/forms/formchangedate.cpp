/*
 * Dialog for typing a single date. The caller sets Preset before showing it, and showEvent places
 * that text in the masked field. OK and Enter run the text through
 * ShowcaseDetails::ValidateTypedDate into Result, and cancel empties Result. done clears the field
 * on every close, so the next show starts from Preset again.
 */
#include "formchangedate.h"

#include "showcase/showcasedetails.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormChangeDate::TFormChangeDate(const QString &version, QWidget *parent) : QDialog(parent, Qt::Tool), Version(version)
{
    setObjectName(QStringLiteral("FormChangeDate"));
    meDatum = new QLineEdit(this);
    meDatum->setObjectName(QStringLiteral("meDatum"));
    // Two digits, the date separator, three letters, a blank, four digits.
    meDatum->setInputMask(QStringLiteral("99.AAA 9999;_"));
    btOk = new QPushButton(QStringLiteral("&Ok"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Datum eingeben:"), this));
    layout->addWidget(meDatum);
    layout->addLayout(buttons);
    connect(btOk, &QPushButton::clicked, this, &TFormChangeDate::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &TFormChangeDate::btCancelClick);
    connect(meDatum, &QLineEdit::returnPressed, this, &TFormChangeDate::btOkClick);
}

void TFormChangeDate::showEvent(QShowEvent *event)
{
    meDatum->setText(Preset);
    // Blanks are removed from the version in the title, so "A 1" shows as "A1".
    setWindowTitle(QStringLiteral("Datum bearbeiten: ") + QString(Version).remove(QLatin1Char(' ')));
    QDialog::showEvent(event);
}

void TFormChangeDate::btOkClick()
{
    // Result is set before accept(), so it is ready as soon as exec() returns. Enter in the field
    // takes this same path through returnPressed.
    Result = ShowcaseDetails::ValidateTypedDate(meDatum->text());
    accept();
}

void TFormChangeDate::btCancelClick()
{
    // Clearing keeps a value from an earlier OK from being returned after a cancel.
    Result.clear();
    reject();
}

void TFormChangeDate::done(int result)
{
    // done runs however the dialog closes, so the field is emptied on every close.
    meDatum->clear();
    QDialog::done(result);
}
