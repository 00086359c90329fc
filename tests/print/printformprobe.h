#pragma once

#include "print/printform.h"

// The one door through which the tests drive single steps of a poster run
// and read the design's controls; the program itself goes through the
// form's public interface only.
class TPrintFormProbe {
public:
    static void SetZoom(TPrintForm &form, double zoom) { form.qrMainReport.Zoom = zoom; }
    // A run's preparation (sheet, settings, label and marker pools) without the run.
    static bool PrepareRun(TPrintForm &form) { return form.qrMainReportBeforePrint(); }
    static bool BuildSectionMarkers(TPrintForm &form, const QString &sectionLine)
    {
        return form.BuildSectionMarkers(sectionLine);
    }
    static const QList<TReportControl *> &MarkerPool(const TPrintForm &form) { return form.MarkerPool; }
    static const TReportMemo &Remarks(const TPrintForm &form) { return *form.mAnno; }
    // Destination line 0 to 3 of a train row.
    static const TReportLabel &Destination(const TPrintForm &form, int line) { return *form.lDest[line]; }
    static const TReportLabel &DirectionHeading(const TPrintForm &form) { return *form.QRLabel4; }
};
