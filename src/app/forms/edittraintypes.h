#pragma once

#include "app/traintypeeditor.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class TOVMain;

// "Zuggattungen bearbeiten": edits the train types in the configuration file.
class TFormEditTrainTypes : public QDialog {
    Q_OBJECT
public:
    explicit TFormEditTrainTypes(TIniFile &ini, QWidget *parent = nullptr);

    TTrainTypeEditor &Editor() { return Controller; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void lbTrainTypesClick();
    void btNeuClick();
    void btSpeichernClick();
    void btLoeschenClick();
    // Copies the fields into the controller and back.
    void CollectFields();
    void ShowState();

    TTrainTypeEditor Controller;
    int ShownListVersion = -1;
    QListWidget *lbTrainTypes = nullptr;
    QLineEdit *ePrio = nullptr;
    QLineEdit *eShortName = nullptr;
    QLineEdit *eLongName = nullptr;
    QLineEdit *eCMYK[4] = {};
    QPushButton *btNeu = nullptr;
    QPushButton *btSpeichern = nullptr;
    QPushButton *btLoeschen = nullptr;
    QPushButton *btBeenden = nullptr;
};

// Opens the editor modally over `parent` and frees it afterwards.
void ShowEditTrainTypes(TOVMain &main, QWidget *parent);
