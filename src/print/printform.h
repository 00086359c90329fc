#pragma once

#include "graphiccontainer.h"
#include "report/report.h"

#include "model/track.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TOVMain;
class TPrintedColors;
class TOVTrain;
class TOVWaggon;

// What the print options decide before a run. The defaults are those the
// options dialog shows.
struct TPrintOptions {
    TMm SheetWidth = 1050_mm;
    TMm SheetHeight = 1380_mm;
    double RowsPerSheet = 56; // at most this many train rows on a sheet
    bool Header = true;       // full head, else the compact one
    bool Legend = true;
    int Language = 0;       // 0 German, 1 +English, 2 +French, 3 +English+French
    QString OrderRangeFrom; // validity period of the showcase order
    QString OrderRangeTo;
};

// Builds the legend of a track in a language (1 to 4) and sets the height
// the legend band needs; none when there is nothing to show.
using TLegendBuilder =
    std::function<std::unique_ptr<TOVGraphicContainer>(const TOVTrack &track, int language, TMm &bandHeight)>;

// The lengths of the design the print scale is computed from.
struct TPrintGeometry {
    TMm HeadHeight, RowHeight, FooterHeight, LegendHeight; // the bands
    TMm MarginTop, MarginBottom, MarginLeft;
    TMm PageWidth; // of the report, before the sheet size of a run is set
    TMm RowWidth;  // between the side margins
};

// The poster: a head with heading, track, validity and logo, one row per
// train with time, numbers, name and remarks, destinations and formation, a
// section bar with station name after the rows, and the legend at the foot of
// every sheet. Reads the model and the configuration and changes neither;
// the one write is the label pool's grown size, which the configuration
// keeps for the next run.
class TPrintForm {
public:
    explicit TPrintForm(TOVMain &main, TTextWidthFn widthOf = {});
    ~TPrintForm();
    TPrintForm(const TPrintForm &) = delete;
    TPrintForm &operator=(const TPrintForm &) = delete;

    // What a run prints: one track's poster, or a collective poster of
    // `tracks` (not owned) in their order, each under its own head; a
    // collective poster sets its first track too, the head it starts with.
    void SetTrack(const TOVTrack *track);
    void SetTracks(const QList<TOVTrack *> *tracks);
    // Trains printed of each track of a collective poster; a single track
    // prints all of its trains.
    void SetTrainLimit(int limit);
    void SetOptions(const TPrintOptions &options);
    void SetLegendBuilder(TLegendBuilder builder);
    // The trains the legend explains, when not those of the printed track
    // (a collective poster explains the trains of all its tracks); not owned.
    void SetLegendTrains(const TOVTrack *trains);

    // Before a run: the head variant and the legend band as the run will
    // have them, so that Geometry() gives the bands' real heights.
    void ApplyHeadVariant(bool full);
    // A shown legend takes the height of the legend of the printed trains
    // in `language` (0 German ... 3 all three).
    void ApplyLegendVariant(bool shown, int language = 0);
    TPrintGeometry Geometry() const;
    // The room beside the poster, the same on both sides.
    void SetSideMargins(TMm margin);
    // Before a run, with the wagon drawings built: draws the platform and
    // every formation of the printed tracks as large as the longest of them
    // fits left of the row's right edge, at most `maxPercent` percent. The
    // drawings, the grid columns (and so the section letters) and the row
    // height, where the drawings need it, grow together. Returns the factor.
    double FitFormation(double maxPercent);
    double FormationScale() const { return Formation; }
    // A train's row: as high as the design (or the drawings) make it, or as
    // its remarks need, up to the configured number of lines.
    TMm RowHeightOf(const TOVTrain &train) const;
    // The trains printed on each sheet of the last run.
    const QList<int> &RowsOfSheets() const { return SheetRows; }
    // Where the longest formation of the printed tracks ends on the row (mm
    // from the row's left edge), at the scale of the run.
    TMm LongestFormationEnd() const;

    // The whole run for the tracks set with SetTrack / SetTracks.
    TDisplayList Execute();
    // The same run, handing each sheet to `sheetDone` as soon as it is laid
    // out, numbered, and keeping none; false from the sink cancels the run.
    // The sheet number needs the count first: a pass that lays the poster
    // out without drawing counts the sheets and shows the run's messages,
    // which the drawing pass then repeats silently. The list returned holds
    // no sheets; the number of sheets handed over is in `sheets`.
    TDisplayList Execute(const std::function<bool(TDisplaySheet &sheet)> &sheetDone, int *sheets);

    // Lays out the remark and destination columns by the widest remark of
    // the printed track; a run does it for every track it prints.
    bool SetColumnWidths();
    // The widest remark of the printed track; of a collective poster, of
    // all its tracks, so that every head and row of a sheet has the same columns.
    int WidestRemarkOfPoster() const;
    // The widest remark line of the last layout, and the column widths it gave.
    TScreenPx WidestRemark() const { return WidestNote; }
    TScreenPx NoteWidth() const { return NoteColumn; }
    TScreenPx DestWidth() const { return DestColumn; }
    // The longest prefix of `text` not wider than `limit` screen pixels.
    QString FitToWidth(const QString &text, const TReportFont &font, TScreenPx limit) const;
    // The text as it fits `limit`: whole, or up to a word boundary and "…".
    QString ShortenToWidth(const QString &text, const TReportFont &font, TScreenPx limit) const;

    // Field `n` (from 0) of a semicolon-separated header row.
    static QString RowField(const QString &text, int n);
    // A train's time as printed: the point becomes a colon.
    static QString TimeText(const QString &time);

private:
    // The tests' one door to single steps of a run and the design's controls.
    friend class TPrintFormProbe;

    // Engine events.
    bool qrMainReportBeforePrint();
    bool qrTrainDetailHeaderNeedData();
    bool qrTrainSubDetailNeedData();
    bool qrTrainDetailFooterBeforePrint();
    void qrMainReportAfterPrint();
    void FormShow();

    void CreateDesign();
    void ApplyLanguage(int language, const TOVTrack &track);
    void LayoutHeading();
    void LayoutCaptions();
    void FitToSheetWidth();
    bool BuildSectionMarkers(const QString &sectionLine);
    // The pin of the track's location on the section bar, and its legend
    // entry, when the track names a section of its section line.
    void PlaceStandort(const QString &sectionLine, TMm markerLeft);
    std::array<TReportLabel *, 6> StandortLegend() const
    {
        return {qrlStandort, qrlStandortText, qrlSlash1, qrlStandortTextEng, qrlSlash2, qrlStandortTextFra};
    }
    // Train rows that fit on a sheet below head, above footer and legend.
    int RowsThatFit() const;
    // The sheets' numbers, "Blatt n von m", when there are several, and
    // the legend's notes.
    void NumberSheets(TDisplayList &list) const;
    void NumberSheet(TDisplaySheet &sheet, int index, int count) const;
    TDisplayList Run();

    // A wagon drawing's control as the row layout finds it: rows move the
    // drawings and cut their destinations, so a second run starts from this.
    struct TDrawingState {
        TReportControl *Control;
        TMm Left, Top, Width;
        QString Caption;
    };
    std::vector<TDrawingState> SaveDrawings() const;
    void RestoreDrawings(const std::vector<TDrawingState> &states);

    // Wagon drawings and the legend.
    bool AdoptGraphics(TReportBand *band);
    bool ParkTrainGraphics();
    bool PlaceWaggons(const TOVTrain &train);
    // A train's first object right of StartLeft, and how far each object moves the next.
    TMm TrainStart(const TOVTrain &train) const;
    TMm ObjectStep(const TOVWaggon &object) const;
    void ReadSplitters();
    void FitWaggonDestinations(const QList<TReportLabel *> &labels);
    bool IsPrintedTrack(const TOVTrack *track) const;
    bool AttachLegend(TReportBand *band);
    // The default legend builder: the track's legend in the language, with
    // the band's fixed captions set for it; the band grows to hold it.
    std::unique_ptr<TOVGraphicContainer> BuildLegend(const TOVTrack &track, int language, TMm &bandHeight);

    // Train row texts.
    bool FillNameAndRemarks(const TOVTrain &train);
    bool BuildTrainNumbers(const TInk &color, const TReportFont &font, const TOVTrain &train);
    void PlaceRemarks(const TOVTrain &train);
    void FitRemarksToRow(const TOVTrain &train);
    // Size and top of a train's remark memo, by its lines and name.
    double RemarkPointSize(const TOVTrain &train) const;
    TMm RemarkTop(const TOVTrain &train) const;
    void SetRowHeight(TMm height);
    TMm MeanRowHeight() const;
    // The legend band's least height: its heading and the location's entry.
    TMm LegendMinimum() const;
    // Sheets the trains from `first` to before `end` of the printed track
    // need, each holding rows of `room` height at most.
    int SheetsFor(int first, int end, TMm room) const;
    bool LayoutDestinations(const TOVTrain &train);
    void DestinationWithMarker(TReportLabel *label, const QString &text);
    void CutToColumn(TReportLabel *label);
    TReportLabel *AppendLabel(TReportLabel *after, const QString &text, bool bold, const TInk &color,
                              const TReportFont &font);
    bool AppendPictogram(TReportLabel *after, QChar letter, bool bold, TReportPx verticalOffset, const TInk &color,
                         const TReportFont &font);
    TScreenPx MeasureText(const QString &text, const TReportFont &font) const;
    // Text colours as configured, or black or white where they would not
    // read on white (the configuration's AutoTextContrast).
    TInk ReadableOnWhite(const TInk &color) const;
    // A colour of the configuration, and the colour of a train type, with
    // the process colour configured for it.
    TInk Ink(const QString &key) const;
    TInk TrainTypeInk(const QString &type) const;

    // A free pool label; the pool grows when all are in use.
    TReportLabel *NextPoolLabel();
    void GrowLabelPool(int count);
    void ClearPools();
    void ResetPoolLabels();
    TReportLabel *Label(TReportBand *band, const QString &name, const QString &caption, const TReportFont &font,
                        TMm left, TMm top);
    double ReportSetting(const QString &key) const;

    // Space kept between a train's numbers and the remark column (mm).
    static constexpr double NumberGap = 1.5;
    // A train's name where its train has no type: the design's red.
    static inline const TColor NameColor = RgbColor(255, 0, 0);
    // Space kept between neighbouring wagon destinations (mm).
    static constexpr double WaggonDestinationGap = 3.0;
    // Train numbers shrink no further than this (points).
    static constexpr double MinNumberSize = 12;
    // Room kept between a row's last remark line and the rule below (mm).
    static constexpr double RowInkMargin = 0.3;
    // Report pixels are laid out at this zoom.
    static constexpr double RunZoom = 250;
    // Below the legend: room for the sheet number (mm).
    static constexpr double SheetNumberStrip = 5.0;

    const TOVMain &Main;
    // Text colours are judged as they print.
    std::shared_ptr<const TPrintedColors> Printed;
    // Keeps the label pool's grown size in the configuration.
    std::function<void(int size)> KeepPoolSize;
    TTextWidthFn WidthOf;
    TPrintOptions Options;
    TLegendBuilder LegendBuilder;
    const TOVTrack *LegendTrains = nullptr;

    TReport qrMainReport;
    TReport qrSpaceReport; // never printed: parks what must not show
    TReportBand *qrTrainDetailHeader, *qrTrainSubDetail, *qrTrainDetailFooter, *qrLegende, *qrSpaceBand;

    // Head
    TReportLabel *QRLabel1, *QRLabel16, *qrErstellDatum;
    TReportImage *qriLogo;
    TReportLabel *qrlEnglish1, *qrlEnglish2, *qrlFrench3, *qrlFrench4, *qrlSeperator, *qrlFrench1, *qrlFrench2;
    TReportShape *QRShape1;
    TReportLabel *QRLabel2, *QRLabel3, *QRLabel6, *QRLabel4;
    TReportLabel *qrlTimeEnglish, *qrlTimeSeperator, *qrlTimeFrench;
    TReportLabel *qrlTrainEnglish, *qrlTrainSeperator, *qrlTrainFrench;
    TReportLabel *qrlAnnoEnglish, *qrlAnnoSeperator, *qrlAnnoFrench;
    TReportLabel *qrlDirectionEnglish, *qrlDirectionSeperator, *qrlDirectionFrench;
    // Train row
    TReportShape *QRShape9, *QRShape2, *QRShape3;
    TReportLabel *lZeit, *lName;
    TReportMemo *mAnno;
    TReportLabel *lDest1, *lDest2, *lDest3, *lDest4;
    TReportLabel *lDest[4];
    // Train footer
    TReportShape *QRShape12, *QRShape5;
    TReportLabel *QRLabel5, *qrStation_Name;
    TReportLabel *standortMarker;
    // Legend
    TReportLabel *qrlLegendeHeader, *qrlLegendeHeaderMultiLang, *qrlStandort, *qrlStandortText, *qrlStandortTextEng,
        *qrlStandortTextFra, *qrlSlash1, *qrlSlash2;

    const TOVTrack *PrintTrack = nullptr;
    const QList<TOVTrack *> *PrintTracks = nullptr; // collective poster; not owned
    int TrackIndex = 0;
    int TrainIndex = 0;
    int TrainLimit = 0;
    bool Finished = false;
    // Layout values of the configuration: the grid columns of short and long
    // objects (the Alt ones for a different width), where a train's drawing
    // starts, and how far the airport and stadium pictograms are lifted.
    TMm SplitShort, SplitLong, SplitShortAlt, SplitLongAlt, StartLeft, StartTop;
    TReportPx KorrekturFlug{0}, KorrekturStadion{0};
    // The formation's scale against the layout's grid columns (1: as configured).
    double Formation = 1;
    QList<TReportLabel *> LabelPool;
    QList<TReportControl *> MarkerPool; // shape, label, shape, label, ...
    QList<TReportControl *> AdoptedObjects;
    std::unique_ptr<TOVGraphicContainer> Legend;
    // What the legend left out for want of a text; every sheet says it.
    QStringList LegendNotes;
    TScreenPx WidestNote{0};
    TScreenPx NoteColumn{0};
    TScreenPx DestColumn{0};
    double RowsPerSheet = 1;
    // The row height of the design and the formations, before any row grows.
    TMm BaseRowHeight;
    // Row heights of the printed single track's trains.
    std::vector<TMm> TrackRowHeights;
    QList<int> SheetRows;
    // What the rows of each sheet (counted from 0) left out of their wagon
    // drawings; the sheet says it, under its number.
    QList<QStringList> SheetTrainNotes;
    int RowsOnSheet = 0;
    double SheetLimit = 1; // rows on the sheet being filled
    // A collective track whose rows go on under its head on the next sheet.
    bool ContinueTrack = false;
    int RowsSheet = 0;
    int PoolUsed = 0;
    int DynLabelCount = 20;
    // Graphic items that stand on the train band and leave it with the next row.
    QList<TReportControl *> RowGraphics;
};

// The credit line of the poster.
extern const QString PosterCreditLine;
