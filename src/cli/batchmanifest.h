#pragma once

#include <QList>
#include <QString>

// One station of a batch list: where its data comes from, how its posters
// are printed and where everything goes. Paths are absolute, resolved
// against the list's folder.
struct TBatchStation {
    QString Name;       // the section name, "Karlsruhe Hbf"
    QString Input;      // raw export or transfer file
    QString OutputDir;  // posters, thumbnails and the transfer file
    bool ByMarks = false;
    int Legend = 1;     // 1 German, 2 with English, 3 with French, 4 both
    bool Cmyk = false;
    QString Banner;     // EPS banner, empty: none
    QString Earlier;    // raw export or transfer file of the earlier period, empty: none
    // The posters' validity period ("dd.MM.yyyy"), given to the station's
    // showcase order; empty: the file's own.
    QString ValidFrom, ValidTo;
    int Line = 0;       // where the section starts, for messages
};

// The batch list: an INI text in UTF-8. Keys before the first section
// belong to the whole run, each section "[Name]" is one station.
struct TBatchManifest {
    QString Overview; // index.html of the run
    QList<TBatchStation> Stations;
};

// Reads the list; on a mistake returns false with the German message
// ("Stapelliste liste.ini, Zeile 7: unbekannter Schlüssel \"farbe\"").
bool ReadBatchManifest(const QString &path, TBatchManifest *manifest, QString *mistake);

