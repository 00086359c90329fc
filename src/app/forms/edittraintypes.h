#pragma once

#include "config/traintypeeditor.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TOVMain;

// "Zuggattungen bearbeiten": edits the train types in the configuration file.
class TFormEditTrainTypes : public QDialog {
    Q_OBJECT
public:
    explicit TFormEditTrainTypes(TIniFile &ini, QWidget *parent = nullptr);

    TTrainTypeEditor &Editor() { return Controller; }

    // Closing by "&Beenden", Escape or the window frame asks about unsaved
    // changes first.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    // Every click on an entry reloads it, also on the entry already chosen;
    // choosing by keyboard reloads as well.
    void lbTrainTypesClick(QListWidgetItem *item);
    void btNeuClick();
    void btSpeichernClick();
    void btLoeschenClick();
    // Copies the fields into the controller and back.
    void CollectFields();
    void ShowState();

    TTrainTypeEditor Controller;
    int ShownListVersion = -1;
    // The entry whose values the fields show, for going back to it when the
    // user stays; and whether the current mouse press changed the choice.
    QString ShownEntry;
    bool ChosenByPress = false;
    bool PressInCourse = false;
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

// The trains of the data set whose type (TrainTypeName) is `shortName`,
// letter case aside, each as "type number".
QStringList TrainsOfType(const TOVMain &main, const QString &shortName);
// Opens the editor modally over `parent` and frees it afterwards.
void ShowEditTrainTypes(TOVMain &main, QWidget *parent);
