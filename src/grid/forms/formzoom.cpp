/*
 * Shows one cell of a source grid enlarged in a non-modal tool window, using a one-cell grid
 * model. ShowCell remembers the source grid, row and column, updates both labels and copies the
 * cell into the zoom model through ZoomRules::CopyCell with the current Factor. A slider move
 * computes a new Factor and shows the remembered cell again. SourceGrid is a QPointer, so it reads
 * as null once that grid is destroyed. resizeEvent keeps the single cell filling the view.
 */
#include "formzoom.h"

#include "gridview.h"

#include "grid/dialogexchange.h"
#include "grid/gridmodel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QVBoxLayout>

TFormZoom::TFormZoom(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormZoom"));
    setWindowTitle(QStringLiteral("Zoom"));
    Zoom = new TGridModel(this);
    Zoom->SetRowCount(1);
    Zoom->SetColCount(1);
    advSgZoom = new TGridView(Zoom, this);
    advSgZoom->setObjectName(QStringLiteral("advSgZoom"));
    advSgZoom->horizontalHeader()->hide();
    advSgZoom->verticalHeader()->hide();
    advSgZoom->horizontalHeader()->setStretchLastSection(true);
    tbZoomFactor = new QSlider(Qt::Vertical, this);
    tbZoomFactor->setObjectName(QStringLiteral("tbZoomFactor"));
    // The slider runs from 1 to 5; the first label uses Factor's initial value, until a slider
    // move sets Factor through FactorOfPosition.
    tbZoomFactor->setRange(1, 5);
    // Inverted, so higher positions lie toward the bottom of the vertical slider.
    tbZoomFactor->setInvertedAppearance(true);
    tbZoomFactor->setTickPosition(QSlider::TicksBothSides);
    tbZoomFactor->setValue(3);
    tbZoomFactor->setToolTip(QStringLiteral("Zoomfaktor"));
    laZoomFactor = new QLabel(ZoomRules::FactorText(Factor), this);
    laZoomFactor->setObjectName(QStringLiteral("laZoomFactor"));
    laCellCoord = new QLabel(QStringLiteral("Zelle: -/-"), this);
    laCellCoord->setObjectName(QStringLiteral("laCellCoord"));
    cbShowOnlySelectedCell = new QCheckBox(QStringLiteral("Zelle fixieren."), this);
    cbShowOnlySelectedCell->setObjectName(QStringLiteral("cbShowOnlySelectedCell"));
    cbShowOnlySelectedCell->setChecked(true);

    auto *top = new QHBoxLayout;
    top->addWidget(advSgZoom, 1);
    top->addWidget(tbZoomFactor);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(laZoomFactor);
    bottom->addWidget(laCellCoord);
    bottom->addStretch();
    bottom->addWidget(cbShowOnlySelectedCell);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(500, 200);

    connect(tbZoomFactor, &QSlider::valueChanged, this, &TFormZoom::tbZoomFactorChange);
    // Checked means the cell is fixed, so FollowMouse is its inverse; the box starts checked,
    // which matches FollowMouse starting false.
    connect(cbShowOnlySelectedCell, &QCheckBox::toggled, this, [this](bool fixed) { FollowMouse = !fixed; });
}

void TFormZoom::tbZoomFactorChange(int position)
{
    Factor = ZoomRules::FactorOfPosition(position);
    ShowCell(SourceGrid, SourceRow, SourceCol);
}

void TFormZoom::ShowCell(TGridModel *grid, int row, int col)
{
    SourceGrid = grid;
    SourceRow = row;
    SourceCol = col;
    laZoomFactor->setText(ZoomRules::FactorText(Factor));
    // Column is passed before row; without a grid both are -1.
    laCellCoord->setText(ZoomRules::CellCoordText(grid ? col : -1, grid ? row : -1));
    // For a missing grid or a cell out of range the labels are still updated, but the zoom model
    // keeps whatever it showed before.
    if (!grid || row < 0 || col < 0 || row >= grid->RowCount() || col >= grid->ColCount())
        return;
    ZoomRules::CopyCell(*grid, col, row, Factor, *Zoom);
}

void TFormZoom::CellEvent(TGridModel *grid, int col, int row, bool mouse)
{
    if (!mouse) {
        ShowCell(grid, row, col);
        return;
    }
    if (!FollowMouse)
        return;
    // MouseCell gives the column as x and the row as y, hence the swapped arguments to ShowCell.
    const QPoint cell = grid ? ZoomRules::MouseCell(*grid, col, row) : QPoint(-1, -1);
    ShowCell(grid, cell.y(), cell.x());
}

void TFormZoom::resizeEvent(QResizeEvent *event)
{
    // The base class runs first, then the one cell is sized to the view's viewport so it fills the
    // visible area.
    QWidget::resizeEvent(event);
    Zoom->SetRowHeight(0, advSgZoom->viewport()->height());
    Zoom->SetColWidth(0, advSgZoom->viewport()->width());
}
