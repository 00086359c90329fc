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

// A private path as Ghostscript's -sOutputFile= takes it: every "%" is
// doubled so that no page number or format is read into the name. Only the
// program's own temporary paths are given to Ghostscript.
QString GhostscriptOutputFile(const QString &path);

// How one run of an outside tool ended.
enum class TToolStatus {
    Ok,
    Missing,   // the program could not be started
    Failed,    // it ended with an exit status other than 0
    Crashed,   // it ended by a signal
    TimedOut,  // it ran longer than the time limit and was stopped
    Cancelled, // the user stopped it from the progress dialog
    Incomplete, // it ended early on purpose (for example "quit" in an EPS)
    OverLimit   // the system stopped it at a limit (CPU time, file size, memory)
};

// What one run of a tool may take of the machine. A tool that loops, prints
// or draws without end is stopped by the system instead of filling memory,
// the disk or a core. 0 leaves a limit off.
struct TToolLimits {
    int MemoryMB = 1024;  // address space
    int FileSizeMB = 256; // each file it writes
    int CpuSeconds = 120;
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
    TToolLimits Limits;
};

struct TToolRun {
    TToolStatus Status = TToolStatus::Missing;
    int ExitCode = -1;
    QString Errors; // the end of the tool's standard error
    bool Ok() const { return Status == TToolStatus::Ok; }
};

// Runs `program` with `arguments` in the private folder with TMPDIR there,
// standard input empty, within the time and system limits, cancellable. The
// tool runs in a process group of its own that ends with it, on time-out, on
// cancel and when this program dies. Its output goes to files in the private
// folder, of which only the last ToolOutputTail bytes are read. Waits on the
// calling thread; the progress step keeps a window responsive meanwhile.
constexpr qint64 ToolOutputTail = 64 * 1024;
TToolRun RunTool(const QString &program, const QStringList &arguments, const TToolOptions &options);

// The arguments every Ghostscript run starts with: quiet, batch, -dSAFER.
QStringList GhostscriptBaseArguments();

// One German line that says why a run gave no file; empty for success.
QString ToolFailureText(const TToolRun &run, const QString &tool, int timeoutSeconds);
