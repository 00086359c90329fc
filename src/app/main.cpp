#include "app/forms/commandwiring.h"
#include "app/forms/mainform.h"
#include "app/forms/qtdialogs.h"
#include "app/forms/qtprogress.h"
#include "app/forms/screenshot.h"
#include "config/pictofont.h"
#include "app/programoptions.h"
#include "app/translation.h"
#include "model/ovmain.h"
#include "model/progress.h"
#include "model/runfolder.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    // The options are read before any window exists: help, version and
    // mistakes in the command line need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const TProgramOptions options = ParseProgramOptions(arguments, TOVMain::ProgramVersion());
    if (!options.Run) {
        std::fputs(options.Output.toLocal8Bit().constData(), stdout);
        std::fputs(options.Error.toLocal8Bit().constData(), stderr);
        return options.ExitCode;
    }

    QApplication app(argc, argv);
    RegisterPictogramFont();
    UseGermanLanguage(app);
    // The name shown in the task bar. No display name: Qt would append it to
    // the window title, which already starts with the product name.
    QApplication::setApplicationName(QStringLiteral("Tavolex"));
    TQtDialogs dialogs;
    // A picture for the documentation is taken without anyone to answer.
    TUnattendedDialogs unattended;
    if (options.Screenshot.isEmpty())
        SetDialogs(&dialogs);
    else
        SetDialogs(&unattended);
    TQtProgress progress;
    SetProgress(&progress);
    // Runs that were killed could not clean up behind them.
    RemoveFoldersOfEndedRuns();
    try {
        TMainForm window(OVMain());
        dialogs.SetParent(&window);
        progress.SetParent(&window);
        if (!window.Initialize())
            return 1;
        TCommandWiring wiring(window);
        window.show();
        // --import FILE opens the program with a raw-data file imported;
        // --screenshot FILE then saves a picture of the window and ends;
        // --popup-cell COL,ROW opens the cell pop-up there for that picture;
        // --edit-cell COL,ROW takes the picture of that cell's editing dialog,
        // --command NAME that of the command's dialog; --press BUTTON presses
        // that button of the dialog and pictures the dialog it opens.
        // Work a crashed run left unsaved is offered first; an import asked
        // for on the command line replaces the data set anyway.
        if (!options.ImportFile.isEmpty())
            window.ImportRawData(options.ImportFile);
        else if (options.Screenshot.isEmpty())
            wiring.OfferRecovery();
        if (!options.Screenshot.isEmpty() && !options.EditCell.isEmpty())
            ScheduleDialogScreenshot(window, options.Screenshot, options.EditCell, options.Press);
        else if (!options.Screenshot.isEmpty() && !options.Command.isEmpty())
            ScheduleCommandScreenshot(window, options.Screenshot, options.Command, options.Press);
        else if (!options.Screenshot.isEmpty())
            ScheduleScreenshot(window, options.Screenshot, options.PopupCell);
        return app.exec();
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, QStringLiteral("Tavolex"), QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
