/*
 * Exercises TTrackOperations and its command functions on the TOpsFixture grid. It covers moving,
 * copying and deleting whole trains between tracks, and cutting, copying, pasting, mirroring,
 * deleting and inserting objects. It also covers aligning a train to a letter of the section row,
 * editing wagon ranges, deleting empty tracks and a few static helpers. Input prompts and
 * questions are answered from values queued on Boxes before the command runs, and the tests treat
 * a prompt with nothing queued as cancelled. Each test checks train order, tab captions, grid rows
 * and boxes, and ends with EXPECT_INTACT so that no train or object is lost or held twice.
 */
#include "opsfixture.h"

#include "grid/trackcommands.h"

namespace {

// Expected error when the active page has no track, as on the showcase page.
const QString TrackError = QStringLiteral("Fehler beim Ermitteln des Gleises.");
// Expected box when the selected row holds no train.
const QString TrainError = QStringLiteral("Fehler beim Ermitteln des Zugs.");
// Expected box when a cut or copy range reaches past the train's last column.
const QString WithinTrain = QStringLiteral("Es kann nur innerhalb eines Zuges verschoben werden");
// Yes/No question asked before trains on the recycle track are removed for good.
const QString ReallyDelete = QStringLiteral("Wollen Sie den markierten Zug / Züge wirklich löschen?");
// Question asked when aligning would put the train outside the allowed columns; Yes puts it at
// column 7.
const QString Outside = QStringLiteral("Ausrichten ist nicht möglich, da Zug \naußerhalb des zulässigen "
                                       "Bereichs!\nMöchten Sie den Zug an den Anfang setzen?");

// ------------------------------------------------------------------ moving trains

TEST_F(TOpsFixture, MoveToTypedNumberCreatesTheTrackInTimeOrder)
{
    // The trains 10.00, 07.00 and 12.00 land in rows 2, 3 and 4, in the order they are added.
    Track1->Row2 = QStringLiteral("Zeile zwei;");
    AddTrain("10.00", {"W1"});
    AddTrain("07.00", {"W2", "W2"});
    AddTrain("12.00", {});
    Show();
    const TCensus all{3, 3, 0};

    // A bare number names the target "Gleis 5".
    Boxes.QueueInput(QStringLiteral("5"));
    // Row 2 holds 10.00, so that train leaves Gleis 1.
    EXPECT_TRUE(MoveTrainCommand(Ops, Pages, Select(7, 2, 8, 2)));
    ASSERT_EQ(Boxes.InputsShown.size(), 1);
    EXPECT_EQ(Boxes.InputsShown[0].Caption, "Züge verschieben");
    EXPECT_EQ(Boxes.InputsShown[0].Prompt, "Bitte geben Sie einen Gleisnamen ein:\n('z' für Zugspeicher)");
    EXPECT_EQ(Boxes.InputsShown[0].Initial, "");

    // The target track is created on demand and takes both header rows from the source track. Its
    // tab goes after the existing tracks but before the showcase and store pages.
    TOVTrack *five = Track("Gleis 5");
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(Captions(), QStringList({"Gleis 1", "Gleis 5", "Vitrinenangabe", "Zugspeicher"}));
    EXPECT_EQ(five->Row1, Track1->Row1);
    EXPECT_EQ(five->Row2, "Zeile zwei;");
    EXPECT_EQ(Times(*five), QStringList({"10.00"}));
    // 07.00 and 12.00 stay behind in their old order.
    EXPECT_EQ(Times(*Track1), QStringList({"07.00", "12.00"}));
    // The source tab stays active after the move.
    EXPECT_EQ(Pages.Caption(Pages.ActivePage()), "Gleis 1");
    EXPECT_INTACT(all);

    // The next train goes before it: the target is kept in time order.
    Boxes.QueueInput(QStringLiteral("5"));
    // Row 2 now holds 07.00; the column of the selection does not matter for a train move.
    EXPECT_TRUE(MoveTrainCommand(Ops, Pages, Select(1, 2, 1, 2)));
    EXPECT_EQ(Times(*five), QStringList({"07.00", "10.00"}));
    // Both grids were rebuilt, so row 2 of each shows that track's first train.
    EXPECT_EQ(Presenter->GridOf(*five)->Train(0, 2), five->Trains[0]);
    EXPECT_EQ(Presenter->GridOf(*Track1)->Train(0, 2), Track1->Trains[0]);
    // The existing Gleis 5 is reused, not added a second time.
    EXPECT_EQ(Captions().count("Gleis 5"), 1);
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_INTACT(all);
}

struct TNameCase {
    const char *Name;
    QString Typed;
    QString Track;
};

void PrintTo(const TNameCase &Case, std::ostream *Out) { *Out << Case.Name; }

// NormalizeTrackName is a free function, so these cases need no fixture.
class TargetName : public ::testing::TestWithParam<TNameCase> { };

TEST_P(TargetName, Normalised)
{
    EXPECT_EQ(NormalizeTrackName(GetParam().Typed), GetParam().Track);
}

// Blanks are trimmed, and a bare number gets the "Gleis " prefix. "z" or "Z" names the train
// store, and "o" names the catch-all track. Only the exact name "Zugspeicher" is kept as it is.
// Every other name that does not start with the word gleis, in any case, gets the prefix,
// including reserved page names and the recycle track's name.
INSTANTIATE_TEST_SUITE_P(Cases, TargetName,
                         ::testing::Values(TNameCase{"number", "5", "Gleis 5"},
                                           TNameCase{"number_with_blanks", " 5 ", "Gleis 5"},
                                           TNameCase{"track_name_with_blanks", "\tGleis 7 ", "Gleis 7"},
                                           TNameCase{"train_store_with_blanks", " Zugspeicher", "Zugspeicher"},
                                           TNameCase{"z_is_the_train_store", "z", "Zugspeicher"},
                                           TNameCase{"Z_with_blanks", " Z ", "Zugspeicher"},
                                           TNameCase{"o_is_the_catch_all_track", "o", "ohne Gleisnummer"},
                                           TNameCase{"train_store_by_name", "Zugspeicher", "Zugspeicher"},
                                           TNameCase{"train_store_in_other_case", "zugspeicher", "Gleis zugspeicher"},
                                           TNameCase{"showcase_name", "Vitrinenangabe", "Gleis Vitrinenangabe"},
                                           TNameCase{"word_gleis_any_case", "gLeIs 3a", "gLeIs 3a"},
                                           TNameCase{"delete_target", "gelöschte Züge", "Gleis gelöschte Züge"}),
                         TCaseName());

TEST_F(TOpsFixture, TypedZAndOAndGleisNames)
{
    AddTrain("08.00", {"W1"});
    AddTrain("09.00", {"W1"});
    AddTrain("10.00", {"W1"});
    Show();
    // Each move takes row 2, which after the previous move holds the next train.
    Boxes.QueueInput(QStringLiteral("z"));
    MoveTrainCommand(Ops, Pages, Select(7, 2, 7, 2));
    Boxes.QueueInput(QStringLiteral("o"));
    MoveTrainCommand(Ops, Pages, Select(7, 2, 7, 2));
    Boxes.QueueInput(QStringLiteral("GLEIS 7 Süd"));
    MoveTrainCommand(Ops, Pages, Select(7, 2, 7, 2));

    // "z" put 08.00 into the train store.
    EXPECT_EQ(Times(*Main->DataSet.TrainStore()), QStringList({"08.00"}));
    ASSERT_NE(Track("ohne Gleisnummer"), nullptr);
    EXPECT_EQ(Times(*Track("ohne Gleisnummer")), QStringList({"09.00"}));
    ASSERT_NE(Track("GLEIS 7 Süd"), nullptr);
    EXPECT_EQ(Times(*Track("GLEIS 7 Süd")), QStringList({"10.00"}));
    // New tabs appear in the order they were created, between the existing tracks and the showcase
    // and store pages.
    EXPECT_EQ(Captions(), QStringList({"Gleis 1", "ohne Gleisnummer", "GLEIS 7 Süd", "Vitrinenangabe", "Zugspeicher"}));
    // All three trains have left Gleis 1.
    EXPECT_TRUE(Track1->Trains.IsEmpty());
    EXPECT_INTACT((TCensus{3, 3, 0}));
}

TEST_F(TOpsFixture, ReservedPageNamesNeverBecomeTargets)
{
    AddTrain("08.00", {"W1"});
    Show();
    // A reserved page name typed in becomes an ordinary track name with the prefix.
    Boxes.QueueInput(QStringLiteral("Vitrinenangabe"));
    MoveTrainCommand(Ops, Pages, Select(7, 2, 7, 2));
    // The showcase page stays the one page of its name; the train went to an ordinary track.
    EXPECT_EQ(Captions(), QStringList({"Gleis 1", "Gleis Vitrinenangabe", "Vitrinenangabe", "Zugspeicher"}));
    // The showcase page's grid stays hidden.
    EXPECT_FALSE(Pages.Grid(Pages.IndexOfCaption("Vitrinenangabe"))->Visible());
    EXPECT_EQ(Times(*Track("Gleis Vitrinenangabe")), QStringList({"08.00"}));
    EXPECT_INTACT((TCensus{1, 1, 0}));
}

TEST_F(TOpsFixture, BlankNameIsAskedAgainAndCancelChangesNothing)
{
    AddTrain("08.00", {"W1"});
    AddTrain("09.00", {"W1"});
    Show();
    const TCensus all{2, 2, 0};

    // Cancelled at once.
    EXPECT_TRUE(MoveTrainCommand(Ops, Pages, Select(7, 2, 7, 3)));
    EXPECT_EQ(Track1->Trains.Count(), 2);
    EXPECT_EQ(Captions().size(), 3);
    EXPECT_INTACT(all);

    // Blanks, then cancelled at the second prompt.
    Boxes.QueueInput(QStringLiteral("   "));
    EXPECT_TRUE(MoveTrainCommand(Ops, Pages, Select(7, 2, 7, 3)));
    EXPECT_EQ(Boxes.InputsShown.last().Prompt,
              "Gleisname zwingend erforderlich, bitte geben Sie einen Gleisnamen ein:");
    EXPECT_EQ(Track1->Trains.Count(), 2);
    EXPECT_EQ(Captions().size(), 3);
    EXPECT_INTACT(all);

    // Blanks, then a name.
    Boxes.QueueInput(QStringLiteral(""));
    Boxes.QueueInput(QStringLiteral("4"));
    EXPECT_TRUE(MoveTrainCommand(Ops, Pages, Select(7, 2, 7, 3)));
    // Both trains arrive on Gleis 4 in time order.
    EXPECT_EQ(Times(*Track("Gleis 4")), QStringList({"08.00", "09.00"}));
    EXPECT_INTACT(all);
}

TEST_F(TOpsFixture, OnlySelectedRowsMoveAndRowsWithoutTrainsAreSkipped)
{
    AddTrain("08.00", {"W1"});
    AddTrain("09.00", {"W1"});
    AddTrain("10.00", {"W1"});
    Show();
    // Rows 2 and 4 selected with Ctrl, row 3 not; the range reaches past the last train.
    TGridSelection s = Select(7, 2, 7, 6);
    // The grid's Ctrl selection covers row 2 and rows 4-6. Rows 5 and 6 hold no train and are
    // skipped.
    Grid()->SetSelection({QRect(7, 2, 1, 1), QRect(7, 4, 1, 3)});
    Boxes.QueueInput(QStringLiteral("2"));
    EXPECT_TRUE(MoveTrainCommand(Ops, Pages, s));
    // 08.00 and 10.00 moved, while 09.00 in the unselected row 3 stayed.
    EXPECT_EQ(Times(*Track("Gleis 2")), QStringList({"08.00", "10.00"}));
    EXPECT_EQ(Times(*Track1), QStringList({"09.00"}));
    EXPECT_INTACT((TCensus{3, 3, 0}));
    // Row 2 now holds the train left behind and is selected again.
    EXPECT_EQ(Grid()->Selection(), QList<QRect>({QRect(7, 2, 1, 1)}));
}

TEST_F(TOpsFixture, SelectionAfterTheLastTrainLeftFallsBackToTheRowAbove)
{
    AddTrain("08.00", {"W1"});
    Show();
    Boxes.QueueInput(QStringLiteral("2"));
    // The only train leaves, so the grid keeps just its two header rows.
    MoveTrainCommand(Ops, Pages, Select(7, 2, 9, 2));
    EXPECT_EQ(Grid()->RowCount(), 2);
    // The selection moves up to row 1 and keeps columns 7-9.
    EXPECT_EQ(Grid()->Selection(), QList<QRect>({QRect(QPoint(7, 1), QPoint(9, 1))}));
}

TEST_F(TOpsFixture, MovingOntoTheOwnTrackKeepsEveryTrainOnce)
{
    AddTrain("09.00", {"W1"});
    AddTrain("08.00", {"W1", "W2"});
    Show();
    // Typing the track's own number reinserts both trains into Gleis 1 in time order.
    Boxes.QueueInput(QStringLiteral("1"));
    EXPECT_TRUE(MoveTrainCommand(Ops, Pages, Select(7, 2, 7, 3)));
    EXPECT_EQ(Times(*Track1), QStringList({"08.00", "09.00"}));
    // Two header rows plus two trains, so no train appears twice.
    EXPECT_EQ(Grid()->RowCount(), 4);
    EXPECT_INTACT((TCensus{2, 3, 0}));
}

TEST_F(TOpsFixture, DeleteGoesToTheRecycleTrackAndFromThereForGood)
{
    AddTrain("08.00", {"W1"});
    AddTrain("09.00", {"W1", "W2"});
    AddTrain("10.00", {"W3"});
    Show();
    // Deleting from an ordinary track moves the trains of rows 2 and 3 to the recycle track
    // without asking.
    EXPECT_TRUE(DeleteTrainCommand(Ops, Pages, Select(7, 2, 7, 3)));
    TOVTrack *recycle = Track("Gleis gelöschte Züge");
    ASSERT_NE(recycle, nullptr);
    EXPECT_EQ(Times(*recycle), QStringList({"08.00", "09.00"}));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    // Nothing is removed yet: three trains and four objects remain.
    EXPECT_INTACT((TCensus{3, 4, 0}));

    // Deleting there again asks once; No leaves every selected train.
    Activate("Gleis gelöschte Züge");
    // Answering No keeps every train, and the question is asked once for the whole selection.
    Boxes.QueueAnswer(mbNo);
    EXPECT_TRUE(DeleteTrainCommand(Ops, Pages, Select(7, 2, 7, 3)));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Question);
    EXPECT_EQ(Boxes.Boxes[0].Text(), ReallyDelete);
    EXPECT_EQ(Boxes.Boxes[0].Buttons, mbYes | mbNo);
    EXPECT_EQ(Times(*recycle), QStringList({"08.00", "09.00"}));
    EXPECT_INTACT((TCensus{3, 4, 0}));

    // Yes removes both trains, leaving only 10.00 with its one object.
    Boxes.QueueAnswer(mbYes);
    EXPECT_TRUE(DeleteTrainCommand(Ops, Pages, Select(7, 2, 7, 3)));
    EXPECT_EQ(Boxes.Boxes.size(), 2);
    EXPECT_TRUE(recycle->Trains.IsEmpty());
    // The recycle grid keeps only its two header rows.
    EXPECT_EQ(Grid()->RowCount(), 2);
    EXPECT_INTACT((TCensus{1, 1, 0}));
}

TEST_F(TOpsFixture, CopyStartsAtColumnSevenAlignedLeft)
{
    // The source begins at 11 and is aligned, so the copy's begin and alignment show what a copy
    // resets.
    TOVTrain *train = AddTrain("08.00", {"s", "W1", ">"}, 11);
    train->TrainAlignment = 1;
    train->Name = QStringLiteral("Schwarzwald");
    train->DestVia = {QStringLiteral("Offenburg")};
    train->LongWaggonWidth = 21.5;
    Show();
    Boxes.QueueInput(QStringLiteral("3"));
    EXPECT_TRUE(CopyTrainCommand(Ops, Pages, Select(11, 2, 11, 2)));
    TOVTrack *three = Track("Gleis 3");
    ASSERT_EQ(three->Trains.Count(), 1);
    // The copy is a new train, not the source moved.
    const TOVTrain *copy = three->Trains[0];
    EXPECT_NE(copy, train);
    // The copy starts at column 7 with alignment -1, whatever the source's begin and alignment
    // were.
    EXPECT_EQ(copy->TrainBeginIndex, 7);
    EXPECT_EQ(copy->TrainAlignment, -1);
    EXPECT_EQ(copy->Name, "Schwarzwald");
    EXPECT_EQ(copy->DestVia, QStringList({"Offenburg"}));
    EXPECT_EQ(copy->LongWaggonWidth, 21.5);
    // Objects are copied too, raising the count from 3 to 6 while the source keeps its own.
    EXPECT_EQ(Codes(*copy), Codes(*train));
    EXPECT_EQ(train->TrainBeginIndex, 11);
    EXPECT_EQ(Track1->Trains.Count(), 1);
    EXPECT_INTACT((TCensus{2, 6, 0}));
}

TEST_F(TOpsFixture, MoveWithoutRedrawMarksBothTracksDirty)
{
    AddTrain("08.00", {"W1"});
    AddTrain("09.00", {"W2"});
    AddTrain("10.00", {"W3"});
    Track1->CurrentTrain = Track1->Trains[1];
    Show();
    // With the arguments used here the move leaves both tracks Dirty rather than rebuilt, and
    // clears the track's current train.
    EXPECT_TRUE(Ops.MoveTrains(Pages, 3, false, false, QStringLiteral("6"), false, 3));
    TOVTrack *six = Track("Gleis 6");
    ASSERT_NE(six, nullptr);
    EXPECT_TRUE(six->Dirty);
    EXPECT_TRUE(Track1->Dirty);
    EXPECT_EQ(Track1->CurrentTrain, nullptr);
    // The moved train's row is gone at once; the new tab waits for its rebuild.
    EXPECT_EQ(Grid()->RowCount(), 4);
    EXPECT_EQ(Grid()->Train(0, 3), Track1->Trains[1]);
    // The new track's grid still has a single row because its rebuild is left for later.
    EXPECT_EQ(Presenter->GridOf(*six)->RowCount(), 1);
    EXPECT_INTACT((TCensus{3, 3, 0}));
}

TEST_F(TOpsFixture, MoveDirectlyFromTheLastEntryUp)
{
    AddTrain("08.00", {"W1"});
    AddTrain("09.00", {"W1"});
    AddTrain("10.00", {"W2"});
    AddTrain("11.00", {"W2"});
    Show();
    // Column 0 holds the entries: " 7 " in row 3 for 09.00 and "8" in row 5 for 11.00. The blanks
    // around the number are ignored.
    Grid()->SetCellText(0, 3, QStringLiteral(" 7 "));
    Grid()->SetCellText(0, 5, QStringLiteral("8"));
    EXPECT_TRUE(MoveTrainDirectlyCommand(Ops, Pages));
    // Row 5 went first, so its track was made first.
    EXPECT_EQ(Captions(), QStringList({"Gleis 1", "Gleis 8", "Gleis 7", "Vitrinenangabe", "Zugspeicher"}));
    EXPECT_EQ(Times(*Track("Gleis 7")), QStringList({"09.00"}));
    EXPECT_EQ(Times(*Track("Gleis 8")), QStringList({"11.00"}));
    EXPECT_EQ(Times(*Track1), QStringList({"08.00", "10.00"}));
    // Every changed track was rebuilt once at the end; the source tab stays active.
    for (const char *name : {"Gleis 1", "Gleis 7", "Gleis 8"}) {
        // After the final rebuild each grid has its two header rows plus one row per train.
        EXPECT_FALSE(Track(name)->Dirty) << name;
        EXPECT_EQ(Presenter->GridOf(*Track(name))->RowCount(), Track(name)->Trains.Count() + 2) << name;
    }
    EXPECT_EQ(Pages.Caption(Pages.ActivePage()), "Gleis 1");
    // Used entries are cleared.
    EXPECT_EQ(Grid()->CellText(0, 3), "");
    EXPECT_INTACT((TCensus{4, 4, 0}));
}

TEST_F(TOpsFixture, CopyDirectlyKeepsTheSourceAndClearsTheEntries)
{
    AddTrain("08.00", {"W1"});
    AddTrain("09.00", {"W1", "W2"});
    Show();
    // An entry "z" in rows 2 and 3 copies both trains to the train store.
    Grid()->SetCellText(0, 2, QStringLiteral("z"));
    Grid()->SetCellText(0, 3, QStringLiteral("z"));
    EXPECT_TRUE(CopyTrainDirectlyCommand(Ops, Pages));
    EXPECT_EQ(Times(*Main->DataSet.TrainStore()), QStringList({"08.00", "09.00"}));
    // The source trains stay, so trains grow from 2 to 4 and objects from 3 to 6.
    EXPECT_EQ(Times(*Track1), QStringList({"08.00", "09.00"}));
    EXPECT_EQ(Grid()->CellText(0, 2), "");
    EXPECT_INTACT((TCensus{4, 6, 0}));
}

TEST_F(TOpsFixture, ImportMarksStayUntilTheDirectMoveUsesThemOrTheCellIsEmptied)
{
    TOVTrain *first = AddTrain("08.00", {"W1"});
    TOVTrain *second = AddTrain("09.00", {"W1"});
    TOVTrain *third = AddTrain("10.00", {"W1", "W2"});
    // The import marks appear in the entry column 0 when a track is drawn.
    first->ImportMark = "7";
    second->ImportMark = "4";
    third->ImportMark = "0";
    Show();
    // Moving a train by hand redraws its row and rebuilds the track: the marks stay.
    TGridSelection s = Select(7, 4, 8, 4);
    EXPECT_TRUE(MoveObjectsCommand(Mover, Pages, s, TOVMove::Right));
    Presenter->RebuildTrack(*Track1);
    // The marks "7" and "4" of the trains not moved are shown again after the rebuild.
    EXPECT_EQ(Grid()->CellText(0, 2), "7");
    EXPECT_EQ(Grid()->CellText(0, 3), "4");
    EXPECT_EQ(Grid()->CellText(0, 4), "");

    // The user empties the entry of the second train.
    Grid()->SetCellText(0, 3, QString());
    // EntryEdited reports the change in row 3 and clears that train's mark, so the rebuild does
    // not bring it back.
    EXPECT_TRUE(Presenter->EntryEdited(*Grid(), 3));
    EXPECT_EQ(second->ImportMark, "");
    Presenter->RebuildTrack(*Track1);
    EXPECT_EQ(Grid()->CellText(0, 3), "");

    // Only the first train still has an entry, "7", so only it moves.
    EXPECT_TRUE(MoveTrainDirectlyCommand(Ops, Pages));
    EXPECT_EQ(Times(*Track("Gleis 7")), QStringList({"08.00"}));
    EXPECT_EQ(Times(*Track1), QStringList({"09.00", "10.00"}));
    // Used up: the moved train shows no entry on its new track.
    EXPECT_EQ(first->ImportMark, "");
    EXPECT_EQ(Presenter->GridOf(*Track("Gleis 7"))->CellText(0, 2), "");
    EXPECT_INTACT((TCensus{3, 4, 0}));
}

TEST_F(TOpsFixture, AnEntryTypedByTheUserSurvivesARedraw)
{
    TOVTrain *train = AddTrain("08.00", {"W1", "W2"});
    Show();
    Grid()->SetCellText(0, 2, QStringLiteral("z"));
    EXPECT_TRUE(Presenter->EntryEdited(*Grid(), 2));
    EXPECT_TRUE(Presenter->RedrawTrain(*Grid(), *train, 2));
    EXPECT_EQ(Grid()->CellText(0, 2), "z");
    // Row 1 is a header row, so EntryEdited reports false there.
    EXPECT_FALSE(Presenter->EntryEdited(*Grid(), 1));
}

TEST_F(TOpsFixture, TrainCommandsOnTheShowcasePageOrWithoutTabs)
{
    AddTrain("08.00", {"W1"});
    // Show activates the showcase page, which has no track.
    Show(QStringLiteral("Vitrinenangabe"));
    Boxes.QueueInput(QStringLiteral("5"));
    // Despite the queued name, the command fails with TrackError and creates no track.
    EXPECT_FALSE(MoveTrainCommand(Ops, Pages, Select(7, 2, 7, 2)));
    EXPECT_EQ(BoxTexts(), QStringList({TrackError}));
    EXPECT_EQ(Track("Gleis 5"), nullptr);
    EXPECT_INTACT((TCensus{1, 1, 0}));

    TModelPageControl none;
    // Without tabs both commands fail and add no further box.
    EXPECT_FALSE(DeleteTrainCommand(Ops, none, Select(7, 2, 7, 2)));
    EXPECT_FALSE(MoveTrainDirectlyCommand(Ops, none));
    EXPECT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_INTACT((TCensus{1, 1, 0}));
}

TEST_F(TOpsFixture, CommandsOnAnEmptyTrackLoseAndInventNothing)
{
    // The only train is in the store, so Gleis 1 stays empty.
    AddTrain(*Main->DataSet.TrainStore(), "06.00", {"W1"});
    Show();
    // One object in the clipboard must survive every command below.
    Main->WaggonClipboard->Waggons.Append(std::make_unique<TOVWaggon>());
    const TGridSelection s = Select(7, 2, 9, 2);
    TGridSelection moving = s;
    moving.RangeSelected = false; // a click: the track has no row 2 to drag over
    // Moves on an empty track succeed and change nothing.
    EXPECT_TRUE(MoveObjectsCommand(Mover, Pages, moving, TOVMove::Right));
    EXPECT_TRUE(MoveObjectsCommand(Mover, Pages, moving, TOVMove::Up));
    EXPECT_FALSE(PasteObjectsCommand(Ops, Pages, s));
    EXPECT_EQ(Ops.AlignTrain(Pages, 2, QStringLiteral("A"), 7), 0);
    MirrorObjectsCommand(Ops, Pages, s);
    DeleteObjectCommand(Ops, Pages, s);
    // Three of the calls above report TrainError, and no object is invented or lost.
    EXPECT_EQ(BoxTexts(), QStringList({TrainError, TrainError, TrainError}));
    EXPECT_INTACT((TCensus{1, 1, 1}));
    Boxes.QueueInput(QStringLiteral("z"));
    // Moving and copying directly from an empty track succeed but put nothing into the store.
    EXPECT_TRUE(MoveTrainCommand(Ops, Pages, s));
    EXPECT_TRUE(CopyTrainDirectlyCommand(Ops, Pages));
    EXPECT_EQ(Times(*Main->DataSet.TrainStore()), QStringList({"06.00"}));
    EXPECT_INTACT((TCensus{1, 1, 1}));
}

// ------------------------------------------------------------------ cut, copy, paste

struct TTakeCase {
    const char *Name;
    // First and Last are the selected columns of row 2, and Cut chooses cut over copy.
    int First;
    int Last;
    bool Cut;
    QStringList Left; // the train afterwards
    QStringList Clipboard;
    QString Message; // information box, if any
};

void PrintTo(const TTakeCase &Case, std::ostream *Out) { *Out << Case.Name; }

class TakeObjects : public TOpsFixture, public ::testing::WithParamInterface<TTakeCase> { };

// Objects: W1 in 7-8, W2 in 9-10, end column 11.
TEST_P(TakeObjects, Range)
{
    const TTakeCase &c = GetParam();
    TOVTrain *train = AddTrain("08.00", {"W1", "W2"});
    Show();
    // The clipboard starts with one object. Every case expects it to be gone afterwards, even when
    // the command is refused or takes nothing.
    Main->WaggonClipboard->Waggons.Append(std::make_unique<TOVWaggon>());
    TGridSelection s = Select(c.First, 2, c.Last, 2);
    c.Cut ? CutMarkedObjectsCommand(Ops, Pages, s) : CopyMarkedObjectsCommand(Ops, Pages, s);
    EXPECT_EQ(Codes(*train), c.Left);
    EXPECT_EQ(Codes(*Main->WaggonClipboard), c.Clipboard);
    EXPECT_EQ(BoxTexts(), c.Message.isEmpty() ? QStringList() : QStringList({c.Message}));
    if (!c.Message.isEmpty()) {
        EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Information);
    }
    // One train, with the object and clipboard counts following the expected code lists.
    EXPECT_INTACT((TCensus{1, static_cast<int>(c.Left.size()), static_cast<int>(c.Clipboard.size())}));
}

// Columns 9-11 pick W2, which ends at 11. Ranges 9-12 and 7-12 go past 11 and are refused. Column
// 8 is W1's second half and takes W1. Columns 3-8 start in the head columns and are raised to the
// begin 7. Columns 2-6 lie wholly in the head columns and take nothing, without a box.
INSTANTIATE_TEST_SUITE_P(
    Cases, TakeObjects,
    ::testing::Values(TTakeCase{"cut_inside_the_train", 9, 11, true, {"W1"}, {"W2"}, {}},
                      TTakeCase{"cut_beyond_the_train_end", 9, 12, true, {"W1", "W2"}, {}, WithinTrain},
                      TTakeCase{"copy_beyond_the_train_end", 7, 12, false, {"W1", "W2"}, {}, WithinTrain},
                      TTakeCase{"second_half_of_a_long_object", 8, 8, true, {"W2"}, {"W1"}, {}},
                      TTakeCase{"head_columns_raised_to_the_begin", 3, 8, true, {"W2"}, {"W1"}, {}},
                      TTakeCase{"only_head_columns", 2, 6, true, {"W1", "W2"}, {}, {}},
                      TTakeCase{"copy_whole_train", 7, 10, false, {"W1", "W2"}, {"W1", "W2"}, {}}),
    TCaseName());

TEST_F(TOpsFixture, TakeObjectsMessagesForMissingTrackOrTrain)
{
    AddTrain("08.00", {"W1"});
    Show();
    // Row 3 holds no train, which gives TrainError as an error box.
    EXPECT_FALSE(CutMarkedObjectsCommand(Ops, Pages, Select(7, 3, 8, 3)));
    EXPECT_EQ(BoxTexts(), QStringList({TrainError}));
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    // The showcase page has no track, so copy and paste both give TrackError.
    Activate("Vitrinenangabe");
    EXPECT_FALSE(CopyMarkedObjectsCommand(Ops, Pages, Select(7, 2, 8, 2)));
    EXPECT_FALSE(PasteObjectsCommand(Ops, Pages, Select(7, 2, 8, 2)));
    EXPECT_EQ(BoxTexts(), QStringList({TrainError, TrackError, TrackError}));
    EXPECT_INTACT((TCensus{1, 1, 0}));
}

TEST_F(TOpsFixture, PasteInsertsBeforeTheObjectAndKeepsTheClipboard)
{
    // Row 2 holds s 7-8, W1 9-10 and ">" 11; row 3 holds W2 7-8 and W3 9-10.
    TOVTrain *train = AddTrain("08.00", {"s", "W1", ">"});
    TOVTrain *other = AddTrain("09.00", {"W2", "W3"});
    Show();
    // Cutting W2 from the other train leaves 4 objects in trains and 1 in the clipboard.
    CutMarkedObjectsCommand(Ops, Pages, Select(7, 3, 8, 3)); // W2
    EXPECT_INTACT((TCensus{2, 4, 1}));
    // Onto the second half of the wagon in 9-10: before it.
    EXPECT_TRUE(PasteObjectsCommand(Ops, Pages, Select(10, 2, 10, 2)));
    EXPECT_EQ(Codes(*train), QStringList({"s", "W2", "W1", ">"}));
    // Right after the short end mark in column 13, and far after the end: appended.
    EXPECT_TRUE(PasteObjectsCommand(Ops, Pages, Select(14, 2, 14, 2)));
    EXPECT_TRUE(PasteObjectsCommand(Ops, Pages, Select(40, 2, 40, 2)));
    EXPECT_EQ(Codes(*train), QStringList({"s", "W2", "W1", ">", "W2", "W2"}));
    EXPECT_EQ(Codes(*other), QStringList({"W3"}));
    // Pasting copies, so the clipboard still holds its one W2 after three pastes.
    EXPECT_EQ(Codes(*Main->WaggonClipboard), QStringList({"W2"}));
    // Grid cell (9, 2) shows the markup of the pasted W2, now the second object, at column 9.
    EXPECT_EQ(Presenter->GridOf(*Track1)->CellText(9, 2), Presenter->ObjectMarkup(*train->Waggons[1]));
    EXPECT_INTACT((TCensus{2, 7, 1}));
}

TEST_F(TOpsFixture, PasteOntoTheTrainStore)
{
    AddTrain("08.00", {"W1", "W2"});
    AddTrain(*Main->DataSet.TrainStore(), "06.00", {"W3"});
    Show();
    // Copies W1 and W2 from row 2, columns 7-10.
    CopyMarkedObjectsCommand(Ops, Pages, Select(7, 2, 10, 2));
    Activate("Zugspeicher");
    // Pasting on the store train's row puts both objects before its W3.
    EXPECT_TRUE(PasteObjectsCommand(Ops, Pages, Select(7, 2, 7, 2)));
    EXPECT_EQ(Codes(*Main->DataSet.TrainStore()->Trains[0]), QStringList({"W1", "W2", "W3"}));
    // A store row without a train refuses.
    EXPECT_FALSE(PasteObjectsCommand(Ops, Pages, Select(7, 3, 7, 3)));
    EXPECT_EQ(BoxTexts(), QStringList({TrainError}));
    // A copy keeps the source, so objects grow from 3 to 5 with 2 left in the clipboard.
    EXPECT_INTACT((TCensus{2, 5, 2}));
}

// ------------------------------------------------------------------ mirror

TEST_F(TOpsFixture, MirrorReversesAndTurnsHeadsAndKeepsTheClipboard)
{
    TOVTrain *train = AddTrain("08.00", {"W9", "q", "WA", "WB", ">", "W9"});
    Show();
    // The clipboard object must still be the same pointer afterwards.
    Main->WaggonClipboard->Waggons.Append(std::make_unique<TOVWaggon>());
    TOVWaggon *kept = Main->WaggonClipboard->Waggons[0];
    // q in 9-10, A 11-12, B 13-14, > 15.
    MirrorObjectsCommand(Ops, Pages, Select(9, 2, 15, 2));
    // The stretch is reversed, "q" turns into "&lt;" and ">" into "r", while the wagons keep their
    // codes.
    EXPECT_EQ(Codes(*train), QStringList({"W9", "&lt;", "WB", "WA", "r", "W9"}));
    // The turned symbols change width, "&lt;" taking one column and "r" two, while the last W9
    // stays at column 16.
    EXPECT_EQ(Cols(*train), QList<int>({7, 9, 10, 12, 14, 16}));
    EXPECT_EQ(Main->WaggonClipboard->Waggons.Count(), 1);
    EXPECT_EQ(Main->WaggonClipboard->Waggons[0], kept);
    EXPECT_INTACT((TCensus{1, 6, 1}));

    // Mirroring the same columns again restores the original codes.
    MirrorObjectsCommand(Ops, Pages, Select(9, 2, 15, 2));
    EXPECT_EQ(Codes(*train), QStringList({"W9", "q", "WA", "WB", ">", "W9"}));
    EXPECT_INTACT((TCensus{1, 6, 1}));
}

// Objects before the mirror, First and Last the selected columns of row 2, Mirrored the codes
// expected afterwards.
struct TMirrorCase {
    const char *Name;
    QStringList Objects;
    int First;
    int Last;
    QStringList Mirrored;
};

void PrintTo(const TMirrorCase &Case, std::ostream *Out) { *Out << Case.Name; }

class Mirror : public TOpsFixture, public ::testing::WithParamInterface<TMirrorCase> { };

TEST_P(Mirror, Codes)
{
    const TMirrorCase &c = GetParam();
    TOVTrain *train = AddTrain("08.00", c.Objects);
    Show();
    MirrorObjectsCommand(Ops, Pages, Select(c.First, 2, c.Last, 2));
    EXPECT_EQ(Codes(*train), c.Mirrored);
    EXPECT_INTACT((TCensus{1, static_cast<int>(c.Objects.size()), 0}));
}

// "v" and "t" keep their codes. The umlaut marks keep theirs too, while W1 and W2 between them
// swap. Starting at column 10, the second half of W2, the stretch W2, W3 is reversed. A range past
// the train's end changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Mirror,
    ::testing::Values(TMirrorCase{"v_and_t", {"v", "W1", "t"}, 7, 10, {"v", "W1", "t"}},
                      TMirrorCase{"umlaut_marks", {"Ä", "W1", "W2", "Ü"}, 7, 12, {"Ä", "W2", "W1", "Ü"}},
                      // W2 in 9-10 is picked by its second half; the stretch goes back before the ">".
                      TMirrorCase{"starting_on_the_second_half_of_a_wagon",
                                  {"W1", "W2", "W3", ">", "W4"},
                                  10,
                                  12,
                                  {"W1", "W3", "W2", ">", "W4"}},
                      TMirrorCase{"beyond_the_end_changes_nothing", {"W1", "W2"}, 9, 20, {"W1", "W2"}}),
    TCaseName());

// ------------------------------------------------------------------ delete, insert

TEST_F(TOpsFixture, DeleteObjectsByFirstColumn)
{
    // s 7-8, W1 9-10, W2 11-12, ">" 13.
    TOVTrain *train = AddTrain("08.00", {"s", "W1", "W2", ">"});
    Show();
    // Column 10 is the second half of W1: only W2 (11) starts in 10..12.
    TGridSelection s = Select(10, 2, 12, 2);
    DeleteObjectCommand(Ops, Pages, s);
    EXPECT_EQ(Codes(*train), QStringList({"s", "W1", ">"}));
    // The end mark closes up behind W1 at column 11.
    EXPECT_EQ(Cols(*train), QList<int>({7, 9, 11}));
    // Not from the head columns nor on the section row.
    s = Select(5, 2, 12, 2);
    DeleteObjectCommand(Ops, Pages, s);
    EXPECT_EQ(train->Waggons.Count(), 3);
    // A row without a train: nothing.
    DeleteObjectCommand(Ops, Pages, Select(7, 5, 12, 5));
    // A row without a train is passed over silently, unlike the arrow commands below.
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_INTACT((TCensus{1, 3, 0}));
}

TEST_F(TOpsFixture, InsertedWagonGoesAgainWhenItsDialogIsCancelled)
{
    // W1 7-8, W2 9-10, W4 11-12.
    TOVTrain *train = AddTrain("08.00", {"W1", "W2", "W4"});
    Show();
    QList<QPoint> opened;
    // The editor is called with row, then column; returning false cancels the insert.
    const TCellEditor cancel = [&](int row, int col) {
        opened << QPoint(col, row);
        return false;
    };
    // A wide selection must not cost the wagons behind the new one.
    EXPECT_TRUE(InsertWaggonCommand(Ops, Pages, Select(9, 2, 14, 2), cancel));
    // The editor opened once, at the inserted wagon's cell (9, 2).
    EXPECT_EQ(opened, QList<QPoint>({QPoint(9, 2)}));
    EXPECT_EQ(Codes(*train), QStringList({"W1", "W2", "W4"}));
    EXPECT_EQ(Cols(*train), QList<int>({7, 9, 11}));
    EXPECT_INTACT((TCensus{1, 3, 0}));

    const TCellEditor confirm = [&](int row, int col) {
        // The new wagon is found by its column and completed with class 3, which gives the code
        // W3.
        TOVWaggon *object = train->WaggonAtColumn(col);
        EXPECT_EQ(row, 2);
        object->Type = QStringLiteral("3");
        object->IsNew = false;
        return true;
    };
    EXPECT_TRUE(InsertWaggonCommand(Ops, Pages, Select(9, 2, 9, 2), confirm));
    // The completed wagon stays in front of W2, the object that was at column 9.
    EXPECT_EQ(Codes(*train), QStringList({"W1", "W3", "W2", "W4"}));
    EXPECT_INTACT((TCensus{1, 4, 0}));
}

TEST_F(TOpsFixture, InsertAfterTheLastObjectOpensTheNewOne)
{
    TOVTrain *train = AddTrain("08.00", {"W1", "W2"});
    Show();
    QPoint opened;
    // Column 10 is W2's second half, so the new head is appended after the last object.
    EXPECT_TRUE(InsertTrainCommand(Ops, Pages, Select(10, 2, 10, 2), [&](int row, int col) {
        opened = QPoint(col, row);
        return true;
    }));
    EXPECT_EQ(Codes(*train), QStringList({"W1", "W2", "s"}));
    const TOVWaggon *head = train->Waggons[2];
    // The editor opens at the new head's own column.
    EXPECT_EQ(opened, QPoint(head->GridCol, 2));
    EXPECT_FALSE(head->IsWaggon);
    EXPECT_TRUE(head->IsNew);
    // A new head takes two columns.
    EXPECT_EQ(head->Length, 2);
    EXPECT_EQ(head->No, "");
    EXPECT_INTACT((TCensus{1, 3, 0}));
}

TEST_F(TOpsFixture, ArrowsIntoEveryRowAndColumnConditions)
{
    TOVTrain *first = AddTrain("08.00", {"W1", "W2"});
    TOVTrain *second = AddTrain("09.00", {"W3"});
    Show();
    // The arrow-left command reaches each selected row, rows 2 and 3, from column 6.
    InsertArrowLeftCommand(Ops, Pages, Select(6, 2, 6, 3));
    EXPECT_EQ(Codes(*first), QStringList({"&lt;", "W1", "W2"}));
    // The start object is the train's last one: the arrow goes behind it.
    EXPECT_EQ(Codes(*second), QStringList({"W3", "&lt;"}));
    // The arrow takes a single column.
    EXPECT_EQ(first->Waggons[0]->Length, 1);
    // Arrow right needs a column right of 6.
    InsertArrowRightCommand(Ops, Pages, Select(6, 2, 6, 3));
    // Column 6 is refused for arrow right, and nothing is added.
    EXPECT_EQ(first->Waggons.Count(), 3);
    // After the arrow at 7, W1 takes 8-9, so column 8 inserts ">" before W1.
    InsertArrowRightCommand(Ops, Pages, Select(8, 2, 8, 2));
    EXPECT_EQ(Codes(*first), QStringList({"&lt;", ">", "W1", "W2"}));
    // Head needs a column right of 6, a wagon right of 5.
    EXPECT_FALSE(InsertTrainCommand(Ops, Pages, Select(6, 2, 6, 2), {}));
    EXPECT_FALSE(InsertWaggonCommand(Ops, Pages, Select(5, 2, 5, 2), {}));
    // A row without a train.
    InsertArrowLeftCommand(Ops, Pages, Select(7, 4, 7, 4));
    // Only the row without a train gave a box.
    EXPECT_EQ(BoxTexts(), QStringList({TrainError}));
    EXPECT_INTACT((TCensus{2, 6, 0}));
}

// ------------------------------------------------------------------ align

struct TAlignCase {
    const char *Name;
    // Matching ignores case, as "c", "b" and "x" show.
    QString Letter;
    int Column; // the clicked column
    int Answer; // mbYes / mbNo for the question, 0 when none is expected
    // What AlignTrain returns: the new begin, or 0 when nothing was aligned.
    int Result;
    int Begin;       // TrainBeginIndex afterwards
    QString Message; // the box shown, if any
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TAlignCase &Case, std::ostream *Out) { *Out << Case.Name; }

class AlignTrain : public TOpsFixture, public ::testing::WithParamInterface<TAlignCase> { };

// Reference " A   B   C   D   E   F": A in column 8, B in 12, C in 16.
// The train begins at 9: s 9-10, W1 11-12, W2 13-14.
TEST_P(AlignTrain, ByLetter)
{
    const TAlignCase &c = GetParam();
    TOVTrain *train = AddTrain("08.00", {"s", "W1", "W2"}, 9);
    Show();
    // "X" in row 1, column 6, the first section column, lets the "x" case find its letter there.
    Grid()->SetCellText(6, 1, QStringLiteral("X"));
    // Only cases that expect the question queue an answer.
    if (c.Answer)
        Boxes.QueueAnswer(static_cast<TMsgButton>(c.Answer));
    EXPECT_EQ(Ops.AlignTrain(Pages, 2, c.Letter, c.Column), c.Result);
    EXPECT_EQ(train->TrainBeginIndex, c.Begin);
    EXPECT_EQ(BoxTexts(), c.Message.isEmpty() ? QStringList() : QStringList({c.Message}));
    EXPECT_INTACT((TCensus{1, 3, 0}));
}

// "c" matches C at 16, so clicking s at 9 puts s at 17. B at 12 with W2 clicked at 13 is already
// aligned, begin 9. Column 12 is W1's second half: W1 goes to 17, the train to 15. Column 3 is
// raised to s, which goes to 13. A at 8 would need begin 5, left of 7: the question follows, Yes
// gives 7, No keeps 9. An unknown letter asks too. The first section column, column 30 without an
// object and a blank letter give 0 and keep 9.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlignTrain,
    ::testing::Values(
        // The start object then begins one column right of the letter.
        TAlignCase{"first_object_to_C", "c", 9, 0, 17, 17, {}}, TAlignCase{"second_wagon_to_B", "B", 13, 0, 9, 9, {}},
        TAlignCase{"second_half_of_a_wagon", "C", 12, 0, 15, 15, {}},
        TAlignCase{"head_column_raised_to_the_begin", "B", 3, 0, 13, 13, {}},
        TAlignCase{"not_enough_room_put_at_start", "A", 13, mbYes, 7, 7, Outside},
        TAlignCase{"not_enough_room_kept", "A", 13, mbNo, 9, 9, Outside},
        TAlignCase{"letter_not_in_the_section_row", "q", 9, mbYes, 7, 7, Outside},
        TAlignCase{"letter_in_the_first_section_column", "x", 9, 0, 0, 9, "Objekt kann nicht ausgerichtet werden"},
        TAlignCase{"no_object_at_the_column", "C", 30, 0, 0, 9, "Fehler beim Ermitteln des Objekts."},
        TAlignCase{"blank_letter", "  ", 9, 0, 0, 9, {}}),
    TCaseName());

TEST_F(TOpsFixture, AdjustTrainAlignsTheSelectedRowsAndSelectsFromTheNewBegin)
{
    TOVTrain *first = AddTrain("08.00", {"W1", "W2"});
    TOVTrain *second = AddTrain("09.00", {"W1"});
    TOVTrain *third = AddTrain("10.00", {"W1"});
    Show();
    TGridSelection s = Select(7, 2, 8, 4);
    // Rows 2 and 4 are selected in columns 7-8, and row 3 is not.
    Grid()->SetSelection({QRect(7, 2, 2, 1), QRect(7, 4, 2, 1)});
    // "b" means B at column 12.
    Boxes.QueueInput(QStringLiteral("b"));
    AdjustTrainCommand(Ops, Pages, s);
    EXPECT_EQ(Boxes.InputsShown[0].Caption, "Objekt(e) ausrichten");
    EXPECT_EQ(Boxes.InputsShown[0].Prompt, "Ausrichtung nach Buchstabe:");
    // The object at column 7 of each selected row now begins at 13, while row 3 keeps 7.
    EXPECT_EQ(first->TrainBeginIndex, 13);
    EXPECT_EQ(second->TrainBeginIndex, 7);
    EXPECT_EQ(third->TrainBeginIndex, 13);
    // The selection is rebuilt from the new begin 13, keeping its width of two columns, across
    // rows 2-4.
    EXPECT_EQ(Grid()->Selection(), QList<QRect>({QRect(QPoint(13, 2), QPoint(14, 4))}));
    // Cancelled: nothing.
    AdjustTrainCommand(Ops, Pages, s);
    EXPECT_EQ(first->TrainBeginIndex, 13);
    EXPECT_INTACT((TCensus{3, 4, 0}));
}

// ------------------------------------------------------------------ several wagons

class TScriptedWagonDialog : public TWagonRangeDialog {
public:
    // Each setter records what the command passes in, and Execute answers with Ok. Destination
    // returns Typed, and ChosenWidth picks the last width variant offered, or none if none was
    // offered.
    void SetDestination(const QString &destination) override { Preset = destination; }
    void SetWidthVariants(const QList<TOVDiffWaggonWidth> &variants, int) override { Variants = variants; }
    void SetSeveralWagonsMode(bool several) override { Modes << several; }
    bool Execute() override { return Ok; }
    QString Destination() const override { return Typed; }
    std::optional<TOVDiffWaggonWidth> ChosenWidth() const override
    {
        return Variants.isEmpty() ? std::nullopt : std::optional(Variants.last());
    }

    bool Ok = true;
    QString Typed;
    QString Preset;
    QList<TOVDiffWaggonWidth> Variants;
    // One entry per SetSeveralWagonsMode call, in call order.
    QList<bool> Modes;
};

TEST_F(TOpsFixture, EditWagonRangeSetsDestinationAndWidth)
{
    // s 7-8, W1 9-10, W2 11-12, W2 13-14; only the middle W2 already has a destination.
    TOVTrain *train = AddTrain("08.00", {"s", "W1", "W2", "W2"});
    train->Waggons[2]->DiffDest = QStringLiteral("Basel");
    Show();
    TScriptedWagonDialog dialog;
    dialog.Typed = QStringLiteral("Zürich HB ");
    // Columns 9-12 cover W1 and the first W2, at indexes 1 and 2. The command returns 1 when it
    // changed them.
    EXPECT_EQ(EditMarkedWaggonsCommand(Ops, Pages, Select(9, 2, 12, 2), &dialog), 1);
    // The dialog is preset with the destination already held in the range.
    EXPECT_EQ(dialog.Preset, "Basel");
    // Several-wagons mode is switched on for the dialog and off again afterwards.
    EXPECT_EQ(dialog.Modes, QList<bool>({true, false}));
    ASSERT_FALSE(dialog.Variants.isEmpty());
    for (int i : {1, 2}) {
        // The destination is stored as typed, trailing blank included, with the chosen variant's
        // index and width.
        EXPECT_EQ(train->Waggons[i]->DiffDest, "Zürich HB ");
        EXPECT_EQ(train->Waggons[i]->DiffWidthIndex, dialog.Variants.last().Index);
        EXPECT_EQ(train->Waggons[i]->LongWidth, dialog.Variants.last().Width);
    }
    // The second W2 at 13-14 lies outside the range.
    EXPECT_EQ(train->Waggons[3]->DiffDest, "");

    // Cancelled, on a head symbol, or without the dialog: nothing changes.
    dialog.Ok = false;
    dialog.Typed = QStringLiteral("Chur");
    EXPECT_EQ(EditMarkedWaggonsCommand(Ops, Pages, Select(9, 2, 12, 2), &dialog), 0);
    // Even a cancelled dialog has the mode switched off again.
    EXPECT_EQ(dialog.Modes.last(), false);
    dialog.Ok = true;
    // A range starting on the head s at 7 changes nothing.
    EXPECT_EQ(EditMarkedWaggonsCommand(Ops, Pages, Select(7, 2, 12, 2), &dialog), 0);
    EXPECT_EQ(EditMarkedWaggonsCommand(Ops, Pages, Select(9, 2, 12, 2), nullptr), 0);
    // Only the call without a dialog shows a box.
    EXPECT_EQ(BoxTexts(), QStringList({"Fehler beim Erstellen der Maske."}));
    EXPECT_EQ(train->Waggons[1]->DiffDest, "Zürich HB ");
    EXPECT_INTACT((TCensus{1, 4, 0}));
}

TEST_F(TOpsFixture, DestinationOfRange)
{
    // W1 7-8, W2 9-10, W3 11-12.
    TOVTrain *train = AddTrain("08.00", {"W1", "W2", "W3"});
    Show();
    // Columns 9-11 pick W2 and W3, and the destination is stored with its leading blank.
    EXPECT_EQ(SetDestinationOfRangeCommand(Ops, Pages, Select(9, 2, 11, 2), [] { return QStringLiteral(" Chur"); }), 1);
    EXPECT_EQ(train->Waggons[0]->DiffDest, "");
    EXPECT_EQ(train->Waggons[1]->DiffDest, " Chur");
    EXPECT_EQ(train->Waggons[2]->DiffDest, " Chur");
    // A blank destination returns 0 and changes nothing, even over the whole train.
    EXPECT_EQ(SetDestinationOfRangeCommand(Ops, Pages, Select(7, 2, 11, 2), [] { return QStringLiteral("  "); }), 0);
    EXPECT_EQ(train->Waggons[0]->DiffDest, "");
    EXPECT_INTACT((TCensus{1, 3, 0}));
}

// ------------------------------------------------------------------ tracks, texts

TEST_F(TOpsFixture, DeleteEmptyTracksKeepsStoreShowcaseAndTracksWithTrains)
{
    AddTrain("08.00", {"W1"});
    // Gleis 9 and Gleis 10 hold no train.
    AddTrack(QStringLiteral("Gleis 9"));
    AddTrack(QStringLiteral("Gleis 10"));
    AddTrain(*AddTrack(QStringLiteral("Gleis 11")), "09.00", {"W2"});
    Show(QStringLiteral("Gleis 11"));
    EXPECT_TRUE(Ops.DeleteEmptyTracks(Pages));
    // The tracks with trains stay, and so do the showcase and store pages, although the store
    // holds no train.
    EXPECT_EQ(Captions(), QStringList({"Gleis 1", "Gleis 11", "Vitrinenangabe", "Zugspeicher"}));
    EXPECT_EQ(Track("Gleis 9"), nullptr);
    EXPECT_NE(Main->DataSet.TrainStore(), nullptr);
    // The first page becomes active, although Gleis 11 was active before.
    EXPECT_EQ(Pages.ActivePage(), 0);
    EXPECT_INTACT((TCensus{2, 2, 0}));
}

struct TTextCase {
    const char *Name;
    QString Text;
    bool Valid;
};

void PrintTo(const TTextCase &Case, std::ostream *Out) { *Out << Case.Name; }

class FileText : public ::testing::TestWithParam<TTextCase> { };

TEST_P(FileText, Characters)
{
    // IsValidFileText is static and needs no fixture.
    EXPECT_EQ(TTrackOperations::IsValidFileText(GetParam().Text), GetParam().Valid);
}

// Letters including umlauts and ß, digits, blanks, points, hyphens, brackets and underscores pass,
// as does empty text. A slash, a colon or another accented letter fails.
INSTANTIATE_TEST_SUITE_P(Cases, FileText,
                         ::testing::Values(TTextCase{"umlauts_blanks_points_digits", "Göttingen Süd-Ost (Bf.) 1_2 ß9",
                                                     true},
                                           TTextCase{"empty", "", true}, TTextCase{"slash", "Halle/Saale", false},
                                           TTextCase{"colon", "C:", false}, TTextCase{"accent", "Genève", false}),
                         TCaseName());

TEST(RowIsSelected, DisjointCellsAndNoGrid)
{
    TGridModel grid;
    grid.SetColCount(20);
    grid.SetRowCount(8);
    grid.SetSelection({QRect(7, 2, 1, 1), QRect(9, 5, 2, 2)});
    EXPECT_TRUE(TTrackOperations::RowIsSelected(&grid, 2));
    EXPECT_FALSE(TTrackOperations::RowIsSelected(&grid, 3));
    // QRect(9, 5, 2, 2) spans rows 5 and 6, so row 6 counts as selected although no rectangle
    // starts there. Row 3 lies in no rectangle, and a null grid has no selected row.
    EXPECT_TRUE(TTrackOperations::RowIsSelected(&grid, 6));
    EXPECT_FALSE(TTrackOperations::RowIsSelected(nullptr, 2));
}

// MaxAnno is the widest remark and Requested a width asked for, or -1 for none. Marker is the x
// position expected back.
struct TMarkerCase {
    const char *Name;
    int MaxAnno;
    int Requested;
    int Marker;
    TLengthMarkers::TPen Pen;
    QString Warning;
};

void PrintTo(const TMarkerCase &Case, std::ostream *Out) { *Out << Case.Name; }

class AnnoMarkers : public TOpsFixture, public ::testing::WithParamInterface<TMarkerCase> { };

// Field at x 10: inner limit 221, outer 406.
TEST_P(AnnoMarkers, PenAndWarning)
{
    // The remarks field begins at x 10, the second argument, and the marker counts from there.
    const TMarkerCase &c = GetParam();
    Show();
    Track1->MaxAnnoWidth = c.MaxAnno;
    const std::optional<TLengthMarkers> m = Ops.SetAnnoMarkers(Pages, 10, c.Requested);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->InnerLimit, 221);
    EXPECT_EQ(m->OuterLimit, 406);
    EXPECT_EQ(m->Marker, c.Marker);
    // The track stores the marker relative to the field start, Marker minus 10.
    EXPECT_EQ(Track1->AnnoWidthMark, c.Marker - 10);
    EXPECT_EQ(m->Pen, c.Pen);
    EXPECT_EQ(m->WarningText, c.Warning);
}

// The marker lands at 10 plus the larger of the remarks width and the request. 160 is inside the
// inner limit 221 and green. 310 lies between the inner limit and the outer 406 and is yellow. 460
// and 410 lie beyond 406 and are red. A request of 100 under remarks of 300 still gives 310.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnnoMarkers,
    ::testing::Values(TMarkerCase{"short_remarks", 150, -1, 160, TLengthMarkers::Green, {}},
                      TMarkerCase{"remarks_narrow_the_direction", 300, -1, 310, TLengthMarkers::Yellow,
                                  "!!! Spalte \"Richtung\" wird verkleinert. Bitte prüfen !!!"},
                      TMarkerCase{"remarks_cut", 450, -1, 460, TLengthMarkers::Red,
                                  "!!! Achtung! Text wird auf dem Ausdruck abgeschnitten !!!"},
                      TMarkerCase{"request_wider_than_the_remarks", 150, 400, 410, TLengthMarkers::Red,
                                  "!!! Achtung! Text wird auf dem Ausdruck abgeschnitten !!!"},
                      TMarkerCase{"request_narrower_than_the_remarks", 300, 100, 310, TLengthMarkers::Yellow,
                                  "!!! Spalte \"Richtung\" wird verkleinert. Bitte prüfen !!!"}),
    TCaseName());

TEST_F(TOpsFixture, DestMarkerLimitFollowsTheRemarks)
{
    Show();
    // The destination column needs 250.
    Track1->MaxDestWidth = 250;
    // The wider the remarks, the less room is left: outer limit 396 for 100, 308 for 300, 211 for
    // 450.
    for (const auto &[anno, limit] : {std::pair{100, 396}, std::pair{300, 308}, std::pair{450, 211}}) {
        Track1->MaxAnnoWidth = anno;
        const std::optional<TLengthMarkers> m = Ops.SetDestMarkers(Pages, 0);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->OuterLimit, limit) << anno;
        // Red only when the limit falls below the destination width 250, as for remarks of 450.
        EXPECT_EQ(m->Pen, limit < 250 ? TLengthMarkers::Red : TLengthMarkers::Green) << anno;
    }
    Activate("Vitrinenangabe");
    // The showcase page has no track, so no markers come back and an error box is shown.
    EXPECT_FALSE(Ops.SetDestMarkers(Pages, 0));
    EXPECT_EQ(BoxTexts(), QStringList({"Fehler beim Setzen der Längenmarkierungen (OV-0054)!"}));
}

} // namespace
