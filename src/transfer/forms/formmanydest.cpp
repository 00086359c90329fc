/*
 * Modal dialog for one destination string. Execute runs exec and hands back Result, which
 * btOkClick fills from the field and showEvent and btCancelClick clear. An event filter on the
 * field reacts when the field is left or Return or Enter is pressed in it. Either one rewrites the
 * field's text through TDestFields::ReplaceStation with LookupStation, and Enter then confirms at
 * once.
 */
#include "transfer/forms/formmanydest.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormManyDest::TFormManyDest(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormManyDest"));
    setModal(true);
    lManyDests = new QLabel(QStringLiteral("Zielbahnhof für alle markierten Wagen eingeben:"), this);
    lManyDests->setObjectName(QStringLiteral("lManyDests"));
    eManyDests = new QLineEdit(this);
    eManyDests->setObjectName(QStringLiteral("eManyDests"));
    eManyDests->setMinimumWidth(260);
    // The filter sees focus loss and Return/Enter before the line edit handles them.
    eManyDests->installEventFilter(this);
    btOk = new QPushButton(QStringLiteral("&Ok"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lManyDests);
    layout->addWidget(eManyDests);
    layout->addLayout(buttons);

    connect(btOk, &QPushButton::clicked, this, &TFormManyDest::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &TFormManyDest::btCancelClick);
}

QString TFormManyDest::Execute()
{
    // The return code of exec is not looked at; Result alone tells Ok from Abbrechen.
    exec();
    return Result;
}

void TFormManyDest::showEvent(QShowEvent *event)
{
    // Both are cleared on each show, so a dialog opened again starts empty and cannot return the
    // last destination.
    eManyDests->clear();
    Result.clear();
    setWindowTitle(QStringLiteral("Zielbahnhof für alle markierten Wagen: ") + Version.trimmed());
    QDialog::showEvent(event);
    btOk->setFocus();
}

bool TFormManyDest::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == eManyDests) {
        if (event->type() == QEvent::FocusOut) {
            eManyDestsExit();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                eManyDestsKeyPress(key);
                // The key is consumed here, so it is not handled again after the dialog has
                // already been accepted.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormManyDest::eManyDestsExit()
{
    eManyDests->setText(TDestFields::ReplaceStation(eManyDests->text(), LookupStation));
}

void TFormManyDest::eManyDestsKeyPress(int key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // The rewrite runs first because btOkClick takes the field text as it stands.
    eManyDestsExit();
    btOkClick();
}

void TFormManyDest::btOkClick()
{
    Result = eManyDests->text();
    accept();
}

void TFormManyDest::btCancelClick()
{
    Result.clear();
    reject();
}
