#pragma once

#include <QString>

class TOVMain;

// Builds TrainTypes from section "TRAINTYPES": the entries in reverse file
// order, each with its file position as Index. False when a width in
// "AlternateTrainDisplay" is not a number (the start-up reading then stops).
bool LoadTrainTypes(TOVMain &main);
