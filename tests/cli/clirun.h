/*
 * Test helpers that run the built command-line program and locate the files under examples. RunCli
 * starts the program with the given arguments and blocks until it ends. It returns the exit code
 * and both output streams in a TCliRun.
 */
#pragma once

#include "testsupport.h"

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

// One run of the built tavolex-cli.
struct TCliRun {
    // Stays -1 when the program does not finish within 60 seconds or does not exit normally, for
    // example after a crash; a normal exit overwrites it with the real code.
    int ExitCode = -1;
    QByteArray Out;
    QString Err;
};

inline TCliRun RunCli(const QStringList &arguments)
{
    QProcess process;
    process.setProgram(QStringLiteral(TAVOLEX_RUNTIME_DIR "/tavolex-cli"));
    process.setArguments(arguments);
    process.start();
    TCliRun run;
    // On timeout or failure to start, the run is returned with ExitCode -1 and empty Out and Err.
    if (!process.waitForFinished(60000))
        return run;
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = process.readAllStandardOutput();
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

inline QString ExamplePath(const QString &name)
{
    return QDir(TestDataPath(QStringLiteral("../../examples"))).absoluteFilePath(name);
}
