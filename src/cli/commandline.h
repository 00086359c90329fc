#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

class TOVMain;
class TStartup;
class TCommandLine;

// What a command runs with: the program as it started with its configuration.
struct TCliContext {
    TOVMain &Main;
    TStartup &Startup;
    // False when the configuration was read with mistakes.
    bool ConfigOk = true;
};

// One command of tavolex-cli. Its parser, its help and its usage line are all
// made from this, so the help names exactly the options the parser takes.
struct TCliCommand {
    QString Name;
    // What follows "tavolex-cli NAME", one line per form of the call.
    QStringList Synopsis;
    // What the command does, broken into lines as the help shows them.
    QString Summary;
    // The placeholders of the arguments, each required exactly once.
    QStringList Arguments;
    // The options with their German help (QCommandLineOption::description).
    QList<QCommandLineOption> Options;
    // The options that may be given more than once; any other option with a
    // value is a mistake when given twice.
    QStringList Repeatable;
    int (*Run)(const TCliContext &context, const TCommandLine &line) = nullptr;

    // "Verwendung: tavolex-cli NAME ..." with one line per form.
    QString Usage() const;
    // The usage, the summary and every option with its help.
    QString Help() const;
};

// The command line of one command, read by QCommandLineParser.
class TCommandLine {
public:
    explicit TCommandLine(const TCliCommand &command);

    // Reads the arguments after the command's name. -1 when the command is
    // to run; else the exit code after writing the help to stdout (0) or the
    // mistake and the usage to stderr (2).
    int Parse(const QStringList &arguments);

    // Writes `mistake` and the command's usage to stderr; returns 2.
    int UsageError(const QString &mistake) const;

    bool IsSet(const QString &name) const { return Parser.isSet(name); }
    // The value of an option given once, or the last one.
    QString Value(const QString &name) const { return Parser.value(name); }
    QStringList Values(const QString &name) const { return Parser.values(name); }
    QStringList Arguments() const { return Parser.positionalArguments(); }

private:
    const TCliCommand &Command;
    QCommandLineParser Parser;
};

// "-h, --help": the help of the program or of one command.
QCommandLineOption HelpOption();

// `label` indented by two, then `help` with every line in the column of the
// help texts: beside the label's last line when it leaves room, else below.
QString HelpEntry(const QString &label, const QString &help);

// One HelpEntry per option: its names, its value and its description.
QString OptionsHelp(const QList<QCommandLineOption> &options);
