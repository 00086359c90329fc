#pragma once

#include "model/showcase.h"

#include <QList>
#include <QString>
#include <QStringList>

// One cell of a showcase table; header cells may span rows and columns.
struct TShowcaseCell {
    int Row = 0, Col = 0;
    QString Text;
    int RowSpan = 1, ColSpan = 1;
};

// The contents of one grid of the showcase dialog: the header rows and one
// data row per order row. The dialog shows it, the export writes it as HTML.
struct TShowcaseTable {
    int RowCount = 0;
    int ColCount = 0;
    int HeaderRows = 0;
    QList<TShowcaseCell> Cells;
    QList<TOVShowCaseRows *> Bound; // the row object of data row HeaderRows + i
    bool RedHeader = false;
};

namespace ShowcaseTables {
inline constexpr int ColCount = 13;
inline constexpr int HeaderRows = 4;

// The single-track grid ("Vitrine") or the collective grid ("Sammel-TAVO")
// with the order's rows in display order.
TShowcaseTable OrderTable(const TOVShowCase *order, bool collective);
// Tracks that also go onto the collective poster, in row order.
QStringList CollectiveTracks(const TOVShowCase *order);
// The one-column list "Gleise:" of the tracks on the collective poster.
TShowcaseTable TrackListTable(const QStringList &tracks);
// The four size values and the count as shown in the grid and the editor.
QString SizeText(double value);
// The table as HTML; every cell text is escaped.
QString TableHtml(const TShowcaseTable &table);
} // namespace ShowcaseTables
