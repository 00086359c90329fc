#include "gridfixture.h"

#include "grid/forms/gridview.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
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

// A full rebuild tells a shown track's view once, as a reset, not per row and
// cell: told per row, the view walks all its merged cells for every row added.
TEST_F(TGridFixture, RebuildTellsTheShownViewOnce)
{
    TOVTrack *track = AddTrack("1");
    for (int i = 0; i < 50; ++i)
        AddObjects(*AddTrain(*track), {"s", "W1", "W3", "W2", ">"});
    Presenter->BuildAllTabs(Pages, 2);
    TGridModel *grid = Presenter->GridOf(*track);
    TGridView view(grid);
    view.resize(900, 600);
    view.show();
    QApplication::processEvents();
    int perRow = 0, perCell = 0, resets = 0;
    QObject::connect(grid, &QAbstractItemModel::rowsInserted, [&perRow] { ++perRow; });
    QObject::connect(grid, &QAbstractItemModel::dataChanged, [&perCell] { ++perCell; });
    QObject::connect(grid, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    AddObjects(*AddTrain(*track), {"s", "W1", "W2"});
    ASSERT_TRUE(Presenter->RebuildTrack(*track));
    EXPECT_EQ(perRow, 0);
    EXPECT_EQ(perCell, 0);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(grid->Updating());
    QApplication::processEvents();
    EXPECT_EQ(view.model()->rowCount(), 53);
    EXPECT_EQ(view.columnSpan(52, 7), 2);
    EXPECT_EQ(view.columnSpan(30, 9), 2);
    EXPECT_EQ(view.rowHeight(52), 50);
    // A single edit still tells the view at once.
    grid->SetCellText(1, 52, QStringLiteral("x"));
    EXPECT_EQ(perCell, 1);
}

// Text on the navy wagon classes is drawn white, on light classes black; the
// decision is the background's luminance.
TEST_F(TGridFixture, CellTextIsWhiteOnDarkBackgrounds)
{
    TOVTrack *track = AddTrack("1");
    AddObjects(*AddTrain(*track), {"Wc", "W1", "Wg"});
    Presenter->BuildAllTabs(Pages, 2);
    const TGridModel *grid = Presenter->GridOf(*track);
    const auto textColour = [grid](int col) { return grid->index(2, col).data(Qt::ForegroundRole).value<QColor>(); };
    EXPECT_EQ(textColour(7), QColor(Qt::white));  // class c, navy
    EXPECT_EQ(textColour(9), QColor(Qt::black));  // class 1, yellow
    EXPECT_EQ(textColour(11), QColor(Qt::white)); // class g, navy
    EXPECT_EQ(textColour(1), QColor(Qt::black));  // the grey time cell
    EXPECT_EQ(CellTextColor(std::nullopt), QColor(Qt::black));
    EXPECT_EQ(CellTextColor(QColor(0, 0, 139)), QColor(Qt::white));
    EXPECT_EQ(CellTextColor(QColor(255, 204, 0)), QColor(Qt::black));
}

TEST_F(TGridFixture, DelegateDrawsTheTextInTheCellsTextColour)
{
    TGridModel grid;
    grid.SetColCount(1);
    grid.SetRowCount(1);
    grid.SetCellText(0, 0, QStringLiteral("<font face=\"Arial\" size=\"20pt\"><b>MMMM</b></font>"));
    grid.SetBackground(0, 0, QColor(0, 20, 90));
    TGridCellDelegate delegate;
    QImage image(120, 50, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    {
        QPainter painter(&image);
        delegate.paint(&painter, option, grid.index(0, 0));
    }
    int whitish = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            whitish += qGray(image.pixel(x, y)) > 200 ? 1 : 0;
    EXPECT_GT(whitish, 50);
}

} // namespace
