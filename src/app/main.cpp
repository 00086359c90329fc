#include "app/forms/mainform.h"
#include "app/forms/qtdialogs.h"
#include "app/forms/qtprogress.h"
#include "app/pictofont.h"
#include "app/programoptions.h"
#include "app/translation.h"
#include "model/ovmain.h"
#include "model/progress.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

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
    InstallQtTranslation(app);
    QApplication::setApplicationName(QStringLiteral("Tavolex"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tavolex"));
    TQtDialogs dialogs;
    SetDialogs(&dialogs);
    TQtProgress progress;
    SetProgress(&progress);
    try {
        TMainForm window(OVMain());
        dialogs.SetParent(&window);
        progress.SetParent(&window);
        if (!window.Initialize())
            return 1;
        window.show();
        // --import FILE opens the program with a raw-data file imported;
        // --screenshot FILE then saves a picture of the window and ends.
        if (!options.ImportFile.isEmpty())
            window.ImportRawData(options.ImportFile);
        const QString screenshot = options.Screenshot;
        if (!screenshot.isEmpty()) {
            QTimer::singleShot(500, &window, [&window, screenshot] {
                const bool saved = window.grab().save(screenshot);
                QApplication::exit(saved ? 0 : 1);
            });
        }
        return app.exec();
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, QStringLiteral("Tavolex"), QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
