#pragma once

#include "showcase/showcaseeditor.h"

#include <QDate>
#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QWidget;
struct TShowcaseTable;

// The showcase dialog "Vitrine": the order header, the single-track and the
// collective page with their grids, the row editor and the export. The
// decisions are TShowcaseEditor's; the dialog shows and collects.
class TFormVitrine : public QDialog {
    Q_OBJECT
public:
    TFormVitrine(std::unique_ptr<TOVShowCase> &order, const QString &version, QWidget *parent = nullptr);

    // Finds the full station name of a station code.
    std::function<QString(const QString &)> LookupStation;
    // The date picker; tests replace it.
    std::function<std::optional<QDate>(const QDate &preset)> PickDate;

    // Selects the page "Vitrine".
    void SelectVitrinePage();
    // Refreshes the grids from the order, keeping the header as edited.
    void FormShow(bool bySystem);

    TShowcaseEditor &Editor() { return Edit; }

    // Controls by their names.
    QLineEdit *eStationName, *eFrom, *eTo;
    QPushButton *btFrom, *btTo;
    QGroupBox *RadioGroup1;
    QButtonGroup *Occasion;
    QTabWidget *PageControl;
    QWidget *tsEinzel, *tsSammel;
    QTableWidget *TrackGrid, *CompleteTrackGrid, *TrackListBox;
    QLabel *lbTrackNumber;
    QLineEdit *meTrackNumber, *meFullHeigth, *meFullWidth, *meVisibleHeigth, *meVisibleWidth, *meNumber;
    QComboBox *cbVitrine;
    QGroupBox *rgLanguage, *rgMaterial, *rgOrder;
    QButtonGroup *Language, *Material, *OrderGroup;
    QCheckBox *cbCompleteTrack;
    QPushButton *btNewTrack, *btAddTrack, *btDelete, *btOrderReset;
    QPushButton *btOk, *btPrint, *btCancel;

public slots:
    void btOkClick();
    void btCancelClick();
    void btPrintClick();
    void btFromClick();
    void btToClick();
    void btNewTrackClick();
    void btAddTrackClick();
    void btDeleteClick();
    void btOrderResetClick();
    void meFilterInput(QLineEdit *edit);
    void eColorChangeEvent(QLineEdit *edit);
    void TrackGridRowChanging(QTableWidget *grid, int row);
    void PageControlChanging(int page);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    bool StoreHeaderFromControls();
    // The track number and the collective check box belong to the page "Vitrine".
    void ShowPageControls();
    void ReadFields();
    void ShowFields();
    void ShowTable(QTableWidget *grid, const TShowcaseTable &table);
    void PaintRed(TShowcaseEditor::TField field);
    QLineEdit *EditOf(TShowcaseEditor::TField field) const;
    void FormClose();

    TShowcaseEditor Edit;
    QString Version;
    QList<TOVShowCaseRows *> SingleRows, CollectiveRows;
};
