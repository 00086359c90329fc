#include "report.h"

TReport::TReport()
    : Header(std::make_unique<TReportBand>(this, QStringLiteral("GroupHeader"))),
      Rows(std::make_unique<TReportBand>(this, QStringLiteral("Detail"))),
      Footer(std::make_unique<TReportBand>(this, QStringLiteral("GroupFooter"))),
      PageFoot(std::make_unique<TReportBand>(this, QStringLiteral("PageFooter")))
{
}

// The bands let go of all their controls first: one by one, each control
// would search its band's list and close the gap, which costs the square of
// a long train's controls.
TReport::~TReport()
{
    for (TReportBand *band : {Header.get(), Rows.get(), Footer.get(), PageFoot.get()})
        band->ReleaseControls();
    Owned.clear();
}

TMm TReport::UsableHeight() const
{
    const TMm foot = PageFoot->Enabled ? PageFoot->Height : 0_mm;
    return PageHeight - MarginTop - MarginBottom - foot;
}

TDisplayList TReport::Run()
{
    Output = TDisplayList{PageWidth, PageHeight, {}, false};
    CancelRequested = false;
    CurrentPage = 0;
    SheetHasBands = false;
    if (BeforePrint && !BeforePrint()) {
        Output.Cancelled = true;
        return std::move(Output);
    }
    // The start of the run may have set the sheet size.
    Output.PageWidth = PageWidth;
    Output.PageHeight = PageHeight;
    NewSheet();
    while (!CancelRequested) {
        if (!Header->NeedData || !Header->NeedData())
            break;
        if (Header->ForceNewPage && SheetHasBands)
            NewSheet();
        PrintBand(*Header);
        while (!CancelRequested && Rows->NeedData && Rows->NeedData())
            PrintBand(*Rows);
        if (CancelRequested)
            break;
        if (!Footer->BeforePrint || Footer->BeforePrint())
            PrintBand(*Footer);
    }
    if (!CancelRequested)
        EndSheet();
    if (AfterPrint)
        AfterPrint();
    if (CancelRequested) {
        Output.Sheets.clear();
        Output.Cancelled = true;
    }
    return std::move(Output);
}

void TReport::NewSheet()
{
    if (CurrentPage > 0)
        EndSheet();
    Output.Sheets.append(TDisplaySheet{});
    ++CurrentPage;
    Cursor = MarginTop;
    SheetHasBands = false;
}

void TReport::EndSheet()
{
    TDisplaySheet &sheet = Output.Sheets.last();
    // The page footer stands at the bottom of every sheet.
    if (PageFoot->Enabled)
        Snapshot(*PageFoot, sheet.Items, PageHeight - MarginBottom - PageFoot->Height);
    if (!SheetDone)
        return;
    if (!SheetDone(sheet))
        CancelRequested = true;
    Output.Sheets.removeLast();
}

void TReport::PrintBand(TReportBand &band)
{
    if (!band.Enabled)
        return;
    if (SheetHasBands && Cursor + band.Height > MarginTop + UsableHeight())
        NewSheet();
    Snapshot(band, Output.Sheets.last().Items, Cursor);
    Cursor += band.Height;
    SheetHasBands = true;
}

void TReport::Snapshot(TReportBand &band, QList<TDisplayItem> &items, TMm top)
{
    if (LayoutOnly)
        return;
    const QPointF origin(MarginLeft.Value(), top.Value());
    // Copy: a print handler may move controls between bands.
    const QList<TReportControl *> controls = band.Controls();
    // What lies below the band's lower edge is not printed: it would run
    // into the next band.
    for (TReportControl *control : controls)
        if (control->Enabled && control->Top() < band.Height)
            control->Emit(items, origin);
}
