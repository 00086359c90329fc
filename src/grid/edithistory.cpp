/*
 * Wraps the data set's undo history so that each step also records the view: the active tab's
 * caption, the selection state and the active grid's selected cells. Begin hands the history the
 * view before a command and End the one after it. Undo and Redo take a restore report from the
 * data history, and Apply makes the tabs and rows follow it before putting the recorded view back.
 * FollowTracks matches tabs to tracks, and when their order cannot be kept every tab is rebuilt;
 * FollowRows moves kept rows or rebuilds a track. End, Undo and Redo each finish with Tell.
 */
#include "edithistory.h"

#include "datatogrid.h"
#include "gridmodel.h"
#include "pagecontrol.h"

#include "model/ovmain.h"

#include <algorithm>

TEditHistory::TEditHistory(TOVMain &main, TOVDataToGrid &presenter, TPageControl &pages, TGridSelection &selection)
    : Main(main), Presenter(presenter), Pages(pages), Sel(selection), History(main.DataSet)
{
}

THistoryView TEditHistory::CurrentView() const
{
    THistoryView view;
    const int page = Pages.ActivePage();
    // With no active page the view records an empty caption.
    view.Page = page >= 0 ? Pages.Caption(page) : QString();
    view.Selection = Sel;
    // Without an active grid, Cells and Selected keep their default values.
    if (const TGridModel *grid = TOVDataToGrid::ActiveGrid(Pages)) {
        view.Cells = grid->Selection();
        view.Selected = grid->Selected();
    }
    return view;
}

void TEditHistory::Begin(const QString &text)
{
    History.Begin(text, CurrentView());
}

bool TEditHistory::End()
{
    const bool kept = History.End(CurrentView());
    Tell();
    return kept;
}

bool TEditHistory::Undo()
{
    // Apply returns false for a report that is not Done, which is the case with nothing to undo;
    // Tell still runs.
    const bool done = Apply(History.Undo());
    Tell();
    return done;
}

bool TEditHistory::Redo()
{
    const bool done = Apply(History.Redo());
    Tell();
    return done;
}

QString TEditHistory::UndoCaption() const
{
    if (!History.CanUndo())
        return QString();
    const QString text = History.UndoText();
    // For a step text "Löschen" this gives "Rückgängig: Löschen"; a step without text gives the
    // bare word.
    return text.isEmpty() ? QStringLiteral("Rückgängig") : QStringLiteral("Rückgängig: ") + text;
}

QString TEditHistory::RedoCaption() const
{
    if (!History.CanRedo())
        return QString();
    const QString text = History.RedoText();
    return text.isEmpty() ? QStringLiteral("Wiederholen") : QStringLiteral("Wiederholen: ") + text;
}

void TEditHistory::Tell()
{
    if (Changed)
        Changed();
}

bool TEditHistory::FollowTracks()
{
    const TOwnedList<TOVTrack> &tracks = Main.DataSet.Tracks();
    const auto heldByTrack = [&tracks](const TGridModel *grid) {
        for (const TOVTrack *track : tracks)
            if (TOVDataToGrid::GridOf(*track) == grid)
                return true;
        return false;
    };
    // Walks backwards so that deleting a page does not shift the pages still to be visited. The
    // showcase page is kept although no track holds its grid.
    for (int page = Pages.PageCount() - 1; page >= 0; --page)
        if (Pages.Caption(page) != TOVDataToGrid::ShowcaseCaption && !heldByTrack(Pages.Grid(page)))
            Pages.DeletePage(page);
    for (TOVTrack *track : tracks) {
        if (TOVDataToGrid::GridOf(*track))
            continue;
        // Its rows are drawn with the other rebuilt tracks.
        track->Grid = Presenter.AddTrackTab(Pages, track->No);
        // A tab that cannot be made ends with false, so Apply rebuilds every tab.
        if (!track->Grid)
            return false;
    }
    QList<const TGridModel *> expected;
    for (TOVTrack *track : tracks) {
        const int page = Pages.IndexOfGrid(TOVDataToGrid::GridOf(*track));
        if (page < 0)
            return false;
        if (Pages.Caption(page) != track->No)
            Pages.SetCaption(page, track->No);
        // The train store is left out here and appended last. The expected order is the other
        // tracks in data order, then the showcase if present, then the store: tracks 1, 2 and the
        // store give pages 1, 2, showcase, store.
        if (track != Main.DataSet.TrainStore())
            expected << TOVDataToGrid::GridOf(*track);
    }
    const int showcase = Pages.IndexOfCaption(TOVDataToGrid::ShowcaseCaption);
    if (showcase >= 0)
        expected << Pages.Grid(showcase);
    expected << TOVDataToGrid::GridOf(*Main.DataSet.TrainStore());
    // Any difference in count or position means the tabs do not follow the tracks.
    if (expected.size() != Pages.PageCount())
        return false;
    for (int page = 0; page < Pages.PageCount(); ++page)
        if (Pages.Grid(page) != expected[page])
            return false;
    return true;
}

void TEditHistory::FollowRows(const TRestoreReport::TTrackRestore &restore)
{
    TOVTrack &track = *restore.Track;
    TGridModel *grid = TOVDataToGrid::GridOf(track);
    // Counts trains with no kept row. With From = {0, -1, -1, 2}, drawn is 2 and 4 > 4 fails, so
    // rows are arranged; with {-1, -1, -1, 1}, 6 > 4 rebuilds the track.
    const qsizetype drawn = std::count(restore.From.begin(), restore.From.end(), -1);
    // Rows drawn one by one cost as much as building the track; from half
    // the trains on the whole track is built.
    if (!grid || restore.Rebuild || drawn * 2 > restore.From.size()) {
        Presenter.RebuildTrack(track);
        return;
    }
    QList<int> rows;
    rows.reserve(restore.From.size());
    for (int from : restore.From)
        rows.append(from < 0 ? -1 : FirstTrainRow + from);
    const TGridUpdate update(*grid);
    // If the grid cannot arrange the rows, the whole track is drawn again.
    if (!grid->ArrangeRows(FirstTrainRow, rows)) {
        Presenter.RebuildTrack(track);
        return;
    }
    // Relies on From having one entry for each train in its new order.
    for (int i = 0; i < track.Trains.Count(); ++i) {
        TOVTrain *train = track.Trains[i];
        const int row = FirstTrainRow + i;
        if (restore.From[i] < 0) {
            Presenter.RedrawTrain(*grid, *train, row);
        } else {
            // A kept row moved with its train.
            train->GridRow = row;
            for (TOVWaggon *object : train->Waggons)
                object->GridRow = row;
        }
    }
}

bool TEditHistory::Apply(const TRestoreReport &report)
{
    if (!report.Done)
        return false;
    // Pages come, go and change while the steps are followed: that must open
    // nothing (the showcase page opens its dialog when it becomes active).
    if (Rebuilding)
        Rebuilding(true);
    // Tracks that came, went or were renamed change only their own tabs; a
    // new order of the tracks builds every tab as after opening a file.
    if (report.TracksChanged && !FollowTracks()) {
        // The fallback builds every tab as after opening a file, then applies the fixed lines to
        // each track's grid.
        Presenter.ClearTabs(Pages);
        Presenter.BuildAllTabs(Pages, 2);
        for (const TOVTrack *track : Main.DataSet.Tracks())
            if (TGridModel *grid = TOVDataToGrid::GridOf(*track))
                Presenter.ApplyFixedLines(*grid);
    } else {
        for (const TRestoreReport::TTrackRestore &restore : report.Tracks)
            FollowRows(restore);
    }
    if (report.ShowcaseChanged)
        Presenter.RefreshShowcaseSheet(Pages);

    const THistoryView &view = report.View;
    // If no tab has the recorded caption, the active page stays as it is.
    const int page = Pages.IndexOfCaption(view.Page);
    if (page >= 0)
        Pages.SetActivePage(page);
    // TabUnderMouse is kept from the live selection, not taken from the recorded one.
    const int underMouse = Sel.TabUnderMouse;
    Sel = view.Selection;
    Sel.TabUnderMouse = underMouse;
    if (TGridModel *grid = TOVDataToGrid::ActiveGrid(Pages)) {
        // The cell selection is set before the selected cell is chosen.
        grid->SetSelection(view.Cells);
        grid->SelectCell(view.Selected.x(), view.Selected.y());
    }
    // Closes the call made before the tabs changed; the return for a report that is not Done comes
    // before that call, so the two always pair.
    if (Rebuilding)
        Rebuilding(false);
    return true;
}
