#pragma once

#include <QStringList>

class TOVMain;

// "dump FILE [--summary]": imports the raw-data export FILE into `main` and
// prints the data set as JSON, or with --summary a few German lines about
// what the import found. Returns the exit code.
int RunDumpCommand(TOVMain &main, const QStringList &arguments);
