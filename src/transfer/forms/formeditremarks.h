#pragma once

#include "transfer/remarkcontrol.h"

#include <QDialog>

class QCalendarWidget;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

// The remark line editor "Bemerkungsfeld bearbeiten": composes one remark
// line from weekdays, calendar dates and connector words, or takes a free
// text. The composing rules are TRemarkControl's; this window only shows
// its text and switches. A confirmed line goes to the remarks dialog that
// created the editor.
class TFormEditRemarks : public QDialog {
    Q_OBJECT
public:
    explicit TFormEditRemarks(QWidget *creator);

    QWidget *Creator;
    QString Preset;
    QString Version; // shown in the caption
    TRemarkControl Control;

    void SetFieldFontSize(int pixels);
    void rbClick(TRemarkMode mode);
    void lbDaysDblClick();
    void btConntectorClick(const QString &word, int kind);
    void Button1Click();
    void btClearClick();
    void btOkClick();
    void btAbbrechenClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowControl();

    QRadioButton *rbWeekDay, *rbDate, *rbFreeText;
    QListWidget *lbDays;
    QCalendarWidget *mcDate;
    QPushButton *Button1;
    QToolButton *btConntector1, *btConntector2, *btConntector2b, *btConntector3, *btConntector5, *btConntector6,
        *btConntector8;
    QLineEdit *eRemarkString;
    QPushButton *btClear, *btOk, *btAbbrechen;
};
