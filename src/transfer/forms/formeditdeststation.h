#pragma once

#include "grid/trackoperations.h"
#include "model/track.h"
#include "transfer/destfields.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;

// The destination editor "Eingabe Ziel/Zwischenbahnhöfe": one destination
// with its via stations, or a range and a destination per part of a train
// of two or four parts. Station codes become station names when a field is
// left or after three seconds without typing; marker lines show how much of
// the poster's destination column a text takes.
class TFormEditDestStation : public QDialog {
    Q_OBJECT
public:
    explicit TFormEditDestStation(QWidget *parent = nullptr);

    QString Version;
    int EditCol = 0;
    int EditRow = 0;
    TDestFields::TLookup LookupStation;
    TTextWidthFn WidthOf;
    // Markers for a field starting at fieldLeft and a measured width (-1: none).
    std::function<std::optional<TLengthMarkers>(int fieldLeft, int requested)> SetMarkers;
    // Stores the fields into the train of EditRow and measures the track.
    std::function<void(const TDestFields &fields)> Store;

    void Load(const TDestFields &fields, int col, int row);
    TDestFields Fields() const;

    void btOkClick();
    void btCancelClick();
    void cbSecondDestClick();
    void cbThirdFourthDestClick();
    void btEditClick(int part);
    void eDestStationChange(int field);
    void eDestStationExit(int field);
    void Memo1Change();
    void Memo1OnExit();
    void ChangeTimer2Timer();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TMarkerPair {
        QWidget *Field;
        QFrame *Current;
        QFrame *Max;
    };
    void ShowLayout(TDestFields::TLayout layout);
    void SetPair(const TMarkerPair &pair, int width);
    void SetTwoPartMarkers(int width);
    void SetFourPartMarkers(int width);
    int PartWidth(int part);
    QLineEdit *DestField(int field) const; // 1: eDestStation, 2-3: two parts, 4-7: four parts
    QLineEdit *NewEdit(QWidget *parent, const QString &name, bool bold);
    QFrame *NewLine(const QString &name, bool current);

    QWidget *pNormalEdit, *pSecondDest, *pThirdFourthDest;
    QLineEdit *eDestStation;
    QPlainTextEdit *Memo1;
    QLineEdit *eRange[2], *eSecondDestStation[2];
    QPushButton *btEdit[2];
    QLineEdit *eZugteilBereich[4], *eZugteilZiel[4], *eCheckMarkers[4];
    QPushButton *btZugteil[4];
    TMarkerPair NormalPair;
    TMarkerPair TwoPairs[2];
    TMarkerPair FourPairs[4];
    QLabel *lCutWarning;
    QCheckBox *cbSecondDest, *cbThirdFourthDest;
    QPushButton *btOk, *btCancel;
    QTimer *ChangeTimer, *ChangeTimer2;
    int ChangedField = 0;
};
