/*
 * Asks for a new track name in a small tool window that stays on top. Execute puts the given
 * caption into TrackCaption, and showEvent saves it as OldCaption and fills the field with
 * TrackRename::Offered's form of it. Übernehmen stores TrackRename::Accepted's result, while
 * reject restores OldCaption, so Execute returns the old name whenever the dialog is not accepted.
 */
#include "formtrackrename.h"

#include "grid/dialogexchange.h"
#include "model/dialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormTrackRename::TFormTrackRename(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormTrackRename"));
    setModal(true);
    setStyleSheet(QStringLiteral("TFormTrackRename { background: #fffbf0; }"));
    setWindowTitle(QStringLiteral("Gleis umbenennen"));
    edTrackCaption = new QLineEdit(this);
    edTrackCaption->setObjectName(QStringLiteral("edTrackCaption"));
    btReset = new QPushButton(QStringLiteral("Zurücksetzen"), this);
    btReset->setObjectName(QStringLiteral("btReset"));
    btAccept = new QPushButton(QStringLiteral("Übernehmen"), this);
    btAccept->setObjectName(QStringLiteral("btAccept"));
    btAccept->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    // Only Übernehmen is the default, so Return triggers it even when Zurücksetzen or Abbrechen
    // has focus.
    btReset->setAutoDefault(false);
    btCancel->setAutoDefault(false);
    // The tab chain runs from Übernehmen through Zurücksetzen and the field to Abbrechen.
    setTabOrder(btAccept, btReset);
    setTabOrder(btReset, edTrackCaption);
    setTabOrder(edTrackCaption, btCancel);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btReset);
    buttons->addWidget(btAccept);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(edTrackCaption);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btAccept, &QPushButton::clicked, this, &TFormTrackRename::btAcceptClick);
    connect(btReset, &QPushButton::clicked, this, &TFormTrackRename::btResetClick);
    connect(btCancel, &QPushButton::clicked, this, &TFormTrackRename::btCancelClick);
}

QString TFormTrackRename::Execute(const QString &caption)
{
    TrackCaption = caption;
    exec();
    return TrackCaption;
}

void TFormTrackRename::showEvent(QShowEvent *event)
{
    // OldCaption is taken at each show, so both Zurücksetzen and cancel go back to the name passed
    // to Execute.
    OldCaption = TrackCaption;
    TrackCaption = TrackRename::Offered(TrackCaption);
    edTrackCaption->setText(TrackCaption);
    // Centres the dialog on the parent's top-level window when there is a parent.
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    QDialog::showEvent(event);
    btAccept->setFocus();
}

void TFormTrackRename::btAcceptClick()
{
    const QString accepted = TrackRename::Accepted(edTrackCaption->text());
    // An empty result from Accepted keeps the dialog open after the message, and TrackCaption is
    // left unchanged.
    if (accepted.isEmpty()) {
        Dialogs().Information({TrackRename::EmptyMessage});
        return;
    }
    TrackCaption = accepted;
    accept();
}

void TFormTrackRename::btResetClick()
{
    // Resetting changes only the field; TrackCaption is set only when the name is accepted.
    edTrackCaption->setText(TrackRename::Offered(OldCaption));
}

void TFormTrackRename::btCancelClick()
{
    reject();
}

void TFormTrackRename::reject()
{
    // Any way of closing without "Übernehmen" leaves the name as it was.
    TrackCaption = OldCaption;
    QDialog::reject();
}
