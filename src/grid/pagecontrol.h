#pragma once

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

class TGridModel;

// The page control of the main window as the presenter sees it: tabs with a
// caption, a colour and one grid each. The window implements it with a tab
// widget; TModelPageControl keeps the pages without a window (command-line
// front end, tests).
class TPageControl {
public:
    virtual ~TPageControl() = default;

    virtual int PageCount() const = 0;
    virtual QString Caption(int page) const = 0;
    virtual void SetCaption(int page, const QString &caption) = 0;
    // Colour of the tab and its text; invalid for the default.
    virtual QColor PageColor(int page) const = 0;
    virtual void SetPageColor(int page, const QColor &color) = 0;
    // The grid on the page (owned by the page), or none.
    virtual TGridModel *Grid(int page) const = 0;
    // Appends a page with an empty caption and a new, empty grid; returns the grid.
    virtual TGridModel *AddPage() = 0;
    virtual void MovePage(int from, int to) = 0;
    // Frees the page with its grid.
    virtual void DeletePage(int page) = 0;
    // -1 when no page is active.
    virtual int ActivePage() const = 0;
    virtual void SetActivePage(int page) = 0;

    // The page with this caption, or -1.
    int IndexOfCaption(const QString &caption) const;
    // The page that shows `grid`, or -1.
    int IndexOfGrid(const TGridModel *grid) const;
};

// Pages without a window.
class TModelPageControl : public TPageControl {
public:
    TModelPageControl();
    ~TModelPageControl() override;

    int PageCount() const override;
    QString Caption(int page) const override;
    void SetCaption(int page, const QString &caption) override;
    QColor PageColor(int page) const override;
    void SetPageColor(int page, const QColor &color) override;
    TGridModel *Grid(int page) const override;
    TGridModel *AddPage() override;
    void MovePage(int from, int to) override;
    void DeletePage(int page) override;
    int ActivePage() const override { return Active; }
    void SetActivePage(int page) override;

private:
    struct TPage {
        QString Caption;
        QColor Color;
        std::unique_ptr<TGridModel> Grid;
    };
    std::vector<TPage> Pages;
    int Active = -1;
};
