#include "ghostscript.h"

#include "model/progress.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// How often a running tool is looked at for the end, the limit and cancel.
constexpr int PollMs = 100;

} // namespace

QString FindGhostscript(const QString &configured, const QStringList &searchPath)
{
    const QString named = configured.trimmed();
    if (!named.isEmpty() && named != QLatin1String("0")) {
        const QFileInfo info(named);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    const QString found = QStandardPaths::findExecutable(QStringLiteral("gs"), searchPath);
    return found.isEmpty() ? QStringLiteral("0") : found;
}

bool IsRefusedOutputPath(const QString &path)
{
    return path.startsWith(QLatin1Char('|')) || path.startsWith(QLatin1Char('%'));
}

QString GhostscriptOutputFile(const QString &path)
{
    if (path.isEmpty() || IsRefusedOutputPath(path))
        return {};
    QString escaped = path;
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return escaped;
}

QStringList GhostscriptBaseArguments()
{
    return {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"), QStringLiteral("-dNOPAUSE"),
            QStringLiteral("-dNOPROMPT")};
}

TToolRun RunTool(const QString &program, const QStringList &arguments, const TToolOptions &options)
{
    TToolRun run;
    if (program.isEmpty() || program == QLatin1String("0"))
        return run;
    const QString tmp = QDir(options.PrivateDir).filePath(QStringLiteral("tmp"));
    if (options.PrivateDir.isEmpty() || !QDir().mkpath(tmp))
        return run;

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Options from the environment could switch -dSAFER off again.
    env.remove(QStringLiteral("GS_OPTIONS"));
    for (const char *name : {"TMPDIR", "TMP", "TEMP"})
        env.insert(QString::fromLatin1(name), tmp);
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(options.PrivateDir);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted())
        return run;

    const int limitMs = std::max(options.TimeoutSeconds, 1) * 1000;
    TProgressStep progress(options.ProgressText, limitMs / PollMs, true);
    QElapsedTimer clock;
    clock.start();
    QByteArray out, err;
    bool stopped = false;
    while (!process.waitForFinished(PollMs)) {
        out += process.readAllStandardOutput();
        err += process.readAllStandardError();
        const qint64 elapsed = clock.elapsed();
        if (elapsed >= limitMs) {
            run.Status = TToolStatus::TimedOut;
            stopped = true;
        } else if (!progress.Advance(static_cast<int>(elapsed / PollMs))) {
            run.Status = TToolStatus::Cancelled;
            stopped = true;
        }
        if (stopped) {
            process.kill();
            process.waitForFinished(-1);
            return run;
        }
    }
    out += process.readAllStandardOutput();
    err += process.readAllStandardError();
    run.Errors = QString::fromLocal8Bit(err).trimmed();
    run.ExitCode = process.exitCode();
    if (process.exitStatus() == QProcess::CrashExit)
        run.Status = TToolStatus::Crashed;
    else if (process.exitCode() != 0)
        run.Status = TToolStatus::Failed;
    else if (!options.EndMarker.isEmpty() && !out.contains(options.EndMarker.toLatin1()))
        run.Status = TToolStatus::Incomplete;
    else
        run.Status = TToolStatus::Ok;
    return run;
}

QString ToolFailureText(const TToolRun &run, const QString &tool, int timeoutSeconds)
{
    switch (run.Status) {
    case TToolStatus::Ok: return {};
    case TToolStatus::Missing: return QStringLiteral("%1 konnte nicht gestartet werden.").arg(tool);
    case TToolStatus::Failed:
        return QStringLiteral("%1 hat mit Fehlercode %2 abgebrochen.").arg(tool).arg(run.ExitCode);
    case TToolStatus::Crashed: return QStringLiteral("%1 ist abgestürzt.").arg(tool);
    case TToolStatus::TimedOut:
        return QStringLiteral("%1 wurde nach der Zeitgrenze von %2 s beendet.").arg(tool).arg(timeoutSeconds);
    case TToolStatus::Cancelled: return QStringLiteral("%1 wurde abgebrochen.").arg(tool);
    case TToolStatus::Incomplete: return QStringLiteral("Die EPS-Datei hat %1 vorzeitig beendet.").arg(tool);
    }
    return {};
}
