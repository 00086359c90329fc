#include "app/forms/qtprogress.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The progress dialog appears only for steps that run longer than half a
// second, and offers "Abbrechen" only where stopping loses nothing.
TEST(QtProgress, AppearsAfterHalfASecondAndCancelsOnlyCancellableSteps)
{
    QWidget window;
    TQtProgress progress(&window);
    const auto dialog = [&window] { return window.findChild<QProgressDialog *>(); };

    progress.Begin(QStringLiteral("Rohdaten werden eingelesen …"), 100, true);
    EXPECT_TRUE(progress.Advance(10));
    EXPECT_EQ(dialog(), nullptr); // a short step shows nothing
    QThread::msleep(550);
    EXPECT_TRUE(progress.Advance(20));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->labelText(), "Rohdaten werden eingelesen …");
    QPushButton *cancel = dialog()->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Abbrechen");
    dialog()->cancel();
    EXPECT_FALSE(progress.Advance(30));
    progress.End();
    EXPECT_EQ(dialog(), nullptr);

    progress.Begin(QStringLiteral("Gleise werden aufgebaut …"), 100, false);
    QThread::msleep(550);
    EXPECT_TRUE(progress.Advance(50));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->findChild<QPushButton *>(), nullptr);
    progress.End();
    EXPECT_EQ(dialog(), nullptr);
}

} // namespace
