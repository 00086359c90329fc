#pragma once

#include <QString>
#include <QStringList>

// Ghostscript and the other PostScript tools run as programs of their own:
// a hostile or broken EPS may crash or hang the interpreter, and that must
// never take the window and its unsaved work with it. Arguments go to the
// program as argv entries; nothing passes through a shell.

// The Ghostscript program: `configured` when it names an executable file,
// else "gs" on the search path. "0" when there is none.
QString FindGhostscript(const QString &configured = {}, const QStringList &searchPath = {});

// A path as Ghostscript's -sOutputFile= takes it: "|" or "%" at the start
// (a pipe, a device) is refused with an empty result; every other "%" is
// doubled so that no page number or format is read into the name.
QString GhostscriptOutputFile(const QString &path);
// True for a path that Ghostscript would read as a pipe or a device.
bool IsRefusedOutputPath(const QString &path);

// How one run of an outside tool ended.
enum class TToolStatus {
    Ok,
    Missing,   // the program could not be started
    Failed,    // it ended with an exit status other than 0
    Crashed,   // it ended by a signal
    TimedOut,  // it ran longer than the time limit and was stopped
    Cancelled, // the user stopped it from the progress dialog
    Incomplete // it ended early on purpose (for example "quit" in an EPS)
};

struct TToolOptions {
    int TimeoutSeconds = 120;
    // The private folder of the run: working directory and TMPDIR.
    QString PrivateDir;
    // Printed on standard output by the last argument; the run counts as
    // incomplete without it.
    QString EndMarker;
    // The text of the cancellable progress step.
    QString ProgressText = QStringLiteral("PDF-Datei wird erzeugt …");
};

struct TToolRun {
    TToolStatus Status = TToolStatus::Missing;
    int ExitCode = -1;
    QString Errors; // the tool's standard error, for the message's detail
    bool Ok() const { return Status == TToolStatus::Ok; }
};

// Runs `program` with `arguments` in the private folder with TMPDIR there,
// standard input empty, within the time limit, cancellable. Waits on the
// calling thread; the progress step keeps a window responsive meanwhile.
TToolRun RunTool(const QString &program, const QStringList &arguments, const TToolOptions &options);

// The arguments every Ghostscript run starts with: quiet, batch, -dSAFER.
QStringList GhostscriptBaseArguments();

// One German line that says why a run gave no file; empty for success.
QString ToolFailureText(const TToolRun &run, const QString &tool, int timeoutSeconds);
