#include "gridfixture.h"

#include "grid/forms/gridview.h"

#include <QApplication>
#include <QScrollBar>
#include <QTableView>

namespace {

// A long track with always-visible rows and columns is shown with the fixed
// part on top of the scrolled cells, spans and sizes taken from the model.
TEST_F(TGridFixture, ViewFollowsTheModel)
{
    TOVTrack *track = AddTrack("1");
    for (int i = 0; i < 300; ++i)
        AddObjects(*AddTrain(*track), {"s", "W1", "W3", "W2", ">"});
    Presenter->BuildAllTabs(Pages, 2);
    Main->TrainInfoColumns = 7;
    Main->StationRows = 2;
    ASSERT_TRUE(Presenter->RebuildTrack(*track));
    TGridModel *grid = Presenter->GridOf(*track);
    TGridView view(grid);
    view.resize(900, 600);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(view.columnSpan(2, 9), 2);
    EXPECT_EQ(view.columnWidth(2), 65);
    EXPECT_EQ(view.rowHeight(200), 50);
    const QList<QTableView *> frozen = view.findChildren<QTableView *>(Qt::FindDirectChildrenOnly);
    int shown = 0;
    for (QTableView *f : frozen)
        shown += f->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 3);
    // The user's resizing goes back into the model.
    view.setColumnWidth(12, 80);
    EXPECT_EQ(grid->ColWidth(12), 80);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    EXPECT_FALSE(view.grab().isNull());
}

// Commands read and set the selection in the model; the view shows it and
// hands the user's selection back.
TEST_F(TGridFixture, SelectionIsSharedWithTheModel)
{
    TOVTrack *track = AddTrack("1");
    for (int i = 0; i < 4; ++i)
        AddObjects(*AddTrain(*track), {"W1", "W2"});
    Presenter->BuildAllTabs(Pages, 2);
    TGridModel *grid = Presenter->GridOf(*track);
    TGridView view(grid);
    ASSERT_TRUE(grid->SelectRange(7, 2, 9, 3));
    EXPECT_TRUE(view.selectionModel()->isSelected(grid->index(3, 8)));
    EXPECT_FALSE(view.selectionModel()->isSelected(grid->index(4, 8)));
    QItemSelection rows(grid->index(2, 7), grid->index(2, 7));
    rows.select(grid->index(5, 9), grid->index(5, 10));
    view.selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(grid->IsRowSelected(2));
    EXPECT_FALSE(grid->IsRowSelected(3));
    EXPECT_TRUE(grid->IsCellSelected(10, 5));
}

} // namespace
