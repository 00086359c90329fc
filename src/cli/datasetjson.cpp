/*
 * Writes the data set model as JSON through TJsonWriter: an optional showcase record, then tracks
 * holding trains, which hold waggons. Each function writes one complete object, except
 * WriteDataSetJson, which writes key and array pairs into an object the caller has already opened.
 * Child lists are arrays under lowercase keys, in the order they are stored. Lowercase letters
 * sort after uppercase bytes, so these arrays come after the scalar fields.
 */
#include "datasetjson.h"

#include "jsonwriter.h"

#include "model/dataset.h"

// Fields go in the byte order of their names, as a QJsonObject keeps them.

void WriteWaggonJson(TJsonWriter &json, const TOVWaggon &w)
{
    json.BeginObject();
    json.Field("AndOr", w.AndOr);
    json.Field("DiffDest", w.DiffDest);
    json.Field("DiffWidthIndex", w.DiffWidthIndex);
    json.Field("From", w.From);
    json.Field("GridCol", w.GridCol);
    json.Field("GridRow", w.GridRow);
    json.Field("IsWaggon", w.IsWaggon);
    json.Field("Length", w.Length);
    json.Field("No", w.No);
    json.Field("Placeholder", w.Placeholder);
    json.Field("Symbols", w.Symbols);
    json.Field("SymbolsRegio", w.SymbolsRegio);
    json.Field("To", w.To);
    json.Field("Type", w.Type);
    json.Field("UseLimitation", w.UseLimitation);
    json.Field("WaggonAlign", w.WaggonAlign);
    json.EndObject();
}

void WriteTrainJson(TJsonWriter &json, const TOVTrain &t)
{
    json.BeginObject();
    json.Field("Anno", t.Anno);
    json.Field("AnnoRawData", t.AnnoRawData);
    json.Field("Dest", t.Dest);
    // "DestVia" sorts right after "Dest" because a prefix comes before any longer name.
    json.Key("DestVia");
    json.BeginArray();
    for (const QString &station : t.DestVia)
        json.Value(station);
    json.EndArray();
    json.Field("GridRow", t.GridRow);
    json.Field("ImportMark", t.ImportMark);
    json.Field("LH", t.LH);
    json.Field("Name", t.Name);
    json.Field("No", t.No);
    json.Field("No2", t.No2);
    json.Field("No3", t.No3);
    json.Field("No4", t.No4);
    json.Field("SecondDestination", t.SecondDestination);
    json.Field("ThirdFourthDestination", t.ThirdFourthDestination);
    json.Field("Time", t.Time);
    json.Field("TrainAlignment", t.TrainAlignment);
    json.Field("TrainBeginIndex", t.TrainBeginIndex);
    json.Field("TrainTypeIndex", t.TrainTypeIndex);
    json.Field("Type", t.Type);
    json.Field("Type2", t.Type2);
    json.Field("Type3", t.Type3);
    json.Field("Type4", t.Type4);
    // "waggons" comes after "Type4" because 'w' sorts after 'T' in byte order.
    json.Key("waggons");
    json.BeginArray();
    for (const TOVWaggon *waggon : t.Waggons)
        WriteWaggonJson(json, *waggon);
    json.EndArray();
    json.EndObject();
}

void WriteTrackJson(TJsonWriter &json, const TOVTrack &track)
{
    json.BeginObject();
    json.Field("Annotation", track.Annotation);
    json.Field("No", track.No);
    json.Field("Reference", track.Reference);
    json.Field("Row1", track.Row1);
    json.Field("Row2", track.Row2);
    json.Key("trains");
    json.BeginArray();
    for (const TOVTrain *train : track.Trains)
        WriteTrainJson(json, *train);
    json.EndArray();
    json.EndObject();
}

// Opens no object of its own; the caller must have opened one. Without a showcase the "showcase"
// key is left out entirely rather than written as null, and it sorts before "tracks".
void WriteDataSetJson(TJsonWriter &json, const TOVDataSet &dataSet)
{
    if (dataSet.ShowCase) {
        json.Key("showcase");
        WriteShowCaseJson(json, *dataSet.ShowCase);
    }
    json.Key("tracks");
    json.BeginArray();
    // Tracks are written in the order Tracks() returns them, each with its nested trains and
    // waggons.
    for (const TOVTrack *track : dataSet.Tracks())
        WriteTrackJson(json, *track);
    json.EndArray();
}

void WriteShowCaseJson(TJsonWriter &json, const TOVShowCase &record)
{
    json.BeginObject();
    json.Field("OrderOccasion", record.OrderOccasion);
    json.Field("OrderRangeFrom", record.OrderRangeFrom);
    json.Field("OrderRangeTo", record.OrderRangeTo);
    json.Field("PaperFormat_Height", record.PaperFormat_Height);
    json.Field("PaperFormat_Width", record.PaperFormat_Width);
    json.Field("ShowCaseCount", record.ShowCaseCount);
    json.Field("Specimens", record.Specimens);
    json.Field("StationName", record.StationName);
    json.Field("VisiblePaperFormat_Height", record.VisiblePaperFormat_Height);
    json.Field("VisiblePaperFormat_Width", record.VisiblePaperFormat_Width);
    // Each showcase row is written inline as an object with its eleven fields in name order.
    json.Key("rows");
    json.BeginArray();
    for (const TOVShowCaseRows *row : record.Rows) {
        json.BeginObject();
        json.Field("CompleteTrack", row->CompleteTrack);
        json.Field("CountKantorix", row->CountKantorix);
        json.Field("Gleis", row->Gleis);
        json.Field("Language", row->Language);
        json.Field("Material", row->Material);
        json.Field("Order", row->Order);
        json.Field("PaperFormat_Height", row->PaperFormat_Height);
        json.Field("PaperFormat_Width", row->PaperFormat_Width);
        json.Field("ShowCaseType", row->ShowCaseType);
        json.Field("ShownPaperFormat_Height", row->ShownPaperFormat_Height);
        json.Field("ShownPaperFormat_Width", row->ShownPaperFormat_Width);
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}
