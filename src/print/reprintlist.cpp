/*
 * Turns per-track change sets into reprint output. PosterSheetCount finds a track's sheet count by
 * running the full print layout with a callback that drops each sheet. ReprintSummaryLine and
 * ReprintListHtml turn the changes into German text: one line per track, or a printable page with
 * a totals table and then a detail table for each track whose poster must be printed again.
 * SaveReprintList writes that page as UTF-8 through TSaveFile. Sheet counts reach the page as a
 * hash keyed by track name, so a track with no entry shows 0 sheets.
 */
#include "reprintlist.h"

#include "printselection.h"

#include "model/ovmain.h"
#include "model/savefile.h"

namespace {

// Every piece of user data goes through this before it enters the page: track names, train fields
// and the subtitle. A "<" or "&" in that data then stays text and does not become markup.
QString Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The outer trim removes the joining blank when one part is empty. For example, type "ICE " with
// an empty number gives "ICE", not "ICE ".
QString TrainName(const TOVTrain &train)
{
    return (train.Type.trimmed() + QLatin1Char(' ') + train.No.trimmed()).trimmed();
}

// The text goes in as given, so callers escape it first. For example, Cell(QString::number(3))
// gives "<td>3</td>", and the tag "th" makes a header cell.
QString Cell(const QString &text, const char *tag = "td")
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), text);
}

} // namespace

// Returns 0 without any layout for an unknown track or a track with no trains. Otherwise it runs
// the same RunPrint pipeline as printing, with a fresh selection and a context that names the
// track.
int PosterSheetCount(TOVMain &main, const QString &trackName)
{
    const TOVTrack *track = main.DataSet.TrackByName(trackName);
    if (!track || track->Trains.IsEmpty())
        return 0;
    TPrintSelection selection;
    // The selection gets the configured maximum of trains per print, so the count matches the
    // sheets a print with the default options would give.
    selection.FormShow(main.Settings.MaxTrainsPerPrint);
    TPrintContext context;
    context.HasActiveTab = true;
    // The track is named to RunPrint only through this caption, which is set to the track's number
    // and not its name.
    context.ActiveCaption = track->No;
    TPrintJob job;
    // Only the count is wanted: each sheet is dropped as soon as it is laid out.
    job.SheetDone = [](TDisplaySheet &) { return true; };
    // SheetCount is read only when the run succeeds, so a track that cannot be laid out counts as
    // 0 sheets.
    return RunPrint(main, selection, context, false, &job) ? job.SheetCount : 0;
}

QString ReprintSummaryLine(const TTrackChanges &track)
{
    // Only the non-empty categories appear. For example, 3 changed, 0 added and 2 removed give
    // "Gleis 1: 3 geändert, 2 entfallen – neu drucken".
    if (!track.Reprint())
        return QStringLiteral("%1: unverändert").arg(track.Track);
    QStringList parts;
    if (!track.Changed.isEmpty())
        parts.append(QStringLiteral("%1 geändert").arg(track.Changed.size()));
    if (!track.Added.isEmpty())
        parts.append(QStringLiteral("%1 neu").arg(track.Added.size()));
    if (!track.Removed.isEmpty())
        parts.append(QStringLiteral("%1 entfallen").arg(track.Removed.size()));
    return QStringLiteral("%1: %2 – neu drucken").arg(track.Track, parts.join(QStringLiteral(", ")));
}

QString TrainFieldLabel(const QString &field)
{
    // The table is built once, on the first call. Keys not listed come back unchanged, so an
    // unlisted field still shows under its internal name.
    static const QHash<QString, QString> labels{{QStringLiteral("Time"), QStringLiteral("Zeit")},
                                                {QStringLiteral("Type2"), QStringLiteral("Zuggattung 2")},
                                                {QStringLiteral("No2"), QStringLiteral("Zugnummer 2")},
                                                {QStringLiteral("Type3"), QStringLiteral("Zuggattung 3")},
                                                {QStringLiteral("No3"), QStringLiteral("Zugnummer 3")},
                                                {QStringLiteral("Type4"), QStringLiteral("Zuggattung 4")},
                                                {QStringLiteral("No4"), QStringLiteral("Zugnummer 4")},
                                                {QStringLiteral("LH"), QStringLiteral("Zusatztext")},
                                                {QStringLiteral("Name"), QStringLiteral("Zugname")},
                                                {QStringLiteral("Anno"), QStringLiteral("Bemerkungen")},
                                                {QStringLiteral("Dest"), QStringLiteral("Ziel")},
                                                {QStringLiteral("DestVia"), QStringLiteral("Unterwegshalte")},
                                                {QStringLiteral("waggons"), QStringLiteral("Wagenreihung")}};
    return labels.value(field, field);
}

// Makes two passes over `changes`. The first writes one summary row per track and the totals. The
// second writes a detail table for each track with Reprint() only. Tracks keep the order of
// `changes` in both parts.
QString ReprintListHtml(const QList<TTrackChanges> &changes, const QHash<QString, int> &sheets, const QString &subtitle)
{
    // The body margin is set to 0 under @media print because @page already gives the 15 mm margin;
    // without that the printed margin would double. `.ja` bolds the "ja" cell.
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>Nachdruckliste</title>\n<style>\n"
                       "body { font-family: \"Liberation Sans\", Arial, sans-serif; font-size: 10pt; margin: 15mm; }\n"
                       "table { border-collapse: collapse; margin-bottom: 6mm; width: 100%; }\n"
                       "th, td { border: 1px solid #444; padding: 1mm 2mm; text-align: left; vertical-align: top; }\n"
                       "th { background: #ddd; }\n"
                       ".ja { font-weight: bold; }\n"
                       "h2 { page-break-after: avoid; margin-top: 8mm; }\n"
                       "@page { size: A4; margin: 15mm; }\n"
                       "@media print { body { margin: 0; } }\n"
                       "</style>\n</head>\n<body>\n<h1>Nachdruckliste</h1>\n");
    if (!subtitle.isEmpty())
        html += QStringLiteral("<p>%1</p>\n").arg(Escaped(subtitle));

    // `reprints` counts the tracks to print again, and `reprintSheets` adds up only their sheet
    // counts. For example, tracks to reprint with 2 and 3 sheets plus an unchanged track with 4
    // give 2 and 5.
    int reprints = 0, reprintSheets = 0;
    html += QStringLiteral("<table>\n<tr>") + Cell(QStringLiteral("Gleis"), "th")
        + Cell(QStringLiteral("Neu drucken"), "th") + Cell(QStringLiteral("Blatt"), "th")
        + Cell(QStringLiteral("geändert"), "th") + Cell(QStringLiteral("neu"), "th")
        + Cell(QStringLiteral("entfallen"), "th") + Cell(QStringLiteral("unverändert"), "th")
        + QStringLiteral("</tr>\n");
    for (const TTrackChanges &track : changes) {
        const int count = sheets.value(track.Track);
        if (track.Reprint()) {
            ++reprints;
            reprintSheets += count;
        }
        // The "ja" cell is written by hand because Cell cannot add the class attribute.
        html += QStringLiteral("<tr>") + Cell(Escaped(track.Track))
            + (track.Reprint() ? QStringLiteral("<td class=\"ja\">ja</td>") : Cell(QStringLiteral("nein")))
            + Cell(QString::number(count)) + Cell(QString::number(track.Changed.size()))
            + Cell(QString::number(track.Added.size())) + Cell(QString::number(track.Removed.size()))
            + Cell(QString::number(track.Unchanged)) + QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n<p>Plakate neu zu drucken: %1 (zusammen %2 Blatt)</p>\n")
                .arg(reprints)
                .arg(reprintSheets);

    for (const TTrackChanges &track : changes) {
        if (!track.Reprint())
            continue;
        html += QStringLiteral("<h2>%1</h2>\n<table>\n<tr>").arg(Escaped(track.Track))
            + Cell(QStringLiteral("Zug"), "th") + Cell(QStringLiteral("Zeit"), "th")
            + Cell(QStringLiteral("Änderung"), "th") + QStringLiteral("</tr>\n");
        // A changed train gets one "label: old → new" line per changed field, all joined by <br>
        // in one cell. Both Pair.Old and Pair.New are dereferenced, so each changed entry needs
        // both trains.
        for (const TTrackChanges::TChanged &changed : track.Changed) {
            QStringList lines;
            for (const QString &field : changed.Fields)
                lines.append(QStringLiteral("%1: %2 → %3")
                                 .arg(Escaped(TrainFieldLabel(field)),
                                      Escaped(TrainFieldText(*changed.Pair.Old, field)),
                                      Escaped(TrainFieldText(*changed.Pair.New, field))));
            html += QStringLiteral("<tr>") + Cell(Escaped(TrainName(*changed.Pair.New)))
                + Cell(Escaped(changed.Pair.New->Time)) + Cell(lines.join(QStringLiteral("<br>")))
                + QStringLiteral("</tr>\n");
        }
        // Added and removed trains follow the changed ones, each with a fixed word instead of
        // field details.
        for (const TOVTrain *train : track.Added)
            html += QStringLiteral("<tr>") + Cell(Escaped(TrainName(*train))) + Cell(Escaped(train->Time))
                + Cell(QStringLiteral("neu")) + QStringLiteral("</tr>\n");
        for (const TOVTrain *train : track.Removed)
            html += QStringLiteral("<tr>") + Cell(Escaped(TrainName(*train))) + Cell(Escaped(train->Time))
                + Cell(QStringLiteral("entfällt")) + QStringLiteral("</tr>\n");
        html += QStringLiteral("</table>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html;
}

bool SaveReprintList(const QString &path, const QString &html, QString *error)
{
    TSaveFile file(path);
    const QByteArray bytes = html.toUtf8();
    // The text is encoded once, and the write counts only if every byte of it went out. The &&
    // chain stops at the first failing step, so CommitWhole runs only after a complete write.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.CommitWhole())
        return true;
    if (error)
        *error = file.errorString().simplified();
    return false;
}
