#pragma once

#include "app/startup.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QTabWidget;
class TOVMain;

// The main window: one tab per track of the data set.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(TOVMain &main, QWidget *parent = nullptr);

    // The start-up steps with their messages; false when the program must end.
    bool Initialize();
    TStartup &Startup() { return Shell; }
    QString LookupStation(const QString &text) const { return Shell.Stations.LookupStation(text); }
    bool ConfigurationOk() const { return ConfigOk; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateActions();
    void SaveData();

    TOVMain &Main;
    TStartup Shell;
    bool ConfigOk = false;
    QTabWidget *PageControl = nullptr;
    QLabel *StatusText = nullptr;
};
