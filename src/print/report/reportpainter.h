#pragma once

#include "displaylist.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPdfWriter;
class TSaveFile;

// The colour a device gets for a drawn colour. Left empty, the screen
// colour is painted.
using TInkColors = std::function<TColor(const TInk &ink)>;

// Paints one sheet; `pixelsPerMm` is the device's resolution.
void PaintSheet(QPainter &painter, const TDisplaySheet &sheet, double pixelsPerMm, const TInkColors &colors = {});
// Paints every sheet on a paged device (PDF writer, printer), one page each,
// with the page size of the list. False when the device cannot be painted on.
bool PaintPages(const TDisplayList &list, QPagedPaintDevice &device, const TInkColors &colors = {});
// Writes the list as a PDF file through a temporary file in the target
// folder, which replaces `path` only when it is complete. False when it could
// not be written; a file of that name then stays as it was, and `error` (when
// given) says why.
bool WritePdf(const TDisplayList &list, const QString &path, QString *error = nullptr, const TInkColors &colors = {});
// Writes a PDF file sheet by sheet, so a long poster never holds more than
// the sheet being painted. The file replaces `path` only when Finish
// succeeds; until then, and after any failure, a file of that name stays as
// it was.
class TPdfSheetWriter {
public:
    TPdfSheetWriter(const QString &path, TMm pageWidth, TMm pageHeight, TInkColors colors = {});
    ~TPdfSheetWriter();
    TPdfSheetWriter(const TPdfSheetWriter &) = delete;
    TPdfSheetWriter &operator=(const TPdfSheetWriter &) = delete;

    // Paints the next page. False, and nothing more is written, once the
    // file cannot be written.
    bool Add(const TDisplaySheet &sheet);
    // Completes the file; false with `error` (when given) saying why. Not
    // called, the file is dropped.
    bool Finish(QString *error = nullptr);
    bool Failed() const { return !Error.isEmpty(); }

private:
    bool Fail(const QString &why);

    std::unique_ptr<TSaveFile> File;
    std::unique_ptr<QPdfWriter> Writer;
    QPainter Painter;
    TMm PageWidth, PageHeight;
    TInkColors Colors;
    int Pages = 0;
    QString Error;
};

// One sheet as a picture of `dpi` dots per inch on white.
QImage RenderSheet(const TDisplayList &list, int sheet, double dpi, const TInkColors &colors = {});
