#pragma once

#include <QJsonObject>

class TOVShowCase;
class TOVDataSet;
class TOVTrack;
class TOVTrain;
class TOVWaggon;

// The data set as JSON, field by field with the model's names: texts as
// strings, numbers as numbers, flags as booleans. Tracks in data-set order,
// the train store included.
QJsonObject DataSetJson(const TOVDataSet &dataSet);
QJsonObject TrackJson(const TOVTrack &track);
QJsonObject TrainJson(const TOVTrain &train);
QJsonObject WaggonJson(const TOVWaggon &waggon);
QJsonObject ShowCaseJson(const TOVShowCase &record);
