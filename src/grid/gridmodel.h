#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <memory>
#include <optional>

class QTextDocument;
class TOVTrain;

// A picture drawn over a cell: stretched over the whole (merged) cell, with the
// colour of its bottom-left pixel left transparent. Cells share the few there
// are instead of each holding one.
struct TCellPicture {
    QString Name;
    QImage Image;
    int Margin = 1;
};

using TCellPictureRef = std::shared_ptr<const TCellPicture>;

// What one grid cell shows and holds: only what differs from cell to cell, as
// a station's track has millions of them.
struct TGridCell {
    QString Text;              // the grid's markup or plain text
    TCellPictureRef Picture;   // null: none
    TOVTrain *Train = nullptr; // the attached object (entry column)
    std::optional<QColor> Background;
    int FontSize = 0; // 0: the grid's default
    bool Bold = false;
    bool Editable = false;
};

// The string grid of one track without a window: cells with markup, colours,
// pictures, merged cells, column widths, row heights and fixed rows and
// columns. Commands and tests read and write it; TGridView only shows it.
// Coordinates are given as (column, row) throughout, as the commands use them.
class TGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TRole {
        PictureRole = Qt::UserRole + 1, // QImage
        PictureMarginRole,
        FontSizeRole,
        BoldRole,
        MarkupRole, // the cell text exactly as stored
    };

    static constexpr int DefaultColWidth = 64;
    static constexpr int DefaultRowHeight = 24;

    explicit TGridModel(QObject *parent = nullptr);

    int RowCount() const { return Rows; }
    int ColCount() const { return Cols; }
    void SetRowCount(int count);
    void SetColCount(int count);
    // Appends one empty row.
    void AddRow() { SetRowCount(Rows + 1); }

    // Cells outside the grid read as empty; writes outside it are ignored.
    const TGridCell &Cell(int col, int row) const;
    QString CellText(int col, int row) const { return Cell(col, row).Text; }
    void SetCellText(int col, int row, const QString &text);
    void SetBackground(int col, int row, const std::optional<QColor> &color);
    void SetPicture(int col, int row, const TCellPictureRef &picture);
    void SetFont(int col, int row, int size, bool bold);
    void SetTrain(int col, int row, TOVTrain *train);
    TOVTrain *Train(int col, int row) const { return Cell(col, row).Train; }
    void SetEditable(int col, int row, bool editable);
    // Empties every cell of the row and splits its merged cells.
    void ClearRow(int row);
    // Deletes the rows from `first` on.
    void DeleteRowsFrom(int first)
    {
        if (first < Rows)
            SetRowCount(first);
    }
    // Removes the rows `first` to `last`; the rows below move up.
    void RemoveRows(int first, int last);
    // Rearranges the rows from `first` on: row first + i becomes the old row
    // from[i] with its cells, height and merged cells, or an empty row for -1;
    // the grid then ends after them. False, with nothing changed, when a
    // merged cell there spans rows or a source row is outside them.
    bool ArrangeRows(int first, const QList<int> &from);

    // Merged cells: the cell (col, row) spans `colSpan` x `rowSpan` cells.
    void MergeCells(int col, int row, int colSpan, int rowSpan);
    void SplitCell(int col, int row);
    // Span of the merged cell that starts at (col, row); 1 x 1 when none.
    QSize Span(int col, int row) const;
    // The first cell of the merged cell that covers (col, row), or (col, row).
    QPoint BaseCell(int col, int row) const;
    bool IsMerged(int col, int row) const;
    QList<QRect> MergedCells() const; // x = column, y = row

    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);

    int FixedRows() const { return FixedRowCount; }
    int FixedCols() const { return FixedColCount; }
    void SetFixedRows(int count);
    void SetFixedCols(int count);

    // The grid of the showcase page is never shown.
    bool Visible() const { return IsVisible; }
    void SetVisible(bool visible) { IsVisible = visible; }

    // The cell last selected by a command (col, row).
    QPoint Selected() const { return SelectedCell; }
    void SelectCell(int col, int row) { SelectedCell = QPoint(col, row); }

    // The selected cells: rectangles that need not touch (Ctrl selects
    // disjointly). x = column, y = row.
    QList<QRect> Selection() const { return SelectedRects; }
    void SetSelection(const QList<QRect> &rects);
    void ClearSelection() { SetSelection({}); }
    // Selects the rectangle alone; false (selection unchanged) when it does
    // not lie inside the grid.
    bool SelectRange(int colFrom, int rowFrom, int colTo, int rowTo);
    bool IsCellSelected(int col, int row) const;
    bool IsRowSelected(int row) const;
    // Many changes at once (building or rebuilding a whole track): between
    // BeginUpdate and EndUpdate the views hear nothing, then one reset. Told
    // per row and cell, a view would walk all its merged cells for every row
    // added, and a long track would take minutes. The calls nest.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return UpdateDepth > 0; }

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The user finished editing a cell (the text is already stored).
    void CellEdited(int col, int row);
    void SpansChanged();
    void ColWidthChanged(int col);
    void RowHeightChanged(int row);
    void FixedChanged();
    void SelectionChanged();

private:
    TGridCell *MutableCell(int col, int row);
    void CellChanged(int col, int row);
    // The merged cell covering (col, row), or null.
    const QRect *MergedAt(int col, int row) const;
    // Removes every merged cell that overlaps `area`; true when one went.
    bool RemoveMerged(const QRect &area);

    int Rows = 0;
    int Cols = 0;
    // [row][col]; a row holds its cells up to the last one written, the
    // columns behind it read as empty.
    QList<QList<TGridCell>> Data;
    // Merged cells by their top row, so that building and looking up a row
    // costs the same on a track of ten trains as on one of thirty thousand.
    QList<QList<QRect>> MergedByRow;
    int MaxRowSpan = 1; // no merged cell is taller; bounds the upward search
    int UpdateDepth = 0;
    QList<int> ColWidths;
    QList<int> RowHeights;
    int FixedRowCount = 0;
    int FixedColCount = 0;
    bool IsVisible = true;
    QPoint SelectedCell{0, 0};
    QList<QRect> SelectedRects;
};

// BeginUpdate on construction, EndUpdate on destruction.
class TGridUpdate {
public:
    explicit TGridUpdate(TGridModel &grid) : Grid(grid) { Grid.BeginUpdate(); }
    ~TGridUpdate() { Grid.EndUpdate(); }
    TGridUpdate(const TGridUpdate &) = delete;
    TGridUpdate &operator=(const TGridUpdate &) = delete;

private:
    TGridModel &Grid;
};

// The colour of a cell's text on the screen: white on a dark background (by
// its luminance), so the navy classes stay readable, else black. Only the grid
// does this; printed colours stay as configured.
QColor CellTextColor(const std::optional<QColor> &background);

// The grid's markup as Qt rich text: font tags become spans with family and
// point size, line ends become line breaks (the final one is dropped). Text
// without tags is shown as plain text with its line ends.
QString MarkupToHtml(const QString &markup);
// Lays `markup` out in `doc` as a cell shows it: Arial of `pointSize`
// (optionally bold) as the default font, a small margin, no wrapping.
void LayOutCellMarkup(QTextDocument &doc, const QString &markup, int pointSize, bool bold);
// The height in pixels a cell needs to show `markup` whole.
int MarkupHeight(const QString &markup, int pointSize);
// The text of a cell without tags and entities, lines joined by line feeds;
// the hint of a clipped cell.
QString MarkupToPlainText(const QString &markup);
