/*
 * Drives the vitrine order form and its smaller dialogs (order header, row format, date editor) by
 * setting widget texts and clicking buttons, then checks the order model and the message boxes
 * that the fixture's Boxes records. The form test class builds an order with four rows and
 * replaces the date picker with a queue of dates, so no dialog waits for a user. Each test reads
 * the form's grids and fields after one action. It also checks that refused input leaves the order
 * unchanged, marks the field red and raises exactly one box.
 */
#include "showcasefixture.h"

#include "showcase/forms/formchangedate.h"
#include "showcase/forms/formeditpartnumber.h"
#include "showcase/forms/formshowcaseformat.h"
#include "showcase/forms/formvitrine.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

class FormVitrineTest : public TShowcaseFixture {
protected:
    FormVitrineTest() : Form(Order, QStringLiteral("1. 4. 0. 0"))
    {
        TOVShowCaseRows five = Row(QStringLiteral("5"));
        // Track 5 is the only row flagged as complete track: the single-track grid marks it with
        // an X in column 9, and the collective page lists it as its only track.
        five.CompleteTrack = true;
        for (const TOVShowCaseRows &row :
             {Row(QStringLiteral("12")), five, Row(QStringLiteral("0"), 4), Row(QStringLiteral("5a"))})
            Order->AddRow(row);
        // Each call to PickDate removes and returns the next date in Days. A test must fill Days
        // with one date per btFrom or btTo click first, because takeFirst needs a non-empty list.
        Form.PickDate = [this](const QDate &) { return std::optional<QDate>(Days.takeFirst()); };
        Form.show();
    }
    // Collects column 0 from row 4 down, because rows 0 to 3 hold the header. Its first cell spans
    // all 13 columns. For TrackGrid this gives {"5", "5a", "12"}.
    QStringList Column0(QTableWidget *grid) const
    {
        QStringList texts;
        for (int r = 4; r < grid->rowCount(); ++r)
            texts << grid->item(r, 0)->text();
        return texts;
    }
    QList<QDate> Days;
    TFormVitrine Form;
};

// Only checks that a widget with each object name exists. The title check shows the version with
// its spaces removed.
TEST_F(FormVitrineTest, ControlsCarryTheirNames)
{
    for (const char *name : {"eStationName",
                             "eFrom",
                             "eTo",
                             "btFrom",
                             "btTo",
                             "RadioGroup1",
                             "PageControl",
                             "tsEinzel",
                             "tsSammel",
                             "TrackGrid",
                             "CompleteTrackGrid",
                             "TrackListBox",
                             "meTrackNumber",
                             "meFullHeigth",
                             "meFullWidth",
                             "meVisibleHeigth",
                             "meVisibleWidth",
                             "cbVitrine",
                             "meNumber",
                             "rgLanguage",
                             "rgMaterial",
                             "rgOrder",
                             "cbCompleteTrack",
                             "btNewTrack",
                             "btAddTrack",
                             "btDelete",
                             "btOrderReset",
                             "btOk",
                             "btPrint",
                             "btCancel"})
        EXPECT_TRUE(Form.findChild<QWidget *>(QLatin1String(name))) << name;
    EXPECT_EQ(Form.windowTitle(), "Vitrine 1.4.0.0");
}

// The order is not plain string order ("12" would sort before "5"): 5, then 5a, then 12. Track "0"
// is expected only on the complete-track grid. Row 4 is the first data row, track 5.
TEST_F(FormVitrineTest, ShowsSortedRowsOnTheirPagesAndTheHeader)
{
    EXPECT_EQ(Form.eStationName->text(), "Karlsruhe Hbf");
    EXPECT_EQ(Column0(Form.TrackGrid), QStringList({"5", "5a", "12"}));
    EXPECT_EQ(Column0(Form.CompleteTrackGrid), QStringList({"0"}));
    EXPECT_EQ(Form.TrackGrid->item(0, 0)->text(), "Angaben zum Bestellen von TAVOs für einzelne Gleise:");
    EXPECT_EQ(Form.TrackGrid->columnSpan(0, 0), 13);
    EXPECT_EQ(Form.TrackGrid->item(4, 9)->text(), "X");
}

TEST_F(FormVitrineTest, SelectedRowIsEditedThroughTheEditor)
{
    // Grid rows 4, 5 and 6 hold 5, 5a and 12, so row 6 selects track 12 and loads it into the
    // editor fields.
    Form.TrackGrid->setCurrentCell(6, 0); // track 12
    EXPECT_EQ(Form.meTrackNumber->text(), "12");
    EXPECT_EQ(Form.meNumber->text(), "1");
    Form.meNumber->setText(QStringLiteral("6"));
    // Applying writes the new count into column 6 of the same grid row, raises no box and clears
    // the track number field.
    Form.btAddTrack->click();
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_EQ(Form.TrackGrid->item(6, 6)->text(), "6");
    EXPECT_TRUE(Form.meTrackNumber->text().isEmpty());
}

TEST_F(FormVitrineTest, CopiesZeroAreEmptiedOnLeavingAndRefusedOnApply)
{
    Form.meTrackNumber->setText(QStringLiteral("7"));
    for (QLineEdit *e : {Form.meFullHeigth, Form.meFullWidth, Form.meVisibleHeigth, Form.meVisibleWidth})
        e->setText(QStringLiteral("100"));
    Form.meNumber->setText(QStringLiteral("0"));
    // Calls the field's input filter directly. For a count it turns "0" into an empty field, which
    // apply then refuses as a missing count.
    Form.meFilterInput(Form.meNumber);
    EXPECT_TRUE(Form.meNumber->text().isEmpty());
    Form.btAddTrack->click();
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Text(), "Anzahl der Exemplare muss angeben werden !");
    EXPECT_TRUE(Form.meNumber->styleSheet().contains(QStringLiteral("red")));
    EXPECT_EQ(Order->Rows.Count(), 4);
}

// Text that is not a whole number stays in the field after filtering, unlike "0". Apply names the
// field, the typed text and the allowed range: 1 to 99999 mm for sizes, 1 to 9999 for the count.
TEST_F(FormVitrineTest, TextThatIsNoWholeNumberIsReportedAsSuch)
{
    const struct {
        QLineEdit *Field;
        const char *Typed;
        const char *Message;
    } cases[] = {{Form.meVisibleWidth, "800,5",
                  "Fehler beim Anlegen der Vitrinen-Bestellung -> Maße prüfen! Sichtbare Breite '800,5': bitte eine "
                  "ganze Zahl von 1 bis 99999 mm eingeben."},
                 {Form.meNumber, "x7",
                  "Fehler beim Anlegen der Vitrinen-Bestellung -> Maße prüfen! Anzahl 'x7': bitte eine ganze Zahl "
                  "von 1 bis 9999 Stk. eingeben."}};
    // Each case clears the boxes and sets all five fields to 100 again, so only the field under
    // test is invalid and exactly one box is expected.
    for (const auto &c : cases) {
        Boxes.Boxes.clear();
        Form.meTrackNumber->setText(QStringLiteral("7"));
        for (QLineEdit *e :
             {Form.meFullHeigth, Form.meFullWidth, Form.meVisibleHeigth, Form.meVisibleWidth, Form.meNumber})
            e->setText(QStringLiteral("100"));
        c.Field->setText(QString::fromLatin1(c.Typed));
        Form.meFilterInput(c.Field);
        EXPECT_EQ(c.Field->text(), QString::fromLatin1(c.Typed));
        Form.btAddTrack->click();
        ASSERT_EQ(Boxes.Boxes.size(), 1) << c.Typed;
        EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
        EXPECT_EQ(Boxes.Boxes[0].Text(), QString::fromUtf8(c.Message)) << c.Typed;
        EXPECT_TRUE(c.Field->styleSheet().contains(QStringLiteral("red"))) << c.Typed;
        EXPECT_EQ(Order->Rows.Count(), 4);
    }
}

// The collective page hides the track number and complete-track fields. Its track list has a
// caption row plus one row per complete-track row, here only "5".
TEST_F(FormVitrineTest, CollectivePageListsItsTracksAndHidesTheTrackNumber)
{
    Form.PageControl->setCurrentWidget(Form.tsSammel);
    EXPECT_TRUE(Form.meTrackNumber->isHidden());
    EXPECT_TRUE(Form.cbCompleteTrack->isHidden());
    ASSERT_EQ(Form.TrackListBox->rowCount(), 2);
    EXPECT_EQ(Form.TrackListBox->item(0, 0)->text(), "Gleise:");
    EXPECT_EQ(Form.TrackListBox->item(1, 0)->text(), "5");
    Form.PageControl->setCurrentWidget(Form.tsEinzel);
    EXPECT_FALSE(Form.meTrackNumber->isHidden());
}

// OK with no dates raises an error, marks eFrom red and keeps the dialog open.
TEST_F(FormVitrineTest, OkNeedsBothDatesAndStoresTheHeader)
{
    Form.btOk->click();
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Text(), "Ein Datum muss angegeben werden !");
    EXPECT_TRUE(Form.eFrom->styleSheet().contains(QStringLiteral("red")));
    EXPECT_TRUE(Form.isVisible());

    // Two dates for the two picker clicks below. The From date reaches the order as dd.MM.yyyy at
    // once, before OK.
    Days = {QDate(2024, 12, 15), QDate(2025, 12, 13)};
    Form.btFrom->click();
    Form.btTo->click();
    EXPECT_EQ(Order->OrderRangeFrom, "15.12.2024");
    EXPECT_TRUE(Form.eFrom->styleSheet().isEmpty());
    Form.btOk->click();
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Form.result(), QDialog::Accepted);
    EXPECT_EQ(Order->OrderRangeTo, "13.12.2025");
    // The test never sets the occasion, so "Fahrplanwechsel" is the value the form stores itself.
    EXPECT_EQ(Order->OrderOccasion, "Fahrplanwechsel");
}

// Print asks for a file with the station name plus "_EXPORT" as the proposed name, writes the
// queued path and leaves the form open. The HTML holds three tables.
TEST_F(FormVitrineTest, ExportWritesTheFileNamedAfterTheStationAndStaysOpen)
{
    QTemporaryDir dir;
    Days = {QDate(2024, 12, 15), QDate(2025, 12, 13)};
    Form.btFrom->click();
    Form.btTo->click();
    const QString path = dir.filePath(QStringLiteral("out.html"));
    Boxes.QueueFile(path);
    Form.btPrint->click();
    ASSERT_EQ(Boxes.FileDialogsShown.size(), 1);
    EXPECT_EQ(Boxes.FileDialogsShown[0].FileName, "Karlsruhe Hbf_EXPORT");
    EXPECT_TRUE(Form.isVisible());
    const QString html = QString::fromUtf8(ReadFileBytes(path));
    EXPECT_TRUE(html.contains(QStringLiteral("15.12.2024")));
    EXPECT_EQ(html.count(QStringLiteral("<table")), 3);
}

// Cancel drops the typed part number, so the order keeps its empty one. A date button shows the
// text returned by the replaced EditDate.
TEST_F(TShowcaseFixture, OrderHeaderDialogStoresOnOkAndKeepsTheOrderOnCancel)
{
    TFormEditPartNumber dialog(Order, QStringLiteral("1.0"));
    dialog.EditDate = [](const QString &) { return QStringLiteral("08.Jan 2025"); };
    dialog.show();
    dialog.ePartNumber->setText(QStringLiteral("B-1"));
    dialog.btDate1->click();
    EXPECT_EQ(dialog.btDate1->text(), "08.Jan 2025");
    dialog.btCancel->click();
    EXPECT_TRUE(Order->PartNumber.isEmpty());

    dialog.show();
    dialog.ePartNumber->setText(QStringLiteral("B-2"));
    // Order kind index 3 hides the extra checkbox and enables pExtra. The change handler is called
    // directly after setting the index.
    dialog.cbArtOrder->setCurrentIndex(3);
    dialog.cbArtOrderChange();
    EXPECT_TRUE(dialog.cbExtra->isHidden());
    EXPECT_TRUE(dialog.pExtra->isEnabled());
    // A decimal point is refused and the dialog stays open; a comma is accepted and stored as
    // 118.9.
    dialog.eHeight_1->setText(QStringLiteral("118.9"));
    dialog.btOk->click();
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Text(), "Fehler in der Eingabe der Papier - Höhe !");
    EXPECT_TRUE(dialog.isVisible());
    dialog.eHeight_1->setText(QStringLiteral("118,9"));
    dialog.btOk->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(Order->PartNumber, "B-2");
    EXPECT_DOUBLE_EQ(Order->PaperFormat_Height, 118.9);
}

// The dialog is bound to page row 15. Single is preselected; choosing rbThree stores ShowCaseType
// 3 on a new row that keeps page row 15.
TEST_F(TShowcaseFixture, RowDialogAddsTheRowForItsPageRow)
{
    TFormShowcaseFormat dialog(Order, 15);
    dialog.show();
    EXPECT_TRUE(dialog.rbSingle->isChecked());
    dialog.eTrack->setText(QStringLiteral("3"));
    for (QLineEdit *e : {dialog.eHeight_1, dialog.eWidth_1, dialog.eHeight_2, dialog.eWidth_2})
        e->setText(QStringLiteral("50"));
    dialog.rbThree->setChecked(true);
    dialog.btOk->click();
    ASSERT_EQ(Order->Rows.Count(), 1);
    EXPECT_EQ(Order->Rows[0]->ShowCaseType, 3);
    EXPECT_EQ(Order->Rows[0]->PageRow, 15);
}

// Without a fixture this test sets up its own TScriptedDialogs. An impossible date leaves Result
// empty and raises one box; a valid date with an umlaut month is returned unchanged.
TEST(ShowcaseDateEditor, OkReturnsTheTypedDateOrNothing)
{
    TScriptedDialogs boxes;
    TFormChangeDate editor(QStringLiteral("1.0"));
    editor.Preset = QStringLiteral("31.Feb 2005");
    editor.show();
    editor.btOk->click();
    EXPECT_TRUE(editor.Result.isEmpty());
    ASSERT_EQ(boxes.Boxes.size(), 1);
    editor.Preset = QStringLiteral("08.Mär 2005");
    editor.show();
    editor.btOk->click();
    EXPECT_EQ(editor.Result, "08.Mär 2005");
}
