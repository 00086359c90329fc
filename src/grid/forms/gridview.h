#pragma once

#include <QCache>
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>

#include <QTextDocument>
class TGridModel;

// Draws a grid cell: background colour, the picture stretched over the
// (merged) cell with its key colour transparent, and the markup on top.
// Text layouts are cached, so scrolling a long track does not lay out again.
class TGridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TGridCellDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // The laid-out text of a cell at the given width (cached).
    QTextDocument *Layout(const QModelIndex &index, int width) const;

private:
    QPixmap TransparentPixmap(const QImage &image) const;

    mutable QCache<QString, QTextDocument> Layouts;
    mutable QHash<qint64, QPixmap> Pixmaps;
};

// The string grid of one track: shows a TGridModel with merged cells, column
// widths, row heights and fixed (always visible) rows and columns. Cells are
// selected disjointly with Ctrl; rows and columns are resized by the user.
class TGridView : public QTableView {
    Q_OBJECT
public:
    explicit TGridView(TGridModel *model, QWidget *parent = nullptr);

    TGridModel *Grid() const { return GridModel; }
    // Stores what an open cell editor holds and closes it, so that a command
    // reads what the user typed; false when no editor was open.
    bool CommitEditor();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    void ScheduleSync();
    void Sync();
    void SyncSpans(QTableView *view);
    void SyncSizes(QTableView *view);
    QTableView *MakeFrozenView();
    void PinFrozenRowsToTop();
    void PlaceFrozenViews();
    void UserResizedColumn(int col, int oldSize, int newSize);
    void UserResizedRow(int row, int oldSize, int newSize);
    // The model keeps the selection so commands read and set it without the view.
    void SelectionToModel();
    void SelectionFromModel();

    TGridModel *GridModel;
    TGridCellDelegate *Delegate;
    QTableView *FrozenCols = nullptr;
    QTableView *FrozenRows = nullptr;
    QTableView *FrozenCorner = nullptr;
    bool SyncPending = false;
    bool Syncing = false;
    bool SyncingSelection = false;
};
