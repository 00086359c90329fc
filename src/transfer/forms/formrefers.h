#pragma once

#include "grid/trackoperations.h"
#include "transfer/remarksfields.h"

#include <QDialog>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The remarks dialog "Hinweise": a train's name and its five remark lines,
// each edited in the remark line editor, beside the imported timetable's
// remark text. Loaded anew for every opening; "&Übernehmen" and "&Ok" hand
// the fields to Store.
class TFormRefers : public QDialog {
    Q_OBJECT
public:
    explicit TFormRefers(QWidget *parent = nullptr);

    QString Version;
    QString EditorResult; // the last line editor's text; empty when cancelled
    int EditCol = 0;
    int EditRow = 0;
    // Stores the fields into the train of EditRow.
    std::function<void(const TRemarksFields &fields)> Store;
    // The length markers for a field starting at fieldLeft and a requested
    // width (-1: the track's widest line); none when they cannot be set.
    std::function<std::optional<TLengthMarkers>(int fieldLeft, int requested)> SetMarkers;
    // Text widths of the poster's fonts.
    TTextWidthFn WidthOf;

    void Load(const TRemarksFields &fields, int col, int row);
    TRemarksFields Fields() const;

    void btOkClick();
    void btApplyClick();
    void btCancelClick();
    void btEditClick(int entry);
    void btDeleteClick(int entry);
    void eTrainnameChange();
    void eEntryChange(int entry);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BuildPreview();
    void ShowMarkers(int requested);
    void ShowMarkersForPreview();

    QLabel *lTrainname;
    QLineEdit *eTrainname;
    QLabel *lEntry[TRemarksFields::EntryCount];
    QLineEdit *eEntry[TRemarksFields::EntryCount];
    QPushButton *btEdit[TRemarksFields::EntryCount];
    QPushButton *btDelete[TRemarksFields::EntryCount];
    QPlainTextEdit *mRawData, *mPreview;
    QFrame *shCurrent, *shMax1, *shMax2;
    QLabel *lCutWarning;
    QPushButton *btOk, *btApply, *btCancel;
};
