#pragma once

#include "displaylist.h"
#include "reportband.h"
#include "reportcontrols.h"
#include "units.h"

#include <functional>
#include <memory>
#include <vector>

// A banded report. One run prints, as long as the group head asks for more:
// the group head band, the detail band once per need-data call that says
// more, and the group footer band; every sheet ends with the page footer band
// at its bottom. Bands are kept whole on a sheet. The run yields a display
// list that painters replay on PDF writers, printers or images; with a sheet
// sink each sheet goes to the sink once it is complete and the list keeps
// none, so a long run holds one sheet at a time.
class TReport {
public:
    TReport();
    ~TReport();
    TReport(const TReport &) = delete;
    TReport &operator=(const TReport &) = delete;

    TMm PageWidth = 210_mm;
    TMm PageHeight = 297_mm;
    TMm MarginTop = 10_mm, MarginBottom = 10_mm, MarginLeft = 10_mm, MarginRight = 10_mm;
    double Zoom = 100; // percent; sets the size of a report pixel

    TReportBand *GroupHeader() const { return Header.get(); }
    TReportBand *Detail() const { return Rows.get(); }
    TReportBand *GroupFooter() const { return Footer.get(); }
    TReportBand *PageFooter() const { return PageFoot.get(); }

    // Creates a control owned by the report on `band`.
    template <typename T>
    T *Create(TReportBand *band, const QString &name = {})
    {
        auto control = std::make_unique<T>(name);
        T *raw = control.get();
        raw->SetParent(band);
        Owned.push_back(std::move(control));
        return raw;
    }

    // Called first; false means nothing is printed.
    std::function<bool()> BeforePrint;
    std::function<void()> AfterPrint;
    // Takes each complete sheet; false ends the run as cancelled.
    std::function<bool(TDisplaySheet &sheet)> SheetDone;
    // A run that decides where the bands go and draws nothing: the sheets
    // come out empty, which counts them at the cost of the data events only.
    bool LayoutOnly = false;

    // Runs the report. An empty list with `Cancelled` set when cancelled or
    // when BeforePrint refused.
    TDisplayList Run();
    // Ends the running print; nothing of it is printed.
    void Cancel() { CancelRequested = true; }
    bool Cancelled() const { return CancelRequested; }
    // The sheet being filled, counting from 1 (0 before a run).
    int PageNumber() const { return CurrentPage; }
    // Height left for bands on a sheet between the margins and the page footer.
    TMm UsableHeight() const;
    // Height still free on the sheet being filled.
    TMm RoomLeft() const { return MarginTop + UsableHeight() - Cursor; }

private:
    // Places the band at the cursor, on a new sheet when it does not fit.
    void PrintBand(TReportBand &band);
    void NewSheet();
    // The page footer at the bottom of the sheet being filled; hands the
    // sheet to the sink.
    void EndSheet();
    void Snapshot(TReportBand &band, QList<TDisplayItem> &items, TMm top);

    std::unique_ptr<TReportBand> Header, Rows, Footer, PageFoot;
    std::vector<std::unique_ptr<TReportControl>> Owned;
    TDisplayList Output;
    TMm Cursor;
    bool SheetHasBands = false;
    bool CancelRequested = false;
    int CurrentPage = 0;
};
