// The editing dialogs on a fixture train: controls set by objectName, buttons
// pressed, the model and the redrawn cell checked.
#include "opsfixture.h"

#include "grid/dialogexchange.h"
#include "grid/forms/formchangedatetime.h"
#include "grid/forms/formeditwagon.h"
#include "grid/forms/formedittrackrange.h"
#include "grid/forms/formtrackrename.h"
#include "grid/forms/formtrainhead.h"
#include "grid/forms/formzoom.h"
#include "grid/forms/formzuggattungzugnr.h"
#include "grid/trackcommands.h"
#include "grid/viewcommands.h"
#include "model/vocabulary.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace {

// One train "09.05" on "Gleis 1": head symbol s at column 7 (two columns),
// a wagon of class 2 at 9, a wagon of class 1 at 11.
class DialogTest : public TOpsFixture {
protected:
    // Exchange is built in the initialiser list from the fixture's Main and Presenter, which the
    // base class has set up by then; every dialog in these tests is handed this one exchange.
    DialogTest() : Exchange(*Main, *Presenter)
    {
        Main->Version = QStringLiteral(" 2.4.1.7 ");
        // AddTrain gives the train its time "09.05" and three objects in order: the head symbol
        // and two wagons coded by class. Type and No feed the train number dialog and the loading
        // exchange, which returns "ICE".
        Train = AddTrain(QStringLiteral("09.05"), {QStringLiteral("s"), QStringLiteral("W2"), QStringLiteral("W1")});
        Train->Type = QStringLiteral("ICE");
        Train->No = QStringLiteral("571");
        // Each object is set to a length of 2 before Show draws the grid, which gives the columns
        // 7, 9 and 11 that the tests address.
        for (TOVWaggon *object : Train->Waggons)
            object->Length = 2;
        // The middle object is the class-2 wagon at column 9. Its number "12" and two symbols "kn"
        // are what the wagon dialog must show on loading: the number in eWagonNr and two items in
        // lbWagonItems.
        Wagon = Train->Waggons[1];
        Wagon->No = QStringLiteral("12");
        Wagon->Symbols = QStringLiteral("kn");
        // Show draws the grid from the model, so it must come after every edit above; Cell reads
        // what it drew.
        Show();
    }
    // Looks up a control by its objectName. A failed lookup is a non-fatal expectation, so the
    // name appears in the failure message and the test goes on.
    template <typename T>
    static T *Child(QWidget &form, const char *name)
    {
        T *child = form.findChild<T *>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    static void Click(QWidget &form, const char *name) { Child<QPushButton>(form, name)->click(); }
    // QComboBox::findText gives -1 for a text that is not in the list, and setCurrentIndex(-1)
    // then leaves the combo with no selection rather than failing.
    static int IndexOf(QComboBox *list, const QString &text) { return list->findText(text); }
    // Reads the drawn grid at column col on the fixture train's row, so every check against Cell
    // sees what was rendered, not the model.
    QString Cell(int col) const { return Grid()->CellText(col, Train->GridRow); }

    // Declared before Train and Wagon, so it is initialised first in the initialiser list; the two
    // pointers are only assigned in the body.
    TDialogExchange Exchange;
    TOVTrain *Train = nullptr;
    TOVWaggon *Wagon = nullptr;
};

} // namespace

// ------------------------------------------------------------ wagon dialog

TEST_F(DialogTest, WagonDialogStoresItsControlsAndRedrawsTheRow)
{
    TFormEditWagon form(*Main, Exchange, Pages);
    form.Load(Train->GridRow, Wagon->GridCol);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Wagen bearbeiten 2.4.1.7");
    EXPECT_EQ(Child<QComboBox>(form, "cbWaggonClass")->currentText(), "2. Klasse");
    EXPECT_EQ(Child<QLineEdit>(form, "eWagonNr")->text(), "12");
    EXPECT_EQ(Child<QListWidget>(form, "lbWagonItems")->count(), 2);
    EXPECT_FALSE(Child<QComboBox>(form, "cbFrom")->isEnabled());

    auto *cls = Child<QComboBox>(form, "cbWaggonClass");
    // The class is chosen by its visible text, so a change in the order of the class list does not
    // break the test.
    cls->setCurrentIndex(IndexOf(cls, QStringLiteral("2. Klasse / Restaurant")));
    Child<QLineEdit>(form, "eWagonNr")->setText(QStringLiteral("14"));
    Child<QLineEdit>(form, "eDestStation")->setText(QStringLiteral("Basel SBB"));
    auto *all = Child<QListWidget>(form, "lbAllItems");
    // A double-click on an entry of the full list adds that symbol to the wagon's list. value(0)
    // gives a null item if the text is missing.
    emit all->itemDoubleClicked(all->findItems(QStringLiteral("Fahrrad-Beförderung"), Qt::MatchExactly).value(0));
    Child<QCheckBox>(form, "cbCheckDaily")->setChecked(true);
    EXPECT_TRUE(Child<QComboBox>(form, "cbFrom")->isEnabled());
    Child<QComboBox>(form, "cbFrom")->setCurrentIndex(1);
    Child<QComboBox>(form, "cbAndOr")->setCurrentIndex(0);
    Child<QComboBox>(form, "cbTo")->setCurrentIndex(5);
    Click(form, "btOk");

    EXPECT_EQ(form.result(), QDialog::Accepted);
    // The restaurant class is stored as code "7" with alignment 1, the same pair that the store
    // table checks in "restaurant_aligns_1".
    EXPECT_EQ(Wagon->Type, "7");
    EXPECT_EQ(Wagon->WaggonAlign, 1);
    EXPECT_EQ(Wagon->No, "14");
    EXPECT_EQ(Wagon->DiffDest, "Basel SBB");
    // The symbols are sorted before the comparison, because the dialog writes them in its own
    // order, not in the order they were added.
    QString symbols = Wagon->Symbols;
    std::sort(symbols.begin(), symbols.end());
    EXPECT_EQ(symbols, "hp");
    EXPECT_EQ(Wagon->From, "Mo");
    EXPECT_EQ(Wagon->AndOr, "bis");
    EXPECT_EQ(Wagon->To, "Fr");
    EXPECT_TRUE(Wagon->UseLimitation);
    // With a start day chosen, the not-daily mark is not needed, so the placeholder stays empty;
    // compare "not_daily_from_monday_no_mark" in the store table.
    EXPECT_TRUE(Wagon->Placeholder.isEmpty());
    // The cell must match a fresh ObjectMarkup of the edited wagon, which shows that pressing Ok
    // redrew the row and did not only change the model.
    EXPECT_EQ(Cell(Wagon->GridCol), TOVDataToGrid::ObjectMarkup(*Wagon));
    EXPECT_TRUE(Cell(Wagon->GridCol).contains(QStringLiteral("Mo bis Fr")));
    // Closing empties both lists.
    EXPECT_EQ(Child<QListWidget>(form, "lbWagonItems")->count(), 0);
}

TEST_F(DialogTest, WagonDialogCancelLeavesTheWagonUnchanged)
{
    TFormEditWagon form(*Main, Exchange, Pages);
    form.Load(Train->GridRow, Wagon->GridCol);
    form.show();
    // The cell is taken after loading and before any edit, so the last check proves that the
    // cancelled changes never reached the grid.
    const QString before = Cell(Wagon->GridCol);
    auto *cls = Child<QComboBox>(form, "cbWaggonClass");
    cls->setCurrentIndex(IndexOf(cls, QStringLiteral("Schlafwagen")));
    Child<QLineEdit>(form, "eWagonNr")->setText(QStringLiteral("99"));
    Click(form, "btCancel");
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(Wagon->Type, "2");
    EXPECT_EQ(Wagon->No, "12");
    EXPECT_EQ(Wagon->Symbols, "kn");
    EXPECT_EQ(Cell(Wagon->GridCol), before);
}

TEST_F(DialogTest, WagonDialogRefusesABackwardWeekdayRange)
{
    TFormEditWagon form(*Main, Exchange, Pages);
    form.Load(Train->GridRow, Wagon->GridCol);
    form.show();
    Child<QCheckBox>(form, "cbCheckDaily")->setChecked(true);
    // Index 5 as the start and index 1 as the end gives Fr to Mo, which runs backwards through the
    // week.
    Child<QComboBox>(form, "cbFrom")->setCurrentIndex(5);
    Child<QComboBox>(form, "cbTo")->setCurrentIndex(1);
    Click(form, "btOk");
    // Boxes records message boxes instead of showing them, so the refusal can be counted: exactly
    // one Information box with the editor's weekday message.
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Information);
    EXPECT_EQ(Boxes.Boxes[0].Text(), TWagonEditor::WeekdayOrderMessage);
    // The dialog stays open after the refusal, and neither the limitation flag nor the start day
    // reaches the wagon.
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(Wagon->UseLimitation);
    EXPECT_TRUE(Wagon->From.isEmpty());
}

TEST_F(DialogTest, WagonDialogShowsTheRegioMessageAndTheLowerList)
{
    TFormEditWagon form(*Main, Exchange, Pages);
    form.Load(Train->GridRow, Wagon->GridCol);
    form.show();
    auto *cls = Child<QComboBox>(form, "cbWaggonClass");
    // Choosing a Regio class shows the extra list lbRegioItems and disables the wagon number.
    cls->setCurrentIndex(IndexOf(cls, QStringLiteral("Regio 1./2. Klasse")));
    EXPECT_TRUE(Child<QListWidget>(form, "lbRegioItems")->isVisible());
    EXPECT_FALSE(Child<QLineEdit>(form, "eWagonNr")->isEnabled());
    auto *all = Child<QListWidget>(form, "lbAllItems");
    // This symbol is refused for Regio wagons. The message appears in MessageOut3, and afterwards
    // the wagon list holds no items.
    emit all->itemDoubleClicked(all->findItems(QStringLiteral("Doppelstockwagen"), Qt::MatchExactly).value(0));
    EXPECT_EQ(Child<QLabel>(form, "MessageOut3")->text(), "Doppelstockwagen bei Regio-Wagen\nnicht darstellbar!");
    EXPECT_EQ(Child<QListWidget>(form, "lbWagonItems")->count(), 0);
}

TEST_F(DialogTest, WagonDialogSpaceKeyAddsAndRemovesSymbols)
{
    TFormEditWagon form(*Main, Exchange, Pages);
    form.Load(Train->GridRow, Wagon->GridCol);
    form.show();
    // The row is made current first, then a Space key press is sent straight to the list.
    // sendEvent delivers it at once, so the counts can be checked on the next line.
    const auto space = [](QListWidget *list, int row) {
        list->setCurrentRow(row);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(list, &press);
    };
    auto *all = Child<QListWidget>(form, "lbAllItems");
    auto *upper = Child<QListWidget>(form, "lbWagonItems");
    // Space on "Post" in the full list adds it to the two loaded symbols, giving 3 items with
    // exactly one "Post".
    space(all, all->row(all->findItems(QStringLiteral("Post"), Qt::MatchExactly).value(0)));
    EXPECT_EQ(upper->count(), 3);
    EXPECT_EQ(upper->findItems(QStringLiteral("Post"), Qt::MatchExactly).size(), 1);
    // Space on row 0 of the wagon list removes that item again, leaving 2.
    space(upper, 0);
    EXPECT_EQ(upper->count(), 2);
    // Nothing is stored before "&Ok".
    EXPECT_EQ(Wagon->Symbols, "kn");
}

TEST_F(DialogTest, WagonDialogListsShowThePictogramGlyph)
{
    // No Load is called here, so the full list is filled when the form is built: one item per
    // letter in AmenityLetters, each with text and a pictogram icon.
    TFormEditWagon form(*Main, Exchange, Pages);
    auto *all = Child<QListWidget>(form, "lbAllItems");
    ASSERT_EQ(all->count(), AmenityLetters.size());
    EXPECT_EQ(all->item(0)->text(), "Tafelino");
    EXPECT_FALSE(all->item(0)->icon().isNull());
}

TEST_F(DialogTest, SeveralWagonsModeChangesOnlyDestinationAndWidth)
{
    TFormEditWagon form(*Main, Exchange, Pages);
    // Columns 9 to 12 on the train's row cover both wagons, at 9 and 11, and so put the dialog
    // into its several-wagons mode.
    const TGridSelection s = Select(9, Train->GridRow, 12, Train->GridRow);
    // The command opens the dialog itself and waits for it to close. A zero-delay timer runs this
    // lambda once that dialog's event loop is running, so the controls can be checked and Ok
    // pressed from inside it.
    QTimer::singleShot(0, &form, [&] {
        EXPECT_FALSE(Child<QComboBox>(form, "cbWaggonClass")->isEnabled());
        EXPECT_FALSE(Child<QLineEdit>(form, "eWagonNr")->isEnabled());
        EXPECT_FALSE(Child<QListWidget>(form, "lbAllItems")->isEnabled());
        EXPECT_FALSE(Child<QCheckBox>(form, "cbCheckDaily")->isEnabled());
        Child<QLineEdit>(form, "eDestStation")->setText(QStringLiteral("Chur"));
        Child<QComboBox>(form, "cbWaggonWidth")->setCurrentIndex(1);
        Click(form, "btOk");
    });
    // The command returns 1 here, after the lambda pressed Ok.
    EXPECT_EQ(EditMarkedWaggonsCommand(Ops, Pages, s, &form), 1);
    // Index 1 and 2 are the two selected wagons. Both get the destination and the width variant at
    // the index picked in cbWaggonWidth.
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(Train->Waggons[i]->DiffDest, "Chur");
        EXPECT_EQ(Train->Waggons[i]->LongWidth, WidthVariants(Main->Settings, 2)[1].Width);
    }
    // Class and symbols are greyed out in this mode, so the first wagon keeps its type "2" and its
    // symbols "kn".
    EXPECT_EQ(Wagon->Type, "2");
    EXPECT_EQ(Wagon->Symbols, "kn");
    // After the command returns, the class combo is enabled again, so a later single-wagon edit
    // does not start with it locked.
    EXPECT_TRUE(Child<QComboBox>(form, "cbWaggonClass")->isEnabled());
}

// ------------------------------------------------------------ exchanges

TEST_F(DialogTest, LoadingSortsMoreThanFourSymbolsAndWritesThemBack)
{
    // The editor holds the dialog's state without any widgets, so the exchange can be driven
    // directly in both directions, Load and Store.
    TWagonEditor editor(Main->SymbolPriorities, Main->Settings);
    Wagon->Symbols = QStringLiteral("pAD");
    Exchange.ExchangeWaggonDialog(TDialogExchange::Load, Pages, editor, Train->GridRow, Wagon->GridCol);
    // Three symbols are loaded and written back unchanged.
    EXPECT_EQ(Wagon->Symbols, "pAD");
    // Six symbols with blanks around them come back trimmed and put into priority order by
    // SortByPriority, and all six are in the wagon list.
    Wagon->Symbols = QStringLiteral(" pADlym ");
    Exchange.ExchangeWaggonDialog(TDialogExchange::Load, Pages, editor, Train->GridRow, Wagon->GridCol);
    EXPECT_EQ(Wagon->Symbols, TWagonEditor::SortByPriority(QStringLiteral("pADlym"), Main->SymbolPriorities));
    EXPECT_EQ(editor.Upper.size(), 6);
}

TEST_F(DialogTest, LoadingTheNotDailyMarkTicksTheBoxAndUnknownLettersShowTheirMessage)
{
    TWagonEditor editor(Main->SymbolPriorities, Main->Settings);
    // The " U" suffix is the not-daily mark. Loading it ticks NotDaily and keeps it out of Upper,
    // and the call returns the train's type, "ICE".
    Wagon->Symbols = QStringLiteral("k U");
    EXPECT_EQ(Exchange.ExchangeWaggonDialog(TDialogExchange::Load, Pages, editor, Train->GridRow, Wagon->GridCol),
              "ICE");
    EXPECT_TRUE(editor.NotDaily);
    EXPECT_EQ(editor.Upper, QList<QChar>({QLatin1Char('k')}));
    Wagon->Symbols = QStringLiteral("k%");
    // A letter with no known symbol produces exactly one message naming it, here "%", while
    // loading goes on.
    Exchange.ExchangeWaggonDialog(TDialogExchange::Load, Pages, editor, Train->GridRow, Wagon->GridCol);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Text(), "Unbekanntes Zeichen aus den Daten: %");
    // The unknown letter is kept as an item without text and is not stored.
    EXPECT_EQ(editor.Upper.size(), 2);
    // Storing writes only the known letter back, so the unknown one is dropped from the data.
    Exchange.ExchangeWaggonDialog(TDialogExchange::Store, Pages, editor, Train->GridRow, Wagon->GridCol);
    EXPECT_EQ(Wagon->Symbols, "k");
}

struct TStoreCase {
    const char *Name;
    // The visible text of an entry in WaggonClasses, looked up by text in the test.
    const char *Class;
    bool NotDaily;
    int From, To;
    // The type code that the chosen class is expected to store.
    const char *Type;
    int Align; // -1: left to the redraw
    // The expected symbols after storing. The not-daily mark appears here as " U".
    const char *Symbols;
    const char *Placeholder;
};

// googletest prints a parameter through this PrintTo, so a failing case is reported by its name.
void PrintTo(const TStoreCase &Case, std::ostream *Out) { *Out << Case.Name; }

class StoreWagonTest : public DialogTest, public ::testing::WithParamInterface<TStoreCase> { };

TEST_P(StoreWagonTest, CodesAlignAndNotDailyMark)
{
    const TStoreCase &c = GetParam();
    // Alignment 5 is not produced by these cases, so any case expecting 5 proves that storing left
    // the alignment alone.
    Wagon->WaggonAlign = 5;
    TWagonEditor editor(Main->SymbolPriorities, Main->Settings);
    Exchange.ExchangeWaggonDialog(TDialogExchange::Load, Pages, editor, Train->GridRow, Wagon->GridCol);
    // If no class has this text, ClassIndex keeps the value that Load set.
    for (int i = 0; i < WaggonClasses().size(); ++i)
        if (WaggonClasses()[i].Text == QString::fromUtf8(c.Class))
            editor.ClassIndex = i;
    // Upper is set to the single letter 'k', so every case starts from the same symbols, whatever
    // the wagon held.
    editor.Upper = {QLatin1Char('k')};
    editor.NotDaily = c.NotDaily;
    editor.From = c.From;
    editor.To = c.To;
    Exchange.ExchangeWaggonDialog(TDialogExchange::Store, Pages, editor, Train->GridRow, Wagon->GridCol);
    EXPECT_EQ(Wagon->Type, c.Type);
    if (c.Align < 0) { // undecided on storing: the redraw decides the orientation anew
        EXPECT_TRUE(Wagon->WaggonAlign == 1 || Wagon->WaggonAlign == 2) << Wagon->WaggonAlign;
    } else {
        EXPECT_EQ(Wagon->WaggonAlign, c.Align);
    }
    EXPECT_EQ(Wagon->Symbols, c.Symbols);
    EXPECT_EQ(Wagon->Placeholder, c.Placeholder);
    EXPECT_EQ(Wagon->UseLimitation, c.NotDaily);
}

INSTANTIATE_TEST_SUITE_P(
    Store, StoreWagonTest,
    ::testing::Values(TStoreCase{"restaurant_aligns_1", "2. Klasse / Restaurant", false, 0, 0, "7", 1, "k", ""},
                      TStoreCase{"first_second_align_decided_anew", "1./2. Klasse", false, 0, 0, "3", -1, "k", ""},
                      TStoreCase{"plain_class_keeps_align", "1. Klasse", false, 0, 0, "1", 5, "k", ""},
                      TStoreCase{"not_daily_without_days_marks_U", "2. Klasse", true, 0, 0, "2", 5, "k U", "U"},
                      TStoreCase{"not_daily_from_monday_no_mark", "2. Klasse", true, 1, 0, "2", 5, "k", ""}),
    TCaseName());

TEST_F(DialogTest, LoadingSelectsTheFirstClassWhoseCodeOccurs)
{
    // "12" contains the codes of both first and second class. The first class in the list whose
    // code occurs wins, so it gives "1. Klasse".
    EXPECT_EQ(WaggonClasses()[TWagonEditor::ClassIndexOfType(QStringLiteral("12"))].Text, "1. Klasse");
    EXPECT_EQ(WaggonClasses()[TWagonEditor::ClassIndexOfType(QStringLiteral("2. Kl"))].Text, "2. Klasse");
    EXPECT_EQ(WaggonClasses()[TWagonEditor::ClassIndexOfType(QStringLiteral("h"))].Text, "Regio 2. Klasse");
    // A code that selects none of the listed classes lands on the catch-all entry "weitere
    // Wagenkategorien".
    EXPECT_EQ(WaggonClasses()[TWagonEditor::ClassIndexOfType(QStringLiteral("x"))].Text, "weitere Wagenkategorien");
}

// ------------------------------------------------------------ time dialog

TEST_F(DialogTest, TimeDialogLoadsAndStoresTheTime)
{
    TFormChangeDateTime form(*Main, Exchange, Pages);
    // The time dialog needs only the row. The version in its title is again trimmed.
    form.Load(Train->GridRow);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Bearbeiten: 2.4.1.7");
    // meDatum is a masked line edit, so displayText includes the mask's dot and blanks.
    auto *field = Child<QLineEdit>(form, "meDatum");
    EXPECT_EQ(field->displayText(), "09.05");
    field->setText(QStringLiteral("17.45"));
    Click(form, "btOk");
    EXPECT_EQ(Train->Time, "17.45");
    // Column 1 holds the time. Matching a fresh TimeMarkup shows that the row was redrawn with
    // "17.45".
    EXPECT_EQ(Cell(1), TOVDataToGrid::TimeMarkup(*Train));
    EXPECT_TRUE(Cell(1).contains(QStringLiteral("17.45")));
    // After Ok the field is cleared back to its bare mask, so nothing is left over for the next
    // use of the dialog.
    EXPECT_TRUE(field->text().remove(QLatin1Char('.')).trimmed().isEmpty());
}

TEST_F(DialogTest, TimeDialogWithoutTimeEmptiesIt)
{
    TFormChangeDateTime form(*Main, Exchange, Pages);
    form.Load(Train->GridRow);
    form.show();
    // bOhneZeit stores an empty time and redraws the cell.
    Click(form, "bOhneZeit");
    EXPECT_TRUE(Train->Time.isEmpty());
    EXPECT_EQ(Cell(1), TOVDataToGrid::TimeMarkup(*Train));
}

TEST_F(DialogTest, TimeDialogRefusesLettersAndCancelStoresNothing)
{
    TFormChangeDateTime form(*Main, Exchange, Pages);
    form.Load(Train->GridRow);
    form.show();
    // The mask drops the letters; what is left is no time.
    Child<QLineEdit>(form, "meDatum")->setText(QStringLiteral("ab.cd"));
    Click(form, "btOk");
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    // The message quotes the masked text, two blanks, a dot and two blanks, because the mask had
    // already dropped every letter.
    EXPECT_EQ(Boxes.Boxes[0].Text(),
              "'  .  ' ist keine gültige Uhrzeit. Bitte SS.MM zwischen 00.00 und 23.59 eingeben.");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Train->Time, "09.05");
    // Cancelling after the refusal still leaves the original time.
    Click(form, "btAbbrechen");
    EXPECT_EQ(Train->Time, "09.05");
}

TEST_F(DialogTest, TimeDialogRefusesATimeThatDoesNotExistAndKeepsTheEntryToCorrect)
{
    TFormChangeDateTime form(*Main, Exchange, Pages);
    form.Load(Train->GridRow);
    form.show();
    auto *field = Child<QLineEdit>(form, "meDatum");
    // "25.70" has a wrong hour and wrong minutes; "12.75" has wrong minutes only. Both must be
    // refused in the same way.
    for (const char *typed : {"25.70", "12.75"}) {
        // Boxes is cleared on each pass, so the count of one box applies to this attempt only.
        Boxes.Boxes.clear();
        field->setText(QString::fromLatin1(typed));
        Click(form, "btOk");
        ASSERT_EQ(Boxes.Boxes.size(), 1) << typed;
        EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
        EXPECT_EQ(Boxes.Boxes[0].Text(),
                  QStringLiteral("'%1' ist keine gültige Uhrzeit. Bitte SS.MM zwischen 00.00 und 23.59 eingeben.")
                      .arg(QString::fromLatin1(typed)));
        EXPECT_TRUE(form.isVisible());
        // The entry stays, selected, so that typing corrects it.
        EXPECT_EQ(field->displayText(), QString::fromLatin1(typed));
        EXPECT_EQ(field->selectedText(), QString::fromLatin1(typed));
        EXPECT_EQ(Train->Time, "09.05");
    }
    // A valid time after two refusals is accepted, stored, and closes the dialog.
    field->setText(QStringLiteral("12.35"));
    Click(form, "btOk");
    EXPECT_EQ(Train->Time, "12.35");
    EXPECT_FALSE(form.isVisible());
}

TEST_F(DialogTest, TimeDialogOpensWithTheTimeSelectedAndReturnStoresWhatWasTyped)
{
    TFormChangeDateTime form(*Main, Exchange, Pages);
    form.Load(Train->GridRow);
    form.show();
    // The form is made the active window and pending events are run so that focus settles; before
    // that, focusWidget would not yet point at the field.
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();
    auto *field = Child<QLineEdit>(form, "meDatum");
    EXPECT_EQ(form.focusWidget(), field);
    // The whole loaded time is selected, so the first digit typed replaces it instead of being
    // inserted.
    EXPECT_EQ(field->selectedText(), "09.05");
    const auto press = [field](int key, const QString &text) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &up);
    };
    // Qt::Key_0 to Qt::Key_9 are consecutive, so Key_0 plus the digit's value gives the matching
    // key; for example '7' gives Key_0 + 7, which is Key_7. The mask skips the dot, so "0705"
    // becomes "07.05".
    for (const char digit : {'0', '7', '0', '5'})
        press(Qt::Key_0 + (digit - '0'), QString(QLatin1Char(digit)));
    // Return reaches the dialog's default button.
    press(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_EQ(Train->Time, "07.05");
}

// A new time puts the train where its time belongs in a track in time
// order; a track in an order of the user's own keeps it.
struct TTimeSortCase {
    const char *Name;
    QStringList Times; // the track's trains; each train's number is its first time
    const char *Edited;
    const char *Typed;
    QStringList Order; // the numbers afterwards
};

void PrintTo(const TTimeSortCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TimeSortTest : public TOpsFixture, public ::testing::WithParamInterface<TTimeSortCase> { };

TEST_P(TimeSortTest, ANewTimePutsTheTrainInItsPlace)
{
    const TTimeSortCase &c = GetParam();
    TOVTrain *edited = nullptr;
    // Each train's number is its time (see the struct's own comment), so the edited train is found
    // by comparing times with c.Edited.
    for (const QString &time : c.Times) {
        TOVTrain *train = AddTrain(time, {QStringLiteral("W2")});
        if (time == QLatin1String(c.Edited))
            edited = train;
    }
    ASSERT_NE(edited, nullptr);
    Show();
    TDialogExchange exchange(*Main, *Presenter);
    TFormChangeDateTime form(*Main, exchange, Pages);
    form.Load(edited->GridRow);
    form.show();
    form.findChild<QLineEdit *>(QStringLiteral("meDatum"))->setText(QString::fromLatin1(c.Typed));
    form.findChild<QPushButton *>(QStringLiteral("btOk"))->click();
    EXPECT_EQ(edited->Time, QString::fromLatin1(c.Typed));
    QStringList order;
    // Starting at -1 means the first train's row only has to be 0 or more; after that each row
    // must be greater than the previous one.
    int row = -1;
    for (const TOVTrain *train : Track1->Trains) {
        order << train->No;
        // The grid shows the trains in their new order, each with its time.
        EXPECT_GT(train->GridRow, row);
        row = train->GridRow;
        EXPECT_EQ(Grid()->CellText(1, train->GridRow), TOVDataToGrid::TimeMarkup(*train));
    }
    EXPECT_EQ(order, c.Order);
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Edit, TimeSortTest,
    ::testing::Values(
        TTimeSortCase{"LaterTimeMovesDown", {"07.30", "09.05", "12.00"}, "07.30", "13.15",
                      {"09.05", "12.00", "07.30"}},
        TTimeSortCase{"EarlierTimeMovesUp", {"07.30", "09.05", "12.00"}, "12.00", "06.00",
                      {"12.00", "07.30", "09.05"}},
        TTimeSortCase{"TimeThatFitsItsPlaceStays", {"07.30", "09.05", "12.00"}, "09.05", "10.00",
                      {"07.30", "09.05", "12.00"}},
        TTimeSortCase{"OrderOfTheUsersOwnIsKept", {"12.00", "07.30", "09.05"}, "07.30", "13.00",
                      {"12.00", "07.30", "09.05"}}),
    [](const ::testing::TestParamInfo<TTimeSortCase> &info) { return std::string(info.param.Name); });

struct TTimeCase {
    const char *Name;
    const char *Field;
    // An empty value here means the field must be refused and left as it was.
    const char *Normalised; // empty: no time
};

void PrintTo(const TTimeCase &Case, std::ostream *Out) { *Out << Case.Name; }

class TimeFieldTest : public ::testing::TestWithParam<TTimeCase> { };

TEST_P(TimeFieldTest, Normalize)
{
    QString text = QString::fromLatin1(GetParam().Field);
    const bool ok = TimeField::Normalize(text);
    const QString expected = QString::fromLatin1(GetParam().Normalised);
    EXPECT_EQ(ok, !expected.isEmpty());
    EXPECT_EQ(text, expected.isEmpty() ? QString::fromLatin1(GetParam().Field) : expected);
}

INSTANTIATE_TEST_SUITE_P(
    Times, TimeFieldTest,
    ::testing::Values(TTimeCase{"unchanged", "09.05", "09.05"}, TTimeCase{"blank_hour_digit", " 9.05", "09.05"},
                      TTimeCase{"short_hour", "7.45", "07.45"}, TTimeCase{"midnight_24", "24.00", "00.00"},
                      TTimeCase{"hour_24_with_minutes", "24.30", "00.30"}, TTimeCase{"hour_25", "25.10", ""},
                      TTimeCase{"minutes_75", "12.75", ""}, TTimeCase{"minutes_60", "23.60", ""},
                      TTimeCase{"hour_and_minutes_wrong", "25.70", ""}, TTimeCase{"letters", "ab.cd", ""},
                      TTimeCase{"blank", "  .  ", ""}, TTimeCase{"minutes_missing", "12.  ", ""}),
    TCaseName());

// ------------------------------------------------------------ type and number dialog

TEST_F(DialogTest, TrainNumberDialogStoresTrimmedFieldsAndKeepsTypeIndex)
{
    // A type index that the dialog does not show is set first, so the test can prove that storing
    // leaves it alone.
    Train->TrainTypeIndex = 3;
    TFormZuggattung_ZugNr form(*Main, Exchange, Pages);
    // Column 2 is the train's type and number cell.
    form.Load(Train->GridRow, 2);
    form.show();
    EXPECT_EQ(form.windowTitle(), "Bearbeiten: 2.4.1.7");
    EXPECT_EQ(Child<QLineEdit>(form, "eZugTyp")->text(), "ICE");
    EXPECT_EQ(Child<QLineEdit>(form, "eNummer")->text(), "571");
    // The number field takes at most 7 characters and the fourth type field at most 5.
    EXPECT_EQ(Child<QLineEdit>(form, "eNummer")->maxLength(), 7);
    EXPECT_EQ(Child<QLineEdit>(form, "eZugTyp4")->maxLength(), 5);
    // Blanks around the values are typed in on purpose; they must be trimmed before storing.
    Child<QLineEdit>(form, "eZugTyp")->setText(QStringLiteral(" IC "));
    Child<QLineEdit>(form, "eZugTyp2")->setText(QStringLiteral("EC"));
    Child<QLineEdit>(form, "eNummer2")->setText(QStringLiteral(" 9 "));
    Click(form, "btOk");
    EXPECT_EQ(Train->Type, "IC");
    EXPECT_EQ(Train->Type2, "EC");
    EXPECT_EQ(Train->No2, "9");
    EXPECT_EQ(Train->TrainTypeIndex, 3);
    EXPECT_EQ(Cell(2), TOVDataToGrid::TypesMarkup(*Train));
    // After closing, the fields are cleared for the next use of the dialog.
    EXPECT_TRUE(Child<QLineEdit>(form, "eZugTyp")->text().isEmpty());
}

TEST_F(DialogTest, TrainNumberDialogRefusesAnEmptyNumber)
{
    TFormZuggattung_ZugNr form(*Main, Exchange, Pages);
    form.Load(Train->GridRow, 2);
    form.show();
    // A number made only of blanks counts as empty once it is trimmed, and is refused with an
    // Information box while the dialog stays open.
    Child<QLineEdit>(form, "eNummer")->setText(QStringLiteral("  "));
    Click(form, "btOk");
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Information);
    EXPECT_EQ(Boxes.Boxes[0].Text(), "Die Zugnummer darf nicht leer sein!");
    EXPECT_EQ(Train->No, "571");
    EXPECT_TRUE(form.isVisible());
}

// ------------------------------------------------------------ locomotive dialog

TEST_F(DialogTest, LocoDialogStoresTheChosenSymbol)
{
    TFormTrainHead form(*Main, Exchange, Pages);
    // EditLocoSymbol runs the dialog modally, so the checks and the click are queued to run inside
    // its event loop.
    QTimer::singleShot(0, &form, [&] {
        EXPECT_EQ(form.windowTitle(), "Loksymbol bearbeiten 2.4.1.7");
        auto *list = Child<QListWidget>(form, "lbLocSymbol");
        // The current head symbol of the train is preselected when the dialog opens.
        EXPECT_EQ(list->currentItem()->text(), "normale Lok");
        list->setCurrentRow(0);
        Click(form, "btOk");
    });
    EXPECT_TRUE(form.EditLocoSymbol(Train->GridRow, 7));
    // Row 0 of the symbol list is stored as type "q" and the head cell at column 7 is redrawn.
    EXPECT_EQ(Train->Waggons[0]->Type, "q");
    EXPECT_EQ(Cell(7), TOVDataToGrid::ObjectMarkup(*Train->Waggons[0]));
    // After the dialog closes, the list's current item is back on "normale Lok", even though "q"
    // was stored.
    EXPECT_EQ(Child<QListWidget>(form, "lbLocSymbol")->currentItem()->text(), "normale Lok");
}

TEST_F(DialogTest, CancelledDialogTakesAnInsertedObjectOutAgain)
{
    TFormTrainHead head(*Main, Exchange, Pages);
    TFormEditWagon wagon(*Main, Exchange, Pages);
    const int objects = Train->Waggons.Count();
    // The insert commands work at column 11, the last wagon of the train.
    const TGridSelection s = Select(11, Train->GridRow, 11, Train->GridRow);
    QTimer::singleShot(0, &head, [&] { Click(head, "btAbbrechen"); });
    // The command inserts an object first and then asks through the callback. A cancelled dialog
    // makes the command take the object out again, so the count does not change.
    InsertTrainCommand(Ops, Pages, s, [&](int row, int col) { return head.EditLocoSymbol(row, col); });
    EXPECT_EQ(Train->Waggons.Count(), objects);
    QTimer::singleShot(0, &wagon, [&] { Click(wagon, "btCancel"); });
    InsertWaggonCommand(Ops, Pages, s, [&](int row, int col) { return wagon.EditWaggon(row, col); });
    EXPECT_EQ(Train->Waggons.Count(), objects);
    // Confirmed, the wagon stays with what the dialog set.
    QTimer::singleShot(0, &wagon, [&] {
        auto *cls = Child<QComboBox>(wagon, "cbWaggonClass");
        cls->setCurrentIndex(IndexOf(cls, QStringLiteral("Bistrano")));
        Click(wagon, "btOk");
    });
    // Confirmed this time, the inserted wagon stays, and its class code "We" occurs exactly once
    // in the train.
    InsertWaggonCommand(Ops, Pages, s, [&](int row, int col) { return wagon.EditWaggon(row, col); });
    ASSERT_EQ(Train->Waggons.Count(), objects + 1);
    EXPECT_EQ(Codes(*Train).count(QStringLiteral("We")), 1);
}

// ------------------------------------------------------------ rename

TEST_F(DialogTest, RenameDialogOffersTheNumberAndReturnsTheNewName)
{
    TFormTrackRename form;
    QTimer::singleShot(0, &form, [&] {
        // Only the number part of "Gleis 3" is offered for editing. " 7 " is trimmed and put back
        // behind the prefix, giving "Gleis 7".
        EXPECT_EQ(Child<QLineEdit>(form, "edTrackCaption")->text(), "3");
        Child<QLineEdit>(form, "edTrackCaption")->setText(QStringLiteral(" 7 "));
        Click(form, "btAccept");
    });
    EXPECT_EQ(form.Execute(QStringLiteral("Gleis 3")), "Gleis 7");
    QTimer::singleShot(0, &form, [&] {
        Child<QLineEdit>(form, "edTrackCaption")->setText(QStringLiteral("9"));
        Click(form, "btCancel");
    });
    // Cancelling returns the caption passed in, unchanged, even though "9" was typed.
    EXPECT_EQ(form.Execute(QStringLiteral("Gleis 3")), "Gleis 3");
    QTimer::singleShot(0, &form, [&] {
        // A caption with no number offers the text "Gleisnummer" to edit instead.
        EXPECT_EQ(Child<QLineEdit>(form, "edTrackCaption")->text(), "Gleisnummer");
        Child<QLineEdit>(form, "edTrackCaption")->setText(QStringLiteral("  "));
        // Blanks are refused with one message and the dialog stays open; btReset puts
        // "Gleisnummer" back in the field.
        Click(form, "btAccept");
        EXPECT_TRUE(form.isVisible());
        Click(form, "btReset");
        EXPECT_EQ(Child<QLineEdit>(form, "edTrackCaption")->text(), "Gleisnummer");
        Click(form, "btCancel");
    });
    EXPECT_EQ(form.Execute(QStringLiteral("ohne Gleisnummer")), "ohne Gleisnummer");
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Text(), "Das Eingabefeld darf nicht leer sein!");
}

TEST_F(DialogTest, RenameCommandAsksThroughItsPrompt)
{
    TGridSelection selection;
    TViewCommands commands(*Main, *Presenter, Pages, selection);
    // TrackNamePrompt takes the place of the input dialog. It fills the caption and returns true,
    // so no input box is shown, which InputsShown confirms.
    commands.TrackNamePrompt = [](QString &caption) {
        caption = QStringLiteral("Gleis 4");
        return true;
    };
    // With an empty selection the command renames Track1.
    EXPECT_TRUE(commands.RenameTrack());
    EXPECT_EQ(Track1->No, "Gleis 4");
    EXPECT_TRUE(Boxes.InputsShown.isEmpty());
}

// ------------------------------------------------------------ zoom

struct TScaleCase {
    const char *Name;
    double Factor;
    const char *Text;
    const char *Scaled;
};

void PrintTo(const TScaleCase &Case, std::ostream *Out) { *Out << Case.Name; }

class ScaleFontSizesTest : public ::testing::TestWithParam<TScaleCase> { };

TEST_P(ScaleFontSizesTest, SizesCutTowardZero)
{
    // Each quoted size is multiplied by the factor and cut toward zero. For example 7 × 2.5 = 17.5
    // gives 17, 15 × 2.5 = 37.5 gives 37, and 15 × 1.5 = 22.5 gives 22.
    EXPECT_EQ(ZoomRules::ScaleFontSizes(QString::fromLatin1(GetParam().Text), GetParam().Factor),
              QString::fromLatin1(GetParam().Scaled));
}

INSTANTIATE_TEST_SUITE_P(
    Zoom, ScaleFontSizesTest,
    ::testing::Values(TScaleCase{"start_factor", 2.5,
                                 "<FONT size=\"7pt\">a</FONT><FONT size=\"10pt\">b\n<FONT size=\"15pt\">",
                                 "<FONT size=\"17pt\">a</FONT><FONT size=\"25pt\">b\n<FONT size=\"37pt\">"},
                      TScaleCase{"smallest_factor", 1.5, "size=\"7pt\" size=\"15pt\"", "size=\"10pt\" size=\"22pt\""},
                      TScaleCase{"unquoted_left_alone", 2.0, "7pt and \"x\"", "7pt and \"x\""}),
    TCaseName());

TEST_F(DialogTest, ZoomWindowFollowsSelectionAndMouse)
{
    TFormZoom zoom;
    EXPECT_EQ(Child<QLabel>(zoom, "laCellCoord")->text(), "Zelle: -/-");
    zoom.CellEvent(Grid(), 1, Train->GridRow, false);
    // The label shows the column plus one and the row minus one: column 1 on the train's row reads
    // "Zelle: 2/" followed by that row minus 1.
    EXPECT_EQ(Child<QLabel>(zoom, "laCellCoord")->text(), QStringLiteral("Zelle: 2/%1").arg(Train->GridRow - 1));
    // The zoom grid's single cell shows the source cell with its font sizes scaled by the starting
    // factor 2.5.
    EXPECT_EQ(zoom.ZoomGrid()->CellText(0, 0), ZoomRules::ScaleFontSizes(Cell(1), 2.5));
    EXPECT_EQ(Child<QLabel>(zoom, "laZoomFactor")->text(), ZoomRules::FactorText(2.5));
    // Fixed: the mouse is not followed.
    zoom.CellEvent(Grid(), 2, Train->GridRow, true);
    EXPECT_EQ(zoom.SourceCol, 1);
    Child<QCheckBox>(zoom, "cbShowOnlySelectedCell")->setChecked(false);
    // With cbShowOnlySelectedCell unticked, a mouse event moves the source to column 2.
    zoom.CellEvent(Grid(), 2, Train->GridRow, true);
    EXPECT_EQ(zoom.SourceCol, 2);
    const QString shown = zoom.ZoomGrid()->CellText(0, 0);
    // An event outside the grid resets the label, but the zoom cell keeps showing the last cell.
    zoom.CellEvent(Grid(), -1, -1, true);
    EXPECT_EQ(Child<QLabel>(zoom, "laCellCoord")->text(), "Zelle: -/-");
    EXPECT_EQ(zoom.ZoomGrid()->CellText(0, 0), shown);
    // The slider's top position magnifies most.
    Child<QSlider>(zoom, "tbZoomFactor")->setValue(1);
    EXPECT_EQ(zoom.Factor, 3.5);
}

// ------------------------------------------------------------ track range

struct TRangeCase {
    const char *Name;
    int Layout, Entry;
    const char *Preview;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TRangeCase &Case, std::ostream *Out) { *Out << Case.Name; }

class TrackRangeTest : public ::testing::TestWithParam<TRangeCase> { };

TEST_P(TrackRangeTest, Preview)
{
    // The range is built from the layout and the chosen entry, with "C" and "E" as the two
    // sections.
    EXPECT_EQ(TrackRange::Preview(GetParam().Layout, GetParam().Entry, QStringLiteral("C"), QStringLiteral("E")),
              QString::fromLatin1(GetParam().Preview));
}

INSTANTIATE_TEST_SUITE_P(Ranges, TrackRangeTest,
                         ::testing::Values(TRangeCase{"no_entry", 0, -1, ""},
                                           TRangeCase{"left_part", 0, 0, "linker Zugteil"},
                                           TRangeCase{"two_part_range", 0, 4, "C bis E"},
                                           TRangeCase{"two_part_section", 0, 5, "Gleisabschnitt C - E"},
                                           TRangeCase{"four_part_front", 1, 2, "vorne"},
                                           TRangeCase{"four_part_range", 1, 4, "C - E"}),
                         TCaseName());

TEST_F(DialogTest, TrackRangeDialogOkWithoutEntryGivesEmptyAndCancelTheInitialRange)
{
    // The form gets no parent, "A bis B" as its starting range, layout 0 and the version for its
    // title.
    TFormEditTrackRange form(nullptr, QStringLiteral("A bis B"), 0, Main->Version);
    QTimer::singleShot(0, &form, [&] {
        EXPECT_EQ(form.windowTitle(), "Angabe des Gleisbereichs 2.4.1.7");
        Click(form, "btOk");
    });
    form.exec();
    // Pressing Ok without choosing an entry gives an empty range, not the starting one.
    EXPECT_EQ(form.RangeText, "");
    QTimer::singleShot(0, &form, [&] {
        auto *kinds = Child<QComboBox>(form, "cbTrackRange");
        // Kind 4 with sections at index 2 and 4 previews as "C bis E", the same text as the
        // "two_part_range" case of TrackRange::Preview.
        kinds->setCurrentIndex(4);
        Child<QComboBox>(form, "eTrackRangeSection1")->setCurrentIndex(2);
        Child<QComboBox>(form, "eTrackRangeSection2")->setCurrentIndex(4);
        EXPECT_EQ(Child<QLineEdit>(form, "ePreview")->text(), "C bis E");
        Click(form, "btCancel");
    });
    form.exec();
    // Cancelling restores the starting range, whatever the controls showed. The same form is run
    // twice here, so this also shows that exec can be repeated.
    EXPECT_EQ(form.RangeText, "A bis B");
}
