#pragma once

#include <QString>
#include <QStringList>

// Ghostscript's C API, loaded at run time. The library is opened for one
// call and closed again; calls are serialised because an interpreter
// instance is not safe to run twice at once in one process.

// The library names tried when no library file is configured.
QStringList DefaultGhostscriptNames();

// The first of `candidates` that loads, or "0" when none does.
QString FindGhostscript(const QStringList &candidates = DefaultGhostscriptNames());

// The outcome of one interpreter run.
struct TGhostscriptRun {
    bool Loaded = false; // the library and its four functions were found
    int Code = -1;       // the return value of the last call made; 0 is success
    bool Ok() const { return Loaded && Code == 0; }
};

// Creates an instance, initialises it with `args` (the first is the
// program name), exits and deletes it. Every argument is its own argv entry:
// nothing goes through a shell.
TGhostscriptRun RunGhostscript(const QString &library, const QStringList &args);

// The PostScript printer of this program: turns a PDF of pages `widthPt` x
// `heightPt` points into PostScript with Ghostscript's ps2write device. Like
// a printer driver it sets the page size in every page setup, so whatever is
// drawn at the end of the page setup already lands on the sheet. False when
// no PostScript file was written.
bool PdfToPostScript(const QString &library, const QString &pdfFile, const QString &postScriptFile, double widthPt,
                     double heightPt);
