// One train row of the poster: time, train numbers, name and remarks,
// destinations.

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

#include <cmath>
#include <stdexcept>

using namespace PrintFormParts;

namespace {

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

} // namespace

// Returns field n, counted from 0, of a ';'-separated row, but only when a ';' closes that field.
// A field with no closing ';', or a row with fewer fields than n, gives an empty string. Example:
// "a;b;c;d;" with n = 3 skips three separators and returns "d", while "a;b;c;d" with n = 3 returns
// "".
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

// The printed-colour table checks readability against white only when AutoTextContrast is set.
// Otherwise the colour is used unchanged.
TInk TPrintForm::ReadableOnWhite(const TInk &color) const
{
    return Main.Settings.AutoTextContrast ? Printed->ReadableText(color, RgbColor(255, 255, 255)) : color;
}

// Looks the key up in the printed-colour table and hands in the configured colour for that key as
// the fallback.
TInk TPrintForm::Ink(const QString &key) const
{
    return Printed->Ink(key, Main.Settings.Color(key));
}

TInk TPrintForm::TrainTypeInk(const QString &type) const
{
    return Printed->Ink(TrainTypeColorKey(type), TrainTypeColor(Main, type));
}

// The width is in screen pixels. The report font's point size goes through TruncToInt, so the
// measurement uses an integer point size.
TScreenPx TPrintForm::MeasureText(const QString &text, const TReportFont &font) const
{
    return TScreenPx(WidthOf(text, TFontSpec{font.Family, TruncToInt(font.PointSize), font.Bold}));
}

// Measures prefixes of growing length and returns the longest one that stays within the limit.
// Text that fits whole, and empty text, come back unchanged. A first character that is already too
// wide gives "".
QString TPrintForm::FitToWidth(const QString &text, const TReportFont &font, TScreenPx limit) const
{
    for (qsizetype n = 1; n <= text.size(); ++n)
        if (MeasureText(text.left(n), font) > limit)
            return text.left(n - 1);
    return text;
}

QString TPrintForm::ShortenToWidth(const QString &text, const TReportFont &font, TScreenPx limit) const
{
    return Shortened(text, [&](const QString &t) { return MeasureText(t, font) <= limit; });
}

// Derives three widths from the widest remark of the poster: the remark column (NoteColumn), the
// remark memo's width and the destination column (DestColumn). It then moves the destination and
// direction labels to the right of the memo. It returns false with an error dialog when no track
// is set or any step throws.
bool TPrintForm::SetColumnWidths()
{
    if (!PrintTrack) {
        Dialogs().Error({QStringLiteral("Fehler beim Setzen der Hinweis- und Richtungsfelder (OV-0056)!"),
                         QStringLiteral("Gleis kann nicht ermittelt werden.")});
        return false;
    }
    try {
        // Measured here, not taken from the track: printing leaves the model as it is.
        const int m = WidestRemarkOfPoster();
        WidestNote = TScreenPx(m);
        int memoWidth = 0;
        // There are three ranges. Narrow remarks get fixed widths. Middle ones let NoteColumn
        // follow the widest remark while DestColumn shrinks by the same amount. Wide ones are
        // capped. Example: m = 300 gives NoteColumn 300, a memo width of 300 × 0.26455 × 9.45 ≈
        // 750, and DestColumn 608.58 − 300 ≈ 308.
        if (m < 211.68021168) {
            NoteColumn = TScreenPx(211);
            memoWidth = 529;
            DestColumn = TScreenPx(396);
        } else if (m < 396.9003969) {
            NoteColumn = TScreenPx(m);
            memoWidth = TruncToInt(m * 0.26455 * 9.45);
            DestColumn = TScreenPx(TruncToInt(608.58060858 - m));
        } else {
            NoteColumn = TScreenPx(396);
            memoWidth = 992;
            DestColumn = TScreenPx(211);
        }
        mAnno->SetWidth(TReportPx(memoWidth));
        // The other three destination labels take lDest1's width.
        for (int i = 1; i < 4; ++i)
            lDest[i]->SetWidth(lDest1->Width());
        // A 30 report pixel gap follows the memo. The destination labels, QRLabel4 and the English
        // direction label share this left edge. The separator and French labels are then chained,
        // each starting at the right edge of the one before.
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

// Fills the name label and the remark memo for one train. It returns false, with no dialog, when
// something throws.
bool TPrintForm::FillNameAndRemarks(const TOVTrain &train)
{
    try {
        lName->Caption = train.Name;
        // Set for every train: a colour left from the train before (or from
        // the counting pass) must not colour a name whose train has no type.
        lName->Font.Color =
            WithoutBlanks(train.Type).isEmpty() ? TInk(NameColor) : ReadableOnWhite(TrainTypeInk(train.Type));
        mAnno->Lines = train.AnnoLines();
        // Name and remarks print in the same size, from RemarkPointSize.
        const double size = RemarkPointSize(train);
        mAnno->Font.PointSize = size;
        lName->Font.PointSize = size;
        mAnno->AutoSize = true;
        // Each remark line is cut to NoteColumn, which SetColumnWidths sets, so that call must
        // come first for the poster.
        for (QString &line : mAnno->Lines)
            line = ShortenToWidth(line, mAnno->Font, NoteColumn);
        return true;
    } catch (...) {
        return false;
    }
}

// The remark lines and a non-blank name count together. More than four lines print at 12 pt, up to
// four at 14 pt. Example: four remark lines plus a name make five, so 12 pt; the same lines
// without a name stay at 14 pt.
double TPrintForm::RemarkPointSize(const TOVTrain &train) const
{
    const bool named = !WithoutBlanks(train.Name).isEmpty();
    return train.AnnoLines().size() + (named ? 1 : 0) > 4 ? 12 : 14;
}

// Without a name the remarks start 1 report pixel from the row's top. With a name they start below
// it, at 50 pixels for the 12 pt size and 55 for the 14 pt size.
TMm TPrintForm::RemarkTop(const TOVTrain &train) const
{
    if (WithoutBlanks(train.Name).isEmpty())
        return ToMm(TReportPx(1), RunZoom);
    return ToMm(TReportPx(RemarkPointSize(train) == 12 ? 50 : 55), RunZoom);
}

// Call this after the row height is set. The memo first reaches from its top to the row's bottom,
// and then FitRemarksToRow shrinks or cuts it.
void TPrintForm::PlaceRemarks(const TOVTrain &train)
{
    mAnno->SetTop(RemarkTop(train));
    mAnno->SetHeight(qrTrainSubDetail->Height - mAnno->Top());
    FitRemarksToRow(train);
}

// The height is the remark top, plus one line height for each remark line (capped at MaxRowLines),
// plus the ink margin. It never falls below BaseRowHeight, and a row without remarks is exactly
// BaseRowHeight.
TMm TPrintForm::RowHeightOf(const TOVTrain &train) const
{
    const qsizetype lines = std::min<qsizetype>(train.AnnoLines().size(), Main.Settings.MaxRowLines);
    if (lines <= 0)
        return BaseRowHeight;
    TReportFont font = mAnno->Font;
    font.PointSize = RemarkPointSize(train);
    // A hair more than the lines need, so that the fit test that follows
    // does not lose the last line to rounding.
    const TMm needed = RemarkTop(train) + LineHeight(font) * static_cast<double>(lines) + TMm(RowInkMargin + 0.01);
    return std::max(BaseRowHeight, needed);
}

// Averages row heights over the rows the poster prints. For a collective poster that is the first
// TrainLimit trains of each track; for a single track it is all its trains. With no rows at all
// the result is BaseRowHeight.
TMm TPrintForm::MeanRowHeight() const
{
    double sum = 0;
    int rows = 0;
    const auto add = [&](const TOVTrack &track, int limit) {
        for (int i = 0; i < track.Trains.Count() && i < limit; ++i, ++rows)
            sum += RowHeightOf(*track.Trains.At(i)).Value();
    };
    if (PrintTracks) {
        for (const TOVTrack *track : *PrintTracks)
            add(*track, TrainLimit);
    } else if (PrintTrack) {
        add(*PrintTrack, PrintTrack->Trains.Count());
    }
    return rows > 0 ? TMm(sum / rows) : BaseRowHeight;
}

// The row band and the two shapes beside it change height together.
void TPrintForm::SetRowHeight(TMm height)
{
    qrTrainSubDetail->Height = height;
    QRShape9->SetHeight(height);
    QRShape3->SetHeight(height);
}

// Counts the sheets that rows first to end − 1 need. Each sheet is filled until the next row would
// pass the room or RowsPerSheet rows are on it. Rows beyond TrackRowHeights count as
// BaseRowHeight. Example: heights 30, 30, 30 with room 70 and RowsPerSheet 10 put two rows (60) on
// sheet one, the third would reach 90, so it opens sheet two and the result is 2. An empty range
// gives 0.
int TPrintForm::SheetsFor(int first, int end, TMm room) const
{
    int sheets = 0, rows = 0;
    TMm used(0);
    for (int i = first; i < end; ++i) {
        const TMm height = i < int(TrackRowHeights.size()) ? TrackRowHeights[i] : BaseRowHeight;
        // The test "rows > 0" puts a row taller than the room alone on a sheet, instead of opening
        // a new sheet again and again.
        if (sheets == 0 || (rows > 0 && (used + height > room || rows >= RowsPerSheet))) {
            ++sheets;
            rows = 0;
            used = TMm(0);
        }
        used += height;
        ++rows;
    }
    return sheets;
}

// The remarks end above the rule under their row: more lines than the row
// holds print smaller, down to the smallest readable size, and what still
// does not fit is left out behind an ellipsis on the last line.
void TPrintForm::FitRemarksToRow(const TOVTrain &train)
{
    const QStringList lines = train.AnnoLines();
    if (lines.isEmpty())
        return;
    // The room is the row's height below the memo's top, minus RowInkMargin, in mm.
    const double room = (qrTrainSubDetail->Height - mAnno->Top()).Value() - RowInkMargin;
    auto fits = [&](const TReportFont &font) {
        return LineHeight(font).Value() * static_cast<double>(lines.size()) <= room;
    };
    TReportFont font = mAnno->Font;
    // When every line fits at the current size nothing changes, and the lines keep the cut made by
    // FillNameAndRemarks.
    if (fits(font))
        return;
    // Steps down by 0.5 pt while the smaller font's cap height stays at or above
    // PreflightCapHeight, with a tiny tolerance. At that floor the loop stops even if the lines
    // still do not fit.
    while (!fits(font)) {
        TReportFont smaller = font;
        smaller.PointSize -= 0.5;
        if (CapHeight(smaller).Value() < PreflightCapHeight - 1e-9)
            break;
        font = smaller;
    }
    mAnno->Font.PointSize = font.PointSize;
    // Shows as many whole lines as the room holds at the final size, and at least one.
    const qsizetype shown = std::max<qsizetype>(1, static_cast<qsizetype>(room / LineHeight(font).Value()));
    mAnno->Lines.clear();
    for (qsizetype i = 0; i < lines.size() && i < shown; ++i)
        mAnno->Lines << ShortenToWidth(lines[i], font, NoteColumn);
    if (shown < lines.size()) {
        // The last line shown says that more follows.
        QString &last = mAnno->Lines.last();
        // Unless the last shown line already ends with an ellipsis, its source line with " …"
        // appended is shortened to the column again.
        if (!last.endsWith(QChar(0x2026)))
            last = ShortenToWidth(lines[shown - 1] + QLatin1Char(' ') + QChar(0x2026), font, NoteColumn);
    }
}

// Turns the first '.' of a time into ':', so "12.05" becomes "12:05". A time that is only ".", or
// one without a dot, stays as it is.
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

// Lays out up to four type-and-number pairs as lines of pool labels. Each line is split into
// letter runs and other runs, and runs that start with an ASCII letter print bold. It returns
// false with an error dialog when anything throws.
bool TPrintForm::BuildTrainNumbers(const TInk &color, const TReportFont &font, const TOVTrain &train)
{
    try {
        QStringList lines;
        const QString pairs[4][2] = {
            {train.Type, train.No}, {train.Type2, train.No2}, {train.Type3, train.No3}, {train.Type4, train.No4}};
        for (const auto &pair : pairs) {
            const QString type = WithoutBlanks(pair[0]);
            const QString no = WithoutBlanks(pair[1]);
            // Pairs whose parts are both blank are skipped, and blanks inside each part are
            // removed. So type "IC" and number "1 23" give the line "IC 123".
            if (!type.isEmpty() || !no.isEmpty())
                lines.append((type + QLatin1Char(' ') + no).trimmed());
        }
        // Line count chooses the point size, the line advance in report pixels and the run spacing
        // factor: one or two lines get 28 pt, three get 20 pt, four get 14 pt.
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
        // The room runs in mm from the column's start to NumberGap before the remark memo.
        const double room = mAnno->Left().Value() - NumberGap - start;
        int y = 8;
        for (const QString &line : std::as_const(lines)) {
            // For example "IC 123" gives the runs "IC" and " 123".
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
                    const double width =
                        std::max(TextWidth(run, runFont(run)).Value(), LineInk(run, runFont(run)).right() + 0.3);
                    // In the spaced layout each run advances by at least its screen width times
                    // the factor, converted to mm at the report zoom.
                    x += spaced ? std::max(
                             width, ToMm(TReportPx(MeasureText(run, font).Value() * factor), qrMainReport.Zoom).Value())
                                : width;
                }
                // The line ends at the last run's left edge plus its text width, without the ink
                // allowance.
                return runs.isEmpty() ? 0.0 : lefts.last() + TextWidth(runs.last(), runFont(runs.last())).Value();
            };
            QList<double> lefts;
            // Tries the spaced layout first, then the unspaced one, then shrinks by 0.5 pt steps
            // while the size stays at or above MinNumberSize.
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
                // Runs that start beyond the room are dropped. A run that crosses the room's end
                // is cut with FitMm, and a cut that leaves only blanks ends the line.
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
            // The next line starts advance report pixels lower, even when this line's runs were
            // not all placed.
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
    label->Caption = ShortenToWidth(label->Caption, label->Font, DestColumn);
}

// When the text contains the airport marker, or failing that the stadium marker, that marker's
// first occurrence is removed. The rest is trimmed and cut to DestColumn, and the matching
// pictogram letter follows, offset vertically by the marker's correction. Text without a marker is
// set uncut.
void TPrintForm::DestinationWithMarker(TReportLabel *label, const QString &text)
{
    struct TMarker {
        const QString &Text;
        QChar Letter;
        TReportPx Offset;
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

// Places a train's destinations on four labels at the fixed tops 3, 58, 113 and 168, in 14 pt
// SansCond. The train's destination mode chooses the text and the weight of each label. It returns
// false when something throws or an appended label fails.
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
        // Plain mode puts up to three via stops on the first three labels and the final
        // destination on the fourth. Only the fourth is bold.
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
            // In this mode via holds pairs. Line k shows via[2k] plainly, blanked when it carries
            // a marker, followed by via[2k+1] in bold on an appended label.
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
                TReportPx offset{0};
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
                bold->Caption = ShortenToWidth(bold->Caption, bold->Font,
                                           std::max(TScreenPx(0), DestColumn - TScreenPx(TruncToInt(used / 2.5))));
                if (!letter.isNull() && !AppendPictogram(bold, letter, true, offset, 0, line->Font))
                    return false;
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Puts a new pool label at the same top as after. Its left edge is after's left edge plus three
// times the screen width of after's caption, in report pixels. The family and size come from font,
// with the given weight and colour.
TReportLabel *TPrintForm::AppendLabel(TReportLabel *after, const QString &text, bool bold, const TInk &color,
                                      const TReportFont &font)
{
    TReportLabel *label = NextPoolLabel();
    label->SetLeft(TReportPx(MeasureText(after->Caption, after->Font).Value() * 3) + after->LeftPx());
    label->SetTop(after->Top());
    label->Font = ReportFont(font.Family, font.PointSize, bold, false, color);
    label->Caption = text;
    return label;
}

// Places one letter in the Pictograms family, positioned like AppendLabel and moved vertically by
// verticalOffset. Weight, italic and colour come from after's font and the size from font. It
// always returns true.
bool TPrintForm::AppendPictogram(TReportLabel *after, QChar letter, bool bold, TReportPx verticalOffset,
                                 const TInk &color, const TReportFont &font)
{
    TReportLabel *label = NextPoolLabel();
    label->SetLeft(TReportPx(MeasureText(after->Caption, after->Font).Value() * 3) + after->LeftPx());
    label->SetTop(after->TopPx() + verticalOffset);
    label->Font = ReportFont(Pictograms, font.PointSize, after->Font.Bold, after->Font.Italic, after->Font.Color);
    label->Caption = QString(letter);
    return true;
}
