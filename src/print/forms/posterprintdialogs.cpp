/*
 * Builds the poster sheets of one track and sends them either through the printer dialog or into a
 * print preview. Both paths build the sheets under a wait cursor and give up when no sheet came
 * out. They then set up a high-resolution printer with the sheets' page size before any dialog
 * opens, and leave the drawing to PrintSheets.
 */
#include "posterprintdialogs.h"

#include "print/posterprint.h"

#include "model/dialogs.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

void PreparePrinter(QPrinter &printer, const TDisplayList &sheets)
{
    printer.setFullPage(true);
    // Class and train-type colours are the poster's message; a printer
    // driver's grey default must not swallow them.
    printer.setColorMode(QPrinter::Color);
    printer.setDocName(QStringLiteral("Wagenreihungsplan"));
    // The page is the sheets' own width and height in millimetres, and ExactMatch keeps Qt from
    // snapping it to a nearby standard paper size.
    printer.setPageSize(QPageSize(QSizeF(sheets.PageWidth.Value(), sheets.PageHeight.Value()), QPageSize::Millimeter,
                                  QStringLiteral("Plakat"), QPageSize::ExactMatch));
}

} // namespace

bool PrintPosterOnPrinter(QWidget *parent, TOVMain &main, TOVTrack &track)
{
    TDisplayList sheets;
    {
        TWaitCursor busy;
        sheets = BuildPosterSheets(main, track);
    }
    if (sheets.Sheets.isEmpty())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, sheets);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    TWaitCursor busy;
    return PrintSheets(sheets, printer);
}

void ShowPosterPreview(QWidget *parent, TOVMain &main, TOVTrack &track)
{
    TDisplayList sheets;
    {
        TWaitCursor busy;
        sheets = BuildPosterSheets(main, track);
    }
    if (sheets.Sheets.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer, sheets);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("Druckvorschau"));
    // The lambda holds sheets by reference; this holds because preview.exec() blocks until the
    // preview closes, while sheets is still alive.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&sheets](QPrinter *target) { PrintSheets(sheets, *target); });
    preview.exec();
}
