#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

QtMessageHandler QtDefaultHandler = nullptr;

// A window test run stays silent: a Qt warning fails the test that caused it.
// One warning is the test platform's own: the offscreen platform cannot pass
// a window's size limits on, and says so for every dialog with a fixed or
// minimum size; a desktop does not.
void FailOnQtWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtWarningMsg || type == QtCriticalMsg)
        && message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    if (QtDefaultHandler)
        QtDefaultHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtWarningMsg || type == QtCriticalMsg)
        ADD_FAILURE() << "Qt warning: " << message.toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    // Test discovery runs the program too; without a display it must not abort.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QtDefaultHandler = qInstallMessageHandler(FailOnQtWarning);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
