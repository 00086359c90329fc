#pragma once

#include "printform.h"

#include <QString>

class QPagedPaintDevice;
class TOVMain;
class TOVTrack;

// The track the print commands work on: the track of the active tab. None
// without a tab (after the information box), for the showcase page and the
// train store, and for a caption that names no track. Makes it CurrentTrack.
TOVTrack *TrackToPrint(TOVMain &main, bool hasActiveTab, const QString &activeCaption);

// The trains-per-sheet field of the print options: a whole number of at
// least 1, blanks ignored. Anything else shows "Keine gültige Zahl!" and
// gives false (the run itself also falls back to the rows that fit).
bool ReadRowsPerSheet(const QString &text, int *rows);

// The print options as the options dialog first shows them.
TPrintOptions DefaultPrintOptions();

// The sheets of one track's poster. Empty (with the message shown) when the
// poster cannot be laid out.
TDisplayList BuildPosterSheets(TOVMain &main, const TOVTrack &track,
                               const TPrintOptions &options = DefaultPrintOptions());

// Prints one track's poster to a PDF file. False when nothing was written;
// `error` then says why (see WritePdf).
bool PrintTrackToPdf(TOVMain &main, const TOVTrack &track, const QString &pdfPath,
                     const TPrintOptions &options = DefaultPrintOptions(), TDisplayList *sheets = nullptr,
                     QString *error = nullptr);

// Paints the sheets on a printer (or any paged device), in `colors` (see
// PaintPages).
bool PrintSheets(const TDisplayList &sheets, QPagedPaintDevice &device, const TInkColors &colors = {});
