#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDialogExchange;
class TOVMain;
class TPageControl;

// The time dialog of the time column: loads the train's time, normalises the
// field when it is left and stores it on "&Ok" or "&Ohne Uhrzeit".
class TFormChangeDateTime : public QDialog {
    Q_OBJECT
public:
    TFormChangeDateTime(TOVMain &main, TDialogExchange &exchange, TPageControl &pages, QWidget *parent = nullptr);

    // Loads the train of `row` into the field.
    void Load(int row);
    // Loads and shows the dialog modally; true when it stored.
    bool EditTime(int row);
    int EditRow = 0;

    void btOkClick();
    void bOhneZeitClick();
    void btAbbrechenClick() { reject(); }
    // Leaving the field; false after the conversion message.
    bool meDatumExit();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TOVMain &Main;
    TDialogExchange &Exchange;
    TPageControl &Pages;
    QLineEdit *meDatum;
    QPushButton *btOk, *bOhneZeit, *btAbbrechen;
    // The train's time when the dialog opened; a refused entry brings it back.
    QString LoadedTime;
};
