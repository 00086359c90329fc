#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

// The options of the program "tavolex", read before any window exists, so
// that help, version and mistakes need no display.
struct TProgramOptions {
    // False: print Output to stdout and Error to stderr and end with ExitCode.
    bool Run = true;
    int ExitCode = 0;
    QString Output;
    QString Error;
    // --import FILE: the raw-data export to import at start.
    QString ImportFile;
    // --screenshot FILE: a picture of the window to save before ending.
    QString Screenshot;
    // --popup-cell COL,ROW: the cell whose pop-up menu the picture shows.
    QString PopupCell;
    // --edit-cell COL,ROW: the cell whose editing dialog the picture shows.
    QString EditCell;
    // --command NAME: the command whose dialog the picture shows.
    QString Command;
    // --press NAME: the button of that dialog to press first; the picture
    // then shows the dialog it opens.
    QString Press;
};

// Reads the command line (program name first). Help and version end with 0,
// unknown options, stray arguments and an option without its value with 2,
// an import file that does not exist with 1.
TProgramOptions ParseProgramOptions(const QStringList &arguments, const QString &version);

// The German line for a command line that `parser` refused (program name
// first in `arguments`): an unknown option, a value given to an option that
// takes none, or an option without its value. tavolex-cli words its mistakes
// the same way.
QString CommandLineMistake(const QCommandLineParser &parser, const QStringList &arguments);
