#pragma once

#include <QStringList>

// Whether the command line's command measures or draws text, which needs a
// GUI application with its fonts. The others start as a plain application:
// setting up and tearing down the font system is most of a short run.
bool CliNeedsGui(const QStringList &arguments);

// Runs the command line `arguments` (program name first); returns the exit code.
int RunCli(const QStringList &arguments);
