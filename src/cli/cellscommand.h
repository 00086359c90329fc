#pragma once

#include <QStringList>

class TOVMain;
class TStartup;

// "cells FILE [--track NAME]": imports the raw-data export FILE as the import
// command does and prints, per track (or for the one named), the grid the
// presenter builds: its caption and every non-empty cell as JSON. Returns the
// exit code.
int RunCellsCommand(TOVMain &main, TStartup &startup, const QStringList &arguments);
