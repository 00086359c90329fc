/*
 * Runs the built tavolex-cli executable as a child process and checks the JSON it prints for the
 * cells command. The first test feeds it a CSV raw-data file. The second first makes the convert
 * command write a transfer XML file from the same CSV, then feeds it that XML. Both tests pick the
 * cell at row 3, column 9 of the track captioned "ohne Gleisnummer" and expect the same span,
 * background and trailing text markup, so both input paths must produce one grid. The fixture's
 * Dir supplies the Kantorix.ini passed through --config and the folder that receives the converted
 * file.
 */
#include "gridfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

// The command-line front end prints the grid the presenter builds.
TEST_F(TGridFixture, CellsCommandPrintsTheGrid)
{
    const QString cli = QStringLiteral(TAVOLEX_RUNTIME_DIR "/tavolex-cli");
    // When the executable is absent the test is skipped rather than failed, so a build without the
    // command-line front end still passes.
    if (!QFileInfo::exists(cli))
        GTEST_SKIP() << "tavolex-cli not built";
    QProcess process;
    process.start(cli,
                  {"--config", Dir.filePath("Kantorix.ini"), "cells", TestDataPath("grid/small.csv"), "--track",
                   "ohne Gleisnummer"});
    // Waits up to 60000 ms, so a hanging tool fails this assertion instead of blocking the whole
    // suite.
    ASSERT_TRUE(process.waitForFinished(60000));
    // Standard error is attached to the failure message, so a non-zero exit shows the tool's own
    // complaint.
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    const QJsonArray tracks = root["tracks"].toArray();
    ASSERT_EQ(tracks.size(), 1);
    EXPECT_EQ(tracks[0]["caption"].toString(), "ohne Gleisnummer");
    QJsonObject wagon;
    // Searches all cells for row 3, column 9; if several matched, the last would win, and if none
    // matches, wagon stays empty and the next assertion stops the test.
    for (const QJsonValue &cell : tracks[0]["cells"].toArray())
        if (cell["row"].toInt() == 3 && cell["col"].toInt() == 9)
            wagon = cell.toObject();
    ASSERT_FALSE(wagon.isEmpty());
    EXPECT_EQ(wagon["colSpan"].toInt(), 2);
    EXPECT_EQ(wagon["rowSpan"].toInt(), 1);
    EXPECT_EQ(wagon["background"].toString(), Colour("CMYK_WAGGONCLASS_1").name());
    EXPECT_EQ(wagon["picture"].toString(), "Yellow_Green");
    EXPECT_TRUE(wagon["text"].toString().endsWith("<font face=\"Arial\" size=\"7pt\">1</font>\r\n"));

    QProcess unknown;
    unknown.start(cli,
                  {"--config", Dir.filePath("Kantorix.ini"), "cells", TestDataPath("grid/small.csv"), "--track", "99"});
    ASSERT_TRUE(unknown.waitForFinished(60000));
    // An unknown track name must end the tool with exit code 1 rather than an empty track list.
    EXPECT_EQ(unknown.exitCode(), 1);
}

// A transfer file shows the trains it holds, as the window opens it.
TEST_F(TGridFixture, CellsCommandReadsTransferFiles)
{
    const QString cli = QStringLiteral(TAVOLEX_RUNTIME_DIR "/tavolex-cli");
    const QString xml = Dir.filePath("daten/small.xml");
    QProcess convert;
    // The cells call below reads this file, so it only means something if convert succeeded.
    convert.start(cli, {"--config", Dir.filePath("Kantorix.ini"), "convert", TestDataPath("grid/small.csv"), xml});
    ASSERT_TRUE(convert.waitForFinished(60000));
    ASSERT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().toStdString();
    QProcess process;
    process.start(cli, {"--config", Dir.filePath("Kantorix.ini"), "cells", xml, "--track", "ohne Gleisnummer"});
    ASSERT_TRUE(process.waitForFinished(60000));
    const QByteArray err = process.readAllStandardError();
    ASSERT_EQ(process.exitCode(), 0) << err.toStdString();
    // Empty standard error shows that reading the transfer file raised no warnings along the way.
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    const QJsonArray tracks = QJsonDocument::fromJson(process.readAllStandardOutput()).object()["tracks"].toArray();
    ASSERT_EQ(tracks.size(), 1);
    QJsonObject wagon;
    for (const QJsonValue &cell : tracks[0]["cells"].toArray())
        if (cell["row"].toInt() == 3 && cell["col"].toInt() == 9)
            wagon = cell.toObject();
    EXPECT_EQ(wagon["colSpan"].toInt(), 2);
    EXPECT_EQ(wagon["background"].toString(), Colour("CMYK_WAGGONCLASS_1").name());
    EXPECT_TRUE(wagon["text"].toString().endsWith("<font face=\"Arial\" size=\"7pt\">1</font>\r\n"));
}

} // namespace
