/*
 * Progress() hands out the installed display or, when none is set, a shared default that shows
 * nothing and never asks to stop.
 */
#include "progress.h"

namespace {

class TSilentProgress : public TProgress {
public:
    void Begin(const QString &, int, bool) override { }
    bool Advance(int) override { return true; }
    void End() override { }
};

TSilentProgress silentProgress;
TProgress *currentProgress = nullptr;

} // namespace

TProgress &Progress()
{
    return currentProgress ? *currentProgress : silentProgress;
}

void SetProgress(TProgress *progress)
{
    currentProgress = progress;
}
