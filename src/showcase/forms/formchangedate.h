#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The typed date editor "Datum bearbeiten": a day, a month of three letters
// and a year ("08.Jan 2005"). The result is the entered text once it names a
// real day, else empty.
class TFormChangeDate : public QDialog {
    Q_OBJECT
public:
    TFormChangeDate(const QString &version, QWidget *parent = nullptr);

    QString Preset;
    QString Result;

    QLineEdit *meDatum;
    QPushButton *btOk, *btCancel;

public slots:
    void btOkClick();
    void btCancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QString Version;
};
