#pragma once

#include "grid/pagecontrol.h"

#include <QTabWidget>

class TGridView;

// The main window's page control: one tab per track, each with a grid view
// over the tab's own grid model.
class TGridPageControl : public QTabWidget, public TPageControl {
    Q_OBJECT
public:
    explicit TGridPageControl(QWidget *parent = nullptr);

    int PageCount() const override { return count(); }
    QString Caption(int page) const override { return tabText(page); }
    void SetCaption(int page, const QString &caption) override;
    QColor PageColor(int page) const override;
    void SetPageColor(int page, const QColor &color) override;
    TGridModel *Grid(int page) const override;
    TGridModel *AddPage() override;
    void MovePage(int from, int to) override;
    void DeletePage(int page) override;
    int ActivePage() const override { return currentIndex(); }
    void SetActivePage(int page) override;

    TGridView *View(int page) const;

signals:
    // A new page's grid; the window connects its events.
    void GridCreated(TGridModel *grid, TGridView *view);
};
