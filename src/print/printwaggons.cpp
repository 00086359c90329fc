// The wagon drawings of a train row and their destination labels.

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

bool TPrintForm::AdoptGraphics(TReportBand *band)
{
    try {
        for (const TOVTrack *track : Main.DataSet.Tracks()) {
            if (!IsPrintedTrack(track))
                continue;
            for (const TOVTrain *train : track->Trains)
                for (const TOVWaggon *waggon : train->Waggons) {
                    if (!waggon->Graphic)
                        continue;
                    for (const auto &control : waggon->Graphic->Controls()) {
                        control->SetParent(band);
                        AdoptedObjects.append(control.get());
                        RowGraphics.append(control.get());
                    }
                }
        }
        return true;
    } catch (...) {
        return false;
    }
}

std::vector<TPrintForm::TDrawingState> TPrintForm::SaveDrawings() const
{
    std::vector<TDrawingState> states;
    for (const TOVTrack *track : Main.DataSet.Tracks()) {
        if (!IsPrintedTrack(track))
            continue;
        for (const TOVTrain *train : track->Trains)
            for (const TOVWaggon *waggon : train->Waggons)
                if (waggon->Graphic)
                    for (const auto &control : waggon->Graphic->Controls()) {
                        const auto *label = dynamic_cast<const TReportLabel *>(control.get());
                        states.push_back({control.get(), control->Left(), control->Top(), control->Width(),
                                          label ? label->Caption : QString()});
                    }
    }
    return states;
}

void TPrintForm::RestoreDrawings(const std::vector<TDrawingState> &states)
{
    for (const TDrawingState &state : states) {
        state.Control->SetLeft(state.Left);
        state.Control->SetTop(state.Top);
        state.Control->SetWidth(state.Width);
        if (auto *label = dynamic_cast<TReportLabel *>(state.Control))
            label->Caption = state.Caption;
    }
}

bool TPrintForm::ParkTrainGraphics()
{
    // Only what the last row (or the run start) put on the band can be on it,
    // so a row costs the size of its own drawing, not of all drawings.
    for (TReportControl *control : std::as_const(RowGraphics))
        if (control->Parent() == qrTrainSubDetail)
            control->SetParent(qrSpaceBand);
    RowGraphics.clear();
    return true;
}

TMm TPrintForm::TrainStart(const TOVTrain &train) const
{
    TMm x = SplitShort * double(train.TrainBeginIndex - 7);
    if (train.TrainAlignment == 1)
        for (const TOVWaggon *waggon : train.Waggons)
            if (waggon->IsWaggon && waggon->DiffWidthIndex != 0)
                x += waggon->Length == 1 ? SplitShort - SplitShortAlt : SplitLong - SplitLongAlt;
    return x;
}

TMm TPrintForm::ObjectStep(const TOVWaggon &object) const
{
    const bool alt = object.IsWaggon && object.DiffWidthIndex != 0;
    if (object.Length == 1)
        return alt ? SplitShortAlt : SplitShort;
    return alt ? SplitLongAlt : SplitLong;
}

bool TPrintForm::PlaceWaggons(const TOVTrain &train)
{
    // Grid columns are SplitShort wide on the poster, as the section
    // markers count them, whatever the train type's own spacing.
    TMm x = TrainStart(train) + StartLeft;
    QList<TReportLabel *> destinations;
    for (const TOVWaggon *waggon : train.Waggons) {
        if (waggon->Graphic && !Finished)
            for (const auto &control : waggon->Graphic->Controls()) {
                control->SetParent(qrTrainSubDetail);
                control->SetLeft(control->Left() + x);
                control->SetTop(control->Top() + StartTop);
                RowGraphics.append(control.get());
                if (control->Name == TOVGraphicContainer::DestinationName)
                    destinations.append(static_cast<TReportLabel *>(control.get()));
            }
        x += ObjectStep(*waggon);
    }
    FitWaggonDestinations(destinations);
    return true;
}

// A wagon's destination stands over its wagon and keeps a clear gap to the
// next one. One that does not fit there moves to a second line just above,
// when that line is free at its place; otherwise it is shortened at a word
// boundary and marked with an ellipsis.
void TPrintForm::FitWaggonDestinations(const QList<TReportLabel *> &labels)
{
    const TReport &r = qrMainReport;
    const double usable = (r.PageWidth - r.MarginLeft - r.MarginRight).Value();
    auto leftOf = [&](qsizetype i) { return i < labels.size() ? labels[i]->Left().Value() : usable; };
    double secondLineEnd = -1e9; // where the second line is taken up to
    for (qsizetype i = 0; i < labels.size(); ++i) {
        TReportLabel *label = labels[i];
        const double left = label->Left().Value();
        const double width = TextWidth(label->Caption, label->Font).Value();
        const double room = std::min(label->Width().Value(), leftOf(i + 1) - left - WaggonDestinationGap);
        if (width <= room) {
            label->SetWidth(TMm(std::max(0.0, room)));
            continue;
        }
        const double upperRoom =
            std::min(label->Width().Value(), leftOf(i + 2) - left - WaggonDestinationGap);
        // Raised, the text must not touch the wagons' other texts.
        const TMm raisedTop = label->Top() - LineHeight(label->Font);
        const QRectF raised =
            LineInk(label->Caption, label->Font).translated(left, raisedTop.Value());
        bool clear = true;
        for (const TReportControl *control : std::as_const(RowGraphics)) {
            const auto *text = dynamic_cast<const TReportLabel *>(control);
            if (!text || control->Name == TOVGraphicContainer::DestinationName)
                continue;
            if (LineInk(text->Caption, text->Font)
                    .translated(text->Left().Value(), text->Top().Value())
                    .intersects(raised.adjusted(-0.3, -0.3, 0.3, 0.3)))
                clear = false;
        }
        if (clear && secondLineEnd <= left && width <= upperRoom) {
            label->SetTop(raisedTop);
            label->SetWidth(TMm(upperRoom));
            secondLineEnd = left + width + WaggonDestinationGap;
            continue;
        }
        label->SetWidth(TMm(std::max(0.0, room)));
        label->Caption = ShortenedMm(label->Caption, label->Font, room);
    }
}
