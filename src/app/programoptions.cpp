/*
 * Reads the command line of tavolex into TProgramOptions. ParseProgramOptions registers the
 * options with a QCommandLineParser that reads single-dash words as long options. Every outcome
 * that should end the program becomes a TProgramOptions with Run false, made through Stop. When
 * the parse fails, CommandLineMistake works out from the raw arguments which of three mistakes
 * happened and words it in German. After a good parse, help, version, stray arguments and a
 * missing import file are checked in that order.
 */
#include "programoptions.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace {

// The whole usage text: printed for -h and appended after every usage mistake.
const char *const Help =
    "Verwendung: tavolex [--import DATEI [--screenshot BILD [--popup-cell SPALTE,ZEILE | --edit-cell SPALTE,ZEILE\n"
    "                    | --command BEFEHL] [--press KNOPF]]]\n"
    "\n"
    "  --import DATEI      öffnet das Programm mit dem Rohdaten-Export DATEI importiert\n"
    "  --screenshot BILD   speichert danach ein Bild des Fensters (PNG) und beendet das Programm\n"
    "  --popup-cell SPALTE,ZEILE\n"
    "                      öffnet für das Bild das Kontextmenü dieser Zelle (Zählung ab 0)\n"
    "  --edit-cell SPALTE,ZEILE\n"
    "                      zeigt auf dem Bild den Bearbeitungsdialog dieser Zelle\n"
    "  --command BEFEHL    zeigt auf dem Bild den Dialog, den der Befehl BEFEHL öffnet\n"
    "                      (sein Name in der Befehlstabelle, z.B. SetDestinationOfRange)\n"
    "  --press KNOPF       drückt in diesem Dialog den Knopf KNOPF (sein Objektname);\n"
    "                      das Bild zeigt dann den Dialog, der sich darauf öffnet\n"
    "  -h, --help          diese Hilfe\n"
    "  -v, --version       die Version des Programms\n";

// Leaves every option field empty; only Run, the exit code and the two texts are set.
TProgramOptions Stop(int exitCode, const QString &output, const QString &error)
{
    TProgramOptions options;
    options.Run = false;
    options.ExitCode = exitCode;
    options.Output = output;
    options.Error = error;
    return options;
}

} // namespace

// Tests three cases in order (unknown option, value on an option that takes none, missing value)
// and returns the first that applies.
QString CommandLineMistake(const QCommandLineParser &parser, const QStringList &arguments)
{
    // The options as written: up to "--", which makes the rest arguments.
    QStringList written = arguments.mid(1);
    // With no "--", indexOf gives -1 and mid(0, -1) keeps the whole list, so every argument counts
    // as written.
    written = written.mid(0, written.indexOf(QStringLiteral("--")));
    // Drops "=value" and all leading dashes: "--popup-cell=1,2" gives "popup-cell", and "-h" gives
    // "h".
    const auto nameOf = [](const QString &argument) {
        QString name = argument.section(QLatin1Char('='), 0, 0);
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        return name;
    };
    // Only the first unknown name is reported. It is looked up among the written arguments so that
    // the message shows it with its dashes; the bare name is used when nothing matches.
    if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
        for (const QString &argument : std::as_const(written))
            if (argument.startsWith(QLatin1Char('-')) && nameOf(argument) == unknown.first())
                return QStringLiteral("Unbekannte Option: %1").arg(argument.section(QLatin1Char('='), 0, 0));
        return QStringLiteral("Unbekannte Option: %1").arg(unknown.first());
    }
    // "--flag=value": a known option that took no value although one was written.
    for (const QString &argument : std::as_const(written)) {
        // e.g. "--help=yes": help is a known option that holds no value, so the message names
        // "--help".
        const QString name = nameOf(argument);
        if (argument.startsWith(QLatin1Char('-')) && argument.contains(QLatin1Char('='))
            && parser.optionNames().contains(name) && parser.values(name).isEmpty())
            return QStringLiteral("Die Option %1 hat keinen Wert.").arg(argument.section(QLatin1Char('='), 0, 0));
    }
    // What remains is an option whose value is missing: the last argument.
    return QStringLiteral("Zur Option %1 fehlt der Wert.").arg(arguments.last());
}

TProgramOptions ParseProgramOptions(const QStringList &arguments, const QString &version)
{
    const QString help = QString::fromUtf8(Help);
    QCommandLineParser parser;
    // Makes "-import" mean the same as "--import" instead of a cluster of one-letter flags.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption versionOption(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption importOption(QStringLiteral("import"), QString(), QStringLiteral("DATEI"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"), QString(), QStringLiteral("BILD"));
    const QCommandLineOption popupOption(QStringLiteral("popup-cell"), QString(), QStringLiteral("SPALTE,ZEILE"));
    const QCommandLineOption editOption(QStringLiteral("edit-cell"), QString(), QStringLiteral("SPALTE,ZEILE"));
    const QCommandLineOption commandOption(QStringLiteral("command"), QString(), QStringLiteral("BEFEHL"));
    const QCommandLineOption pressOption(QStringLiteral("press"), QString(), QStringLiteral("KNOPF"));
    parser.addOptions({helpOption, versionOption, importOption, screenshotOption, popupOption, editOption,
                       commandOption, pressOption});

    // Exit code 2, with the mistake and then the help on stderr.
    if (!parser.parse(arguments))
        return Stop(2, QString(), CommandLineMistake(parser, arguments) + QStringLiteral("\n\n") + help);
    // Help wins over version and over every other option given with it.
    if (parser.isSet(helpOption))
        return Stop(0, help, QString());
    if (parser.isSet(versionOption))
        return Stop(0, QStringLiteral("Tavolex %1\n").arg(version), QString());
    // Positional arguments, including those after "--", are refused; only the first one is named.
    if (!parser.positionalArguments().isEmpty())
        return Stop(2, QString(),
                    QStringLiteral("Unerwartetes Argument: %1\n\n").arg(parser.positionalArguments().first()) + help);

    TProgramOptions options;
    // Options that were not given read as empty strings.
    options.ImportFile = parser.value(importOption);
    options.Screenshot = parser.value(screenshotOption);
    options.PopupCell = parser.value(popupOption);
    options.EditCell = parser.value(editOption);
    options.Command = parser.value(commandOption);
    options.Press = parser.value(pressOption);
    // The existence check runs only when --import was given; exit code 1 keeps a missing file
    // apart from usage mistakes.
    if (parser.isSet(importOption) && !QFileInfo::exists(options.ImportFile))
        return Stop(1, QString(), QStringLiteral("Datei nicht gefunden: %1\n").arg(options.ImportFile));
    return options;
}
