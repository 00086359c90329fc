#include "ghostscript.h"

#include "model/progress.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// How often a running tool is looked at for the end, the limit and cancel.
constexpr int PollMs = 100;

// Runs in the child between fork and exec: only calls that are safe there.
void LimitChild(const TToolLimits &limits, pid_t parent)
{
    // A group of its own, so that the tool and whatever it starts end
    // together; and the tool dies with this program, however that ends.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    auto limit = [](int resource, rlim_t soft, rlim_t hard) {
        const rlimit value{soft, hard};
        setrlimit(resource, &value);
    };
    constexpr rlim_t MB = 1024 * 1024;
    if (limits.MemoryMB > 0)
        limit(RLIMIT_AS, rlim_t(limits.MemoryMB) * MB, rlim_t(limits.MemoryMB) * MB);
    if (limits.FileSizeMB > 0)
        limit(RLIMIT_FSIZE, rlim_t(limits.FileSizeMB) * MB, rlim_t(limits.FileSizeMB) * MB);
    // SIGXCPU at the soft limit, SIGKILL a second later.
    if (limits.CpuSeconds > 0)
        limit(RLIMIT_CPU, rlim_t(limits.CpuSeconds), rlim_t(limits.CpuSeconds) + 1);
    limit(RLIMIT_CORE, 0, 0);
}

// The last `ToolOutputTail` bytes of a file the tool wrote.
QByteArray Tail(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > ToolOutputTail)
        file.seek(file.size() - ToolOutputTail);
    return file.read(ToolOutputTail);
}

// Ends the tool's whole process group and collects the tool.
void EndGroup(QProcess &process)
{
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
    process.kill();
    process.waitForFinished(-1);
}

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

QString GhostscriptOutputFile(const QString &path)
{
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
    // Files instead of pipes: whatever the tool prints costs this program
    // no memory, and the file size limit bounds it on the disk.
    const QDir dir(options.PrivateDir);
    const QString outFile = dir.filePath(QStringLiteral("tool.out"));
    const QString errFile = dir.filePath(QStringLiteral("tool.err"));
    process.setStandardOutputFile(outFile);
    process.setStandardErrorFile(errFile);
    const TToolLimits limits = options.Limits;
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([limits, parent] { LimitChild(limits, parent); });
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    if (!process.waitForStarted())
        return run;

    const int limitMs = std::max(options.TimeoutSeconds, 1) * 1000;
    TProgressStep progress(options.ProgressText, limitMs / PollMs, true);
    QElapsedTimer clock;
    clock.start();
    // The state, not waitForFinished's result: a tool that ended while the
    // progress step ran the event loop has been collected there already.
    while (process.state() != QProcess::NotRunning) {
        if (process.waitForFinished(PollMs))
            break;
        if (process.state() == QProcess::NotRunning)
            break;
        const qint64 elapsed = clock.elapsed();
        TToolStatus stop = TToolStatus::Ok;
        if (elapsed >= limitMs)
            stop = TToolStatus::TimedOut;
        else if (!progress.Advance(static_cast<int>(elapsed / PollMs)))
            stop = TToolStatus::Cancelled;
        if (stop != TToolStatus::Ok) {
            EndGroup(process);
            run.Status = stop;
            return run;
        }
    }
    const QByteArray out = Tail(outFile);
    run.Errors = QString::fromLocal8Bit(Tail(errFile)).trimmed();
    run.ExitCode = process.exitCode();
    if (process.exitStatus() == QProcess::CrashExit) {
        const int signal = process.exitCode();
        run.Status = signal == SIGXCPU || signal == SIGXFSZ || signal == SIGKILL ? TToolStatus::OverLimit
                                                                                 : TToolStatus::Crashed;
    } else if (process.exitCode() != 0)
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
    case TToolStatus::OverLimit:
        return QStringLiteral("%1 wurde an einer Grenze für Speicher, Rechenzeit oder Dateigröße beendet.").arg(tool);
    }
    return {};
}
