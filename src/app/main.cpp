#include "app/forms/mainform.h"
#include "app/forms/qtdialogs.h"
#include "app/pictofont.h"
#include "model/ovmain.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    RegisterPictogramFont();
    QApplication::setApplicationName(QStringLiteral("Tavolex"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tavolex"));
    TQtDialogs dialogs;
    SetDialogs(&dialogs);
    try {
        TMainForm window(OVMain());
        dialogs.SetParent(&window);
        if (!window.Initialize())
            return 1;
        window.show();
        return app.exec();
    } catch (const std::exception &e) {
        QMessageBox::critical(nullptr, QStringLiteral("Tavolex"), QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
