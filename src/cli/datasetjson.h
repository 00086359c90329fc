#pragma once

class TJsonWriter;
class TOVShowCase;
class TOVDataSet;
class TOVTrack;
class TOVTrain;
class TOVWaggon;

// The data set as JSON, field by field with the model's names: texts as
// strings, numbers as numbers, flags as booleans. Tracks in data-set order,
// the train store included. Each writes one object; DataSet writes the
// document's fields "showcase" (when there is one) and "tracks".
void WriteDataSetJson(TJsonWriter &json, const TOVDataSet &dataSet);
void WriteTrackJson(TJsonWriter &json, const TOVTrack &track);
void WriteTrainJson(TJsonWriter &json, const TOVTrain &train);
void WriteWaggonJson(TJsonWriter &json, const TOVWaggon &waggon);
void WriteShowCaseJson(TJsonWriter &json, const TOVShowCase &record);
