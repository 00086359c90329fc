/*
 * Exercises the object move engine through MoveObjectsCommand and MoveObjectsMultipleCommand, and
 * the dialog that asks for a shift count. Each fixture test adds trains to "Gleis 1" before Show
 * builds the tabs. Select then sets both the TGridSelection handed to the command and the active
 * grid's own selection. After the command the test checks the object order, TrainBeginIndex, how
 * the selection was rewritten and which message boxes appeared. EXPECT_INTACT then confirms that
 * no train or object was lost or held twice. Parameterised suites run one train layout through
 * many directions and column ranges.
 */
#include "opsfixture.h"

#include "grid/forms/shiftcount.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Expected text of the information box when a row may not move in the chosen direction: at the top
// or bottom train row, at the layout's last column, or on a later row of a multi-row move.
const QString Refusal = QStringLiteral("Ein oder mehrere Züge dürfen nicht in die gewünschte Richtung verschoben "
                                       "werden !\nBitte überprüfen Sie ihre Auswahl.");
// Expected box when the selection starts in a head column left of 7, or when the command gets no
// page control.
const QString BadSelection = QStringLiteral("Fehlerhafte Markierung !");
// Expected box when a whole train already beginning at column 7 is moved left, column 7 being the
// leftmost object column.
const QString Column7 = QStringLiteral("Der Zug kann nicht noch weiter nach links veschoben werden!");
// Expected box when the rows of a multi-row move are not contiguous in the grid's selection.
const QString Gaps = QStringLiteral("Nur direkt untereinander stehende Züge können zusammen verschoben werden !");

// Builds the cell rectangle the grid reports as its selection. QRect from two corners counts both
// ends, so Cells(9, 2, 12, 3) is four columns wide and two rows high.
QRect Cells(int colFrom, int rowFrom, int colTo, int rowTo)
{
    return QRect(QPoint(colFrom, rowFrom), QPoint(colTo, rowTo));
}

TEST_F(TOpsFixture, SecondWagonRightSwapsWithTheThirdAndTheSelectionFollows)
{
    // Each wagon takes two columns from the default begin 7: W1 7-8, W2 9-10, W3 11-12, W4 13-14.
    TOVTrain *train = AddTrain("08.00", {"W1", "W2", "W3", "W4"});
    Show();
    // Columns 9-10 cover exactly W2, so one object inside the train is moved rather than the whole
    // train.
    TGridSelection s = Select(9, 2, 10, 2);
    EXPECT_TRUE(MoveObjectsCommand(Mover, Pages, s, TOVMove::Right));
    EXPECT_EQ(Codes(*train), QStringList({"W1", "W3", "W2", "W4"}));
    // Swapping objects inside the train leaves the train's begin where it was.
    EXPECT_EQ(train->TrainBeginIndex, 7);
    // The selection follows W2 to its new first column 11 and shrinks to a single cell, as
    // RangeSelected false and the grid's one-cell selection confirm.
    EXPECT_EQ(s.SelColFrom, 11);
    EXPECT_EQ(s.SelColTo, 11);
    EXPECT_FALSE(s.RangeSelected);
    EXPECT_EQ(Grid()->Selection(), QList<QRect>({Cells(11, 2, 11, 2)}));
    // After the swap W2 sits at index 2, and it must not be left marked.
    EXPECT_FALSE(train->Waggons[2]->Marked);
    EXPECT_INTACT((TCensus{1, 4, 0}));

    // Repeating moves it on; once it is the last object the whole train moves.
    EXPECT_TRUE(MoveObjectsCommand(Mover, Pages, s, TOVMove::Right));
    EXPECT_EQ(Codes(*train), QStringList({"W1", "W3", "W4", "W2"}));
    EXPECT_EQ(s.SelColFrom, 13);
    // W2 now occupies 13-14 and is the last object, so this third move shifts the whole train one
    // column right instead of reordering it.
    EXPECT_TRUE(MoveObjectsCommand(Mover, Pages, s, TOVMove::Right));
    EXPECT_EQ(Codes(*train), QStringList({"W1", "W3", "W4", "W2"}));
    EXPECT_EQ(train->TrainBeginIndex, 8);
    // The selection now runs from the new begin 8 to 14, the first column of W2 at 14-15.
    EXPECT_EQ(s.SelColFrom, 8);
    EXPECT_EQ(s.SelColTo, 14);
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_INTACT((TCensus{1, 4, 0}));
}

TEST_F(TOpsFixture, ObjectLeftInsideTheTrain)
{
    // The head s takes 7-8, W1 9-10, W2 11-12, and the end mark ">" takes only column 13.
    TOVTrain *train = AddTrain("08.00", {"s", "W1", "W2", ">"});
    Show();
    // W2 in 11-12 and ">" in 13 move before W1.
    TGridSelection s = Select(11, 2, 13, 2);
    EXPECT_TRUE(MoveObjectsCommand(Mover, Pages, s, TOVMove::Left));
    EXPECT_EQ(Codes(*train), QStringList({"s", "W2", ">", "W1"}));
    // After the move W2 takes 9-10 and ">" column 11, so the selection is rewritten to 9-11.
    EXPECT_EQ(s.SelColFrom, 9);
    EXPECT_EQ(s.SelColTo, 11);
    EXPECT_INTACT((TCensus{1, 4, 0}));
}

// One move of a single train s, W1, W2; Direction is a TOVMove constant.
struct TWholeCase {
    const char *Name;
    int Direction;
    int Begin;          // the train's begin before
    int ColFrom, ColTo; // selection in row 2
    QStringList Codes;  // afterwards
    int BeginAfter;
};

// A failing case is printed by its Name, not as a dump of its bytes.
void PrintTo(const TWholeCase &Case, std::ostream *Out) { *Out << Case.Name; }

class WholeOrObjects : public TOpsFixture, public ::testing::WithParamInterface<TWholeCase> { };

// Train s, W1, W2 from column Begin.
TEST_P(WholeOrObjects, OneRow)
{
    const TWholeCase &c = GetParam();
    // With begin 7 the objects take s 7-8, W1 9-10, W2 11-12; a begin of 8 or 9 shifts them all by
    // one or two columns.
    TOVTrain *train = AddTrain("08.00", {"s", "W1", "W2"}, c.Begin);
    Show();
    TGridSelection s = Select(c.ColFrom, 2, c.ColTo, 2);
    EXPECT_TRUE(MoveObjectsCommand(Mover, Pages, s, c.Direction));
    EXPECT_EQ(Codes(*train), c.Codes);
    EXPECT_EQ(train->TrainBeginIndex, c.BeginAfter);
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_INTACT((TCensus{1, 3, 0}));
}

// Column 9 picks W1, which swaps with W2. Columns 11-12 are the last object, so the whole train
// moves to 8. Columns 9-10 moved left swap W1 with s. From begin 8, columns 8-9 are the first
// object, so the whole train moves left to 7. Columns 9-14 cover the whole train from begin 9,
// which moves to 8. Columns 13-20 start after W2 ends at 12, so nothing changes, yet the command
// still succeeds without a box.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeOrObjects,
    ::testing::Values(TWholeCase{"right_middle_object", TOVMove::Right, 7, 9, 9, {"s", "W2", "W1"}, 7},
                      TWholeCase{"right_with_the_last_object", TOVMove::Right, 7, 11, 12, {"s", "W1", "W2"}, 8},
                      TWholeCase{"left_middle_object", TOVMove::Left, 7, 9, 10, {"W1", "s", "W2"}, 7},
                      TWholeCase{"left_first_object_from_column_8", TOVMove::Left, 8, 8, 9, {"s", "W1", "W2"}, 7},
                      TWholeCase{"left_whole_train", TOVMove::Left, 9, 9, 14, {"s", "W1", "W2"}, 8},
                      TWholeCase{"right_beyond_the_end", TOVMove::Right, 7, 13, 20, {"s", "W1", "W2"}, 7}),
    TCaseName());

// A whole-train selection from column 7 moved left is refused with the Column7 box, and the train
// keeps its begin and order.
TEST_F(TOpsFixture, WholeTrainAtColumnSevenLeftIsRefused)
{
    TOVTrain *train = AddTrain("08.00", {"W1", "W2"});
    Show();
    TGridSelection s = Select(7, 2, 10, 2);
    EXPECT_FALSE(MoveObjectsCommand(Mover, Pages, s, TOVMove::Left));
    EXPECT_EQ(BoxTexts(), QStringList({Column7}));
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Information);
    EXPECT_EQ(train->TrainBeginIndex, 7);
    EXPECT_EQ(Codes(*train), QStringList({"W1", "W2"}));
    EXPECT_INTACT((TCensus{1, 2, 0}));
}

TEST_F(TOpsFixture, RefusalOnTheSecondRowStopsTheMoveOnce)
{
    // The first train begins at 9 and can move left; the second begins at 7 and cannot.
    TOVTrain *first = AddTrain("08.00", {"W1", "W2"}, 9);
    TOVTrain *second = AddTrain("09.00", {"W1", "W2", "W3"}, 7);
    Show();
    // Two rows are selected, so whole trains move, row by row.
    TGridSelection s = Select(9, 2, 12, 3);
    const TGridSelection before = s;
    EXPECT_FALSE(MoveObjectsCommand(Mover, Pages, s, TOVMove::Left));
    // The first row had already moved to 8 before the second row was refused; that move stays
    // applied and only one box is shown.
    EXPECT_EQ(first->TrainBeginIndex, 8);
    EXPECT_EQ(second->TrainBeginIndex, 7);
    EXPECT_EQ(Codes(*second), QStringList({"W1", "W2", "W3"}));
    EXPECT_EQ(BoxTexts(), QStringList({Refusal}));
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Information);
    // Neither the selection values nor the grid's selection are set anew.
    EXPECT_EQ(s.SelColFrom, before.SelColFrom);
    EXPECT_EQ(s.SelColTo, before.SelColTo);
    EXPECT_EQ(s.SelRowFrom, before.SelRowFrom);
    EXPECT_EQ(Grid()->Selection(), QList<QRect>({Cells(9, 2, 12, 3)}));
    // No object of either train is left marked after the refusal.
    for (const TOVTrain *train : {first, second})
        for (const TOVWaggon *object : train->Waggons)
            EXPECT_FALSE(object->Marked);
    EXPECT_INTACT((TCensus{2, 5, 0}));
}

TEST_F(TOpsFixture, SeveralRowsMoveWholeTrainsAndSkipRowsWithoutTrains)
{
    Main->StationRows = 2;
    TOVTrain *first = AddTrain("08.00", {"W1", "W2", "W3"});
    Show();
    Grid()->AddRow(); // a row without a train
    // Only the first wagon selected, but two rows: the whole train moves.
    TGridSelection s = Select(7, 2, 8, 3);
    // Row 3 has no train and is passed over without a box. The three wagons from 7 make the train
    // span columns 7-12.
    EXPECT_TRUE(MoveObjectsCommand(Mover, Pages, s, TOVMove::Right));
    EXPECT_EQ(first->TrainBeginIndex, 8);
    EXPECT_EQ(Codes(*first), QStringList({"W1", "W2", "W3"}));
    // The train now takes 8-13, and the selection runs from the new begin 8 to 12, the first
    // column of W3.
    EXPECT_EQ(s.SelColFrom, 8);
    EXPECT_EQ(s.SelColTo, 12);
    // The number of fixed rows stays at 2 after the row added by hand.
    EXPECT_EQ(Grid()->FixedRows(), 2);
    EXPECT_INTACT((TCensus{1, 3, 0}));
}

TEST_F(TOpsFixture, TrainsUpInOrderAndRefusedAtTheTop)
{
    // Each train holds one object and occupies one row, A in row 2 down to E in row 6.
    for (const char *time : {"A", "B", "C", "D", "E"})
        AddTrain(time, {"W1"});
    Show();
    // Rows 4-6 hold C, D and E; moving them up puts B below them.
    TGridSelection s = Select(7, 4, 7, 6);
    EXPECT_TRUE(MoveObjectsCommand(Mover, Pages, s, TOVMove::Up));
    EXPECT_EQ(Times(*Track1), QStringList({"A", "C", "D", "E", "B"}));
    // The selected rows follow the moved block one row up, 4-6 becoming 3-5.
    EXPECT_EQ(s.SelRowFrom, 3);
    EXPECT_EQ(s.SelRowTo, 5);
    EXPECT_EQ(Grid()->Selection(), QList<QRect>({Cells(7, 3, 7, 5)}));
    // Grid row 3 now shows the track's second train, C, so the rows were redrawn in the new order.
    EXPECT_EQ(Grid()->Train(0, 3), Track1->Trains[1]);
    EXPECT_INTACT((TCensus{5, 5, 0}));

    // Row 2 is the top train row, so this block cannot move up; the order and the selection stay
    // as they were.
    s = Select(7, 2, 7, 4);
    EXPECT_FALSE(MoveObjectsCommand(Mover, Pages, s, TOVMove::Up));
    EXPECT_EQ(Times(*Track1), QStringList({"A", "C", "D", "E", "B"}));
    EXPECT_EQ(BoxTexts(), QStringList({Refusal}));
    EXPECT_EQ(s.SelRowFrom, 2);
    EXPECT_INTACT((TCensus{5, 5, 0}));
}

TEST_F(TOpsFixture, TrainsDownFromTheBottomRowAndRefusedAtTheEnd)
{
    for (const char *time : {"A", "B", "C", "D"})
        AddTrain(time, {"W1"});
    Show();
    // Up and down need no object column.
    TGridSelection s = Select(2, 3, 2, 4);
    // Rows 3 and 4 hold B and C and move below D, so the selection becomes rows 4-5.
    EXPECT_TRUE(MoveObjectsCommand(Mover, Pages, s, TOVMove::Down));
    EXPECT_EQ(Times(*Track1), QStringList({"A", "D", "B", "C"}));
    EXPECT_EQ(s.SelRowFrom, 4);
    EXPECT_EQ(s.SelRowTo, 5);

    // Row 5 is now the last train row, so a further move down is refused.
    EXPECT_FALSE(MoveObjectsCommand(Mover, Pages, s, TOVMove::Down));
    EXPECT_EQ(Times(*Track1), QStringList({"A", "D", "B", "C"}));
    EXPECT_EQ(BoxTexts(), QStringList({Refusal}));
    EXPECT_INTACT((TCensus{4, 4, 0}));
}

TEST_F(TOpsFixture, MovingRightStopsAtTheLayoutsLastColumn)
{
    // W1 is long: at 97 it takes 97-98 and may move once; at 98-99 it ends the layout.
    TOVTrain *train = AddTrain("08.00", {"W1"}, 97);
    Show();
    TGridSelection s = Select(97, 2, 98, 2);
    // The first move to 98 succeeds, and W1 then ends the layout at column 99.
    EXPECT_TRUE(MoveObjectsCommand(Mover, Pages, s, TOVMove::Right));
    EXPECT_EQ(train->TrainBeginIndex, 98);
    EXPECT_TRUE(Boxes.Boxes.isEmpty());

    // Drawing widened the grid; the refusal still comes at the layout's edge.
    Grid()->SetColCount(120);
    s = Select(98, 2, 99, 2);
    // The move from 98 is refused although the grid now has 120 columns. The limit the test
    // expects is the layout's last column, not the grid's column count.
    EXPECT_FALSE(MoveObjectsCommand(Mover, Pages, s, TOVMove::Right));
    EXPECT_EQ(train->TrainBeginIndex, 98);
    EXPECT_EQ(BoxTexts(), QStringList({Refusal}));
    EXPECT_INTACT((TCensus{1, 1, 0}));
}

// One refused entry into the move command. ColFrom starts a two-column selection over rows 2-4,
// and Gap keeps only rows 2 and 4 in the grid's selection. WithTab false passes an empty page
// control, and Message is the one box expected.
struct TEntryCase {
    const char *Name;
    int Direction;
    int ColFrom;
    bool Gap; // a dragged selection whose middle row is not selected
    bool WithTab;
    QString Message;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TEntryCase &Case, std::ostream *Out) { *Out << Case.Name; }

class MoveEntryChecks : public TOpsFixture, public ::testing::WithParamInterface<TEntryCase> { };

TEST_P(MoveEntryChecks, Refused)
{
    const TEntryCase &c = GetParam();
    // Every train begins at 8, so column 7 lies just left of them and columns 3 and 6 are head
    // columns.
    TOVTrain *first = AddTrain("08.00", {"W1", "W2"}, 8);
    TOVTrain *second = AddTrain("09.00", {"W1"}, 8);
    TOVTrain *third = AddTrain("10.00", {"W1"}, 8);
    Show();
    TGridSelection s = Select(c.ColFrom, 2, c.ColFrom + 1, 4);
    if (c.Gap)
        Grid()->SetSelection({Cells(c.ColFrom, 2, c.ColFrom + 1, 2), Cells(c.ColFrom, 4, c.ColFrom + 1, 4)});
    TModelPageControl none;
    // Without a tab the command receives an empty TModelPageControl instead of the fixture's
    // pages.
    EXPECT_FALSE(MoveObjectsCommand(Mover, c.WithTab ? static_cast<TPageControl &>(Pages) : none, s, c.Direction));
    EXPECT_EQ(BoxTexts(), QStringList({c.Message}));
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Information);
    // Each refusal must leave the train order and every begin unchanged.
    EXPECT_EQ(Times(*Track1), QStringList({"08.00", "09.00", "10.00"}));
    for (const TOVTrain *train : {first, second, third})
        EXPECT_EQ(train->TrainBeginIndex, 8);
    EXPECT_INTACT((TCensus{3, 4, 0}));
}

// Columns 6 and 3 lie in the head columns and give BadSelection in either direction. No tab gives
// the same box, even for Up. A left move from column 7 gives Column7. A gap between the selected
// rows gives Gaps for right and down moves alike.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveEntryChecks,
    ::testing::Values(TEntryCase{"right_from_a_head_column", TOVMove::Right, 6, false, true, BadSelection},
                      TEntryCase{"left_from_a_head_column", TOVMove::Left, 3, false, true, BadSelection},
                      TEntryCase{"no_tab", TOVMove::Up, 8, false, false, BadSelection},
                      TEntryCase{"left_from_column_7", TOVMove::Left, 7, false, true, Column7},
                      TEntryCase{"rows_with_a_gap", TOVMove::Right, 8, true, true, Gaps},
                      TEntryCase{"rows_with_a_gap_down", TOVMove::Down, 8, true, true, Gaps}),
    TCaseName());

TEST_F(TOpsFixture, SeveralPositionsRightAsOftenAsCounted)
{
    TOVTrain *train = AddTrain("08.00", {"W1", "W2", "W3"});
    Show();
    // Collects each direction text the count callback is asked with.
    QStringList asked;
    TGridSelection s = Select(7, 2, 8, 2);
    // The callback answers 3, and the command returns how many single moves it made.
    EXPECT_EQ(MoveObjectsMultipleCommand(Mover, Pages, s, TOVMove::Right,
                                         [&](const QString &direction) {
                                             asked << direction;
                                             return 3;
                                         }),
              3);
    EXPECT_EQ(asked, QStringList({"nach rechts"}));
    // Twice inside the train, then it is the last object and the train moves.
    EXPECT_EQ(Codes(*train), QStringList({"W2", "W3", "W1"}));
    // The third step moved the whole train, so its begin went from 7 to 8.
    EXPECT_EQ(train->TrainBeginIndex, 8);
    EXPECT_INTACT((TCensus{1, 3, 0}));

    // Cancelled: nothing.
    EXPECT_EQ(MoveObjectsMultipleCommand(Mover, Pages, s, TOVMove::Right, [](const QString &) { return 0; }), 0);
    EXPECT_EQ(train->TrainBeginIndex, 8);
}

TEST_F(TOpsFixture, SeveralPositionsLeftStopAtColumnSeven)
{
    // W1 begins at 9, so only two left moves fit before column 7.
    TOVTrain *train = AddTrain("08.00", {"W1"}, 9);
    Show();
    QStringList asked;
    TGridSelection s = Select(9, 2, 10, 2);
    // Five moves are asked but only two succeed. The third is refused with the Column7 box, and
    // the command returns 2.
    EXPECT_EQ(MoveObjectsMultipleCommand(Mover, Pages, s, TOVMove::Left,
                                         [&](const QString &direction) {
                                             asked << direction;
                                             return 5;
                                         }),
              2);
    EXPECT_EQ(asked, QStringList({"nach links"}));
    EXPECT_EQ(train->TrainBeginIndex, 7);
    EXPECT_EQ(BoxTexts(), QStringList({Column7}));
    EXPECT_INTACT((TCensus{1, 1, 0}));
}

TEST_F(TOpsFixture, ProcessEngineBelongsToItsPresenter)
{
    // Repeated calls for the same presenter hand back the same engine, and that engine refers back
    // to the presenter.
    TOVMove &move = OVMove(*Presenter);
    EXPECT_EQ(&move.Presenter, Presenter.get());
    EXPECT_EQ(&OVMove(*Presenter), &move);
    // A second presenter gets its own engine, which refers to that second presenter.
    TOVDataToGrid other(*Main, ResourcePath(QStringLiteral("Graphics")));
    EXPECT_EQ(&OVMove(other).Presenter, &other);
}

// ------------------------------------------------------------------ count dialog

TEST(ShiftCountDialog, EnterInTheCountConfirms)
{
    // The dialog opens with count 1 in a range of 1 to 99. Return in the spin box accepts it, and
    // Count then reports the spin box value.
    TFormShiftCount form;
    form.SetDirection(QStringLiteral("nach rechts"));
    form.show();
    EXPECT_EQ(form.windowTitle(), "Objekt(e) verschieben...");
    EXPECT_EQ(form.lbDirection->text(), "nach rechts");
    EXPECT_TRUE(form.lbDirection->font().bold());
    EXPECT_EQ(form.seCount->value(), 1);
    EXPECT_EQ(form.seCount->minimum(), 1);
    EXPECT_EQ(form.seCount->maximum(), 99);
    form.seCount->setValue(3);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form.seCount, &enter);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Count(), 3);
}

TEST(ShiftCountDialog, AbbruchGivesZeroAndShowingStartsAtOne)
{
    // Cancelling with btAbbruch rejects the dialog, and Count reports 0 although the spin box held
    // 7. Showing the dialog again resets the count to 1.
    TFormShiftCount form;
    form.show();
    form.seCount->setValue(7);
    form.btAbbruch->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.Count(), 0);
    form.show();
    EXPECT_EQ(form.seCount->value(), 1);
    form.btOk->click();
    EXPECT_EQ(form.Count(), 1);
    EXPECT_EQ(form.btOk->text(), "Ok");
    EXPECT_EQ(form.btAbbruch->text(), "Abbruch");
}

} // namespace
