#pragma once

#include "displaylist.h"

#include <QImage>
#include <QString>

class QPagedPaintDevice;
class QPainter;

// Paints one sheet; `pixelsPerMm` is the device's resolution.
void PaintSheet(QPainter &painter, const TDisplaySheet &sheet, double pixelsPerMm);
// Paints every sheet on a paged device (PDF writer, printer), one page each,
// with the page size of the list. False when the device cannot be painted on.
bool PaintPages(const TDisplayList &list, QPagedPaintDevice &device);
// Writes the list as a PDF file through a temporary file in the target
// folder, which replaces `path` only when it is complete. False when it could
// not be written; a file of that name then stays as it was, and `error` (when
// given) says why.
bool WritePdf(const TDisplayList &list, const QString &path, QString *error = nullptr);
// One sheet as a picture of `dpi` dots per inch on white.
QImage RenderSheet(const TDisplayList &list, int sheet, double dpi);
