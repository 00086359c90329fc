/*
 * Replays display lists on Qt paint devices: PaintSheet draws one sheet's items with a factor k of
 * device units per millimetre, PaintPages sends a whole list to a paged device, RenderSheet draws
 * one sheet into an image, and TPdfSheetWriter writes sheets to a PDF one at a time. A TInkColors
 * function, when set, chooses the colour painted for each ink; otherwise the ink's screen colour
 * is used. The writer expects Add for each sheet and then Finish; it keeps the first error, and a
 * writer destroyed while its file is still open cancels that file.
 */
#include "reportpainter.h"

#include "model/savefile.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace {

QRectF Scaled(const QRectF &mm, double k)
{
    return QRectF(mm.left() * k, mm.top() * k, mm.width() * k, mm.height() * k);
}

QPageLayout LayoutOf(TMm width, TMm height)
{
    // The page gets the list's exact size in mm and no margins, since the items' rectangles
    // already include the report's margins.
    const QPageSize size(QSizeF(width.Value(), height.Value()), QPageSize::Millimeter, QStringLiteral("Plakat"),
                         QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

void PaintSheet(QPainter &painter, const TDisplaySheet &sheet, double k, const TInkColors &colors)
{
    const auto ToQColor = [&colors](const TInk &ink) {
        const TColor c = colors ? colors(ink) : ink.Screen;
        return QColor(RedOf(c), GreenOf(c), BlueOf(c));
    };
    for (const TDisplayItem &item : sheet.Items) {
        const QRectF rect = Scaled(item.Rect, k);
        switch (item.Kind) {
        case TDisplayItem::TKind::Rect:
            // Pens are at least one device unit wide, so thin lines still show at low resolutions.
            painter.setPen(item.HasPen ? QPen(ToQColor(item.Pen), std::max(item.PenWidth * k, 1.0)) : QPen(Qt::NoPen));
            painter.setBrush(item.HasBrush ? QBrush(ToQColor(item.Brush)) : QBrush(Qt::NoBrush));
            painter.drawRect(rect);
            break;
        case TDisplayItem::TKind::Line:
            painter.setPen(QPen(ToQColor(item.Pen), std::max(item.PenWidth * k, 1.0)));
            painter.drawLine(rect.topLeft(), rect.bottomRight());
            break;
        case TDisplayItem::TKind::Image: {
            // The picture is scaled to fit the rectangle keeping its proportions, then centred in
            // it.
            QSizeF fitted = QSizeF(item.Image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
            QRectF target(QPointF(0, 0), fitted);
            target.moveCenter(rect.center());
            painter.drawImage(target, item.Image);
            break;
        }
        case TDisplayItem::TKind::Text: {
            if (item.HasBrush)
                painter.fillRect(rect, ToQColor(item.Brush));
            QFont font(item.Font.Family);
            // Points are physical: 1 pt = 25.4 / 72 mm on every device.
            font.setPixelSize(std::max(1, qRound(item.Font.PointSize * 25.4 / 72.0 * k)));
            font.setBold(item.Font.Bold);
            font.setItalic(item.Font.Italic);
            font.setHintingPreference(QFont::PreferNoHinting);
            painter.setFont(font);
            painter.setPen(ToQColor(item.Font.Color));
            // Text starts at the top of its box, as TextInk lays it out.
            int flags = Qt::AlignTop;
            flags |= item.Align == TTextAlign::Right ? Qt::AlignRight
                : item.Align == TTextAlign::Center   ? Qt::AlignHCenter
                                                     : Qt::AlignLeft;
            if (item.WordWrap)
                flags |= Qt::TextWordWrap;
            if (!item.Clip)
                flags |= Qt::TextDontClip;
            // Saving and restoring keeps this item's clip from reaching the items drawn after it.
            painter.save();
            if (item.Clip)
                painter.setClipRect(rect);
            painter.drawText(rect, flags, item.Text);
            painter.restore();
            break;
        }
        }
    }
}

bool PaintPages(const TDisplayList &list, QPagedPaintDevice &device, const TInkColors &colors)
{
    // An empty list fails without touching the device.
    if (list.Sheets.isEmpty())
        return false;
    device.setPageLayout(LayoutOf(list.PageWidth, list.PageHeight));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The horizontal resolution serves both axes.
    const double k = device.logicalDpiX() / 25.4;
    for (int i = 0; i < list.Sheets.size(); ++i) {
        // Each sheet after the first starts a new page.
        if (i > 0 && !device.newPage())
            return false;
        PaintSheet(painter, list.Sheets[i], k, colors);
    }
    return painter.end();
}

TPdfSheetWriter::TPdfSheetWriter(const QString &path, TMm pageWidth, TMm pageHeight, TInkColors colors)
    : File(std::make_unique<TSaveFile>(path)), PageWidth(pageWidth), PageHeight(pageHeight), Colors(std::move(colors))
{
}

TPdfSheetWriter::~TPdfSheetWriter()
{
    // The painter ends before the writer it paints on is destroyed.
    if (Painter.isActive())
        Painter.end();
    Writer.reset();
    if (File->isOpen())
        File->cancelWriting();
}

bool TPdfSheetWriter::Fail(const QString &why)
{
    // Only the first failure is kept; later ones still return false.
    if (Error.isEmpty())
        Error = why;
    return false;
}

bool TPdfSheetWriter::Add(const TDisplaySheet &sheet)
{
    if (!Error.isEmpty())
        return false;
    // The file and writer are made on the first sheet; at 300 dpi, k is 300 / 25.4, about 11.81
    // units per mm.
    if (!Writer) {
        if (!File->open(QIODevice::WriteOnly))
            return Fail(File->errorString());
        Writer = std::make_unique<QPdfWriter>(File.get());
        Writer->setResolution(300);
        Writer->setCreator(QStringLiteral("Tavolex"));
        Writer->setPageLayout(LayoutOf(PageWidth, PageHeight));
        if (!Painter.begin(Writer.get()))
            return Fail(QStringLiteral("die Seiten konnten nicht gezeichnet werden"));
    } else if (!Writer->newPage()) {
        return Fail(QStringLiteral("die Seiten konnten nicht gezeichnet werden"));
    }
    PaintSheet(Painter, sheet, Writer->logicalDpiX() / 25.4, Colors);
    ++Pages;
    // A full disk shows on the file as soon as a page went out.
    if (File->error() != QFileDevice::NoError)
        return Fail(File->errorString());
    return true;
}

bool TPdfSheetWriter::Finish(QString *error)
{
    const auto done = [&](bool ok) {
        if (!ok && error)
            *error = Error;
        return ok;
    };
    // Finishing with no page written is an error.
    if (Pages == 0)
        Fail(QStringLiteral("keine Seite"));
    if (!Error.isEmpty())
        return done(false);
    if (!Painter.end())
        return done(Fail(QStringLiteral("die Seiten konnten nicht gezeichnet werden")));
    // The writer is destroyed before the size check, so it has nothing left to write to the file.
    Writer.reset();
    // A write that failed on the way (a full disk) makes the commit fail.
    if (File->size() == 0)
        return done(Fail(QStringLiteral("die Ausgabe ist leer")));
    if (!File->CommitWhole())
        return done(Fail(File->errorString()));
    return done(true);
}

// Stops at the first sheet that fails; Finish then reports the kept error.
bool WritePdf(const TDisplayList &list, const QString &path, QString *error, const TInkColors &colors)
{
    TPdfSheetWriter writer(path, list.PageWidth, list.PageHeight, colors);
    for (const TDisplaySheet &sheet : list.Sheets)
        if (!writer.Add(sheet))
            break;
    return writer.Finish(error);
}

QImage RenderSheet(const TDisplayList &list, int sheet, double dpi, const TInkColors &colors)
{
    const double k = dpi / 25.4;
    // The image is at least 1 px each way: 210 mm at 96 dpi gives 794 px.
    QImage image(std::max(1, qRound(list.PageWidth.Value() * k)), std::max(1, qRound(list.PageHeight.Value() * k)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    // A sheet number out of range yields a blank white page of the list's size.
    if (sheet < 0 || sheet >= list.Sheets.size())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintSheet(painter, list.Sheets[sheet], k, colors);
    return image;
}
