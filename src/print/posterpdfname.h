#pragma once

#include <QString>

// The file a poster's PDF is first offered under: the printed track's name
// in the PDF folder of the configuration (`pdfPath`, a folder or, as older
// configurations have it, a file in it). Characters no file name may hold
// become "_"; without a name the file is "Tavolex.pdf".
QString DefaultPosterPdf(const QString &pdfPath, const QString &trackName);

// The name the collective poster's file is offered under.
extern const QString CollectivePosterName;
