/*
 * Defines the poster fonts, the measuring of a track's texts, header resets, the grid-row look-up,
 * the caption sort number and the normalising of locations. WidestTexts does the measuring, and
 * MeasureTexts stores its result in the track. The other functions stand alone.
 */
#include "track.h"

#include "blanks.h"

#include "dialogs.h"

#include <QRegularExpression>

const QString TOVTrack::DefaultReference = QStringLiteral(" A   B   C   D   E   F");

namespace {
const QString PosterTextFamily = QStringLiteral("Vireo Sans Cond");
}

TFontSpec RemarkFont(int pointSize)
{
    return {PosterTextFamily, pointSize, false};
}

TFontSpec DestinationFont()
{
    return {PosterTextFamily, 14, true};
}

TFontSpec ViaStationFont()
{
    return {PosterTextFamily, 14, false};
}

TOVTrack::TOVTrack() : Reference(DefaultReference)
{
}

TOVTrack::TOVTrack(const QString &row1, const QString &reference, TOwnedList<TOVTrain> trains,
                   const QString &annotation, const QString &no, const QString &row2)
    : Row1(row1), Row2(row2), No(no), Annotation(annotation), Reference(reference), Trains(std::move(trains))
{
}

bool TOVTrack::SetHeader(const QString &row1, const QString &row2, const QString &no)
{
    Row1 = row1;
    Row2 = row2;
    No = no;
    // Besides setting the three header texts, this drops the banner and restores the default
    // reference; it always returns true.
    Banner.clear();
    Reference = DefaultReference;
    return true;
}

TOVTrack::TTextExtent TOVTrack::WidestTexts(const TTextWidthFn &widthOf) const
{
    TTextExtent widest;
    for (const TOVTrain *train : Trains) {
        const QStringList lines = train->AnnoLines();
        const int named = TrimText(train->Name).isEmpty() ? 0 : 1;
        // A name takes a line of its own. So a named train with four remark lines has five lines
        // in all, and its remarks are measured at 12 points instead of 14.
        const TFontSpec remark = RemarkFont(named + lines.size() > 4 ? 12 : 14);
        for (const QString &line : lines)
            widest.Anno = std::max(widest.Anno, widthOf(line, remark));
        widest.Dest = std::max(widest.Dest, widthOf(train->Dest, DestinationFont()));
        for (const QString &via : train->DestVia)
            widest.Dest = std::max(widest.Dest, widthOf(via, ViaStationFont()));
    }
    return widest;
}

bool TOVTrack::MeasureTexts(const TTextWidthFn &widthOf)
{
    // The widths are cleared first, so that after a failure they read zero rather than an older
    // measurement.
    MaxAnnoWidth = 0;
    MaxDestWidth = 0;
    if (!widthOf) {
        Dialogs().Error({QStringLiteral("Fehler beim Ermitteln der Längenverhältnisse (OV-0051)!")});
        return false;
    }
    const TTextExtent widest = WidestTexts(widthOf);
    MaxAnnoWidth = widest.Anno;
    MaxDestWidth = widest.Dest;
    return true;
}

TOVTrain *TOVTrack::TrainAtGridRow(int row) const
{
    for (TOVTrain *train : Trains)
        if (train->GridRow == row)
            return train;
    return nullptr;
}

qint64 TrackSortNumber(const QString &caption)
{
    // Every digit counts wherever it stands in the caption: "Gleis 3a/4" gives 34.
    QString digits;
    for (const QChar c : caption)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits.isEmpty())
        return 99999;
    // More digits than a number holds sort last among the numbered tracks.
    bool ok = false;
    const qint64 value = digits.left(18).toLongLong(&ok);
    return ok ? value : 99999;
}

QString TOVTrack::StandortOf(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^([A-Za-z])\\s*([+-]?\\s*\\d+(?:[.,]\\d+)?)?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return {};
    // The offset loses its blanks and gains a "+" when it has no sign. So "c 12,5" becomes
    // "C+12,5", and "b - 3" becomes "B-3".
    QString offset = match.captured(2);
    offset.remove(QLatin1Char(' '));
    if (!offset.isEmpty() && offset.front() != QLatin1Char('-') && offset.front() != QLatin1Char('+'))
        offset.prepend(QLatin1Char('+'));
    return match.captured(1).toUpper() + offset;
}
