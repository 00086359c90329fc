#pragma once

#include "ghostscript.h"

#include <QString>
#include <QStringList>

// Where the banner goes on every page: the print scale of the run (percent),
// the sheet height (mm) and the report's left page margin (mm) as the scale
// computation left them, and the EPS values of the configuration.
struct TEpsPlacement {
    double Scale = 100;
    double SheetHeight = 0;
    double PageLeftMargin = 0;
    double EpsTop = 0, EpsLeft = 0, EpsScale1 = 0, EpsScale2 = 0;
};

// A number of the banner's placement in PostScript: rounded to `decimals`
// (halves to even), without trailing zeros, with "." whatever the locale.
QString EpsNumber(double value, int decimals);

// The PostScript route after the print: merges the EPS banner into the
// PostScript file of the poster and has Ghostscript write the PDF.
class TOVEPS {
public:
    TOVEPS(const QString &epsFile, const QString &pdfFile, const QString &libraryFile, const QString &mergedFile,
           const QString &postScriptFile, const TEpsPlacement &placement = {});

    // Merge, convert, and on success delete the merged and the PostScript
    // file. On failure the intermediate files stay for a look.
    bool Convert();
    bool MergeEps(const QString &epsFile, const QString &postScriptFile, const QString &mergedFile);
    bool ConvertToPdf(const QString &mergedFile, const QString &pdfFile, const QString &libraryFile);
    // The text that replaces every page-setup end of the PostScript file.
    QString BannerText(const QStringList &epsLines) const;

    QString EpsFile, PostScriptFile, MergedFile, PdfFile, LibraryFile;
    TEpsPlacement Placement;
    // Tried when LibraryFile is "0", empty or missing.
    QStringList LibraryCandidates = DefaultGhostscriptNames();

    // The output-file argument holds 13 characters, the path and a zero in
    // 276 bytes.
    static constexpr int MaxPdfPathLength = 262;
};
