/*
 * Describes the order's tables as lists of cells, each with row, column, text and spans, and
 * renders any such table as HTML. OrderTable lays out a fixed header and one data row per matching
 * order row, sorted with RowLessThan. It records each listed row in Bound in the same order, so
 * Bound[i] belongs to table row HeaderRows + i. CollectiveTracks and TrackListTable produce the
 * track list, and TableHtml places the cells on a grid, skipping positions a span covers.
 */
#include "showcasetables.h"

#include "showcaserules.h"

#include <algorithm>

namespace ShowcaseTables {

QString SizeText(double value)
{
    return ShowcaseRules::FormatLocaleReal(value);
}

TShowcaseTable OrderTable(const TOVShowCase *order, bool collective)
{
    TShowcaseTable t;
    t.ColCount = ColCount;
    t.HeaderRows = HeaderRows;
    t.RedHeader = collective;
    const auto add = [&t](int row, int col, const QString &text, int rowSpan = 1, int colSpan = 1) {
        t.Cells.append({row, col, text, rowSpan, colSpan});
    };
    // The title spans every column. The header rows below it form the column groups: 0 track, 1 to
    // 4 sizes, 5 type, 6 count, 7 and 8 material, 9 and 10 ordered, 11 collective poster, 12
    // language.
    add(0, 0,
        collective ? QStringLiteral("Angaben zum Bestellen eines Sammel-TAVOs mit allen Gleisen:")
                   : QStringLiteral("Angaben zum Bestellen von TAVOs für einzelne Gleise:"),
        1, ColCount);
    // The header spans must tile rows 1 to 3 without overlap, because TableHtml skips covered
    // positions; e.g. the track label spans three rows, so no other cell may be placed in column 0
    // of rows 2 and 3.
    add(1, 0, QStringLiteral("Gleis:"), 3);
    add(1, 1, QStringLiteral("Aushangformat:"), 1, 4);
    add(2, 1, QStringLiteral("Gesamtgrösse:"), 1, 2);
    add(2, 3, QStringLiteral("davon sichtbar:"), 1, 2);
    add(3, 1, QStringLiteral("Höhe[mm]:"));
    add(3, 2, QStringLiteral("Breite[mm]:"));
    add(3, 3, QStringLiteral("Höhe[mm]:"));
    add(3, 4, QStringLiteral("Breite[mm]:"));
    add(1, 5, QStringLiteral("Vitrinenart:"), 2);
    add(3, 5, QStringLiteral("Einzelvitrine[1]\nDoppelvitrine[2]\nDreifachvitrine[3]\nVierfachvitrine[4]"));
    add(1, 6, QStringLiteral("Anzahl:"), 3);
    add(1, 7, QStringLiteral("Material:"), 2, 2);
    add(3, 7, QStringLiteral("BLF (hinterleuchtet)"));
    add(3, 8, QStringLiteral("Banner"));
    add(1, 9, QStringLiteral("Bestellen:"), 2, 2);
    add(3, 9, QStringLiteral("Ja"));
    add(3, 10, QStringLiteral("Nein"));
    add(1, 11, QStringLiteral("Sammel-TAVO:"), 3);
    add(1, 12, QStringLiteral("Sprache:"), 3);

    QList<TOVShowCaseRows *> rows;
    if (order)
        for (TOVShowCaseRows *row : order->Rows)
            if (row->IsCollective() == collective)
                rows.append(row);
    // stable_sort keeps the stored order of rows whose keys compare equal.
    std::stable_sort(rows.begin(), rows.end(), ShowcaseRules::RowLessThan);
    const QString x = QStringLiteral("X");
    int r = HeaderRows;
    for (TOVShowCaseRows *row : rows) {
        t.Bound.append(row);
        add(r, 0, row->Gleis);
        add(r, 1, SizeText(row->PaperFormat_Height));
        add(r, 2, SizeText(row->PaperFormat_Width));
        add(r, 3, SizeText(row->ShownPaperFormat_Height));
        add(r, 4, SizeText(row->ShownPaperFormat_Width));
        add(r, 5, QString::number(row->ShowCaseType));
        add(r, 6, QString::number(row->CountKantorix));
        // Each row gets one mark among the material columns and one among the ordered columns:
        // anything but "Banner" marks BLF, and a true Order marks "Ja".
        add(r, row->Material == QLatin1String("Banner") ? 8 : 7, x);
        add(r, row->Order ? 9 : 10, x);
        if (row->CompleteTrack)
            add(r, 11, x);
        static const QStringList languages{QStringLiteral("DE"), QStringLiteral("DE/EN"), QStringLiteral("DE/FR"),
                                           QStringLiteral("DE/EN/FR")};
        // A language outside the four known texts leaves the cell empty.
        if (languages.contains(row->Language))
            add(r, 12, row->Language);
        ++r;
    }
    // The header rows plus one row per listed order row.
    t.RowCount = r;
    return t;
}

QStringList CollectiveTracks(const TOVShowCase *order)
{
    QList<TOVShowCaseRows *> rows;
    if (order)
        for (TOVShowCaseRows *row : order->Rows)
            if (!row->IsCollective() && row->CompleteTrack)
                rows.append(row);
    std::stable_sort(rows.begin(), rows.end(), ShowcaseRules::RowLessThan);
    QStringList tracks;
    for (const TOVShowCaseRows *row : rows)
        tracks.append(row->Gleis);
    return tracks;
}

TShowcaseTable TrackListTable(const QStringList &tracks)
{
    TShowcaseTable t;
    t.ColCount = 1;
    t.HeaderRows = 1;
    t.Cells.append({0, 0, QStringLiteral("Gleise:")});
    for (int i = 0; i < tracks.size(); ++i)
        t.Cells.append({i + 1, 0, tracks[i]});
    // One header row plus one row per track, so an empty list gives a table with only "Gleise:".
    t.RowCount = static_cast<int>(tracks.size()) + 1;
    return t;
}

QString TableHtml(const TShowcaseTable &table)
{
    // Cells covered by a spanning cell are not written.
    QList<QList<const TShowcaseCell *>> at(table.RowCount, QList<const TShowcaseCell *>(table.ColCount, nullptr));
    QList<QList<bool>> covered(table.RowCount, QList<bool>(table.ColCount, false));
    for (const TShowcaseCell &cell : table.Cells) {
        at[cell.Row][cell.Col] = &cell;
        // Spans are clipped to the table size when covered positions are marked.
        for (int r = cell.Row; r < cell.Row + cell.RowSpan && r < table.RowCount; ++r)
            for (int c = cell.Col; c < cell.Col + cell.ColSpan && c < table.ColCount; ++c)
                if (r != cell.Row || c != cell.Col)
                    covered[r][c] = true;
    }
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"1\" cellpadding=\"1\">");
    for (int r = 0; r < table.RowCount; ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < table.ColCount; ++c) {
            if (covered[r][c])
                continue;
            // A position with no cell and no covering span still gets an empty cell, which keeps
            // the columns aligned, e.g. column 11 of a row without the complete-track mark.
            const TShowcaseCell *cell = at[r][c];
            const bool head = r < table.HeaderRows;
            html += head ? QStringLiteral("<th") : QStringLiteral("<td");
            if (cell && cell->RowSpan > 1)
                html += QStringLiteral(" rowspan=\"%1\"").arg(cell->RowSpan);
            if (cell && cell->ColSpan > 1)
                html += QStringLiteral(" colspan=\"%1\"").arg(cell->ColSpan);
            html += head && table.RedHeader ? QStringLiteral(" style=\"text-align:center; color:#ff0000;\">")
                                            : QStringLiteral(" style=\"text-align:center;\">");
            if (cell)
                html += cell->Text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br />"));
            html += head ? QStringLiteral("</th>") : QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

} // namespace ShowcaseTables
