#include "savefile.h"

bool TSaveFile::CommitWhole()
{
    // Without the commit, the temporary file goes with this object.
    if (!flush() || error() != QFileDevice::NoError)
        return false;
    return commit();
}

qint64 TSaveFile::writeData(const char *data, qint64 len)
{
    qint64 done = 0;
    while (done < len) {
        const qint64 written = QSaveFile::writeData(data + done, len - done);
        if (written <= 0)
            return done > 0 ? done : -1;
        done += written;
    }
    return done;
}
