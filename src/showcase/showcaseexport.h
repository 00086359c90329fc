#pragma once

#include "model/showcase.h"

#include "model/dialogs.h"

#include <QString>

// The HTML export of a showcase order ("Bestellung exportieren").
namespace ShowcaseExport {

// The whole page: title, station, period, occasion, the collective table,
// the single-track table and the list of tracks on the collective poster.
// Every inserted text is escaped; the track list is taken from the rows.
QString Html(const TOVShowCase &order);
// The save dialog: "<station>_EXPORT" with the extension html.
TFileDialogOptions SaveDialogOptions(const QString &stationName);
// Writes the page as UTF-8 (as its head declares); false with a message.
bool Write(const QString &path, const QString &html);
// The dialog-free command: builds the page and writes it.
bool Export(const TOVShowCase &order, const QString &path);

} // namespace ShowcaseExport
