#pragma once

#include <QStringList>

// Runs the command line `arguments` (program name first); returns the exit code.
int RunCli(const QStringList &arguments);
