/*
 * Checks how the program reads its command line before any window exists. ParseProgramOptions
 * takes the whole argument list, program name first, and a version string. It returns whether to
 * run on, the exit code, the text for stdout and stderr, and the import file, command and button
 * to press. A table of cases covers help, version, unknown options, missing values and import
 * files, and the built program is also started with no display variables at all. The last tests
 * load Qt's German translation and locale, then remove every installed translator so the tests
 * that follow start without them.
 */
#include "app/programoptions.h"
#include "app/translation.h"
#include "testsupport.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// One table row: the arguments after the program name, with "EXISTING" standing for the path of a
// real file, and the expected run flag, exit code and beginnings of stdout and stderr.
struct OptionCase {
    const char *name;
    QStringList arguments; // after the program name
    bool run;
    int exitCode;
    const char *output; // begin of stdout
    const char *error;  // begin of stderr
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const OptionCase &Case, std::ostream *Out) { *Out << Case.name; }

class ProgramOptionsTest : public ::testing::TestWithParam<OptionCase> { };

TEST_P(ProgramOptionsTest, DecidesBeforeAnyWindow)
{
    const OptionCase &c = GetParam();
    QTemporaryDir dir;
    // The import file must exist, since a missing one ends with exit code 1 and "Datei nicht
    // gefunden".
    const QString existing = WriteFile(dir, QStringLiteral("da.csv"), "x");
    // The program name comes first, as in argv, so the parser gets the same list a real start
    // hands it.
    QStringList arguments{QStringLiteral("tavolex")};
    for (const QString &argument : c.arguments)
        arguments << (argument == QLatin1String("EXISTING") ? existing : argument);
    const TProgramOptions options = ParseProgramOptions(arguments, QStringLiteral("2.0.0.0"));
    EXPECT_EQ(options.Run, c.run);
    EXPECT_EQ(options.ExitCode, c.exitCode);
    // An empty expectation demands empty text; any other is a prefix, so "Verwendung: tavolex"
    // accepts the whole help text after it.
    const auto begins = [](const QString &text, const char *begin) {
        return *begin ? text.startsWith(QString::fromUtf8(begin)) : text.isEmpty();
    };
    EXPECT_TRUE(begins(options.Output, c.output)) << options.Output.toStdString();
    EXPECT_TRUE(begins(options.Error, c.error)) << options.Error.toStdString();
    // The import path is checked only where the program runs on and the placeholder was given.
    if (c.run && c.arguments.contains(QStringLiteral("EXISTING"))) {
        EXPECT_EQ(options.ImportFile, existing);
    }
}

// The exit codes: 0 for a normal start and for help or version, 2 for usage errors (unknown
// option, missing value, stray argument, a value on --help, an unknown single-dash option), and 1
// for a named import file that is missing. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Options, ProgramOptionsTest,
    ::testing::Values(
        OptionCase{"none", {}, true, 0, "", ""}, OptionCase{"help", {"--help"}, false, 0, "Verwendung: tavolex", ""},
        OptionCase{"short_help", {"-h"}, false, 0, "Verwendung: tavolex", ""},
        OptionCase{"version", {"--version"}, false, 0, "Tavolex 2.0.0.0\n", ""},
        OptionCase{"unknown_option", {"--bunt"}, false, 2, "", "Unbekannte Option: --bunt\n"},
        OptionCase{"import_without_file", {"--import"}, false, 2, "", "Zur Option --import fehlt der Wert.\n"},
        OptionCase{"stray_argument", {"datei.csv"}, false, 2, "", "Unerwartetes Argument: datei.csv\n"},
        OptionCase{"missing_import_file", {"--import", "fehlt.csv"}, false, 1, "", "Datei nicht gefunden: fehlt.csv\n"},
        OptionCase{"import", {"--import", "EXISTING"}, true, 0, "", ""},
        OptionCase{"import_and_screenshot", {"--import", "EXISTING", "--screenshot", "bild.png"}, true, 0, "", ""},
        OptionCase{"press_without_button", {"--press"}, false, 2, "", "Zur Option --press fehlt der Wert.\n"},
        OptionCase{"help_with_value", {"--help=ja"}, false, 2, "", "Die Option --help hat keinen Wert.\n"},
        OptionCase{"unknown_with_one_dash", {"-bunt"}, false, 2, "", "Unbekannte Option: -bunt\n"}),
    [](const ::testing::TestParamInfo<OptionCase> &info) { return std::string(info.param.name); });

// A picture of a command's dialog, or of the dialog a button of it opens.
TEST(ProgramOptions, CommandAndPressNameTheDialogOfThePicture)
{
    // The screenshot, the command and the button to press are given together and still run;
    // EditCell stays empty because no cell was named.
    const TProgramOptions options =
        ParseProgramOptions({QStringLiteral("tavolex"), QStringLiteral("--screenshot"), QStringLiteral("bild.png"),
                             QStringLiteral("--command"), QStringLiteral("SetDestinationOfRange"),
                             QStringLiteral("--press"), QStringLiteral("btOk")},
                            QStringLiteral("2.0.0.0"));
    EXPECT_TRUE(options.Run);
    EXPECT_EQ(options.Command, QStringLiteral("SetDestinationOfRange"));
    EXPECT_EQ(options.Press, QStringLiteral("btOk"));
    EXPECT_TRUE(options.EditCell.isEmpty());
}

// Without a display the program must still answer --help and --version.
TEST(ProgramOptions, HelpAndVersionNeedNoDisplay)
{
    // --bunt is included so that the error path is also shown to work without a display, ending
    // with exit code 2 instead of 0.
    for (const char *option : {"--help", "--version", "--bunt"}) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With these three variables gone, no window system is named to the process, so any
        // attempt to open one would fail or hang.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(TAVOLEX_RUNTIME_DIR "/tavolex"), {QString::fromLatin1(option)});
        // The 30 second limit turns a hang into a failure instead of a blocked test run.
        ASSERT_TRUE(process.waitForFinished(30000));
        SCOPED_TRACE(option);
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), std::string(option) == "--bunt" ? 2 : 0);
        // Both streams are joined because the answer may come on either; each of the three options
        // must print the version line or the usage text.
        const QByteArray out = process.readAllStandardOutput() + process.readAllStandardError();
        EXPECT_TRUE(out.contains("Tavolex 2.0.0.0") || out.contains("Verwendung: tavolex")) << out.constData();
    }
}

// Qt's own buttons and dialogs speak German once the translation is loaded.
TEST(QtTranslation, QtDialogsSpeakGerman)
{
    // The button texts are compared with their "&" mnemonic marks, as the translation gives them.
    ASSERT_TRUE(InstallQtTranslation(*QCoreApplication::instance()));
    QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Open);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text(), "&Ja");
    EXPECT_EQ(buttons.button(QDialogButtonBox::No)->text(), "&Nein");
    EXPECT_EQ(buttons.button(QDialogButtonBox::Open)->text(), "Öffnen");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Suchen in:");
    // Every translator installed on the application is removed so the tests that follow see Qt's
    // own texts again.
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>())
        QCoreApplication::removeTranslator(translator);
}

// Calendars and file dialogs speak German also where LANG names another language.
TEST(QtTranslation, GermanIsTheDefaultLocaleWhateverTheEnvironmentSays)
{
    // The old default is kept to be restored at the end, and English is set first so the test
    // shows that UseGermanLanguage overrides whatever the environment chose.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_TRUE(UseGermanLanguage(*QCoreApplication::instance()));
    EXPECT_EQ(QLocale().language(), QLocale::German);
    EXPECT_EQ(QLocale().monthName(12), "Dezember");
    EXPECT_EQ(QLocale().toString(QDate(2026, 12, 13), QStringLiteral("d. MMM")), "13. Dez.");
    QCalendarWidget calendar;
    // The calendar is built after the switch, so it takes the new default locale; its short day
    // name must match German's.
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat),
              QLocale(QLocale::German).dayName(1, QLocale::ShortFormat));
    EXPECT_EQ(calendar.locale().language(), QLocale::German);
    QLocale::setDefault(before);
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>())
        QCoreApplication::removeTranslator(translator);
}

} // namespace
