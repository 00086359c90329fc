#pragma once

#include "report/displaylist.h"

#include "model/settings.h"

#include <QStringList>

class TPrintedColors;
class TOVTrain;

// WCAG 2 relative luminance of a colour, 0 (black) to 1 (white).
double RelativeLuminance(TColor color);
// WCAG 2 contrast of two colours, 1 to 21.
double ContrastRatio(TColor a, TColor b);
// Text below this contrast with its ground cannot be read from the platform.
inline constexpr double MinimumContrast = 3.0;
// `text` when it contrasts enough with `ground`, else black or white,
// whichever contrasts more.
TColor ReadableTextColor(TColor text, TColor ground);

// Nothing printed closer to the sheet's edge than this (mm).
inline constexpr double PreflightEdge = 5.0;
// Smallest cap height of a text (mm).
inline constexpr double PreflightCapHeight = 2.0;

// What would keep a poster from being hung, checked on its display list:
// texts whose glyphs overlap (designed overlays aside), items beyond the
// sheet or within 5 mm of its edge, text on a ground below 3:1, text under
// 2 mm cap height, and texts below what the platform needs: departure time
// 6 mm, wagon number 4 mm, pictograms of a row 3.5 mm (the height of their
// drawing), destinations and remarks 3 mm, legend 2.5 mm. One German line per
// finding, sheets counted from 1. With `printed`, contrast is judged on the
// colours as they print.
QStringList Preflight(const TDisplayList &list, const TPrintedColors *printed = nullptr);
// The same for one sheet of the given size, counted from 0.
QStringList PreflightSheet(const TDisplaySheet &sheet, int index, TMm pageWidth, TMm pageHeight,
                           const TPrintedColors *printed = nullptr);

// What makes a sheet say something false, so that it is not printed: a
// text whose glyphs cross the rule between two rows, a pictogram letter
// drawn on a wagon that the sheet's legend does not explain. One German line
// per finding, sheets counted from 0.
QStringList PreflightRefusals(const TDisplaySheet &sheet, int index);

// What a train's wagon drawings leave out: one German line per letter of a
// symbol cell that stands at a pictogram place but is no pictogram, naming
// the wagons by their numbers (a wagon without one by its position among
// the train's wagons), e.g.
// "Zug 'ICE 1000' Wagen 12: Symbol 'F' ist kein Piktogramm und wird nicht gedruckt".
// Needs the train's drawings; a train without them says nothing.
QStringList NotPictogramNotes(const TOVTrain &train);

// Before printing from the print options: with warnings, asks in a question
// box that lists them (the first 15, then how many more) whether to print
// all the same. True to print.
bool ConfirmPreflight(const QStringList &warnings);
// With refusals, shows them in an error box and says no.
bool AcceptRefusals(const QStringList &refusals);
