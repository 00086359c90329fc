#pragma once

#include "model/track.h"

#include <QString>
#include <QStringList>

class TOVTrain;

// What the remarks dialog edits of a train: its name and up to five remark
// lines, with the imported timetable's remark text for reference.
struct TRemarksFields {
    static constexpr int EntryCount = 5;

    QString Name;
    QStringList Entries = QStringList(EntryCount); // always five, empty ones included
    QStringList RawData;

    // Lines of Anno beyond the fifth are dropped; entries lose leading blanks.
    static TRemarksFields Load(const TOVTrain &train);
    // Name as typed; the entries become Anno, trimmed by the train's rules
    // (empty lines dropped, at most four lines beside a name).
    void Store(TOVTrain &train) const;

    // The block as the poster prints it: the name, then the filled entries.
    QStringList PreviewLines() const;
    // The poster prints a block of more than four lines smaller.
    static int FontSize(int previewLines) { return previewLines > 4 ? 12 : 14; }
    // The widest preview line in the font the poster prints the block with.
    int WidestPreviewLine(const TTextWidthFn &widthOf) const;
    // A name and a fifth line exclude each other.
    bool Entry5Allowed() const { return Name.isEmpty(); }
    bool NameAllowed() const { return Entries.value(EntryCount - 1).isEmpty(); }
};
