/*
 * Tests the grid editor's undo history against the data it restores. The fixture loads a sample
 * export, spreads its trains over three tracks, adds a showcase order and restarts the history at
 * that saved state. Each test wraps a command in History.Begin and History.End through Run, where
 * End tells whether a step was recorded. It then compares Saved(), the written transfer file plus
 * the store's trains, before and after Undo and Redo. GridsMatchData checks that the grids a
 * restore left equal a fresh rebuild from the data set. Parameterized suites cover checked
 * location entry and seeded random command sequences.
 */
#include "opsfixture.h"

#include "grid/edithistory.h"
#include "grid/trackcommands.h"
#include "grid/viewcommands.h"
#include "transfer/xmldata.h"

#include <QDir>
#include <QRegularExpression>

#include <functional>
#include <random>

namespace {

// Absolute path of the sample raw-data CSV, resolved from the test data directory into the
// examples folder.
QString SamplePath()
{
    return QDir(TestDataPath(QStringLiteral("../../examples"))).absoluteFilePath(QStringLiteral("karlsruhe-hbf.csv"));
}

// What a cell says, whether a full build drew it with markup or an edit
// plain. Writing the file gives timeless trains "99.99" after their rows were
// drawn; the rows show no time then.
QString Visible(QString text)
{
    // Built once and reused, and it matches any tag, so "<b>12</b>" and "12" compare equal.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // The entity must become a real space before simplified(), or "12&nbsp;34" and "12 34" would
    // not compare equal.
    text.remove(tag).replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text = text.simplified();
    // A drawn cell that shows nothing and a written cell holding "99.99" both come out empty here.
    return text == QLatin1String("99.99") ? QString() : text;
}

// Every cell of every page, to find rows a restore failed to redraw.
QStringList GridTexts(const TPageControl &pages)
{
    QStringList texts;
    // Each page adds a "[caption]" line, then one line per grid row, so a missing tab shifts every
    // line after it.
    for (int page = 0; page < pages.PageCount(); ++page) {
        texts << QStringLiteral("[%1]").arg(pages.Caption(page));
        const TGridModel *grid = pages.Grid(page);
        // A page without a grid, or the showcase page, contributes only its caption line.
        if (!grid || pages.Caption(page) == TOVDataToGrid::ShowcaseCaption)
            continue;
        for (int row = 0; row < grid->RowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < grid->ColCount(); ++col)
                cells << Visible(grid->CellText(col, row));
            // Cells are joined with '|' so GridsMatchData can split a line back into columns and
            // name the first differing one.
            texts << cells.join(QLatin1Char('|'));
        }
    }
    return texts;
}

// Equal texts, else the first line that differs.
::testing::AssertionResult SameText(const QByteArray &actual, const QByteArray &expected)
{
    // Identical bytes need no line-by-line search.
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const QList<QByteArray> a = actual.split('\n');
    const QList<QByteArray> e = expected.split('\n');
    // Only the common prefix is compared; if every shared line matches, the message reports the
    // two line counts instead.
    for (int i = 0; i < std::min(a.size(), e.size()); ++i)
        if (a[i] != e[i])
            return ::testing::AssertionFailure()
                << "line " << i + 1 << ": " << a[i].toStdString() << "\ninstead of: " << e[i].toStdString();
    return ::testing::AssertionFailure() << a.size() << " lines instead of " << e.size();
}

// An ordered poster set of one track.
TOVShowCaseRows OrderRow(const QString &track)
{
    // Only the track name is set; every other field of the row keeps its default.
    TOVShowCaseRows row;
    row.Gleis = track;
    return row;
}

} // namespace

// The sample export on several tracks with a showcase order, shown on tabs,
// with the window's history on top.
class THistoryFixture : public TOpsFixture {
protected:
    // View and History bind to the same Main, Presenter, Pages and Sel. Sel is declared before
    // both, so it is constructed before they are.
    THistoryFixture() : View(*Main, *Presenter, Pages, Sel), History(*Main, *Presenter, Pages, Sel)
    {
        // Track1 is nulled right after the delete, so no later fixture code reaches the deleted
        // track through it.
        Main->DataSet.DeleteTrack(Track1);
        Track1 = nullptr;
        EXPECT_TRUE(Main->LoadRawData(SamplePath()));
        Presenter->BuildAllTabs(Pages, 2);
        // Spread the trains over three tracks the way a user starts.
        for (const char *target : {"Gleis 1", "Gleis 2", "Gleis 3"}) {
            // Each move starts from the catch-all track. Rows 2 to 12 hold trains 0 to 10 (row 2 +
            // i is train i), which fits the 11 trains Gleis 2 is expected to get back in the
            // deleted-track test.
            Activate(TOVDataSet::CatchAllTrackName);
            EXPECT_TRUE(Ops.MoveTrains(Pages, 2, false, true, QString::fromLatin1(target), false, 12));
        }
        Main->DataSet.ShowCase = std::make_unique<TOVShowCase>();
        Main->DataSet.ShowCase->StationName = QStringLiteral("Karlsruhe Hbf");
        Main->DataSet.ShowCase->AddRow(OrderRow(QStringLiteral("Gleis 1")));
        Activate(QStringLiteral("Gleis 1"));
        // The random test records at least 100 steps under this setting, so 0 does not cap the
        // number of steps.
        History.Data().Limit = 0;
        // Writing gives trains without a time "99.99" in the data set too;
        // the history starts after that, as after opening a saved file.
        Saved();
        // The history starts from this state as the saved one; ModifiedFollowsTheSavedState relies
        // on Modified() being false here.
        History.Data().Restart(true);
    }

    // The transfer file of the data set and the trains of the store (which
    // the file leaves out).
    QByteArray Saved()
    {
        // Every call overwrites the same file in the fixture's directory, so only the returned
        // bytes keep a state.
        const QString path = Dir.filePath(QStringLiteral("state.xml"));
        TOVXML_Data writer(*Main, path, Dir.path());
        EXPECT_TRUE(writer.Write(Main->DataSet));
        QByteArray bytes = ReadFileBytes(path);
        // Appends one "store <time> <no> <codes>" line per store train, so two states that differ
        // only in the store still compare unequal.
        for (const TOVTrain *train : Main->DataSet.TrainStore()->Trains)
            bytes += "\nstore " + train->Time.toUtf8() + ' ' + train->No.toUtf8() + ' '
                + Codes(*train).join(QLatin1Char(',')).toUtf8();
        return bytes;
    }

    // Runs `command` as the window does: one step when it changed the data.
    bool Run(const QString &text, const std::function<void()> &command)
    {
        // End returns false when the command changed no data, and then no step is recorded.
        History.Begin(text);
        command();
        return History.End();
    }

    // Rebuilding every track from the data set must give the grids the restore left.
    ::testing::AssertionResult GridsMatchData()
    {
        // One tab per track in the data set's order, the showcase page, the store last.
        QStringList tabs;
        // Expected order: every track but the store in data set order, then the showcase page,
        // then the store.
        for (const TOVTrack *track : Main->DataSet.Tracks())
            if (track != Main->DataSet.TrainStore())
                tabs << track->No;
        tabs << TOVDataToGrid::ShowcaseCaption << TOVDataSet::TrainStoreName;
        if (Captions() != tabs)
            return ::testing::AssertionFailure() << "tabs " << Captions().join(QLatin1Char(',')).toStdString()
                                                 << " instead of " << tabs.join(QLatin1Char(',')).toStdString();
        for (const TOVTrack *track : Main->DataSet.Tracks()) {
            const TGridModel *grid = TOVDataToGrid::GridOf(*track);
            // Compared by pointer, so a tab that shows a copy or a stale grid fails too.
            if (Pages.Grid(Pages.IndexOfCaption(track->No)) != grid)
                return ::testing::AssertionFailure() << "the tab " << track->No.toStdString() << " shows another grid";
            // Row 2 + i refers to train i, and the train knows its row.
            for (int i = 0; i < track->Trains.Count(); ++i)
                if (grid->Train(0, 2 + i) != track->Trains[i] || track->Trains[i]->GridRow != 2 + i)
                    return ::testing::AssertionFailure()
                        << "row " << 2 + i << " of " << track->No.toStdString() << " does not show train " << i;
            // Extra rows after the last train would pass the loop above, so the row count is
            // checked separately.
            if (grid->RowCount() != 2 + track->Trains.Count())
                return ::testing::AssertionFailure() << track->No.toStdString() << " has " << grid->RowCount()
                                                     << " rows for " << track->Trains.Count() << " trains";
        }
        // A snapshot of what the restore drew, before each track is rebuilt from the data.
        const QStringList shown = GridTexts(Pages);
        const int active = Pages.ActivePage();
        for (TOVTrack *track : Main->DataSet.Tracks())
            Presenter->RebuildTrack(*track);
        // The active page is put back so that both snapshots are taken with the same page active.
        Pages.SetActivePage(active);
        const QStringList fresh = GridTexts(Pages);
        if (shown == fresh)
            return ::testing::AssertionSuccess();
        // Finds the first differing line, then its first differing column, so a failure names a
        // single cell.
        for (int i = 0; i < std::min(shown.size(), fresh.size()); ++i) {
            if (shown[i] == fresh[i])
                continue;
            const QStringList a = shown[i].split(QLatin1Char('|'));
            const QStringList b = fresh[i].split(QLatin1Char('|'));
            for (int col = 0; col < std::min(a.size(), b.size()); ++col)
                if (a[col] != b[col])
                    return ::testing::AssertionFailure()
                        << "grid line " << i << ", column " << col << " shows " << a[col].toStdString()
                        << " instead of " << b[col].toStdString();
            // All shared columns match, so the line differs only in its number of cells.
            return ::testing::AssertionFailure()
                << "grid line " << i << " has " << a.size() << " cells instead of " << b.size();
        }
        // Every shared line matches, so only the number of lines differs.
        return ::testing::AssertionFailure() << shown.size() << " grid lines shown instead of " << fresh.size();
    }

    // The selection the commands read and the history saves and restores.
    TGridSelection Sel;
    TViewCommands View;
    TEditHistory History;
};

TEST_F(THistoryFixture, UndoAndRedoOfATrainMoveRestoreTracksTabsAndSelection)
{
    const QByteArray start = Saved();
    const QStringList tabs = Captions();
    // Selects rows 3 to 4 in column 6 on Gleis 1 and keeps the grid's own cell selection to
    // compare after Undo.
    Sel = Select(6, 3, 6, 4);
    const QList<QRect> cells = Grid()->Selection();
    ASSERT_TRUE(Run(QStringLiteral("Zug verschieben"),
                    [&] { Ops.MoveTrains(Pages, 3, false, true, QStringLiteral("Gleis 9"), false, 4); }));
    const QByteArray moved = Saved();
    ASSERT_NE(moved, start);
    EXPECT_EQ(History.UndoCaption(), "Rückgängig: Zug verschieben");
    EXPECT_EQ(History.RedoCaption(), "");
    // Tab and selection change after the command, so Undo has to restore the state from when the
    // step began, not the current one.
    Activate(QStringLiteral("Gleis 2"));
    Sel = Select(7, 2, 7, 2);

    ASSERT_TRUE(History.Undo());
    EXPECT_TRUE(SameText(Saved(), start));
    EXPECT_EQ(Captions(), tabs);
    EXPECT_EQ(Pages.Caption(Pages.ActivePage()), "Gleis 1");
    // The rows selected before the move come back with the undo.
    EXPECT_EQ(Sel.SelRowFrom, 3);
    EXPECT_EQ(Sel.SelRowTo, 4);
    EXPECT_EQ(Grid()->Selection(), cells);
    EXPECT_TRUE(GridsMatchData());
    EXPECT_EQ(History.UndoCaption(), "");
    EXPECT_EQ(History.RedoCaption(), "Wiederholen: Zug verschieben");

    ASSERT_TRUE(History.Redo());
    EXPECT_TRUE(SameText(Saved(), moved));
    // Redo has to recreate the Gleis 9 tab as well as its data.
    EXPECT_GE(Pages.IndexOfCaption(QStringLiteral("Gleis 9")), 0);
    EXPECT_TRUE(GridsMatchData());
    EXPECT_TRUE(OwnershipHolds(*Main));
}

TEST_F(THistoryFixture, UndoOfADirectMoveBringsTheImportMarksBack)
{
    TOVTrack *one = Track("Gleis 1");
    // Clears every import mark, then gives the first two trains the marks "5" and "6".
    for (TOVTrain *train : one->Trains)
        train->ImportMark.clear();
    one->Trains[0]->ImportMark = QStringLiteral("5");
    one->Trains[1]->ImportMark = QStringLiteral("6");
    Presenter->RebuildTrack(*one);
    // Restart(false) starts the history from the marked data without counting it as saved.
    History.Data().Restart(false);
    const QByteArray start = Saved();
    ASSERT_TRUE(Run(QStringLiteral("Züge direkt verschieben"), [&] { MoveTrainDirectlyCommand(Ops, Pages); }));
    // The direct move needs the marks, so Gleis 5 existing afterwards shows they were used.
    EXPECT_NE(Track("Gleis 5"), nullptr);

    ASSERT_TRUE(History.Undo());
    EXPECT_TRUE(SameText(Saved(), start));
    one = Track("Gleis 1");
    EXPECT_EQ(one->Trains[0]->ImportMark, "5");
    EXPECT_EQ(one->Trains[1]->ImportMark, "6");
    // Column 0 of a train's row shows its import mark, so the grid has to be redrawn as well as
    // the data restored.
    EXPECT_EQ(Grid()->CellText(0, 2), "5");
    EXPECT_EQ(Grid()->CellText(0, 3), "6");
    EXPECT_TRUE(GridsMatchData());
    // And the direct move finds them again.
    EXPECT_TRUE(MoveTrainDirectlyCommand(Ops, Pages));
    EXPECT_EQ(Track("Gleis 6")->Trains.Count(), 1);
}

TEST_F(THistoryFixture, ACommandThatChangesNothingMakesNoStep)
{
    Sel = Select(6, 2, 6, 2);
    // Copying changes no data, so End reports no step.
    EXPECT_FALSE(Run(QStringLiteral("Objekt(e) kopieren"), [&] { CopyMarkedObjectsCommand(Ops, Pages, Sel); }));
    // The rename dialog is cancelled, so the rename changes nothing either.
    Boxes.QueueInputCancel();
    EXPECT_FALSE(Run(QStringLiteral("Gleis umbenennen"), [&] { View.RenameTrack(); }));
    EXPECT_FALSE(History.Data().CanUndo());
    EXPECT_FALSE(History.Undo());
}

// One location-entry case; Name also becomes the test's name in the instantiation below.
struct TStandortCase {
    const char *Name;
    QStringList Inputs;  // typed one after the other; the dialog is then cancelled
    QString Stored;      // the track's location afterwards
    QStringList Errors;  // the error boxes shown
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TStandortCase &Case, std::ostream *Out) { *Out << Case.Name; }

// Gives each parameter case a full history fixture of its own.
class StandortEntry : public THistoryFixture, public ::testing::WithParamInterface<TStandortCase> { };

// Where the poster hangs is typed per track: a section of the track's
// section line, optionally with an offset; a wrong entry says what to type
// and asks again, and a changed location is one undoable step.
TEST_P(StandortEntry, IsCheckedAgainstTheTracksSectionsAndUndoable)
{
    const TStandortCase &c = GetParam();
    TOVTrack *track = Main->DataSet.TrackByName(QStringLiteral("Gleis 1"));
    ASSERT_NE(track, nullptr);
    // Clears boxes and inputs recorded during fixture setup, so only this command's dialogs are
    // checked.
    Boxes.Boxes.clear();
    Boxes.InputsShown.clear();
    for (const QString &input : c.Inputs)
        Boxes.QueueInput(input);
    // The closing cancel ends the ask-again loop once the listed inputs are used up.
    Boxes.QueueInputCancel();
    const bool changed = Run(QStringLiteral("Standort des Plakats festlegen"), [&] { View.SetStandort(); });
    // A step is recorded exactly when a location was stored; an empty Stored means nothing
    // changed.
    EXPECT_EQ(changed, !c.Stored.isEmpty());
    EXPECT_EQ(track->Standort, c.Stored);
    QStringList errors;
    for (const auto &box : Boxes.Boxes) {
        EXPECT_EQ(box.Kind, TMsgKind::Error);
        errors << box.Text();
    }
    EXPECT_EQ(errors, c.Errors);
    ASSERT_FALSE(Boxes.InputsShown.isEmpty());
    EXPECT_EQ(Boxes.InputsShown[0].Caption, "Standort des Plakats");
    if (changed) {
        // Undo brings back the empty location Gleis 1 starts with.
        ASSERT_TRUE(History.Undo());
        EXPECT_EQ(Main->DataSet.TrackByName(QStringLiteral("Gleis 1"))->Standort, QString());
    }
}

// Entry is trimmed, spaces are dropped and the letter is upper-cased (" c + 12,5 " becomes
// "C+12,5"). A bare number or a letter outside A to F is refused with an error, and a blank entry
// stores nothing and shows no error.
INSTANTIATE_TEST_SUITE_P(
    Cases, StandortEntry,
    ::testing::Values(
        TStandortCase{"letter_and_offset", {QStringLiteral(" c + 12,5 ")}, QStringLiteral("C+12,5"), {}},
        TStandortCase{"letter_only", {QStringLiteral("A")}, QStringLiteral("A"), {}},
        TStandortCase{"no_location_then_corrected",
                      {QStringLiteral("12"), QStringLiteral("B-3")},
                      QStringLiteral("B-3"),
                      {QStringLiteral("'12' ist kein Standort. Bitte einen Abschnittsbuchstaben eingeben, wahlweise "
                                      "mit Abstand in mm, z. B. C oder C+12,5.")}},
        TStandortCase{"section_not_on_the_track",
                      {QStringLiteral("Z")},
                      QString(),
                      {QStringLiteral("Abschnitt Z gibt es auf Gleis 1 nicht. Abschnitte: A, B, C, D, E, F.")}},
        TStandortCase{"nothing_typed", {QStringLiteral("  ")}, QString(), {}}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(THistoryFixture, EditingAfterUndoDropsTheStepsThatWereUndone)
{
    // Two separate edits on the same train, with an Undo between them.
    TOVTrain *train = Main->DataSet.TrackByName(QStringLiteral("Gleis 1"))->Trains[0];
    ASSERT_TRUE(Run(QStringLiteral("Bemerkung"), [&] { train->Anno = QStringLiteral("eins\n"); }));
    ASSERT_TRUE(History.Undo());
    EXPECT_TRUE(History.Data().CanRedo());
    // The train is looked up again after Undo instead of keeping the pointer from before it.
    train = Main->DataSet.TrackByName(QStringLiteral("Gleis 1"))->Trains[0];
    ASSERT_TRUE(Run(QStringLiteral("Ziel"), [&] { train->Dest = QStringLiteral("Basel SBB"); }));
    EXPECT_FALSE(History.Data().CanRedo());
    EXPECT_EQ(History.UndoCaption(), "Rückgängig: Ziel");
    // One step left: the undone "Bemerkung" step is gone and only "Ziel" remains.
    EXPECT_EQ(History.Data().StepCount(), 1);
}

TEST_F(THistoryFixture, ModifiedFollowsTheSavedState)
{
    // The fixture's history starts at a saved (opened) data set.
    EXPECT_FALSE(History.Data().Modified());
    Sel = Select(6, 2, 6, 2);
    // After this step the history stands one step away from the saved state.
    ASSERT_TRUE(Run(QStringLiteral("Leerzeile einfügen"), [&] { View.InsertBlankLine(); }));
    EXPECT_TRUE(History.Data().Modified());
    History.Undo();
    EXPECT_FALSE(History.Data().Modified());
    History.Redo();
    // Marking clean after Redo moves the saved point to step 1, so undoing back to the start now
    // counts as modified.
    History.Data().MarkClean();
    EXPECT_FALSE(History.Data().Modified());
    History.Undo();
    EXPECT_TRUE(History.Data().Modified());
    // A change outside any command still counts.
    Main->DataSet.TrackByName(QStringLiteral("Gleis 2"))->Banner = QStringLiteral("banner.eps");
    EXPECT_TRUE(History.Data().Modified());
}

TEST_F(THistoryFixture, AnImportStartsANewHistoryThatIsNotSaved)
{
    Sel = Select(6, 2, 6, 2);
    ASSERT_TRUE(Run(QStringLiteral("Leerzeile einfügen"), [&] { View.InsertBlankLine(); }));
    ASSERT_TRUE(History.Data().CanUndo());
    // The import runs inside Begin and End but yields no step.
    History.Begin(QStringLiteral("Rohdaten importieren"));
    ASSERT_TRUE(Main->LoadRawData(SamplePath()));
    EXPECT_FALSE(History.End());
    // Both undo and redo are gone, and the freshly imported data counts as unsaved.
    EXPECT_FALSE(History.Data().CanUndo());
    EXPECT_FALSE(History.Data().CanRedo());
    EXPECT_TRUE(History.Data().Modified());
}

TEST_F(THistoryFixture, TheOldestStepsGoBeyondTheLimit)
{
    // With a limit of 3, five steps leave steps 3 to 5; undoing all of them stops at the state
    // after step 2, so the annotation reads "2".
    History.Data().Limit = 3;
    TOVTrack *track = Main->DataSet.TrackByName(QStringLiteral("Gleis 3"));
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(Run(QStringLiteral("Schritt %1").arg(i), [&] { track->Annotation = QString::number(i); }));
    EXPECT_EQ(History.Data().StepCount(), 3);
    while (History.Undo()) {
    }
    EXPECT_EQ(Main->DataSet.TrackByName(QStringLiteral("Gleis 3"))->Annotation, "2");
    // The saved start is gone with its steps.
    EXPECT_TRUE(History.Data().Modified());
}

TEST_F(THistoryFixture, UndoOfADeletedTrackBringsItAndItsTabBack)
{
    const QByteArray start = Saved();
    Activate(QStringLiteral("Gleis 2"));
    ASSERT_TRUE(Run(QStringLiteral("Zug verschieben"), [&] {
        // Moves every train of Gleis 2, rows 2 to the last grid row, onto Gleis 1, so the track is
        // empty before it is deleted.
        Ops.MoveTrains(Pages, 2, false, true, QStringLiteral("Gleis 1"), false, Grid()->RowCount() - 1);
    }));
    const QByteArray emptied = Saved();
    Activate(QStringLiteral("Gleis 2"));
    ASSERT_TRUE(Run(QStringLiteral("Gleis löschen"), [&] { View.DeleteTrack(); }));
    ASSERT_LT(Pages.IndexOfCaption(QStringLiteral("Gleis 2")), 0);

    // The first Undo brings back the empty track, its tab and the active tab; the second brings
    // back its 11 trains.
    ASSERT_TRUE(History.Undo());
    EXPECT_TRUE(SameText(Saved(), emptied));
    EXPECT_GE(Pages.IndexOfCaption(QStringLiteral("Gleis 2")), 0);
    EXPECT_EQ(Pages.Caption(Pages.ActivePage()), "Gleis 2");
    EXPECT_TRUE(GridsMatchData());
    ASSERT_TRUE(History.Undo());
    EXPECT_TRUE(SameText(Saved(), start));
    EXPECT_EQ(Presenter->ActiveTrack(Pages)->Trains.Count(), 11);
    EXPECT_TRUE(GridsMatchData());
    EXPECT_TRUE(OwnershipHolds(*Main));
}

TEST_F(THistoryFixture, UndoBringsBackTheShowcaseOrder)
{
    const QByteArray start = Saved();
    ASSERT_TRUE(Run(QStringLiteral("Vitrine"), [&] {
        // Changes the occasion and clears every ordered row in one step.
        Main->DataSet.ShowCase->OrderOccasion = QStringLiteral("Fahrplanwechsel");
        Main->DataSet.ShowCase->Rows.Clear();
    }));
    ASSERT_TRUE(History.Undo());
    EXPECT_TRUE(SameText(Saved(), start));
    ASSERT_EQ(Main->DataSet.ShowCase->Rows.Count(), 1);
    // The restored row's Owner has to point at the live showcase, not at the one that existed
    // before the restore.
    EXPECT_EQ(Main->DataSet.ShowCase->Rows[0]->Owner, Main->DataSet.ShowCase.get());
}

// Seeded random command sequences: undoing every step gives back the start
// byte for byte, redoing them the end; every state on the way matches the
// one recorded when it was made, and the grids always show the data.
class RandomCommands : public THistoryFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    // Seeded per parameter, so each seed replays the same command sequence.
    std::mt19937 Random{GetParam()};
    // Both bounds are inclusive: Pick(0, 1) gives 0 or 1.
    int Pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(Random); }
    bool Coin() { return Pick(0, 1) == 1; }

    // A tab with a track and a selection on one of its trains (false when
    // the chosen tab has none).
    bool SelectSomething()
    {
        // Any track can be chosen, the store included.
        QStringList tracks;
        for (const TOVTrack *track : Main->DataSet.Tracks())
            tracks << track->No;
        Activate(tracks[Pick(0, static_cast<int>(tracks.size()) - 1)]);
        TOVTrack *track = View.ActiveTrack();
        if (!track || track->Trains.IsEmpty())
            return false;
        const TOVTrain *train = track->Trains[Pick(0, track->Trains.Count() - 1)];
        const int row = train->GridRow;
        int lastRow = row;
        // Half the time the selection extends to the next row, if the grid has one.
        if (Coin() && row + 1 < Grid()->RowCount())
            lastRow = row + 1;
        // Column 6 is used when the train has no waggons.
        int col = 6;
        int lastCol = 6;
        if (!train->Waggons.IsEmpty()) {
            const int first = Pick(0, train->Waggons.Count() - 1);
            // From one to three waggons, cut off at the train's last waggon.
            const int last = std::min(train->Waggons.Count() - 1, first + Pick(0, 2));
            col = train->Waggons[first]->GridCol;
            // The selection ends at the last column of the last waggon: GridCol 10 with Length 3
            // gives 12.
            lastCol = train->Waggons[last]->GridCol + train->Waggons[last]->Length - 1;
        }
        Sel = Select(col, row, lastCol, lastRow);
        return true;
    }

    QString TrackName()
    {
        // A mix of new and existing track names, picked with equal chance from six entries.
        static const char *const names[] = {"1", "2", "3", "Gleis 7", "z", "Gleis 2"};
        return QString::fromLatin1(names[Pick(0, 5)]);
    }

    // One random command; its name for the step.
    QString RunOne()
    {
        // No train on the chosen tab: the command is named "nichts" and changes nothing.
        if (!SelectSomething())
            return QStringLiteral("nichts");
        const int row = Sel.SelRowFrom;
        TOVTrack *track = View.ActiveTrack();
        TOVTrain *train = TTrackOperations::TrainOfRow(*track, row);
        // Values 0 to 20 each run one command; 21 only leaves the selection made above.
        switch (Pick(0, 21)) {
        case 0:
            Ops.MoveTrains(Pages, row, false, true, TrackName(), Coin(), Sel.SelRowTo);
            return QStringLiteral("Zug verschieben");
        case 1:
            // Queues the answer for the confirmation the delete asks, yes or no at random.
            Boxes.QueueAnswer(Coin() ? mbYes : mbNo);
            DeleteTrainCommand(Ops, Pages, Sel);
            return QStringLiteral("Zug löschen");
        case 2: CutMarkedObjectsCommand(Ops, Pages, Sel); return QStringLiteral("Ausschneiden");
        case 3: CopyMarkedObjectsCommand(Ops, Pages, Sel); return QStringLiteral("Kopieren");
        case 4: PasteObjectsCommand(Ops, Pages, Sel); return QStringLiteral("Einfügen");
        case 5: MirrorObjectsCommand(Ops, Pages, Sel); return QStringLiteral("Spiegeln");
        case 6: DeleteObjectCommand(Ops, Pages, Sel); return QStringLiteral("Objekt löschen");
        case 7:
            (Coin() ? InsertArrowLeftCommand : InsertArrowRightCommand)(Ops, Pages, Sel);
            return QStringLiteral("Pfeil einfügen");
        case 8: {
            const bool keep = Coin();
            InsertWaggonCommand(Ops, Pages, Sel, [keep](int, int) { return keep; });
            return QStringLiteral("Wagen einfügen");
        }
        case 9:
            // Queues a section letter from A to F for the alignment prompt.
            Boxes.QueueInput(QString(QChar(QLatin1Char('A' + Pick(0, 5)))));
            AdjustTrainCommand(Ops, Pages, Sel);
            return QStringLiteral("Zug ausrichten");
        case 10: {
            static const int directions[] = {TOVMove::Left, TOVMove::Right, TOVMove::Up, TOVMove::Down};
            MoveObjectsCommand(Mover, Pages, Sel, directions[Pick(0, 3)]);
            return QStringLiteral("Verschieben");
        }
        case 11:
            View.SortActiveTrack(Coin() ? TViewCommands::TTrainOrder::Time : TViewCommands::TTrainOrder::Number);
            return QStringLiteral("Züge sortieren");
        case 12: View.SortTracks(); return QStringLiteral("Gleise sortieren");
        case 13:
            Boxes.QueueInput(QStringLiteral("%1").arg(Pick(1, 12)));
            View.RenameTrack();
            return QStringLiteral("Gleis umbenennen");
        case 14:
            Boxes.QueueAnswer(Coin() ? mbYes : mbNo);
            View.DeleteTrack();
            return QStringLiteral("Gleis löschen");
        case 15: View.InsertBlankLine(); return QStringLiteral("Leerzeile einfügen");
        case 16: View.MarkTrainEnd(Coin() ? -1 : 1); return QStringLiteral("Zugende");
        case 17:
            // The selection shrinks to a single cell before MirrorWaggon runs.
            Sel.SelColTo = Sel.SelColFrom;
            Sel.SelRowTo = Sel.SelRowFrom;
            View.MirrorWaggon();
            return QStringLiteral("Wagen drehen");
        case 18:
            // Queues the file name the banner command's file dialog will return.
            Boxes.QueueFile(QStringLiteral("banner-%1.eps").arg(Pick(1, 3)));
            View.SetBannerToTrack();
            return QStringLiteral("Werbebanner einfügen");
        case 19:
            // What the remark and destination editors store.
            if (train) {
                train->Anno = QStringLiteral("täglich außer Sa %1\n").arg(Pick(1, 99));
                train->Dest = QStringLiteral("Ziel %1").arg(Pick(1, 99));
                train->DestVia = {QStringLiteral("über %1").arg(Pick(1, 9))};
                // The fields are set directly, so the row has to be redrawn for the grid to show
                // them.
                Presenter->RedrawTrain(*Grid(), *train, row);
            }
            return QStringLiteral("Bemerkungen bearbeiten");
        case 20:
            // Either appends an ordered row for the active track or changes the occasion.
            if (Coin())
                Main->DataSet.ShowCase->AddRow(OrderRow(track->No));
            else
                Main->DataSet.ShowCase->OrderOccasion = QStringLiteral("Anlass %1").arg(Pick(1, 9));
            return QStringLiteral("Vitrine");
        default:
            // Selecting and changing tabs alone changes no data.
            return QStringLiteral("Auswahl");
        }
    }
};

TEST_P(RandomCommands, UndoAllGivesTheStartAndRedoAllTheEnd)
{
    // states[k] holds the bytes after step k, with the start at index 0; names[0] is a placeholder
    // that keeps the two vectors aligned.
    std::vector<QByteArray> states{Saved()};
    std::vector<QString> names{QString()};
    int commands = 0;
    for (; commands < 260; ++commands) {
        History.Begin(QStringLiteral("?"));
        const QString name = RunOne();
        // Written inside the command: writing may complete the data.
        QByteArray state = Saved();
        // Only commands that End records as a step add a state, so states stays aligned with the
        // history's steps.
        if (History.End())
            states.push_back(std::move(state)), names.push_back(name);
        ASSERT_TRUE(OwnershipHolds(*Main)) << "after command " << commands << ": " << name.toStdString();
        // The history's current step has to equal the number of recorded steps.
        ASSERT_EQ(static_cast<int>(states.size()) - 1, History.Data().CurrentStep());
    }
    // Fewer than 100 recorded steps would leave too little of the history exercised.
    ASSERT_GE(History.Data().StepCount(), 100) << "too few commands changed anything";

    // Undoing step k has to give states[k - 1]; the loop stops at the start state.
    for (int step = History.Data().CurrentStep(); step > 0; --step) {
        ASSERT_TRUE(History.Undo()) << "undo of step " << step;
        ASSERT_TRUE(SameText(Saved(), states[static_cast<size_t>(step - 1)])) << "after undoing step " << step;
        ASSERT_TRUE(OwnershipHolds(*Main)) << "after undoing step " << step;
        ASSERT_TRUE(GridsMatchData()) << "after undoing step " << step << ": " << names[step].toStdString();
    }
    EXPECT_FALSE(History.Undo());
    EXPECT_TRUE(GridsMatchData());
    // The start was the saved state, so after undoing every step nothing counts as modified.
    EXPECT_FALSE(History.Data().Modified());

    // Redo walks forward again, and after step k the bytes have to equal states[k].
    for (size_t step = 1; step < states.size(); ++step) {
        ASSERT_TRUE(History.Redo()) << "redo of step " << step;
        ASSERT_TRUE(SameText(Saved(), states[step])) << "after redoing step " << step;
        ASSERT_TRUE(GridsMatchData()) << "after redoing step " << step << ": " << names[step].toStdString();
    }
    EXPECT_FALSE(History.Redo());
    EXPECT_TRUE(GridsMatchData());
    EXPECT_TRUE(OwnershipHolds(*Main));
}

// Each seed runs as its own test, named "Seed" followed by its number.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomCommands, ::testing::Values(1u, 2u, 3u, 20261213u),
                         [](const ::testing::TestParamInfo<unsigned> &info) {
                             return "Seed" + std::to_string(info.param);
                         });
