#include "datasetjson.h"

#include "model/dataset.h"

#include <QJsonArray>

QJsonObject WaggonJson(const TOVWaggon &w)
{
    return QJsonObject{
        {"IsWaggon", w.IsWaggon},
        {"Type", w.Type},
        {"No", w.No},
        {"Length", w.Length},
        {"Symbols", w.Symbols},
        {"SymbolsRegio", w.SymbolsRegio},
        {"DiffDest", w.DiffDest},
        {"From", w.From},
        {"AndOr", w.AndOr},
        {"To", w.To},
        {"Placeholder", w.Placeholder},
        {"UseLimitation", w.UseLimitation},
        {"WaggonAlign", w.WaggonAlign},
        {"DiffWidthIndex", w.DiffWidthIndex},
        {"GridCol", w.GridCol},
        {"GridRow", w.GridRow},
    };
}

QJsonObject TrainJson(const TOVTrain &t)
{
    QJsonArray waggons;
    for (const TOVWaggon *waggon : t.Waggons)
        waggons.append(WaggonJson(*waggon));
    return QJsonObject{
        {"ImportMark", t.ImportMark},
        {"Time", t.Time},
        {"Type", t.Type},
        {"No", t.No},
        {"Type2", t.Type2},
        {"No2", t.No2},
        {"Type3", t.Type3},
        {"No3", t.No3},
        {"Type4", t.Type4},
        {"No4", t.No4},
        {"LH", t.LH},
        {"Name", t.Name},
        {"Anno", t.Anno},
        {"AnnoRawData", t.AnnoRawData},
        {"Dest", t.Dest},
        {"DestVia", QJsonArray::fromStringList(t.DestVia)},
        {"TrainTypeIndex", t.TrainTypeIndex},
        {"TrainBeginIndex", t.TrainBeginIndex},
        {"TrainAlignment", t.TrainAlignment},
        {"SecondDestination", t.SecondDestination},
        {"ThirdFourthDestination", t.ThirdFourthDestination},
        {"GridRow", t.GridRow},
        {"waggons", waggons},
    };
}

QJsonObject TrackJson(const TOVTrack &track)
{
    QJsonArray trains;
    for (const TOVTrain *train : track.Trains)
        trains.append(TrainJson(*train));
    return QJsonObject{
        {"No", track.No},
        {"Row1", track.Row1},
        {"Row2", track.Row2},
        {"Reference", track.Reference},
        {"Annotation", track.Annotation},
        {"trains", trains},
    };
}

QJsonObject DataSetJson(const TOVDataSet &dataSet)
{
    QJsonArray tracks;
    for (const TOVTrack *track : dataSet.Tracks())
        tracks.append(TrackJson(*track));
    return QJsonObject{{"tracks", tracks}};
}

QJsonObject ShowCaseJson(const TOVShowCase &record)
{
    QJsonArray rows;
    for (const TOVShowCaseRows *row : record.Rows)
        rows.append(QJsonObject{
            {"Gleis", row->Gleis},
            {"PaperFormat_Height", row->PaperFormat_Height},
            {"PaperFormat_Width", row->PaperFormat_Width},
            {"ShownPaperFormat_Height", row->ShownPaperFormat_Height},
            {"ShownPaperFormat_Width", row->ShownPaperFormat_Width},
            {"ShowCaseType", row->ShowCaseType},
            {"CountKantorix", row->CountKantorix},
            {"Material", row->Material},
            {"Order", row->Order},
            {"CompleteTrack", row->CompleteTrack},
            {"Language", row->Language},
        });
    return QJsonObject{
        {"StationName", record.StationName},
        {"OrderRangeFrom", record.OrderRangeFrom},
        {"OrderRangeTo", record.OrderRangeTo},
        {"OrderOccasion", record.OrderOccasion},
        {"Specimens", record.Specimens},
        {"ShowCaseCount", record.ShowCaseCount},
        {"PaperFormat_Height", record.PaperFormat_Height},
        {"PaperFormat_Width", record.PaperFormat_Width},
        {"VisiblePaperFormat_Height", record.VisiblePaperFormat_Height},
        {"VisiblePaperFormat_Width", record.VisiblePaperFormat_Width},
        {"rows", rows},
    };
}
