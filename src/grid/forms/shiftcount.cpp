/*
 * Offers a modal tool dialog with a spin box from 1 to 99 and a bold direction label. Ok stores
 * the spin value as the count, and every other way of closing leaves 0. AskShiftCount builds the
 * dialog on the stack, runs it and returns the count.
 */
#include "shiftcount.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFormShiftCount::TFormShiftCount(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Objekt(e) verschieben..."));
    QPalette cream = palette();
    cream.setColor(QPalette::Window, QColor(0xff, 0xfb, 0xf0));
    setPalette(cream);
    setAutoFillBackground(true);

    seCount = new QSpinBox(this);
    seCount->setRange(1, 99);
    seCount->setValue(1);
    lbDirection = new QLabel(this);
    QFont bold = lbDirection->font();
    bold.setBold(true);
    lbDirection->setFont(bold);
    btOk = new QPushButton(QStringLiteral("Ok"), this);
    btOk->setDefault(true);
    btAbbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    // Not auto-default, so Enter goes to Ok rather than to the cancel button.
    btAbbruch->setAutoDefault(false);

    auto *countRow = new QHBoxLayout;
    countRow->addWidget(seCount);
    countRow->addWidget(lbDirection, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOk);
    buttons->addWidget(btAbbruch);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(countRow);
    layout->addLayout(buttons);

    connect(btOk, &QPushButton::clicked, this, &TFormShiftCount::btOkClick);
    connect(btAbbruch, &QPushButton::clicked, this, &TFormShiftCount::btAbbruchClick);
}

void TFormShiftCount::SetDirection(const QString &text)
{
    lbDirection->setText(text);
}

void TFormShiftCount::showEvent(QShowEvent *event)
{
    // Resets on each show, so closing through Escape, which calls reject() directly, also gives 0.
    // The spin box starts again at 1.
    ShiftCount = 0;
    seCount->setValue(1);
    QDialog::showEvent(event);
    // Focus on Ok lets the user confirm a count of 1 with Enter.
    btOk->setFocus();
}

void TFormShiftCount::btOkClick()
{
    ShiftCount = seCount->value();
    accept();
}

void TFormShiftCount::btAbbruchClick()
{
    ShiftCount = 0;
    reject();
}

int TFormShiftCount::AskShiftCount(QWidget *parent, const QString &directionText)
{
    TFormShiftCount form(parent);
    form.SetDirection(directionText);
    // The result of exec is not needed, since Count already tells Ok from the other ways of
    // closing.
    form.exec();
    return form.Count();
}
