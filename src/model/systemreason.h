#pragma once

#include <QString>

class QFileDevice;

// The reasons the system gives for a failed file operation, in German. The C
// library's texts (and so Qt's file errors) follow the environment's language,
// which is English under a plain LANG=C; in the middle of a German message they
// would stand as a foreign half-sentence.

// The German text of an errno value; empty for one without a German text here.
QString GermanErrno(int error);
// The German text of a system reason as Qt gives it (errorString() of a file);
// empty when the text is none of the known reasons: then it is left out.
QString GermanReason(const QString &systemText);
// Why `file` failed, in German, or empty. (TSaveFile gives its reasons in
// German itself.)
QString GermanReason(const QFileDevice &file);
