#include "savefile.h"

#include <QSaveFile>

bool CommitWhole(QSaveFile &file)
{
    // Without the commit, the temporary file goes with `file`.
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return false;
    return file.commit();
}
