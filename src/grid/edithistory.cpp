#include "edithistory.h"

#include "datatogrid.h"
#include "gridmodel.h"
#include "pagecontrol.h"

#include "model/ovmain.h"

TEditHistory::TEditHistory(TOVMain &main, TOVDataToGrid &presenter, TPageControl &pages, TGridSelection &selection)
    : Main(main), Presenter(presenter), Pages(pages), Sel(selection), History(main.DataSet)
{
}

THistoryView TEditHistory::CurrentView() const
{
    THistoryView view;
    const int page = Pages.ActivePage();
    view.Page = page >= 0 ? Pages.Caption(page) : QString();
    view.Selection = Sel;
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

bool TEditHistory::Apply(const TRestoreReport &report)
{
    if (!report.Done)
        return false;
    if (report.TracksChanged) {
        // Tracks came, went, were renamed or reordered: the tabs follow the
        // data set's order as after opening a file.
        if (Rebuilding)
            Rebuilding(true);
        Presenter.ClearTabs(Pages);
        Presenter.BuildAllTabs(Pages, 2);
        for (int page = 0; page < Pages.PageCount(); ++page) {
            TGridModel *grid = Pages.Grid(page);
            if (grid && grid->ColCount() >= Main.TrainInfoColumns && grid->RowCount() >= Main.StationRows) {
                grid->SetFixedCols(Main.TrainInfoColumns);
                grid->SetFixedRows(Main.StationRows);
            }
        }
        if (Rebuilding)
            Rebuilding(false);
    } else {
        for (TOVTrack *track : report.RebuiltTracks)
            Presenter.RebuildTrack(*track);
        for (const TRestoreReport::TTrainRedraw &redraw : report.RedrawnTrains)
            if (TGridModel *grid = TOVDataToGrid::GridOf(*redraw.Track))
                Presenter.RedrawTrain(*grid, *redraw.Train, redraw.Row);
    }
    if (report.ShowcaseChanged)
        Presenter.RefreshShowcaseSheet(Pages);

    if (const auto *view = std::any_cast<THistoryView>(&report.View)) {
        const int page = Pages.IndexOfCaption(view->Page);
        if (page >= 0 && page != Pages.ActivePage()) {
            if (Rebuilding)
                Rebuilding(true);
            Pages.SetActivePage(page);
            if (Rebuilding)
                Rebuilding(false);
        }
        const int underMouse = Sel.TabUnderMouse;
        Sel = view->Selection;
        Sel.TabUnderMouse = underMouse;
        if (TGridModel *grid = TOVDataToGrid::ActiveGrid(Pages)) {
            grid->SetSelection(view->Cells);
            grid->SelectCell(view->Selected.x(), view->Selected.y());
        }
    }
    return true;
}
