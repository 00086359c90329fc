/*
 * Turns the print dialog's choices into a laid-out poster and, on the EPS route, into a finished
 * PDF. TPrintSelection holds the dialog fields and keeps their linked defaults consistent: poster
 * size or DIN A4, header, legend and stretch. RunPrint picks the tracks, prepares a TPrintForm,
 * works out rows per sheet and the scale with ComputeScale, and then either streams each scaled
 * sheet to the job's SheetDone or returns all sheets scaled at once. RunEpsPrint checks the banner
 * file, runs RunPrint with a SheetDone that writes each sheet into a temporary PDF, and hands that
 * PDF to TOVEPS for merging with the banner. The printed validity period comes from the showcase
 * order or, failing that, from the first track's header row.
 */
#include "printselection.h"

#include "posterpdfname.h"
#include "posterprint.h"

#include "eps.h"
#include "epstext.h"
#include "printformparts.h"
#include "printgraphics.h"
#include "report/reportpainter.h"

#include "config/configuration.h"
#include "model/dataset.h"
#include "model/dialogs.h"
#include "model/ovmain.h"
#include "model/track.h"
#include "model/train.h"
#include "model/runfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <memory>

// RunPrint compares the configured PostScript printer name, trimmed, with this text when it prints
// to PostScript.
const QString BuiltInPostScriptPrinter = QStringLiteral("Tavolex PostScript");

namespace {

const QString SizesMessage = QStringLiteral("Breite,Höhe oder Zuganzahl wurde nicht richtig eingegeben !");
const QString PrintFailedMessage = QStringLiteral("Fehler beim Drucken! - Druckoptionen werden geschlossen!");
const QString PrintDoneMessage = QStringLiteral("Druck beendet !");

// Removes spaces only. Row-count fields are read through it, so "5 6" reads as 56.
QString WithoutBlanks(const QString &text)
{
    QString result = text;
    result.remove(QLatin1Char(' '));
    return result;
}

// Why the banner file cannot go into the poster, or nothing when it can: the
// refusal names the path and the fault before anything is printed.
QString EpsPathFault(const QString &path)
{
    // The checks run in a fixed order, and the first one that fails decides the message: blank
    // path, missing path, folder, unreadable file, wrong header. Only the first two bytes go to
    // LooksLikePostScript.
    if (WithoutBlanks(path).isEmpty())
        return QStringLiteral("Es ist keine EPS-Datei angegeben. Bitte unter „Pfadangabe der Datei“ mit „...“ eine "
                              "EPS-Datei wählen.");
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("Die Datei „%1“ gibt es nicht. Bitte den Pfad prüfen oder mit „...“ eine EPS-Datei "
                              "wählen.")
            .arg(path);
    if (!info.isFile())
        return QStringLiteral("„%1“ ist ein Ordner, keine Datei. Bitte mit „...“ eine EPS-Datei wählen.").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Die Datei „%1“ kann nicht gelesen werden. Bitte ihre Leserechte prüfen.").arg(path);
    if (!LooksLikePostScript(file.read(2)))
        return QStringLiteral("Die Datei „%1“ ist keine EPS-Datei: sie beginnt nicht mit „%!“. Bitte ein Bild im "
                              "EPS-Format wählen.")
            .arg(path);
    return {};
}

// Halves go to the even neighbour, as the printer settings round.
double RoundHalfEven(double value)
{
    // Examples: 2.5 gives 2, 3.5 gives 4, −2.5 gives −2, and 2.4 gives 2 as with plain rounding.
    return value - std::floor(value) == 0.5 ? 2 * std::round(value / 2) : std::round(value);
}

// Parses with the default QLocale, so the decimal separator follows that locale. Infinity and NaN
// are rejected even when they parse.
bool ReadSize(const QString &text, double *value)
{
    bool ok = false;
    *value = QLocale().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(*value);
}

// A configuration value naming a folder gets `name` inside it.
QString FileIn(const QString &value, const QString &name)
{
    if (value.trimmed().isEmpty())
        return {};
    if (value.endsWith(QLatin1Char('/')) || QFileInfo(value).isDir())
        return QDir(value).filePath(name);
    return value;
}

// The folders above `file` that do not exist yet, deepest first.
QStringList MissingFolders(const QString &file)
{
    QStringList missing;
    QString folder = QFileInfo(file).absolutePath();
    while (!QFileInfo::exists(folder)) {
        missing.append(folder);
        const QString up = QFileInfo(folder).path();
        if (up == folder)
            break;
        folder = up;
    }
    return missing;
}

} // namespace

void TPrintSelection::FormShow(int maxTrainsPerPrint)
{
    // A limit of 0 or less falls back to 56 rows. The poster starts at 1380 by 1050 with header
    // and legend on and no stretch.
    DefaultRows = maxTrainsPerPrint > 0 ? maxTrainsPerPrint : 56;
    eHoehe = QStringLiteral("1380");
    eBreite = QStringLiteral("1050");
    eMaxRows = QString::number(DefaultRows);
    SizesEnabled = true;
    MaxRowsEnabled = true;
    MaxRows = DefaultRows;
    RowsPerSheet = DefaultRows;
    FixedScale = 0;
    cbCmyk = false;
    cbTrimToContent = false;
    cbDinA4 = false;
    cbHeader = true;
    cbLegende = true;
    Stretch = 0;
    TTrackStretch = 0;
    StretchEnabled = false;
    EpsDruck = false;
    SammelTvx = false;
    gbEPSVisible = false;
}

bool TPrintSelection::eMaxRowsExit()
{
    // One rule for the field wherever it is read: a whole number of at least 1.
    if (!ReadRowsPerSheet(eMaxRows, &MaxRows)) {
        eMaxRows = QStringLiteral("0");
        return false;
    }
    return true;
}

// Both branches reset the stretch. DIN A4 turns off header and legend, locks the sizes at 210 by
// 297 with 15 rows, and enables stretching. Turning it off restores the poster sizes and the
// default row count.
void TPrintSelection::cbDinA4Click()
{
    Stretch = 0;
    TTrackStretch = 0;
    if (cbDinA4) {
        cbHeader = false;
        cbLegende = false;
        SizesEnabled = false;
        eHoehe = QStringLiteral("210");
        eBreite = QStringLiteral("297");
        eMaxRows = QStringLiteral("15");
        StretchEnabled = true;
    } else {
        SizesEnabled = true;
        eHoehe = QStringLiteral("1380");
        eBreite = QStringLiteral("1050");
        MaxRowsEnabled = true;
        eMaxRows = QString::number(DefaultRows);
        StretchEnabled = false;
    }
}

void TPrintSelection::cbHeaderClick()
{
    // Turning the header on leaves DIN A4 and restores the poster sizes through cbDinA4Click.
    // Turning it off changes nothing else.
    if (cbHeader) {
        cbDinA4 = false;
        cbDinA4Click();
    }
}

void TPrintSelection::cbLegendeClick()
{
    if (cbLegende) {
        cbDinA4 = false;
        cbDinA4Click();
    }
}

// The slider position becomes a stretch in percent, three points per step. RunPrint multiplies the
// scale by 1 + Stretch / 100, so position 5 gives 15 % and 1.15 times the scale.
void TPrintSelection::TTrackStretchChange(int position)
{
    TTrackStretch = position;
    Stretch = 3.0 * position;
}

void TPrintSelection::meEPSDruckClick(bool on)
{
    EpsDruck = on;
    gbEPSVisible = on;
}

// Copies the form's band heights, margins and widths as plain millimetre values for the scale
// arithmetic.
TReportGeometry GeometryOf(const TPrintForm &form)
{
    const TPrintGeometry design = form.Geometry();
    TReportGeometry g;
    g.HeadHeight = design.HeadHeight.Value();
    g.TrainHeight = design.RowHeight.Value();
    g.FooterHeight = design.FooterHeight.Value();
    g.LegendHeight = design.LegendHeight.Value();
    g.MarginTop = design.MarginTop.Value();
    g.MarginBottom = design.MarginBottom.Value();
    g.MarginLeft = design.MarginLeft.Value();
    g.PageWidth = design.PageWidth.Value();
    g.TrainWidth = design.RowWidth.Value();
    return g;
}

// Works out the print scale in percent and the margins for one sheet. The rows that fit the sheet
// height at 100 % (fit) are compared with the rows to print (n). Example: a 1380 high sheet with
// 980 left after the bands and margins, and 35 per row, gives fit 28. Twenty trains at up to 56
// per sheet then give p = 28 / 20 × 100 = 140. Invalid sizes or row counts show an error and
// return without setting Ok.
TScaleResult ComputeScale(const TPrintSelection &selection, const TReportGeometry &g, bool collective, int trainCount,
                          double fixedScale)
{
    TScaleResult result;
    result.MarginLeft = g.MarginLeft;
    result.MarginBottom = g.MarginBottom;
    double h = 0, w = 0;
    bool rowsOk = false;
    const int rowsPerSheet = WithoutBlanks(selection.eMaxRows).toInt(&rowsOk, 10);
    // A sheet without height or width holds no poster: refused like text.
    if (!ReadSize(selection.eHoehe, &h) || !ReadSize(selection.eBreite, &w) || !rowsOk || h <= 0 || w <= 0
        || g.TrainHeight <= 0 || g.PageWidth <= 0) {
        Dialogs().Error({SizesMessage});
        return result;
    }
    const double available = h - g.LegendHeight - g.HeadHeight - g.FooterHeight - g.MarginTop - g.MarginBottom;
    // A negative room after the bands is made positive here rather than refused.
    double fit = RoundHalfEven(available / g.TrainHeight);
    if (fit < 0)
        fit = -fit;
    // A collective poster counts the rows that fit the height, a single track counts its trains,
    // and the rows-per-sheet field caps either.
    int n = collective ? static_cast<int>(fit) : trainCount;
    if (rowsPerSheet < n)
        n = rowsPerSheet;
    if (n <= 0 && fixedScale <= 0) {
        Dialogs().Error({SizesMessage});
        return result;
    }
    const double p = fixedScale > 0 ? fixedScale : fit / n * 100;
    // When the poster at this scale is wider than the sheet, the width decides the scale instead.
    // A fixed scale is never reduced this way.
    if (g.PageWidth * p / 100 > w && fixedScale <= 0) {
        const double q = w / g.PageWidth * 100;
        const double t = (2 - q / 100) * h;
        if (t > 0)
            result.MarginBottom = selection.cbDinA4 ? -2000 : RoundHalfEven((2 - q / 100) * (h - t)) + 50;
        result.Scale = q;
    } else {
        // The spare width beside the rows is averaged with the design's left margin. That margin
        // and the bottom one change only when both results are positive.
        const double m = w - g.TrainWidth * p / 100;
        const double l = (g.MarginLeft + m) * 0.5;
        const double t = (2 - p / 100) * h;
        if (l > 0 && t > 0) {
            result.MarginLeft = l;
            if (!selection.cbDinA4)
                result.MarginBottom = RoundHalfEven((2 - p / 100) * (h - t)) + 50;
        }
        result.Scale = p;
    }
    result.Ok = true;
    return result;
}

// Rows per sheet that spread a single track's trains evenly. It returns 0 when a field cannot be
// read, and the caller then keeps the dialog value. Example: 56 chosen and 28 fitting allow 28 per
// sheet, so 30 trains need two sheets of 15 each. If minSheetPercent is 90, then 30 × 0.9 = 27 ≤
// 28 and all 30 go on one sheet.
int EvenRowsPerSheet(const TPrintSelection &selection, const TReportGeometry &g, int trains, double minSheetPercent)
{
    double h = 0;
    bool rowsOk = false;
    const int chosen = WithoutBlanks(selection.eMaxRows).toInt(&rowsOk, 10);
    if (!ReadSize(selection.eHoehe, &h) || !rowsOk || chosen < 1 || g.TrainHeight <= 0)
        return 0;
    const double available = h - g.LegendHeight - g.HeadHeight - g.FooterHeight - g.MarginTop - g.MarginBottom;
    const int fit = static_cast<int>(std::max(1.0, RoundHalfEven(std::fabs(available / g.TrainHeight))));
    const int most = std::min(chosen, fit);
    if (trains <= most)
        return chosen;
    // One sheet when it prints them all at no less than the given share of
    // the scale the chosen rows would print at.
    if (trains * minSheetPercent / 100 <= most)
        return trains;
    const int sheets = (trains + most - 1) / most;
    return (trains + sheets - 1) / sheets;
}

// Only rows marked CompleteTrack count. Each is matched by the track number "Gleis " plus its
// Gleis value, in the rows' order, so a track named twice is listed twice. Without rows the list
// is empty.
QList<TOVTrack *> CollectiveTracks(const TOVMain &main, const TShowcaseRows *rows)
{
    QList<TOVTrack *> tracks;
    const QList<TCollectiveRow> list = rows ? rows->CollectiveRows() : QList<TCollectiveRow>();
    for (const TCollectiveRow &row : list) {
        if (!row.CompleteTrack)
            continue;
        const QString name = QStringLiteral("Gleis ") + row.Gleis;
        for (TOVTrack *track : main.DataSet.Tracks())
            if (track->No == name)
                tracks.append(track);
    }
    return tracks;
}

QString PrintedTracksText(const TOVMain &main, bool collective, const TShowcaseRows *rows,
                          const QString &singleTrack)
{
    // A single-track poster shows the text it is given. A collective one shows the collective name
    // followed by its track numbers or a hint on how to select them.
    if (!collective)
        return singleTrack;
    QStringList names;
    for (const TOVTrack *track : CollectiveTracks(main, rows))
        names.append(track->No);
    return CollectivePosterName + QStringLiteral(": ")
        + (names.isEmpty() ? QStringLiteral("keine Gleise ausgewählt (in der Vitrinenangabe „zu Sammel-TAVO“ "
                                            "ankreuzen)")
                           : names.join(QStringLiteral(", ")));
}

// An empty result means nothing is printed. For a collective poster an error dialog explains why.
// Without an active tab, or with a caption that names no track, the list is empty without a
// dialog.
QList<TOVTrack *> SelectPrintTracks(TOVMain &main, bool collective, const TShowcaseRows *rows, bool hasActiveTab,
                                    const QString &activeCaption)
{
    QList<TOVTrack *> tracks;
    try {
        if (collective) {
            tracks = CollectiveTracks(main, rows);
            if (tracks.isEmpty())
                Dialogs().Error({QStringLiteral("Keine Gleise für den Sammel-TAVO ausgewählt! Bitte in der Vitrinenangabe bei den Gleisen „zu Sammel-TAVO“ ankreuzen.")});
            return tracks;
        }
        if (!hasActiveTab)
            return tracks;
        if (TOVTrack *track = main.DataSet.TrackByName(activeCaption))
            tracks.append(track);
        return tracks;
    } catch (...) {
        Dialogs().Error({QStringLiteral("Sammel-TAVO konnte nicht erzeugt werden !")});
        return {};
    }
}

// Works on a copy: the page size becomes the real sheet, and every sheet is scaled by ScaleSheet.
TDisplayList ScaleSheets(const TDisplayList &sheets, double scale, TMm sheetWidth, TMm sheetHeight)
{
    TDisplayList out = sheets;
    out.PageWidth = sheetWidth;
    out.PageHeight = sheetHeight;
    for (TDisplaySheet &sheet : out.Sheets)
        ScaleSheet(sheet, scale);
    return out;
}

void ScaleSheet(TDisplaySheet &sheet, double scale)
{
    // A scale of 0 or less leaves the sheet as it is. Otherwise rectangles, ink boxes (when set),
    // font sizes and pen widths are multiplied by scale / 100. Example: 140 % moves a rectangle at
    // (10, 20) to (14, 28).
    const double k = scale > 0 ? scale / 100 : 1;
    const auto scaled = [k](const QRectF &r) { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); };
    for (TDisplayItem &item : sheet.Items) {
        item.Rect = scaled(item.Rect);
        if (!item.Ink.isEmpty())
            item.Ink = scaled(item.Ink);
        item.Font.PointSize *= k;
        item.PenWidth *= k;
    }
}

TValidityPeriod ValidityOfHeader(const QString &row1)
{
    // The fourth field of the header row, as the export writes it.
    static const QRegularExpression period(
        QStringLiteral("^\\s*g(?:ü|ue)ltig\\s+vom\\s+(\\S+)(?:\\s+bis\\s+(\\S+))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // Field 3 is the fourth, counted from 0. "gültig vom A bis B" gives From A and To B. Without
    // "bis", To stays empty, and any other text gives an empty period.
    const QRegularExpressionMatch match = period.match(TPrintForm::RowField(row1, 3));
    if (!match.hasMatch())
        return {};
    return {match.captured(1), match.captured(2), TValiditySource::ExportHeader};
}

// The first source that defines either end wins: the given showcase rows, then the data set's
// showcase order, then the first printed track's header row.
TValidityPeriod PosterValidity(const TOVMain &main, const TShowcaseRows *rows, const QList<TOVTrack *> &tracks)
{
    const auto given = [](const QString &from, const QString &to) {
        return !PrintFormParts::UndefinedDate(from) || !PrintFormParts::UndefinedDate(to);
    };
    // The rows a route names may carry no period of their own; the data
    // set's order then still gives it, so every route prints the same.
    if (rows && given(rows->OrderRangeFrom(), rows->OrderRangeTo()))
        return {rows->OrderRangeFrom(), rows->OrderRangeTo(), TValiditySource::ShowcaseOrder};
    if (const auto &order = main.DataSet.ShowCase; order && given(order->OrderRangeFrom, order->OrderRangeTo))
        return {order->OrderRangeFrom, order->OrderRangeTo, TValiditySource::ShowcaseOrder};
    return tracks.isEmpty() ? TValidityPeriod() : ValidityOfHeader(tracks.first()->Row1);
}

QString ValiditySourceText(TValiditySource source)
{
    switch (source) {
    case TValiditySource::ShowcaseOrder:
        return QStringLiteral("aus der Vitrinenbestellung");
    case TValiditySource::ExportHeader:
        return QStringLiteral("aus der Kopfzeile der Rohdaten");
    case TValiditySource::None:
        break;
    }
    return QStringLiteral("keine Angabe");
}

// One entry per order row, in the order's sequence.
QList<TCollectiveRow> TShowcaseOrderRows::CollectiveRows() const
{
    QList<TCollectiveRow> rows;
    for (const TOVShowCaseRows *row : Order.Rows)
        rows.append({row->Gleis, row->CompleteTrack});
    return rows;
}

std::function<bool(TDisplaySheet &sheet)> SheetsToPdf(const TPrintJob &job, const QString &path,
                                                      std::unique_ptr<TPdfSheetWriter> &pdf, const TInkColors &colors)
{
    // The job knows its sheet size only once the run has computed the scale.
    return [&job, path, &pdf, colors](TDisplaySheet &sheet) {
        if (!pdf)
            pdf = std::make_unique<TPdfSheetWriter>(path, TMm(job.SheetWidth), TMm(job.SheetHeight), colors);
        return pdf->Add(sheet);
    };
}

bool RunPrint(TOVMain &main, TPrintSelection &selection, const TPrintContext &context, bool toPostScript,
              TPrintJob *job)
{
    // A configuration whose layout could not be read completely gives a
    // poster without wagons or with a broken drawing: none is printed.
    if (!main.Settings.Faults.isEmpty()) {
        Dialogs().Error(main.Settings.Faults);
        return false;
    }
    try {
        // Collective mode takes its rows from the dialog's MaxRows. A single track prints all its
        // trains, spread over sheets.
        const bool collective = selection.SammelTvx;
        const QList<TOVTrack *> tracks =
            SelectPrintTracks(main, collective, context.Rows, context.HasActiveTab, context.ActiveCaption);
        if (tracks.isEmpty())
            return false;
        // The wagon drawings of the printed tracks, for this run.
        const TOVPrintGraphics graphics(main, [&tracks](const TOVTrack *track) { return tracks.contains(track); });
        TPrintForm form(main);
        if (context.LegendBuilder)
            form.SetLegendBuilder(context.LegendBuilder);
        // A collective poster's legend explains what every track on it
        // draws: it is built over copies of all trains the poster prints.
        TOVTrack printedTrains;
        // printedTrains stays alive until the function returns, because the form keeps its address
        // until Execute has run.
        if (collective) {
            for (const TOVTrack *track : tracks)
                for (int i = 0; i < track->Trains.Count() && i < selection.MaxRows; ++i)
                    printedTrains.Trains.Append(track->Trains[i]->CopyWhole());
            form.SetLegendTrains(&printedTrains);
        }
        // These settings come before FitFormation and GeometryOf, because they fix the band
        // heights that the scale is computed from.
        form.SetTrack(tracks.first());
        form.SetTracks(collective ? &tracks : nullptr);
        // Head variant and legend as the run will have them, so the scale
        // computation reads the bands' real heights.
        form.ApplyHeadVariant(selection.cbHeader);
        form.SetTrainLimit(collective ? selection.MaxRows : tracks.first()->Trains.Count());
        form.ApplyLegendVariant(selection.cbLegende, selection.rbLanguage);

        if (toPostScript && main.Settings.PostScriptPrinterName.trimmed() != BuiltInPostScriptPrinter) {
            Dialogs().Error({QStringLiteral("Druckertreiber nicht korrekt installiert")});
            return false;
        }

        // The formations fill the rows before the rows are counted: taller
        // drawings make taller rows.
        if (main.Settings.FitFormation)
            form.FitFormation(main.Settings.MaxFormationScale);
        // Only the first track's train count is used. For a collective poster ComputeScale counts
        // the fitting rows instead.
        const int trains = tracks.first()->Trains.Count();
        const TReportGeometry geometry = GeometryOf(form);
        // A single track's trains are spread evenly over its sheets.
        TPrintSelection planned = selection;
        // Even spreading applies only to a single track printed without a fixed scale and outside
        // DIN A4. It changes only the planned copy of the fields.
        const int even = collective || selection.FixedScale > 0 || selection.cbDinA4
            ? 0
            : EvenRowsPerSheet(selection, geometry, trains, main.Settings.MinSheetScale);
        if (even > 0)
            planned.eMaxRows = QString::number(even);
        const TScaleResult scale = ComputeScale(planned, geometry, collective, trains, selection.FixedScale);
        selection.Scale = scale.Scale;
        if (selection.Stretch != 0)
            selection.Scale = scale.Scale * (1 + selection.Stretch / 100);
        bool rowsOk = false;
        // The sheet's row count is taken from the planned field, so it matches the count the scale
        // was computed with.
        selection.RowsPerSheet = WithoutBlanks(planned.eMaxRows).toInt(&rowsOk, 10);
        double sheetHeight = 0, sheetWidth = 0;
        if (!ReadSize(selection.eHoehe, &sheetHeight) || !ReadSize(selection.eBreite, &sheetWidth) || sheetHeight <= 0
            || sheetWidth <= 0)
            return false;
        // Example: 10 rows of 35 plus 500 mm of bands and margins at 100 % need 850 mm. That is
        // less than half of a 1800 mm sheet, so the sheet is cut to 850 mm.
        if (selection.cbTrimToContent && !collective && trains > 0 && selection.Scale > 0) {
            // What one sheet of this track holds, head to legend, at the scale.
            const int rows = std::min(trains, std::max(1, static_cast<int>(selection.RowsPerSheet)));
            const double content = (geometry.MarginTop + geometry.HeadHeight + rows * geometry.TrainHeight
                                    + geometry.FooterHeight + geometry.LegendHeight + geometry.MarginBottom)
                * selection.Scale / 100;
            if (content < sheetHeight / 2)
                sheetHeight = std::ceil(content);
        }

        // The printer magnifies the report by the scale onto the sheet, so
        // the report is laid out on the sheet divided by the scale.
        const double k = selection.Scale > 0 ? selection.Scale / 100 : 1;
        TPrintOptions options;
        options.SheetWidth = TMm(sheetWidth / k);
        options.SheetHeight = TMm(sheetHeight / k);
        options.RowsPerSheet = selection.RowsPerSheet;
        options.Header = selection.cbHeader;
        options.Legend = selection.cbLegende;
        options.Language = selection.rbLanguage;
        const TValidityPeriod validity = PosterValidity(main, context.Rows, tracks);
        options.OrderRangeFrom = validity.From;
        options.OrderRangeTo = validity.To;
        form.SetOptions(options);
        // The margin the scale leaves beside the poster goes to both sides,
        // so the poster hangs in the middle of the sheet.
        double marginLeft = scale.MarginLeft;
        const double sideRoom = (options.SheetWidth.Value() - geometry.TrainWidth) / 2;
        // The margin is centred only when ComputeScale moved it away from the design margin and
        // the laid-out sheet is wider than the rows.
        if (marginLeft != geometry.MarginLeft && sideRoom > 0)
            marginLeft = sideRoom;
        form.SetSideMargins(TMm(marginLeft));

        if (job) {
            job->Tracks = tracks;
            job->Scale = selection.Scale;
            job->SheetWidth = sheetWidth;
            job->SheetHeight = sheetHeight;
            job->PageLeftMargin = marginLeft;
            job->RowsPerSheet = static_cast<int>(selection.RowsPerSheet);
            job->Validity = validity;
            job->FormationScale = form.FormationScale();
        }
        // The streaming route scales each sheet and hands it on at once, so sheets are not kept.
        // It fails when SheetDone cancels or no sheet was produced, and job->Sheets then carries
        // only the sheet size.
        if (job && job->SheetDone) {
            const double scaleOfSheets = selection.Scale;
            const TDisplayList done = form.Execute(
                [job, scaleOfSheets](TDisplaySheet &sheet) {
                    ScaleSheet(sheet, scaleOfSheets);
                    return job->SheetDone(sheet);
                },
                &job->SheetCount);
            if (done.Cancelled || job->SheetCount == 0)
                return false;
            job->SheetRows = form.RowsOfSheets();
            job->Sheets = TDisplayList{TMm(sheetWidth), TMm(sheetHeight), {}, false};
            return true;
        }
        // Otherwise all sheets stay in memory and are scaled together for the job.
        TDisplayList sheets = form.Execute();
        if (sheets.Sheets.isEmpty())
            return false;
        if (job) {
            job->Sheets = ScaleSheets(sheets, selection.Scale, TMm(sheetWidth), TMm(sheetHeight));
            job->SheetCount = int(job->Sheets.Sheets.size());
            job->SheetRows = form.RowsOfSheets();
        }
        return true;
    } catch (...) {
        return false;
    }
}

TEpsFiles EpsFilesOf(const TOVMain &main)
{
    const TSettings &s = main.Settings;
    TEpsFiles files;
    files.PostScript = FileIn(s.PostScriptPath, QStringLiteral("Tavolex.ps"));
    files.Merged = FileIn(s.OutputPath, QStringLiteral("Tavolex_EPS.ps"));
    files.Pdf = FileIn(s.PDFPath, QStringLiteral("Tavolex.pdf"));
    // Without a configured Ghostscript path the library field holds the text "0".
    files.Library = s.GhostScriptPath.trimmed().isEmpty() ? QStringLiteral("0") : s.GhostScriptPath.trimmed();
    return files;
}

TEpsOutcome RunEpsPrint(TOVMain &main, TPrintSelection &selection, const TPrintContext &context, const TEpsFiles &files,
                        bool *openPdf, TPrintJob *job)
{
    if (openPdf)
        *openPdf = false;
    // A faulty banner path stops the run before any layout, with both the general and the specific
    // message.
    if (const QString fault = EpsPathFault(selection.eWerbung); !fault.isEmpty()) {
        Dialogs().Error({QStringLiteral("Fehler bei EPS Einbindung - EPS-Pfad fehlerhaft!"), fault});
        return TEpsOutcome::NoBanner;
    }
    TPrintJob local;
    TPrintJob &printed = job ? *job : local;
    // The PostScript printer's part: the sheets as PDF, in a folder of
    // this run only.
    QTemporaryDir spool(RunFolderTemplate());
    const QString spoolPdf = spool.filePath(QStringLiteral("poster.pdf"));
    // Each sheet goes to the spool file as soon as it is laid out. Painted
    // in other colours than the screen's, the PDF's poster is a file of its
    // own when PostScript is written too.
    const bool ownPdf = files.Colors && (!files.PostScript.isEmpty() || !files.Merged.isEmpty());
    const QString pdfPoster = ownPdf ? spool.filePath(QStringLiteral("pdf-poster.pdf")) : QString();
    std::unique_ptr<TPdfSheetWriter> pdf, colored;
    const auto toPdf = SheetsToPdf(printed, spoolPdf, pdf, ownPdf ? TInkColors() : files.Colors);
    const auto toColored = SheetsToPdf(printed, pdfPoster, colored, files.Colors);
    printed.SheetDone = [&](TDisplaySheet &sheet) { return toPdf(sheet) && (!ownPdf || toColored(sheet)); };
    const bool laidOut = spool.isValid() && RunPrint(main, selection, context, true, &printed);
    // The handler captures locals by reference, so it is cleared before they go.
    printed.SheetDone = nullptr;
    // A missing writer means no sheet was ever written. A failed Finish also counts as a failed
    // print.
    if (!laidOut || !pdf || !pdf->Finish() || (ownPdf && (!colored || !colored->Finish()))) {
        Dialogs().Error({PrintFailedMessage});
        return TEpsOutcome::PrintFailed;
    }
    QStringList created;
    // The folders are recorded before they are made, so that only new ones are removed after a
    // failed conversion.
    for (const QString &file : {files.PostScript, files.Merged, files.Pdf})
        if (!file.isEmpty()) {
            created += MissingFolders(file);
            MakeSureDirectoryPathExists(file);
        }
    TEpsPlacement placement;
    placement.Scale = printed.Scale;
    placement.SheetHeight = printed.SheetHeight;
    placement.PageLeftMargin = printed.PageLeftMargin;
    placement.EpsTop = main.Settings.EPS_TOP;
    placement.EpsLeft = main.Settings.EPS_LEFT;
    placement.EpsScale1 = main.Settings.EPS_SCALE1;
    placement.EpsScale2 = main.Settings.EPS_SCALE2;
    TOVEPS eps(selection.eWerbung, files.Pdf, files.Library, files.Merged, files.PostScript, placement);
    eps.KeepPostScript = files.KeepPostScript;
    eps.TimeoutSeconds = main.Settings.GhostscriptTimeout;
    // The configured EPS limit is given in megabytes and converted to bytes.
    eps.MaxEpsBytes = qint64(main.Settings.EpsMaxSize) * 1024 * 1024;
    eps.Limits = {main.Settings.GhostscriptMemory, main.Settings.GhostscriptFileSize, main.Settings.GhostscriptCpu};
    eps.SearchPath = files.SearchPath;
    if (!eps.Convert(spoolPdf, pdfPoster)) {
        // Nothing is reported as finished and nothing is offered for viewing:
        // there is no PDF. The folders made for it go again when empty,
        // the deepest first.
        std::sort(created.begin(), created.end(),
                  [](const QString &a, const QString &b) { return a.size() > b.size(); });
        for (const QString &folder : std::as_const(created))
            QDir().rmdir(folder);
        QStringList lines{QStringLiteral("Fehler bei EPS Einbindung - Druckoptionen werden geschlossen!")};
        if (!eps.Failure.isEmpty())
            lines.append(eps.Failure);
        Dialogs().Error(lines);
        return TEpsOutcome::ConvertFailed;
    }
    Dialogs().Information({PrintDoneMessage});
    // openPdf is set to true only when the user answers yes and the PDF file exists.
    if (openPdf)
        *openPdf =
            Dialogs().Message(TMsgKind::Information,
                              {QStringLiteral("Soll die erstellte EPS-PDF-Datei geöffnet werden?")}, mbYes | mbNo)
                == mbYes
            && QFileInfo::exists(files.Pdf);
    return TEpsOutcome::Done;
}
