#pragma once

#include "ownedlist.h"
#include "waggon.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The four poster widths a train takes from its train type.
struct TTrainWidths {
    double LongWaggon = 0;
    double ShortWaggon = 0;
    double ShortSplitter = 0;
    double LongSplitter = 0;
};

// One train with its head data and its objects in display order.
class TOVTrain {
public:
    TOVTrain();
    // The transfer-file reader's constructor; adopts `waggons`. A
    // `trainBeginIndex` of -1 becomes 7.
    struct TStored {
        QString Time, Type, No, Type2, No2, Type3, No3, Type4, No4, LH, Name, Anno, AnnoRawData, Dest;
        QStringList DestVia;
        int TrainTypeIndex = 0;
        int TrainBeginIndex = 7;
        int TrainAlignment = -1;
        bool SecondDestination = false;
        bool ThirdFourthDestination = false;
    };
    TOVTrain(const TStored &stored, TOwnedList<TOVWaggon> waggons, const TTrainWidths &widths);

    // A copy of the head of `source` without its objects, for the text clipboard.
    static std::unique_ptr<TOVTrain> CopyHead(const TOVTrain &source);
    // A full copy with clones of every object for copying a train to another
    // track. The copy starts in column 7 with the left end relevant, wherever
    // this train was aligned.
    std::unique_ptr<TOVTrain> CopyWhole() const;

    QString ImportMark;
    QString Time;
    QString Type;
    int TrainTypeIndex = 0;
    QString No;
    QString Type2, No2, Type3, No3, Type4, No4;
    QString LH;
    QString Name;
    QString Anno;
    QString AnnoRawData;
    QString Dest;
    QStringList DestVia;
    int GridRow = 0;
    int TrainBeginIndex = 7;
    int TrainAlignment = -1;
    bool SecondDestination = false;
    bool ThirdFourthDestination = false;
    double LongWaggonWidth = 0;
    double ShortWaggonWidth = 0;
    double ShortSplitterWidth = 0;
    double LongSplitterWidth = 0;
    TOwnedList<TOVWaggon> Waggons;
    TOVWaggon *CurrentWaggon = nullptr; // not owned

    // The raw import's setter for all head fields.
    bool SetAll(const QString &importMark, const QString &time, const QString &type, int trainTypeIndex,
                const QString &no, const QString &type2, const QString &no2, const QString &type3, const QString &no3,
                const QString &type4, const QString &no4, const QString &lh, const QString &name, const QString &anno,
                const QString &annoRawData, const QString &dest, const QStringList &destVia,
                const TTrainWidths &widths);
    void SetWidths(const TTrainWidths &widths);
    TTrainWidths Widths() const;

    void SetTime(const QString &value) { Time = value; }
    void SetType(const QString &value) { Type = value; }
    void SetNo(const QString &value) { No = value; }
    void SetType2(const QString &value) { Type2 = value; }
    void SetNo2(const QString &value) { No2 = value; }
    void SetType3(const QString &value) { Type3 = value; }
    void SetNo3(const QString &value) { No3 = value; }
    void SetType4(const QString &value) { Type4 = value; }
    void SetNo4(const QString &value) { No4 = value; }
    void SetName(const QString &value) { Name = value; }
    void SetAnno(const QString &value) { Anno = value; }
    void SetAnnoRawData(const QString &value) { AnnoRawData = value; }
    void SetDest(const QString &value) { Dest = value; }

    // The object whose first cell is in `column`, or none (also for the second
    // cell of a long object).
    TOVWaggon *WaggonAtColumn(int column) const;
    // Drops empty remark lines, keeps at most four when the train has a name,
    // trims each line and ends each with a line feed.
    void TrimAnno();
    // The remark lines (without the final empty piece after the last line feed).
    QStringList AnnoLines() const;
    // Appends one object per raw entry from index 5 to the second-to-last.
    void BuildObjects(const QList<QStringView> &entries);
};
