// "Züge direkt auf Gleis verschieben" in the window and --by-marks on the
// command line put every train of the sample on the same track, in the same
// order, with the same track names.
#include "clirun.h"

#include "config/configuration.h"
#include "grid/datatogrid.h"
#include "grid/pagecontrol.h"
#include "grid/trackcommands.h"
#include "model/dataset.h"
#include "model/ovmain.h"
#include "model/scripteddialogs.h"
#include "transfer/xmldata.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Per track with trains: its name, then "time type number" of each train.
QStringList TracksAndTrains(const TOVMain &main)
{
    QStringList lines;
    for (const TOVTrack *track : main.DataSet.Tracks()) {
        if (track->Trains.IsEmpty())
            continue;
        lines << QStringLiteral("[%1]").arg(track->No);
        for (const TOVTrain *train : track->Trains)
            lines << QStringLiteral("%1 %2 %3").arg(train->Time, train->Type, train->No);
    }
    return lines;
}

TEST(DirectMoveRoutes, TheWindowsCommandAndTheCommandLineGiveTheSameTracks)
{
    QTemporaryDir dir;
    const QString config =
        WriteFile(dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
    const QString sample = ExamplePath(QStringLiteral("karlsruhe-hbf.csv"));
    TScriptedDialogs boxes;

    // The window: import, the catch-all tab active, the command.
    TOVMain window(config);
    ASSERT_TRUE(LoadConfiguration(window));
    ASSERT_TRUE(LoadDataSetFile(window, sample));
    TOVDataToGrid &presenter = DataToGrid(window);
    TModelPageControl pages;
    presenter.BuildAllTabs(pages, 1);
    pages.SetActivePage(0);
    ASSERT_EQ(pages.Caption(0), "ohne Gleisnummer");
    TTrackOperations ops(presenter);
    ASSERT_TRUE(MoveTrainDirectlyCommand(ops, pages));

    // The command line: the transfer file it writes, read back.
    const QString xml = dir.filePath(QStringLiteral("verteilt.xml"));
    const TCliRun convert = RunCli({QStringLiteral("--config"), config, QStringLiteral("convert"), sample, xml,
                                    QStringLiteral("--by-marks")});
    ASSERT_EQ(convert.ExitCode, 0) << convert.Err.toStdString();
    TOVMain cli(config);
    ASSERT_TRUE(LoadConfiguration(cli));
    ASSERT_TRUE(LoadDataSetFile(cli, xml));

    const QStringList expected = TracksAndTrains(window);
    EXPECT_EQ(TracksAndTrains(cli), expected);
    // The sample's marks 1 to 14 each make a track; the four trains without
    // a mark stay on the catch-all track.
    EXPECT_EQ(expected.filter(QRegularExpression(QStringLiteral("^\\[Gleis \\d+\\]$"))).size(), 14);
    const qsizetype catchAll = expected.indexOf(QStringLiteral("[ohne Gleisnummer]"));
    ASSERT_GE(catchAll, 0);
    EXPECT_TRUE(expected.value(catchAll + 5).startsWith(QLatin1Char('['))) << expected.join('\n').toStdString();
    EXPECT_EQ(expected.size(), 15 + 45);
    EXPECT_TRUE(boxes.Boxes.isEmpty());
}

} // namespace
