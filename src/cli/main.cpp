// tavolex-cli: the program's core without windows, for batch work, checks and
// bug reports. Data goes to stdout as JSON, message boxes to stderr.
#include "app/pictofont.h"
#include "clicommands.h"
#include "stderrdialogs.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Text widths are measured with real fonts, which needs a GUI application;
    // the offscreen platform makes that work without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterPictogramFont();
    QCoreApplication::setApplicationName(QStringLiteral("tavolex-cli"));
    TStderrDialogs dialogs;
    SetDialogs(&dialogs);
    const int rc = RunCli(QCoreApplication::arguments());
    SetDialogs(nullptr);
    return rc;
}
