#pragma once

#include <QList>
#include <QString>

// One row of the showcase order: which poster goes into which display case.
struct TShowCaseRow {
    QString Gleis;
    double PaperFormat_Height = 0;
    double PaperFormat_Width = 0;
    double ShownPaperFormat_Height = 0;
    double ShownPaperFormat_Width = 0;
    int ShowCaseType = 0;
    int CountKantorix = 0;
    QString Material;
    bool Order = false;
    bool CompleteTrack = false;
    QString Language;
};

// The showcase order of the data set with the values the transfer file keeps.
// The station comes first: a raw import makes the record from it alone.
struct TShowCaseRecord {
    QString StationName;
    QString OrderRangeFrom;
    QString OrderRangeTo;
    QString OrderOccasion;
    // Whole-order values of files from earlier versions; the rows hold them now.
    int Specimens = 0;
    int ShowCaseCount = 0;
    double PaperFormat_Height = 0;
    double PaperFormat_Width = 0;
    double VisiblePaperFormat_Height = 0;
    double VisiblePaperFormat_Width = 0;
    QList<TShowCaseRow> Rows;
};
