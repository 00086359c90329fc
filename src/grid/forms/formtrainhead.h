#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class TDialogExchange;
class TOVMain;
class TPageControl;

// The locomotive-symbol dialog of a head-symbol cell.
class TFormTrainHead : public QDialog {
    Q_OBJECT
public:
    TFormTrainHead(TOVMain &main, TDialogExchange &exchange, TPageControl &pages, QWidget *parent = nullptr);

    void Load(int row, int col);
    // Loads, shows modally; false when the result is 2 (cancelled).
    bool EditLocoSymbol(int row, int col);
    int EditRow = 0, EditCol = 0;
    // 1 OK, 2 cancelled (also by the window button or Escape).
    int Result = 0;

    void btOkClick();
    void btAbbrechenClick();
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void SelectNormalLoco();
    TOVMain &Main;
    TDialogExchange &Exchange;
    TPageControl &Pages;
    QListWidget *lbLocSymbol;
    QPushButton *btOk, *btAbbrechen;
};
