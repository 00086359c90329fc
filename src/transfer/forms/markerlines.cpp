#include "markerlines.h"

#include <QFrame>
#include <QLabel>

namespace MarkerLines {

namespace {

QFrame *NewLine(QWidget *parent, const QString &name, const QString &style, int width)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setStyleSheet(style);
    line->setFixedWidth(width);
    line->hide();
    return line;
}

} // namespace

QFrame *NewCurrentLine(QWidget *parent, const QString &name)
{
    return NewLine(parent, name, QStringLiteral("background: green;"), 2);
}

QFrame *NewLimitLine(QWidget *parent, const QString &name)
{
    // The dotted line is the left border of an otherwise empty frame; the
    // style draws a lone left border only when the others are set to none.
    return NewLine(parent, name, QStringLiteral("border: 0px; border-left: 1px dotted black;"), 3);
}

void ShowPen(QFrame *current, QLabel *warning, const TLengthMarkers &markers)
{
    const char *colour = markers.Pen == TLengthMarkers::Red ? "red"
        : markers.Pen == TLengthMarkers::Yellow             ? "yellow"
                                                            : "green";
    current->setStyleSheet(QStringLiteral("background: %1;").arg(QLatin1String(colour)));
    warning->setVisible(markers.Warning != TLengthMarkers::NoWarning);
    if (markers.Warning != TLengthMarkers::NoWarning)
        warning->setText(markers.WarningText);
}

} // namespace MarkerLines
