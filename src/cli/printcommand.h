#pragma once

#include <QStringList>

class TOVMain;

// tavolex-cli print FILE (--track NAME | --all) --pdf OUT.pdf [--display-list OUT.json]
int RunPrintCommand(TOVMain &main, const QStringList &arguments);
