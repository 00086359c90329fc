#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The rename dialog of "Gleis &umbenennen": offers the track name without its
// "Gleis " prefix and gives back "Gleis " + the entry.
class TFormTrackRename : public QDialog {
    Q_OBJECT
public:
    explicit TFormTrackRename(QWidget *parent = nullptr);

    // In: the name to edit; out: the result (OldCaption when cancelled).
    QString TrackCaption;
    QString OldCaption;

    // Sets TrackCaption, shows the dialog modally and returns TrackCaption.
    QString Execute(const QString &caption);

    void btAcceptClick();
    void btResetClick();
    void btCancelClick();

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *edTrackCaption;
    QPushButton *btReset, *btAccept, *btCancel;
};
