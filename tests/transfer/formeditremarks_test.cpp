// The remark line editor on its own, driven offscreen by control names:
// correcting one word by a double click, the calendar's menu, and the
// length markers under the text field.
#include "showcase/forms/framedatechange.h"
#include "transfer/forms/formeditremarks.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The warning text that the SetMarkers function below attaches to over-long lines, compared
// against the label.
const QString CutWarning = QStringLiteral("!!! Achtung! Text wird auf dem Ausdruck abgeschnitten !!!");

// Fixture holding one parentless editor; Show sets Preset before showing, so the field holds the
// preset text once it is visible.
class FormEditRemarksTest : public ::testing::Test {
protected:
    template <typename T>
    T *Child(const char *name)
    {
        T *child = Editor.findChild<T *>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void Show(const QString &preset)
    {
        Editor.Preset = preset;
        Editor.show();
    }
    QLineEdit *Field() { return Child<QLineEdit>("eRemarkString"); }
    // A double click with the mouse where the field puts the caret before
    // character `position`.
    void DoubleClickAt(int position)
    {
        QLineEdit *field = Field();
        const int y = field->height() / 2;
        // Scans the field from its left edge for the first x where the caret would go before
        // `position`; if no such x exists, the test stops here instead of clicking somewhere else.
        int x = 0;
        while (x < field->width() && field->cursorPositionAt(QPoint(x, y)) != position)
            ++x;
        ASSERT_LT(x, field->width()) << "no point for position " << position;
        // Sent straight to the field, so no real mouse or window system is needed offscreen.
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(x, y), QPointF(field->mapToGlobal(QPoint(x, y))),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &click);
    }
    QMenu *Menu(const char *name) { return Child<QMenu>(name); }
    // Triggers the item with exactly this caption and hides the menu, as a real choice would; a
    // missing caption fails the test.
    void Choose(QMenu *menu, const QString &caption)
    {
        for (QAction *item : menu->actions())
            if (item->text() == caption) {
                item->trigger();
                menu->hide();
                return;
            }
        ADD_FAILURE() << "no item " << caption.toStdString();
    }

    TFormEditRemarks Editor{nullptr};
};

TEST_F(FormEditRemarksTest, DoubleClickOnAWeekdayOffersTheWeekdays)
{
    Show(QStringLiteral("Mo, Mi, Fr"));
    // SelectedElement holds the bare word, while the field selects it together with its following
    // ", ".
    DoubleClickAt(5); // in "Mi, "
    EXPECT_EQ(Editor.SelectedElement, QStringLiteral("Mi"));
    EXPECT_EQ(Field()->selectedText(), QStringLiteral("Mi, "));
    QMenu *days = Menu("PopupMenuDays");
    ASSERT_TRUE(days->isVisible());
    EXPECT_FALSE(Menu("PopupDates")->isVisible());
    QStringList captions;
    for (const QAction *item : days->actions())
        captions << item->text();
    EXPECT_EQ(captions, (QStringList{"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"}));
    // Choosing Sonntag replaces the selection with "So, ", so the separators of the list stay in
    // place.
    Choose(days, QStringLiteral("Sonntag"));
    EXPECT_EQ(Field()->text(), QStringLiteral("Mo, So, Fr"));
    EXPECT_TRUE(Child<QPushButton>("btOk")->isEnabled());

    // The composed elements kept their words: the next step shows them again.
    auto *list = Child<QListWidget>("lbDays");
    // Row 5 of lbDays is Samstag, counting Montag as row 0.
    list->setCurrentRow(5);
    emit list->itemDoubleClicked(list->currentItem());
    EXPECT_EQ(Field()->text(), QStringLiteral("Mo, Mi, Fr, Sa"));
}

TEST_F(FormEditRemarksTest, DoubleClickOnADateChangesItThroughThePicker)
{
    Show(QStringLiteral("nicht 24., 25.Dez"));
    EXPECT_TRUE(Child<QRadioButton>("rbDate")->isChecked());
    // Position 12 lies in "25.Dez"; SelectedElement drops the dot, giving "25Dez".
    DoubleClickAt(12); // in "25.Dez"
    EXPECT_EQ(Editor.SelectedElement, QStringLiteral("25Dez"));
    QMenu *dates = Menu("PopupDates");
    ASSERT_TRUE(dates->isVisible());
    EXPECT_FALSE(Menu("PopupMenuDays")->isVisible());
    // The picker runs modally inside the menu action, so it is driven from a zero-delay timer that
    // fires within the picker's loop: it picks 31 December and confirms with Button1.
    QTimer::singleShot(0, [] {
        auto *picker = qobject_cast<TFrameDateChange *>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        picker->findChild<QCalendarWidget *>(QStringLiteral("Calendar"))->setSelectedDate(QDate(2025, 12, 31));
        picker->findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    });
    Choose(dates, QStringLiteral("Datum ändern..."));
    // The picked date replaces the selection and is followed by a space; PendingDate keeps it for
    // later use.
    EXPECT_EQ(Field()->text(), QStringLiteral("nicht 24., 31.Dez "));
    EXPECT_EQ(Editor.Control.PendingDate, QDate(2025, 12, 31));

    // The first date keeps its comma; a picker closed without a date inserts
    // the date taken before.
    DoubleClickAt(7); // in "24., "
    ASSERT_TRUE(dates->isVisible());
    QTimer::singleShot(0, [] {
        QWidget *picker = QApplication::activeModalWidget();
        ASSERT_NE(picker, nullptr);
        ASSERT_EQ(picker->objectName(), QStringLiteral("FrameDateChange"));
        static_cast<QDialog *>(picker)->reject();
    });
    Choose(dates, QStringLiteral("Datum ändern..."));
    // The rejected picker still writes 31.Dez, the date taken before, in place of "24." and keeps
    // its comma.
    EXPECT_EQ(Field()->text(), QStringLiteral("nicht 31.Dez, 31.Dez "));
}

// The dash button writes the dash the raw exports have.
TEST_F(FormEditRemarksTest, TheDashButtonWritesTheDashOfTheImport)
{
    Show(QString());
    auto *days = Child<QListWidget>("lbDays");
    // Finds the day by its exact caption and double-clicks it as a user would; the day must appear
    // exactly once.
    const auto pick = [days](const char *day) {
        const QList<QListWidgetItem *> found = days->findItems(QString::fromUtf8(day), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << day;
        days->setCurrentItem(found.first());
        emit days->itemDoubleClicked(found.first());
    };
    pick("Montag");
    Child<QToolButton>("btConntector2b")->click();
    pick("Freitag");
    // The dash is written with a space on each side.
    EXPECT_EQ(Field()->text(), QStringLiteral("Mo – Fr"));
}

TEST_F(FormEditRemarksTest, DoubleClickOnAnyOtherWordOpensNothing)
{
    Show(QStringLiteral("Mo bis Fr"));
    // Position 4 lies in "bis", which is neither a weekday nor a date: the word is selected, but
    // no menu opens and the text stays the same.
    DoubleClickAt(4); // in "bis"
    EXPECT_EQ(Editor.SelectedElement, QStringLiteral("bis"));
    EXPECT_FALSE(Menu("PopupMenuDays")->isVisible());
    EXPECT_FALSE(Menu("PopupDates")->isVisible());
    EXPECT_EQ(Field()->text(), QStringLiteral("Mo bis Fr"));
    // The right button opens no menu either.
    EXPECT_EQ(Field()->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(FormEditRemarksTest, CalendarMenuTakesTheCalendarsDate)
{
    Show(QString());
    // The date mode is chosen first; the ChooseDate menu's MenuItem1 then writes the calendar's
    // date as "08.Jan".
    Child<QRadioButton>("rbDate")->click();
    Child<QCalendarWidget>("mcDate")->setSelectedDate(QDate(2025, 1, 8));
    auto *item = Child<QAction>("MenuItem1");
    EXPECT_EQ(item->text(), QStringLiteral("Datum wählen"));
    EXPECT_TRUE(Menu("ChooseDate")->actions().contains(item));
    item->trigger();
    EXPECT_EQ(Field()->text(), QStringLiteral("08.Jan"));
    Child<QCalendarWidget>("mcDate")->setSelectedDate(QDate(2025, 1, 9));
    item->trigger();
    // A second date in the same month is joined before the shared month name.
    EXPECT_EQ(Field()->text(), QStringLiteral("08., 09.Jan"));
}

TEST_F(FormEditRemarksTest, MarkersMeasureTheLineInThePostersRemarkFont)
{
    QList<int> requested;
    QList<int> sizes;
    // Widths are 10 per character; each measured point size is recorded, so the test can check
    // which font was used.
    Editor.WidthOf = [&sizes](const QString &text, const TFontSpec &font) {
        sizes.append(font.PointSize);
        return static_cast<int>(text.size()) * 10;
    };
    // The marker sits at the measured width past the field's left edge and the limits at 100 and
    // 150 past it; only a marker beyond 150 is red and carries the warning.
    Editor.SetMarkers = [&requested](int fieldLeft, int width) {
        requested.append(width);
        TLengthMarkers markers;
        markers.Marker = fieldLeft + width;
        markers.InnerLimit = fieldLeft + 100;
        markers.OuterLimit = fieldLeft + 150;
        if (markers.Marker > markers.OuterLimit) {
            markers.Pen = TLengthMarkers::Red;
            markers.Warning = TLengthMarkers::TextCut;
            markers.WarningText = CutWarning;
        }
        return std::optional<TLengthMarkers>(markers);
    };
    // Set before showing, so even the first measurement uses size 14.
    Editor.SetFieldFontSize(14);
    Show(QStringLiteral("Mo bis Fr"));
    auto *current = Child<QWidget>("shCurrent");
    auto *warning = Child<QLabel>("lCutWarning");
    const int left = Field()->mapTo(&Editor, QPoint(0, 0)).x();
    const auto x = [this](const char *line) { return Child<QWidget>(line)->mapTo(&Editor, QPoint(0, 0)).x(); };
    ASSERT_FALSE(requested.isEmpty());
    // "Mo bis Fr" has 9 characters, so the width is 90; shCurrent, shMax1 and shMax2 sit at left
    // plus 90, 100 and 150.
    EXPECT_EQ(requested.last(), 90);
    EXPECT_EQ(sizes.last(), 14);
    EXPECT_EQ(x("shCurrent"), left + 90);
    EXPECT_EQ(x("shMax1"), left + 100);
    EXPECT_EQ(x("shMax2"), left + 150);
    // Under the field.
    EXPECT_GE(current->mapTo(&Editor, QPoint(0, 0)).y(), Field()->mapTo(&Editor, QPoint(0, Field()->height())).y());
    EXPECT_TRUE(current->styleSheet().contains(QStringLiteral("green")));
    EXPECT_FALSE(warning->isVisible());

    // Free-text mode lets the field be set directly; the 28 characters give 280, past 150, so the
    // marker turns red and the bold warning shows.
    Child<QRadioButton>("rbFreeText")->click();
    Field()->setText(QStringLiteral("täglich ausser an Feiertagen"));
    EXPECT_EQ(requested.last(), 280);
    EXPECT_TRUE(current->styleSheet().contains(QStringLiteral("red")));
    EXPECT_TRUE(warning->isVisible());
    EXPECT_EQ(warning->text(), CutWarning);
    EXPECT_TRUE(warning->font().bold());

    // Seven characters give 70, under both limits: the warning hides and the marker is green
    // again.
    Field()->setText(QStringLiteral("täglich"));
    EXPECT_FALSE(warning->isVisible());
    EXPECT_TRUE(current->styleSheet().contains(QStringLiteral("green")));
}

} // namespace
