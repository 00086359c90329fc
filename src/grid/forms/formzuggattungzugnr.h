#pragma once

#include "grid/dialogexchange.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TOVMain;
class TPageControl;

// The train type and number dialog of column 2: four rows of type and number.
class TFormZuggattung_ZugNr : public QDialog {
    Q_OBJECT
public:
    TFormZuggattung_ZugNr(TOVMain &main, TDialogExchange &exchange, TPageControl &pages, QWidget *parent = nullptr);

    void Load(int row, int col);
    // Loads and shows the dialog modally; true when it stored.
    bool EditTrainNumber(int row, int col);
    int EditRow = 0, EditCol = 0;

    TTrainNumberFields Fields() const;
    void SetFields(const TTrainNumberFields &fields);

    void btOkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TOVMain &Main;
    TDialogExchange &Exchange;
    TPageControl &Pages;
    QLineEdit *eZugTyp[4];
    QLineEdit *eNummer[4];
    QPushButton *btOk, *btAbbrechen;
};
