// The main window's decisions without a window: pop-up enabling per clicked
// cell, selection by mouse and keyboard, the cell editor dispatch, and the
// view commands on a page control of models.
#include "gridfixture.h"

#include "grid/commandstate.h"
#include "grid/selectionrules.h"
#include "grid/viewcommands.h"

namespace {

using CommandState::TCellEditor;
using SelectionRules::TArrow;

// Builds a QString set from Latin-1 literals, so the expected menu entries can be written as plain
// lists and combined with + and -.
QSet<QString> Names(std::initializer_list<const char *> names)
{
    QSet<QString> set;
    for (const char *name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

// Entries a click on a train row's head cells enables; the cases below add to or subtract from
// this set instead of restating it.
const QSet<QString> HeadEntries =
    Names({"InsertBlankLine", "SetBannerToTrack", "DeleteTrain", "CopyTrain", "MoveTrain", "CopyTrainDirectly",
           "MoveTrainDirectly", "MoveTrainUpMultiple", "MoveTrainDownMultiple", "AdjustTrain"});
// Set for clicks in the object area: every head entry plus the object commands. Any object cell
// therefore also enables the train entries.
const QSet<QString> ObjectEntries = HeadEntries
    + Names({"CutMarkedObjects", "CopyMarkedObjects", "PasteObjects", "MirrorObjects", "EditObject", "MoveObjectsLeft",
             "MoveObjectsRight", "MoveObjectsLeftMultiple", "MoveObjectsRightMultiple", "DeleteObject", "InsertTrain",
             "InsertWaggon", "InsertArrowLeft", "InsertArrowRight"});

// Track "Gleis 1" with two trains: a locomotive (columns 7-8), two wagons
// (9-10, 11-12) and a direction mark (13); and an empty train.
class CommandRules : public TGridFixture {
protected:
    // Builds the track described above. It then builds the tabs with BuildAllTabs(Pages, 2) and
    // activates page 0, the tab of "Gleis 1", so the view commands act on this track.
    void SetUp() override
    {
        Track = AddTrack("Gleis 1");
        First = AddTrain(*Track);
        First->No = "2023";
        First->Time = "08.15";
        // Objects get indices 0 to 3 in order: the locomotive "s", the two wagons and the mark
        // ">". Only the wagons, at indices 1 and 2, get numbers.
        AddObjects(*First, {"s", "W1", "W2", ">"});
        First->Waggons[1]->No = "11";
        First->Waggons[2]->No = "12";
        // The second train gets no objects, so row 3 is a train row without objects.
        Second = AddTrain(*Track);
        Presenter->BuildAllTabs(Pages, 2);
        Pages.SetActivePage(0);
        Grid = Presenter->GridOf(*Track);
        // Every test here dereferences Grid, so a missing model stops the test at this point.
        ASSERT_NE(Grid, nullptr);
    }

    // Mimics a click: MouseDown moves the selection first, and CellClicked then reads that
    // selection, so the menu state reflects the cell just clicked.
    CommandState::TCellMenuState Click(int col, int row)
    {
        SelectionRules::MouseDown(Sel, col, row);
        return CommandState::CellClicked(*Grid, col, row, Sel);
    }

    TOVTrack *Track = nullptr;
    TOVTrain *First = nullptr;
    TOVTrain *Second = nullptr;
    TGridModel *Grid = nullptr;
    TGridSelection Sel;
    // Declared after Sel, which it takes by reference, so Sel is built before it.
    TViewCommands Commands{*Main, *Presenter, Pages, Sel};
};

TEST_F(CommandRules, PopupEnablingPerClickedCell)
{
    const QSet<QString> editEntries = HeadEntries + Names({"EditObject"});
    const QSet<QString> textEntries = editEntries + Names({"CutCellText", "CopyCellText", "PasteCellText"});
    // Enabled must match exactly, so an extra entry fails as well as a missing one. TextBound is
    // nullopt where the click sets no text binding, otherwise whether the cut/copy/paste text
    // commands are bound.
    const struct {
        const char *Cell;
        int Col, Row;
        QSet<QString> Enabled;
        std::optional<bool> TextBound;
    } cases[] = {
        {"header row", 3, 0, {}, std::nullopt},
        {"section row", 9, 1, {}, std::nullopt},
        {"entry column", 0, 2, HeadEntries, std::nullopt},
        {"time", 1, 2, editEntries, std::nullopt},
        {"train number", 2, 2, editEntries, std::nullopt},
        {"remarks", 3, 2, textEntries, true},
        {"column 4", 4, 2, {}, std::nullopt},
        {"destination", 5, 2, textEntries, true},
        {"locomotive", 7, 2, ObjectEntries, false},
        {"wagon", 9, 2, ObjectEntries + Names({"EditMarkedWaggons", "MirrorWaggon"}), false},
        {"second cell of a wagon", 12, 2, ObjectEntries + Names({"EditMarkedWaggons", "MirrorWaggon"}), false},
        {"direction mark", 13, 2, ObjectEntries, false},
        {"past the train's end", 40, 2, ObjectEntries, false},
        {"train without objects", 9, 3, ObjectEntries, false},
    };
    // Columns 7 to 13 are the first train's objects. Column 12 is the second half of the wagon at
    // 11-12 and must act like that wagon. Column 40 lies past the train's end and row 3 is the
    // empty train, yet both still enable the object entries.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Cell);
        // Each case clicks anew, so MouseDown replaces the selection left by the previous case.
        const CommandState::TCellMenuState state = Click(c.Col, c.Row);
        EXPECT_EQ(state.Enabled, c.Enabled);
        EXPECT_EQ(state.TextCommandsBound, c.TextBound);
    }
}

TEST_F(CommandRules, AlignmentSubmenuFollowsTheSelectedRows)
{
    // A click starts the selection; the rows differ until the mouse is released.
    Sel.SelRowTo = 3;
    // SelRowTo is 3 while the click anchors row 2, so the rows differ. The submenu is then
    // reported as disabled (false), not as undecided.
    EXPECT_EQ(Click(9, 2).AlignmentMenuEnabled, false);
    // The release on row 2 makes the selection cover one row, which enables the submenu below.
    SelectionRules::MouseUp(Sel, 9, 2, false);
    First->TrainAlignment = 1;
    CommandState::TCellMenuState state = CommandState::CellClicked(*Grid, 9, 2, Sel);
    EXPECT_EQ(state.AlignmentMenuEnabled, true);
    // With TrainAlignment 1 the left-end entry is not checked.
    EXPECT_FALSE(state.LeftEndChecked);
    // MarkTrainEnd(-1) sets the first train's alignment to -1. The next CellClicked then reports
    // the left end as checked.
    EXPECT_TRUE(Commands.MarkTrainEnd(-1));
    EXPECT_EQ(First->TrainAlignment, -1);
    EXPECT_TRUE(CommandState::CellClicked(*Grid, 9, 2, Sel).LeftEndChecked);
    // Rows 0 and 1 decide nothing about the submenu.
    EXPECT_FALSE(Click(9, 1).AlignmentMenuEnabled.has_value());
}

TEST_F(CommandRules, CtrlRightClickOffersTheTrainEntriesOnly)
{
    // Ctrl+right-click needs no cell: the head entries without InsertBlankLine and
    // SetBannerToTrack.
    EXPECT_EQ(CommandState::TrainEntriesOnly().Enabled, HeadEntries - Names({"InsertBlankLine", "SetBannerToTrack"}));
}

TEST_F(CommandRules, TabPopupOnTrackStoreAndShowcase)
{
    using CommandState::TabPopup;
    // The showcase page has no track (nullptr) and cannot be renamed.
    EXPECT_FALSE(TabPopup("Vitrinenangabe", nullptr).RenameEnabled);
    EXPECT_FALSE(TabPopup("Zugspeicher", Main->DataSet.TrainStore()).RenameEnabled);
    // The train store can be neither renamed nor deleted from its tab.
    EXPECT_FALSE(TabPopup("Zugspeicher", Main->DataSet.TrainStore()).DeleteEnabled);
    EXPECT_TRUE(TabPopup("Gleis 1", Track).RenameEnabled);
    // A track with trains can be renamed but not deleted; an empty track added next can be
    // deleted.
    EXPECT_FALSE(TabPopup("Gleis 1", Track).DeleteEnabled);
    TOVTrack *empty = AddTrack("Gleis 2");
    EXPECT_TRUE(TabPopup("Gleis 2", empty).DeleteEnabled);
    // The track entries are off on the showcase page but on for the train store.
    EXPECT_FALSE(CommandState::TrackEntriesEnabled("Vitrinenangabe"));
    EXPECT_TRUE(CommandState::TrackEntriesEnabled("Zugspeicher"));
}

TEST_F(CommandRules, CellEditorDispatch)
{
    // EditedCol is the column the editor target reports. For the locomotive and the wagon it is
    // the object's first cell (8 gives 7, 10 gives 9), while remarks and destination keep the
    // clicked column (4, 6). Track rows 1 and 9 open nothing. On the "Vitrinenangabe" caption, row
    // 5 edits the order number, row 13 the format and row 10 nothing.
    const struct {
        const char *Caption;
        int Col, Row;
        TCellEditor Editor;
        int EditedCol;
    } cases[] = {
        {"Gleis 1", 0, 2, TCellEditor::None, 0},         {"Gleis 1", 1, 2, TCellEditor::Time, 1},
        {"Gleis 1", 2, 2, TCellEditor::TrainNumber, 2},  {"Gleis 1", 3, 2, TCellEditor::Remarks, 3},
        {"Gleis 1", 4, 2, TCellEditor::Remarks, 4},      {"Gleis 1", 5, 2, TCellEditor::Destination, 5},
        {"Gleis 1", 6, 2, TCellEditor::Destination, 6},  {"Gleis 1", 8, 2, TCellEditor::LocoSymbol, 7},
        {"Gleis 1", 10, 2, TCellEditor::Waggon, 9},      {"Gleis 1", 13, 2, TCellEditor::None, 13},
        {"Gleis 1", 20, 2, TCellEditor::None, 20},       {"Gleis 1", 1, 1, TCellEditor::None, 1},
        {"Gleis 1", 1, 9, TCellEditor::None, 1},         {"Vitrinenangabe", 1, 5, TCellEditor::OrderNumber, 1},
        {"Vitrinenangabe", 1, 10, TCellEditor::None, 1}, {"Vitrinenangabe", 1, 13, TCellEditor::ShowcaseFormat, 1},
    };
    for (const auto &c : cases) {
        // The trace names caption and cell, so a failure points to one of the sixteen cases.
        SCOPED_TRACE(std::string(c.Caption) + " " + std::to_string(c.Col) + "/" + std::to_string(c.Row));
        const CommandState::TCellEditorTarget target = CommandState::CellEditor(c.Caption, *Grid, c.Col, c.Row);
        EXPECT_EQ(target.Editor, c.Editor);
        EXPECT_EQ(target.Col, c.EditedCol);
    }
}

TEST_F(CommandRules, PositionTexts)
{
    // The column shows plus one and the row minus one: column 7, row 2 gives "8/1".
    EXPECT_EQ(SelectionRules::PositionText(7, 2), "8/1");
    EXPECT_EQ(SelectionRules::PositionText(8, 1), "9/0");
    // The header row, where a rebuilt grid's current cell lies.
    EXPECT_EQ(SelectionRules::PositionText(0, 0), "-/-");
    EXPECT_EQ(SelectionRules::MousePositionText(*Grid, 0, 0), "-/-");
    // Negative coordinates, as for a mouse outside the grid, also give "-/-".
    EXPECT_EQ(SelectionRules::MousePositionText(*Grid, -1, -1), "-/-");
    // Column 9, row 2 is the first wagon's base cell: 9 + 1 and 2 - 1 give "10/1".
    EXPECT_EQ(SelectionRules::MousePositionText(*Grid, 9, 2), "10/1");
    // The second cell of a wagon names the wagon's first cell.
    EXPECT_EQ(SelectionRules::MousePositionText(*Grid, 10, 2), "10/1");
}

TEST_F(CommandRules, MouseDragMakesANormalisedRectangle)
{
    // A drag from (12,3) up-left to (9,2). Rect puts the smaller corner first, so the result
    // equals a drag the other way.
    SelectionRules::MouseDown(Sel, 12, 3);
    EXPECT_TRUE(SelectionRules::MouseUp(Sel, 9, 2, false));
    EXPECT_EQ(SelectionRules::Rect(Sel), QRect(QPoint(9, 2), QPoint(12, 3)));
    // A drag over several cells marks a range and leaves a redraw pending.
    EXPECT_TRUE(Sel.RangeSelected);
    EXPECT_TRUE(Sel.RedrawPending);
    // The next release redraws once more and clears the flag.
    SelectionRules::MouseDown(Sel, 9, 2);
    // A release on one cell returns true while a redraw is pending and clears the flag. A further
    // release with nothing pending returns false.
    EXPECT_TRUE(SelectionRules::MouseUp(Sel, 9, 2, false));
    EXPECT_FALSE(Sel.RedrawPending);
    EXPECT_FALSE(SelectionRules::MouseUp(Sel, 10, 2, false));
}

TEST_F(CommandRules, ShiftClickSpansFromTheAnchorToTheClickedCell)
{
    SelectionRules::MouseDown(Sel, 9, 3);
    SelectionRules::MouseUp(Sel, 9, 3, false);
    // Shift fixes the anchor at (9,3); the click with the extend flag then spans to row 5 in the
    // same column.
    SelectionRules::ShiftDown(Sel);
    SelectionRules::MouseDown(Sel, 9, 5, true);
    SelectionRules::MouseUp(Sel, 9, 5, false);
    EXPECT_EQ(SelectionRules::Rect(Sel), QRect(QPoint(9, 3), QPoint(9, 5)));
    // Upwards from the anchor as well, without the Shift key's own event.
    SelectionRules::MouseDown(Sel, 11, 4);
    SelectionRules::MouseUp(Sel, 11, 4, false);
    // The extend flag alone, without ShiftDown, spans from the last click (11,4) to (9,2), and the
    // cursor follows the clicked row.
    SelectionRules::MouseDown(Sel, 9, 2, true);
    SelectionRules::MouseUp(Sel, 9, 2, false);
    EXPECT_EQ(SelectionRules::Rect(Sel), QRect(QPoint(9, 2), QPoint(11, 4)));
    EXPECT_EQ(Sel.CursorRow, 2);
}

TEST_F(CommandRules, CtrlReleaseWidensTheRowsOnly)
{
    SelectionRules::MouseDown(Sel, 9, 3);
    SelectionRules::MouseUp(Sel, 10, 3, false);
    // A ctrl release on (20,2) after selecting columns 9-10 on row 3 stretches the rows to 2 but
    // keeps columns 9-10; column 20 has no effect.
    SelectionRules::MouseUp(Sel, 20, 2, true);
    EXPECT_EQ(SelectionRules::Rect(Sel), QRect(QPoint(9, 2), QPoint(10, 3)));
}

TEST_F(CommandRules, ArrowKeysStepOverMergedCells)
{
    SelectionRules::MouseDown(Sel, 7, 2);
    // From the locomotive (columns 7-8), Right jumps to 9, the wagon's base column, and the
    // selection shrinks to that one cell.
    SelectionRules::ArrowKey(Sel, *Grid, TArrow::Right, false);
    EXPECT_EQ(Sel.CursorCol, 9);
    EXPECT_EQ(SelectionRules::Rect(Sel), QRect(9, 2, 1, 1));
    SelectionRules::ArrowKey(Sel, *Grid, TArrow::Left, false);
    EXPECT_EQ(Sel.CursorCol, 7);
    // The destination spans columns 5 and 6.
    SelectionRules::ArrowKey(Sel, *Grid, TArrow::Left, false);
    // Left from the locomotive's base 7 lands on 5, the destination's base column.
    EXPECT_EQ(Sel.CursorCol, 5);
    SelectionRules::ArrowKey(Sel, *Grid, TArrow::Down, false);
    SelectionRules::ArrowKey(Sel, *Grid, TArrow::Down, false);
    // Two presses from row 2 would reach row 4, but the grid ends at row 3, so the cursor stops
    // there.
    EXPECT_EQ(Sel.CursorRow, 3); // the last row
    Sel.CursorRow = 0;
    SelectionRules::ArrowKey(Sel, *Grid, TArrow::Up, false);
    // Up from row 0 stays at 0.
    EXPECT_EQ(Sel.CursorRow, 0);
    // A merged cell at the left edge: the cursor in its second column stays.
    Grid->MergeCells(0, 0, 2, 1);
    // CursorRow is still 0 from above, so the cursor sits in the second column of the cell just
    // merged.
    Sel.CursorCol = 1;
    SelectionRules::ArrowKey(Sel, *Grid, TArrow::Left, false);
    EXPECT_EQ(Sel.CursorCol, 1);
    // The cursor never leaves the grid to the right.
    Sel.CursorCol = Grid->ColCount() - 1;
    Sel.CursorRow = 2;
    SelectionRules::ArrowKey(Sel, *Grid, TArrow::Right, false);
    // Right in the last column leaves the cursor there.
    EXPECT_EQ(Sel.CursorCol, Grid->ColCount() - 1);
}

TEST_F(CommandRules, ShiftArrowsSpanFromTheAnchor)
{
    SelectionRules::MouseDown(Sel, 9, 2);
    SelectionRules::MouseUp(Sel, 9, 2, false);
    SelectionRules::ShiftDown(Sel);
    // Extending from anchor (9,2): Right jumps over the two-column wagons, 9 to 11 to 13, and Down
    // reaches row 3, giving columns 9-13 over rows 2-3.
    SelectionRules::ArrowKey(Sel, *Grid, TArrow::Right, true);
    SelectionRules::ArrowKey(Sel, *Grid, TArrow::Right, true);
    SelectionRules::ArrowKey(Sel, *Grid, TArrow::Down, true);
    EXPECT_EQ(SelectionRules::Rect(Sel), QRect(QPoint(9, 2), QPoint(13, 3)));
    // The cursor is in the second train's row now, which has no merged cells.
    SelectionRules::ArrowKey(Sel, *Grid, TArrow::Left, true);
    // In row 3, Left moves one column, 13 to 12.
    EXPECT_EQ(SelectionRules::Rect(Sel), QRect(QPoint(9, 2), QPoint(12, 3)));
    SelectionRules::ArrowKey(Sel, *Grid, TArrow::Up, true);
    SelectionRules::ArrowKey(Sel, *Grid, TArrow::Left, true);
    // Back on row 2, Left from column 12 lands on 10, so the range shrinks to columns 9-10.
    EXPECT_EQ(SelectionRules::Rect(Sel), QRect(QPoint(9, 2), QPoint(10, 2)));
    // Without Shift the selection collapses to the cursor.
    SelectionRules::ArrowKey(Sel, *Grid, TArrow::Down, false);
    // Down without extend collapses the selection to the cursor cell (10,3).
    EXPECT_EQ(SelectionRules::Rect(Sel), QRect(10, 3, 1, 1));
}

// ---------------------------------------------------------------- view commands

std::unique_ptr<TOVTrain> Train(const char *time, const char *no)
{
    // A train with only Time and No set; the returned pointer is handed to the list by Append.
    auto train = std::make_unique<TOVTrain>();
    train->Time = time;
    train->No = no;
    return train;
}

// Collects each train's sort key in list order (Time when byTime, else No), so a sort result can
// be compared as one list.
QStringList Order(const TOwnedList<TOVTrain> &trains, bool byTime)
{
    QStringList keys;
    for (const TOVTrain *train : trains)
        keys << (byTime ? train->Time : train->No);
    return keys;
}

TEST(SortTrains, ByTimeAsTextWithEmptyTimesFirst)
{
    TOwnedList<TOVTrain> trains;
    for (const char *time : {"10.05", "", "08.15", "23.59", "00.01"})
        trains.Append(Train(time, "1"));
    // Time sort compares text. For these fixed-width hh.mm values that equals clock order, and the
    // empty time sorts first.
    TViewCommands::SortTrains(trains, TViewCommands::TTrainOrder::Time);
    EXPECT_EQ(Order(trains, true), (QStringList{"", "00.01", "08.15", "10.05", "23.59"}));
}

TEST(SortTrains, ByNumberAsIntegersAroundTrainsWithoutANumber)
{
    TOwnedList<TOVTrain> trains;
    for (const char *no : {"2023", " ", "571", "12/14", "90", "10000"})
        trains.Append(Train("", no));
    TViewCommands::SortTrains(trains, TViewCommands::TTrainOrder::Number);
    // " " and "12/14" keep their positions 1 and 3, and the numbered trains are sorted around them
    // as integers. So 10000 ends up after 2023, whereas text order would put it before 2023.
    EXPECT_EQ(Order(trains, false), (QStringList{"90", " ", "571", "12/14", "2023", "10000"}));
}

TEST(SortTracks, NumberFromAllDigits)
{
    const struct {
        const char *Caption;
        qint64 Number;
    } cases[] = {{"Gleis 10", 10},       {"Gleis 1a", 1},           {"Gleis 2 (Süd) 4", 24},
                 {"Zugspeicher", 99999}, {"Vitrinenangabe", 99999}, {"ohne Gleisnummer", 99999}};
    // The caption's digits are joined into one number: "Gleis 2 (Süd) 4" gives 24 and "Gleis 1a"
    // gives 1. A caption without digits gets 99999.
    for (const auto &c : cases)
        EXPECT_EQ(TrackSortNumber(QString::fromUtf8(c.Caption)), c.Number) << c.Caption;
}

TEST_F(TGridFixture, SortTracksByTheirDigits)
{
    for (const char *name : {"Gleis 10", "Gleis 2", "Gleis 1a"})
        AddTrack(name);
    Presenter->BuildAllTabs(Pages, 2);
    Pages.SetActivePage(0);
    TGridSelection sel;
    TViewCommands commands(*Main, *Presenter, Pages, sel);
    // Sorting puts the tracks in digit order 1, 2, 10. The showcase page and the train store, both
    // 99999, end up after them.
    EXPECT_TRUE(commands.SortTracks());
    QStringList tabs, tracks;
    for (int i = 0; i < Pages.PageCount(); ++i)
        tabs << Pages.Caption(i);
    for (const TOVTrack *track : Main->DataSet.Tracks())
        tracks << track->No;
    EXPECT_EQ(tabs, (QStringList{"Gleis 1a", "Gleis 2", "Gleis 10", "Vitrinenangabe", "Zugspeicher"}));
    // The tracks follow their tabs, also where the data set keeps the train store elsewhere.
    EXPECT_EQ(tracks, (QStringList{"Zugspeicher", "Gleis 1a", "Gleis 2", "Gleis 10"}));
    // The tab that was active stays active at its new place.
    EXPECT_EQ(Pages.Caption(Pages.ActivePage()), "Gleis 10");
    // Sorting showed no message box.
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(CommandRules, SortTrainsRebuildsTheGrid)
{
    First->Time = "22.00";
    Second->Time = "06.00";
    // With 22.00 and 06.00 the second train moves to the front, and grid rows 2 and 3 are rebuilt
    // to match.
    EXPECT_TRUE(Commands.SortActiveTrack(TViewCommands::TTrainOrder::Time));
    EXPECT_EQ(Track->Trains[0], Second);
    EXPECT_EQ(Grid->Train(0, 2), Second);
    EXPECT_EQ(Grid->Train(0, 3), First);
    // On the showcase page there is no track to sort.
    Pages.SetActivePage(Pages.IndexOfCaption("Vitrinenangabe"));
    // The showcase page has no track, so the sort returns false and shows exactly one error box.
    EXPECT_FALSE(Commands.SortActiveTrack(TViewCommands::TTrainOrder::Number));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Text(), "Fehler beim Ermitteln des Gleises.");
}

TEST_F(CommandRules, RenameOffersTheNameWithoutPrefixAndRefusesNamesInUse)
{
    AddTrack("Gleis 7");
    // Successive input dialogs take these answers in order. "7" clashes with "Gleis 7" and "  " is
    // empty, so each of these is refused with a box. " 12 " is then trimmed and accepted.
    Boxes.QueueInput("7");    // in use
    Boxes.QueueInput("  ");   // empty
    Boxes.QueueInput(" 12 "); // taken
    EXPECT_TRUE(Commands.RenameTrack());
    ASSERT_EQ(Boxes.InputsShown.size(), 3);
    // The first dialog offers the caption without its "Gleis " prefix. After the clash, the dialog
    // reopens with the refused text "7".
    EXPECT_EQ(Boxes.InputsShown[0].Initial, "1");
    EXPECT_EQ(Boxes.InputsShown[1].Initial, "7");
    ASSERT_EQ(Boxes.Boxes.size(), 2);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Information);
    EXPECT_EQ(Boxes.Boxes[0].Text(), "Ein Gleis mit dieser Bezeichnung ist schon vorhanden!");
    EXPECT_EQ(Boxes.Boxes[1].Kind, TMsgKind::Information);
    EXPECT_EQ(Boxes.Boxes[1].Text(), "Das Eingabefeld darf nicht leer sein!");
    // Both the track and its tab get the prefix back: " 12 " becomes "Gleis 12".
    EXPECT_EQ(Track->No, "Gleis 12");
    EXPECT_EQ(Pages.Caption(0), "Gleis 12");
}

TEST_F(CommandRules, RenameCancelledOrOnTheTrainStoreChangesNothing)
{
    Boxes.QueueInputCancel();
    // Cancelling returns false and leaves the name as it was.
    EXPECT_FALSE(Commands.RenameTrack());
    EXPECT_EQ(Track->No, "Gleis 1");
    for (const char *caption : {"Zugspeicher", "Vitrinenangabe"}) {
        Pages.SetActivePage(Pages.IndexOfCaption(caption));
        EXPECT_FALSE(Commands.RenameTrack());
    }
    // Only the first call asked. On the train store and showcase pages RenameTrack returns false
    // without a dialog.
    EXPECT_EQ(Boxes.InputsShown.size(), 1);
    EXPECT_EQ(Main->DataSet.TrainStore()->No, "Zugspeicher");
}

TEST(RenameDialog, CatchAllTrackIsOfferedWithoutItsFirstFiveCharacters)
{
    TScriptedDialogs boxes;
    QString caption = "ohne Gleisnummer";
    boxes.QueueInput("3");
    EXPECT_TRUE(TViewCommands::AskTrackName(caption));
    // The first five characters of "ohne Gleisnummer" are dropped from the offered text. The
    // answer "3" comes back through the reference as "Gleis 3".
    EXPECT_EQ(boxes.InputsShown[0].Initial, "Gleisnummer");
    EXPECT_EQ(caption, "Gleis 3");
}

TEST_F(CommandRules, DeleteTrackWithTrainsIsRefused)
{
    // Gleis 1 still holds trains, so the call returns false, shows one information box and keeps
    // the track.
    EXPECT_FALSE(Commands.DeleteTrack());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Information);
    EXPECT_EQ(Boxes.Boxes[0].Text(), "Das Gleis kann nicht gelöscht werden, \nda sich darauf noch Züge befinden !");
    EXPECT_EQ(Main->DataSet.TrackByName("Gleis 1"), Track);
}

TEST_F(TGridFixture, DeleteEmptyTrackRemovesItsTabWithoutAsking)
{
    AddTrack("Gleis 1");
    AddTrack("Gleis 2");
    Presenter->BuildAllTabs(Pages, 2);
    TGridSelection sel;
    TViewCommands commands(*Main, *Presenter, Pages, sel);
    // Both added tracks are empty; page 1 is "Gleis 2".
    Pages.SetActivePage(1);
    // An empty track goes without any box, and page 0 becomes active.
    EXPECT_TRUE(commands.DeleteTrack());
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_EQ(Main->DataSet.TrackByName("Gleis 2"), nullptr);
    EXPECT_EQ(Pages.IndexOfCaption("Gleis 2"), -1);
    EXPECT_EQ(Pages.ActivePage(), 0);
    // Neither the showcase page nor the train store can be deleted.
    for (const char *caption : {"Zugspeicher", "Vitrinenangabe"}) {
        Pages.SetActivePage(Pages.IndexOfCaption(caption));
        EXPECT_FALSE(commands.DeleteTrack());
        EXPECT_GE(Pages.IndexOfCaption(caption), 0);
    }
    // The train store survives the refused attempt.
    EXPECT_NE(Main->DataSet.TrainStore(), nullptr);
}

TEST_F(CommandRules, RowHeightStepsAndLimits)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Commands.ChangeRowHeight(TViewCommands::RowHeightStep));
    // The step is 10, as the last checks show (1 + 10 = 11). Five steps to 100 mean the start was
    // 50, and each row of the grid follows the presenter's height.
    EXPECT_EQ(Presenter->RowHeight, 100);
    EXPECT_EQ(Grid->RowHeight(2), 100);
    // At 100 LargeImages is true; one step down to 90 makes it false.
    EXPECT_TRUE(Commands.LargeImages());
    Commands.ChangeRowHeight(-TViewCommands::RowHeightStep);
    EXPECT_FALSE(Commands.LargeImages());
    for (int i = 0; i < 12; ++i)
        Commands.ChangeRowHeight(-TViewCommands::RowHeightStep);
    // Twelve more steps would go below zero, but the height stops at 1.
    EXPECT_EQ(Presenter->RowHeight, 1);
    EXPECT_EQ(Grid->RowHeight(3), 1);
    Commands.ChangeRowHeight(TViewCommands::RowHeightStep);
    // A step up from the floor adds the full step: 1 + 10 = 11.
    EXPECT_EQ(Presenter->RowHeight, 11);
}

TEST_F(CommandRules, AlwaysVisibleColumnsAndRowsToggle)
{
    // Each toggle flips between 0 and a fixed count, 5 train-info columns and 2 station rows.
    // Toggling the columns back leaves the row setting alone.
    EXPECT_TRUE(Commands.ToggleTrainInfoColumns());
    EXPECT_EQ(Grid->FixedCols(), 5);
    EXPECT_TRUE(Commands.ToggleStationRows());
    EXPECT_EQ(Grid->FixedRows(), 2);
    EXPECT_TRUE(Commands.ToggleTrainInfoColumns());
    EXPECT_EQ(Grid->FixedCols(), 0);
    EXPECT_EQ(Grid->FixedRows(), 2);
}

TEST_F(CommandRules, TurnWagonWithTwoWagonsSelectedIsRefused)
{
    SelectionRules::MouseDown(Sel, 9, 2);
    SelectionRules::MouseUp(Sel, 11, 2, false);
    // The drag covers columns 9-11 on row 2, parts of both wagons; the selected cell is the first
    // wagon's.
    Sel.SelectedCol = 9;
    Sel.SelectedRow = 2;
    const QString before = Grid->CellText(9, 2);
    const int align = First->Waggons[1]->WaggonAlign;
    // MirrorWaggon refuses with one information box. It changes neither WaggonAlign nor the cell
    // text.
    EXPECT_FALSE(Commands.MirrorWaggon());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Information);
    EXPECT_EQ(Boxes.Boxes[0].Text(), "Bitte wählen Sie zum \"Wagen drehen\" nur einen Wagen aus !");
    EXPECT_EQ(First->Waggons[1]->WaggonAlign, align);
    EXPECT_EQ(Grid->CellText(9, 2), before);
}

TEST_F(CommandRules, BlankLineGoesAfterTheTrainOfTheLastSelectedRow)
{
    // Row 2 is the first train's row, so the blank train goes to index 1 and grid row 3 then shows
    // it.
    Sel.SelRowTo = 2;
    EXPECT_TRUE(Commands.InsertBlankLine());
    ASSERT_EQ(Track->Trains.Count(), 3);
    EXPECT_EQ(Track->Trains[0], First);
    EXPECT_EQ(Track->Trains[2], Second);
    EXPECT_TRUE(Track->Trains[1]->No.isEmpty());
    EXPECT_EQ(Grid->Train(0, 3), Track->Trains[1]);
    // A row without a train only rebuilds.
    Sel.SelRowTo = 0;
    // Row 0 has no train: the call still returns true, but the train count stays 3.
    EXPECT_TRUE(Commands.InsertBlankLine());
    EXPECT_EQ(Track->Trains.Count(), 3);
}

TEST_F(CommandRules, BannerFileBecomesTheTracksBanner)
{
    // Picturepath becomes the file dialog's initial directory, as checked below.
    Main->Settings.Picturepath = Dir.filePath("Bilder");
    // The queued file is what the dialog returns, and it becomes Track->Banner unchanged.
    Boxes.QueueFile(Dir.filePath("Bilder/werbung.jpg"));
    EXPECT_TRUE(Commands.SetBannerToTrack());
    EXPECT_EQ(Track->Banner, Dir.filePath("Bilder/werbung.jpg"));
    ASSERT_EQ(Boxes.FileDialogsShown.size(), 1);
    const TFileDialogOptions &shown = Boxes.FileDialogsShown[0];
    EXPECT_EQ(shown.InitialDir, Dir.filePath("Bilder"));
    EXPECT_EQ(shown.FileName, "*.*");
    EXPECT_EQ(shown.DefaultExt, "bmp;jpg;jpeg");
    EXPECT_EQ(shown.Filter,
              "Zulässige Grafikformate (*.bmp , *.jpg , *.jpeg)|*.bmp; *.jpg; *.jpeg|Alle Dateien (*.*)|*.*");
    // Cancelled: the banner stays.
    EXPECT_FALSE(Commands.SetBannerToTrack());
    // With nothing left queued, the second call returned false and the earlier banner stays.
    EXPECT_EQ(Track->Banner, Dir.filePath("Bilder/werbung.jpg"));
}

} // namespace
