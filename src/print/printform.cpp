#include "printform.h"

#include "legende.h"
#include "preflight.h"

#include "config/configreal.h"
#include "config/configuration.h"
#include "config/textmeasure.h"
#include "config/traintypes.h"
#include "model/dialogs.h"
#include "model/ovmain.h"

#include <cmath>
#include <stdexcept>

const QString PosterCreditLine =
    QStringLiteral("Konzeption des Wagenreihungsplans und Software: Tavolex-Team");

namespace {

const QString ReportSettings = QStringLiteral("REPORTSETTINGS");
const QString HeadLight = QStringLiteral("Vireo Head Light");
const QString SansCond = QStringLiteral("Vireo Sans Cond");
const QString SansAlternate = QStringLiteral("Vireo Sans Alternate");
const QString Pictograms = QStringLiteral("Vireo");
const QString AirportMarker = QStringLiteral("\"Flug\"");
const QString StadiumMarker = QStringLiteral("\"Stadion\"");

const QString InitError = QStringLiteral("Fehler beim Initialisieren des Drucks (OV-0057)!");

// Design positions of the three head labels that move with a long track suffix.
constexpr double SeperatorLeft = 218.4, French1Left = 229.3, French2Left = 438.0;
// Design positions of the track name and the validity period in the head.
constexpr double TrackLeft = 222.8, ValidityLeft = 545.0;

bool IsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Runs of letters and runs of everything else.
QStringList LetterRuns(const QString &line)
{
    QStringList runs;
    for (QChar c : line) {
        if (!runs.isEmpty() && IsAsciiLetter(runs.last().back()) == IsAsciiLetter(c))
            runs.last() += c;
        else
            runs.append(QString(c));
    }
    return runs;
}

QString WithoutBlanks(const QString &text)
{
    QString result = text;
    result.remove(QLatin1Char(' '));
    return result;
}

// The longest prefix of `text` that the drawn face sets within `room` mm.
QString FitMm(const QString &text, const TReportFont &font, double room)
{
    qsizetype n = text.size();
    while (n > 0 && TextWidth(text.left(n), font).Value() > room)
        --n;
    return text.left(n);
}

bool UndefinedDate(const QString &date)
{
    const QString d = date.trimmed();
    return d.isEmpty() || d == QLatin1String("(leer)") || d == QLatin1String("0");
}

} // namespace

TPrintForm::TPrintForm(TOVMain &main, TTextWidthFn widthOf)
    : Main(main), WidthOf(widthOf ? std::move(widthOf) : TTextWidthFn(ScreenTextWidth))
{
    CreateDesign();
    qrMainReport.BeforePrint = [this] { return qrMainReportBeforePrint(); };
    qrMainReport.AfterPrint = [this] { qrMainReportAfterPrint(); };
    qrTrainDetailHeader->NeedData = [this] { return qrTrainDetailHeaderNeedData(); };
    qrTrainSubDetail->NeedData = [this] { return qrTrainSubDetailNeedData(); };
    qrTrainDetailFooter->BeforePrint = [this] { return qrTrainDetailFooterBeforePrint(); };
    LegendBuilder = [this](const TOVTrack &track, int language, TMm &bandHeight) {
        return BuildLegend(track, language, bandHeight);
    };
}

// Bands and the drawings that lie on them may go in either order: each
// side lets go of the other when it is destroyed.
TPrintForm::~TPrintForm() = default;

TReportLabel *TPrintForm::Label(TReportBand *band, const QString &name, const QString &caption,
                                const TReportFont &font, TMm left, TMm top)
{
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
    qrTrainDetailFooter->Height = 26.46_mm;
    qrLegende->Height = 162.87_mm;
    qrSpaceReport.MarginTop = qrSpaceReport.MarginBottom = qrSpaceReport.MarginLeft = qrSpaceReport.MarginRight = 10_mm;
    qrSpaceBand = qrSpaceReport.GroupHeader();
    qrSpaceBand->Name = QStringLiteral("qrSpaceReport");

    // Head
    TReportBand *h = qrTrainDetailHeader;
    QRLabel1 = Label(h, QStringLiteral("QRLabel1"), QStringLiteral("Wagenreihungsplan"), ReportFont(HeadLight, 72), 0_mm,
                     38.2_mm);
    QRLabel1->AutoSize = false;
    QRLabel1->SetWidth(221.1_mm);
    QRLabel1->SetHeight(30_mm);
    QRLabel16 = Label(h, QStringLiteral("QRLabel16"), QStringLiteral("13"), ReportFont(HeadLight, 72, true), TMm(TrackLeft), 37.9_mm);
    qrErstellDatum = Label(h, QStringLiteral("qrErstellDatum"), QString(), ReportFont(SansCond, 40), TMm(ValidityLeft), 49.1_mm);
    qrErstellDatum->Transparent = false;
    qriLogo = r.Create<TReportImage>(h, QStringLiteral("qriLogo"));
    qriLogo->SetBounds(920.8_mm, 9.8_mm, 90.0_mm, 60.0_mm);
    auto off = [](TReportLabel *label) {
        label->Enabled = false;
        return label;
    };
    const TReportFont caption38 = ReportFont(HeadLight, 38, false, true);
    const TReportFont caption38b = ReportFont(HeadLight, 38, true, true);
    qrlEnglish1 = off(Label(h, QStringLiteral("qrlEnglish1"), QStringLiteral("Coach sequence indicator"), caption38, 0_mm, 71.4_mm));
    qrlEnglish2 = off(Label(h, QStringLiteral("qrlEnglish2"), QStringLiteral("Platform"), caption38b, 146.7_mm, 71.7_mm));
    qrlFrench3 = off(Label(h, QStringLiteral("qrlFrench3"), QStringLiteral("Diagramm de composition des trains"), caption38, 0_mm, 71.7_mm));
    qrlFrench4 = off(Label(h, QStringLiteral("qrlFrench4"), QStringLiteral("Voie"), caption38b, 209.0_mm, 71.7_mm));
    qrlSeperator = off(Label(h, QStringLiteral("qrlSeperator"), QStringLiteral("/"), caption38b, TMm(SeperatorLeft), 70.3_mm));
    qrlFrench1 = off(Label(h, QStringLiteral("qrlFrench1"), QStringLiteral("Diagramm de composition des trains"), caption38, TMm(French1Left), 71.7_mm));
    qrlFrench2 = off(Label(h, QStringLiteral("qrlFrench2"), QStringLiteral("Voie"), caption38b, TMm(French2Left), 71.7_mm));
    QRShape1 = r.Create<TReportShape>(h, QStringLiteral("QRShape1"));
    QRShape1->SetBounds(0_mm, 95.2_mm, 1025.1_mm, 19.6_mm);
    QRShape1->HasPen = false;
    const TReportFont column26 = ReportFont(SansAlternate, 26, true);
    QRLabel2 = Label(h, QStringLiteral("QRLabel2"), QStringLiteral("Zeit"), column26, 2.6_mm, 96.4_mm);
    QRLabel3 = Label(h, QStringLiteral("QRLabel3"), QStringLiteral("Zug"), column26, 37.0_mm, 96.4_mm);
    QRLabel6 = Label(h, QStringLiteral("QRLabel6"), QStringLiteral("Hinweis"), column26, 86.1_mm, 96.4_mm);
    QRLabel4 = Label(h, QStringLiteral("QRLabel4"), QStringLiteral("Richtung"), column26, 132.3_mm, 96.4_mm);
    const TReportFont caption14 = ReportFont(SansAlternate, 14, false, true);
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
    QRShape9->SetBounds(0_mm, 0_mm, 36.0_mm, qrTrainSubDetail->Height);
    QRShape9->HasPen = false;
    lZeit = Label(d, QStringLiteral("lZeit"), QString(), ReportFont(SansCond, 32), 2.6_mm, 0_mm);
    lName = Label(d, QStringLiteral("lName"), QString(), ReportFont(SansCond, 12, false, false, RgbColor(255, 0, 0)), 86.1_mm, 0.3_mm);
    lName->AutoSize = false;
    lName->WordWrap = true;
    lName->SetWidth(46.2_mm);
    lName->SetHeight(6.2_mm);
    mAnno = r.Create<TReportMemo>(d, QStringLiteral("mAnno"));
    mAnno->Font = ReportFont(SansCond, 14);
    mAnno->SetBounds(86.1_mm, 6.5_mm, 46.2_mm, 21.2_mm);
    const double destTops[4] = {0.3, 6.2, 12.1, 17.9};
    for (int i = 0; i < 4; ++i)
        lDest[i] = Label(d, QStringLiteral("lDest%1").arg(i + 1), QString(), ReportFont(SansCond, 14, i == 3), 132.3_mm,
                         TMm(destTops[i]));
    lDest1 = lDest[0];
    lDest2 = lDest[1];
    lDest3 = lDest[2];
    lDest4 = lDest[3];
    for (TReportLabel *label : lDest)
        label->OnPrint = [this](TReportLabel &l, QString &text) {
            l.AutoSize = true;
            text = FitToWidth(text, l.Font, DestWidth);
        };
    lName->OnPrint = [this](TReportLabel &l, QString &text) { text = FitToWidth(text, l.Font, NoteWidth); };
    // The row lines are drawn over the remark box, which is not transparent.
    QRShape2 = r.Create<TReportShape>(d, QStringLiteral("QRShape2"));
    QRShape2->Kind = TReportShape::TShapeKind::HorizontalLine;
    QRShape2->SetBounds(0_mm, -0.2_mm, 1025.1_mm, 0.4_mm);
    QRShape2->PenWidth = 2;
    QRShape3 = r.Create<TReportShape>(d, QStringLiteral("QRShape3"));
    QRShape3->Kind = TReportShape::TShapeKind::VerticalLine;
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
    QRShape5->SetBounds(0_mm, 1.9_mm, 1025.1_mm, 19.8_mm);
    QRShape5->HasPen = false;
    QRLabel5 = Label(f, QStringLiteral("QRLabel5"), QString(), ReportFont(QStringLiteral("Arial"), 14, false, false, RgbColor(255, 255, 255)), 0_mm, 21.8_mm);
    qrStation_Name = Label(f, QStringLiteral("qrStation_Name"), QString(), ReportFont(QStringLiteral("Arial"), 12), 905.9_mm, 22.0_mm);
    qrStation_Name->AutoSize = false;
    qrStation_Name->Align = TTextAlign::Right;
    qrStation_Name->SetWidth(118.5_mm);
    qrStation_Name->SetHeight(5.3_mm);

    // Legend
    TReportBand *l = qrLegende;
    const TReportFont legend11 = ReportFont(SansCond, 11);
    const TReportFont legend11i = ReportFont(SansCond, 11, false, true);
    qrlLegendeHeader = Label(l, QStringLiteral("qrlLegendeHeader"), QStringLiteral("Zeichenerklärung"), legend11, 0.5_mm, 11.6_mm);
    qrlLegendeHeaderMultiLang = Label(l, QStringLiteral("qrlLegendeHeaderMultiLang"), QStringLiteral(" "), legend11i, 0.6_mm, 16.8_mm);
    qrlStandort = Label(l, QStringLiteral("qrlStandort"), QStringLiteral("T"), ReportFont(Pictograms, 16, false, false, RgbColor(255, 0, 0)), 0.8_mm, 35.9_mm);
    qrlStandortText = Label(l, QStringLiteral("qrlStandortText"), QStringLiteral("Standort"), legend11, 14.4_mm, 38.6_mm);
    qrlStandortTextEng = Label(l, QStringLiteral("qrlStandortTextEng"), QStringLiteral(" "), legend11i, 14.4_mm, 43.8_mm);
    qrlStandortTextFra = Label(l, QStringLiteral("qrlStandortTextFra"), QStringLiteral(" "), legend11i, 14.4_mm, 49.5_mm);
    qrlSlash1 = Label(l, QStringLiteral("qrlSlash1"), QStringLiteral(" "), legend11, 29.9_mm, 38.6_mm);
    qrlSlash2 = Label(l, QStringLiteral("qrlSlash2"), QStringLiteral(" "), legend11i, 35.9_mm, 43.8_mm);
}

void TPrintForm::LayoutHeading()
{
    // With the customer's narrow heading font the design positions hold;
    // a wider stand-in font must not let heading, track and validity run
    // into one another.
    const TMm gap = 4_mm;
    const TMm headingEnd = QRLabel1->Left() + std::max(QRLabel1->Width(), TextWidth(QRLabel1->Caption, QRLabel1->Font));
    QRLabel1->SetWidth(headingEnd - QRLabel1->Left());
    // The box holds the descenders of the face drawn.
    QRLabel1->SetHeight(std::max(QRLabel1->Height(), LineHeight(QRLabel1->Font) * 1.1));
    QRLabel16->SetLeft(std::max(TMm(TrackLeft), headingEnd + gap));
    const TMm trackEnd = QRLabel16->Left() + QRLabel16->Width();
    qrErstellDatum->SetLeft(std::max(TMm(ValidityLeft), trackEnd + gap));
}

// The caption lines of the other languages follow one another by their
// measured widths: a fixed place would let a longer text run into the next.
void TPrintForm::LayoutCaptions()
{
    auto chain = [](std::initializer_list<TReportLabel *> labels, TMm gap) {
        TReportLabel *previous = nullptr;
        for (TReportLabel *label : labels) {
            if (!label->Enabled)
                continue;
            if (previous)
                label->SetLeft(previous->Left() + previous->Width() + gap);
            previous = label;
        }
    };
    const TMm wordGap = TextWidth(QStringLiteral(" "), qrlEnglish1->Font);
    chain({qrlEnglish1, qrlEnglish2, qrlSeperator, qrlFrench1, qrlFrench2}, wordGap);
    chain({qrlFrench3, qrlFrench4}, wordGap);
    const TMm smallGap = TextWidth(QStringLiteral(" "), qrlTimeEnglish->Font);
    chain({qrlTimeEnglish, qrlTimeSeperator, qrlTimeFrench}, smallGap);
    chain({qrlTrainEnglish, qrlTrainSeperator, qrlTrainFrench}, smallGap);
    chain({qrlAnnoEnglish, qrlAnnoSeperator, qrlAnnoFrench}, smallGap);
    chain({qrlDirectionEnglish, qrlDirectionSeperator, qrlDirectionFrench}, smallGap);
}

// Every sheet of a poster of several sheets says which it is, in the strip
// below the legend.
void TPrintForm::NumberSheets(TDisplayList &list) const
{
    const qsizetype count = list.Sheets.size();
    if (count < 2)
        return;
    const TReport &r = qrMainReport;
    const TReportFont font = ReportFont(QStringLiteral("Arial"), 12);
    const double right = (r.PageWidth - r.MarginRight).Value();
    const double top = (r.PageHeight - r.MarginBottom).Value() - SheetNumberStrip;
    for (qsizetype i = 0; i < count; ++i) {
        TDisplayItem item;
        item.Kind = TDisplayItem::TKind::Text;
        item.Band = qrLegende->Name;
        item.Name = QStringLiteral("qrSheetNumber");
        item.Text = QStringLiteral("Blatt %1 von %2").arg(i + 1).arg(count);
        item.Font = font;
        const double width = TextWidth(item.Text, font).Value();
        item.Rect = QRectF(right - width, top, width, LineHeight(font).Value());
        item.Ink = TextInk(item.Text, font, item.Rect, TTextAlign::Left, false, false);
        list.Sheets[i].Items.append(item);
    }
}

// Full-width pieces end at the right margin, which is as wide as the left.
void TPrintForm::FitToSheetWidth()
{
    const TReport &r = qrMainReport;
    const TMm usable = r.PageWidth - r.MarginLeft - r.MarginRight;
    for (TReportShape *shape : {QRShape1, QRShape2, QRShape12, QRShape5})
        shape->SetWidth(usable);
    QRShape3->SetLeft(usable - QRShape3->Width());
    qrStation_Name->SetLeft(usable - qrStation_Name->Width() - QRShape3->Width());
    if (qriLogo->Left() + qriLogo->Width() > usable)
        qriLogo->SetLeft(std::max(0_mm, usable - qriLogo->Width()));
}

double TPrintForm::ReportSetting(const QString &key) const
{
    double value = 0;
    if (!ParseConfigReal(Main.IniFile().ReadString(ReportSettings, key, QStringLiteral("0")), &value))
        throw std::runtime_error("report setting");
    return value;
}

void TPrintForm::FormShow()
{
    TrainIndex = 0;
    TrackIndex = 0;
}

TDisplayList TPrintForm::Execute()
{
    FormShow();
    Finished = false;
    ApplyHeadVariant(Options.Header);
    if (PrintTrack)
        ApplyLanguage(Options.Language, *PrintTrack);
    const bool legend = Options.Legend;
    if (!legend)
        qrLegende->Height = 10_mm;
    for (TReportLabel *label : {qrlLegendeHeader, qrlLegendeHeaderMultiLang, qrlStandort, qrlStandortText, qrlSlash1,
                                qrlStandortTextEng, qrlSlash2, qrlStandortTextFra})
        label->Enabled = legend;
    if (!PrintTracks)
        TrainLimit = PrintTrack ? PrintTrack->Trains.Count() : 0;
    TDisplayList list = qrMainReport.Run();
    NumberSheets(list);
    return list;
}

void TPrintForm::ApplyHeadVariant(bool full)
{
    if (full) {
        qrTrainDetailHeader->Height = 116_mm;
        QRShape1->SetTop(95_mm);
        QRLabel1->SetTop(39_mm);
        QRLabel1->Font.PointSize = 72;
        QRLabel16->SetTop(39_mm);
        QRLabel16->Font.PointSize = 72;
        qriLogo->Enabled = true;
        qriLogo->SetParent(qrTrainDetailHeader);
        qriLogo->SetWidth(224_mm);
        qriLogo->SetTop(14_mm);
        qrErstellDatum->SetParent(qrTrainDetailHeader);
        qrErstellDatum->SetWidth(148_mm);
        qrErstellDatum->SetTop(50_mm);
        qrErstellDatum->Enabled = true;
        qrStation_Name->Enabled = true;
        return;
    }
    qrTrainDetailHeader->Height = 36_mm;
    for (TReportLabel *label : {QRLabel2, QRLabel3, QRLabel6, QRLabel4})
        label->SetTop(20_mm);
    QRShape1->SetTop(15_mm);
    QRLabel1->SetTop(0_mm);
    QRLabel16->SetTop(0_mm);
    QRLabel1->Font.PointSize = 24;
    QRLabel16->Font.PointSize = 24;
    qrErstellDatum->Enabled = false;
    qrErstellDatum->SetWidth(0_mm);
    qrErstellDatum->SetTop(0_mm);
    qrErstellDatum->SetParent(qrSpaceBand);
    qriLogo->Enabled = false;
    qriLogo->SetWidth(0_mm);
    qriLogo->SetTop(-100_mm);
    qriLogo->SetParent(qrSpaceBand);
    qrStation_Name->Enabled = false;
}

void TPrintForm::ApplyLanguage(int language, const TOVTrack &track)
{
    const qsizetype blank = track.No.indexOf(QLatin1Char(' '));
    const QString suffix = blank >= 0 ? track.No.mid(blank) : track.No;
    auto enable = [](std::initializer_list<TReportLabel *> labels) {
        for (TReportLabel *label : labels)
            label->Enabled = true;
    };
    if (language == 1 || language == 3) {
        enable({qrlEnglish1, qrlEnglish2, qrlTimeEnglish, qrlTrainEnglish, qrlAnnoEnglish, qrlDirectionEnglish});
        qrlEnglish2->Caption = QStringLiteral("Platform") + suffix;
    }
    if (language == 2) {
        enable({qrlFrench3, qrlFrench4, qrlTimeEnglish, qrlTrainEnglish, qrlAnnoEnglish, qrlDirectionEnglish});
        qrlFrench4->Caption = QStringLiteral("Voie") + suffix;
        qrlTimeEnglish->Caption = qrlTimeFrench->Caption;
        qrlTrainEnglish->Caption = qrlTrainFrench->Caption;
        qrlAnnoEnglish->Caption = qrlAnnoFrench->Caption;
        qrlDirectionEnglish->Caption = qrlDirectionFrench->Caption;
    }
    if (language == 3) {
        enable({qrlSeperator, qrlFrench1, qrlFrench2, qrlTimeFrench, qrlTrainFrench, qrlAnnoFrench, qrlDirectionFrench,
                qrlTimeSeperator, qrlTrainSeperator, qrlAnnoSeperator, qrlDirectionSeperator});
        qrlFrench2->Caption = QStringLiteral("Voie") + suffix;
    }
    LayoutCaptions();
}

int TPrintForm::RowsThatFit() const
{
    const TReport &r = qrMainReport;
    const TMm available = r.PageHeight - r.MarginTop - r.MarginBottom - qrLegende->Height -
                          qrTrainDetailHeader->Height - qrTrainDetailFooter->Height;
    if (available.Value() <= 0 || qrTrainSubDetail->Height.Value() <= 0)
        return 0;
    return static_cast<int>(std::floor(available.Value() / qrTrainSubDetail->Height.Value() + 1e-9));
}

bool TPrintForm::qrMainReportBeforePrint()
{
    // A sheet that cannot hold a head, one row, the footer and the legend
    // gives no poster at all.
    if (!(Options.SheetWidth.Value() > 0) || !(Options.SheetHeight.Value() > 0) || !PrintTrack) {
        Dialogs().Error({InitError});
        return false;
    }
    qrMainReport.PageWidth = Options.SheetWidth;
    qrMainReport.PageHeight = Options.SheetHeight;
    FitToSheetWidth();
    RowsOnSheet = 0;
    RowsSheet = 0;
    try {
        qrMainReport.Zoom = 250;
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
        RowsPerSheet = std::isfinite(chosen) && chosen >= 1 ? std::min(std::floor(chosen), double(fit)) : fit;
        SplitShort = ReportSetting(QStringLiteral("TRAINSPLITTER_SHORT"));
        SplitLong = ReportSetting(QStringLiteral("TRAINSPLITTER_LONG"));
        SplitShortAlt = ReportSetting(QStringLiteral("TRAINSPLITTER_SHORT_1"));
        SplitLongAlt = ReportSetting(QStringLiteral("TRAINSPLITTER_LONG_1"));
        StartLeft = ReportSetting(QStringLiteral("POSITION_StartTrain_LEFT"));
        StartTop = ReportSetting(QStringLiteral("POSITION_StartTrain_TOP"));
        const TSettings &s = Main.Settings;
        QRShape1->Brush = QRShape5->Brush = QRShape9->Brush = s.Color(QStringLiteral("CMYK_LIGHTGREY"));
        QRLabel1->Font.Color = QRLabel16->Font.Color = qrErstellDatum->Font.Color = s.Color(QStringLiteral("CMYK_BLACK"));
        KorrekturStadion = ReportSetting(QStringLiteral("KORREKTUR_STADION"));
        KorrekturFlug = ReportSetting(QStringLiteral("KORREKTUR_FLUG"));
        qriLogo->SetTop(TMm(ReportSetting(QStringLiteral("LABEL_Logo_Bahn_Top"))));
        qriLogo->SetLeft(TMm(ReportSetting(QStringLiteral("LABEL_Logo_Bahn_Left"))));
        qriLogo->SetHeight(TMm(ReportSetting(QStringLiteral("LABEL_Logo_Bahn_Height"))));
        qriLogo->SetWidth(TMm(ReportSetting(QStringLiteral("LABEL_Logo_Bahn_Width"))));
        TrainIndex = 0;
        // The station of the showcase order; without one, the third field of
        // the export's header, which is where the order takes it from.
        const auto &order = Main.DataSet.ShowCase;
        qrStation_Name->Caption = order ? order->StationName : RowField(PrintTrack->Row1, 2);
        qrErstellDatum->Caption = UndefinedDate(Options.OrderRangeFrom) && UndefinedDate(Options.OrderRangeTo)
            ? QString()
            : Options.OrderRangeFrom + QStringLiteral(" - ") + Options.OrderRangeTo;
        QRLabel5->Caption = PosterCreditLine;
        // The credit line stands below the section bar, on the white sheet.
        QRLabel5->Font.Color = ReadableOnWhite(RgbColor(255, 255, 255));
        QRLabel16->Caption = PrintTrack->No;
        LayoutHeading();
        SetColumnWidths();
        ClearPools();
        DynLabelCount = std::max(1, Main.Settings.Integers.value(QStringLiteral("DYN_LABEL_COUNT"), 20));
        GrowLabelPool(DynLabelCount);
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
        BuildSectionMarkers(PrintTrack->Reference);
    } catch (...) {
        Dialogs().Error({InitError});
    }
    return true;
}

void TPrintForm::GrowLabelPool(int count)
{
    for (int i = 0; i < count; ++i) {
        TReportLabel *label = qrMainReport.Create<TReportLabel>(qrTrainSubDetail);
        label->AutoSize = true;
        label->Transparent = true;
        LabelPool.append(label);
    }
}

void TPrintForm::ClearPools()
{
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
    PoolUsed = 0;
}

void TPrintForm::qrMainReportAfterPrint()
{
    ClearPools();
}

QString TPrintForm::RowField(const QString &text, int n)
{
    QString rest = text;
    for (int i = 0; i < n; ++i) {
        const qsizetype at = rest.indexOf(QLatin1Char(';'));
        if (at < 0)
            break;
        rest = rest.mid(at + 1);
    }
    const qsizetype end = rest.indexOf(QLatin1Char(';'));
    return end < 0 ? QString() : rest.left(end);
}

bool TPrintForm::qrTrainDetailHeaderNeedData()
{
    if (!PrintTracks)
        return !Finished;
    try {
        if (TrackIndex >= PrintTracks->size())
            return false;
        qrTrainDetailHeader->ForceNewPage = false;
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
    for (TReportLabel *label : lDest)
        label->Caption.clear();
    PoolUsed = 0;
    if (!PrintTrack || TrainIndex >= PrintTrack->Trains.Count() || TrainIndex >= TrainLimit) {
        Finished = true;
        return false;
    }
    if (qrMainReport.PageNumber() != RowsSheet) {
        RowsSheet = qrMainReport.PageNumber();
        RowsOnSheet = 0;
    }
    if (RowsOnSheet >= RowsPerSheet)
        return false;
    try {
        const TOVTrain &train = *PrintTrack->Trains.At(TrainIndex);
        // A row that cannot be prepared ends the track's rows: trying it
        // again on the next sheet would never end.
        if (!ParkTrainGraphics()) {
            Finished = true;
            return false;
        }
        FillNameAndRemarks(train);
        ResetPoolLabels();
        const TReportFont numberFont = mAnno->Font;
        if (!BuildTrainNumbers(ReadableOnWhite(TrainTypeColor(Main, train.Type)), numberFont, train)) {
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
        ++TrainIndex;
        ++RowsOnSheet;
        return true;
    } catch (...) {
        Finished = true;
        return false;
    }
}

bool TPrintForm::qrTrainDetailFooterBeforePrint()
{
    qrTrainDetailHeader->ForceNewPage = PrintTracks == nullptr;
    return true;
}

bool TPrintForm::BuildSectionMarkers(const QString &sectionLine)
{
    for (int i = 0; i + 1 < MarkerPool.size(); i += 2) {
        TReportControl *shape = MarkerPool[i];
        auto *label = static_cast<TReportLabel *>(MarkerPool[i + 1]);
        shape->SetTop(TReportPx(-100));
        shape->SetLeft(TReportPx(-100));
        shape->SetWidth(TReportPx(1));
        shape->SetHeight(TReportPx(1));
        shape->Enabled = false;
        label->SetTop(0_mm);
        label->SetLeft(0_mm);
        label->Caption.clear();
        label->Enabled = false;
    }
    double labelLeftUpper = 0, labelTopUpper = 0, shapeLeftUpper = 0, shapeTopUpper = 0;
    double labelLeftBottom = 0, labelTopBottom = 0, shapeLeftBottom = 0, shapeTopBottom = 0;
    try {
        labelLeftUpper = ReportSetting(QStringLiteral("LABEL_POS_LEFT_UPPER"));
        labelTopUpper = ReportSetting(QStringLiteral("LABEL_POS_TOP_UPPER"));
        shapeLeftUpper = ReportSetting(QStringLiteral("SHAPE_POS_LEFT_UPPER"));
        shapeTopUpper = ReportSetting(QStringLiteral("SHAPE_POS_TOP_UPPER"));
        labelLeftBottom = ReportSetting(QStringLiteral("LABEL_POS_LEFT_BOTTOM"));
        labelTopBottom = ReportSetting(QStringLiteral("LABEL_POS_TOP_BOTTOM"));
        shapeLeftBottom = ReportSetting(QStringLiteral("SHAPE_POS_LEFT_BOTTOM"));
        shapeTopBottom = ReportSetting(QStringLiteral("SHAPE_POS_TOP_BOTTOM"));
    } catch (...) {
        return false;
    }
    if (!Options.Header) {
        labelTopUpper -= 80;
        shapeTopUpper -= 80;
    }
    const TColor blue = Main.Settings.Color(QStringLiteral("CMYK_NIGHTBLUE"));
    auto setShape = [&](TReportControl *control, TReportBand *band, double left, double top) {
        auto *shape = static_cast<TReportShape *>(control);
        shape->SetParent(band);
        shape->SetBounds(TMm(left), TMm(top), 13_mm, 13_mm);
        shape->Brush = blue;
        shape->HasBrush = true;
        shape->Pen = blue;
        shape->PenWidth = 3;
        shape->Enabled = true;
    };
    auto setLabel = [&](TReportControl *control, TReportBand *band, QChar letter, double left, double top) {
        auto *label = static_cast<TReportLabel *>(control);
        label->SetParent(band);
        label->AutoSize = true;
        label->Transparent = true;
        label->Font = ReportFont(QStringLiteral("Arial"), 24, false, false, RgbColor(255, 255, 255));
        label->Caption = QString(letter);
        label->SetLeft(TMm(left));
        label->SetTop(TMm(top));
        label->Enabled = true;
    };
    int next = 0;
    for (int i = 1; i <= sectionLine.size(); ++i) {
        const QChar letter = sectionLine[i - 1];
        if (letter == QLatin1Char(' '))
            continue;
        if (next + 4 > MarkerPool.size())
            return false;
        const double x = (i - 1) * SplitShort + StartLeft;
        setShape(MarkerPool[next], qrTrainDetailHeader, x + shapeLeftUpper, shapeTopUpper);
        setLabel(MarkerPool[next + 1], qrTrainDetailHeader, letter, x + labelLeftUpper, labelTopUpper);
        setShape(MarkerPool[next + 2], qrTrainDetailFooter, x + shapeLeftBottom, shapeTopBottom);
        setLabel(MarkerPool[next + 3], qrTrainDetailFooter, letter, x + labelLeftBottom, labelTopBottom);
        next += 4;
    }
    return true;
}

bool TPrintForm::IsPrintedTrack(const TOVTrack *track) const
{
    return PrintTracks ? PrintTracks->contains(const_cast<TOVTrack *>(track)) : track == PrintTrack;
}

bool TPrintForm::AdoptGraphics(TReportBand *band)
{
    try {
        for (const TOVTrack *track : Main.DataSet.Tracks()) {
            if (!IsPrintedTrack(track))
                continue;
            for (const TOVTrain *train : track->Trains)
                for (const TOVWaggon *waggon : train->Waggons) {
                    if (!waggon->Graphic)
                        continue;
                    for (const auto &control : waggon->Graphic->Controls()) {
                        control->SetParent(band);
                        AdoptedObjects.append(control.get());
                        RowGraphics.append(control.get());
                    }
                }
        }
        return true;
    } catch (...) {
        return false;
    }
}

bool TPrintForm::ParkTrainGraphics()
{
    // Only what the last row (or the run start) put on the band can be on it,
    // so a row costs the size of its own drawing, not of all drawings.
    for (TReportControl *control : std::as_const(RowGraphics))
        if (control->Parent() == qrTrainSubDetail)
            control->SetParent(qrSpaceBand);
    RowGraphics.clear();
    return true;
}

bool TPrintForm::PlaceWaggons(const TOVTrain &train)
{
    // Grid columns are SplitShort wide on the poster, as the section
    // markers count them, whatever the train type's own spacing.
    double x = (train.TrainBeginIndex - 7) * SplitShort + StartLeft;
    if (train.TrainAlignment == 1)
        for (const TOVWaggon *waggon : train.Waggons)
            if (waggon->IsWaggon && waggon->DiffWidthIndex != 0)
                x += waggon->Length == 1 ? SplitShort - SplitShortAlt : SplitLong - SplitLongAlt;
    QList<TReportLabel *> destinations;
    for (const TOVWaggon *waggon : train.Waggons) {
        if (waggon->Graphic && !Finished)
            for (const auto &control : waggon->Graphic->Controls()) {
                control->SetParent(qrTrainSubDetail);
                control->SetLeft(control->Left() + TMm(x));
                control->SetTop(control->Top() + TMm(StartTop));
                RowGraphics.append(control.get());
                if (control->Name == TOVGraphicContainer::DestinationName)
                    destinations.append(static_cast<TReportLabel *>(control.get()));
            }
        const bool alt = waggon->IsWaggon && waggon->DiffWidthIndex != 0;
        if (waggon->Length == 1)
            x += alt ? SplitShortAlt : SplitShort;
        else
            x += alt ? SplitLongAlt : SplitLong;
    }
    FitWaggonDestinations(destinations);
    return true;
}

// A wagon's destination ends before the next wagon's destination and
// before the sheet's right margin; a longer one is shortened with a point.
void TPrintForm::FitWaggonDestinations(const QList<TReportLabel *> &labels)
{
    const TReport &r = qrMainReport;
    const double usable = (r.PageWidth - r.MarginLeft - r.MarginRight).Value();
    for (qsizetype i = 0; i < labels.size(); ++i) {
        TReportLabel *label = labels[i];
        const double limit = i + 1 < labels.size() ? labels[i + 1]->Left().Value() : usable;
        const double room = std::min(label->Width().Value(), limit - label->Left().Value() - NumberGap);
        label->SetWidth(TMm(std::max(0.0, room)));
        if (TextWidth(label->Caption, label->Font).Value() <= room)
            continue;
        const QString point = QStringLiteral(".");
        const double roomForText = room - TextWidth(point, label->Font).Value();
        const QString cut = FitMm(label->Caption, label->Font, roomForText);
        label->Caption = cut.trimmed().isEmpty() ? QString() : cut.trimmed() + point;
    }
}

bool TPrintForm::AttachLegend(TReportBand *band)
{
    if (!Options.Legend || !LegendBuilder || !PrintTrack)
        return true;
    try {
        Legend = LegendBuilder(*PrintTrack, Options.Language + 1, band->Height);
        if (Legend)
            for (const auto &control : Legend->Controls()) {
                control->SetParent(band);
                AdoptedObjects.append(control.get());
            }
        return true;
    } catch (...) {
        return false;
    }
}

std::unique_ptr<TOVGraphicContainer> TPrintForm::BuildLegend(const TOVTrack &track, int language, TMm &bandHeight)
{
    const TReport &r = qrMainReport;
    TOVLegendeContainer legend(Main, track, language, {}, r.PageWidth - r.MarginLeft - r.MarginRight);
    qrlLegendeHeaderMultiLang->Caption = legend.Captions.HeaderMultiLang;
    qrlStandortTextEng->Caption = legend.Captions.StandortTextEng;
    qrlStandortTextFra->Caption = legend.Captions.StandortTextFra;
    qrlSlash1->Caption = legend.Captions.Slash1;
    qrlSlash2->Caption = legend.Captions.Slash2;
    auto pieces = std::make_unique<TOVGraphicContainer>();
    TMm bottom = bandHeight;
    for (auto &control : legend.Output) {
        bottom = std::max(bottom, control->Top() + control->Height() + TMm(SheetNumberStrip));
        pieces->Adopt(std::move(control));
    }
    bandHeight = bottom;
    return pieces;
}

TReportLabel *TPrintForm::NextPoolLabel()
{
    if (PoolUsed >= LabelPool.size()) {
        // The row needs more labels than the pool holds: the pool doubles at
        // once and the print goes on; the configuration keeps the new size
        // for the next run.
        DynLabelCount = std::max<int>(DynLabelCount, LabelPool.size()) * 2;
        Main.IniFile().WriteInteger(ReportSettings, QStringLiteral("DYN_LABEL_COUNT"), DynLabelCount);
        Main.Settings.Integers[QStringLiteral("DYN_LABEL_COUNT")] = DynLabelCount;
        GrowLabelPool(DynLabelCount - LabelPool.size());
    }
    TReportLabel *label = LabelPool[PoolUsed++];
    label->Enabled = true;
    return label;
}

void TPrintForm::ResetPoolLabels()
{
    for (TReportLabel *label : std::as_const(LabelPool)) {
        label->SetTop(0_mm);
        label->SetLeft(0_mm);
        label->Caption.clear();
    }
}

TColor TPrintForm::ReadableOnWhite(TColor color) const
{
    return Main.Settings.AutoTextContrast ? ReadableTextColor(color, RgbColor(255, 255, 255)) : color;
}

TScreenPx TPrintForm::MeasureText(const QString &text, const TReportFont &font) const
{
    return TScreenPx(WidthOf(text, TFontSpec{font.Family, TruncToInt(font.PointSize), font.Bold}));
}

QString TPrintForm::FitToWidth(const QString &text, const TReportFont &font, TScreenPx limit) const
{
    for (qsizetype n = 1; n <= text.size(); ++n)
        if (MeasureText(text.left(n), font) > limit)
            return text.left(n - 1);
    return text;
}

bool TPrintForm::SetColumnWidths()
{
    if (!PrintTrack) {
        Dialogs().Error({QStringLiteral("Fehler beim Setzen der Hinweis- und Richtungsfelder (OV-0056)!"),
                         QStringLiteral("Gleis kann nicht ermittelt werden.")});
        return false;
    }
    try {
        PrintTrack->MeasureTexts(WidthOf);
        const int m = PrintTrack->MaxAnnoWidth;
        int memoWidth = 0;
        if (m < 211.68021168) {
            NoteWidth = TScreenPx(211);
            memoWidth = 529;
            DestWidth = TScreenPx(396);
        } else if (m < 396.9003969) {
            NoteWidth = TScreenPx(m);
            memoWidth = TruncToInt(m * 0.26455 * 9.45);
            DestWidth = TScreenPx(TruncToInt(608.58060858 - m));
        } else {
            NoteWidth = TScreenPx(396);
            memoWidth = 992;
            DestWidth = TScreenPx(211);
        }
        mAnno->SetWidth(TReportPx(memoWidth));
        for (int i = 1; i < 4; ++i)
            lDest[i]->SetWidth(lDest1->Width());
        const TReportPx left = mAnno->LeftPx() + TReportPx(memoWidth) + TReportPx(30);
        for (TReportLabel *label : {lDest1, lDest2, lDest3, lDest4, QRLabel4, qrlDirectionEnglish})
            label->SetLeft(left);
        qrlDirectionSeperator->SetLeft(qrlDirectionEnglish->Left() + qrlDirectionEnglish->Width());
        qrlDirectionFrench->SetLeft(qrlDirectionSeperator->Left() + qrlDirectionSeperator->Width());
        LayoutCaptions();
        return true;
    } catch (...) {
        Dialogs().Error({QStringLiteral("Fehler beim Setzen der Hinweis- und Richtungsfelder (OV-0055)!")});
        return false;
    }
}

bool TPrintForm::FillNameAndRemarks(const TOVTrain &train)
{
    try {
        lName->Caption = train.Name;
        if (!WithoutBlanks(train.Type).isEmpty())
            lName->Font.Color = ReadableOnWhite(TrainTypeColor(Main, train.Type));
        mAnno->Lines = train.AnnoLines();
        const bool named = !WithoutBlanks(train.Name).isEmpty();
        const int size = mAnno->Lines.size() + (named ? 1 : 0) > 4 ? 12 : 14;
        mAnno->Font.PointSize = size;
        lName->Font.PointSize = size;
        mAnno->AutoSize = true;
        for (QString &line : mAnno->Lines)
            line = FitToWidth(line, mAnno->Font, NoteWidth);
        return true;
    } catch (...) {
        return false;
    }
}

void TPrintForm::PlaceRemarks(const TOVTrain &train)
{
    if (!WithoutBlanks(train.Name).isEmpty()) {
        mAnno->SetTop(TReportPx(lName->Font.PointSize == 12 ? 50 : 55));
        mAnno->SetHeight(TReportPx(193));
    } else {
        mAnno->SetTop(TReportPx(1));
        mAnno->SetHeight(TReportPx(242));
    }
}

QString TPrintForm::TimeText(const QString &time)
{
    if (time == QLatin1String("."))
        return time;
    QString text = time;
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        text[dot] = QLatin1Char(':');
    return text;
}

bool TPrintForm::BuildTrainNumbers(TColor color, const TReportFont &font, const TOVTrain &train)
{
    try {
        QStringList lines;
        const QString pairs[4][2] = {{train.Type, train.No}, {train.Type2, train.No2}, {train.Type3, train.No3},
                                     {train.Type4, train.No4}};
        for (const auto &pair : pairs) {
            const QString type = WithoutBlanks(pair[0]);
            const QString no = WithoutBlanks(pair[1]);
            if (!type.isEmpty() || !no.isEmpty())
                lines.append((type + QLatin1Char(' ') + no).trimmed());
        }
        int size = 28, advance = 90, factor = 6;
        if (lines.size() == 3) {
            size = 20;
            advance = 70;
            factor = 5;
        } else if (lines.size() >= 4) {
            size = 14;
            advance = 55;
            factor = 3;
        }
        // Each line ends before the remark column: first without the extra
        // space between its runs, then in a smaller size down to a readable
        // one, and what still does not fit is cut.
        const double start = ToMm(TReportPx(344), qrMainReport.Zoom).Value();
        const double room = mAnno->Left().Value() - NumberGap - start;
        int y = 8;
        for (const QString &line : std::as_const(lines)) {
            const QStringList runs = LetterRuns(line);
            double pointSize = size;
            auto runFont = [&](const QString &run) {
                return ReportFont(font.Family, pointSize, IsAsciiLetter(run.front()), false, color);
            };
            // Left edges of the runs in mm from the column's start, and the line's end.
            auto layout = [&](bool spaced, QList<double> &lefts) {
                lefts.clear();
                double x = 0;
                for (const QString &run : runs) {
                    lefts.append(x);
                    // A bold glyph may reach beyond its advance.
                    const double width = std::max(TextWidth(run, runFont(run)).Value(), LineInk(run, runFont(run)).right() + 0.3);
                    x += spaced ? std::max(width, ToMm(TReportPx(MeasureText(run, font).Value() * factor), qrMainReport.Zoom).Value())
                                : width;
                }
                return runs.isEmpty() ? 0.0 : lefts.last() + TextWidth(runs.last(), runFont(runs.last())).Value();
            };
            QList<double> lefts;
            double end = layout(true, lefts);
            if (end > room)
                end = layout(false, lefts);
            while (end > room && pointSize - 0.5 >= MinNumberSize) {
                pointSize -= 0.5;
                end = layout(false, lefts);
            }
            for (qsizetype i = 0; i < runs.size(); ++i) {
                const TReportFont labelFont = runFont(runs[i]);
                const double left = lefts[i];
                if (left >= room)
                    break;
                QString caption = runs[i];
                if (left + TextWidth(caption, labelFont).Value() > room)
                    caption = FitMm(caption, labelFont, room - left);
                if (caption.trimmed().isEmpty())
                    break;
                TReportLabel *label = NextPoolLabel();
                label->SetTop(TReportPx(y));
                label->SetLeft(TMm(start + left));
                label->Font = labelFont;
                label->Caption = caption;
            }
            y += advance;
        }
        return true;
    } catch (...) {
        Dialogs().Error({QStringLiteral("Fehler beim Setzen von Zugname und Zugnummer (OV-0063)!")});
        return false;
    }
}

void TPrintForm::CutToColumn(TReportLabel *label)
{
    label->Caption = FitToWidth(label->Caption, label->Font, DestWidth);
}

void TPrintForm::DestinationWithMarker(TReportLabel *label, const QString &text)
{
    struct TMarker {
        const QString &Text;
        QChar Letter;
        double Offset;
    };
    for (const TMarker &marker : {TMarker{AirportMarker, QLatin1Char('z'), -KorrekturFlug},
                                  TMarker{StadiumMarker, QLatin1Char('9'), -KorrekturStadion}}) {
        if (!text.contains(marker.Text))
            continue;
        QString cleaned = text;
        cleaned.remove(cleaned.indexOf(marker.Text), marker.Text.size());
        label->Caption = cleaned.trimmed();
        // The pictogram follows the text as it will be printed, cut to the column.
        CutToColumn(label);
        AppendPictogram(label, marker.Letter, label->Font.Bold, marker.Offset, label->Font.Color, label->Font);
        return;
    }
    label->Caption = text;
}

bool TPrintForm::LayoutDestinations(const TOVTrain &train)
{
    try {
        const int tops[4] = {3, 58, 113, 168};
        for (int i = 0; i < 4; ++i) {
            lDest[i]->Font.PointSize = 14;
            lDest[i]->Font.Family = SansCond;
            lDest[i]->SetTop(TReportPx(tops[i]));
        }
        const QStringList &via = train.DestVia;
        if (!train.SecondDestination && !train.ThirdFourthDestination) {
            for (int i = 0; i < 4; ++i)
                lDest[i]->Font.Bold = i == 3;
            for (int i = 0; i < 3 && i < via.size(); ++i)
                DestinationWithMarker(lDest[i], via[i]);
            DestinationWithMarker(lDest4, train.Dest);
        } else if (train.SecondDestination) {
            for (int i = 0; i < 4; ++i)
                lDest[i]->Font.Bold = i % 2 == 1;
            lDest1->Caption = via.value(0);
            lDest3->Caption = via.value(2);
            if (via.size() > 1)
                DestinationWithMarker(lDest2, via[1]);
            if (via.size() > 3)
                DestinationWithMarker(lDest4, via[3]);
        } else {
            for (int k = 0; k < 4; ++k) {
                TReportLabel *line = lDest[k];
                line->Font.Bold = false;
                if (2 * k >= via.size())
                    continue;
                const QString part = via[2 * k];
                line->Caption = part.contains(AirportMarker) || part.contains(StadiumMarker) ? QString() : part;
                CutToColumn(line);
                if (2 * k + 1 >= via.size())
                    continue;
                QString dest = via[2 * k + 1];
                QChar letter;
                double offset = 0;
                if (dest.contains(AirportMarker)) {
                    dest.remove(dest.indexOf(AirportMarker), AirportMarker.size());
                    letter = QLatin1Char('z');
                    offset = -KorrekturFlug;
                } else if (dest.contains(StadiumMarker)) {
                    dest.remove(dest.indexOf(StadiumMarker), StadiumMarker.size());
                    letter = QLatin1Char('9');
                    offset = -KorrekturStadion;
                }
                TReportLabel *bold = AppendLabel(line, dest.trimmed(), true, 0, line->Font);
                if (!bold)
                    return false;
                // The appended part ends where the column ends.
                const int used = (bold->LeftPx() - line->LeftPx()).Value();
                bold->Caption = FitToWidth(bold->Caption, bold->Font, std::max(TScreenPx(0), DestWidth - TScreenPx(TruncToInt(used / 2.5))));
                if (!letter.isNull() && !AppendPictogram(bold, letter, true, offset, 0, line->Font))
                    return false;
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

TReportLabel *TPrintForm::AppendLabel(TReportLabel *after, const QString &text, bool bold, TColor color,
                                      const TReportFont &font)
{
    TReportLabel *label = NextPoolLabel();
    label->SetLeft(TReportPx(MeasureText(after->Caption, after->Font).Value() * 3) + after->LeftPx());
    label->SetTop(after->Top());
    label->Font = ReportFont(font.Family, font.PointSize, bold, false, color);
    label->Caption = text;
    return label;
}

bool TPrintForm::AppendPictogram(TReportLabel *after, QChar letter, bool bold, double verticalOffset, TColor color,
                                 const TReportFont &font)
{
    TReportLabel *label = NextPoolLabel();
    label->SetLeft(TReportPx(MeasureText(after->Caption, after->Font).Value() * 3) + after->LeftPx());
    label->SetTop(after->TopPx() + TReportPx(TruncToInt(verticalOffset)));
    label->Font = ReportFont(Pictograms, font.PointSize, after->Font.Bold, after->Font.Italic, after->Font.Color);
    label->Caption = QString(letter);
    return true;
}
