#pragma once

#include "displaylist.h"
#include "units.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

class TReportBand;

// Width and line height of a text as the report prints it.
TMm TextWidth(const QString &text, const TReportFont &font);
TMm LineHeight(const TReportFont &font);
// Height of the capital letters of a font.
TMm CapHeight(const TReportFont &font);
// The rectangle of the glyphs of `text` set in `box` (mm) as the painter sets
// it: from the top, aligned, wrapped at the box width when asked, cut at the
// box when clipped. Empty when no glyph shows.
QRectF TextInk(const QString &text, const TReportFont &font, const QRectF &box, TTextAlign align, bool wordWrap,
               bool clip);
// The glyphs of one line of `text` from the top left corner of its line (mm).
QRectF LineInk(const QString &text, const TReportFont &font);

// Something placed on a band: position and size are kept in millimetres; the
// pixel setters convert with the zoom of the report the control lies on.
class TReportControl {
public:
    explicit TReportControl(const QString &name = {}) : Name(name) { }
    virtual ~TReportControl();
    TReportControl(const TReportControl &) = delete;
    TReportControl &operator=(const TReportControl &) = delete;

    QString Name;
    bool Enabled = true; // printed at all

    TReportBand *Parent() const { return Band; }
    // Moves the control onto `band` (none takes it off every band); its
    // millimetre position stays.
    void SetParent(TReportBand *band);

    TMm Left() const { return LeftMm; }
    TMm Top() const { return TopMm; }
    TMm Width() const { return WidthMm; }
    TMm Height() const { return HeightMm; }
    void SetLeft(TMm v) { LeftMm = v; }
    void SetTop(TMm v) { TopMm = v; }
    void SetWidth(TMm v) { WidthMm = v; }
    void SetHeight(TMm v) { HeightMm = v; }
    void SetBounds(TMm left, TMm top, TMm width, TMm height);
    // Building pixels, for drawings made before they reach a band.
    void SetLeft(TBuildPx v) { LeftMm = ToMm(v); }
    void SetTop(TBuildPx v) { TopMm = ToMm(v); }
    void SetWidth(TBuildPx v) { WidthMm = ToMm(v); }
    void SetHeight(TBuildPx v) { HeightMm = ToMm(v); }
    // Report pixels of the report the control lies on (100 % when it lies on none).
    void SetLeft(TReportPx v) { LeftMm = ToMm(v, Zoom()); }
    void SetTop(TReportPx v) { TopMm = ToMm(v, Zoom()); }
    void SetWidth(TReportPx v) { WidthMm = ToMm(v, Zoom()); }
    void SetHeight(TReportPx v) { HeightMm = ToMm(v, Zoom()); }
    TReportPx LeftPx() const { return ToReportPx(LeftMm, Zoom()); }
    TReportPx TopPx() const { return ToReportPx(TopMm, Zoom()); }
    TReportPx WidthPx() const { return ToReportPx(Width(), Zoom()); }

    // Appends what the control prints when its band stands at `origin`
    // (the band's top left corner on the sheet).
    virtual void Emit(QList<TDisplayItem> &items, const QPointF &origin) = 0;

protected:
    friend class TReportBand;
    double Zoom() const;

    TMm LeftMm, TopMm, WidthMm, HeightMm;

private:
    TReportBand *Band = nullptr;
    qsizetype Slot = -1; // place in the band's list
};

// A one-line or word-wrapped text. With AutoSize the box takes the size of
// the text; without it the text is cut at the box.
class TReportLabel : public TReportControl {
public:
    using TReportControl::TReportControl;

    QString Caption;
    TReportFont Font;
    bool AutoSize = false;
    bool WordWrap = false;
    bool Transparent = false;
    TColor BackColor = RgbColor(255, 255, 255);
    TTextAlign Align = TTextAlign::Left;
    // Drawn over another text on purpose (a mark on a pictogram).
    bool Overlay = false;
    // Called when the label is printed; may change the printed text (and
    // the label, e.g. switch it to auto-size).
    std::function<void(TReportLabel &label, QString &text)> OnPrint;

    // With AutoSize the width of the caption, else the box width.
    TMm Width() const;
    void Emit(QList<TDisplayItem> &items, const QPointF &origin) override;
};

// Several lines of text in a box.
class TReportMemo : public TReportControl {
public:
    using TReportControl::TReportControl;

    QStringList Lines;
    TReportFont Font;
    bool AutoSize = false;
    bool Transparent = false;
    TColor BackColor = RgbColor(255, 255, 255);

    void Emit(QList<TDisplayItem> &items, const QPointF &origin) override;
};

// A rectangle or a line across the middle of the box.
class TReportShape : public TReportControl {
public:
    enum class TShapeKind { Rectangle, HorizontalLine, VerticalLine };
    using TReportControl::TReportControl;

    TShapeKind Kind = TShapeKind::Rectangle;
    bool HasBrush = true;
    TInk Brush = RgbColor(255, 255, 255);
    bool HasPen = true;
    TInk Pen;
    int PenWidth = 1; // pixels of 1/96 inch

    void Emit(QList<TDisplayItem> &items, const QPointF &origin) override;
};

// A picture, centred in its box and stretched to it keeping its proportions.
class TReportImage : public TReportControl {
public:
    using TReportControl::TReportControl;

    QImage Picture;

    void Emit(QList<TDisplayItem> &items, const QPointF &origin) override;
};
