/*
 * Builds each command's parser, along with the usage and help texts that RunCli and the commands
 * print. TCommandLine sets up a QCommandLineParser from a TCliCommand's options plus -h/--help.
 * Its Parse checks, in order: parse errors, help, repeated valued options, then the positional
 * argument count. HelpEntry lays out one label and its help in a fixed column, and OptionsHelp and
 * the program help both use it.
 */
#include "commandline.h"

#include "app/programoptions.h"

#include <cstdio>

namespace {

// Where the help of an option or a command begins.
constexpr int HelpColumn = 22;

// `text` with every line after the first indented to `column`.
QString Indented(const QString &text, int column)
{
    QString indented = text;
    // replace works on the local copy and returns a reference to it, which is then returned by
    // value.
    return indented.replace(QLatin1Char('\n'), QLatin1Char('\n') + QString(column, QLatin1Char(' ')));
}

QString OptionLabel(const QCommandLineOption &option)
{
    QStringList names;
    for (const QString &name : option.names())
        names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    QString label = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        label += QLatin1Char(' ') + option.valueName();
    return label;
}

} // namespace

QCommandLineOption HelpOption()
{
    return QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("diese Hilfe"));
}

QString HelpEntry(const QString &label, const QString &help)
{
    QString entry = QStringLiteral("  ") + Indented(label, 2);
    // Length of the entry's last line, indent included. Without a newline lastIndexOf gives -1, so
    // this is the full size.
    const qsizetype lastLine = entry.size() - entry.lastIndexOf(QLatin1Char('\n')) - 1;
    // Example: "  --summary" is 11 characters and 13 <= 22, so 11 spaces bring the help to column
    // 22. A 28-character label fails the test, so its help starts on the next line at column 22.
    // The +2 keeps at least two spaces between label and help.
    entry += lastLine + 2 <= HelpColumn ? QString(HelpColumn - lastLine, QLatin1Char(' '))
                                        : QLatin1Char('\n') + QString(HelpColumn, QLatin1Char(' '));
    return entry + Indented(help, HelpColumn) + QLatin1Char('\n');
}

QString OptionsHelp(const QList<QCommandLineOption> &options)
{
    QString text;
    for (const QCommandLineOption &option : options)
        text += HelpEntry(OptionLabel(option), option.description());
    return text;
}

QString TCliCommand::Usage() const
{
    QString text;
    for (const QString &form : Synopsis)
        text += (text.isEmpty() ? QStringLiteral("Verwendung: ") : QStringLiteral("            "))
            + QStringLiteral("tavolex-cli %1 %2\n").arg(Name, form);
    return text;
}

QString TCliCommand::Help() const
{
    return Usage() + QStringLiteral("\n  ") + Indented(Summary, 2) + QStringLiteral("\n\nOptionen:\n")
        + OptionsHelp(Options + QList<QCommandLineOption>{HelpOption()});
}

TCommandLine::TCommandLine(const TCliCommand &command) : Command(command)
{
    // "-track" reads as "--track", as the window's options do.
    Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    Parser.addOptions(command.Options);
    Parser.addOption(HelpOption());
}

int TCommandLine::Parse(const QStringList &arguments)
{
    // QCommandLineParser treats the first element as the program name, so one is prepended before
    // the arguments.
    const QStringList line = QStringList{QStringLiteral("tavolex-cli ") + Command.Name} + arguments;
    if (!Parser.parse(line))
        return UsageError(CommandLineMistake(Parser, line));
    if (Parser.isSet(QStringLiteral("help"))) {
        std::fputs(Command.Help().toUtf8().constData(), stdout);
        return 0;
    }
    for (const QCommandLineOption &option : Command.Options) {
        // For an option with several names, the last one is checked and used in the message.
        const QString name = option.names().constLast();
        // Only options that take a value are checked. A flag given twice is accepted, as are the
        // options listed in Repeatable.
        if (!option.valueName().isEmpty() && !Command.Repeatable.contains(name) && Parser.values(name).size() > 1)
            return UsageError(QStringLiteral("Die Option --%1 ist mehrfach angegeben.").arg(name));
    }
    const QStringList given = Parser.positionalArguments();
    if (given.size() > Command.Arguments.size())
        return UsageError(QStringLiteral("Unerwartetes Argument: %1").arg(given.at(Command.Arguments.size())));
    if (given.size() < Command.Arguments.size())
        return UsageError(QStringLiteral("Fehlendes Argument: %1").arg(Command.Arguments.at(given.size())));
    // No help and no mistake: -1 tells RunCli to load the configuration and run the command.
    return -1;
}

int TCommandLine::UsageError(const QString &mistake) const
{
    const QString text = QStringLiteral("Fehler: ") + mistake + QStringLiteral("\n\n") + Command.Usage()
        + QStringLiteral("Die Optionen zeigt \"tavolex-cli %1 --help\".\n").arg(Command.Name);
    std::fputs(text.toUtf8().constData(), stderr);
    return 2;
}
