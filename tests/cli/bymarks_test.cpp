// print --by-marks --all: one poster per marked track, each under a name of
// its own that keeps the track's name readable.
#include "clirun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct TPosterNamesCase {
    const char *Name;
    // The sample's marks "1" and "2" become these (as the export carries them).
    const char *Mark1;
    const char *Mark2;
    QStringList Files;   // expected among the written files, beside k.pdf
    QStringList Renamed; // tracks whose file got a number, in the warnings
};

void PrintTo(const TPosterNamesCase &c, std::ostream *os)
{
    *os << c.Name << " (" << c.Mark1 << " / " << c.Mark2 << ")";
}

class PosterNames : public ::testing::TestWithParam<TPosterNamesCase> { };

TEST_P(PosterNames, EveryMarkedTrackGetsAFileOfItsOwn)
{
    const TPosterNamesCase &c = GetParam();
    QTemporaryDir dir;
    const QString config =
        WriteFile(dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
    // A record starts with its mark, then the time in single quotes.
    QString text = QString::fromLatin1(ReadFileBytes(ExamplePath(QStringLiteral("karlsruhe-hbf.csv"))));
    text.replace(QRegularExpression(QStringLiteral("^\"1\";'"), QRegularExpression::MultilineOption),
                 QStringLiteral("\"%1\";'").arg(QString::fromUtf8(c.Mark1)));
    text.replace(QRegularExpression(QStringLiteral("^\"2\";'"), QRegularExpression::MultilineOption),
                 QStringLiteral("\"%1\";'").arg(QString::fromUtf8(c.Mark2)));
    const QString csv = WriteFile(dir, QStringLiteral("export.csv"), text.toLatin1());
    QDir out(dir.filePath(QStringLiteral("out")));
    ASSERT_TRUE(out.mkpath(QStringLiteral(".")));

    const TCliRun print = RunCli({QStringLiteral("--config"), config, QStringLiteral("print"), csv,
                                  QStringLiteral("--by-marks"), QStringLiteral("--all"), QStringLiteral("--pdf"),
                                  out.filePath(QStringLiteral("k.pdf"))});
    ASSERT_EQ(print.ExitCode, 0) << print.Err.toStdString();
    const QStringList written = out.entryList(QDir::Files, QDir::Name);
    // The two tracks of the case, marks 3 to 14 and the catch-all track with
    // the four trains without a mark.
    EXPECT_EQ(written.size(), 15) << written.join(QLatin1Char(' ')).toStdString();
    for (const QString &file : c.Files)
        EXPECT_TRUE(written.contains(file)) << file.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("k-ohne_Gleisnummer.pdf")));
    QStringList renamed;
    const QRegularExpression warning(
        QStringLiteral("^Warnung: Der Dateiname des Gleises \"(.+)\" ist schon vergeben, das Plakat geht nach .+$"),
        QRegularExpression::MultilineOption);
    for (auto it = warning.globalMatch(print.Err); it.hasNext();)
        renamed << it.next().captured(1);
    EXPECT_EQ(renamed, c.Renamed);
}

INSTANTIATE_TEST_SUITE_P(
    ByMarks, PosterNames,
    ::testing::Values(
        TPosterNamesCase{"plain_marks", "1", "2", {"k-Gleis_1.pdf", "k-Gleis_2.pdf", "k-Gleis_14.pdf"}, {}},
        // The later of two look-alikes is numbered, with a warning.
        TPosterNamesCase{"blank_and_underscore", "Gleis 1", "Gleis_1", {"k-Gleis_1.pdf", "k-Gleis_1-2.pdf"}, {"Gleis 1"}},
        TPosterNamesCase{"umlauts_kept", "Gleis Ä", "Gleis Ö", {"k-Gleis_Ä.pdf", "k-Gleis_Ö.pdf"}, {}},
        TPosterNamesCase{"letter_case", "Gleis a", "Gleis A", {"k-Gleis_A.pdf", "k-Gleis_a-2.pdf"}, {"Gleis a"}}),
    [](const ::testing::TestParamInfo<TPosterNamesCase> &info) { return std::string(info.param.Name); });

} // namespace
