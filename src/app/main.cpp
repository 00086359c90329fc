#include "app/forms/commandwiring.h"
#include "app/forms/mainform.h"
#include "app/forms/qtdialogs.h"
#include "app/forms/screenshot.h"
#include "app/pictofont.h"
#include "model/ovmain.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    RegisterPictogramFont();
    // The name shown in the task bar. No display name: Qt would append it to
    // the window title, which already starts with the product name.
    QApplication::setApplicationName(QStringLiteral("Tavolex"));
    TQtDialogs dialogs;
    SetDialogs(&dialogs);
    try {
        TMainForm window(OVMain());
        dialogs.SetParent(&window);
        if (!window.Initialize())
            return 1;
        TCommandWiring wiring(window);
        window.show();
        // --import FILE opens the program with a raw-data file imported;
        // --screenshot FILE then saves a picture of the window and ends;
        // --popup-cell COL,ROW opens the cell pop-up there for that picture;
        // --edit-cell COL,ROW takes the picture of that cell's editing dialog.
        const QStringList args = QApplication::arguments();
        const auto option = [&args](const QString &name) {
            const int at = args.indexOf(name);
            return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
        };
        const QString rawFile = option(QStringLiteral("--import"));
        if (!rawFile.isEmpty())
            window.ImportRawData(rawFile);
        const QString screenshot = option(QStringLiteral("--screenshot"));
        const QString editCell = option(QStringLiteral("--edit-cell"));
        if (!screenshot.isEmpty() && !editCell.isEmpty())
            ScheduleDialogScreenshot(window, screenshot, editCell);
        else if (!screenshot.isEmpty())
            ScheduleScreenshot(window, screenshot, option(QStringLiteral("--popup-cell")));
        return app.exec();
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, QStringLiteral("Tavolex"), QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
