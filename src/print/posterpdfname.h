#pragma once

#include <QString>
#include <QStringList>

// The file a poster's PDF is first offered under: the printed track's name
// in the PDF folder of the configuration (`pdfPath`, a folder or, as older
// configurations have it, a file in it). Characters no file name may hold
// become "_"; without a name the file is "Tavolex.pdf".
QString DefaultPosterPdf(const QString &pdfPath, const QString &trackName);

// The folder a poster's PDF is proposed in: the configured PDF folder
// (`pdfPath` as above), made when it is missing; `home` when none is
// configured or it cannot be made. Never the folder a file dialog showed
// last, which may be the transfer folder.
QString PosterPdfFolder(const QString &pdfPath, const QString &home);

// The name the collective poster's file is offered under.
extern const QString CollectivePosterName;

// A name as part of a file name, readable: letters of every language, digits,
// ".", "-" and "_" are kept, every other run of characters becomes "_".
QString FileNamePart(const QString &text);

// The files of one run that writes a poster per track ("AUS.pdf" and track
// "Gleis 1" give "AUS-Gleis_1.pdf", the track's name as FileNamePart). Two tracks that come out alike (also when they
// differ only in letter case) get the later one a number: "AUS-Gleis_1-2.pdf",
// so a run never writes one file twice.
class TPosterFileNames {
public:
    explicit TPosterFileNames(const QString &pattern);
    // Takes a file the run writes besides the posters (a display list).
    void Reserve(const QString &path);
    // The file for `track`; `renamed` tells whether a number was appended.
    QString For(const QString &track, bool *renamed = nullptr);

private:
    QString Base, Suffix;
    QStringList Used; // case-folded absolute paths
};
