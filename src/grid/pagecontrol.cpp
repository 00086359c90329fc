/*
 * Keeps tabs as a vector of caption, colour and owned grid, plus an active index. The lookups walk
 * the pages through the virtual getters. Getters return an empty caption, an invalid colour or
 * null for page numbers outside the range, and setters and movers ignore them.
 */
#include "pagecontrol.h"

#include "gridmodel.h"

// Returns the first page whose caption matches exactly; with no pages or no match the loop ends
// and -1 comes back.
int TPageControl::IndexOfCaption(const QString &caption) const
{
    for (int i = 0; i < PageCount(); ++i)
        if (Caption(i) == caption)
            return i;
    return -1;
}

int TPageControl::IndexOfGrid(const TGridModel *grid) const
{
    for (int i = 0; i < PageCount(); ++i)
        if (Grid(i) == grid)
            return i;
    return -1;
}

TModelPageControl::TModelPageControl() = default;
TModelPageControl::~TModelPageControl() = default;

int TModelPageControl::PageCount() const
{
    return static_cast<int>(Pages.size());
}

QString TModelPageControl::Caption(int page) const
{
    return page >= 0 && page < PageCount() ? Pages[page].Caption : QString();
}

void TModelPageControl::SetCaption(int page, const QString &caption)
{
    if (page >= 0 && page < PageCount())
        Pages[page].Caption = caption;
}

QColor TModelPageControl::PageColor(int page) const
{
    return page >= 0 && page < PageCount() ? Pages[page].Color : QColor();
}

void TModelPageControl::SetPageColor(int page, const QColor &color)
{
    if (page >= 0 && page < PageCount())
        Pages[page].Color = color;
}

TGridModel *TModelPageControl::Grid(int page) const
{
    return page >= 0 && page < PageCount() ? Pages[page].Grid.get() : nullptr;
}

TGridModel *TModelPageControl::AddPage()
{
    Pages.push_back(TPage{QString(), QColor(), std::make_unique<TGridModel>()});
    return Pages.back().Grid.get();
}

// The active index follows the pages. Example: with five pages and Active 2, MovePage(0, 3) slides
// page 2 down to index 1, so Active becomes 1; moving the active page itself makes Active equal to
// `to`.
void TModelPageControl::MovePage(int from, int to)
{
    if (from < 0 || from >= PageCount() || to < 0 || to >= PageCount() || from == to)
        return;
    TPage page = std::move(Pages[from]);
    Pages.erase(Pages.begin() + from);
    Pages.insert(Pages.begin() + to, std::move(page));
    if (Active == from)
        Active = to;
    else if (from < Active && to >= Active)
        --Active;
    else if (from > Active && to <= Active)
        ++Active;
}

// When the active page goes, its index passes to the page that slides into its place, or to the
// new last page. Example: deleting page 4 of five while it is active gives Active 3; deleting the
// only page gives -1.
void TModelPageControl::DeletePage(int page)
{
    if (page < 0 || page >= PageCount())
        return;
    Pages.erase(Pages.begin() + page);
    if (Active == page)
        Active = PageCount() > 0 ? std::min(page, PageCount() - 1) : -1;
    else if (Active > page)
        --Active;
}

void TModelPageControl::SetActivePage(int page)
{
    Active = page >= 0 && page < PageCount() ? page : -1;
}
