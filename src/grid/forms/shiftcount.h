#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

// Asks how many columns the marked objects move: a count from 1 to 99 and
// the direction as a bold label.
class TFormShiftCount : public QDialog {
    Q_OBJECT
public:
    explicit TFormShiftCount(QWidget *parent = nullptr);

    // "nach links" or "nach rechts".
    void SetDirection(const QString &text);
    // The confirmed count, 0 after "Abbruch".
    int Count() const { return ShiftCount; }

    // Shows the dialog modally, centred on `parent`, and frees it; the count
    // or 0. Fits TShiftCountPrompt.
    static int AskShiftCount(QWidget *parent, const QString &directionText);

    QSpinBox *seCount = nullptr;
    QLabel *lbDirection = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btAbbruch = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btOkClick();
    void btAbbruchClick();

    int ShiftCount = 0;
};
