#pragma once

#include "units.h"

#include <QList>
#include <QString>

#include <functional>

class TReport;
class TReportControl;

// A horizontal strip of the report, as wide as the page's printing area.
// The controls that lie on it are not owned by it.
class TReportBand {
public:
    TReportBand(TReport *owner, const QString &name) : Name(name), Owner(owner) { }
    ~TReportBand();
    TReportBand(const TReportBand &) = delete;
    TReportBand &operator=(const TReportBand &) = delete;

    TReport *Report() const { return Owner; }
    // In the order they were put on the band.
    const QList<TReportControl *> &Controls() const;
    // Takes every control off the band at once.
    void ReleaseControls();

    QString Name;
    TMm Height;
    bool Enabled = true;
    // Starts a new sheet before the band unless the sheet is still empty.
    bool ForceNewPage = false;
    // Detail bands: asked before each print; false ends the rows.
    std::function<bool()> NeedData;
    // Asked before the band prints; false skips it this time.
    std::function<bool()> BeforePrint;

private:
    friend class TReportControl;
    void Add(TReportControl *control);
    // Leaves a hole in the control's place, so a long train's thousands of
    // moves between bands cost no search and no shifting; the holes go when
    // they are many or the controls are asked for.
    void Remove(TReportControl *control);
    void Compact() const;

    TReport *Owner;
    mutable QList<TReportControl *> Children;
    mutable qsizetype Holes = 0;
};
