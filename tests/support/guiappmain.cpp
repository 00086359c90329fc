#include <QGuiApplication>

#include <gtest/gtest.h>

// For tests of code that uses fonts and painting but no widgets.
int main(int argc, char **argv)
{
    // Test discovery runs the program too; without a display it must not abort.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
