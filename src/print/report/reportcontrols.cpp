/*
 * Measures report texts with cached font metrics on a shared measuring surface and turns each
 * control into display items placed in millimetres on the sheet. Controls join and leave bands
 * through SetParent, which keeps each control's Slot equal to its index in the band's Children
 * list, so Remove can null the entry without searching; Compact later closes the holes and
 * renumbers the slots. Label and memo Emit record the rectangle of the drawn glyphs with TextInk,
 * which lays the text out the way PaintSheet draws it so the stored ink matches what is printed.
 */
#include "reportcontrols.h"

#include "config/measuringsurface.h"
#include "report.h"
#include "reportband.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>

namespace {

// Sizes of zero or below become 1 pt, since a QFont needs a positive point size; hinting is off
// here as in PaintSheet, so measured and painted glyphs agree.
QFont ToQFont(const TReportFont &wanted)
{
    QFont font(wanted.Family);
    font.setPointSizeF(wanted.PointSize > 0 ? wanted.PointSize : 1);
    font.setBold(wanted.Bold);
    font.setItalic(wanted.Italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

const QFontMetricsF &Metrics(const TReportFont &wanted)
{
    // Rows re-use a handful of fonts; building metrics is the costly part.
    // The face a family stands for is part of the key: metrics taken before
    // the stand-in faces were registered must not outlive that.
    static QHash<QString, QFontMetricsF *> cache;
    // Two fonts that differ only in bold, italic or size get different keys and so different
    // metrics.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(wanted.Family, QFont::substitute(wanted.Family))
                            .arg(wanted.PointSize)
                            .arg(wanted.Bold)
                            .arg(wanted.Italic);
    auto it = cache.find(key);
    // Each metrics object is allocated once and never freed; because the hash holds pointers, the
    // returned reference stays valid when later inserts make the hash grow.
    if (it == cache.end())
        it = cache.insert(key, new QFontMetricsF(ToQFont(wanted), &MeasuringSurface()));
    return **it;
}

// 96 pixels per inch over 25.4 mm per inch: one pixel is about 0.2646 mm.
constexpr double MmPerPixel96 = 25.4 / 96.0;

// Fills the fields that label and memo items share; the band name stays empty for a control that
// lies on no band.
TDisplayItem TextItem(const TReportControl &control, const QString &text, const TReportFont &font)
{
    TDisplayItem item;
    item.Kind = TDisplayItem::TKind::Text;
    item.Band = control.Parent() ? control.Parent()->Name : QString();
    item.Name = control.Name;
    item.Text = text;
    item.Font = font;
    return item;
}

} // namespace

QRectF TextInk(const QString &text, const TReportFont &font, const QRectF &box, TTextAlign align, bool wordWrap,
               bool clip)
{
    // Laid out as the painter lays it out, in pixels of 96 dpi from the
    // box's top left corner.
    constexpr double pxPerMm = 1.0 / MmPerPixel96;
    // QTextLayout breaks lines at the line separator character, not at '\n'.
    QString laidOut = text;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFontMetricsF &metrics = Metrics(font);
    QTextLayout layout(laidOut, ToQFont(font), const_cast<QImage *>(&MeasuringSurface()));
    QTextOption option;
    option.setWrapMode(wordWrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    const double width = box.width() * pxPerMm;
    QRectF ink;
    double y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Without wrapping the line is 1e7 px wide so it never breaks; with wrapping it is at
        // least 1 px, so a zero-width box still lays out.
        line.setLineWidth(wordWrap ? std::max(1.0, width) : 1e7);
        line.setPosition(QPointF(0, y));
        // The tight box is taken of the trimmed line, while the alignment offset uses the
        // untrimmed advance, trailing spaces included, as the painter aligns it.
        const QString part = laidOut.mid(line.textStart(), line.textLength()).trimmed();
        const QRectF tight = metrics.tightBoundingRect(part);
        if (!part.isEmpty() && !tight.isEmpty()) {
            const double natural = metrics.horizontalAdvance(laidOut.mid(line.textStart(), line.textLength()));
            // For example, right alignment in a 100 px box with a natural width of 40 px puts the
            // line at x = 60.
            const double offset = align == TTextAlign::Right ? width - natural
                : align == TTextAlign::Center                ? (width - natural) / 2
                                                             : 0;
            // tightBoundingRect is relative to the baseline, so its top is negative; the baseline
            // sits one ascent below the line's top.
            ink |= QRectF(offset + tight.left(), y + metrics.ascent() + tight.top(), tight.width(), tight.height());
        }
        // Every line, blank ones included, moves y by the line spacing; a blank line keeps its
        // space but adds no ink.
        y += metrics.lineSpacing();
    }
    layout.endLayout();
    // Text of spaces or line breaks only leaves the ink empty.
    if (ink.isEmpty())
        return {};
    // Converts the ink from pixels to mm and moves it to the box's corner; 10 px to the right
    // becomes about 2.65 mm.
    QRectF mm(box.left() + ink.left() * MmPerPixel96, box.top() + ink.top() * MmPerPixel96, ink.width() * MmPerPixel96,
              ink.height() * MmPerPixel96);
    // Clipping can leave an empty rectangle when the glyphs lie wholly outside the box.
    if (clip)
        mm &= box;
    return mm;
}

QRectF LineInk(const QString &text, const TReportFont &font)
{
    // The box is the text's own width, with zero height and left alignment, so the offset is 0 and
    // the result is relative to the line's top left corner.
    return TextInk(text, font, QRectF(0, 0, TextWidth(text, font).Value(), 0), TTextAlign::Left, false, false);
}

TMm TextWidth(const QString &text, const TReportFont &font)
{
    return TMm(Metrics(font).horizontalAdvance(text) * MmPerPixel96);
}

TMm CapHeight(const TReportFont &font)
{
    return TMm(Metrics(font).capHeight() * MmPerPixel96);
}

TMm LineHeight(const TReportFont &font)
{
    // Ascent plus descent, without the leading that TextInk adds between lines.
    return TMm(Metrics(font).height() * MmPerPixel96);
}

TReportControl::~TReportControl()
{
    // Takes the control off its band, so the band's list keeps no pointer to it.
    SetParent(nullptr);
}

void TReportControl::SetParent(TReportBand *band)
{
    // Returning early keeps a control that is set to its own band in its place in the order.
    if (Band == band)
        return;
    if (Band)
        Band->Remove(this);
    Band = band;
    if (Band)
        Band->Add(this);
}

void TReportControl::SetBounds(TMm left, TMm top, TMm width, TMm height)
{
    LeftMm = left;
    TopMm = top;
    WidthMm = width;
    HeightMm = height;
}

double TReportControl::Zoom() const
{
    // Falls back to 100 % when the control lies on no band or the band has no report.
    return Band && Band->Report() ? Band->Report()->Zoom : 100.0;
}

TReportBand::~TReportBand()
{
    // Clears each control's band pointer, so a control destroyed later does not touch this band.
    ReleaseControls();
}

const QList<TReportControl *> &TReportBand::Controls() const
{
    // Compacting on read means callers never see the null holes.
    if (Holes > 0)
        Compact();
    return Children;
}

void TReportBand::ReleaseControls()
{
    for (TReportControl *control : std::as_const(Children))
        if (control) {
            control->Band = nullptr;
            control->Slot = -1;
        }
    Children.clear();
    Holes = 0;
}

void TReportBand::Add(TReportControl *control)
{
    control->Slot = Children.size();
    Children.append(control);
}

void TReportBand::Remove(TReportControl *control)
{
    // The control must lie on this band with a valid slot.
    Children[control->Slot] = nullptr;
    control->Slot = -1;
    // Compacts once there are more than 64 holes and they fill over half the list: with 200
    // entries, at 101 holes.
    if (++Holes > 64 && Holes * 2 > Children.size())
        Compact();
}

void TReportBand::Compact() const
{
    // Keeps the order of the remaining controls and renumbers their slots to their new indexes; it
    // changes only mutable members, so the const Controls can call it.
    qsizetype kept = 0;
    for (TReportControl *control : std::as_const(Children))
        if (control) {
            control->Slot = kept;
            Children[kept++] = control;
        }
    Children.resize(kept);
    Holes = 0;
}

TMm TReportLabel::Width() const
{
    // Measures Caption, not the text that an OnPrint handler may substitute when printing.
    return AutoSize ? TextWidth(Caption, Font) : WidthMm;
}

void TReportLabel::Emit(QList<TDisplayItem> &items, const QPointF &origin)
{
    QString text = Caption;
    // The handler runs before width and height are read, so a switch to AutoSize takes effect on
    // this print.
    if (OnPrint)
        OnPrint(*this, text);
    // An empty label with a background still paints that background.
    if (text.isEmpty() && Transparent)
        return;
    TDisplayItem item = TextItem(*this, text, Font);
    const TMm width = AutoSize ? TextWidth(text, Font) : WidthMm;
    const TMm height = AutoSize && !WordWrap ? LineHeight(Font) : HeightMm;
    item.Rect = QRectF(origin.x() + LeftMm.Value(), origin.y() + TopMm.Value(), width.Value(), height.Value());
    item.Align = Align;
    item.WordWrap = WordWrap;
    // Only a box of fixed size cuts the text.
    item.Clip = !AutoSize;
    item.Ink = TextInk(text, Font, item.Rect, Align, WordWrap, item.Clip);
    item.Overlay = Overlay;
    item.HasBrush = !Transparent;
    item.Brush = BackColor;
    items.append(item);
}

void TReportMemo::Emit(QList<TDisplayItem> &items, const QPointF &origin)
{
    const QString text = Lines.join(QLatin1Char('\n'));
    if (text.isEmpty() && Transparent)
        return;
    TDisplayItem item = TextItem(*this, text, Font);
    TMm height = HeightMm;
    // The box only grows: 3 lines of 4 mm in a 10 mm box give 12 mm; 2 lines keep 10 mm.
    if (AutoSize)
        height = std::max(height, LineHeight(Font) * static_cast<double>(Lines.size()));
    item.Rect = QRectF(origin.x() + LeftMm.Value(), origin.y() + TopMm.Value(), WidthMm.Value(), height.Value());
    item.Clip = true;
    item.Ink = TextInk(text, Font, item.Rect, TTextAlign::Left, false, true);
    item.HasBrush = !Transparent;
    item.Brush = BackColor;
    items.append(item);
}

void TReportShape::Emit(QList<TDisplayItem> &items, const QPointF &origin)
{
    TDisplayItem item;
    item.Band = Parent() ? Parent()->Name : QString();
    item.Name = Name;
    item.HasPen = HasPen;
    item.Pen = Pen;
    // PenWidth is in pixels of 1/96 inch; MmPerBuildPx turns it into mm.
    item.PenWidth = PenWidth * MmPerBuildPx;
    const double left = origin.x() + LeftMm.Value();
    const double top = origin.y() + TopMm.Value();
    switch (Kind) {
    case TShapeKind::Rectangle:
        item.Kind = TDisplayItem::TKind::Rect;
        item.Rect = QRectF(left, top, WidthMm.Value(), HeightMm.Value());
        // Only rectangles get a brush; line items keep HasBrush false.
        item.HasBrush = HasBrush;
        item.Brush = Brush;
        break;
    case TShapeKind::HorizontalLine:
        item.Kind = TDisplayItem::TKind::Line;
        // The line runs through the vertical middle of the box: top 5 mm with height 4 mm draws it
        // at 7 mm.
        item.Rect = QRectF(left, top + HeightMm.Value() / 2, WidthMm.Value(), 0);
        break;
    case TShapeKind::VerticalLine:
        item.Kind = TDisplayItem::TKind::Line;
        item.Rect = QRectF(left + WidthMm.Value() / 2, top, 0, HeightMm.Value());
        break;
    }
    items.append(item);
}

void TReportImage::Emit(QList<TDisplayItem> &items, const QPointF &origin)
{
    // A null picture prints nothing.
    if (Picture.isNull())
        return;
    TDisplayItem item;
    item.Kind = TDisplayItem::TKind::Image;
    item.Band = Parent() ? Parent()->Name : QString();
    item.Name = Name;
    item.Rect = QRectF(origin.x() + LeftMm.Value(), origin.y() + TopMm.Value(), WidthMm.Value(), HeightMm.Value());
    item.Image = Picture;
    items.append(item);
}
