#include "formchangedatetime.h"

#include "grid/dialogexchange.h"
#include "model/dialogs.h"
#include "model/ovmain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TFormChangeDateTime::TFormChangeDateTime(TOVMain &main, TDialogExchange &exchange, TPageControl &pages, QWidget *parent)
    : QDialog(parent, Qt::Tool), Main(main), Exchange(exchange), Pages(pages)
{
    setObjectName(QStringLiteral("FormChangeDateTime"));
    setModal(true);
    meDatum = new QLineEdit(this);
    meDatum->setObjectName(QStringLiteral("meDatum"));
    // An optional and a required hour digit, the point, two minute digits.
    meDatum->setInputMask(QStringLiteral("09.99; "));
    btOk = new QPushButton(QStringLiteral("&Ok"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    bOhneZeit = new QPushButton(QStringLiteral("&Ohne Uhrzeit"), this);
    bOhneZeit->setObjectName(QStringLiteral("bOhneZeit"));
    btAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    btAbbrechen->setObjectName(QStringLiteral("btAbbrechen"));
    btOk->setAutoDefault(true);
    bOhneZeit->setAutoDefault(false);
    btAbbrechen->setAutoDefault(false);

    auto *field = new QHBoxLayout;
    field->addWidget(new QLabel(QStringLiteral("Uhrzeit:"), this));
    field->addWidget(meDatum, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btOk);
    buttons->addWidget(bOhneZeit);
    buttons->addWidget(btAbbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The entry is checked when Ok takes it (Return presses Ok), not on
    // leaving the field: a wrong entry would otherwise be refused twice, and
    // Abbrechen could not leave without a refusal.
    connect(btOk, &QPushButton::clicked, this, &TFormChangeDateTime::btOkClick);
    connect(bOhneZeit, &QPushButton::clicked, this, &TFormChangeDateTime::bOhneZeitClick);
    connect(btAbbrechen, &QPushButton::clicked, this, &TFormChangeDateTime::btAbbrechenClick);
}

void TFormChangeDateTime::Load(int row)
{
    QString time;
    Exchange.ExchangeTimeDialog(TDialogExchange::Load, Pages, time, row);
    meDatum->setText(time);
    LoadedTime = time;
    EditRow = row;
}

bool TFormChangeDateTime::EditTime(int row)
{
    Load(row);
    return exec() == QDialog::Accepted;
}

void TFormChangeDateTime::showEvent(QShowEvent *event)
{
    setWindowTitle(QStringLiteral("Bearbeiten: ") + Main.Version.trimmed());
    QDialog::showEvent(event);
    // Typing replaces the time at once. Selected again once shown: the
    // dialog's own focus event moves a masked field's cursor to its start.
    meDatum->setFocus();
    meDatum->selectAll();
    QTimer::singleShot(0, meDatum, &QLineEdit::selectAll);
}

bool TFormChangeDateTime::meDatumExit()
{
    QString text = meDatum->displayText();
    if (!TimeField::Normalize(text)) {
        Dialogs().Error({TimeField::ConversionMessage(text)});
        // The train's time stays; the entry stays selected to be corrected.
        meDatum->setFocus();
        meDatum->selectAll();
        return false;
    }
    if (text != meDatum->displayText())
        meDatum->setText(text);
    return true;
}

void TFormChangeDateTime::btOkClick()
{
    // The time is stored as the field shows it after leaving, never a time
    // that does not exist.
    if (!meDatumExit())
        return;
    QString time = meDatum->displayText();
    Exchange.ExchangeTimeDialog(TDialogExchange::Store, Pages, time, EditRow);
    meDatum->clear();
    accept();
}

void TFormChangeDateTime::bOhneZeitClick()
{
    meDatum->clear();
    QString time;
    Exchange.ExchangeTimeDialog(TDialogExchange::Store, Pages, time, EditRow);
    meDatum->clear();
    accept();
}
