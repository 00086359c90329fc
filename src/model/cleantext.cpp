/*
 * Replaces characters that cannot be saved or drawn with spaces, across all texts a reading built,
 * and reports where. ReplaceUndrawable scans one text. ReplaceUndrawableCharacters applies it to
 * the track heads, trains, their wagons and the showcase order, collecting one line per changed
 * track head, train or showcase order. CleanReadData shows those lines as a single warning cut to
 * MaxNamed entries.
 */
#include "cleantext.h"

#include "dialogs.h"
#include "showcase.h"
#include "track.h"
#include "train.h"
#include "waggon.h"

#include <initializer_list>

namespace {

// The lines a warning names at most; a damaged export could name thousands.
constexpr int MaxNamed = 20;

bool Undrawable(char16_t c)
{
    // Tab, line feed and carriage return are the only controls below 0x20 that stay.
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7F && c <= 0x9F) || c == 0xFFFE
        || c == 0xFFFF;
}

bool CleanAll(std::initializer_list<QString *> texts)
{
    bool changed = false;
    for (QString *text : texts)
        changed |= ReplaceUndrawable(*text);
    return changed;
}

QString Named(const QString &what)
{
    return QStringLiteral("%1 enthält Steuerzeichen; durch Leerzeichen ersetzt.").arg(what);
}

} // namespace

bool ReplaceUndrawable(QString &text)
{
    // Most texts are clean: they are only read, and stay shared.
    bool changed = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i; // a pair is one character outside the first plane
            continue;
        }
        // A surrogate reaching this test is unpaired: a high one with no low after it, or a lone
        // low one.
        if (Undrawable(c) || QChar::isSurrogate(c)) {
            text[i] = QLatin1Char(' ');
            changed = true;
        }
    }
    return changed;
}

QStringList ReplaceUndrawableCharacters(const QList<TOVTrack *> &tracks, TOVShowCase *showcase)
{
    QStringList lines;
    for (TOVTrack *track : tracks) {
        // A track is named once however many of its head texts changed; its trains are reported on
        // their own lines.
        if (CleanAll({&track->Row1, &track->Row2, &track->No, &track->Annotation, &track->Banner, &track->Reference,
                      &track->Standort}))
            lines.append(Named(QStringLiteral("Gleis '%1'").arg(track->No.simplified())));
        for (TOVTrain *train : track->Trains) {
            // One flag gathers the train's texts, its via stations and all its wagons, so the
            // train gets at most one line.
            bool changed = CleanAll({&train->Time, &train->Type, &train->No, &train->Type2, &train->No2, &train->Type3,
                                     &train->No3, &train->Type4, &train->No4, &train->LH, &train->Name, &train->Anno,
                                     &train->AnnoRawData, &train->Dest});
            for (QString &via : train->DestVia)
                changed |= ReplaceUndrawable(via);
            for (TOVWaggon *waggon : train->Waggons)
                changed |= CleanAll({&waggon->No, &waggon->Type, &waggon->Symbols, &waggon->SymbolsRegio,
                                     &waggon->DiffDest, &waggon->From, &waggon->AndOr, &waggon->To,
                                     &waggon->Placeholder});
            if (changed)
                lines.append(Named(QStringLiteral("Zug '%1'").arg((train->Type + QLatin1Char(' ') + train->No).simplified())));
        }
    }
    if (showcase) {
        bool changed = CleanAll({&showcase->StationName, &showcase->OrderOccasion, &showcase->OrderRangeFrom,
                                 &showcase->OrderRangeTo});
        for (TOVShowCaseRows *row : showcase->Rows)
            changed |= CleanAll({&row->Gleis, &row->Material, &row->Language});
        if (changed)
            lines.append(Named(QStringLiteral("Die Vitrinenangabe")));
    }
    return lines;
}

void CleanReadData(const QList<TOVTrack *> &tracks, TOVShowCase *showcase)
{
    QStringList lines = ReplaceUndrawableCharacters(tracks, showcase);
    if (lines.isEmpty())
        return;
    // E.g. 25 lines keep the first 20 plus "… und 5 weitere.", 21 lines in the box.
    if (lines.size() > MaxNamed) {
        const qsizetype more = lines.size() - MaxNamed;
        lines = lines.mid(0, MaxNamed);
        lines.append(QStringLiteral("… und %1 weitere.").arg(more));
    }
    Dialogs().Warning(lines);
}
