#pragma once

#include <QString>

// Long steps (reading a large export, building the grids of a data set) report
// how far they are through this interface. The program installs a progress
// dialog; tests and the command line run with the silent default.
class TProgress {
public:
    virtual ~TProgress() = default;

    // A step of `total` units begins. `cancellable` only where stopping it
    // loses nothing (the shown data set is still untouched).
    virtual void Begin(const QString &text, int total, bool cancellable) = 0;
    // `done` units are finished. False when the user asked to stop a
    // cancellable step.
    virtual bool Advance(int done) = 0;
    virtual void End() = 0;
};

// The progress display of this process; silent when none is installed.
TProgress &Progress();
// Installs `progress` (not owned; nullptr restores the silent default).
void SetProgress(TProgress *progress);

// Begins a step on construction and ends it on destruction, also when the
// step leaves early.
class TProgressStep {
public:
    TProgressStep(const QString &text, int total, bool cancellable) { Progress().Begin(text, total, cancellable); }
    ~TProgressStep() { Progress().End(); }
    TProgressStep(const TProgressStep &) = delete;
    TProgressStep &operator=(const TProgressStep &) = delete;

    bool Advance(int done) { return Progress().Advance(done); }
};
