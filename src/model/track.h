#pragma once

#include "ownedlist.h"
#include "train.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

class QObject;
class TOVMain;

// A font of the poster in which texts are measured.
struct TFontSpec {
    QString Family;
    int PointSize = 0;
    bool Bold = false;
};
// Width of a text in screen pixels (96 dpi) in the given font.
using TTextWidthFn = std::function<int(const QString &text, const TFontSpec &font)>;

// The poster fonts whose widths the remark and destination editors mark.
TFontSpec RemarkFont(int pointSize);
TFontSpec DestinationFont();
TFontSpec ViaStationFont();

// The entries of one raw record, split by TOVTrack::SplitRecord. They are
// views into the record's own buffers, which the next split reuses, so a whole
// file is split without a text per cell.
class TRawRecord {
public:
    TRawRecord();
    const QList<QStringView> &Entries() const { return Views; }

    // Where a cell lies while the record is read: in Cells or in Made.
    struct TSpan {
        bool Made = false;
        qsizetype At = 0;
        qsizetype Size = 0;
    };
    // An entry while it is cleaned up in place.
    struct TEntry {
        QChar *Chars = nullptr;
        qsizetype Size = 0;
    };

private:
    friend class TOVTrack;
    std::vector<QChar> Cells; // the cells as read, one after the other
    std::vector<QChar> Made;  // what the splitting adds: marks, letters, the line index
    QList<TSpan> Spans;
    QList<TEntry> Read; // the cells as read
    QList<TEntry> Work; // the entries: cells and the letters split out of them
    QList<QStringView> Views;
};

// One platform track with its trains in display order.
class TOVTrack {
public:
    static const QString DefaultReference; // " A   B   C   D   E   F"

    // A new track: Reference is DefaultReference, everything else empty.
    TOVTrack();
    // The transfer-file reader's constructor; adopts `trains`.
    TOVTrack(const QString &row1, const QString &reference, TOwnedList<TOVTrain> trains, const QString &annotation,
             const QString &no, const QString &row2);

    int MaxAnnoWidth = 0;
    int MaxDestWidth = 0;
    int AnnoWidthMark = 0;
    int DestWidthMark = 0;
    bool Dirty = false;
    QObject *Grid = nullptr; // the track's grid, not owned
    QString Row1;
    QString Row2;
    QString No;
    QString Annotation;
    QString Banner;
    QString Reference;
    // Where the track's poster hangs: a section letter of `Reference` and an
    // optional offset in millimetres of the poster along the track from that
    // section's start ("C", "C+12,5"); empty when not known.
    QString Standort;
    // A location as typed, brought to its stored form ("c +5" -> "C+5"); an
    // empty result for a text that names none.
    static QString StandortOf(const QString &text);
    TOwnedList<TOVTrain> Trains;
    TOVTrain *CurrentTrain = nullptr; // not owned

    bool SetHeader(const QString &row1, const QString &row2, const QString &no);
    void SetBanner(const QString &banner) { Banner = banner; }
    // The widest remark line and the widest destination or via station,
    // measured with `widthOf`, which must be set.
    struct TTextExtent {
        int Anno = 0;
        int Dest = 0;
    };
    TTextExtent WidestTexts(const TTextWidthFn &widthOf) const;
    // Fills MaxAnnoWidth and MaxDestWidth; false after the error box.
    bool MeasureTexts(const TTextWidthFn &widthOf);
    // The first train placed at grid row `row`, or none.
    TOVTrain *TrainAtGridRow(int row) const;

    // Fills `record` with the entries of the raw record starting at line
    // `first`: mark, time, type and number, name and remarks, destination, one
    // entry per object, and the index of the line holding "Zugende". False when
    // the lines run out first.
    static bool SplitRecord(int first, const QList<QStringView> &lines, TRawRecord &record);
    // Appends the train of a record's entries with its objects; returns the
    // line index of the record's last entry, -1 when the train cannot be built.
    int BuildTrain(const TOVMain &main, const QList<QStringView> &entries);
};

// The number that orders track captions: every decimal digit of the caption
// read as one number; 99999 without digits.
qint64 TrackSortNumber(const QString &caption);
