/*
 * Draws and edits one track grid by running a QTableView over a TGridModel, with three borderless
 * child table views laid over it for the fixed columns, the fixed rows and their corner. All four
 * views share the model and one selection model. A common delegate class paints each cell from the
 * model's roles and caches both the laid-out text and the pictures with their key colour made
 * transparent. Model changes only schedule a sync. The sync then copies merged cells, column
 * widths, row heights and fixed counts into every view, and PlaceFrozenViews moves the overlays
 * after every resize or scroll. The selection is mirrored both ways between the selection model
 * and the model's own list of rectangles.
 */
#include "gridview.h"

#include "grid/gridmodel.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

namespace {

constexpr int DefaultFontSize = 8;

} // namespace

// ---------------------------------------------------------------- delegate

TGridCellDelegate::TGridCellDelegate(QObject *parent) : QStyledItemDelegate(parent), Layouts(6000)
{
}

// The cache key joins the markup, a 0x1f separator, the font size, a b or n flag for bold, and the
// width. Any change in any of these gives a different document.
QTextDocument *TGridCellDelegate::Layout(const QModelIndex &index, int width) const
{
    const QString markup = index.data(TGridModel::MarkupRole).toString();
    const int size = index.data(TGridModel::FontSizeRole).toInt();
    const bool bold = index.data(TGridModel::BoldRole).toBool();
    const QString key = markup + QChar(0x1f) + QString::number(size) + (bold ? u'b' : u'n') + QString::number(width);
    // QCache owns the documents: each one costs 1, so up to 6000 are kept and the least recently
    // used are evicted first.
    if (QTextDocument *cached = Layouts.object(key))
        return cached;
    auto *doc = new QTextDocument;
    // A font size of 0 or less falls back to DefaultFontSize, 8 points.
    LayOutCellMarkup(*doc, markup, size > 0 ? size : DefaultFontSize, bold);
    // The width must match the cell, or the tooltip test in helpEvent would measure a different
    // layout.
    doc->setTextWidth(width);
    Layouts.insert(key, doc);
    return doc;
}

QPixmap TGridCellDelegate::TransparentPixmap(const QImage &image) const
{
    // The key is QImage::cacheKey, so copies of the same image share one converted pixmap.
    const qint64 key = image.cacheKey();
    auto found = Pixmaps.constFind(key);
    if (found != Pixmaps.constEnd())
        return *found;
    // The grid pictures are 100x50 bitmaps whose bottom-left pixel names the
    // colour that lets the cell background show through.
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Only RGB is compared, so the key colour matches whatever its alpha is. Matching pixels are
    // set to 0, fully transparent.
    const QRgb transparent = argb.pixel(0, argb.height() - 1);
    for (int y = 0; y < argb.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if ((line[x] & 0xffffff) == (transparent & 0xffffff))
                line[x] = 0;
    }
    const QPixmap pixmap = QPixmap::fromImage(argb);
    Pixmaps.insert(key, pixmap);
    return pixmap;
}

void TGridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect rect = option.rect;
    // Each cell draws in the same order: background, picture, selection tint, then text. The clip
    // keeps the drawing inside the cell, even for a merged cell.
    painter->save();
    painter->setClipRect(rect);
    const QVariant background = index.data(Qt::BackgroundRole);
    // Cells without a background of their own take the palette's base colour.
    painter->fillRect(rect, background.isValid() ? background.value<QColor>() : option.palette.base().color());
    const QImage picture = index.data(TGridModel::PictureRole).value<QImage>();
    if (!picture.isNull()) {
        const int margin = index.data(TGridModel::PictureMarginRole).toInt();
        // The picture is stretched over the whole cell, less the margin from the model on each
        // side.
        painter->drawPixmap(rect.adjusted(margin, margin, -margin, -margin), TransparentPixmap(picture));
    }
    if (option.state & QStyle::State_Selected) {
        QColor highlight = option.palette.highlight().color();
        // The tint is laid over the picture at alpha 90, so the picture still shows through, and
        // the text is drawn above it.
        highlight.setAlpha(90);
        painter->fillRect(rect, highlight);
    }
    const QString markup = index.data(TGridModel::MarkupRole).toString();
    if (!markup.isEmpty()) {
        QTextDocument *doc = Layout(index, rect.width());
        painter->translate(rect.topLeft());
        QAbstractTextDocumentLayout::PaintContext context;
        // The text colour comes from the model, which chooses black or white against the
        // background.
        context.palette.setColor(QPalette::Text, index.data(Qt::ForegroundRole).value<QColor>());
        context.clip = QRectF(0, 0, rect.width(), rect.height());
        // The document is drawn in cell coordinates after the translate, so the clip is set again
        // relative to the cell's top left.
        painter->setClipRect(context.clip, Qt::IntersectClip);
        doc->documentLayout()->draw(painter, context);
    }
    painter->restore();
}

bool TGridCellDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    // Events other than tooltips, and tooltips over no cell, go to the default handling.
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QTextDocument *doc = Layout(index, option.rect.width());
    // The text counts as clipped when the ideal width or the height exceeds the cell. The half
    // pixel allows for rounding in the text layout.
    const bool clipped =
        doc->idealWidth() > option.rect.width() + 0.5 || doc->size().height() > option.rect.height() + 0.5;
    if (clipped)
        QToolTip::showText(event->globalPos(), index.data(Qt::ToolTipRole).toString(), view, option.rect);
    else
        QToolTip::hideText();
    // The event is always consumed, so the default tooltip never shows text that already fits.
    return true;
}

// ---------------------------------------------------------------- view

TGridView::TGridView(TGridModel *model, QWidget *parent)
    : QTableView(parent), GridModel(model), Delegate(new TGridCellDelegate(this))
{
    // The frozen views are made only after setModel, while the selection model they share already
    // exists.
    setObjectName(QStringLiteral("Grid"));
    setModel(model);
    setItemDelegate(Delegate);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Editing starts by double click, by the edit key or by typing. Each cell's Editable flag
    // still decides through flags().
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Cell text layout is done by the delegate in a NoWrap document, so the view's own word wrap
    // stays off.
    setWordWrap(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(4);
    verticalHeader()->setMinimumSectionSize(4);
    QFont headerFont = horizontalHeader()->font();
    headerFont.setPointSize(7);
    horizontalHeader()->setFont(headerFont);
    verticalHeader()->setFont(headerFont);
    // Resizing a header section writes the new size into the model, unless a sync is the cause.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TGridView::UserResizedColumn);
    connect(verticalHeader(), &QHeaderView::sectionResized, this, &TGridView::UserResizedRow);

    FrozenCols = MakeFrozenView();
    FrozenRows = MakeFrozenView();
    FrozenCorner = MakeFrozenView();
    FrozenCols->verticalHeader()->hide();
    FrozenRows->horizontalHeader()->hide();
    FrozenCorner->horizontalHeader()->hide();
    FrozenCorner->verticalHeader()->hide();
    // The fixed-columns view scrolls vertically with the main view, and the fixed-rows view
    // scrolls horizontally with it. The corner never scrolls.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, FrozenCols->verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, FrozenRows->horizontalScrollBar(), &QScrollBar::setValue);
    PinFrozenRowsToTop();

    // Selection is mirrored both ways. The SyncingSelection flag stops each direction from echoing
    // back.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &TGridView::SelectionToModel);
    connect(model, &TGridModel::SelectionChanged, this, &TGridView::SelectionFromModel);
    // Each structural or size change only schedules a sync, so a burst of signals leads to one
    // Sync.
    connect(model, &TGridModel::SpansChanged, this, &TGridView::ScheduleSync);
    connect(model, &TGridModel::ColWidthChanged, this, &TGridView::ScheduleSync);
    connect(model, &TGridModel::RowHeightChanged, this, &TGridView::ScheduleSync);
    connect(model, &TGridModel::FixedChanged, this, &TGridView::ScheduleSync);
    connect(model, &QAbstractItemModel::rowsInserted, this, &TGridView::ScheduleSync);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &TGridView::ScheduleSync);
    connect(model, &QAbstractItemModel::columnsInserted, this, &TGridView::ScheduleSync);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &TGridView::ScheduleSync);
    connect(model, &QAbstractItemModel::modelReset, this, &TGridView::ScheduleSync);
    // Brings the view in line with whatever the model already holds at construction.
    Sync();
}

bool TGridView::CommitEditor()
{
    // Checks the main view first, then each frozen view, and stops at the first one with an open
    // editor.
    for (QTableView *view : {static_cast<QTableView *>(this), FrozenCols, FrozenRows, FrozenCorner}) {
        // The views open no persistent editors: a widget on the current cell is the open editor.
        const QPersistentModelIndex cell(view->currentIndex());
        // The cell is kept as a persistent index so it stays valid even if committing changes the
        // model.
        QWidget *editor = view->indexWidget(cell);
        if (!editor)
            continue;
        QAbstractItemDelegate *delegate = view->itemDelegate();
        emit delegate->commitData(editor);
        // Storing may rebuild the grid, which closes the editor already; the
        // view would warn about closing it again.
        if (view->indexWidget(cell) == editor)
            emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        // Only one editor is committed, since only one can be open at a time.
        return true;
    }
    return false;
}

QTableView *TGridView::MakeFrozenView()
{
    // A child of the main view, so it paints over the main view's viewport at the place
    // PlaceFrozenViews gives it.
    auto *view = new QTableView(this);
    view->setModel(GridModel);
    // A delegate of its own: a delegate tells every view it serves that an
    // editor is done, and a view warns about editors that are not its own.
    view->setItemDelegate(new TGridCellDelegate(view));
    // The shared selection model makes a click in a frozen part select the same cells as one in
    // the main view.
    view->setSelectionModel(selectionModel());
    view->setSelectionMode(selectionMode());
    view->setEditTriggers(editTriggers());
    // Without focus, the keyboard stays with the main view.
    view->setFocusPolicy(Qt::NoFocus);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->horizontalHeader()->setFont(horizontalHeader()->font());
    view->verticalHeader()->setFont(verticalHeader()->font());
    // Fixed sections, so the user resizes only through the main view's headers. Sync gives the
    // frozen views their sizes.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setMinimumSectionSize(4);
    view->verticalHeader()->setMinimumSectionSize(4);
    // Sync shows each frozen view only when there are fixed rows or columns for it.
    view->hide();
    return view;
}

void TGridView::PinFrozenRowsToTop()
{
    // The views of the fixed rows show the top rows only, whatever the wheel does.
    for (QTableView *view : {FrozenRows, FrozenCorner})
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, view, [view](int value) {
            if (value != 0)
                view->verticalScrollBar()->setValue(0);
        });
}

void TGridView::ScheduleSync()
{
    // A track build merges thousands of cells; the view follows once afterwards.
    if (SyncPending)
        return;
    SyncPending = true;
    // A zero-delay single shot runs Sync after the current event has been handled.
    QTimer::singleShot(0, this, [this] { Sync(); });
}

void TGridView::SyncSpans(QTableView *view)
{
    // All spans are cleared and set again from the model, so spans removed in the model also
    // vanish from the view.
    view->clearSpans();
    for (const QRect &r : GridModel->MergedCells())
        view->setSpan(r.top(), r.left(), r.height(), r.width());
}

void TGridView::SyncSizes(QTableView *view)
{
    // Only the columns whose width differs are set, since each setColumnWidth emits
    // sectionResized.
    for (int col = 0; col < GridModel->ColCount(); ++col)
        if (view->columnWidth(col) != GridModel->ColWidth(col))
            view->setColumnWidth(col, GridModel->ColWidth(col));
    // Each single row resize costs the header a pass over all rows. The train
    // rows share one height: it becomes the header's default, so only the few
    // other rows are resized one by one and a long track stays linear.
    QHash<int, int> heights;
    for (int row = 0; row < GridModel->RowCount(); ++row)
        ++heights[GridModel->RowHeight(row)];
    // Picks the most frequent height, starting from the current default. For example, with 2000
    // rows of 16 and 5 rows of 40, the common height is 16, so only the 5 rows are set one by one.
    int common = view->verticalHeader()->defaultSectionSize();
    for (auto it = heights.cbegin(); it != heights.cend(); ++it)
        if (it.value() > heights.value(common))
            common = it.key();
    if (common != view->verticalHeader()->defaultSectionSize())
        view->verticalHeader()->setDefaultSectionSize(common);
    for (int row = 0; row < GridModel->RowCount(); ++row)
        if (view->rowHeight(row) != GridModel->RowHeight(row))
            view->setRowHeight(row, GridModel->RowHeight(row));
}

void TGridView::Sync()
{
    // The flag is cleared first, so a signal that comes during a deferred Sync schedules a new
    // one.
    SyncPending = false;
    // A build in course (the progress dialog lets events through) is followed
    // once it ends.
    if (GridModel->Updating())
        return;
    // Syncing keeps the sectionResized signals from setColumnWidth and setRowHeight from being
    // written back to the model.
    Syncing = true;
    SyncSpans(this);
    SyncSizes(this);
    // The fixed counts are capped by the grid's size, so a count larger than the grid shows only
    // the rows and columns that exist.
    const int fixedRows = std::min(GridModel->FixedRows(), GridModel->RowCount());
    const int fixedCols = std::min(GridModel->FixedCols(), GridModel->ColCount());
    const struct {
        QTableView *View;
        bool Shown;
    } frozen[] = {
        {FrozenCols, fixedCols > 0}, {FrozenRows, fixedRows > 0}, {FrozenCorner, fixedCols > 0 && fixedRows > 0}};
    for (const auto &f : frozen) {
        f.View->setVisible(f.Shown);
        if (!f.Shown)
            continue;
        SyncSpans(f.View);
        SyncSizes(f.View);
        // The fixed-columns view and the corner view hide every column from fixedCols on, while
        // the fixed-rows view keeps all columns.
        const bool onlyFixedCols = f.View != FrozenRows;
        for (int col = 0; col < GridModel->ColCount(); ++col)
            f.View->setColumnHidden(col, onlyFixedCols && col >= fixedCols);
        // The views of the fixed rows are only as high as those rows and never
        // scroll down (see MakeFrozenView); hiding thousands of rows one by
        // one would cost a pass over all rows each.
    }
    Syncing = false;
    // The column widths and row heights may have changed, so the overlays are moved again.
    PlaceFrozenViews();
}

void TGridView::PlaceFrozenViews()
{
    const int frame = frameWidth();
    // Hidden headers count as 0, so the overlays then begin right at the frame.
    const int headerHeight = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    const int headerWidth = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    int colsWidth = 0;
    // The overlays' sizes are the sums of the main view's own column widths and row heights over
    // the fixed part.
    for (int col = 0; col < std::min(GridModel->FixedCols(), GridModel->ColCount()); ++col)
        colsWidth += columnWidth(col);
    int rowsHeight = 0;
    for (int row = 0; row < std::min(GridModel->FixedRows(), GridModel->RowCount()); ++row)
        rowsHeight += rowHeight(row);
    const QRect area = viewport()->geometry();
    if (FrozenCols->isVisible()) {
        // Spans the header strip as well as the viewport, so its own horizontal header covers the
        // main header above the fixed columns.
        FrozenCols->setGeometry(frame + headerWidth, frame, colsWidth, area.height() + headerHeight);
        FrozenCols->horizontalHeader()->setFixedHeight(headerHeight);
        // The scroll position is copied again after placing, since changing the geometry can reset
        // it.
        FrozenCols->verticalScrollBar()->setValue(verticalScrollBar()->value());
    }
    if (FrozenRows->isVisible()) {
        // Starts at the left frame, so its own vertical header covers the main row header beside
        // the fixed rows.
        FrozenRows->setGeometry(frame, frame + headerHeight, area.width() + headerWidth, rowsHeight);
        FrozenRows->verticalHeader()->setFixedWidth(headerWidth);
        FrozenRows->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    }
    if (FrozenCorner->isVisible())
        FrozenCorner->setGeometry(frame + headerWidth, frame + headerHeight, colsWidth, rowsHeight);
    // Raised in this order so the corner ends up on top of both strips it overlaps.
    FrozenCols->raise();
    FrozenRows->raise();
    FrozenCorner->raise();
}

void TGridView::UserResizedColumn(int col, int, int newSize)
{
    if (!Syncing)
        GridModel->SetColWidth(col, newSize);
}

void TGridView::UserResizedRow(int row, int, int newSize)
{
    if (!Syncing)
        GridModel->SetRowHeight(row, newSize);
}

void TGridView::resizeEvent(QResizeEvent *event)
{
    // The base class lays out the viewport first, so the overlays are placed by the new geometry.
    QTableView::resizeEvent(event);
    PlaceFrozenViews();
}

void TGridView::scrollContentsBy(int dx, int dy)
{
    // Called on every scroll, so the overlays follow the scroll at once.
    QTableView::scrollContentsBy(dx, dy);
    PlaceFrozenViews();
}

void TGridView::updateGeometries()
{
    QTableView::updateGeometries();
    // The base class may call this during setModel in the constructor, before the frozen views
    // exist.
    if (FrozenCols)
        PlaceFrozenViews();
}

void TGridView::SelectionToModel()
{
    // Ignores the selectionChanged that SelectionFromModel itself causes.
    if (SyncingSelection)
        return;
    QList<QRect> rects;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        rects << QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
    SyncingSelection = true;
    GridModel->SetSelection(rects);
    SyncingSelection = false;
}

void TGridView::SelectionFromModel()
{
    // Ignores the model's SelectionChanged that SelectionToModel itself causes.
    if (SyncingSelection)
        return;
    QItemSelection selection;
    for (const QRect &r : GridModel->Selection())
        selection.select(GridModel->index(r.top(), r.left()), GridModel->index(r.bottom(), r.right()));
    SyncingSelection = true;
    // ClearAndSelect replaces the whole view selection with the model's rectangles.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    SyncingSelection = false;
}
