#pragma once

#include <QStringList>

class TOVMain;

// "dump FILE [--summary]": reads the raw-data export or transfer file FILE
// (chosen by content) into `main` and prints the data set as JSON with the
// showcase order when one exists, or with --summary a few German lines about
// what was read. Returns the exit code.
int RunDumpCommand(TOVMain &main, const QStringList &arguments);
