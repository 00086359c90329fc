#pragma once

#include "epstext.h"
#include "ghostscript.h"

#include <QString>

// The banner route after the print: the poster, painted to PDF, gets the
// EPS banner on every page. Ghostscript turns the EPS into a PDF page once
// (a program of its own, in a private folder, within a time limit), and
// that page is placed as a form on the poster's pages, so the poster keeps
// its text and fonts. The PostScript files of the poster, with and without
// the banner, are written where they are asked for.
class TOVEPS {
public:
    TOVEPS(const QString &epsFile, const QString &pdfFile, const QString &ghostscript, const QString &mergedFile,
           const QString &postScriptFile, const TEpsPlacement &placement = {});

    // From the poster's PDF: the PostScript files when asked for, then the
    // PDF with the banner (placed on `pdfPoster` when given, a painting of
    // the same poster for the PDF alone). When the PDF was written, the
    // PostScript files are deleted again unless KeepPostScript. On failure
    // they stay, and Failure says why where there is more to say than the
    // route's message; with KeepPostScript they are written only together
    // with the PDF.
    bool Convert(const QString &posterPdf, const QString &pdfPoster = {});
    // Merges the banner into the PostScript file; false without a file.
    bool MergeEps(const QString &epsFile, const QString &postScriptFile, const QString &mergedFile);
    // The banner on every page of `posterPdf`, written to `pdfFile`.
    bool ConvertToPdf(const QString &posterPdf, const QString &pdfFile, const QString &ghostscript);

    QString EpsFile, PostScriptFile, MergedFile, PdfFile, Ghostscript;
    TEpsPlacement Placement;
    bool KeepPostScript = false;
    int TimeoutSeconds = 120;
    qint64 MaxEpsBytes = 20 * 1024 * 1024;
    TToolLimits Limits;
    // Where Ghostscript is looked for when `Ghostscript` names none (empty:
    // the system's search path).
    QStringList SearchPath;
    QString Failure;

private:
    bool ReadEps(const QString &path, QByteArray *eps);
    bool WritePostScript(const QString &posterPdf, const QString &privateDir);
    bool PlaceBanner(const QString &posterPdf, const QString &bannerPdf, const TEpsBoundingBox &box,
                     const QString &pdfFile);
};

// Writes `bytes` to `path` complete or not at all: through a new file in
// the target folder that replaces the old one only when fully written.
bool WriteWhole(const QString &path, const QByteArray &bytes);
