// The several-wagons destination dialog driven offscreen by control names.
#include "transfer/forms/formmanydest.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fixture holding one dialog whose lookup knows only "AH"; the version's surrounding spaces are
// trimmed in the title, as the first test checks.
class FormManyDestTest : public ::testing::Test {
protected:
    FormManyDestTest()
    {
        Dialog.Version = QStringLiteral(" 2.1.0.7 ");
        Dialog.LookupStation = [](const QString &text) {
            return text.compare(QStringLiteral("AH"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Hamburg Hbf")
                                                                                : QStringLiteral("0");
        };
    }
    template <typename T>
    T *Child(const char *name)
    {
        T *child = Dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Runs the dialog modally; `drive` acts once it is shown.
    QString Execute(const std::function<void()> &drive)
    {
        QTimer::singleShot(0, [this, drive] {
            ASSERT_EQ(QApplication::activeModalWidget(), &Dialog);
            drive();
        });
        return Dialog.Execute();
    }
    void Type(const QString &text) { Child<QLineEdit>("eManyDests")->setText(text); }
    // Sends a focus-out event straight to the field, which triggers the code replacement without
    // moving the real focus.
    void Leave()
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(Child<QLineEdit>("eManyDests"), &out);
    }

    TFormManyDest Dialog;
};

TEST_F(FormManyDestTest, OkGivesTheTextAsTyped)
{
    const QString result = Execute([this] {
        EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Zielbahnhof für alle markierten Wagen: 2.1.0.7"));
        EXPECT_EQ(Child<QLabel>("lManyDests")->text(),
                  QStringLiteral("Zielbahnhof für alle markierten Wagen eingeben:"));
        EXPECT_EQ(Child<QPushButton>("btOk")->text(), QStringLiteral("&Ok"));
        EXPECT_EQ(Child<QPushButton>("btCancel")->text(), QStringLiteral("&Abbrechen"));
        // Focus starts on OK, not on the text field.
        EXPECT_EQ(Dialog.focusWidget(), Child<QPushButton>("btOk"));
        Type(QStringLiteral(" Chur"));
        Child<QPushButton>("btOk")->click();
    });
    // OK returns the text exactly as typed, leading space included.
    EXPECT_EQ(result, QStringLiteral(" Chur"));
}

TEST_F(FormManyDestTest, EnterPutsTheStationNameForItsCodeAndConfirms)
{
    const QString result = Execute([this] {
        auto *edit = Child<QLineEdit>("eManyDests");
        edit->setFocus();
        Type(QStringLiteral("ah"));
        // Return in the field replaces the code "ah" with its name and closes the dialog as OK
        // would.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &enter);
    });
    EXPECT_EQ(result, QStringLiteral("Hamburg Hbf"));
}

TEST_F(FormManyDestTest, LeavingTheFieldReplacesAKnownCodeOnly)
{
    auto *edit = Child<QLineEdit>("eManyDests");
    // The trailing space is trimmed before the lookup, so "ah " still matches.
    Type(QStringLiteral("ah "));
    Leave();
    EXPECT_EQ(edit->text(), QStringLiteral("Hamburg Hbf"));
    // A code the station list does not know stays as typed.
    Type(QStringLiteral("xyz"));
    Leave();
    EXPECT_EQ(edit->text(), QStringLiteral("xyz"));
}

TEST_F(FormManyDestTest, CancelGivesNothingAndTheNextOpeningStartsEmpty)
{
    // Cancel returns an empty string even after text was typed, and the second run shows that the
    // field starts empty again.
    EXPECT_EQ(Execute([this] {
                  Type(QStringLiteral("Kiel"));
                  Child<QPushButton>("btCancel")->click();
              }),
              QString());
    EXPECT_EQ(Execute([this] {
                  EXPECT_TRUE(Child<QLineEdit>("eManyDests")->text().isEmpty());
                  Dialog.reject(); // Escape
              }),
              QString());
}

} // namespace
