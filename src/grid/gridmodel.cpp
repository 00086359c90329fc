/*
 * Stores the cells of a track grid row by row. Each row list is only as long as its last written
 * cell, and cells beyond it read as one shared empty cell. Merged areas are stored in the row
 * where they start, sorted by column, and MaxRowSpan says how far above a cell the search for an
 * area covering it must go. Calls between BeginUpdate and EndUpdate emit no per-change signals,
 * and the final EndUpdate resets the model and tells the views that spans and fixed counts may
 * have changed. The free functions turn the cell markup into HTML or plain text and choose the
 * text colour.
 */
#include "gridmodel.h"

#include <QFont>
#include <QHash>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

const TGridCell EmptyCell;

bool LooksLikeMarkup(const QString &text)
{
    // Only these three forms count as markup. All other text is treated as plain and has its HTML
    // special characters escaped.
    return text.contains(QLatin1String("<font"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("<b>"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("&nbsp;"), Qt::CaseInsensitive);
}

// The merged areas starting in one row share that row, so they never overlap
// in columns; kept in column order, a lookup is a binary search and not a
// walk over all objects of a long train. Index of the first area that reaches
// column `col` or beyond.
qsizetype FirstReaching(const QList<QRect> &areas, int col)
{
    // The rectangles are sorted and do not overlap, so their right edges rise, which
    // partition_point needs. For example, with areas at columns 0 to 1 and 4 to 6, col 5 gives
    // index 1, and col 2 also gives 1, an area that does not contain column 2. Callers check for
    // that.
    return std::partition_point(areas.cbegin(), areas.cend(), [col](const QRect &r) { return r.right() < col; })
        - areas.cbegin();
}

QString WithoutFinalLineEnd(QString text)
{
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

} // namespace

TGridModel::TGridModel(QObject *parent) : QAbstractTableModel(parent)
{
}

void TGridModel::SetRowCount(int count)
{
    // Negative counts become 0. An unchanged count emits nothing.
    count = std::max(0, count);
    if (count == Rows)
        return;
    // During an update the insert and remove notices are skipped, because EndUpdate resets the
    // whole model.
    const bool tell = !Updating();
    if (count > Rows) {
        if (tell)
            beginInsertRows(QModelIndex(), Rows, count - 1);
        Data.resize(count);
        // New rows take the default height, and their cell lists start empty.
        RowHeights.resize(count, DefaultRowHeight);
        MergedByRow.resize(count);
        Rows = count;
        if (tell)
            endInsertRows();
    } else {
        if (tell)
            beginRemoveRows(QModelIndex(), count, Rows - 1);
        Data.resize(count);
        RowHeights.resize(count);
        bool spansChanged = false;
        // Rows past the new end that hold merged areas mean the spans change even when no area
        // needs cutting.
        for (int row = count; row < MergedByRow.size(); ++row)
            spansChanged = spansChanged || !MergedByRow[row].isEmpty();
        MergedByRow.resize(count);
        // Merged cells reaching below the new last row are cut there.
        for (int row = std::max(0, count - MaxRowSpan + 1); row < count; ++row)
            for (QRect &r : MergedByRow[row])
                if (r.bottom() >= count) {
                    r.setBottom(count - 1);
                    spansChanged = true;
                }
        Rows = count;
        if (tell)
            endRemoveRows();
        if (spansChanged && tell)
            emit SpansChanged();
    }
}

void TGridModel::SetColCount(int count)
{
    count = std::max(0, count);
    if (count == Cols)
        return;
    const bool tell = !Updating();
    if (count > Cols) {
        if (tell)
            beginInsertColumns(QModelIndex(), Cols, count - 1);
        // Only the widths grow here, since cell lists are filled on demand by MutableCell.
        while (ColWidths.size() < count)
            ColWidths.append(DefaultColWidth);
        Cols = count;
        if (tell)
            endInsertColumns();
    } else {
        if (tell)
            beginRemoveColumns(QModelIndex(), count, Cols - 1);
        for (QList<TGridCell> &row : Data)
            if (row.size() > count)
                row.resize(count);
        ColWidths.resize(count);
        Cols = count;
        if (tell)
            endRemoveColumns();
        for (QList<QRect> &rects : MergedByRow) {
            // Areas that start at or past the new width go, and wider ones are cut at the new last
            // column.
            rects.removeIf([count](const QRect &r) { return r.left() >= count; });
            for (QRect &r : rects)
                if (r.right() >= count)
                    r.setRight(count - 1);
        }
        if (tell)
            emit SpansChanged();
    }
}

const TGridCell &TGridModel::Cell(int col, int row) const
{
    // Positions outside the grid and unwritten cells read as the same empty cell, so the reference
    // stays valid.
    if (col < 0 || row < 0 || col >= Cols || row >= Rows)
        return EmptyCell;
    const QList<TGridCell> &cells = Data[row];
    return col < cells.size() ? cells[col] : EmptyCell;
}

TGridCell *TGridModel::MutableCell(int col, int row)
{
    if (col < 0 || row < 0 || col >= Cols || row >= Rows)
        return nullptr;
    QList<TGridCell> &cells = Data[row];
    // Writing a cell grows its row list up to that column.
    if (col >= cells.size())
        cells.resize(col + 1);
    return &cells[col];
}

void TGridModel::CellChanged(int col, int row)
{
    // Single-cell notices are held back during an update, since EndUpdate resets everything.
    if (Updating())
        return;
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

void TGridModel::BeginUpdate()
{
    // Nested calls are counted, and only the outermost pair resets the model.
    if (UpdateDepth++ == 0)
        beginResetModel();
}

void TGridModel::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate does nothing.
    if (UpdateDepth == 0 || --UpdateDepth > 0)
        return;
    endResetModel();
    emit SpansChanged();
    emit FixedChanged();
}

void TGridModel::SetCellText(int col, int row, const QString &text)
{
    if (TGridCell *cell = MutableCell(col, row)) {
        cell->Text = text;
        CellChanged(col, row);
    }
}

void TGridModel::SetBackground(int col, int row, const std::optional<QColor> &color)
{
    if (TGridCell *cell = MutableCell(col, row)) {
        cell->Background = color;
        CellChanged(col, row);
    }
}

void TGridModel::SetPicture(int col, int row, const TCellPictureRef &picture)
{
    if (TGridCell *cell = MutableCell(col, row)) {
        cell->Picture = picture;
        CellChanged(col, row);
    }
}

void TGridModel::SetFont(int col, int row, int size, bool bold)
{
    if (TGridCell *cell = MutableCell(col, row)) {
        cell->FontSize = size;
        cell->Bold = bold;
        CellChanged(col, row);
    }
}

void TGridModel::SetTrain(int col, int row, TOVTrain *train)
{
    // The train and the Editable flag signal no change, because no role that data() returns
    // depends on them.
    if (TGridCell *cell = MutableCell(col, row))
        cell->Train = train;
}

void TGridModel::SetEditable(int col, int row, bool editable)
{
    if (TGridCell *cell = MutableCell(col, row))
        cell->Editable = editable;
}

void TGridModel::ClearRow(int row)
{
    if (row < 0 || row >= Rows)
        return;
    // Clears the cells but keeps the row itself, with its height.
    Data[row].clear();
    // With no columns there is nothing to unmerge, and no column range to report.
    const bool spansChanged = Cols > 0 && RemoveMerged(QRect(0, row, Cols, 1));
    if (Updating())
        return;
    if (spansChanged)
        emit SpansChanged();
    if (Cols > 0)
        emit dataChanged(index(row, 0), index(row, Cols - 1));
}

void TGridModel::RemoveRows(int first, int last)
{
    first = std::max(0, first);
    last = std::min(last, Rows - 1);
    if (first > last)
        return;
    const int count = last - first + 1;
    const bool tell = !Updating();
    if (tell)
        beginRemoveRows(QModelIndex(), first, last);
    // Merged cells touching the removed rows go; those below move up.
    RemoveMerged(QRect(0, first, std::max(Cols, 1), count));
    Data.remove(first, count);
    RowHeights.remove(first, count);
    MergedByRow.remove(first, count);
    // The areas below are stored by row, so both their list position and their rectangles move up
    // by count.
    for (int row = first; row < MergedByRow.size(); ++row)
        for (QRect &r : MergedByRow[row])
            r.translate(0, -count);
    Rows -= count;
    if (tell) {
        endRemoveRows();
        emit SpansChanged();
    }
    // Row numbers have shifted, so any selection is dropped.
    SetSelection({});
}

bool TGridModel::ArrangeRows(int first, const QList<int> &from)
{
    // Keeps rows 0 to first - 1 and rebuilds the rest from the list: each entry is a source row at
    // or after first, or a negative number for an empty row. For example, first = 2 and from = {5,
    // -1, 5} give rows 0 and 1 as before, row 2 a copy of old row 5, row 3 empty, row 4 another
    // copy of row 5, and Rows = 5.
    if (first < 0 || first > Rows)
        return false;
    for (int source : from)
        if (source >= Rows || (source >= 0 && source < first))
            return false;
    // Refuses when a merged area crosses the boundary or spans several rows at or below it, since
    // only single-row areas can move with their row.
    for (int row = std::max(0, first - MaxRowSpan + 1); row < Rows; ++row)
        for (const QRect &r : MergedByRow[row])
            if (r.bottom() >= first && (r.top() < first || r.height() != 1))
                return false;
    // A single reset replaces all row-level signals for the rebuild.
    BeginUpdate();
    QList<QList<TGridCell>> data = Data.mid(0, first);
    QList<int> heights = RowHeights.mid(0, first);
    QList<QList<QRect>> merged = MergedByRow.mid(0, first);
    for (int i = 0; i < from.size(); ++i) {
        const int source = from[i];
        if (source < 0) {
            data.append(QList<TGridCell>());
            heights.append(DefaultRowHeight);
            merged.append(QList<QRect>());
            continue;
        }
        // Rows are implicitly shared: taking one twice costs no copy.
        data.append(Data[source]);
        heights.append(RowHeights[source]);
        QList<QRect> rects = MergedByRow[source];
        for (QRect &r : rects)
            r.moveTop(first + i);
        merged.append(rects);
    }
    Data = std::move(data);
    RowHeights = std::move(heights);
    MergedByRow = std::move(merged);
    Rows = first + static_cast<int>(from.size());
    EndUpdate();
    return true;
}

void TGridModel::SetSelection(const QList<QRect> &rects)
{
    // An unchanged selection emits nothing, which also ends the echo with the view.
    if (rects == SelectedRects)
        return;
    SelectedRects = rects;
    emit SelectionChanged();
}

bool TGridModel::SelectRange(int colFrom, int rowFrom, int colTo, int rowTo)
{
    // The corners may be given in any order. Areas that do not fit wholly inside the grid are
    // refused and leave the selection as it was.
    const QRect area = QRect(QPoint(colFrom, rowFrom), QPoint(colTo, rowTo)).normalized();
    if (area.left() < 0 || area.top() < 0 || area.right() >= Cols || area.bottom() >= Rows)
        return false;
    // The top-left of the area becomes the selected cell.
    SelectedCell = area.topLeft();
    SetSelection({area});
    return true;
}

bool TGridModel::IsCellSelected(int col, int row) const
{
    return std::any_of(SelectedRects.begin(), SelectedRects.end(),
                       [col, row](const QRect &r) { return r.contains(col, row); });
}

bool TGridModel::IsRowSelected(int row) const
{
    return std::any_of(SelectedRects.begin(), SelectedRects.end(),
                       [row](const QRect &r) { return row >= r.top() && row <= r.bottom(); });
}

const QRect *TGridModel::MergedAt(int col, int row) const
{
    // Rows past the end and negative positions are covered by no area.
    if (col < 0 || row < 0 || row >= MergedByRow.size())
        return nullptr;
    // Searches the rows that could hold an area covering the cell. With MaxRowSpan 3 and row 10,
    // that is rows 10, 9 and 8.
    for (int top = row; top >= 0 && top > row - MaxRowSpan; --top) {
        const QList<QRect> &areas = MergedByRow[top];
        const qsizetype at = FirstReaching(areas, col);
        // Only the first area reaching the column can contain it, since areas in one row do not
        // overlap.
        if (at < areas.size() && areas[at].contains(col, row))
            return &areas[at];
    }
    return nullptr;
}

bool TGridModel::RemoveMerged(const QRect &area)
{
    bool removed = false;
    // Also searches up to MaxRowSpan - 1 rows above, for areas that begin there and reach down
    // into the given area.
    const int first = std::max(0, area.top() - MaxRowSpan + 1);
    const int last = std::min<int>(area.bottom(), MergedByRow.size() - 1);
    for (int top = first; top <= last; ++top) {
        QList<QRect> &areas = MergedByRow[top];
        const qsizetype from = FirstReaching(areas, area.left());
        qsizetype to = from;
        // In column order, only the areas from `from` up to the first one starting right of the
        // given area can intersect it.
        while (to < areas.size() && areas[to].left() <= area.right())
            ++to;
        const auto begin = areas.begin() + from;
        const auto end = areas.begin() + to;
        // Only the candidates that really intersect are removed. remove_if keeps the order of the
        // rest.
        const auto kept = std::remove_if(begin, end, [&area](const QRect &r) { return r.intersects(area); });
        if (kept != end) {
            areas.erase(kept, end);
            removed = true;
        }
    }
    return removed;
}

void TGridModel::MergeCells(int col, int row, int colSpan, int rowSpan)
{
    if (col < 0 || row < 0 || col >= Cols || row >= Rows)
        return;
    // Spans are cut at the edge of the grid and are at least 1.
    colSpan = std::clamp(colSpan, 1, Cols - col);
    rowSpan = std::clamp(rowSpan, 1, Rows - row);
    const QRect area(col, row, colSpan, rowSpan);
    // Areas that overlap the new one are removed first, so areas never overlap. With both spans at
    // 1, this call only unmerges.
    RemoveMerged(area);
    if (colSpan > 1 || rowSpan > 1) {
        QList<QRect> &areas = MergedByRow[row];
        // Inserting at FirstReaching keeps the row's list in column order.
        areas.insert(FirstReaching(areas, area.left()), area);
        // Only raised here, so lookups keep searching far enough above for the tallest area ever
        // merged.
        MaxRowSpan = std::max(MaxRowSpan, rowSpan);
    }
    if (!Updating())
        emit SpansChanged();
}

void TGridModel::SplitCell(int col, int row)
{
    // Removes the whole area that covers the cell. The 1x1 rectangle is enough to intersect it.
    if (MergedAt(col, row) && RemoveMerged(QRect(col, row, 1, 1)) && !Updating())
        emit SpansChanged();
}

QSize TGridModel::Span(int col, int row) const
{
    if (row < 0 || row >= MergedByRow.size())
        return QSize(1, 1);
    const QList<QRect> &areas = MergedByRow[row];
    const qsizetype at = FirstReaching(areas, col);
    // Only an area's top-left cell reports its size. Every other cell, including covered ones,
    // reports 1x1.
    return at < areas.size() && areas[at].left() == col ? areas[at].size() : QSize(1, 1);
}

QPoint TGridModel::BaseCell(int col, int row) const
{
    const QRect *r = MergedAt(col, row);
    return r ? r->topLeft() : QPoint(col, row);
}

bool TGridModel::IsMerged(int col, int row) const
{
    return MergedAt(col, row) != nullptr;
}

QList<QRect> TGridModel::MergedCells() const
{
    QList<QRect> all;
    // Gathered in row order, then column order.
    for (const QList<QRect> &rects : MergedByRow)
        all += rects;
    return all;
}

int TGridModel::ColWidth(int col) const
{
    // Columns out of range read as the default width.
    return col >= 0 && col < ColWidths.size() ? ColWidths[col] : DefaultColWidth;
}

void TGridModel::SetColWidth(int col, int width)
{
    // Setting a column that does not exist, or setting an unchanged width, emits nothing, so a
    // view's own resize does not come back to it.
    if (col < 0 || col >= ColWidths.size() || ColWidths[col] == width)
        return;
    ColWidths[col] = width;
    if (!Updating())
        emit ColWidthChanged(col);
}

int TGridModel::RowHeight(int row) const
{
    return row >= 0 && row < RowHeights.size() ? RowHeights[row] : DefaultRowHeight;
}

void TGridModel::SetRowHeight(int row, int height)
{
    // The zoom commands may step below zero; a row never gets thinner than one pixel.
    height = std::max(1, height);
    if (row < 0 || row >= RowHeights.size() || RowHeights[row] == height)
        return;
    RowHeights[row] = height;
    if (!Updating())
        emit RowHeightChanged(row);
}

void TGridModel::SetFixedRows(int count)
{
    // Negative counts become 0. The count may exceed the grid, and the view caps it when drawing.
    FixedRowCount = std::max(0, count);
    if (!Updating())
        emit FixedChanged();
}

void TGridModel::SetFixedCols(int count)
{
    FixedColCount = std::max(0, count);
    if (!Updating())
        emit FixedChanged();
}

int TGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Rows;
}

int TGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Cols;
}

QVariant TGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const TGridCell &cell = Cell(index.column(), index.row());
    switch (role) {
    case Qt::DisplayRole:
    // The display role gives the raw markup, the same as MarkupRole. Only the editor and the
    // tooltip see plain text.
    case MarkupRole: return cell.Text;
    case Qt::EditRole: return MarkupToPlainText(cell.Text);
    case Qt::ToolTipRole: return MarkupToPlainText(cell.Text);
    case Qt::BackgroundRole: return cell.Background ? QVariant(*cell.Background) : QVariant();
    // The text colour is derived from the background each time, not stored in the cell.
    case Qt::ForegroundRole: return CellTextColor(cell.Background);
    case PictureRole: return cell.Picture ? QVariant(cell.Picture->Image) : QVariant();
    case PictureMarginRole: return cell.Picture ? cell.Picture->Margin : 0;
    case FontSizeRole: return cell.FontSize;
    case BoldRole: return cell.Bold;
    default: return {};
    }
}

bool TGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the editor's role is accepted. The typed plain text replaces any markup in the cell.
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    SetCellText(index.column(), index.row(), value.toString());
    // Sent after the text is stored, so receivers read the new text.
    emit CellEdited(index.column(), index.row());
    return true;
}

Qt::ItemFlags TGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Every valid cell is enabled and selectable, and the cell's flag decides whether it is
    // editable.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Cell(index.column(), index.row()).Editable)
        f |= Qt::ItemIsEditable;
    return f;
}

QColor CellTextColor(const std::optional<QColor> &background)
{
    // Without a background the cell shows the base colour, and the text is black.
    if (!background)
        return QColor(Qt::black);
    // Perceived brightness with the weights of ITU-R BT.601, 0 to 255.
    const double luminance = 0.299 * background->red() + 0.587 * background->green() + 0.114 * background->blue();
    // For example, background (200, 0, 0) gives 0.299 × 200 = 59.8, below 128, so the text is
    // white. Pure yellow gives 225.9, so the text is black.
    return luminance < 128 ? QColor(Qt::white) : QColor(Qt::black);
}

QString MarkupToHtml(const QString &markup)
{
    // Plain text loses one final line end, is escaped, and has each line end turned into <br>.
    if (!LooksLikeMarkup(markup)) {
        QString plain = WithoutFinalLineEnd(markup).toHtmlEscaped();
        plain.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
        plain.replace(QLatin1Char('\n'), QLatin1String("<br>"));
        plain.replace(QLatin1Char('\r'), QLatin1String("<br>"));
        return plain;
    }
    // Only font tags with both face and size in this order become spans. Other font tags stay as
    // they are.
    static const QRegularExpression fontTag(QStringLiteral(R"re(<font\s+face="([^"]*)"\s+size="(\d+)pt">)re"),
                                            QRegularExpression::CaseInsensitiveOption);
    // A line end just before a closing tag is followed by the line's own end.
    static const QRegularExpression breakBeforeClose(QStringLiteral("(\\r?\\n)+</font>"),
                                                     QRegularExpression::CaseInsensitiveOption);
    QString html = WithoutFinalLineEnd(markup);
    // For example, '<font face="Arial" size="9pt">X\r\n</font>' becomes "X</font>" before the tags
    // are replaced, and then '<span style="font-family:'Arial'; font-size:9pt;">X</span>'.
    html.replace(breakBeforeClose, QStringLiteral("</font>"));
    html.replace(fontTag, QStringLiteral(R"(<span style="font-family:'\1'; font-size:\2pt;">)"));
    html.replace(QLatin1String("</font>"), QLatin1String("</span>"), Qt::CaseInsensitive);
    // "\r\n" is replaced before the single characters, so a Windows line end gives one break, not
    // two.
    html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    html.replace(QLatin1Char('\r'), QLatin1String("<br>"));
    return html;
}

void LayOutCellMarkup(QTextDocument &doc, const QString &markup, int pointSize, bool bold)
{
    // The margin, font and NoWrap option are set before the HTML, so the default font applies to
    // any text without a span font.
    doc.setDocumentMargin(2);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(pointSize);
    font.setBold(bold);
    doc.setDefaultFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    doc.setDefaultTextOption(option);
    doc.setHtml(MarkupToHtml(markup));
}

int MarkupHeight(const QString &markup, int pointSize)
{
    // Laying out rich text is slow and the same destinations recur on every
    // track: heights are kept, a bounded number of them.
    static QHash<QString, int> known;
    // The size comes first in the key, so two markups never clash through the separator.
    const QString key = QString::number(pointSize) + QLatin1Char('|') + markup;
    if (const auto found = known.constFind(key); found != known.constEnd())
        return *found;
    QTextDocument doc;
    LayOutCellMarkup(doc, markup, pointSize, false);
    // Rounded up, so a row sized by this height never cuts off the last pixel line.
    const int height = static_cast<int>(std::ceil(doc.size().height()));
    // When full, the cache is emptied all at once rather than trimmed, which keeps it at 4096
    // entries or fewer.
    if (known.size() >= 4096)
        known.clear();
    known.insert(key, height);
    return height;
}

QString MarkupToPlainText(const QString &markup)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString text = markup;
    // All line ends become "\n" before the tags are stripped.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Plain text keeps its characters as they are. Only markup loses its tags and has its entities
    // decoded.
    if (LooksLikeMarkup(markup)) {
        text.remove(tag);
        text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
        text.replace(QLatin1String("&lt;"), QLatin1String("<"));
        text.replace(QLatin1String("&gt;"), QLatin1String(">"));
        text.replace(QLatin1String("&quot;"), QLatin1String("\""));
        // &amp; is decoded last, so "&amp;lt;" gives the text "&lt;", not "<".
        text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    }
    // Every trailing line end is dropped, so the editor does not open with empty lines.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}
