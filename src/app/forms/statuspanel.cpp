/*
 * Paints a sunken QLabel panel by hand: an optional 16-pixel icon on the left, then the text
 * elided to the width that remains. The full text becomes the tool tip only when elision cut it.
 * The preferred width comes from the constructor, and the minimum shrinks to frame, padding, icon
 * and room for an ellipsis.
 */
#include "statuspanel.h"

#include <QPainter>
#include <QStyle>

namespace {
constexpr int IconSize = 16;
constexpr int Padding = 3;
} // namespace

TStatusPanel::TStatusPanel(int width, QWidget *parent) : QLabel(parent), PreferredWidth(width)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The Preferred policy lets the layout shrink the panel below sizeHint, down to
    // minimumSizeHint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void TStatusPanel::SetIcon(const QIcon &icon)
{
    Icon = icon;
    // The icon is drawn in paintEvent, so a repaint is needed.
    update();
}

QSize TStatusPanel::sizeHint() const
{
    return QSize(PreferredWidth, QLabel::sizeHint().height());
}

QSize TStatusPanel::minimumSizeHint() const
{
    // Narrow enough for the ellipsis; the text then elides.
    return QSize(2 * frameWidth() + 2 * Padding + (Icon.isNull() ? 0 : IconSize + Padding) + 12,
                 QLabel::minimumSizeHint().height());
}

QRect TStatusPanel::TextRect() const
{
    // The text is inset by Padding on both sides and, with an icon, starts after the icon plus one
    // more Padding.
    QRect rect = contentsRect().adjusted(Padding, 0, -Padding, 0);
    if (!Icon.isNull())
        rect.setLeft(rect.left() + IconSize + Padding);
    return rect;
}

QString TStatusPanel::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, TextRect().width());
}

void TStatusPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    if (!Icon.isNull()) {
        const QRect area = contentsRect();
        Icon.paint(&painter,
                   QRect(area.left() + Padding, area.top() + (area.height() - IconSize) / 2, IconSize, IconSize));
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(TextRect(), static_cast<int>(alignment()) | Qt::AlignVCenter, ShownText());
    // The tool tip is set while painting, so it follows the current width; it is cleared when the
    // text fits.
    setToolTip(ShownText() == text() ? QString() : text());
}
