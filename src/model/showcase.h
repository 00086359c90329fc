#pragma once

#include "model/ownedlist.h"

#include <QString>

#include <memory>

class TOVShowCase;

// One ordered poster set of a showcase order: which track goes into which
// display case, on which paper, how often and in which languages.
struct TOVShowCaseRows {
    TOVShowCase *Owner = nullptr;
    QString Gleis;                      // "0" marks the collective row
    double PaperFormat_Height = 0;      // mm
    double PaperFormat_Width = 0;       // mm
    double ShownPaperFormat_Height = 0; // mm
    double ShownPaperFormat_Width = 0;  // mm
    int ShowCaseType = 0;               // 1 single ... 4 quadruple showcase
    int CountKantorix = 0;
    QString Material; // "BLF" or "Banner"
    bool Order = false;
    bool Reprint = false; // not saved
    int PageRow = 0;      // showcase page row of the row dialog; not saved
    bool CompleteTrack = false;
    QString Language; // "DE", "DE/EN", "DE/FR", "DE/EN/FR"

    bool IsCollective() const { return Gleis == QLatin1String("0"); }
};

// The showcase order of a data set. At most one exists; the data set owns it.
class TOVShowCase {
public:
    static inline const QString CollectiveTrack = QStringLiteral("0");

    TOwnedList<TOVShowCaseRows> Rows;
    QString PartNumber; // not saved
    QString OrderKind;  // not saved
    QString OrderRangeFrom;
    QString OrderRangeTo;
    int Specimens = 0;
    int ShowCaseCount = 0;
    double PaperFormat_Height = 0;        // cm
    double PaperFormat_Width = 0;         // cm
    double VisiblePaperFormat_Height = 0; // cm
    double VisiblePaperFormat_Width = 0;  // cm
    bool ExtraOrder = false;              // not saved
    QString StationName;
    QString OrderOccasion;

    // Appends a row with the given values; the order owns it.
    TOVShowCaseRows *AddRow(const TOVShowCaseRows &values)
    {
        auto row = std::make_unique<TOVShowCaseRows>(values);
        row->Owner = this;
        return Rows.Append(std::move(row));
    }
    TOVShowCaseRows *CollectiveRow() const
    {
        for (TOVShowCaseRows *row : Rows)
            if (row->IsCollective())
                return row;
        return nullptr;
    }
};
