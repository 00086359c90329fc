/*
 * Builds a poster report in code and drives the report engine that lays it out sheet by sheet. The
 * constructor creates every band and control of the design and binds the engine's events to member
 * handlers. Run resets per-run state and applies the head, language and legend options before
 * handing control to the engine. The engine calls qrMainReportBeforePrint once to size the sheet,
 * read the configuration and fill the control pools, then alternates the head and row NeedData
 * handlers. Those handlers share TrainIndex, TrackIndex, RowsOnSheet, SheetLimit, ContinueTrack
 * and Finished, and these decide where sheets break.
 */
#include "printform.h"
#include "printformparts.h"

#include "legende.h"
#include "preflight.h"
#include "printedcolors.h"

#include "config/configreal.h"
#include "config/configuration.h"
#include "config/textmeasure.h"
#include "config/traintypes.h"
#include "model/dialogs.h"
#include "model/ovmain.h"

#include <QScopeGuard>

#include <cmath>
#include <stdexcept>

// The engine's footer credit label gets this text on every run in qrMainReportBeforePrint.
const QString PosterCreditLine = QStringLiteral("Konzeption des Wagenreihungsplans und Software: Tavolex-Team");

using namespace PrintFormParts;

namespace {

// Design positions of the separator and the French captions of the heading's
// second line; the captions are then chained by their measured widths.
constexpr double SeperatorLeft = 218.4, French1Left = 229.3, French2Left = 438.0;

// Shown when a run cannot start: no sheet size, no track, no room for one row, or an exception
// while preparing the run.
const QString InitError = QStringLiteral("Fehler beim Initialisieren des Drucks (OV-0057)!");

} // namespace

// The pool-size keeper writes both to the ini file and to the in-memory settings, so the next
// run's BeforePrint reads the grown size back from Settings.Integers. Without a width function,
// texts are measured with ScreenTextWidth.
TPrintForm::TPrintForm(TOVMain &main, TTextWidthFn widthOf)
    : Main(main), Printed(std::make_shared<TPrintedColors>(main.IniFile())), KeepPoolSize([&main](int size) {
          main.IniFile().WriteInteger(ReportSettings, QStringLiteral("DYN_LABEL_COUNT"), size);
          main.Settings.Integers[QStringLiteral("DYN_LABEL_COUNT")] = size;
      }),
      WidthOf(widthOf ? std::move(widthOf) : TTextWidthFn(ScreenTextWidth))
{
    // Must come before the handlers are bound, because they attach to the band pointers that
    // CreateDesign sets.
    CreateDesign();
    qrMainReport.BeforePrint = [this] { return qrMainReportBeforePrint(); };
    qrMainReport.AfterPrint = [this] { qrMainReportAfterPrint(); };
    qrTrainDetailHeader->NeedData = [this] { return qrTrainDetailHeaderNeedData(); };
    qrTrainSubDetail->NeedData = [this] { return qrTrainSubDetailNeedData(); };
    qrTrainDetailFooter->BeforePrint = [this] { return qrTrainDetailFooterBeforePrint(); };
    // The default builder; SetLegendBuilder replaces it, and ApplyLegendVariant and the run call
    // whichever is set.
    LegendBuilder = [this](const TOVTrack &track, int language, TMm &bandHeight) {
        return BuildLegend(track, language, bandHeight);
    };
}

// Bands and the drawings that lie on them may go in either order: each
// side lets go of the other when it is destroyed.
TPrintForm::~TPrintForm() = default;

void TPrintForm::SetTrack(const TOVTrack *track)
{
    PrintTrack = track;
}

// Null selects a single-track poster; the list is only pointed to, so it has to stay alive through
// every run that uses it.
void TPrintForm::SetTracks(const QList<TOVTrack *> *tracks)
{
    PrintTracks = tracks;
}

// Matters only for collective posters: when no track list is set, Run overwrites it with the
// printed track's train count.
void TPrintForm::SetTrainLimit(int limit)
{
    TrainLimit = limit;
}

void TPrintForm::SetOptions(const TPrintOptions &options)
{
    Options = options;
}

void TPrintForm::SetLegendBuilder(TLegendBuilder builder)
{
    LegendBuilder = std::move(builder);
}

void TPrintForm::SetLegendTrains(const TOVTrack *trains)
{
    LegendTrains = trains;
}

void TPrintForm::ApplyLegendVariant(bool shown, int language)
{
    // A hidden legend keeps a 10 mm band, the same height Run gives it.
    if (!shown) {
        qrLegende->Height = 10_mm;
        return;
    }
    // Without a builder or a track, the band keeps the height it already had.
    if (!LegendBuilder || !PrintTrack)
        return;
    // The scale is computed from the band the legend really needs, not from
    // the design's reserve: a short legend leaves its room to the rows.
    TMm height = LegendMinimum();
    // The option's 0-based language becomes the builder's 1 to 4, so option 3 (all three
    // languages) passes 4. The builder may raise `height` above the minimum it is given.
    LegendBuilder(LegendTrains ? *LegendTrains : *PrintTrack, language + 1, height);
    qrLegende->Height = height;
}

TMm TPrintForm::LegendMinimum() const
{
    TMm bottom(0);
    for (const TReportLabel *label : StandortLegend())
        bottom = std::max(bottom, label->Top() + LineHeight(label->Font));
    for (const TReportLabel *label : {qrlLegendeHeader, qrlLegendeHeaderMultiLang})
        bottom = std::max(bottom, label->Top() + LineHeight(label->Font));
    return bottom + TMm(SheetNumberStrip);
}

// RowHeight is the mean row height, not the design's base height. RowWidth is the page less both
// side margins, which is 1065 − 20 − 20 = 1025 mm in the design.
TPrintGeometry TPrintForm::Geometry() const
{
    const TReport &r = qrMainReport;
    TPrintGeometry g;
    g.HeadHeight = qrTrainDetailHeader->Height;
    g.RowHeight = MeanRowHeight();
    g.FooterHeight = qrTrainDetailFooter->Height;
    g.LegendHeight = qrLegende->Height;
    g.MarginTop = r.MarginTop;
    g.MarginBottom = r.MarginBottom;
    g.MarginLeft = r.MarginLeft;
    g.PageWidth = r.PageWidth;
    g.RowWidth = r.PageWidth - r.MarginLeft - r.MarginRight;
    return g;
}

void TPrintForm::SetSideMargins(TMm margin)
{
    qrMainReport.MarginLeft = margin;
    qrMainReport.MarginRight = margin;
}

TReportLabel *TPrintForm::Label(TReportBand *band, const QString &name, const QString &caption, const TReportFont &font,
                                TMm left, TMm top)
{
    // Controls on the space band are created by the hidden space report, so they never print; all
    // others belong to the main report. Every label starts auto-sized and transparent.
    TReport &owner = band == qrSpaceBand ? qrSpaceReport : qrMainReport;
    TReportLabel *label = owner.Create<TReportLabel>(band, name);
    label->Caption = caption;
    label->Font = font;
    label->AutoSize = true;
    label->Transparent = true;
    label->SetLeft(left);
    label->SetTop(top);
    return label;
}

// Positions are design millimetres on a 1065 by 1380 mm page. The English and French captions are
// created disabled through `off`.
void TPrintForm::CreateDesign()
{
    TReport &r = qrMainReport;
    r.PageWidth = 1065_mm;
    r.PageHeight = 1380_mm;
    r.MarginTop = 5_mm;
    r.MarginBottom = 10_mm;
    r.MarginLeft = 20_mm;
    r.MarginRight = 20_mm;
    qrTrainDetailHeader = r.GroupHeader();
    qrTrainSubDetail = r.Detail();
    qrTrainDetailFooter = r.GroupFooter();
    qrLegende = r.PageFooter();
    qrTrainDetailHeader->Name = QStringLiteral("qrTrainDetailHeader");
    qrTrainSubDetail->Name = QStringLiteral("qrTrainSubDetail");
    qrTrainDetailFooter->Name = QStringLiteral("qrTrainDetailFooter");
    qrLegende->Name = QStringLiteral("qrLegende");
    qrTrainDetailHeader->Height = 116.42_mm;
    qrTrainSubDetail->Height = 26.46_mm;
    // Kept before any row grows: Run resets the row band to it, and RowsThatFit divides by it.
    BaseRowHeight = qrTrainSubDetail->Height;
    qrTrainDetailFooter->Height = 26.46_mm;
    qrLegende->Height = 162.87_mm;
    // Uniform 10 mm margins for the hidden report that parks controls that must not show.
    qrSpaceReport.MarginTop = qrSpaceReport.MarginBottom = qrSpaceReport.MarginLeft = qrSpaceReport.MarginRight = 10_mm;
    qrSpaceBand = qrSpaceReport.GroupHeader();
    qrSpaceBand->Name = QStringLiteral("qrSpaceReport");

    // Head
    TReportBand *h = qrTrainDetailHeader;
    QRLabel1 = Label(h, QStringLiteral("QRLabel1"), QStringLiteral("Wagenreihungsplan"), ReportFont(HeadLight, 72),
                     0_mm, 38.2_mm);
    // The heading gets a fixed box instead of sizing to its text.
    QRLabel1->AutoSize = false;
    QRLabel1->SetWidth(221.1_mm);
    QRLabel1->SetHeight(30_mm);
    QRLabel16 = Label(h, QStringLiteral("QRLabel16"), QStringLiteral("13"), ReportFont(HeadLight, 72, true),
                      TMm(TrackLeft), 37.9_mm);
    qrErstellDatum =
        Label(h, QStringLiteral("qrErstellDatum"), QString(), ReportFont(SansCond, 40), TMm(ValidityLeft), 49.1_mm);
    qrErstellDatum->Transparent = false;
    qriLogo = r.Create<TReportImage>(h, QStringLiteral("qriLogo"));
    // These design bounds are replaced by the configured logo position and size in qriLogo's setup
    // in BeforePrint.
    qriLogo->SetBounds(920.8_mm, 9.8_mm, 90.0_mm, 60.0_mm);
    auto off = [](TReportLabel *label) {
        label->Enabled = false;
        return label;
    };
    const TReportFont caption38 = ReportFont(HeadLight, 38, false, true);
    const TReportFont caption38b = ReportFont(HeadLight, 38, true, true);
    qrlEnglish1 = off(
        Label(h, QStringLiteral("qrlEnglish1"), QStringLiteral("Coach sequence indicator"), caption38, 0_mm, 71.4_mm));
    qrlEnglish2 =
        off(Label(h, QStringLiteral("qrlEnglish2"), QStringLiteral("Platform"), caption38b, 146.7_mm, 71.7_mm));
    qrlFrench3 = off(Label(h, QStringLiteral("qrlFrench3"), QStringLiteral("Diagramm de composition des trains"),
                           caption38, 0_mm, 71.7_mm));
    qrlFrench4 = off(Label(h, QStringLiteral("qrlFrench4"), QStringLiteral("Voie"), caption38b, 209.0_mm, 71.7_mm));
    qrlSeperator =
        off(Label(h, QStringLiteral("qrlSeperator"), QStringLiteral("/"), caption38b, TMm(SeperatorLeft), 70.3_mm));
    qrlFrench1 = off(Label(h, QStringLiteral("qrlFrench1"), QStringLiteral("Diagramm de composition des trains"),
                           caption38, TMm(French1Left), 71.7_mm));
    qrlFrench2 =
        off(Label(h, QStringLiteral("qrlFrench2"), QStringLiteral("Voie"), caption38b, TMm(French2Left), 71.7_mm));
    QRShape1 = r.Create<TReportShape>(h, QStringLiteral("QRShape1"));
    QRShape1->SetBounds(0_mm, 95.2_mm, 1025.1_mm, 19.6_mm);
    QRShape1->HasPen = false;
    const TReportFont column26 = ReportFont(SansAlternate, 26, true);
    QRLabel2 = Label(h, QStringLiteral("QRLabel2"), QStringLiteral("Zeit"), column26, 2.6_mm, 96.4_mm);
    QRLabel3 = Label(h, QStringLiteral("QRLabel3"), QStringLiteral("Zug"), column26, 37.0_mm, 96.4_mm);
    QRLabel6 = Label(h, QStringLiteral("QRLabel6"), QStringLiteral("Hinweis"), column26, 86.1_mm, 96.4_mm);
    QRLabel4 = Label(h, QStringLiteral("QRLabel4"), QStringLiteral("Richtung"), column26, 132.3_mm, 96.4_mm);
    const TReportFont caption14 = ReportFont(SansAlternate, 14, false, true);
    // Each second-line column caption sits at 107 mm in 14-point italic and starts disabled.
    auto captionLine = [&](const char *name, const char *text, double left) {
        return off(Label(h, QString::fromLatin1(name), QString::fromLatin1(text), caption14, TMm(left), 107.0_mm));
    };
    qrlTimeEnglish = captionLine("qrlTimeEnglish", "Time", 2.6);
    qrlTimeSeperator = captionLine("qrlTimeSeperator", "/", 14.4);
    qrlTimeFrench = captionLine("qrlTimeFrench", "Horaire", 17.1);
    qrlTrainEnglish = captionLine("qrlTrainEnglish", "Train", 37.0);
    qrlTrainSeperator = captionLine("qrlTrainSeperator", "/", 49.1);
    qrlTrainFrench = captionLine("qrlTrainFrench", "Train", 51.7);
    qrlAnnoEnglish = captionLine("qrlAnnoEnglish", "Notes", 86.1);
    qrlAnnoSeperator = captionLine("qrlAnnoSeperator", "/", 99.4);
    qrlAnnoFrench = captionLine("qrlAnnoFrench", "Observations", 102.0);
    qrlDirectionEnglish = captionLine("qrlDirectionEnglish", "Direction", 132.3);
    qrlDirectionSeperator = captionLine("qrlDirectionSeperator", "/", 153.5);
    qrlDirectionFrench = captionLine("qrlDirectionFrench", "Direction", 156.1);

    // Train row. The time box fits its band, so it does not reach into the next row.
    TReportBand *d = qrTrainSubDetail;
    QRShape9 = r.Create<TReportShape>(d, QStringLiteral("QRShape9"));
    // As tall as the row band, so the grey time box ends at the row's lower edge.
    QRShape9->SetBounds(0_mm, 0_mm, 36.0_mm, qrTrainSubDetail->Height);
    QRShape9->HasPen = false;
    lZeit = Label(d, QStringLiteral("lZeit"), QString(), ReportFont(SansCond, 32), 2.6_mm, 0_mm);
    lName = Label(d, QStringLiteral("lName"), QString(), ReportFont(SansCond, 12, false, false, NameColor),
                  86.1_mm, 0.3_mm);
    lName->AutoSize = false;
    lName->WordWrap = true;
    lName->SetWidth(46.2_mm);
    lName->SetHeight(6.2_mm);
    mAnno = r.Create<TReportMemo>(d, QStringLiteral("mAnno"));
    mAnno->Font = ReportFont(SansCond, 14);
    mAnno->SetBounds(86.1_mm, 6.5_mm, 46.2_mm, 21.2_mm);
    // Four destination lines about 5.9 mm apart; only the fourth (i == 3) is bold.
    const double destTops[4] = {0.3, 6.2, 12.1, 17.9};
    for (int i = 0; i < 4; ++i)
        lDest[i] = Label(d, QStringLiteral("lDest%1").arg(i + 1), QString(), ReportFont(SansCond, 14, i == 3), 132.3_mm,
                         TMm(destTops[i]));
    // The named fields alias the same four labels as the array.
    lDest1 = lDest[0];
    lDest2 = lDest[1];
    lDest3 = lDest[2];
    lDest4 = lDest[3];
    for (TReportLabel *label : lDest)
        label->OnPrint = [this](TReportLabel &l, QString &text) {
            l.AutoSize = true;
            text = ShortenToWidth(text, l.Font, DestColumn);
        };
    // The train name is cut to the remark column's width in the same way.
    lName->OnPrint = [this](TReportLabel &l, QString &text) { text = ShortenToWidth(text, l.Font, NoteColumn); };
    // The row lines are drawn over the remark box, which is not transparent.
    QRShape2 = r.Create<TReportShape>(d, QStringLiteral("QRShape2"));
    QRShape2->Kind = TReportShape::TShapeKind::HorizontalLine;
    // A 0.4 mm line starting 0.2 mm above the band straddles the row's upper edge.
    QRShape2->SetBounds(0_mm, -0.2_mm, 1025.1_mm, 0.4_mm);
    QRShape2->PenWidth = 2;
    QRShape3 = r.Create<TReportShape>(d, QStringLiteral("QRShape3"));
    QRShape3->Kind = TReportShape::TShapeKind::VerticalLine;
    // The right border runs from 1024.5 mm and is 0.6 mm wide, so it ends at 1025.1 mm, the width
    // of the row lines.
    QRShape3->SetBounds(1024.5_mm, 0_mm, 0.6_mm, qrTrainSubDetail->Height);
    QRShape3->PenWidth = 2;
    QRShape3->Pen = RgbColor(128, 128, 128);

    // Train footer
    TReportBand *f = qrTrainDetailFooter;
    QRShape12 = r.Create<TReportShape>(f, QStringLiteral("QRShape12"));
    QRShape12->Kind = TReportShape::TShapeKind::HorizontalLine;
    // On the row boundary, like the row lines: lower, it would strike the
    // last row's wagon destinations.
    QRShape12->SetBounds(0_mm, -0.2_mm, 1025.1_mm, 0.4_mm);
    QRShape12->PenWidth = 2;
    QRShape5 = r.Create<TReportShape>(f, QStringLiteral("QRShape5"));
    // The section bar; its fill is set to the configured light grey in BeforePrint.
    QRShape5->SetBounds(0_mm, 1.9_mm, 1025.1_mm, 19.8_mm);
    QRShape5->HasPen = false;
    // White in the design; BeforePrint recolours it through ReadableOnWhite, since it stands below
    // the bar on the white sheet.
    QRLabel5 = Label(f, QStringLiteral("QRLabel5"), QString(),
                     ReportFont(QStringLiteral("Arial"), 14, false, false, RgbColor(255, 255, 255)), 0_mm, 21.8_mm);
    qrStation_Name = Label(f, QStringLiteral("qrStation_Name"), QString(), ReportFont(QStringLiteral("Arial"), 12),
                           905.9_mm, 22.0_mm);
    qrStation_Name->AutoSize = false;
    qrStation_Name->Align = TTextAlign::Right;
    qrStation_Name->SetWidth(118.5_mm);
    qrStation_Name->SetHeight(5.3_mm);
    // Where the poster hangs: a pin on the section bar, placed per track.
    standortMarker = Label(f, QStringLiteral("standortMarker"), QStringLiteral("T"),
                           ReportFont(Pictograms, 16, false, false, RgbColor(255, 0, 0)), 0_mm, 0_mm);
    // Disabled until a track's location places it.
    standortMarker->Enabled = false;

    // Legend
    TReportBand *l = qrLegende;
    const TReportFont legend11 = ReportFont(SansCond, 11);
    const TReportFont legend11i = ReportFont(SansCond, 11, false, true);
    // The legend's heading and location entries; Run enables the headings only when the legend is
    // shown, and disables the location entries.
    qrlLegendeHeader =
        Label(l, QStringLiteral("qrlLegendeHeader"), QStringLiteral("Zeichenerklärung"), legend11, 0.5_mm, 11.6_mm);
    qrlLegendeHeaderMultiLang =
        Label(l, QStringLiteral("qrlLegendeHeaderMultiLang"), QStringLiteral(" "), legend11i, 0.6_mm, 16.8_mm);
    qrlStandort = Label(l, QStringLiteral("qrlStandort"), QStringLiteral("T"),
                        ReportFont(Pictograms, 16, false, false, RgbColor(255, 0, 0)), 0.8_mm, 35.9_mm);
    qrlStandortText =
        Label(l, QStringLiteral("qrlStandortText"), QStringLiteral("Standort"), legend11, 14.4_mm, 38.6_mm);
    qrlStandortTextEng =
        Label(l, QStringLiteral("qrlStandortTextEng"), QStringLiteral(" "), legend11i, 14.4_mm, 43.8_mm);
    qrlStandortTextFra =
        Label(l, QStringLiteral("qrlStandortTextFra"), QStringLiteral(" "), legend11i, 14.4_mm, 49.5_mm);
    qrlSlash1 = Label(l, QStringLiteral("qrlSlash1"), QStringLiteral(" "), legend11, 29.9_mm, 38.6_mm);
    qrlSlash2 = Label(l, QStringLiteral("qrlSlash2"), QStringLiteral(" "), legend11i, 35.9_mm, 43.8_mm);
}

// A missing key reads as "0" and gives 0. A present value that ParseConfigReal rejects throws, and
// BeforePrint's catch turns that into the init error dialog.
double TPrintForm::ReportSetting(const QString &key) const
{
    double value = 0;
    if (!ParseConfigReal(Main.IniFile().ReadString(ReportSettings, key, QStringLiteral("0")), &value))
        throw std::runtime_error("report setting");
    return value;
}

void TPrintForm::FormShow()
{
    // Every run starts at the first train of the first track.
    TrainIndex = 0;
    TrackIndex = 0;
}

// A single pass keeps all sheets; numbering comes after, once the count is known.
TDisplayList TPrintForm::Execute()
{
    TDisplayList list = Run();
    NumberSheets(list);
    return list;
}

TDisplayList TPrintForm::Execute(const std::function<bool(TDisplaySheet &sheet)> &sheetDone, int *sheets)
{
    *sheets = 0;
    // A collective run leaves its last track behind; both passes start at the first.
    const TOVTrack *const first = PrintTrack;
    // Saved before the counting pass, since laying out rows moves the wagon drawings and cuts
    // their captions.
    const std::vector<TDrawingState> drawings = SaveDrawings();
    TDisplayList counted;
    {
        qrMainReport.LayoutOnly = true;
        // The guard turns drawing back on even if the counting pass throws.
        const auto drawAgain = qScopeGuard([this] { qrMainReport.LayoutOnly = false; });
        counted = Run();
    }
    // A cancelled or empty count returns the first pass as it is, leaving `sheets` at 0.
    if (counted.Cancelled || counted.Sheets.isEmpty())
        return counted;
    const int count = int(counted.Sheets.size());
    PrintTrack = first;
    RestoreDrawings(drawings);
    TDialogs &dialogs = Dialogs();
    // The second pass runs without dialogs, so messages the counting pass showed are not shown
    // twice.
    SetDialogs(nullptr);
    // Numbers each sheet as it arrives: with a count of 3, the sheets get indices 0, 1 and 2, and
    // `sheets` ends at 3.
    qrMainReport.SheetDone = [&](TDisplaySheet &sheet) {
        NumberSheet(sheet, (*sheets)++, count);
        return sheetDone(sheet);
    };
    // The sink captures locals by reference, so it is cleared before they go out of scope, and the
    // dialogs come back even on an exception.
    const auto restore = qScopeGuard([&] {
        qrMainReport.SheetDone = nullptr;
        SetDialogs(&dialogs);
    });
    return Run();
}

TDisplayList TPrintForm::Run()
{
    FormShow();
    Finished = false;
    // The head variant and language are applied before the engine starts, so that the heads of the
    // run match the options.
    ApplyHeadVariant(Options.Header);
    if (PrintTrack)
        ApplyLanguage(Options.Language, *PrintTrack);
    const bool legend = Options.Legend;
    // A hidden legend keeps only a 10 mm band.
    if (!legend)
        qrLegende->Height = 10_mm;
    for (TReportLabel *label : {qrlLegendeHeader, qrlLegendeHeaderMultiLang})
        label->Enabled = legend;
    // The location is explained only where its pin stands (BuildSectionMarkers).
    for (TReportLabel *label : StandortLegend())
        label->Enabled = false;
    if (!PrintTracks)
        TrainLimit = PrintTrack ? PrintTrack->Trains.Count() : 0;
    // Rows of an earlier run may have grown the band; each run starts from the design's height.
    SetRowHeight(BaseRowHeight);
    // The per-sheet row counts and notes are rebuilt by the run.
    SheetRows.clear();
    SheetTrainNotes.clear();
    return qrMainReport.Run();
}

int TPrintForm::RowsThatFit() const
{
    const TReport &r = qrMainReport;
    // The design's heights give 1380 − 5 − 10 − 162.87 − 116.42 − 26.46 = 1059.25 mm, which holds
    // 40 rows of 26.46 mm.
    const TMm available = r.PageHeight - r.MarginTop - r.MarginBottom - qrLegende->Height - qrTrainDetailHeader->Height
        - qrTrainDetailFooter->Height;
    if (available.Value() <= 0 || BaseRowHeight.Value() <= 0)
        return 0;
    // The small epsilon keeps an exact multiple from rounding down to one row fewer.
    return static_cast<int>(std::floor(available.Value() / BaseRowHeight.Value() + 1e-9));
}

int TPrintForm::WidestRemarkOfPoster() const
{
    // A single-track poster needs PrintTrack set. An empty collective list gives 0.
    if (!PrintTracks)
        return PrintTrack->WidestTexts(WidthOf).Anno;
    int widest = 0;
    for (const TOVTrack *track : *PrintTracks)
        widest = std::max(widest, track->WidestTexts(WidthOf).Anno);
    return widest;
}

bool TPrintForm::qrMainReportBeforePrint()
{
    // A sheet that cannot hold a head, one row, the footer and the legend
    // gives no poster at all.
    if (!(Options.SheetWidth.Value() > 0) || !(Options.SheetHeight.Value() > 0) || !PrintTrack) {
        Dialogs().Error({InitError});
        return false;
    }
    // The sheet size of the options replaces the design page, and the width fit is done for that
    // sheet.
    qrMainReport.PageWidth = Options.SheetWidth;
    qrMainReport.PageHeight = Options.SheetHeight;
    FitToSheetWidth();
    RowsOnSheet = 0;
    RowsSheet = 0;
    ContinueTrack = false;
    try {
        qrMainReport.Zoom = RunZoom;
        TrainIndex = 0;
        AdoptGraphics(qrTrainSubDetail);
        AttachLegend(qrLegende);
        // Rows are counted once the legend has its height.
        const int fit = RowsThatFit();
        if (fit < 1) {
            Dialogs().Error({InitError});
            return false;
        }
        // At most the chosen rows per sheet, and never more than fit: a row
        // of its own on a sheet would lose head and footer. A choice below
        // one row means no limit but the sheet.
        const double chosen = Options.RowsPerSheet;
        // With 56 chosen and 40 that fit, a sheet takes 40 rows; 12.7 gives 12; 0 or NaN gives 40.
        RowsPerSheet = std::isfinite(chosen) && chosen >= 1 ? std::min(std::floor(chosen), double(fit)) : fit;
        TrackRowHeights.clear();
        // A single track's row heights are computed once up front; collective rows compute theirs
        // as they come.
        if (!PrintTracks)
            for (const TOVTrain *train : PrintTrack->Trains)
                TrackRowHeights.push_back(RowHeightOf(*train));
        ReadSplitters();
        QRShape1->Brush = QRShape5->Brush = QRShape9->Brush = Ink(QStringLiteral("CMYK_LIGHTGREY"));
        QRLabel1->Font.Color = QRLabel16->Font.Color = qrErstellDatum->Font.Color = Ink(QStringLiteral("CMYK_BLACK"));
        KorrekturStadion = TReportPx(TruncToInt(ReportSetting(QStringLiteral("KORREKTUR_STADION"))));
        KorrekturFlug = TReportPx(TruncToInt(ReportSetting(QStringLiteral("KORREKTUR_FLUG"))));
        qriLogo->SetTop(TMm(ReportSetting(QStringLiteral("LABEL_Logo_Bahn_Top"))));
        qriLogo->SetLeft(TMm(ReportSetting(QStringLiteral("LABEL_Logo_Bahn_Left"))));
        qriLogo->SetHeight(TMm(ReportSetting(QStringLiteral("LABEL_Logo_Bahn_Height"))));
        qriLogo->SetWidth(TMm(ReportSetting(QStringLiteral("LABEL_Logo_Bahn_Width"))));
        TrainIndex = 0;
        // The station of the showcase order; without one, the third field of
        // the export's header, which is where the order takes it from.
        const auto &order = Main.DataSet.ShowCase;
        // The showcase order's station name, else field 2 (the third) of the track's first row.
        qrStation_Name->Caption = order ? order->StationName : RowField(PrintTrack->Row1, 2);
        qrErstellDatum->Caption = ValidityCaption(Options.OrderRangeFrom, Options.OrderRangeTo);
        QRLabel5->Caption = PosterCreditLine;
        // The credit line stands below the section bar, on the white sheet.
        QRLabel5->Font.Color = ReadableOnWhite(RgbColor(255, 255, 255));
        QRLabel16->Caption = PrintTrack->No;
        LayoutHeading();
        SetColumnWidths();
        ClearPools();
        // The pool starts at the size a previous run kept, never below 1, and is 20 when nothing
        // is stored.
        DynLabelCount = std::max(1, Main.Settings.Integers.value(QStringLiteral("DYN_LABEL_COUNT"), 20));
        GrowLabelPool(DynLabelCount);
        // 26 pairs of marker controls on the head band, a shape then a label, so MarkerPool
        // alternates in that order. The shapes are parked at −10 px with a 1 px size and disabled.
        for (int i = 0; i < 26; ++i) {
            TReportShape *shape = qrMainReport.Create<TReportShape>(qrTrainDetailHeader);
            shape->SetBounds(TMm(0), TMm(0), TMm(0), TMm(0));
            shape->SetLeft(TReportPx(-10));
            shape->SetTop(TReportPx(-10));
            shape->SetWidth(TReportPx(1));
            shape->SetHeight(TReportPx(1));
            shape->Enabled = false;
            MarkerPool.append(shape);
            TReportLabel *label = qrMainReport.Create<TReportLabel>(qrTrainDetailHeader);
            label->AutoSize = true;
            label->Transparent = true;
            MarkerPool.append(label);
        }
        // Places the section markers for the first track; later heads of a collective poster redo
        // this.
        BuildSectionMarkers(PrintTrack->Reference);
    } catch (...) {
        Dialogs().Error({InitError});
    }
    return true;
}

void TPrintForm::GrowLabelPool(int count)
{
    // A count of zero or less adds no labels.
    for (int i = 0; i < count; ++i) {
        TReportLabel *label = qrMainReport.Create<TReportLabel>(qrTrainSubDetail);
        label->AutoSize = true;
        label->Transparent = true;
        LabelPool.append(label);
    }
}

void TPrintForm::ClearPools()
{
    // Disabled first, so that the detached controls print nothing while the report still holds
    // them.
    for (TReportControl *control : std::as_const(LabelPool))
        control->Enabled = false;
    for (TReportControl *control : std::as_const(MarkerPool))
        control->Enabled = false;
    // The controls are owned by the report and freed with it; taken off the
    // bands they no longer print.
    for (TReportControl *control : std::as_const(LabelPool))
        control->SetParent(nullptr);
    for (TReportControl *control : std::as_const(MarkerPool))
        control->SetParent(nullptr);
    LabelPool.clear();
    MarkerPool.clear();
    // The pools are rebuilt by the next BeforePrint.
    PoolUsed = 0;
}

void TPrintForm::qrMainReportAfterPrint()
{
    ClearPools();
}

bool TPrintForm::qrTrainDetailHeaderNeedData()
{
    // A single track's head is printed until its rows have finished.
    if (!PrintTracks)
        return !Finished;
    try {
        // Set by the row handler when a collective sheet filled up in the middle of a track; the
        // head repeats on a new sheet and TrackIndex stays put.
        if (ContinueTrack) {
            // The same track's head again, on the next sheet; its rows go on.
            ContinueTrack = false;
            qrTrainDetailHeader->ForceNewPage = true;
            return true;
        }
        if (TrackIndex >= PrintTracks->size())
            return false;
        // A head with no room for a row under it starts the next sheet.
        qrTrainDetailHeader->ForceNewPage = RowsOnSheet >= RowsPerSheet
            || qrMainReport.RoomLeft()
                < qrTrainDetailHeader->Height + BaseRowHeight + qrTrainDetailFooter->Height;
        // The track changes here, so its columns, heading, language and markers are laid out again
        // before its head prints.
        PrintTrack = PrintTracks->at(TrackIndex);
        SetColumnWidths();
        QRLabel16->Caption = PrintTrack->No;
        LayoutHeading();
        ApplyLanguage(Options.Language, *PrintTrack);
        BuildSectionMarkers(PrintTrack->Reference);
        ++TrackIndex;
        TrainIndex = 0;
        Finished = false;
    } catch (...) {
    }
    return true;
}

bool TPrintForm::qrTrainSubDetailNeedData()
{
    // The four destination captions and the pool cursor are reset for every row.
    for (TReportLabel *label : lDest)
        label->Caption.clear();
    PoolUsed = 0;
    // The end of the track's trains, or of the train limit, ends the rows.
    if (!PrintTrack || TrainIndex >= PrintTrack->Trains.Count() || TrainIndex >= TrainLimit) {
        Finished = true;
        return false;
    }
    // A page number change marks a new sheet: the row count restarts and a new per-sheet count is
    // added.
    if (qrMainReport.PageNumber() != RowsSheet) {
        RowsSheet = qrMainReport.PageNumber();
        RowsOnSheet = 0;
        SheetRows.append(0);
        // A single track's trains are spread over its sheets evenly: each
        // sheet takes its share of the trains left, so that sheets differ
        // by one train at most and none is left nearly empty.
        SheetLimit = RowsPerSheet;
        if (!PrintTracks && RowsPerSheet >= 1) {
            const int end = std::min(PrintTrack->Trains.Count(), TrainLimit);
            const int sheets = SheetsFor(TrainIndex, end, qrMainReport.RoomLeft() - qrTrainDetailFooter->Height);
            if (sheets > 0)
                SheetLimit = std::ceil(double(end - TrainIndex) / sheets);
        }
    }
    // A collective poster continues a track on the next sheet, under the
    // track's head, once the sheet is full: a row must not slip onto a sheet
    // that has none. A sheet without rows yet takes the row in any case.
    if (PrintTracks && RowsOnSheet > 0 && RowsOnSheet >= RowsPerSheet) {
        ContinueTrack = true;
        return false;
    }
    // A single track's sheet stops at its even share.
    if (RowsOnSheet >= SheetLimit)
        return false;
    try {
        const TOVTrain &train = *PrintTrack->Trains.At(TrainIndex);
        // A row grown for its remarks that no longer fits above the footer
        // starts the next sheet.
        const TMm height = PrintTracks || TrainIndex >= int(TrackRowHeights.size()) ? RowHeightOf(train)
                                                                                     : TrackRowHeights[TrainIndex];
        // The first row of a sheet is placed even if it is taller than the room left, so a tall
        // row cannot push sheets on forever.
        if (RowsOnSheet > 0 && qrMainReport.RoomLeft() < height + qrTrainDetailFooter->Height) {
            ContinueTrack = PrintTracks != nullptr;
            return false;
        }
        SetRowHeight(height);
        // A row that cannot be prepared ends the track's rows: trying it
        // again on the next sheet would never end.
        if (!ParkTrainGraphics()) {
            Finished = true;
            return false;
        }
        FillNameAndRemarks(train);
        ResetPoolLabels();
        const TReportFont numberFont = mAnno->Font;
        // The numbers take the memo's font and their train type's colour, recoloured where it
        // would not read on white.
        if (!BuildTrainNumbers(ReadableOnWhite(TrainTypeInk(train.Type)), numberFont, train)) {
            Finished = true;
            return false;
        }
        PlaceRemarks(train);
        lZeit->Caption = TimeText(train.Time);
        if (!LayoutDestinations(train)) {
            Finished = true;
            return false;
        }
        if (!PlaceWaggons(train)) {
            Finished = true;
            return false;
        }
        // Page numbers start at 1; the notes list is padded so that index `sheet` exists.
        const int sheet = qrMainReport.PageNumber() - 1;
        while (SheetTrainNotes.size() <= sheet)
            SheetTrainNotes.append(QStringList());
        SheetTrainNotes[sheet] += NotPictogramNotes(train);
        // The counters move only once every step of the row succeeded.
        ++TrainIndex;
        ++RowsOnSheet;
        ++SheetRows.last();
        return true;
    } catch (...) {
        Finished = true;
        return false;
    }
}

bool TPrintForm::qrTrainDetailFooterBeforePrint()
{
    // A single-track head after this footer starts a new sheet; collective heads may follow on the
    // same sheet.
    qrTrainDetailHeader->ForceNewPage = PrintTracks == nullptr;
    return true;
}

bool TPrintForm::IsPrintedTrack(const TOVTrack *track) const
{
    // QList<TOVTrack *>::contains takes a non-const pointer, hence the cast; a single-track poster
    // compares with PrintTrack alone.
    return PrintTracks ? PrintTracks->contains(const_cast<TOVTrack *>(track)) : track == PrintTrack;
}

TReportLabel *TPrintForm::NextPoolLabel()
{
    if (PoolUsed >= LabelPool.size()) {
        // The row needs more labels than the pool holds: the pool doubles at
        // once and the print goes on; the configuration keeps the new size
        // for the next run.
        DynLabelCount = std::max<int>(DynLabelCount, LabelPool.size()) * 2;
        KeepPoolSize(DynLabelCount);
        GrowLabelPool(DynLabelCount - LabelPool.size());
    }
    // The label handed out is enabled; the caller sets its text and position.
    TReportLabel *label = LabelPool[PoolUsed++];
    label->Enabled = true;
    return label;
}

void TPrintForm::ResetPoolLabels()
{
    // Every label goes back to the band's origin with no caption; none is disabled here.
    for (TReportLabel *label : std::as_const(LabelPool)) {
        label->SetTop(0_mm);
        label->SetLeft(0_mm);
        label->Caption.clear();
    }
}
