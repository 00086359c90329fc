#pragma once

#include "gridfixture.h"

#include "model/gridselection.h"
#include "grid/move.h"
#include "grid/trackoperations.h"
#include "model/dataset.h"

#include <QSet>

#include <string>

// How many trains and objects the data set and the object clipboard hold.
struct TCensus {
    int Trains = 0;
    int Objects = 0;   // in trains
    int Clipboard = 0; // in the object clipboard
    bool operator==(const TCensus &) const = default;
};

inline void PrintTo(const TCensus &c, std::ostream *os)
{
    *os << "{trains " << c.Trains << ", objects " << c.Objects << ", clipboard " << c.Clipboard << "}";
}

// Every train in exactly one track, every object in exactly one train or
// clipboard, and every grid row refers only to a train of its own track.
inline ::testing::AssertionResult OwnershipHolds(const TOVMain &main)
{
    QSet<const void *> seen;
    const auto claim = [&seen](const void *item, const std::string &what) -> std::string {
        if (seen.contains(item))
            return what + " is held twice";
        seen.insert(item);
        return {};
    };
    const auto objectsOf = [&](const TOVTrain &train, const std::string &where) -> std::string {
        for (const TOVWaggon *object : train.Waggons)
            if (std::string e = claim(object, "an object of " + where); !e.empty())
                return e;
        return {};
    };
    for (const TOVTrack *track : main.DataSet.Tracks()) {
        const std::string name = track->No.toStdString();
        if (std::string e = claim(track, "track " + name); !e.empty())
            return ::testing::AssertionFailure() << e;
        for (const TOVTrain *train : track->Trains) {
            if (std::string e = claim(train, "a train of " + name); !e.empty())
                return ::testing::AssertionFailure() << e;
            if (std::string e = objectsOf(*train, name); !e.empty())
                return ::testing::AssertionFailure() << e;
        }
        if (const TGridModel *grid = TOVDataToGrid::GridOf(*track))
            for (int row = 2; row < grid->RowCount(); ++row)
                if (const TOVTrain *train = grid->Train(0, row); train && track->Trains.IndexOf(train) < 0)
                    return ::testing::AssertionFailure()
                        << "row " << row << " of " << name << " refers to a train the track does not hold";
    }
    for (const TOVTrain *clipboard : {main.WaggonClipboard.get(), main.TextClipboard.get()})
        if (clipboard)
            if (std::string e = objectsOf(*clipboard, "a clipboard"); !e.empty())
                return ::testing::AssertionFailure() << e;
    return ::testing::AssertionSuccess();
}

inline TCensus CensusOf(const TOVMain &main)
{
    TCensus census;
    for (const TOVTrack *track : main.DataSet.Tracks()) {
        census.Trains += track->Trains.Count();
        for (const TOVTrain *train : track->Trains)
            census.Objects += train->Waggons.Count();
    }
    census.Clipboard = main.WaggonClipboard ? main.WaggonClipboard->Waggons.Count() : 0;
    return census;
}

// Ownership holds and the counts are as expected.
#define EXPECT_INTACT(expected)                                                                                        \
    do {                                                                                                               \
        EXPECT_TRUE(OwnershipHolds(*Main));                                                                            \
        EXPECT_EQ(CensusOf(*Main), (expected));                                                                        \
    } while (false)

// A track "Gleis 1" with trains on tabs, the operations and the move engine.
class TOpsFixture : public TGridFixture {
protected:
    TOpsFixture() : Ops(*Presenter), Mover(*Presenter) { Track1 = AddTrack(QStringLiteral("Gleis 1")); }

    TOVTrain *AddTrain(TOVTrack &track, const QString &time, const QStringList &codes, int begin = 7)
    {
        TOVTrain *train = TGridFixture::AddTrain(track);
        train->Time = time;
        train->No = time;
        train->TrainBeginIndex = begin;
        AddObjects(*train, codes);
        return train;
    }
    TOVTrain *AddTrain(const QString &time, const QStringList &codes, int begin = 7)
    {
        return AddTrain(*Track1, time, codes, begin);
    }

    // Builds every tab and activates the tab of `active`.
    void Show(const QString &active = QStringLiteral("Gleis 1"))
    {
        Presenter->BuildAllTabs(Pages, 2);
        Activate(active);
    }
    void Activate(const QString &caption) { Pages.SetActivePage(Pages.IndexOfCaption(caption)); }
    TGridModel *Grid() const { return TOVDataToGrid::ActiveGrid(Pages); }
    TOVTrack *Track(const QString &name) const { return Main->DataSet.TrackByName(name); }

    // The selection of a drag from (colFrom, rowFrom) to (colTo, rowTo), also
    // shown in the active grid.
    TGridSelection Select(int colFrom, int rowFrom, int colTo, int rowTo)
    {
        TGridSelection s;
        s.SelColFrom = colFrom;
        s.SelColTo = colTo;
        s.SelRowFrom = rowFrom;
        s.SelRowTo = rowTo;
        s.SelectedCol = colFrom;
        s.SelectedRow = rowFrom;
        s.RangeSelected = true;
        if (TGridModel *grid = Grid())
            grid->SelectRange(colFrom, rowFrom, colTo, rowTo);
        return s;
    }

    // Codes of a train's objects: "W" + class for wagons, else the code.
    static QStringList Codes(const TOVTrain &train)
    {
        QStringList codes;
        for (const TOVWaggon *object : train.Waggons)
            codes << (object->IsWaggon ? QStringLiteral("W") + object->Type : object->Type);
        return codes;
    }
    static QList<int> Cols(const TOVTrain &train)
    {
        QList<int> cols;
        for (const TOVWaggon *object : train.Waggons)
            cols << object->GridCol;
        return cols;
    }
    static QStringList Times(const TOVTrack &track)
    {
        QStringList times;
        for (const TOVTrain *train : track.Trains)
            times << train->Time;
        return times;
    }
    QStringList Captions() const
    {
        QStringList captions;
        for (int i = 0; i < Pages.PageCount(); ++i)
            captions << Pages.Caption(i);
        return captions;
    }
    // The texts of the boxes shown so far.
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const auto &box : Boxes.Boxes)
            texts << box.Text();
        return texts;
    }

    TOVTrack *Track1 = nullptr;
    TTrackOperations Ops;
    TOVMove Mover;
};

// Readable names for parameterised cases with a Name field.
struct TCaseName {
    template <typename Info>
    std::string operator()(const Info &info) const
    {
        std::string name = info.param.Name;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    }
};
