/*
 * Holds the program's command table and the top-level dispatch. RunCli parses the global options
 * up to the command name and gives the rest to that command's TCommandLine. Only after that does
 * it read the configuration, run the startup and call the command's Run with the resulting
 * context. CliNeedsGui uses the same global parser to decide whether the named command needs
 * fonts. The config command is defined here as well: it reports the settings as read at startup,
 * as indented JSON or as a short text summary. The program help is built from the same Commands
 * list the dispatcher searches.
 */
#include "clicommands.h"

#include "config/pictofont.h"
#include "commandline.h"

#include "config/configuration.h"
#include "config/pictofont.h"
#include "app/programoptions.h"
#include "app/startup.h"
#include "batchcommand.h"
#include "cellscommand.h"
#include "convertcommand.h"
#include "diffcommand.h"
#include "dumpcommand.h"
#include "mergecommand.h"
#include "model/inifile.h"
#include "printcommand.h"
#include "showcasecommand.h"
#include "model/ovmain.h"
#include "validatecommand.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

// Writes the bytes to stdout unchanged, adding no newline.
void Print(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

// Keys come out sorted when the QJsonObject is serialised. Here "ok" is the startup result passed
// in, not a check made in this function.
QJsonObject ConfigurationJson(const TOVMain &main, bool ok)
{
    const TSettings &s = main.Settings;
    QJsonObject folders{{"Rawdatapath", s.Rawdatapath},
                        {"Importpath", s.Importpath},
                        {"Exportpath", s.Exportpath},
                        {"DSpath", s.DSpath},
                        {"Picturepath", s.Picturepath}};
    QJsonObject eps{{"PostScriptPath", s.PostScriptPath},
                    {"GhostScriptPath", s.GhostScriptPath},
                    {"PostScriptPrinterName", s.PostScriptPrinterName},
                    {"OutputPath", s.OutputPath},
                    {"PDFPath", s.PDFPath},
                    {"EPS_TOP", s.EPS_TOP},
                    {"EPS_LEFT", s.EPS_LEFT},
                    {"EPS_SCALE1", s.EPS_SCALE1},
                    {"EPS_SCALE2", s.EPS_SCALE2},
                    {"PDFOUT", s.PDFOUT},
                    {"GhostscriptTimeout", s.GhostscriptTimeout},
                    {"EpsMaxSize", s.EpsMaxSize},
                    {"GhostscriptMemory", s.GhostscriptMemory},
                    {"GhostscriptFileSize", s.GhostscriptFileSize},
                    {"GhostscriptCpu", s.GhostscriptCpu}};
    // Each key in the kind it is read as; a key the reading did not reach
    // shows its initial value ("" or 0).
    QJsonObject report;
    // Both integer kinds are reported as JSON numbers, so the output does not show whether the key
    // is stored as text or as an integer.
    for (const TSettingKey &key : ReportSettingKeys()) {
        switch (key.Kind) {
        case TSettingKind::Text: report[key.Key] = s.Text(key.Key); break;
        case TSettingKind::IntegerAsText:
        case TSettingKind::IntegerAsInteger: report[key.Key] = s.Integer(key.Key); break;
        case TSettingKind::Real: report[key.Key] = s.Real(key.Key); break;
        }
    }
    // Any key in the full list that the kind-aware loop did not fill is reported as a real.
    for (const QString &key : AllReportSettingKeys())
        if (!report.contains(key))
            report[key] = s.Real(key); // the legend corrections
    QJsonObject colors;
    for (const TColorKey &color : ColorKeys()) {
        // Colour keys with ValueNo 2 get no entry of their own. A two-colour key is written once,
        // as the array [first colour, second colour].
        if (color.ValueNo == 2)
            continue;
        if (IsTwoColorKey(color.Key))
            colors[color.Key] = QJsonArray{ColorName(s.Color(color.Key)), ColorName(s.SecondColor(color.Key))};
        else
            colors[color.Key] = ColorName(s.Color(color.Key));
    }
    QJsonArray priorities;
    for (const TPictoPrio &p : main.SymbolPriorities)
        priorities.append(QJsonObject{{"Letter", QString(p.Letter)}, {"Priority", p.Priority}});
    QJsonArray types;
    for (const TTrainType &t : main.TrainTypes)
        types.append(QJsonObject{{"Index", t.Index},
                                 {"Name", t.Name},
                                 {"LongName", t.LongName},
                                 {"LongWidth", t.LongWidth},
                                 {"ShortWidth", t.ShortWidth},
                                 {"ShortSplitter", t.ShortSplitter},
                                 {"LongSplitter", t.LongSplitter}});
    // "file" is the configuration's full path from the INI file. "adjusted" and "faults" are the
    // settings' message lists, as arrays of strings.
    return QJsonObject{{"ok", ok},
                       {"file", main.IniFile().FileName()},
                       {"version", main.Version},
                       {"MaxTrainsPerPrint", s.MaxTrainsPerPrint},
                       {"folders", folders},
                       {"EPS", eps},
                       {"REPORTSETTINGS", report},
                       {"colors", colors},
                       {"SymbolPriorities", priorities},
                       {"TrainTypes", types},
                       {"adjusted", QJsonArray::fromStringList(s.Adjustments)},
                       {"faults", QJsonArray::fromStringList(s.Faults)}};
}

// The counts are sums. Report values add up reals, texts and integers; colours add up first and
// second colours, so a two-colour key counts twice. Each adjustment, then each fault, follows on
// its own line.
QString SummaryText(const TOVMain &main, bool ok)
{
    const TSettings &s = main.Settings;
    QString text;
    text += QStringLiteral("Tavolex %1\n").arg(main.Version);
    text += QStringLiteral("Konfiguration: %1 (%2)\n")
                .arg(QFileInfo(main.IniFile().FileName()).fileName(),
                     ok ? QStringLiteral("vollständig gelesen") : QStringLiteral("fehlerhaft"));
    text += QStringLiteral("Rohdaten: %1\nImport: %2\nExport: %3\n").arg(s.Rawdatapath, s.Importpath, s.Exportpath);
    text += QStringLiteral("Berichtswerte: %1, Farben: %2, Symbolprioritäten: %3, Zuggattungen: %4\n")
                .arg(s.Reals.size() + s.Texts.size() + s.Integers.size())
                .arg(s.Colors.size() + s.SecondColors.size())
                .arg(main.SymbolPriorities.size())
                .arg(main.TrainTypes.size());
    for (const QString &line : s.Adjustments + s.Faults)
        text += line + QLatin1Char('\n');
    return text;
}

// Always exit code 0. A configuration read with mistakes shows only as "ok": false or as the
// "fehlerhaft" note in the summary.
int RunConfig(const TCliContext &context, const TCommandLine &line)
{
    if (line.IsSet(QStringLiteral("summary")))
        Print(SummaryText(context.Main, context.ConfigOk).toUtf8());
    else
        Print(QJsonDocument(ConfigurationJson(context.Main, context.ConfigOk)).toJson(QJsonDocument::Indented));
    return 0;
}

// --summary is a flag without a value, so repeating it is not rejected by Parse.
const TCliCommand &ConfigCommand()
{
    static const TCliCommand command{
        QStringLiteral("config"),
        {QStringLiteral("[--summary]")},
        QStringLiteral("die Konfiguration, wie das Programm sie beim Start liest, als JSON;\n"
                       "mit --summary eine kurze Zusammenfassung als Text"),
        {},
        {QCommandLineOption(QStringLiteral("summary"), QStringLiteral("eine kurze Zusammenfassung als Text"))},
        {},
        RunConfig};
    return command;
}

// This order is the order of the program help. RunCli searches the same list by name.
QList<const TCliCommand *> Commands()
{
    return {&ConfigCommand(),  &DumpCommand(),     &CellsCommand(),   &PrintCommand(),
            &ConvertCommand(), &ShowcaseCommand(), &ValidateCommand(), &BatchCommand(),
            &DiffCommand(),    &MergeCommand()};
}

// The options before the command.
QList<QCommandLineOption> GlobalOptions()
{
    // -h/--help is registered here, so help asked for before the command name is caught by the
    // global parser.
    return {QCommandLineOption(QStringLiteral("config"),
                               QStringLiteral("Konfigurationsdatei (Standard: Kantorix.ini neben dem Programm)"),
                               QStringLiteral("PFAD")),
            HelpOption()};
}

// "tavolex-cli --help": the program's options and every command with what it does.
QString ProgramHelp()
{
    // Each synopsis form is prefixed with the command's name. A command with several forms gets
    // one help entry whose label spans several lines.
    QString text = QStringLiteral("Verwendung: tavolex-cli [--config PFAD] BEFEHL [ARGUMENTE]\n\n")
        + OptionsHelp(GlobalOptions()) + QStringLiteral("\nBefehle:\n");
    for (const TCliCommand *command : Commands()) {
        QStringList calls;
        for (const QString &form : command->Synopsis)
            calls.append(command->Name + QLatin1Char(' ') + form);
        text += HelpEntry(calls.join(QLatin1Char('\n')), command->Summary);
    }
    text += QStringLiteral("\nDie Optionen eines Befehls zeigt \"tavolex-cli BEFEHL --help\".\n"
                           "\n"
                           "Meldungen des Programms erscheinen zeilenweise auf stderr (\"Fehler:\", \"Warnung:\",\n"
                           "\"Information:\", \"Frage:\"); Fragen werden mit ihrer Standardantwort beantwortet.\n");
    return text;
}

// The parser of the options up to the command; what follows belongs to the
// command.
void SetUpGlobalParser(QCommandLineParser &parser)
{
    // "-config x" is read as "--config x" rather than as the short flags c, o, n and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Everything from the first positional argument (the command name) onward stays positional.
    // The command's own options, such as --track, are therefore not rejected here as unknown.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    parser.addOptions(GlobalOptions());
}

// Commands that neither measure nor draw text. diff is not one of them: its
// reprint list counts the sheets as the print lays them out.
bool DrawsNothing(const QString &command)
{
    // Only these three names count. A name not in the list, including an unknown one, is treated
    // as drawing.
    static const QStringList names = {QStringLiteral("dump"), QStringLiteral("validate"), QStringLiteral("config")};
    return names.contains(command);
}

// Exit code 2. An empty mistake prints the program help alone, as when no command is given.
int ProgramUsageError(const QString &mistake)
{
    const QString text =
        (mistake.isEmpty() ? QString() : QStringLiteral("Fehler: ") + mistake + QStringLiteral("\n\n")) + ProgramHelp();
    std::fputs(text.toUtf8().constData(), stderr);
    return 2;
}

} // namespace

// Example: ["prog", "--config", "a.ini", "dump", "x.xml"] leaves the positionals ["dump",
// "x.xml"]. "dump" is in DrawsNothing, so the result is false.
bool CliNeedsGui(const QStringList &arguments)
{
    QCommandLineParser parser;
    SetUpGlobalParser(parser);
    // Whatever cannot be parsed is answered by RunCli, which needs no fonts.
    if (!parser.parse(arguments) || parser.positionalArguments().isEmpty())
        return false;
    return !DrawsNothing(parser.positionalArguments().first());
}

int RunCli(const QStringList &arguments)
{
    QCommandLineParser parser;
    SetUpGlobalParser(parser);
    if (!parser.parse(arguments))
        return ProgramUsageError(CommandLineMistake(parser, arguments));
    // A --help after the command name is positional here and is answered by the command's own
    // parser instead.
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(ProgramHelp().toUtf8().constData(), stdout);
        return 0;
    }
    // QCommandLineParser accepts a valued option several times, so repeats must be rejected
    // explicitly.
    if (parser.values(QStringLiteral("config")).size() > 1)
        return ProgramUsageError(QStringLiteral("Die Option --config ist mehrfach angegeben."));
    const QStringList commandLine = parser.positionalArguments();
    if (commandLine.isEmpty())
        return ProgramUsageError(QString());
    // The loop keeps the last command whose name matches the first positional argument.
    const TCliCommand *command = nullptr;
    for (const TCliCommand *known : Commands())
        if (known->Name == commandLine.first())
            command = known;
    if (!command)
        return ProgramUsageError(QStringLiteral("Unbekannter Befehl: %1").arg(commandLine.first()));
    // Help and mistakes of the command need no configuration.
    TCommandLine line(*command);
    // Parse returns -1 when the command should run. A 0 (help shown) or 2 (usage error) is
    // returned at once, before any configuration file is touched.
    if (const int rc = line.Parse(commandLine.mid(1)); rc >= 0)
        return rc;

    // A configuration named on the command line is named in its messages.
    QString configPath = parser.value(QStringLiteral("config"));
    // Only a path given on the command line is checked for existence and file type here. The
    // default path is left to the startup.
    const bool givenConfig = !configPath.isEmpty();
    if (!givenConfig)
        configPath = TOVMain::DefaultIniPath();
    else if (!QFileInfo::exists(configPath)) {
        std::fprintf(stderr, "Fehler: Konfigurationsdatei nicht gefunden: %s\n", configPath.toUtf8().constData());
        return 1;
    } else if (!QFileInfo(configPath).isFile()) {
        // A FIFO would block the reading for good, a device give endless text.
        std::fprintf(stderr, "Fehler: Konfigurationsdatei ist keine reguläre Datei: %s\n", configPath.toUtf8().constData());
        return 1;
    }

    // The model must be installed as the global instance before the startup runs against it.
    SetOVMain(std::make_unique<TOVMain>(configPath));
    TOVMain &main = OVMain();
    TStartup startup(main);
    // Only Abort stops the run here. Any other result that is not Ok lets the command run with
    // ConfigOk false.
    const TStartup::TResult started = startup.Start();
    if (started == TStartup::TResult::Abort)
        return 1;
    // The program runs on with the defaults, but a batch must not take that
    // for success.
    if (main.IniFile().Status() != TIniFile::TStatus::Ok) {
        std::fprintf(stderr, "Fehler: Konfigurationsdatei nicht lesbar: %s\n", configPath.toUtf8().constData());
        return 1;
    }
    // Registering the fonts costs a fifth of a short run: the commands that
    // only read and write data start without them (convert registers them
    // itself when it builds the grid of a raw export).
    if (command->Name != QLatin1String("convert") && !DrawsNothing(command->Name))
        RegisterPictogramFont();
    // The context refers to the global model and to this local startup, which lives until Run
    // returns.
    return command->Run(TCliContext{main, startup, started == TStartup::TResult::Ok}, line);
}
