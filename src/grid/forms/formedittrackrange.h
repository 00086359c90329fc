#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

// Composes the platform-range text of a train part for the destination
// editor, which creates it for one use, shows it modally and reads RangeText.
class TFormEditTrackRange : public QDialog {
    Q_OBJECT
public:
    // `layout` 0: the two-part layout of the destination editor, 1: its
    // four-part layout.
    TFormEditTrackRange(QWidget *owner, const QString &range, int layout, const QString &version = QString());

    QWidget *Owner;
    int Layout;
    QString InitialRange;
    QString Version; // the program's, for the caption
    // The result: the preview after "&Ok", InitialRange after "&Abbrechen".
    QString RangeText;
    // Recomputes the text widths of the active tab's track after "&Ok".
    std::function<void()> MeasureActiveTrack;

    void cbTrackRangeChange(int entry);
    void btOkClick();
    void btCancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Compose();
    QComboBox *cbTrackRange, *eTrackRangeSection1, *eTrackRangeSection2;
    QLineEdit *ePreview;
    QPushButton *btOk, *btCancel;
};
