#pragma once

#include "report/reportcontrols.h"

#include <memory>
#include <vector>

// The drawing of one wagon or locomotive symbol, or of the legend: shapes and
// labels positioned in building pixels from the drawing's own top left
// corner. The poster moves them onto its bands for the run and back off; the
// container keeps owning them.
class TOVGraphicContainer {
public:
    template<typename T>
    T *Add(const QString &name = {})
    {
        Items.push_back(std::make_unique<T>(name));
        return static_cast<T *>(Items.back().get());
    }
    const std::vector<std::unique_ptr<TReportControl>> &Controls() const { return Items; }

private:
    std::vector<std::unique_ptr<TReportControl>> Items;
};
