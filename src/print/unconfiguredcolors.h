#pragma once

#include "report/displaylist.h"

#include <QStringList>

class TCmykPalette;

// The colours of the sheets that have no configured CMYK value and will be
// converted for the print shop, one German line each in the order of first
// use: "Farbe ohne CMYK-Wert der Konfiguration, umgerechnet: #808080".
// Pictures are left out; they are always converted.
QStringList UnconfiguredColorWarnings(const TDisplayList &list, const TCmykPalette &palette);
