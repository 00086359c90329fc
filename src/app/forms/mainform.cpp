#include "mainform.h"

#include "edittraintypes.h"

#include "grid/datatogrid.h"
#include "grid/forms/gridpagecontrol.h"
#include "grid/forms/gridview.h"
#include "model/ovmain.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

TMainForm::TMainForm(TOVMain &main, QWidget *parent)
    : QMainWindow(parent), Main(main), Shell(main), DataPresenter(DataToGrid(main)),
      Pages(new TGridPageControl(this)), Import(main, DataPresenter, Shell, *Pages)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tavolex"));
    setCentralWidget(Pages);
    connect(Pages, &TGridPageControl::GridCreated, this, &TMainForm::GridCreated);
    connect(Pages, &QTabWidget::currentChanged, this, &TMainForm::PageChanged);
    Import.ResetSelection = [this] { ResetSelection(); };
    CreateActions();
    CreateStatusBar();
    resize(1200, 800);
}

TMainForm::~TMainForm()
{
    // The presenter outlives the window; its tracks must not point at our grids.
    DataPresenter.ClearTabs(*Pages);
}

bool TMainForm::Initialize()
{
    const TStartup::TResult result = Shell.Start();
    if (result == TStartup::TResult::Abort)
        return false;
    ConfigOk = result == TStartup::TResult::Ok;
    setWindowTitle(QStringLiteral("Tavolex ") + Main.Version);
    ResetSelection();
    return true;
}

void TMainForm::CreateActions()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Datei"));
    file->setObjectName(QStringLiteral("MenuFile"));
    QAction *openRaw = file->addAction(QStringLiteral("Rohdaten &importieren"));
    openRaw->setObjectName(QStringLiteral("OpenRawData"));
    connect(openRaw, &QAction::triggered, this, &TMainForm::OpenRawDataExecute);
    QAction *trainTypes = file->addAction(QStringLiteral("Zuggattungen bearbeiten"));
    trainTypes->setObjectName(QStringLiteral("EditTrainTypes"));
    trainTypes->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    connect(trainTypes, &QAction::triggered, this, [this] {
        ShowEditTrainTypes(Main, this);
        // Priorities and names may have changed the census of the active track.
        PageChanged(Pages->currentIndex());
    });
    file->addSeparator();
    QAction *quit = file->addAction(QStringLiteral("Be&enden"));
    quit->setObjectName(QStringLiteral("FileExit"));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    ToolBar = addToolBar(QStringLiteral("Werkzeuge"));
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->addAction(quit);
    ToolBar->addSeparator();
    ToolBar->addAction(openRaw);
}

void TMainForm::CreateStatusBar()
{
    static const int widths[] = {150, 200, 450, 250, 50, 50};
    for (int i = 0; i < 6; ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setMinimumWidth(widths[i]);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (i == 4)
            panel->setAlignment(Qt::AlignCenter);
        statusBar()->addWidget(panel, i == 5 ? 1 : 0);
        StatusPanels.append(panel);
    }
}

QStringList TMainForm::StatusPanelTexts() const
{
    QStringList texts;
    for (const QLabel *panel : StatusPanels)
        texts.append(panel->text());
    return texts;
}

void TMainForm::ResetSelection()
{
    Selection = TGridSelection();
}

void TMainForm::OpenRawDataExecute()
{
    if (Import.Execute())
        DataLoaded();
}

bool TMainForm::ImportRawData(const QString &path)
{
    ResetSelection();
    const bool ok = Import.ImportFile(path);
    if (ok)
        DataLoaded();
    return ok;
}

void TMainForm::DataLoaded()
{
    const QStringList texts = Import.StatusTexts();
    for (int i = 0; i < texts.size() && i < StatusPanels.size(); ++i)
        StatusPanels[i]->setText(texts[i]);
}

void TMainForm::PageChanged(int page)
{
    if (page < 0 || StatusPanels.size() < 3 || !Import.DataMenusEnabled())
        return;
    StatusPanels[2]->setText(Import.CensusText());
}

void TMainForm::GridCreated(TGridModel *grid, TGridView *view)
{
    connect(grid, &TGridModel::CellEdited, this, [this](int col, int row) {
        if (row == 1)
            DataPresenter.SectionRowEdited(*Pages, col, row);
    });
    connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.row() >= 2) {
            Selection.SelectedCol = index.column();
            Selection.SelectedRow = index.row();
        }
        StatusPanels[4]->setText(QStringLiteral("%1/%2").arg(index.column() + 1).arg(index.row() - 1));
    });
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Without a save command there is nothing to offer before leaving.
    if (Shell.ConfirmClose(nullptr))
        event->accept();
    else
        event->ignore();
}
