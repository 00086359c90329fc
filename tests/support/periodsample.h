#pragma once

#include <QByteArray>
#include <QString>

// The next period of the station sample (examples/karlsruhe-hbf.csv): IC 2013
// runs to Lindau-Reutin, the remark of EC 9 names the first class, ICE 571
// leaves at 06.01 instead of 05.58, and TGV 9577 becomes TGV 9579 (one train
// gone, one new).
inline QByteArray NextPeriodOfSample(QByteArray sample)
{
    sample.replace("Oberstdorf|MOF", "Lindau-Reutin|MLIR");
    sample.replace("ab Basel SBB nur 2. Kl", "ab Basel SBB nur 1. Kl");
    sample.replace("'05.58'", "'06.01'");
    sample.replace("TGV\r\n9577\r\n", "TGV\r\n9579\r\n");
    return sample;
}
