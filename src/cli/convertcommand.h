#pragma once

#include <QStringList>

class TOVMain;
class TStartup;

// "convert IN OUT.xml": reads a raw export or a transfer file (by content)
// and writes it as a transfer file with "tavoform.xsd" beside it. Returns the
// exit code: 0 when written, 1 with the German message on stderr otherwise.
int RunConvertCommand(TOVMain &main, TStartup &startup, const QStringList &arguments);
