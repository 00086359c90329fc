// Commands that draw nothing start without registering fonts; the commands
// that measure or draw texts still get them. Qt's font database tells from
// outside: with its logging category on, every font it adds is a line on
// stderr.
#include "clirun.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TFontCase {
    const char *Name;
    QStringList Arguments; // "SAMPLE", "XML" and "OUT" stand for the files
    bool Fonts;
};

void PrintTo(const TFontCase &c, std::ostream *os)
{
    *os << c.Name;
}

// Switches the font database's logging on for the runs of one test.
class TFontLogging {
public:
    TFontLogging() : Before(qgetenv("QT_LOGGING_RULES")), Had(qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
    {
        qputenv("QT_LOGGING_RULES", "qt.text.font.db=true");
    }
    ~TFontLogging()
    {
        if (Had)
            qputenv("QT_LOGGING_RULES", Before);
        else
            qunsetenv("QT_LOGGING_RULES");
    }
    TFontLogging(const TFontLogging &) = delete;
    TFontLogging &operator=(const TFontLogging &) = delete;

private:
    QByteArray Before;
    bool Had;
};

class FontStartTest : public ::testing::TestWithParam<TFontCase> {
protected:
    FontStartTest()
    {
        Config =
            WriteFile(Dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
        Xml = Dir.filePath(QStringLiteral("data/bahnhof.xml"));
        const TCliRun convert = RunCli({QStringLiteral("--config"), Config, QStringLiteral("convert"),
                                        ExamplePath(QStringLiteral("karlsruhe-hbf.csv")), Xml});
        EXPECT_EQ(convert.ExitCode, 0) << convert.Err.toStdString();
    }

    QTemporaryDir Dir;
    QString Config;
    QString Xml;
};

TEST_P(FontStartTest, FontsOnlyForCommandsThatNeedThem)
{
    QStringList arguments{QStringLiteral("--config"), Config};
    for (const QString &argument : GetParam().Arguments) {
        if (argument == QLatin1String("SAMPLE"))
            arguments << ExamplePath(QStringLiteral("karlsruhe-hbf.csv"));
        else if (argument == QLatin1String("XML"))
            arguments << Xml;
        else if (argument == QLatin1String("OUT"))
            arguments << Dir.filePath(QStringLiteral("out/neu.xml"));
        else
            arguments << argument;
    }
    const TFontLogging logging;
    const TCliRun run = RunCli(arguments);
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Err.contains(QStringLiteral("qt.text.font.db")), GetParam().Fonts) << run.Err.left(300).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FontStartTest,
    ::testing::Values(TFontCase{"dump_summary", {"dump", "SAMPLE", "--summary"}, false},
                      TFontCase{"dump_transfer_file", {"dump", "XML"}, false},
                      TFontCase{"convert_transfer_file", {"convert", "XML", "OUT"}, false},
                      TFontCase{"validate", {"validate", "XML"}, false},
                      TFontCase{"config", {"config"}, false},
                      // Its reprint list counts the sheets as the print lays them out.
                      TFontCase{"diff_counts_sheets", {"diff", "XML", "SAMPLE"}, true},
                      TFontCase{"cells_measure_texts", {"cells", "SAMPLE"}, true},
                      // The showcase order of a raw export comes from its grid,
                      // which measures texts.
                      TFontCase{"convert_raw_export_builds_the_grid", {"convert", "SAMPLE", "OUT"}, true}),
    [](const ::testing::TestParamInfo<TFontCase> &info) { return std::string(info.param.Name); });

} // namespace
