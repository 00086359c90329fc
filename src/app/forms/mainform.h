#pragma once

#include "app/importcommand.h"
#include "app/startup.h"
#include "grid/gridselection.h"

#include <QList>
#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QToolBar;
class TGridModel;
class TGridPageControl;
class TGridView;
class TOVDataToGrid;
class TOVMain;

// The main window: one tab per track of the data set.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(TOVMain &main, QWidget *parent = nullptr);
    ~TMainForm() override;

    // The start-up steps with their messages; false when the program must end.
    bool Initialize();
    TStartup &Startup() { return Shell; }
    QString LookupStation(const QString &text) const { return Shell.Stations.LookupStation(text); }
    bool ConfigurationOk() const { return ConfigOk; }

    // "Rohdaten &importieren".
    void OpenRawDataExecute();
    // The import of a given file, as the command does it after its file dialog.
    bool ImportRawData(const QString &path);

    TGridPageControl *PageControl() const { return Pages; }
    TOVDataToGrid &Presenter() const { return DataPresenter; }
    TImportCommand &ImportCommand() { return Import; }
    // The texts of status panels 0 to 5.
    QStringList StatusPanelTexts() const;

    // Selection state of the active grid.
    TGridSelection Selection;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateActions();
    void CreateStatusBar();
    void ResetSelection();
    // After loading data: fills panels 0 to 3.
    void DataLoaded();
    void PageChanged(int page);
    void GridCreated(TGridModel *grid, TGridView *view);

    TOVMain &Main;
    TStartup Shell;
    TOVDataToGrid &DataPresenter;
    TGridPageControl *Pages = nullptr;
    TImportCommand Import;
    bool ConfigOk = false;
    QList<QLabel *> StatusPanels;
    QToolBar *ToolBar = nullptr;
};
