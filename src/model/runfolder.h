#pragma once

#include <QString>

// The private temporary folders of a run (print spools, the banner route's
// Ghostscript work) carry the id of the process that made them:
// "tavolex-PID-XXXXXX" in the temp folder. A run that is killed cannot remove
// its folders; the next run removes those whose process is gone.

// The template for QTemporaryDir in `tempFolder` (the system's by default).
QString RunFolderTemplate(const QString &tempFolder = QString());

// Removes the run folders in `tempFolder` (the system's by default) whose
// process no longer runs, and only those that are real folders of this user
// named after the pattern; anything else there stays. Returns how many went.
int RemoveFoldersOfEndedRuns(const QString &tempFolder = QString());
