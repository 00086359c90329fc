// The poster's head and foot: heading lines in their languages, platform
// sections, sheet numbers, the legend band.

#include "printform.h"
#include "printformparts.h"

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

using namespace PrintFormParts;

void TPrintForm::LayoutHeading()
{
    // With the customer's narrow heading font the design positions hold;
    // a wider stand-in font must not let heading, track and validity run
    // into one another.
    const TMm gap = 4_mm;
    // The heading's box never shrinks: it ends at the larger of its design width and its measured
    // caption width. Example: a heading at 20 mm with a 200 mm box and a 230 mm caption ends at
    // 250 mm, so the track name moves from 222.8 mm to 254 mm.
    const TMm headingEnd = QRLabel1->Left() + std::max(QRLabel1->Width(), TextWidth(QRLabel1->Caption, QRLabel1->Font));
    QRLabel1->SetWidth(headingEnd - QRLabel1->Left());
    // The box holds the descenders of the face drawn.
    QRLabel1->SetHeight(std::max(QRLabel1->Height(), LineHeight(QRLabel1->Font) * 1.1));
    QRLabel16->SetLeft(std::max(TMm(TrackLeft), headingEnd + gap));
    const TMm trackEnd = QRLabel16->Left() + QRLabel16->Width();
    // The validity period follows the end of the track label's box as set, not the end of its
    // measured text.
    qrErstellDatum->SetLeft(std::max(TMm(ValidityLeft), trackEnd + gap));
}

// The caption lines of the other languages follow one another by their
// measured widths: a fixed place would let a longer text run into the next.
void TPrintForm::LayoutCaptions()
{
    // Each enabled label is placed right after the previous enabled one, one gap apart. Disabled
    // labels are skipped and keep their place. The first enabled label stays where it is and
    // anchors the chain.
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
    // The gap is one space in the caption's own face, so the chained pieces read as words of one
    // line.
    const TMm wordGap = TextWidth(QStringLiteral(" "), qrlEnglish1->Font);
    chain({qrlEnglish1, qrlEnglish2, qrlSeperator, qrlFrench1, qrlFrench2}, wordGap);
    chain({qrlFrench3, qrlFrench4}, wordGap);
    // The smaller column captions use a space measured in their own font.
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
    // Each sheet is given its zero-based index and the total, so a single sheet still gets its
    // notes but no number.
    const qsizetype count = list.Sheets.size();
    for (qsizetype i = 0; i < count; ++i)
        NumberSheet(list.Sheets[i], int(i), int(count));
}

void TPrintForm::NumberSheet(TDisplaySheet &sheet, int index, int count) const
{
    // Legend notes go on every sheet. Train notes go only on the sheet they were kept for,
    // prefixed with its one-based number.
    sheet.Notes += LegendNotes;
    if (index >= 0 && index < SheetTrainNotes.size())
        for (const QString &note : SheetTrainNotes[index])
            sheet.Notes += QStringLiteral("Blatt %1: ").arg(index + 1) + note;
    // Only a poster of two or more sheets carries the "Blatt i von n" text.
    if (count < 2)
        return;
    const TReport &r = qrMainReport;
    const TReportFont font = ReportFont(QStringLiteral("Arial"), 12);
    const double right = (r.PageWidth - r.MarginRight).Value();
    // The strip is SheetNumberStrip mm tall and ends at the bottom margin. BuildLegend reserves
    // the same height below the legend's lowest piece, so the number does not overlap the legend.
    const double top = (r.PageHeight - r.MarginBottom).Value() - SheetNumberStrip;
    TDisplayItem item;
    item.Kind = TDisplayItem::TKind::Text;
    item.Band = qrLegende->Name;
    item.Name = QStringLiteral("qrSheetNumber");
    item.Text = QStringLiteral("Blatt %1 von %2").arg(index + 1).arg(count);
    item.Font = font;
    const double width = TextWidth(item.Text, font).Value();
    // The box is as wide as the measured text and ends at the right margin. Example: a 40 mm text
    // with the right margin at 410 mm starts at 370 mm.
    item.Rect = QRectF(right - width, top, width, LineHeight(font).Value());
    item.Ink = TextInk(item.Text, font, item.Rect, TTextAlign::Left, false, false);
    sheet.Items.append(item);
}

// Full-width pieces end at the right margin, which is as wide as the left.
void TPrintForm::FitToSheetWidth()
{
    const TReport &r = qrMainReport;
    const TMm usable = r.PageWidth - r.MarginLeft - r.MarginRight;
    for (TReportShape *shape : {QRShape1, QRShape2, QRShape12, QRShape5})
        shape->SetWidth(usable);
    // QRShape3 sits flush at the right edge, with the station name just left of it. FitFormation
    // measures its room for the formations up to QRShape3's left edge, so that room depends on
    // this placement.
    QRShape3->SetLeft(usable - QRShape3->Width());
    qrStation_Name->SetLeft(usable - qrStation_Name->Width() - QRShape3->Width());
    // The logo moves only when it overhangs the right edge, and never to the left of zero.
    if (qriLogo->Left() + qriLogo->Width() > usable)
        qriLogo->SetLeft(std::max(0_mm, usable - qriLogo->Width()));
}

// Switches the header band between a full 116 mm head with a 72 pt heading, logo, validity and
// station name, and a compact 36 mm head with a 24 pt heading. In the compact form the logo and
// validity are disabled, reduced to zero width and moved to qrSpaceBand, so the header holds
// nothing of them.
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
    // In the compact head the column captions sit at 20 mm, just below the rule at 15 mm.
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
    // The part of the track number from its first blank on, blank included, follows "Platform" or
    // "Voie". A number without a blank is appended whole, with no space. Example: "Gleis 7" gives
    // "Platform 7", and "7" gives "Platform7".
    const qsizetype blank = track.No.indexOf(QLatin1Char(' '));
    const QString suffix = blank >= 0 ? track.No.mid(blank) : track.No;
    // Labels are only ever enabled here; captions of languages not chosen keep whatever Enabled
    // state they already had.
    auto enable = [](std::initializer_list<TReportLabel *> labels) {
        for (TReportLabel *label : labels)
            label->Enabled = true;
    };
    // Value 1 enables the English captions, 2 the French ones alone, and 3 both with separators;
    // any other value enables nothing.
    if (language == 1 || language == 3) {
        enable({qrlEnglish1, qrlEnglish2, qrlTimeEnglish, qrlTrainEnglish, qrlAnnoEnglish, qrlDirectionEnglish});
        qrlEnglish2->Caption = QStringLiteral("Platform") + suffix;
    }
    if (language == 2) {
        enable({qrlFrench3, qrlFrench4, qrlTimeEnglish, qrlTrainEnglish, qrlAnnoEnglish, qrlDirectionEnglish});
        qrlFrench4->Caption = QStringLiteral("Voie") + suffix;
        // French alone reuses the English slots for the column captions, so the French text stands
        // where the English would and needs no separator.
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
    // Layout runs last, on the final captions and the final enabled set, because the chain skips
    // disabled labels.
    LayoutCaptions();
}

// For each non-blank letter of the section line, places a blue 13 mm square with a white letter in
// the header and again in the footer. Returns false when reading a position setting throws or the
// pool runs out, and true otherwise.
bool TPrintForm::BuildSectionMarkers(const QString &sectionLine)
{
    // The pool holds shape and label pairs. Every pair is first parked, disabled, off the band, so
    // markers left from an earlier call disappear.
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
    // Without Options.Header the upper markers are raised by 80 mm.
    if (!Options.Header) {
        labelTopUpper -= 80;
        shapeTopUpper -= 80;
    }
    const TInk blue = Ink(QStringLiteral("CMYK_NIGHTBLUE"));
    auto setShape = [&](TReportControl *control, TReportBand *band, TMm left, double top) {
        auto *shape = static_cast<TReportShape *>(control);
        shape->SetParent(band);
        shape->SetBounds(left, TMm(top), 13_mm, 13_mm);
        shape->Brush = blue;
        shape->HasBrush = true;
        shape->Pen = blue;
        shape->PenWidth = 3;
        shape->Enabled = true;
    };
    auto setLabel = [&](TReportControl *control, TReportBand *band, QChar letter, TMm left, double top) {
        auto *label = static_cast<TReportLabel *>(control);
        label->SetParent(band);
        label->AutoSize = true;
        label->Transparent = true;
        label->Font = ReportFont(QStringLiteral("Arial"), 24, false, false, RgbColor(255, 255, 255));
        label->Caption = QString(letter);
        label->SetLeft(left);
        label->SetTop(TMm(top));
        label->Enabled = true;
    };
    int next = 0;
    // The letter at index i - 1 sits i - 1 short splitter steps right of StartLeft, and a blank
    // takes no marker. Example: in "A B" the A is at StartLeft and the B at StartLeft plus 2 ×
    // SplitShort.
    for (int i = 1; i <= sectionLine.size(); ++i) {
        const QChar letter = sectionLine[i - 1];
        if (letter == QLatin1Char(' '))
            continue;
        // Each letter needs four pool entries. A line with more letters than the pool holds
        // returns false, leaving the earlier letters placed and skipping the location pin.
        if (next + 4 > MarkerPool.size())
            return false;
        const TMm x = SplitShort * double(i - 1) + StartLeft;
        setShape(MarkerPool[next], qrTrainDetailHeader, x + TMm(shapeLeftUpper), shapeTopUpper);
        setLabel(MarkerPool[next + 1], qrTrainDetailHeader, letter, x + TMm(labelLeftUpper), labelTopUpper);
        setShape(MarkerPool[next + 2], qrTrainDetailFooter, x + TMm(shapeLeftBottom), shapeTopBottom);
        setLabel(MarkerPool[next + 3], qrTrainDetailFooter, letter, x + TMm(labelLeftBottom), labelTopBottom);
        next += 4;
    }
    // The pin is given the footer square's offset so it can step aside from that square.
    PlaceStandort(sectionLine, TMm(shapeLeftBottom));
    return true;
}

void TPrintForm::PlaceStandort(const QString &sectionLine, TMm markerLeft)
{
    standortMarker->Enabled = false;
    const QString standort = PrintTrack ? PrintTrack->Standort.trimmed() : QString();
    // Only the location's first character is looked up, at its first occurrence in the section
    // line. A letter absent from the line hides both the pin and the legend's location lines.
    const qsizetype at = standort.isEmpty() ? -1 : sectionLine.indexOf(standort.front());
    const bool shown = at >= 0 && standort.front() != QLatin1Char(' ');
    for (TReportLabel *label : StandortLegend())
        label->Enabled = shown && Options.Legend;
    if (!shown)
        return;
    // The rest is an offset in mm along the section. Example: "C +2,5" puts the pin's tip 2.5 mm
    // right of the start of section C.
    QString offset = standort.mid(1).trimmed();
    if (offset.startsWith(QLatin1Char('+')))
        offset.remove(0, 1);
    offset.replace(QLatin1Char(','), QLatin1Char('.'));
    const double along = offset.toDouble(); // 0 when none or unreadable
    const TInk red = Ink(QStringLiteral("CMYK_TRAFFICRED"));
    standortMarker->Font.Color = red;
    qrlStandort->Font.Color = red;
    // The pin's tip at the place, its head in the middle of the bar.
    const QRectF ink = LineInk(standortMarker->Caption, standortMarker->Font);
    const TMm x = SplitShort * double(at) + StartLeft + TMm(along);
    double left = (x - TMm(ink.center().x())).Value();
    // The section's square would hide the pin: it then stands just beside it.
    const double square = (SplitShort * double(at) + StartLeft + markerLeft).Value();
    // When the pin's ink overlaps the square, widened by 0.5 mm on each side, the pin moves flush
    // outside it: to the right for a positive offset, otherwise to the left.
    if (left + ink.right() > square - 0.5 && left + ink.left() < square + 13.5)
        left = along > 0 ? square + 13.5 - ink.left() : square - 0.5 - ink.right();
    standortMarker->SetLeft(TMm(left));
    // The glyph's drawn part, not its line box, is centred vertically in QRShape5's bar.
    standortMarker->SetTop(QRShape5->Top() + (QRShape5->Height() - TMm(ink.height())) * 0.5 - TMm(ink.top()));
    standortMarker->SetHeight(LineHeight(standortMarker->Font));
    standortMarker->Enabled = true;
}

bool TPrintForm::AttachLegend(TReportBand *band)
{
    LegendNotes.clear();
    // Nothing to build counts as success, and the notes stay empty.
    if (!Options.Legend || !LegendBuilder || !PrintTrack)
        return true;
    try {
        band->Height = LegendMinimum();
        // The band starts at LegendMinimum, and the builder may raise its height. The legend
        // trains are used when set, otherwise the printed track. Any exception from the builder
        // gives false.
        Legend = LegendBuilder(LegendTrains ? *LegendTrains : *PrintTrack, Options.Language + 1, band->Height);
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

// Lays out the legend across the usable page width, copies its captions into the head's labels,
// and keeps its missing-text notes for NumberSheet. It then moves its controls into a new
// container and raises the band height to the lowest control plus the sheet-number strip. Example:
// a 40 mm minimum and a control ending at 52 mm with a 6 mm strip give 58 mm.
std::unique_ptr<TOVGraphicContainer> TPrintForm::BuildLegend(const TOVTrack &track, int language, TMm &bandHeight)
{
    const TReport &r = qrMainReport;
    TOVLegendeContainer legend(Main, track, language, {}, r.PageWidth - r.MarginLeft - r.MarginRight);
    qrlLegendeHeaderMultiLang->Caption = legend.Captions.HeaderMultiLang;
    qrlStandortTextEng->Caption = legend.Captions.StandortTextEng;
    qrlStandortTextFra->Caption = legend.Captions.StandortTextFra;
    qrlSlash1->Caption = legend.Captions.Slash1;
    qrlSlash2->Caption = legend.Captions.Slash2;
    LegendNotes = legend.MissingTexts;
    auto pieces = std::make_unique<TOVGraphicContainer>();
    TMm bottom = bandHeight;
    for (auto &control : legend.Output) {
        bottom = std::max(bottom, control->Top() + control->Height() + TMm(SheetNumberStrip));
        pieces->Adopt(std::move(control));
    }
    bandHeight = bottom;
    return pieces;
}
