#include "mainform.h"

#include "model/ovmain.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>

TMainForm::TMainForm(TOVMain &main, QWidget *parent)
    : QMainWindow(parent), Main(main), Shell(main)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tavolex"));
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setMovable(true);
    setCentralWidget(PageControl);
    StatusText = new QLabel(this);
    statusBar()->addWidget(StatusText, 1);
    CreateActions();
    resize(1200, 800);
}

bool TMainForm::Initialize()
{
    const TStartup::TResult result = Shell.Start();
    if (result == TStartup::TResult::Abort)
        return false;
    ConfigOk = result == TStartup::TResult::Ok;
    setWindowTitle(QStringLiteral("Tavolex ") + Main.Version);
    return true;
}

void TMainForm::CreateActions()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Datei"));
    QAction *quit = file->addAction(QStringLiteral("Be&enden"));
    quit->setObjectName(QStringLiteral("FileExit"));
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

void TMainForm::SaveData()
{
    // Saving transfer files is not part of the program yet; the question is
    // still asked so that closing behaves as it will.
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    if (Shell.ConfirmClose([this] { SaveData(); }))
        event->accept();
    else
        event->ignore();
}
