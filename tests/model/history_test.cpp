#include "model/dataset.h"
#include "model/history.h"
#include "model/undofields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <tuple>
#include <vector>

namespace {

struct TFieldPlace {
    std::size_t Offset, Size, Align;
};

// Where each listed field lies in an object of T.
template <class T, class... Lists>
std::vector<TFieldPlace> Places(const T &object, const Lists &...lists)
{
    std::vector<TFieldPlace> places;
    const auto *base = reinterpret_cast<const char *>(&object);
    auto add = [&](auto field) {
        using V = std::remove_cvref_t<decltype(object.*field)>;
        places.push_back({std::size_t(reinterpret_cast<const char *>(&(object.*field)) - base), sizeof(V), alignof(V)});
    };
    (std::apply([&](auto... field) { (add(field), ...); }, lists), ...);
    std::sort(places.begin(), places.end(),
              [](const TFieldPlace &a, const TFieldPlace &b) { return a.Offset < b.Offset; });
    return places;
}

std::size_t AlignUp(std::size_t at, std::size_t align)
{
    return (at + align - 1) / align * align;
}

// The listed fields fill the object with nothing but the padding the compiler
// puts between them: a field that is in no list leaves a gap or makes the
// object larger.
template <class T>
void ExpectListsCoverEveryField(const char *name)
{
    const T object;
    using F = TUndoFields<T>;
    const std::vector<TFieldPlace> places = Places(object, F::Data, F::Carried, F::Other);
    std::size_t end = 0;
    for (const TFieldPlace &place : places) {
        EXPECT_EQ(place.Offset, AlignUp(end, place.Align)) << name << ": a field lies before offset " << place.Offset;
        end = place.Offset + place.Size;
    }
    EXPECT_EQ(sizeof(T), AlignUp(end, alignof(T))) << name << ": a field after the last listed one";
}

TEST(UndoFields, EveryFieldOfTheModelIsListed)
{
    ExpectListsCoverEveryField<TOVWaggon>("TOVWaggon");
    ExpectListsCoverEveryField<TOVTrain>("TOVTrain");
    ExpectListsCoverEveryField<TOVTrack>("TOVTrack");
    ExpectListsCoverEveryField<TOVShowCaseRows>("TOVShowCaseRows");
    ExpectListsCoverEveryField<TOVShowCase>("TOVShowCase");
}

void Change(QString &v)
{
    v += QLatin1Char('x');
}
void Change(QStringList &v)
{
    v.append(QStringLiteral("x"));
}
void Change(int &v)
{
    ++v;
}
void Change(double &v)
{
    v += 1.5;
}
void Change(bool &v)
{
    v = !v;
}
template <class P>
void Change(P *&v)
{
    static char somewhere;
    v = v ? nullptr : reinterpret_cast<P *>(&somewhere);
}

// A data set of one track with one train of one object, and a showcase
// order of one row.
class UndoFieldsHistory : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto track = std::make_unique<TOVTrack>();
        track->No = QStringLiteral("Gleis 1");
        auto train = std::make_unique<TOVTrain>();
        train->No = QStringLiteral("571");
        train->Waggons.Append(std::make_unique<TOVWaggon>(train.get()));
        track->Trains.Append(std::move(train));
        Track = DataSet.AddTrack(std::move(track));
        DataSet.ShowCase = std::make_unique<TOVShowCase>();
        DataSet.ShowCase->AddRow({});
        History.Restart(true);
    }

    // Changes one field of `object` as a command; the step must be kept and
    // its undo must bring the value back, its redo the change.
    template <class T, class Fields>
    void ExpectEachFieldUndone(T &object, const Fields &fields, const char *name)
    {
        int index = 0;
        std::apply([&](auto... field) { (Check(object, field, name, index++), ...); }, fields);
    }

    template <class T, class Field>
    void Check(T &object, Field field, const char *name, int index)
    {
        SCOPED_TRACE(::testing::Message() << name << " data field " << index);
        // The undo and redo of the field before may have put another object in its place.
        T &current = Live(object);
        const auto before = current.*field;
        History.Begin(QStringLiteral("Ändern"), {});
        Change(current.*field);
        const auto after = current.*field;
        ASSERT_TRUE(History.End({})) << "the change kept no step";
        ASSERT_TRUE(History.Undo().Done);
        EXPECT_TRUE(Live(object).*field == before);
        ASSERT_TRUE(History.Redo().Done);
        EXPECT_TRUE(Live(object).*field == after);
    }

    // Undo puts back trains and orders as other objects: the one now in the data set.
    TOVWaggon &Live(const TOVWaggon &) { return *Track->Trains[0]->Waggons[0]; }
    TOVTrain &Live(const TOVTrain &) { return *Track->Trains[0]; }
    TOVTrack &Live(const TOVTrack &) { return *Track; }
    TOVShowCaseRows &Live(const TOVShowCaseRows &) { return *DataSet.ShowCase->Rows[0]; }
    TOVShowCase &Live(const TOVShowCase &) { return *DataSet.ShowCase; }

    TOVDataSet DataSet;
    TUndoHistory History{DataSet};
    TOVTrack *Track = nullptr;
};

TEST_F(UndoFieldsHistory, EveryDataFieldIsUndoneAndRedone)
{
    ExpectEachFieldUndone(*Track->Trains[0]->Waggons[0], TUndoFields<TOVWaggon>::Data, "TOVWaggon");
    ExpectEachFieldUndone(*Track->Trains[0], TUndoFields<TOVTrain>::Data, "TOVTrain");
    ExpectEachFieldUndone(*Track, TUndoFields<TOVTrack>::Data, "TOVTrack");
    ExpectEachFieldUndone(*DataSet.ShowCase->Rows[0], TUndoFields<TOVShowCaseRows>::Data, "TOVShowCaseRows");
    ExpectEachFieldUndone(*DataSet.ShowCase, TUndoFields<TOVShowCase>::Data, "TOVShowCase");
}

TEST_F(UndoFieldsHistory, CarriedFieldsMakeNoStep)
{
    TOVWaggon &object = *Track->Trains[0]->Waggons[0];
    TOVTrain &train = *Track->Trains[0];
    History.Begin(QStringLiteral("Markieren"), {});
    std::apply([&](auto... field) { (Change(object.*field), ...); }, TUndoFields<TOVWaggon>::Carried);
    std::apply([&](auto... field) { (Change(train.*field), ...); }, TUndoFields<TOVTrain>::Carried);
    EXPECT_FALSE(History.End({}));
    EXPECT_FALSE(History.CanUndo());
}

} // namespace
