#pragma once

#include "grid/trackoperations.h"

#include <QString>

class QFrame;
class QLabel;
class QWidget;

// The length markers of the remark and destination editors as lines over
// the dialog: where the text ends (green, yellow or red) and the limits
// (dotted), with the warning label below.
namespace MarkerLines {

// Hidden lines; they are placed and shown when the markers are set.
QFrame *NewCurrentLine(QWidget *parent, const QString &name);
QFrame *NewLimitLine(QWidget *parent, const QString &name);
// Colours the current line by the markers' pen and shows the warning when
// there is one.
void ShowPen(QFrame *current, QLabel *warning, const TLengthMarkers &markers);

} // namespace MarkerLines
