#pragma once

#include "grid/gridmodel.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QSlider;
class TGridView;

// The zoom window: one grid cell magnified, following the selection or,
// when the cell is not fixed, the mouse. Not modal; kept until the main
// window goes.
class TFormZoom : public QWidget {
    Q_OBJECT
public:
    explicit TFormZoom(QWidget *parent = nullptr);

    double Factor = 2.5;
    bool FollowMouse = false;
    QPointer<TGridModel> SourceGrid;
    int SourceRow = -1, SourceCol = -1;

    void ShowCell(TGridModel *grid, int row, int col);
    // A selected cell (mouse false) or the cell under the mouse.
    void CellEvent(TGridModel *grid, int col, int row, bool mouse);
    TGridModel *ZoomGrid() const { return Zoom; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void tbZoomFactorChange(int position);
    TGridModel *Zoom;
    TGridView *advSgZoom;
    QSlider *tbZoomFactor;
    QLabel *laZoomFactor, *laCellCoord;
    QCheckBox *cbShowOnlySelectedCell;
};
