#pragma once

#include "grid/trackoperations.h"
#include "model/track.h"
#include "transfer/remarkcontrol.h"

#include <QDialog>

#include <functional>

class QAction;
class QCalendarWidget;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolButton;

// The remark line editor "Bemerkungsfeld bearbeiten": composes one remark
// line from weekdays, calendar dates and connector words, or takes a free
// text. The composing rules are TRemarkControl's; this window only shows
// its text and switches. A confirmed line goes to the remarks dialog that
// created the editor. A double click on a weekday or a date of the finished
// line offers to change just that word; marker lines under the field show
// how much of the poster's remark column the line takes.
class TFormEditRemarks : public QDialog {
    Q_OBJECT
public:
    explicit TFormEditRemarks(QWidget *creator);

    QWidget *Creator;
    QString Preset;
    QString Version; // shown in the caption
    TRemarkControl Control;
    QString SelectedElement; // the word of the last double click, bare
    // Markers for a field starting at fieldLeft and a measured width (-1:
    // the track's widest remark); none when they cannot be set.
    std::function<std::optional<TLengthMarkers>(int fieldLeft, int requested)> SetMarkers;
    // Text widths of the poster's fonts.
    TTextWidthFn WidthOf;

    void SetFieldFontSize(int pixels);
    void rbClick(TRemarkMode mode);
    void lbDaysDblClick();
    void btConntectorClick(const QString &word, int kind);
    void Button1Click();
    void MenuItem1Click();
    // A double click in the text field at `position` (a character position)
    // selects the word there and pops up its menu at `globalPos`.
    void eRemarkStringDblClick(int position, const QPoint &globalPos);
    void WeekDayClick(const QString &dayCaption);
    void Datumndern1Click();
    void eRemarkStringChange();
    void btClearClick();
    void btOkClick();
    void btAbbrechenClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowControl();
    void ReplaceSelection(const QString &replacement);

    QRadioButton *rbWeekDay, *rbDate, *rbFreeText;
    QListWidget *lbDays;
    QCalendarWidget *mcDate;
    QPushButton *Button1;
    QToolButton *btConntector1, *btConntector2, *btConntector2b, *btConntector3, *btConntector5, *btConntector6,
        *btConntector8;
    QLineEdit *eRemarkString;
    QWidget *MarkerStrip; // the room under the field for the marker lines
    QFrame *shCurrent, *shMax1, *shMax2;
    QLabel *lCutWarning;
    QPushButton *btClear, *btOk, *btAbbrechen;
    QMenu *ChooseDate, *PopupMenuDays, *PopupDates;
    QAction *MenuItem1, *Datumndern1;
    TWordRange SelectedRange;
};
