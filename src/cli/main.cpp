// tavolex-cli: the program's core without windows, for batch work, checks and
// bug reports. Data goes to stdout as JSON, message boxes to stderr.
#include "clicommands.h"
#include "model/runfolder.h"
#include "stderrdialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    // Text widths are measured with real fonts, which needs a GUI application;
    // the offscreen platform makes that work without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // stderr carries the message boxes only; without a runtime folder Qt would
    // add a warning line of its own.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray runtimeDir = QDir::tempPath().toLocal8Bit() + "/runtime-" + QByteArray::number(getuid());
        mkdir(runtimeDir.constData(), 0700);
        struct stat info { };
        if (stat(runtimeDir.constData(), &info) == 0 && info.st_uid == getuid() && (info.st_mode & 0777) == 0700)
            qputenv("XDG_RUNTIME_DIR", runtimeDir);
    }
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const std::unique_ptr<QCoreApplication> app = CliNeedsGui(arguments)
        ? std::make_unique<QGuiApplication>(argc, argv)
        : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavolex-cli"));
    TStderrDialogs dialogs;
    SetDialogs(&dialogs);
    // Runs that were killed could not clean up behind them.
    RemoveFoldersOfEndedRuns();
    int rc = RunCli(QCoreApplication::arguments());
    SetDialogs(nullptr);
    // Data that did not reach its reader (a full disk, /dev/full, a closed
    // pipe) must not pass for a result.
    // The reason of a write that failed on the way is gone by now.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("Fehler: Die Ausgabe konnte nicht vollständig geschrieben werden.\n", stderr);
        rc = 1;
    }
    return rc;
}
