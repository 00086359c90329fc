/*
 * Renders a showcase order as one UTF-8 HTML page and writes it through a save file. Html builds
 * the head and the labelled station, period and occasion, then appends the collective table, the
 * single-track table and the list of tracks on the collective poster, all rendered by
 * ShowcaseTables::TableHtml. Write stores the text, and Export chains both.
 */
#include "showcaseexport.h"

#include "showcasetables.h"

#include "model/savefile.h"

#include <QDir>

namespace ShowcaseExport {

namespace {
const QString Rule = QStringLiteral("<hr style=\"width: 100%; height: 2px;\" />");
// Opens a div and a bold label font; each use is followed by the label text and a closing font
// tag.
const QString LabelStyle = QStringLiteral(
    "<div style=\"margin-left:15px; margin-top:5px;\"><font style=\"font-weight:bold; font-size:14pt; text-align:justify;\">");
} // namespace

QString Html(const TOVShowCase &order)
{
    // Only the order's own texts go through esc here; table cells are escaped by TableHtml.
    const auto esc = [](const QString &text) { return text.toHtmlEscaped(); };
    QString html;
    // Without a document type a browser lays the page out in quirks mode.
    html += QStringLiteral("<!DOCTYPE html>\n<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />"
                           "<title>Tavolex - Vitrinen Bestellanforderung</title></head><body>");
    html += QStringLiteral(
        "<p style=\"font-weight:bold; font-size:16pt; text-align:center; text-decoration:underline;\" >");
    html += QStringLiteral("Tavolex Vitrinen-Bestellanforderung</p><div style=\"margin-left:15px; margin-top:5px;\">");
    html += QStringLiteral(
        "<font style=\"font-weight:bold; font-size:14pt; text-align:justify;\">Bahnhof:&nbsp;&nbsp;</font>");
    html += QStringLiteral("<font style=\"text-align:justify;\">") + esc(order.StationName)
        + QStringLiteral("</font></div>");
    html += LabelStyle;
    html += QStringLiteral("Zeitraum:&nbsp;&nbsp;</font><font style=\"text-align:justify;\">")
        + esc(order.OrderRangeFrom) + QStringLiteral("</font><font> bis </font><font>") + esc(order.OrderRangeTo)
        + QStringLiteral("</font></div>");
    html += LabelStyle;
    // The style element is closed at once: left open, a browser takes the
    // rest of the page for style rules and shows nothing of it.
    html += QStringLiteral("Bestellart:&nbsp;&nbsp;</font><font style=\"text-align:justify;\" >")
        + esc(order.OrderOccasion) + QStringLiteral("</font></div><br /><style></style>");
    html += QStringLiteral("<br /><br /><br />");
    // true selects the collective row and false the single-track rows; each table lists its rows
    // in display order.
    html += ShowcaseTables::TableHtml(ShowcaseTables::OrderTable(&order, true));
    html += QStringLiteral("<div>") + Rule + QStringLiteral("<br />");
    html += ShowcaseTables::TableHtml(ShowcaseTables::OrderTable(&order, false)) + QStringLiteral("</div>");
    html += QStringLiteral("<div>") + Rule + QStringLiteral("<br />");
    // Tracks marked for the collective poster, one per row under a "Gleise:" header; an order
    // without such rows gets only the header.
    html += ShowcaseTables::TableHtml(ShowcaseTables::TrackListTable(ShowcaseTables::CollectiveTracks(&order)))
        + QStringLiteral("</div>");
    html += QStringLiteral(" <div>") + Rule;
    html += QStringLiteral("<p style=\"font-weight: normal; text-align:center;\">Tavolex - ")
        + QStringLiteral(" Vitrinen-Bestellanforderung &nbsp;&nbsp; ") + QStringLiteral("erstellt mit Tavolex")
        + QStringLiteral("</p>");
    html += Rule + QStringLiteral("<small></small></div>");
    html += QStringLiteral("</body></html>");
    return html;
}

TFileDialogOptions SaveDialogOptions(const QString &stationName)
{
    TFileDialogOptions options;
    // The station name is used as it stands, e.g. "Bonn" gives "Bonn_EXPORT"; the filter is
    // written as a description|pattern pair.
    options.FileName = stationName + QStringLiteral("_EXPORT");
    options.DefaultExt = QStringLiteral("html");
    options.Filter = QStringLiteral("HTML (*.html)|*.html");
    return options;
}

bool Write(const QString &path, const QString &html)
{
    // Through a temporary file beside the target: a failed write must not
    // cost the previous export.
    TSaveFile file(path);
    const QByteArray bytes = html.toUtf8();
    // A write that stores fewer bytes than the text counts as a failure, and the conditions
    // short-circuit, so CommitWhole is only tried after a complete write.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.CommitWhole()) {
        Dialogs().Error({QStringLiteral("Fehler beim Schreiben der Exportdatei !"),
                         QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString().simplified()),
                         QStringLiteral("Eine vorhandene Datei dieses Namens bleibt unverändert.")});
        return false;
    }
    return true;
}

bool Export(const TOVShowCase &order, const QString &path)
{
    // The page is built and written even for an order without a period or without rows.
    return Write(path, Html(order));
}

} // namespace ShowcaseExport
