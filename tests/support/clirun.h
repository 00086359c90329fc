#pragma once

#include "testsupport.h"

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

// One run of the built tavolex-cli.
struct TCliRun {
    int ExitCode = -1;
    QByteArray Out;
    QString Err;
};

// One run of any program; a run that does not end in two minutes fails.
inline TCliRun RunProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    TCliRun run;
    if (!process.waitForFinished(120000))
        return run;
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = process.readAllStandardOutput();
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

inline TCliRun RunCli(const QStringList &arguments)
{
    return RunProgram(QStringLiteral(TAVOLEX_RUNTIME_DIR "/tavolex-cli"), arguments);
}

inline QString ExamplePath(const QString &name)
{
    return QDir(TestDataPath(QStringLiteral("../../examples"))).absoluteFilePath(name);
}
