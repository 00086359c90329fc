#include "showcasecommand.h"

#include "clioptions.h"
#include "model/dialogs.h"
#include "model/ovmain.h"
#include "showcase/showcaseexport.h"
#include "transfer/xmldata.h"

#include <cstdio>

int RunShowcaseCommand(TOVMain &main, const QStringList &arguments)
{
    QStringList args = arguments;
    QString out;
    if (!TakeOption(args, QStringLiteral("--html"), &out) || out.isEmpty() || args.size() != 1) {
        std::fputs("Verwendung: tavolex-cli showcase DATEI --html AUS.html\n", stderr);
        return 2;
    }
    if (!LoadDataSetFile(main, args.first()))
        return 1;
    if (!main.DataSet.ShowCase) {
        Dialogs().Error({QStringLiteral("Die Datei enthält keine Vitrinenangabe.")});
        return 1;
    }
    return ShowcaseExport::Export(*main.DataSet.ShowCase, out) ? 0 : 1;
}
