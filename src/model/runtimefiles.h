#pragma once

#include <QString>

// Where the program finds its bundled files and its configuration.
//
// A build or a portable copy keeps everything beside the executable. An
// installed program keeps the bundled files under <prefix>/share/tavolex and
// cannot write there, so the configuration becomes a per-user copy: on the
// first start the bundled "Kantorix.ini" and the station list are copied into
// the user's configuration folder and read and written there from then on.
// A "Kantorix.ini" beside the executable always wins.
namespace TRuntimeFiles {

// The folder of the bundled runtime files (configuration template, station
// list, grid pictures, fonts, schema): beside the executable when the
// configuration lies there, else the installed share folder.
QString Folder();
QString Folder(const QString &executableFolder);

// The start page of the user guide among the bundled files.
QString ManualFile();

// The user's configuration folder ("tavolex" under the XDG configuration
// location), shared by the program and the command-line front end.
QString UserConfigFolder();

// The configuration file to read: "Kantorix.ini" beside the executable when
// it exists; otherwise the per-user copy, created from the bundled files on
// first use. Returns the per-user path even when the copy failed, so that the
// start-up reports the missing file.
QString ConfigurationPath();
QString ConfigurationPath(const QString &executableFolder, const QString &userFolder);

} // namespace TRuntimeFiles
