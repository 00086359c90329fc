#pragma once

#include "showcase/showcasedetails.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// The order-header dialog "Angabe von Bestellnummer und -art": order number,
// kind of order, validity dates and an additional collective poster.
class TFormEditPartNumber : public QDialog {
    Q_OBJECT
public:
    TFormEditPartNumber(std::unique_ptr<TOVShowCase> &order, const QString &version, QWidget *parent = nullptr);

    // The typed date editor for a date button; tests replace it. Returns the
    // entered date, or empty.
    std::function<QString(const QString &preset)> EditDate;

    QLineEdit *ePartNumber, *eHeight_1, *eWidth_1, *eHeight_2, *eWidth_2;
    QPushButton *btDate1, *btDate2, *btOk, *btCancel;
    QComboBox *cbArtOrder, *cbExemplar, *cbShowcase;
    QCheckBox *cbExtra;
    QWidget *pExtra;

public slots:
    void btOkClick();
    void btCancelClick();
    void btDate1Click();
    void btDate2Click();
    void cbExtraClick();
    void cbArtOrderChange();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void DateClick(QPushButton *button);
    void EnableExtra(bool on);
    ShowcaseDetails::TPartNumberFields Fields() const;

    std::unique_ptr<TOVShowCase> &Order;
    QString Version;
};
