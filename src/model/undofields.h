#pragma once

#include "showcase.h"
#include "track.h"
#include "train.h"
#include "waggon.h"

#include <tuple>

// The fields of the model as the undo history sees them, each named once:
// what a picture of the data set compares and restores (Data), what it only
// carries along (Carried: flags and grid places a command sets while it
// runs), and what belongs to the view or to the structure and is left out
// (Other). Every field of a class is in exactly one list; the history test
// fails when one is missing.
template <class T>
struct TUndoFields;

template <>
struct TUndoFields<TOVWaggon> {
    using W = TOVWaggon;
    static constexpr auto Data =
        std::make_tuple(&W::IsWaggon, &W::No, &W::Type, &W::Length, &W::Symbols, &W::SymbolsRegio, &W::DiffDest,
                        &W::WaggonAlign, &W::LongWidth, &W::ShortWidth, &W::DiffWidthIndex, &W::From, &W::AndOr, &W::To,
                        &W::Placeholder, &W::UseLimitation, &W::Graphic);
    static constexpr auto Carried = std::make_tuple(&W::IsNew, &W::Marked, &W::GridRow, &W::GridCol);
    static constexpr auto Other = std::make_tuple();
};

template <>
struct TUndoFields<TOVTrain> {
    using T = TOVTrain;
    static constexpr auto Data =
        std::make_tuple(&T::ImportMark, &T::Time, &T::Type, &T::TrainTypeIndex, &T::No, &T::Type2, &T::No2, &T::Type3,
                        &T::No3, &T::Type4, &T::No4, &T::LH, &T::Name, &T::Anno, &T::AnnoRawData, &T::Dest, &T::DestVia,
                        &T::TrainBeginIndex, &T::TrainAlignment, &T::SecondDestination, &T::ThirdFourthDestination,
                        &T::LongWaggonWidth, &T::ShortWaggonWidth, &T::ShortSplitterWidth, &T::LongSplitterWidth);
    static constexpr auto Carried = std::make_tuple(&T::GridRow);
    // The objects are compared and copied one by one; the current object is the view's.
    static constexpr auto Other = std::make_tuple(&T::Waggons, &T::CurrentWaggon);
};

template <>
struct TUndoFields<TOVTrack> {
    using T = TOVTrack;
    // The head; a picture keeps it beside the track's trains.
    static constexpr auto Data =
        std::make_tuple(&T::Row1, &T::Row2, &T::No, &T::Annotation, &T::Banner, &T::Reference, &T::Standort);
    static constexpr auto Carried = std::make_tuple();
    // Measured from the trains, the grid's, or the trains themselves.
    static constexpr auto Other = std::make_tuple(&T::MaxAnnoWidth, &T::MaxDestWidth, &T::AnnoWidthMark,
                                                  &T::DestWidthMark, &T::Dirty, &T::Grid, &T::Trains, &T::CurrentTrain);
};

template <>
struct TUndoFields<TOVShowCaseRows> {
    using R = TOVShowCaseRows;
    static constexpr auto Data =
        std::make_tuple(&R::Gleis, &R::PaperFormat_Height, &R::PaperFormat_Width, &R::ShownPaperFormat_Height,
                        &R::ShownPaperFormat_Width, &R::ShowCaseType, &R::CountKantorix, &R::Material, &R::Order,
                        &R::Reprint, &R::PageRow, &R::CompleteTrack, &R::Language);
    static constexpr auto Carried = std::make_tuple();
    static constexpr auto Other = std::make_tuple(&R::Owner);
};

template <>
struct TUndoFields<TOVShowCase> {
    using S = TOVShowCase;
    static constexpr auto Data =
        std::make_tuple(&S::PartNumber, &S::OrderKind, &S::OrderRangeFrom, &S::OrderRangeTo, &S::Specimens,
                        &S::ShowCaseCount, &S::PaperFormat_Height, &S::PaperFormat_Width, &S::VisiblePaperFormat_Height,
                        &S::VisiblePaperFormat_Width, &S::ExtraOrder, &S::StationName, &S::OrderOccasion);
    static constexpr auto Carried = std::make_tuple();
    static constexpr auto Other = std::make_tuple(&S::Rows);
};
