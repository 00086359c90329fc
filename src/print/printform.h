#pragma once

#include "graphiccontainer.h"
#include "report/report.h"

#include "model/track.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TOVMain;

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

// The poster: a head with heading, track, validity and logo, one row per
// train with time, numbers, name and remarks, destinations and formation, a
// section bar with station name after the rows, and the legend at the foot of
// every sheet. Reads the model and the configuration and changes neither
// (the label pool's size excepted).
class TPrintForm {
public:
    explicit TPrintForm(TOVMain &main, TTextWidthFn widthOf = {});
    ~TPrintForm();
    TPrintForm(const TPrintForm &) = delete;
    TPrintForm &operator=(const TPrintForm &) = delete;

    // The whole run for the tracks set in PrintTrack / PrintTracks.
    TDisplayList Execute();
    // The same run, handing each sheet to `sheetDone` as soon as it is laid
    // out, numbered, and keeping none; false from the sink cancels the run.
    // The sheet number needs the count first: a pass that lays the poster
    // out without drawing counts the sheets and shows the run's messages,
    // which the drawing pass then repeats silently. The list returned holds
    // no sheets; the number of sheets handed over is in `sheets`.
    TDisplayList Execute(const std::function<bool(TDisplaySheet &sheet)> &sheetDone, int *sheets);

    // Before a run: the head variant and the language captions for PrintTrack.
    void ApplyHeadVariant(bool full);
    void ApplyLanguage(int language, const TOVTrack &track);

    // Engine events.
    bool qrMainReportBeforePrint();
    bool qrTrainDetailHeaderNeedData();
    bool qrTrainSubDetailNeedData();
    bool qrTrainDetailFooterBeforePrint();
    void qrMainReportAfterPrint();
    void FormShow();

    bool BuildSectionMarkers(const QString &sectionLine);
    bool AdoptGraphics(TReportBand *band);
    bool ParkTrainGraphics();
    bool PlaceWaggons(const TOVTrain &train);
    bool IsPrintedTrack(const TOVTrack *track) const;
    bool AttachLegend(TReportBand *band);
    // The default legend builder: the track's legend in the language, with
    // the band's fixed captions set for it; the band grows to hold it.
    std::unique_ptr<TOVGraphicContainer> BuildLegend(const TOVTrack &track, int language, TMm &bandHeight);
    static QString RowField(const QString &text, int n);
    // A free pool label; the pool grows when all are in use.
    TReportLabel *NextPoolLabel();

    // Train row texts.
    bool SetColumnWidths();
    bool FillNameAndRemarks(const TOVTrain &train);
    bool BuildTrainNumbers(TColor color, const TReportFont &font, const TOVTrain &train);
    void PlaceRemarks(const TOVTrain &train);
    static QString TimeText(const QString &time);
    bool LayoutDestinations(const TOVTrain &train);
    TReportLabel *AppendLabel(TReportLabel *after, const QString &text, bool bold, TColor color,
                              const TReportFont &font);
    bool AppendPictogram(TReportLabel *after, QChar letter, bool bold, double verticalOffset, TColor color,
                         const TReportFont &font);
    // The longest prefix of `text` not wider than `limit` screen pixels.
    QString FitToWidth(const QString &text, const TReportFont &font, TScreenPx limit) const;
    TScreenPx MeasureText(const QString &text, const TReportFont &font) const;

    // Train rows that fit on a sheet below head, above footer and legend.
    int RowsThatFit() const;

    TOVMain &Main;
    TPrintOptions Options;
    TLegendBuilder LegendBuilder;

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
    // Train footer
    TReportShape *QRShape12, *QRShape5;
    TReportLabel *QRLabel5, *qrStation_Name;
    // Legend
    TReportLabel *qrlLegendeHeader, *qrlLegendeHeaderMultiLang, *qrlStandort, *qrlStandortText, *qrlStandortTextEng,
        *qrlStandortTextFra, *qrlSlash1, *qrlSlash2;

    TOVTrack *PrintTrack = nullptr;
    const QList<TOVTrack *> *PrintTracks = nullptr; // collective poster; not owned
    int TrackIndex = 0;
    int TrainIndex = 0;
    int TrainLimit = 0;
    bool Finished = false;
    double SplitShort = 0, SplitLong = 0, SplitShortAlt = 0, SplitLongAlt = 0, StartLeft = 0, StartTop = 0;
    double KorrekturFlug = 0, KorrekturStadion = 0;
    QList<TReportLabel *> LabelPool;
    QList<TReportControl *> MarkerPool; // shape, label, shape, label, ...
    QList<TReportControl *> AdoptedObjects;
    std::unique_ptr<TOVGraphicContainer> Legend;
    TScreenPx NoteWidth{0};
    TScreenPx DestWidth{0};

    // Space kept between a train's numbers and the remark column, and between
    // neighbouring wagon destinations (mm).
    static constexpr double NumberGap = 1.5;
    // Train numbers shrink no further than this (points).
    static constexpr double MinNumberSize = 12;
    // Below the legend: room for the sheet number (mm).
    static constexpr double SheetNumberStrip = 5.0;
    // The sheets' numbers, "Blatt n von m", when there are several.
    void NumberSheets(TDisplayList &list) const;
    void NumberSheet(TDisplaySheet &sheet, int index, int count) const;
    // Text colours as configured, or black or white where they would not
    // read on white (the configuration's AutoTextContrast).
    TColor ReadableOnWhite(TColor color) const;

private:
    // A wagon drawing's control as the row layout finds it: rows move the
    // drawings and cut their destinations, so a second run starts from this.
    struct TDrawingState {
        TReportControl *Control;
        TMm Left, Top, Width;
        QString Caption;
    };

    TDisplayList Run();
    std::vector<TDrawingState> SaveDrawings() const;
    void RestoreDrawings(const std::vector<TDrawingState> &states);
    void CreateDesign();
    void LayoutHeading();
    void LayoutCaptions();
    void FitToSheetWidth();
    void FitWaggonDestinations(const QList<TReportLabel *> &labels);
    void GrowLabelPool(int count);
    void ClearPools();
    void ResetPoolLabels();
    TReportLabel *Label(TReportBand *band, const QString &name, const QString &caption, const TReportFont &font,
                        TMm left, TMm top);
    void DestinationWithMarker(TReportLabel *label, const QString &text);
    void CutToColumn(TReportLabel *label);
    double ReportSetting(const QString &key) const;

    TTextWidthFn WidthOf;
    double RowsPerSheet = 1;
    int RowsOnSheet = 0;
    int RowsSheet = 0;
    int PoolUsed = 0;
    int DynLabelCount = 20;
    bool StartFailed = false;
    // Graphic items that stand on the train band and leave it with the next row.
    QList<TReportControl *> RowGraphics;
    TReportLabel *lDest[4];
};

// The credit line of the poster.
extern const QString PosterCreditLine;
