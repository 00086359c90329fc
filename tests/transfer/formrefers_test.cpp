// The remarks dialog and its line editor driven offscreen by control names.
#include "transfer/forms/formeditremarks.h"
#include "transfer/forms/formrefers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Finds a control by name under any parent, since the line editor is a separate modal window; a
// missing control records a failure and returns null.
template <typename T>
T *Child(QWidget *parent, const char *name)
{
    T *child = parent->findChild<T *>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Rows of lbDays start with Monday at row 0, so 0 writes "Mo" and 4 writes "Fr".
void DoubleClickDay(QWidget *editor, int day)
{
    auto *days = Child<QListWidget>(editor, "lbDays");
    days->setCurrentRow(day);
    emit days->itemDoubleClicked(days->currentItem());
}

// Runs `drive` on the line editor once it is shown modally.
void WhenEditorShown(std::function<void(QWidget *)> drive)
{
    // The edit buttons open the line editor modally, so the drive is queued before the click and
    // runs inside the editor's loop; the object name check ensures the modal widget is the line
    // editor.
    QTimer::singleShot(0, [drive] {
        QWidget *editor = QApplication::activeModalWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->objectName(), QStringLiteral("FormEditRemarks"));
        drive(editor);
    });
}

class FormRefersTest : public ::testing::Test {
protected:
    FormRefersTest()
    {
        Dialog.Version = QStringLiteral(" 2.1.0.7 ");
        Dialog.Store = [this](const TRemarksFields &fields) { Stored.append(fields); };
        TRemarksFields fields;
        fields.Entries = {"ausser Sa und So", "", "", "", ""};
        fields.RawData = {"Mo-Fr"};
        Dialog.Load(fields, 3, 7);
    }
    // Entry n is the field named eEntry followed by n, counting from 1.
    QLineEdit *Entry(int n) { return Child<QLineEdit>(&Dialog, QString("eEntry%1").arg(n).toLatin1()); }
    void Click(QWidget *parent, const char *name) { Child<QAbstractButton>(parent, name)->click(); }

    TFormRefers Dialog;
    QList<TRemarksFields> Stored;
};

TEST_F(FormRefersTest, LineEditorComposesIntoTheEntry)
{
    Dialog.show();
    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Hinweise 2.1.0.7"));
    WhenEditorShown([](QWidget *editor) {
        EXPECT_EQ(editor->windowTitle(), QStringLiteral("Bemerkungsfeld bearbeiten 2.1.0.7"));
        auto *ok = Child<QPushButton>(editor, "btOk");
        // OK is off while the line is empty or ends in a connector such as "bis", and it turns on
        // again once a day follows.
        EXPECT_FALSE(ok->isEnabled());
        DoubleClickDay(editor, 0);
        EXPECT_TRUE(ok->isEnabled());
        Child<QToolButton>(editor, "btConntector2")->click();
        EXPECT_FALSE(ok->isEnabled());
        DoubleClickDay(editor, 4);
        EXPECT_EQ(Child<QLineEdit>(editor, "eRemarkString")->text(), QStringLiteral("Mo bis Fr"));
        ok->click();
    });
    Click(&Dialog, "btEdit2");
    EXPECT_EQ(Entry(2)->text(), QStringLiteral("Mo bis Fr"));

    // Apply stores all five entries with one call to Store.
    Click(&Dialog, "btApply");
    ASSERT_EQ(Stored.size(), 1);
    EXPECT_EQ(Stored[0].Entries, (QStringList{"ausser Sa und So", "Mo bis Fr", "", "", ""}));
    EXPECT_EQ(Dialog.EditRow, 7);
}

TEST_F(FormRefersTest, LineEditorReadsTheEntryBackAndCancelKeepsIt)
{
    Dialog.show();
    WhenEditorShown([](QWidget *editor) {
        // Opening reads the entry back into the editor, picks the weekday mode for it and enables
        // OK.
        EXPECT_EQ(Child<QLineEdit>(editor, "eRemarkString")->text(), QStringLiteral("ausser Sa und So"));
        EXPECT_TRUE(Child<QRadioButton>(editor, "rbWeekDay")->isChecked());
        EXPECT_TRUE(Child<QPushButton>(editor, "btOk")->isEnabled());
        Child<QPushButton>(editor, "btClear")->click();
        // Clearing and then cancelling leaves the entry as it was.
        Child<QPushButton>(editor, "btAbbrechen")->click();
    });
    Click(&Dialog, "btEdit1");
    EXPECT_EQ(Entry(1)->text(), QStringLiteral("ausser Sa und So"));
}

TEST_F(FormRefersTest, DateModeAndFreeText)
{
    Dialog.show();
    WhenEditorShown([](QWidget *editor) {
        Child<QRadioButton>(editor, "rbFreeText")->click();
        auto *field = Child<QLineEdit>(editor, "eRemarkString");
        // Free-text mode makes the field writable.
        EXPECT_FALSE(field->isReadOnly());
        field->setText(QStringLiteral("nur an Feiertagen"));
        Child<QPushButton>(editor, "btOk")->click();
    });
    Click(&Dialog, "btEdit3");
    EXPECT_EQ(Entry(3)->text(), QStringLiteral("nur an Feiertagen"));
}

TEST_F(FormRefersTest, NameAndFifthLineExcludeEachOther)
{
    auto *name = Child<QLineEdit>(&Dialog, "eTrainname");
    name->setText(QStringLiteral("Rheingold"));
    EXPECT_FALSE(Entry(5)->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(&Dialog, "btEdit5")->isEnabled());
    name->clear();
    EXPECT_TRUE(Entry(5)->isEnabled());
    Entry(5)->setText(QStringLiteral("Sa"));
    EXPECT_FALSE(name->isEnabled());
}

TEST_F(FormRefersTest, FiveLinesSwitchToTheSmallerSize)
{
    Dialog.show();
    for (int n = 2; n <= 4; ++n)
        Entry(n)->setText(QStringLiteral("x"));
    // With four lines filled the entries use 14 px; filling a fifth switches them and the preview
    // to 12 px.
    EXPECT_EQ(Entry(1)->font().pixelSize(), 14);
    Entry(5)->setText(QStringLiteral("x"));
    EXPECT_EQ(Entry(1)->font().pixelSize(), 12);
    EXPECT_EQ(Child<QWidget>(&Dialog, "mPreview")->font().pixelSize(), 12);
}

TEST_F(FormRefersTest, DeleteEmptiesTheEntryAndCancelStoresNothing)
{
    Dialog.show();
    Click(&Dialog, "btDelete1");
    EXPECT_EQ(Entry(1)->text(), QString());
    Click(&Dialog, "btCancel");
    EXPECT_TRUE(Stored.isEmpty());
}

} // namespace

namespace {

TEST_F(FormRefersTest, MarkersFollowTheWidestLineInThePostersFont)
{
    QList<int> requested;
    QList<int> sizes;
    Dialog.WidthOf = [&sizes](const QString &text, const TFontSpec &font) {
        sizes.append(font.PointSize);
        return static_cast<int>(text.size()) * 10;
    };
    Dialog.SetMarkers = [&requested](int fieldLeft, int width) {
        requested.append(width);
        TLengthMarkers markers;
        // A width of -1 places the marker at 50, inside both limits.
        markers.Marker = fieldLeft + (width < 0 ? 50 : width);
        markers.InnerLimit = fieldLeft + 100;
        markers.OuterLimit = fieldLeft + 150;
        if (markers.Marker > markers.OuterLimit) {
            markers.Pen = TLengthMarkers::Red;
            markers.Warning = TLengthMarkers::TextCut;
            markers.WarningText = QStringLiteral("!!! Achtung! Text wird auf dem Ausdruck abgeschnitten !!!");
        }
        return std::optional<TLengthMarkers>(markers);
    };
    Dialog.show();
    auto *warning = Child<QLabel>(&Dialog, "lCutWarning");
    // Showing with no train name asks for markers once, with width -1, and no warning shows.
    EXPECT_EQ(requested, QList<int>{-1});
    EXPECT_FALSE(warning->isVisible());

    // "ausser Sa und So" is the widest line: 16 characters.
    Child<QLineEdit>(&Dialog, "eTrainname")->setText(QStringLiteral("Rheingold"));
    EXPECT_EQ(requested.last(), 160);
    EXPECT_EQ(sizes.last(), 14);
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->text(), QStringLiteral("!!! Achtung! Text wird auf dem Ausdruck abgeschnitten !!!"));
    const int left = Entry(1)->mapTo(&Dialog, QPoint(0, 0)).x();
    EXPECT_EQ(Child<QWidget>(&Dialog, "shCurrent")->x(), left + 160);
    EXPECT_EQ(Child<QWidget>(&Dialog, "shMax2")->x(), left + 150);

    Click(&Dialog, "btDelete1");
    EXPECT_EQ(requested.last(), 90); // "Rheingold"
    EXPECT_FALSE(warning->isVisible());
}

// Limits lie far beyond the field, yet both limit lines must stay visible and be kept inside the
// right edge of the entry field, left of the delete buttons.
TEST_F(FormRefersTest, MarkerLinesStayInsideTheEntryFields)
{
    Dialog.SetMarkers = [](int fieldLeft, int width) {
        TLengthMarkers markers;
        markers.Marker = fieldLeft + 20;
        markers.InnerLimit = fieldLeft + 3000;
        markers.OuterLimit = fieldLeft + 5000;
        return std::optional<TLengthMarkers>(markers);
    };
    Dialog.show();
    const int left = Entry(1)->mapTo(&Dialog, QPoint(0, 0)).x();
    const int right = left + Entry(1)->width();
    const int buttons = Child<QWidget>(&Dialog, "btDelete1")->mapTo(&Dialog, QPoint(0, 0)).x();
    EXPECT_EQ(Child<QWidget>(&Dialog, "shCurrent")->x(), left + 20);
    for (const char *name : {"shMax1", "shMax2"}) {
        const QWidget *line = Child<QWidget>(&Dialog, name);
        EXPECT_TRUE(line->isVisible()) << name;
        EXPECT_LE(line->geometry().right(), right - 1) << name;
        EXPECT_LT(line->geometry().right(), buttons) << name;
    }
}

} // namespace
