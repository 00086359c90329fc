#pragma once

#include <QString>

// The train-number texts of one train as files before version 1.3.4.2 kept
// them: up to three coupled trains in Type, No and LH, and the four slots
// (Type/No to Type4/No4) that hold them now.
struct TTrainNumbers {
    QString Type, No, LH;
    QString Type2, No2, Type3, No3, Type4, No4;
};

// Moves the coupled trains of Type, No and LH into the four slots. LH keeps
// its text. A train of No lands in the first slot when Type held none, so
// "RE 2003" in No alone gives Type "RE", No "2003" and nothing twice.
void ConvertLegacyTrainNumbers(TTrainNumbers &numbers);
