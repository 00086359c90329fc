#pragma once

#include "transfer/destfields.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Zielbahnhof für alle markierten Wagen": asks for one destination that
// the marked wagons of a train show as their own. A station code becomes the
// station's name when the field is left or confirmed with Enter.
class TFormManyDest : public QDialog {
    Q_OBJECT
public:
    explicit TFormManyDest(QWidget *parent = nullptr);

    QString Version; // shown in the caption
    TDestFields::TLookup LookupStation;
    // The entered destination after "&Ok", empty after "&Abbrechen".
    QString Result;

    // Shows the dialog modally and returns Result.
    QString Execute();

    void btOkClick();
    void btCancelClick();
    void eManyDestsExit();
    void eManyDestsKeyPress(int key);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *lManyDests;
    QLineEdit *eManyDests;
    QPushButton *btOk, *btCancel;
};
