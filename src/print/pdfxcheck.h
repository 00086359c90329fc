#pragma once

#include <QString>

class QPDF;
class QPDFObjectHandle;

// The PDF/X flavour of the print shop file: PDF/X-3:2003, which is based on
// PDF 1.4 and forbids transparency.
inline const QString PdfX3Version = QStringLiteral("PDF/X-3:2003");
inline const QString PdfX3HeaderVersion = QStringLiteral("1.4");

// Checks a print shop file against the rules a print shop's preflight
// applies to PDF/X-3:2003, in this order: version marks, document info
// (title, trapping, dates, file ID), output intent, no RGB colour, no
// transparency, page boxes, embedded fonts. Empty when all hold, else one
// German line that names the first rule broken and where.
QString CheckPdfX3(QPDF &pdf);
// The same for a written file (a file that cannot be read breaks the first
// rule). Objects are read as the rules need them, so a long file costs
// little more memory than a short one.
QString CheckPdfX3(const QString &path);

// Whether a colour space is DeviceRGB or an array that names it.
bool MentionsRgb(QPDFObjectHandle space);
