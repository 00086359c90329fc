/*
 * Holds one tab per grid page and serves as the page control that the rest of the program drives.
 * Each tab sheet holds a zero-margin layout with one TGridView over a TGridModel that the sheet
 * owns. A page's model and view are found again by looking up the view among the sheet's children.
 * Each page colour is stored as a dynamic property on the sheet and is also applied to the tab's
 * text. A grid whose model reports itself hidden is shown again only when its tab becomes the
 * current one.
 */
#include "gridpagecontrol.h"

#include "gridview.h"

#include "grid/gridmodel.h"

#include <QTabBar>
#include <QVBoxLayout>

TGridPageControl::TGridPageControl(QWidget *parent) : QTabWidget(parent)
{
    setObjectName(QStringLiteral("PageControl"));
    setMovable(true);
    // A hidden grid (the showcase page) shows when its tab is chosen.
    connect(this, &QTabWidget::currentChanged, this, [this](int page) {
        // The view's visibility follows the model's own flag each time the page changes. A page
        // without a grid view is ignored.
        if (TGridView *view = View(page))
            view->setVisible(view->Grid()->Visible());
    });
}

void TGridPageControl::SetCaption(int page, const QString &caption)
{
    // The sheet also takes the caption as its object name, so the page can be found by name.
    setTabText(page, caption);
    if (QWidget *sheet = widget(page))
        sheet->setObjectName(caption);
}

QColor TGridPageControl::PageColor(int page) const
{
    // A page without a stored colour, or a page index out of range, gives an invalid QColor.
    return widget(page) ? widget(page)->property("TabColor").value<QColor>() : QColor();
}

void TGridPageControl::SetPageColor(int page, const QColor &color)
{
    if (QWidget *sheet = widget(page)) {
        // Kept as a property on the sheet because the tab bar has no getter for the text colour.
        // The colour moves with the sheet when tabs are moved.
        sheet->setProperty("TabColor", color);
        tabBar()->setTabTextColor(page, color);
    }
}

TGridView *TGridPageControl::View(int page) const
{
    QWidget *sheet = widget(page);
    // The first TGridView below the sheet. Null for a page index out of range.
    return sheet ? sheet->findChild<TGridView *>() : nullptr;
}

TGridModel *TGridPageControl::Grid(int page) const
{
    TGridView *view = View(page);
    return view ? view->Grid() : nullptr;
}

TGridModel *TGridPageControl::AddPage()
{
    // The sheet owns both the model and the view, so deleting the sheet frees the whole page.
    auto *sheet = new QWidget;
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *grid = new TGridModel(sheet);
    auto *view = new TGridView(grid, sheet);
    layout->addWidget(view);
    // The tab starts with an empty caption, and the caller sets it with SetCaption.
    addTab(sheet, QString());
    // Emitted before the grid is returned, so the window's connections are in place before the
    // caller fills the grid.
    emit GridCreated(grid, view);
    return grid;
}

void TGridPageControl::MovePage(int from, int to)
{
    // Moves of a page onto itself and indexes out of range are ignored.
    if (from != to && from >= 0 && to >= 0 && from < count() && to < count())
        tabBar()->moveTab(from, to);
}

void TGridPageControl::DeletePage(int page)
{
    QWidget *sheet = widget(page);
    if (!sheet)
        return;
    // removeTab only detaches the sheet, so the sheet is deleted here, and its model and view with
    // it.
    removeTab(page);
    delete sheet;
}

void TGridPageControl::SetActivePage(int page)
{
    if (page >= 0 && page < count()) {
        // setCurrentIndex signals nothing when the page is already current, so visibility is
        // applied here as well.
        setCurrentIndex(page);
        if (TGridView *view = View(page))
            view->setVisible(view->Grid()->Visible());
    }
}
