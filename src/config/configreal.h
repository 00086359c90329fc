#pragma once

#include <QString>

// Converts a real in the configuration's number format (decimal comma).
// False for anything else, a decimal point included.
bool ParseConfigReal(const QString &text, double *value);
// The inverse, for defaults that are written back as text.
QString FormatConfigReal(double value);
