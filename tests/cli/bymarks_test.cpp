// print --all after --by-marks: one poster per track, each under a name of
// its own that keeps the track's name readable.
#include "clirun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

class PosterFiles : public ::testing::Test {
protected:
    // Out is built from Dir.filePath at member initialization. This works only because Dir is
    // declared before Out; swapping them would read a folder that is not yet set up.
    void SetUp() override
    {
        Config =
            WriteFile(Dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
        // mkpath(".") creates Out's own folder, since PrintAll writes into it and lists it.
        ASSERT_TRUE(Out.mkpath(QStringLiteral(".")));
    }
    TCliRun Cli(const QStringList &arguments)
    {
        return RunCli(QStringList{QStringLiteral("--config"), Config} + arguments);
    }
    // Prints every track of `file` to out/k-<track>.pdf; the files written.
    QStringList PrintAll(const QString &file, const QStringList &options, QString *err)
    {
        // With --all, the name given to --pdf serves as a pattern: "k.pdf" becomes one file per
        // track, such as k-Gleis_1.pdf.
        const TCliRun print = Cli(QStringList{QStringLiteral("print"), file} + options
                                  + QStringList{QStringLiteral("--all"), QStringLiteral("--pdf"),
                                                Out.filePath(QStringLiteral("k.pdf"))});
        // EXPECT is used rather than ASSERT because gtest's ASSERT macros only work in functions
        // that return void.
        EXPECT_EQ(print.ExitCode, 0) << print.Err.toStdString();
        *err = print.Err;
        return Out.entryList(QDir::Files, QDir::Name);
    }
    QTemporaryDir Dir;
    QString Config;
    QDir Out{Dir.filePath(QStringLiteral("out"))};
};

TEST_F(PosterFiles, TheSampleByItsMarksGivesAPosterPerMarkedTrack)
{
    QString err;
    const QStringList written =
        PrintAll(ExamplePath(QStringLiteral("karlsruhe-hbf.csv")), {QStringLiteral("--by-marks")}, &err);
    // One file for the unmarked trains plus fourteen numbered tracks gives the 15 posters.
    QStringList expected{QStringLiteral("k-ohne_Gleisnummer.pdf")}; // the four trains without a mark
    for (int n = 1; n <= 14; ++n)
        expected << QStringLiteral("k-Gleis_%1.pdf").arg(n);
    // The expected list is sorted to match the name order of entryList. The lists are compared as
    // joined strings so a failure prints both in full.
    expected.sort();
    EXPECT_EQ(written.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
    EXPECT_FALSE(err.contains(QStringLiteral("Warnung"))) << err.toStdString();
}

struct TPosterNamesCase {
    const char *Name;
    // The tracks "Gleis 1" and "Gleis 2" of the distributed sample are
    // renamed to these; "Gleis 2" is printed first.
    const char *Track1;
    const char *Track2;
    QStringList Files;   // expected among the written files
    QStringList Renamed; // tracks whose file got a number, by the warnings
};

void PrintTo(const TPosterNamesCase &c, std::ostream *os)
{
    *os << c.Name << " (" << c.Track1 << " / " << c.Track2 << ")";
}

class PosterNames : public PosterFiles, public ::testing::WithParamInterface<TPosterNamesCase> { };

TEST_P(PosterNames, EveryTrackGetsAFileOfItsOwn)
{
    const TPosterNamesCase &c = GetParam();
    const QString xml = Dir.filePath(QStringLiteral("verteilt.xml"));
    // convert with --by-marks writes one <No> element per track. Two tracks are then renamed by
    // plain text replacement in that file.
    const TCliRun convert = Cli({QStringLiteral("convert"), ExamplePath(QStringLiteral("karlsruhe-hbf.csv")), xml,
                                 QStringLiteral("--by-marks")});
    ASSERT_EQ(convert.ExitCode, 0) << convert.Err.toStdString();
    QByteArray text = ReadFileBytes(xml);
    // toLatin1 turns the new name into one byte per character before it goes into the file.
    text.replace("<No>Gleis 1</No>", "<No>" + QString::fromUtf8(c.Track1).toLatin1() + "</No>");
    text.replace("<No>Gleis 2</No>", "<No>" + QString::fromUtf8(c.Track2).toLatin1() + "</No>");
    WriteFile(Dir, QStringLiteral("verteilt.xml"), text);

    QString err;
    // No --by-marks is needed here, because the XML already holds the split tracks.
    const QStringList written = PrintAll(xml, {}, &err);
    // 15 tracks, 15 files: none written over another.
    EXPECT_EQ(written.size(), 15) << written.join(QLatin1Char(' ')).toStdString();
    for (const QString &file : c.Files)
        EXPECT_TRUE(written.contains(file)) << file.toStdString();
    QStringList renamed;
    const QRegularExpression warning(
        QStringLiteral("^Warnung: Der Dateiname des Gleises \"(.+)\" ist schon vergeben, das Plakat geht nach (.+)$"),
        QRegularExpression::MultilineOption);
    // Each warning names the renamed track and the file it was sent to. That file must be the last
    // entry in c.Files, so every case with a rename lists its numbered file last.
    for (auto it = warning.globalMatch(err); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        renamed << match.captured(1);
        EXPECT_EQ(match.captured(2), Out.filePath(c.Files.last())) << err.toStdString();
    }
    // Comparing joined strings checks the order of the renamed tracks as well as which ones they
    // are.
    EXPECT_EQ(renamed.join(QLatin1Char('|')).toStdString(), c.Renamed.join(QLatin1Char('|')).toStdString());
}

// Example: in "blank_and_underscore", "Gleis_1" is printed first and gets k-Gleis_1.pdf. "Gleis 1"
// maps to the same name, goes to k-Gleis_1-2.pdf, and gets the warning. "letter_case" shows that
// names differing only in case collide, while "umlauts_kept" shows that Ä and Ö stay in file names
// without any warning.
INSTANTIATE_TEST_SUITE_P(
    All, PosterNames,
    ::testing::Values(
        // The later of two look-alikes is numbered, with a warning.
        TPosterNamesCase{"blank_and_underscore", "Gleis 1", "Gleis_1", {"k-Gleis_1.pdf", "k-Gleis_1-2.pdf"}, {"Gleis 1"}},
        TPosterNamesCase{"letter_case", "Gleis a", "Gleis A", {"k-Gleis_A.pdf", "k-Gleis_a-2.pdf"}, {"Gleis a"}},
        TPosterNamesCase{"umlauts_kept", "Gleis Ä", "Gleis Ö", {"k-Gleis_Ö.pdf", "k-Gleis_Ä.pdf"}, {}},
        TPosterNamesCase{"slash_and_colon", "Gleis 1/2", "Gleis 1:2", {"k-Gleis_1_2.pdf", "k-Gleis_1_2-2.pdf"},
                         {"Gleis 1/2"}}),
    [](const ::testing::TestParamInfo<TPosterNamesCase> &info) { return std::string(info.param.Name); });

} // namespace
