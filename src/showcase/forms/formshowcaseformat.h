#pragma once

#include "showcase/showcasedetails.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The row dialog "Vitrinenformate": edits the order row bound to one row of
// the showcase page (sizes in cm, kind of showcase, copies, reprint).
class TFormShowcaseFormat : public QDialog {
    Q_OBJECT
public:
    TFormShowcaseFormat(std::unique_ptr<TOVShowCase> &order, int pageRow, QWidget *parent = nullptr);

    QLineEdit *eTrack, *eHeight_1, *eWidth_1, *eHeight_2, *eWidth_2;
    QRadioButton *rbSingle, *rbDouble, *rbThree, *rbFour;
    QComboBox *cbTvxCount;
    QCheckBox *cbPrinttrack;
    QPushButton *btOk, *btCancel, *btDeleteRow;

public slots:
    void btOkClick();
    void btCancelClick();
    void btDeleteRowClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ShowcaseDetails::TShowcaseFormatFields Fields() const;

    std::unique_ptr<TOVShowCase> &Order;
    int PageRow;
};
