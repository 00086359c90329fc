#pragma once

#include "printform.h"
#include "report/reportpainter.h"

#include "model/showcase.h"

#include <QList>
#include <QString>

class TOVMain;
class TOVTrack;

// One row of the showcase order as the collective poster reads it: the
// track number of the row and whether the whole track goes on the poster.
struct TCollectiveRow {
    QString Gleis;
    bool CompleteTrack = false;
};

// What a print reads of the showcase order: its rows for the collective
// poster and the validity period for the poster's head.
class TShowcaseRows {
public:
    virtual ~TShowcaseRows() = default;
    virtual QList<TCollectiveRow> CollectiveRows() const = 0;
    virtual QString OrderRangeFrom() const { return {}; }
    virtual QString OrderRangeTo() const { return {}; }
};

// A fixed list of rows (the command line, tests).
class TCollectiveRowList : public TShowcaseRows {
public:
    explicit TCollectiveRowList(QList<TCollectiveRow> rows = {}) : Rows(std::move(rows)) { }
    QList<TCollectiveRow> CollectiveRows() const override { return Rows; }
    QList<TCollectiveRow> Rows;
};

// The data set's showcase order as a print reads it.
class TShowcaseOrderRows : public TShowcaseRows {
public:
    explicit TShowcaseOrderRows(const TOVShowCase &order) : Order(order) { }
    QList<TCollectiveRow> CollectiveRows() const override;
    QString OrderRangeFrom() const override { return Order.OrderRangeFrom; }
    QString OrderRangeTo() const override { return Order.OrderRangeTo; }

private:
    const TOVShowCase &Order;
};

// The print options as the user edits them, without a window: the fields
// as texts, the boxes, the slider, the menu items, and the handlers that
// keep them consistent. The dialog shows this state and forwards its events.
class TPrintSelection {
public:
    QString lGleis;
    QString eHoehe = QStringLiteral("1380");
    QString eBreite = QStringLiteral("1050");
    QString eMaxRows = QStringLiteral("56");
    QString eWerbung;
    bool SizesEnabled = true;   // eHoehe and eBreite
    bool MaxRowsEnabled = true; // eMaxRows
    bool cbHeader = true;
    bool cbLegende = true;
    bool cbDinA4 = false;
    int TTrackStretch = 0;
    bool StretchEnabled = false;
    int rbLanguage = 0;
    bool EpsDruck = false;  // menu "EPS Druck"
    bool SammelTvx = false; // menu "Sammel-TAVO"
    bool gbEPSVisible = false;
    bool cbCmyk = false; // "Druckerei (CMYK)": the print shop PDF
    // "Blatt auf Inhalt kürzen": a track whose rows fill less than half the
    // sheet prints on a sheet cut below its legend.
    bool cbTrimToContent = false;

    // Trains per sheet the dialog opens with: the configuration's
    // MaxTrainsPerPrint, 56 without one.
    int DefaultRows = 56;
    // A scale chosen by the user (percent); 0 lets the rows and the sheet decide.
    double FixedScale = 0;

    int MaxRows = 56;
    double RowsPerSheet = 56;
    double Stretch = 0; // percent
    double Scale = 0;   // percent, of the last print

    // Resets every field to the values the dialog opens with; trains per
    // sheet from `maxTrainsPerPrint` when it is at least 1.
    void FormShow(int maxTrainsPerPrint = 0);
    // Reads eMaxRows; "Keine gültige Zahl!" and "0" in the field when it is no number.
    bool eMaxRowsExit();
    // After the DIN A4 box changed.
    void cbDinA4Click();
    // After the head or legend box changed: switching one on ends the DIN A4 proof.
    void cbHeaderClick();
    void cbLegendeClick();
    void TTrackStretchChange(int position);
    void meEPSDruckClick(bool on);
};

// The report lengths the scale computation reads (mm).
struct TReportGeometry {
    double HeadHeight = 0, TrainHeight = 0, FooterHeight = 0, LegendHeight = 0;
    double MarginTop = 0, MarginBottom = 0, MarginLeft = 0;
    double PageWidth = 0, TrainWidth = 0;
};
TReportGeometry GeometryOf(const TPrintForm &form);

// The print scale (percent) and the margins it sets. Scale 0 with Ok false
// after the message when a size or the train count is unusable. A fixed
// scale above 0 replaces the one the rows would give.
struct TScaleResult {
    bool Ok = false;
    double Scale = 0;
    double MarginLeft = 0;
    double MarginBottom = 0;
};
TScaleResult ComputeScale(const TPrintSelection &selection, const TReportGeometry &geometry, bool collective,
                          int trainCount, double fixedScale = 0);

// Train rows on each sheet of a single track's poster: the fewest sheets
// that hold `trains` at no more than the chosen rows per sheet and the rows
// that fit at full size, filled evenly, so that sheets differ by one train
// at most. When one sheet holds every train at `minSheetPercent` percent or
// more of the scale those rows would print at, one sheet. 0 when the sizes
// are unusable (the scale computation reports them).
int EvenRowsPerSheet(const TPrintSelection &selection, const TReportGeometry &geometry, int trains,
                     double minSheetPercent);

// The tracks of a print: for a collective poster those of the showcase rows
// with CompleteTrack, in the rows' order; else the track of the active tab.
// Empty after the message when nothing can be printed.
QList<TOVTrack *> SelectPrintTracks(TOVMain &main, bool collective, const TShowcaseRows *rows, bool hasActiveTab,
                                    const QString &activeCaption);
// The tracks of the collective poster as SelectPrintTracks finds them, without
// a message when there is none.
QList<TOVTrack *> CollectiveTracks(const TOVMain &main, const TShowcaseRows *rows);
// What the print options name as printed: the single track, or with the
// collective poster on "Sammel-TAVO: " and its tracks (or how to choose them).
QString PrintedTracksText(const TOVMain &main, bool collective, const TShowcaseRows *rows,
                          const QString &singleTrack);

// Where the validity period in a poster's head comes from.
enum class TValiditySource {
    None,          // no period is printed
    ShowcaseOrder, // the showcase order's "von" and "bis"
    ExportHeader,  // "gültig vom ... bis ..." in the export's header row
};

struct TValidityPeriod {
    QString From, To;
    TValiditySource Source = TValiditySource::None;
};

// The period every route prints: the one the print was handed, else the
// data set's showcase order, else the export's header row of the first
// printed track, where it stands there.
TValidityPeriod PosterValidity(const TOVMain &main, const TShowcaseRows *rows, const QList<TOVTrack *> &tracks);
// "gültig vom 13.12.2026 bis 11.12.2027" as from and to; empty without one.
TValidityPeriod ValidityOfHeader(const QString &row1);
// How a message names the source, e.g. "aus der Kopfzeile der Rohdaten".
QString ValiditySourceText(TValiditySource source);

// The name the built-in PostScript writer answers to.
extern const QString BuiltInPostScriptPrinter;

// What the window or the command line hands to a print.
struct TPrintContext {
    bool HasActiveTab = false;
    QString ActiveCaption;
    const TShowcaseRows *Rows = nullptr; // the showcase order, none without one
    TLegendBuilder LegendBuilder;
};

// A finished print step: the sheets at the sheet size with the scale
// applied, and the values the EPS banner is placed by.
struct TPrintJob {
    // When set, takes each sheet, scaled, as soon as it is laid out, and
    // Sheets keeps none; false cancels the print. The job's sizes and tracks
    // are set before the first sheet comes.
    std::function<bool(TDisplaySheet &sheet)> SheetDone;
    TDisplayList Sheets;
    int SheetCount = 0; // sheets printed, also when handed to SheetDone
    QList<TOVTrack *> Tracks;
    double Scale = 0; // as computed, stretch included
    double SheetWidth = 0, SheetHeight = 0;
    double PageLeftMargin = 0; // of the laid-out report, equal to its right margin
    int RowsPerSheet = 0;
    // Trains on each printed sheet, as the rows' heights allowed.
    QList<int> SheetRows;
    TValidityPeriod Validity; // as printed in the head
    double FormationScale = 1; // of the formations against the layout's grid
};

// A TPrintJob::SheetDone that writes each sheet into `pdf`, made for `path`
// at the job's sheet size when the first sheet comes, painted with `colors`
// (see TPdfSheetWriter); none is made when no sheet comes.
std::function<bool(TDisplaySheet &sheet)> SheetsToPdf(const TPrintJob &job, const QString &path,
                                                      std::unique_ptr<TPdfSheetWriter> &pdf,
                                                      const TInkColors &colors = {});

// The shared print step of both print buttons: selects the tracks, applies
// head, languages and legend, computes the scale, and lays out the sheets.
// For a PostScript print the PostScript printer of the configuration must
// be the built-in writer. False (after the message) when nothing is printed.
bool RunPrint(TOVMain &main, TPrintSelection &selection, const TPrintContext &context, bool toPostScript,
              TPrintJob *job);

// The sheets magnified by `scale` percent onto sheets of the given size:
// what the printer does with its scale setting. A scale of 0 or less
// prints at 100 %.
TDisplayList ScaleSheets(const TDisplayList &sheets, double scale, TMm sheetWidth, TMm sheetHeight);
void ScaleSheet(TDisplaySheet &sheet, double scale);

// The files of the PostScript route. Configuration values that name a
// folder get fixed file names inside it. The PostScript files (the poster's
// and the one with the banner) are written only when named; they stay after
// a written PDF only when kept, and always after a failed one. Library is
// the Ghostscript program the configuration names ("0" or empty: none).
struct TEpsFiles {
    QString PostScript, Merged, Pdf, Library;
    bool KeepPostScript = false;
    // How the poster's sheets are painted for Pdf (see SheetsToPdf), e.g. in
    // stand-ins for a print shop file made of it; PostScript files always
    // show the screen colours.
    TInkColors Colors;
    // Where Ghostscript is looked for when Library names no program
    // (empty: the search path of the system).
    QStringList SearchPath;
};
TEpsFiles EpsFilesOf(const TOVMain &main);

// How "EPS - Druck" ended.
enum class TEpsOutcome {
    NoBanner,      // no usable EPS file named; the dialog stays
    PrintFailed,   // the print step failed; the dialog closes
    ConvertFailed, // merge or conversion failed; the dialog closes
    Done,          // the PDF is written
};

// "EPS - Druck" without a window: checks the banner path, prints to the
// PostScript file, merges the banner and writes the PDF, with the messages
// of the route. `openPdf` (may be none) is set when the user asked to see
// the PDF; the question is only asked when it is given.
TEpsOutcome RunEpsPrint(TOVMain &main, TPrintSelection &selection, const TPrintContext &context, const TEpsFiles &files,
                        bool *openPdf = nullptr, TPrintJob *job = nullptr);
