#pragma once

#include <QtGlobal>

// Whether a process with this id runs now (also one of another user). Files
// and folders named after the process that made them are left alone while it
// runs; an id the system gave again to another process keeps them too, which
// errs on the side of keeping.
bool ProcessAlive(qint64 pid);
