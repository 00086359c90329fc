// The destination editor driven offscreen by control names.
#include "transfer/forms/formeditdeststation.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Fixture holding one dialog whose station lookup knows only "AH"; every store the dialog makes is
// appended to Stored, so tests can count them.
class FormEditDestStationTest : public ::testing::Test {
protected:
    FormEditDestStationTest()
    {
        // The trailing space must not reach the window title, as the first test checks.
        Dialog.Version = QStringLiteral("2.1.0.7 ");
        Dialog.LookupStation = [](const QString &text) {
            return text.compare(QStringLiteral("AH"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Hamburg Hbf")
                                                                                : QStringLiteral("0");
        };
        Dialog.Store = [this](const TDestFields &fields) { Stored.append(fields); };
    }
    // Finds a control by object name; a missing one records a failure and is still returned as
    // null.
    template <typename T>
    T *Child(const char *name)
    {
        T *child = Dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    // Part layouts carry their lines in Parts and the one-destination layout carries them in Via;
    // the dialog is shown after loading so that the isVisible checks on its panels are meaningful.
    void Load(TDestFields::TLayout layout, const QString &dest, const QStringList &via)
    {
        TDestFields fields;
        fields.Layout = layout;
        fields.Dest = dest;
        (layout == TDestFields::OneDestination ? fields.Via : fields.Parts) = via;
        Dialog.Load(fields, 5, 6);
        Dialog.show();
    }
    void Type(const char *field, const QString &text)
    {
        QLineEdit *edit = Child<QLineEdit>(field);
        // As typing does: textEdited follows only user changes.
        edit->setText(text);
        emit edit->textEdited(text);
    }

    TFormEditDestStation Dialog;
    QList<TDestFields> Stored;
};

// The second-destination panel replaces the normal edit panel, the fourth line lands in
// eSecondDestStation_2, and OK stores the four lines exactly once.
TEST_F(FormEditDestStationTest, TwoPartTrainStoresItsFourLinesUnchanged)
{
    Load(TDestFields::TwoParts, QString(), {"vorne", "Hamburg", "hinten", "Kiel"});
    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Eingabe Ziel/Zwischenbahnhöfe 2.1.0.7"));
    EXPECT_TRUE(Child<QCheckBox>("cbSecondDest")->isChecked());
    EXPECT_TRUE(Child<QWidget>("pSecondDest")->isVisible());
    EXPECT_FALSE(Child<QWidget>("pNormalEdit")->isVisible());
    EXPECT_EQ(Child<QLineEdit>("eSecondDestStation_2")->text(), QStringLiteral("Kiel"));
    Child<QPushButton>("btOk")->click();
    ASSERT_EQ(Stored.size(), 1);
    EXPECT_EQ(Stored[0].Layout, TDestFields::TwoParts);
    EXPECT_EQ(Stored[0].Parts, (QStringList{"vorne", "Hamburg", "hinten", "Kiel"}));
}

TEST_F(FormEditDestStationTest, SwitchingToFourPartsStartsEmpty)
{
    Load(TDestFields::TwoParts, QString(), {"vorne", "Hamburg", "hinten", "Kiel"});
    // Checking the four-part box unchecks the two-part one, and the four parts start as eight
    // empty lines instead of taking over the loaded four.
    Child<QCheckBox>("cbThirdFourthDest")->click();
    EXPECT_FALSE(Child<QCheckBox>("cbSecondDest")->isChecked());
    EXPECT_TRUE(Child<QWidget>("pThirdFourthDest")->isVisible());
    Child<QPushButton>("btOk")->click();
    ASSERT_EQ(Stored.size(), 1);
    EXPECT_EQ(Stored[0].Layout, TDestFields::FourParts);
    EXPECT_EQ(Stored[0].Parts, QStringList(8));
}

TEST_F(FormEditDestStationTest, StationCodeBecomesTheNameOnLeavingOrAfterTheDelay)
{
    Load(TDestFields::OneDestination, QString(), {});
    Type("eDestStation", QStringLiteral("ah"));
    // Typing starts ChangeTimer with a 3000 ms delay; when it fires, the code "ah" is replaced by
    // "Hamburg Hbf".
    auto *timer = Child<QTimer>("ChangeTimer");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 3000);
    // Let it run out at once instead of waiting three seconds.
    timer->start(0);
    // Events are processed for at most 100 rounds of up to 10 ms each, so a timer that never fires
    // fails the checks below instead of hanging the run.
    for (int i = 0; i < 100 && timer->isActive(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(Child<QLineEdit>("eDestStation")->text(), QStringLiteral("Hamburg Hbf"));
    EXPECT_FALSE(timer->isActive());

    // An unknown code is left as typed when the field is left.
    Type("eDestStation", QStringLiteral("xy"));
    emit Child<QLineEdit>("eDestStation")->editingFinished();
    EXPECT_EQ(Child<QLineEdit>("eDestStation")->text(), QStringLiteral("xy"));
}

TEST_F(FormEditDestStationTest, ViaMemoKeepsBlankLinesAndNamesStations)
{
    // The lines are loaded raw: "ah" is a code, "   " is blank and " Neumünster " is padded.
    Load(TDestFields::OneDestination, QStringLiteral("Kiel"), {"ah", "   ", " Neumünster "});
    // Showing normalises the memo as leaving it does.
    EXPECT_EQ(Child<QPlainTextEdit>("Memo1")->toPlainText(), QStringLiteral("Hamburg Hbf\n\nNeumünster"));
    Child<QPushButton>("btOk")->click();
    ASSERT_EQ(Stored.size(), 1);
    EXPECT_EQ(Stored[0].Dest, QStringLiteral("Kiel"));
    EXPECT_EQ(Stored[0].Via, (QStringList{"Hamburg Hbf", "", "Neumünster"}));
}

TEST_F(FormEditDestStationTest, AFinalLineBreakInTheViaMemoStoresNoEmptyLine)
{
    Load(TDestFields::OneDestination, QStringLiteral("Kiel"), {"Hamburg Hbf"});
    // The memo text ends with a line break, which must not become an empty via line.
    Child<QPlainTextEdit>("Memo1")->setPlainText(QStringLiteral("Hamburg Hbf\nNeumünster\n"));
    Child<QPushButton>("btOk")->click();
    ASSERT_EQ(Stored.size(), 1);
    EXPECT_EQ(Stored[0].Via, (QStringList{"Hamburg Hbf", "Neumünster"}));
}

TEST_F(FormEditDestStationTest, WideDestinationShowsTheCutWarning)
{
    // Widths are 20 per character and the outer limit is 200 past the field's left edge, so any
    // text over 10 characters turns red and shows the warning: "Garmisch-Partenkirchen" has 22
    // characters, giving 440, while "Kiel" gives 80 and hides the warning again.
    Dialog.WidthOf = [](const QString &text, const TFontSpec &) { return static_cast<int>(text.size()) * 20; };
    Dialog.SetMarkers = [](int fieldLeft, int width) {
        TLengthMarkers markers;
        markers.Marker = fieldLeft + std::max(width, 0);
        markers.OuterLimit = fieldLeft + 200;
        if (markers.Marker > markers.OuterLimit) {
            markers.Pen = TLengthMarkers::Red;
            markers.Warning = TLengthMarkers::TextCut;
            markers.WarningText = QStringLiteral("!!! Achtung! Text wird auf dem Ausdruck abgeschnitten !!!");
        }
        return std::optional<TLengthMarkers>(markers);
    };
    Load(TDestFields::OneDestination, QString(), {});
    auto *warning = Child<QLabel>("lCutWarning");
    Type("eDestStation", QStringLiteral("Garmisch-Partenkirchen"));
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->text(), QStringLiteral("!!! Achtung! Text wird auf dem Ausdruck abgeschnitten !!!"));
    Type("eDestStation", QStringLiteral("Kiel"));
    EXPECT_FALSE(warning->isVisible());
}

TEST_F(FormEditDestStationTest, CancelStoresNothing)
{
    // Cancel after loading a destination must not call Store at all.
    Load(TDestFields::OneDestination, QStringLiteral("Kiel"), {});
    Child<QPushButton>("btCancel")->click();
    EXPECT_TRUE(Stored.isEmpty());
}

} // namespace
