// The command line of tavolex-cli: the help of the program and of each
// command, mistakes in German with exit code 2, and option values as
// QCommandLineParser takes them (repeated, after "=", after one dash).
#include "clirun.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

class CommandLine : public ::testing::Test {
protected:
    CommandLine()
    {
        // The same files as in CmykPrint, written in the constructor, so every test of the derived
        // fixtures finds them.
        Config =
            WriteFile(Dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
        WriteFile(Dir, QStringLiteral("DS100.csv"), ReadFileBytes(ResourcePath(QStringLiteral("DS100.csv"))));
        Pdf = Dir.filePath(QStringLiteral("plakat.pdf"));
    }
    // "SAMPLE", "PDF" and "CONFIG" in `arguments` stand for the files of the test.
    QStringList Arguments(const std::vector<const char *> &arguments) const
    {
        QStringList list;
        for (const char *argument : arguments) {
            const QString text = QString::fromUtf8(argument);
            // Other words pass through unchanged; {"cells", "SAMPLE", "-x"} becomes cells, the
            // full path of karlsruhe-hbf.csv, and -x.
            list.append(text == QLatin1String("SAMPLE")       ? ExamplePath(QStringLiteral("karlsruhe-hbf.csv"))
                            : text == QLatin1String("PDF")    ? Pdf
                            : text == QLatin1String("CONFIG") ? Config
                                                              : text);
        }
        return list;
    }
    TCliRun Cli(const std::vector<const char *> &arguments) const
    {
        // Always puts --config with the test's configuration first. The help and repeated option
        // tests call RunCli directly when they need control over the front of the command line.
        return RunCli(QStringList{QStringLiteral("--config"), Config} + Arguments(arguments));
    }

    QTemporaryDir Dir;
    QString Config;
    QString Pdf;
};

struct THelpCase {
    const char *Name;
    std::vector<const char *> Arguments;
    // Lines the help holds; the program's help alone holds "Befehle:".
    std::vector<const char *> Shows;
    // Whether "\nBefehle:\n" must appear, checked both ways, so that the help of a command must
    // not list the commands.
    bool ListsCommands;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const THelpCase &Case, std::ostream *Out) { *Out << Case.Name; }

class Help : public CommandLine, public ::testing::WithParamInterface<THelpCase> { };

// Help goes to stdout with code 0 before any configuration is read.
TEST_P(Help, ShowsTheOptionsOfWhatIsAsked)
{
    // Runs without the fixture's --config. The missing_configuration case names a configuration
    // that does not exist and still expects code 0 with an empty stderr.
    const TCliRun run = RunCli(Arguments(GetParam().Arguments));
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    const QString out = QString::fromUtf8(run.Out);
    for (const char *line : GetParam().Shows)
        EXPECT_TRUE(out.contains(QString::fromUtf8(line))) << line << "\n" << run.Out.constData();
    EXPECT_EQ(out.contains(QStringLiteral("\nBefehle:\n")), GetParam().ListsCommands) << run.Out.constData();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Help,
    ::testing::Values(THelpCase{"program",
                                {"--help"},
                                {"Verwendung: tavolex-cli [--config PFAD] BEFEHL [ARGUMENTE]\n",
                                 "  --config PFAD       Konfigurationsdatei", "  config [--summary]  ",
                                 "\n  cells DATEI [--track NAME]\n",
                                 "\n  print DATEI (--track NAME | --all | --collective) --pdf AUS.pdf [OPTIONEN]\n",
                                 "\n  validate DATEI.xml [--schema XSD]\n", "\"tavolex-cli BEFEHL --help\""},
                                true},
                      THelpCase{"program_short", {"-h"}, {"Verwendung: tavolex-cli [--config PFAD]"}, true},
                      THelpCase{
                          "print",
                          {"print", "--help"},
                          {"Verwendung: tavolex-cli print DATEI (--track NAME | --all | --collective) --pdf AUS.pdf",
                           "\n            tavolex-cli print DATEI (--track NAME | --collective) --banner BANNER.eps",
                           "\nOptionen:\n", "\n  --track NAME        das Gleis NAME\n", "\n  --collective-track N\n",
                           "\n  --legende 1|2|3|4   die Sprachen der Legende", "\n  --rows N  ", "\n  --cmyk  ",
                           "\n  --ps AUS.ps  ", "\n  -h, --help          diese Hilfe\n"},
                          false},
                      THelpCase{"cells_short",
                                {"cells", "-h"},
                                {"Verwendung: tavolex-cli cells DATEI [--track NAME]\n",
                                 "\n  --track NAME        nur das Gitter des Gleises NAME\n"},
                                false},
                      THelpCase{"with_a_file", {"dump", "SAMPLE", "--help"}, {"\n  --summary  "}, false},
                      THelpCase{"missing_configuration",
                                {"--config", "fehlt/Kantorix.ini", "validate", "--help"},
                                {"\n  --schema XSD  "},
                                false}),
    [](const ::testing::TestParamInfo<THelpCase> &info) { return CaseName(info.param.Name); });

struct TMistakeCase {
    const char *Name;
    std::vector<const char *> Arguments;
    // The first line on stderr; empty when the usage comes alone.
    const char *Mistake;
    // How the usage below it begins.
    const char *Usage;
};

void PrintTo(const TMistakeCase &Case, std::ostream *Out) { *Out << Case.Name; }

class Mistake : public CommandLine, public ::testing::WithParamInterface<TMistakeCase> { };

// A mistake: code 2, nothing on stdout, no file, and on stderr the German
// line and the usage of the program or of the command.
TEST_P(Mistake, EndsWithCodeTwoAndTheUsage)
{
    // Through Cli, so each case already has one --config in front; configuration_twice adds a
    // second one, and configuration_without_path leaves a second one without its value.
    const TCliRun run = Cli(GetParam().Arguments);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Out.isEmpty()) << run.Out.constData();
    const QString mistake = QString::fromUtf8(GetParam().Mistake);
    // For rows_zero the expected text is "Fehler: Ungültiger Wert für --rows: 0", an empty line,
    // then "Verwendung: tavolex-cli print DATEI". For no_command it is the usage line alone.
    const QString expected =
        (mistake.isEmpty() ? QString() : QStringLiteral("Fehler: ") + mistake + QStringLiteral("\n\n"))
        + QStringLiteral("Verwendung: tavolex-cli ") + QString::fromUtf8(GetParam().Usage);
    // startsWith pins only the mistake and the beginning of the usage, not the whole usage text.
    EXPECT_TRUE(run.Err.startsWith(expected)) << run.Err.toStdString();
    // No PDF may be written, even in cases that name one with --pdf.
    EXPECT_FALSE(QFile::exists(Pdf));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Mistake,
    ::testing::Values(
        TMistakeCase{"no_command", {}, "", "[--config PFAD] BEFEHL"},
        TMistakeCase{"unknown_command", {"drucken", "SAMPLE"}, "Unbekannter Befehl: drucken", "[--config PFAD] BEFEHL"},
        TMistakeCase{"unknown_program_option", {"--bunt", "config"}, "Unbekannte Option: --bunt", "[--config"},
        TMistakeCase{"configuration_without_path", {"--config"}, "Zur Option --config fehlt der Wert.", "[--config"},
        TMistakeCase{"configuration_twice",
                     {"--config", "CONFIG", "config"},
                     "Die Option --config ist mehrfach angegeben.",
                     "[--config"},
        TMistakeCase{"configuration_after_the_command",
                     {"config", "--config", "CONFIG"},
                     "Unbekannte Option: --config",
                     "config [--summary]"},
        TMistakeCase{"unknown_print_option",
                     {"print", "SAMPLE", "--track", "ohne Gleisnummer", "--pdf", "PDF", "--farbig"},
                     "Unbekannte Option: --farbig",
                     "print DATEI"},
        TMistakeCase{"unknown_option_with_one_dash", {"cells", "SAMPLE", "-x"}, "Unbekannte Option: -x", "cells DATEI"},
        TMistakeCase{"track_without_name",
                     {"cells", "SAMPLE", "--track"},
                     "Zur Option --track fehlt der Wert.",
                     "cells DATEI [--track NAME]"},
        TMistakeCase{"pdf_without_name",
                     {"print", "SAMPLE", "--track", "ohne Gleisnummer", "--pdf"},
                     "Zur Option --pdf fehlt der Wert.",
                     "print DATEI"},
        TMistakeCase{"switch_with_value",
                     {"dump", "SAMPLE", "--summary=ja"},
                     "Die Option --summary hat keinen Wert.",
                     "dump DATEI"},
        TMistakeCase{"track_twice",
                     {"cells", "SAMPLE", "--track", "1", "--track", "2"},
                     "Die Option --track ist mehrfach angegeben.",
                     "cells DATEI"},
        TMistakeCase{"stray_argument", {"dump", "SAMPLE", "extra"}, "Unerwartetes Argument: extra", "dump DATEI"},
        TMistakeCase{"missing_argument", {"validate"}, "Fehlendes Argument: DATEI.xml", "validate DATEI.xml"},
        TMistakeCase{"rows_zero",
                     {"print", "SAMPLE", "--track", "ohne Gleisnummer", "--pdf", "PDF", "--rows", "0"},
                     "Ungültiger Wert für --rows: 0",
                     "print DATEI"},
        TMistakeCase{"legend_five",
                     {"print", "SAMPLE", "--track", "ohne Gleisnummer", "--pdf", "PDF", "--legende", "5"},
                     "Ungültiger Wert für --legende: 5",
                     "print DATEI"},
        TMistakeCase{"no_pdf", {"print", "SAMPLE", "--all"}, "Die Option --pdf fehlt.", "print DATEI"},
        TMistakeCase{"track_and_all",
                     {"print", "SAMPLE", "--all", "--track", "ohne Gleisnummer", "--pdf", "PDF"},
                     "Genau eine der Optionen --track, --all und --collective ist anzugeben.",
                     "print DATEI"},
        TMistakeCase{"postscript_without_banner",
                     {"print", "SAMPLE", "--track", "ohne Gleisnummer", "--pdf", "PDF", "--ps", "plakat.ps"},
                     "Die Option --ps gilt nur mit --banner.",
                     "print DATEI"},
        TMistakeCase{
            "preflight_with_banner",
            {"print", "SAMPLE", "--track", "ohne Gleisnummer", "--pdf", "PDF", "--banner", "b.eps", "--preflight"},
            "Die Option --preflight gilt nicht mit --banner.",
            "print DATEI"},
        TMistakeCase{"collective_track_without_collective",
                     {"print", "SAMPLE", "--track", "ohne Gleisnummer", "--collective-track", "5", "--pdf", "PDF"},
                     "Die Option --collective-track gilt nur mit --collective.",
                     "print DATEI"}),
    [](const ::testing::TestParamInfo<TMistakeCase> &info) { return CaseName(info.param.Name); });

struct TValueCase {
    const char *Name;
    std::vector<const char *> Rows;
};

void PrintTo(const TValueCase &Case, std::ostream *Out) { *Out << Case.Name; }

class OptionValue : public CommandLine, public ::testing::WithParamInterface<TValueCase> { };

// "--rows 5", "--rows=5" and "-rows 5" are the same option.
TEST_P(OptionValue, ReachesThePrint)
{
    // A valid one-track print, to which each case appends its own form of --rows 5.
    std::vector<const char *> arguments{"print", "SAMPLE", "--track", "ohne Gleisnummer", "--pdf", "PDF"};
    arguments.insert(arguments.end(), GetParam().Rows.begin(), GetParam().Rows.end());
    const TCliRun run = Cli(arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The printed summary names the trains per sheet, which shows that the value 5 reached the
    // print.
    EXPECT_TRUE(run.Out.contains(", 5 Züge je Blatt,")) << run.Out.constData();
}

INSTANTIATE_TEST_SUITE_P(Forms, OptionValue,
                         ::testing::Values(TValueCase{"separate", {"--rows", "5"}},
                                           TValueCase{"after_equals_sign", {"--rows=5"}},
                                           TValueCase{"one_dash", {"-rows", "5"}}),
                         [](const ::testing::TestParamInfo<TValueCase> &info) { return CaseName(info.param.Name); });

struct TRepeatCase {
    const char *Name;
    std::vector<const char *> Tracks;
    // How stdout must begin, before ": ": the tracks named, separated by ", ", in the order they
    // were given.
    const char *Printed;
};

void PrintTo(const TRepeatCase &Case, std::ostream *Out) { *Out << Case.Name; }

// A transfer file of the sample with two tracks, "Gleis 5" and "Gleis 7".
class RepeatedOption : public CommandLine, public ::testing::WithParamInterface<TRepeatCase> {
protected:
    // Fixture state is rebuilt per test: the sample is converted, and its first TRACK element is
    // replaced by two copies that differ only in the track number.
    void SetUp() override
    {
        Transfer = Dir.filePath(QStringLiteral("bahnhof.xml"));
        ASSERT_EQ(Cli({"convert", "SAMPLE", Transfer.toUtf8().constData()}).ExitCode, 0);
        QByteArray xml = ReadFileBytes(Transfer);
        // indexOf returns -1 when the tag is missing. Adding the 8 characters of "</TRACK>" makes
        // the slice include the closing tag.
        const qsizetype begin = xml.indexOf("<TRACK>"), end = xml.indexOf("</TRACK>") + 8;
        // A fatal failure here stops SetUp, and gtest then skips the test body.
        ASSERT_GT(begin, 0);
        QByteArray first = xml.mid(begin, end - begin);
        QByteArray second = first;
        first.replace("<No>ohne Gleisnummer</No>", "<No>Gleis 5</No>");
        second.replace("<No>ohne Gleisnummer</No>", "<No>Gleis 7</No>");
        // The two copies go where the single one was, joined by a newline and indentation.
        xml.replace(begin, end - begin, first + "\n    " + second);
        WriteFile(Dir, QStringLiteral("bahnhof.xml"), xml);
    }
    QString Transfer;
};

// Each --collective-track adds a track, in the order given.
TEST_P(RepeatedOption, NamesEveryTrackOfTheCollectivePoster)
{
    QStringList arguments{QStringLiteral("print"), Transfer, QStringLiteral("--collective"), QStringLiteral("--pdf"),
                          Pdf};
    // Each track is a separate --collective-track option, in the order of the case.
    for (const char *track : GetParam().Tracks)
        arguments << QStringLiteral("--collective-track") << QString::fromUtf8(track);
    const TCliRun run = RunCli(QStringList{QStringLiteral("--config"), Config} + arguments);
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // Case two gives "5" and "Gleis 7", and both appear as full track names, so a track may be
    // named by its number or in full.
    EXPECT_TRUE(run.Out.startsWith(QByteArray(GetParam().Printed) + ": ")) << run.Out.constData();
}

INSTANTIATE_TEST_SUITE_P(Cases, RepeatedOption,
                         ::testing::Values(TRepeatCase{"one", {"7"}, "Gleis 7"},
                                           TRepeatCase{"two", {"5", "Gleis 7"}, "Gleis 5, Gleis 7"},
                                           TRepeatCase{"two_the_other_way", {"7", "5"}, "Gleis 7, Gleis 5"}),
                         [](const ::testing::TestParamInfo<TRepeatCase> &info) { return CaseName(info.param.Name); });

} // namespace
