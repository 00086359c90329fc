#pragma once

#include "grid/trackoperations.h"
#include "grid/wagoneditor.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDialogExchange;
class TOVMain;
class TPageControl;

// The wagon dialog: edits one wagon of a train, or destination and width of
// several wagons at once. Every decision is TWagonEditor's; the dialog shows
// its state and hands it the user's actions.
class TFormEditWagon : public QDialog, public TWagonRangeDialog {
    Q_OBJECT
public:
    TFormEditWagon(TOVMain &main, TDialogExchange &exchange, TPageControl &pages, QWidget *parent = nullptr);

    // Finds a station code or name; "0" when unknown.
    std::function<QString(const QString &)> LookupStation;

    // Loads the wagon at (row, col) of the active track and shows the dialog
    // modally; true when it ended with OK (and stored).
    bool EditWaggon(int row, int col);
    // Loads the wagon without showing the dialog (the editor opens it).
    void Load(int row, int col);

    TWagonEditor Editor;
    int EditRow = 0, EditCol = 0;
    QString TrainType; // the train's Type, as loading returned it

    // TWagonRangeDialog
    void SetDestination(const QString &destination) override;
    void SetWidthVariants(const QList<TOVDiffWaggonWidth> &variants, int selected) override;
    void SetSeveralWagonsMode(bool several) override;
    bool Execute() override { return exec() == QDialog::Accepted; }
    QString Destination() const override { return Editor.DestStation; }
    std::optional<TOVDiffWaggonWidth> ChosenWidth() const override;

    // Shows the editor's state in the controls.
    void Refresh();

    void btOkClick();
    void btCancelClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void AddFromAllItems(int row);
    void RemoveFrom(bool lower, int row);
    void ShowError(const QString &message);

    TOVMain &Main;
    TDialogExchange &Exchange;
    TPageControl &Pages;
    QLineEdit *eDestStation, *eWagonNr;
    QPushButton *btDelDest, *btOk, *btCancel;
    QComboBox *cbWaggonClass, *cbWaggonWidth, *cbFrom, *cbTo, *cbAndOr;
    QListWidget *lbWagonItems, *lbRegioItems, *lbAllItems;
    QLabel *laUpper, *laLowerTitle, *laLower;
    QLabel *MessageOut, *MessageOut2, *MessageOut3, *MessageOut4;
    QCheckBox *cbCheckDaily;
};
