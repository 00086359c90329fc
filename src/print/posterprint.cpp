/*
 * Connects the active tab, the print options and the report form to print one track's poster.
 * TrackToPrint picks the track and makes it CurrentTrack. BuildPosterSheets lays out that track's
 * sheets, which PrintTrackToPdf writes to a file and PrintSheets paints on a paged device.
 */
#include "posterprint.h"

#include "printgraphics.h"
#include "report/reportpainter.h"

#include "model/dataset.h"
#include "model/dialogs.h"
#include "model/ovmain.h"

TOVTrack *TrackToPrint(TOVMain &main, bool hasActiveTab, const QString &activeCaption)
{
    if (!hasActiveTab) {
        Dialogs().Information({QStringLiteral("Keine Aktive Seite - Druck ist nicht möglich !")});
        return nullptr;
    }
    // These two pages are not tracks. They give no track and, unlike a missing tab, show no
    // message.
    if (activeCaption == TOVDataSet::ShowcasePageName || activeCaption == TOVDataSet::TrainStoreName)
        return nullptr;
    TOVTrack *track = main.DataSet.TrackByName(activeCaption);
    // When the caption names no track, CurrentTrack keeps its previous value.
    if (track)
        main.CurrentTrack = track;
    return track;
}

bool ReadRowsPerSheet(const QString &text, int *rows)
{
    QString digits = text;
    digits.remove(QLatin1Char(' '));
    bool ok = false;
    // The base is fixed at 10, so "0x10" fails rather than giving 16. Zero, negative numbers and
    // numbers too big for an int all end in the warning.
    const int value = digits.toInt(&ok, 10);
    if (!ok || value < 1) {
        Dialogs().Warning({QStringLiteral("Keine gültige Zahl!")});
        return false;
    }
    *rows = value;
    return true;
}

TPrintOptions DefaultPrintOptions()
{
    return TPrintOptions{};
}

TDisplayList BuildPosterSheets(TOVMain &main, const TOVTrack &track, const TPrintOptions &options)
{
    // The predicate is true only for this very track object, compared by address. The graphics
    // object lives until Execute has returned.
    const TOVPrintGraphics graphics(main, [&track](const TOVTrack *printed) { return printed == &track; });
    TPrintForm form(main);
    form.SetOptions(options);
    form.SetTrack(&track);
    return form.Execute();
}

bool PrintTrackToPdf(TOVMain &main, const TOVTrack &track, const QString &pdfPath, const TPrintOptions &options,
                     TDisplayList *sheets, QString *error)
{
    TDisplayList list = BuildPosterSheets(main, track, options);
    const bool ok = WritePdf(list, pdfPath, error);
    // The sheets are handed back even when writing failed.
    if (sheets)
        *sheets = std::move(list);
    return ok;
}

bool PrintSheets(const TDisplayList &sheets, QPagedPaintDevice &device, const TInkColors &colors)
{
    return PaintPages(sheets, device, colors);
}
