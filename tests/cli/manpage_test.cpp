// The manual pages of the command line program list the same commands as its
// own command table (shown by --help) and say for each where its output goes.
#include "clirun.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The commands "tavolex-cli --help" lists, in its order.
QStringList HelpCommands()
{
    // Only the exit code is checked softly, so a failing --help still reaches the parsing below,
    // and the EXPECT on the heading prints the whole output.
    const TCliRun run = RunCli({QStringLiteral("--help")});
    EXPECT_EQ(run.ExitCode, 0);
    const QStringList lines = QString::fromUtf8(run.Out).split(QLatin1Char('\n'));
    // The command list begins after the exact line "Befehle:". If that line is absent, indexOf
    // gives -1 and the loop below scans from the first line of the output.
    const qsizetype start = lines.indexOf(QStringLiteral("Befehle:"));
    EXPECT_GE(start, 0) << run.Out.constData();
    // Matches a line indented by exactly two spaces, then a lowercase word ending at a space or at
    // the line end. For example, "  dump DATEI" yields "dump". Lines with deeper indentation or
    // starting with "-" do not match.
    static const QRegularExpression call(QStringLiteral("^  ([a-z]+)( |$)"));
    QStringList commands;
    // The section ends at the first empty line. A command listed on several lines, such as usage
    // variants, is kept once, in the order first seen.
    for (qsizetype i = start + 1; i < lines.size() && !lines[i].isEmpty(); ++i)
        if (const QRegularExpressionMatch m = call.match(lines[i]); m.hasMatch() && !commands.contains(m.captured(1)))
            commands.append(m.captured(1));
    return commands;
}

// Each entry of the page's command section: the command and its paragraph.
QList<std::pair<QString, QString>> PageCommands(const QString &page, const QString &section)
{
    const QStringList lines = QString::fromUtf8(ReadFileBytes(page)).split(QLatin1Char('\n'));
    QList<std::pair<QString, QString>> entries;
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Every ".SH " heading resets the state, so only lines under the heading equal to section
        // are collected. A ".TP" followed by ".B name ..." opens an entry named by the second
        // space-separated field, so ".B dump DATEI" gives "dump". Every other line until the next
        // heading, including that ".B" line, is appended to the latest entry's paragraph.
        if (lines[i].startsWith(QStringLiteral(".SH ")))
            inside = lines[i] == QStringLiteral(".SH ") + section;
        else if (inside && lines[i] == QStringLiteral(".TP") && i + 1 < lines.size()
                 && lines[i + 1].startsWith(QStringLiteral(".B ")))
            entries.append({lines[i + 1].section(QLatin1Char(' '), 1, 1), QString()});
        else if (inside && !entries.isEmpty())
            entries.last().second += lines[i] + QLatin1Char('\n');
    }
    return entries;
}

// One row of the parameterised test, one per translated page.
struct TPageCase {
    const char *name;
    const char *page;     // under resources/man
    const char *section;  // the heading of the command list
    const char *output;   // how the page names standard output
};

// Lets googletest show a case by its name instead of the struct's raw bytes.
void PrintTo(const TPageCase &c, std::ostream *os)
{
    *os << c.name;
}

class ManPage : public ::testing::TestWithParam<TPageCase> { };

TEST_P(ManPage, ListsEveryCommandAndWhereItsOutputGoes)
{
    const QString page = TestDataPath(QStringLiteral("../../resources/man/") + QString::fromUtf8(GetParam().page));
    const auto entries = PageCommands(page, QString::fromUtf8(GetParam().section));
    QStringList documented;
    for (const auto &[command, text] : entries) {
        documented.append(command);
        // The phrase may stand anywhere in the entry's paragraph. A failure names the command that
        // lacks it.
        EXPECT_TRUE(text.contains(QString::fromUtf8(GetParam().output))) << command.toStdString();
    }
    QStringList listed = HelpCommands();
    // Stops here if --help listed nothing, because otherwise a page without the section would
    // compare equal as another empty list.
    ASSERT_FALSE(listed.isEmpty());
    // Sorting makes the comparison ignore order. A command documented twice still fails, since
    // documented keeps duplicates and listed does not.
    documented.sort();
    listed.sort();
    EXPECT_EQ(documented, listed);
}

// The lambda names the instances after TPageCase::name, which must therefore be a valid test name,
// as "English" and "German" are.
INSTANTIATE_TEST_SUITE_P(
    Cli, ManPage,
    ::testing::Values(TPageCase{"English", "tavolex-cli.1", "COMMANDS", "Standard output"},
                      TPageCase{"German", "de/tavolex-cli.1", "BEFEHLE", "Standardausgabe"}),
    [](const ::testing::TestParamInfo<TPageCase> &info) { return std::string(info.param.name); });

// Every line a failing command writes on stderr starts with one of the
// prefixes the pages document.
TEST(CliStderr, EveryLineStartsWithADocumentedPrefix)
{
    QTemporaryDir dir;
    // The empty file, the shipped sample and a path that is never created give the failure cases
    // below.
    const QString empty = WriteFile(dir, QStringLiteral("leer.csv"), {});
    const QString sample = ExamplePath(QStringLiteral("karlsruhe-hbf.csv"));
    const QString missing = dir.filePath(QStringLiteral("fehlt.csv"));
    // Each command line must fail, for example with a missing file, an empty file, an unknown
    // track "Gleis 99", or a --config naming a missing file before the command.
    const QList<QStringList> runs = {
        {QStringLiteral("dump"), missing},
        {QStringLiteral("dump"), empty},
        {QStringLiteral("cells"), sample, QStringLiteral("--track"), QStringLiteral("Gleis 99")},
        {QStringLiteral("print"), sample, QStringLiteral("--track"), QStringLiteral("Gleis 99"), QStringLiteral("--pdf"),
         dir.filePath(QStringLiteral("a.pdf"))},
        {QStringLiteral("convert"), missing, dir.filePath(QStringLiteral("a.xml"))},
        {QStringLiteral("diff"), missing, sample},
        {QStringLiteral("--config"), missing, QStringLiteral("config")},
    };
    // The colon and a space must follow the prefix directly, at the start of the line.
    static const QRegularExpression prefix(QStringLiteral("^(Fehler|Warnung|Information|Frage|Eingabe): "));
    for (const QStringList &arguments : runs) {
        // Each failure is reported with the command line that produced it.
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const TCliRun run = RunCli(arguments);
        EXPECT_NE(run.ExitCode, 0);
        // SkipEmptyParts drops the empty piece after the final line break.
        const QStringList lines = run.Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // A failing command that writes nothing on stderr fails here.
        EXPECT_FALSE(lines.isEmpty());
        for (const QString &line : lines)
            EXPECT_TRUE(prefix.match(line).hasMatch()) << line.toStdString();
    }
}

} // namespace
