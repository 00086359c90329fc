// The scale of the platform drawing: the formations of the printed tracks
// fill the row instead of the grid columns of the longest train a track
// could hold.

#include "printform.h"

#include "model/dataset.h"
#include "model/ovmain.h"

#include <algorithm>
#include <cmath>

namespace {

// Room kept between the longest formation and the row's right edge, and
// below the drawings of a row (mm).
constexpr double FormationRightGap = 3.0;
constexpr double FormationBottomGap = 1.0;

// The lowest point a drawing's control reaches; auto-sized labels count
// their line.
double BottomOf(const TReportControl &control)
{
    double height = control.Height().Value();
    if (const auto *label = dynamic_cast<const TReportLabel *>(&control))
        height = std::max(height, LineHeight(label->Font).Value());
    return control.Top().Value() + height;
}

void ScaleControl(TReportControl &control, double f)
{
    control.SetBounds(TMm(control.Left().Value() * f), TMm(control.Top().Value() * f),
                      TMm(control.Width().Value() * f),
                      TMm(control.Height().Value() * f));
    if (auto *label = dynamic_cast<TReportLabel *>(&control))
        label->Font.PointSize *= f;
    else if (auto *shape = dynamic_cast<TReportShape *>(&control))
        shape->PenWidth = std::max(1, int(std::lround(shape->PenWidth * f)));
}

} // namespace

void TPrintForm::ReadSplitters()
{
    SplitShort = TMm(ReportSetting(QStringLiteral("TRAINSPLITTER_SHORT")) * Formation);
    SplitLong = TMm(ReportSetting(QStringLiteral("TRAINSPLITTER_LONG")) * Formation);
    SplitShortAlt = TMm(ReportSetting(QStringLiteral("TRAINSPLITTER_SHORT_1")) * Formation);
    SplitLongAlt = TMm(ReportSetting(QStringLiteral("TRAINSPLITTER_LONG_1")) * Formation);
    StartLeft = TMm(ReportSetting(QStringLiteral("POSITION_StartTrain_LEFT")));
    StartTop = TMm(ReportSetting(QStringLiteral("POSITION_StartTrain_TOP")));
}

TMm TPrintForm::LongestFormationEnd() const
{
    double longest = 0;
    for (const TOVTrack *track : Main.DataSet.Tracks()) {
        if (!IsPrintedTrack(track))
            continue;
        for (const TOVTrain *train : track->Trains) {
            if (train->Waggons.Count() == 0)
                continue;
            TMm x = TrainStart(*train);
            for (const TOVWaggon *object : train->Waggons)
                x += ObjectStep(*object);
            longest = std::max(longest, x.Value());
        }
    }
    return TMm(longest) + StartLeft;
}

double TPrintForm::FitFormation(double maxPercent)
{
    Formation = 1;
    ReadSplitters();
    const double longest = (LongestFormationEnd() - StartLeft).Value();
    const double room = QRShape3->Left().Value() - FormationRightGap - StartLeft.Value();
    if (!(longest > 0) || !(room > 0) || !(maxPercent > 0))
        return Formation;
    const double f = std::min(maxPercent / 100, room / longest);
    double bottom = 0;
    for (const TOVTrack *track : Main.DataSet.Tracks()) {
        if (!IsPrintedTrack(track))
            continue;
        for (const TOVTrain *train : track->Trains)
            for (const TOVWaggon *object : train->Waggons)
                if (object->Graphic)
                    for (const auto &control : object->Graphic->Controls()) {
                        ScaleControl(*control, f);
                        bottom = std::max(bottom, BottomOf(*control));
                    }
    }
    Formation = f;
    ReadSplitters();
    // The row grows with drawings that no longer fit its design height; the
    // time box and the row's right line grow with it.
    const TMm needed(StartTop.Value() + bottom + FormationBottomGap);
    if (needed > BaseRowHeight) {
        BaseRowHeight = needed;
        SetRowHeight(needed);
    }
    return Formation;
}
