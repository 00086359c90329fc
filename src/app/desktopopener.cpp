/*
 * Opens a URL with xdg-open run as a child process and reports its end through Failed and
 * Finished, falling back to QDesktopServices when xdg-open is not found. Each launched process is
 * a child of the opener and is deleted after it ends or fails to start. The destructor terminates,
 * and if needed kills, any that are still running.
 */
#include "desktopopener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

TDesktopOpener::~TDesktopOpener()
{
    // Ending the xdg-open script leaves the program it started running.
    for (QProcess *process : findChildren<QProcess *>()) {
        // Disconnected first, so a process ended here sends no Failed or Finished from an opener
        // that is being destroyed.
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(2000))
                process->kill();
            process->waitForFinished(2000);
        }
    }
}

bool TDesktopOpener::Open(const QUrl &url)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        // Without xdg-open only the platform's way is left, which says no
        // more than whether it started something.
        const bool started = QDesktopServices::openUrl(url);
        if (!started)
            emit Failed(url);
        emit Finished(url);
        return started;
    }
    auto *process = new QProcess(this);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, [this, process, url](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            emit Failed(url);
        emit Finished(url);
        process->deleteLater();
    });
    connect(process, &QProcess::errorOccurred, this, [this, process, url](QProcess::ProcessError error) {
        // Other errors are followed by finished, which reports them; only a failed start never
        // reaches finished.
        if (error != QProcess::FailedToStart)
            return;
        emit Failed(url);
        emit Finished(url);
        process->deleteLater();
    });
    process->start(opener, {url.toString(QUrl::FullyEncoded)});
    return true;
}
