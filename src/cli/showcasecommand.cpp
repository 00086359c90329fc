/*
 * Runs the "showcase" command: it loads a data file and writes the HTML order request of its
 * showcase order; a missing --html, an unreadable file or a file without an order give exit code
 * 1.
 */
#include "showcasecommand.h"

#include "commandline.h"
#include "model/dialogs.h"
#include "model/ovmain.h"
#include "showcase/showcaseexport.h"
#include "transfer/xmldata.h"

namespace {

int RunShowcase(const TCliContext &context, const TCommandLine &line)
{
    TOVMain &main = context.Main;
    const QString out = line.Value(QStringLiteral("html"));
    // Checked before loading, so a missing output path costs no file reading.
    if (out.isEmpty())
        return line.UsageError(QStringLiteral("Die Option --html fehlt."));
    if (!LoadDataSetFile(main, line.Arguments().first()))
        return 1;
    // Reported through the dialogs, which on the command line means one line on stderr.
    if (!main.DataSet.ShowCase) {
        Dialogs().Error({QStringLiteral("Die Datei enthält keine Vitrinenangabe.")});
        return 1;
    }
    // The export's own success decides the exit code.
    return ShowcaseExport::Export(*main.DataSet.ShowCase, out) ? 0 : 1;
}

} // namespace

const TCliCommand &ShowcaseCommand()
{
    // Built once on first call; the only option is the output path.
    static const TCliCommand command{
        QStringLiteral("showcase"),
        {QStringLiteral("DATEI --html AUS.html")},
        QStringLiteral("schreibt die Vitrinen-Bestellanforderung der Vitrinenangabe der\n"
                       "Transferdatei DATEI als HTML nach AUS.html"),
        {QStringLiteral("DATEI")},
        {QCommandLineOption(QStringLiteral("html"), QStringLiteral("die HTML-Datei, die geschrieben wird"),
                            QStringLiteral("AUS.html"))},
        {},
        RunShowcase};
    return command;
}
