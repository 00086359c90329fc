/*
 * Tests how TRuntimeFiles chooses the configuration file and the data folder for a program started
 * from a given bin folder. Each test builds an install under a temporary root, with bundled files
 * in share/tavolex and a user folder path that does not exist yet. On the first call,
 * ConfigurationPath copies the bundled files into the user folder, and later calls keep the user's
 * edits. A Kantorix.ini beside the executable takes precedence. Without bundled files, the user
 * path is still returned.
 */
#include "model/runtimefiles.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An installed layout: <prefix>/bin and <prefix>/share/tavolex with the bundled files.
class RuntimeFilesTest : public ::testing::Test {
protected:
    // SetUp never creates User(), so each test can check whether ConfigurationPath made that
    // folder.
    void SetUp() override
    {
        ASSERT_TRUE(Root.isValid());
        ASSERT_TRUE(QDir().mkpath(Bin()));
        ASSERT_TRUE(QDir().mkpath(Share()));
        WriteFile(Root, QStringLiteral("share/tavolex/Kantorix.ini"), "[PREFERENCE]\r\nDSpath=.\r\n");
        WriteFile(Root, QStringLiteral("share/tavolex/DS100.csv"), "RK;Karlsruhe Hbf\r\n");
    }
    QString Bin() const { return Root.filePath(QStringLiteral("bin")); }
    QString Share() const { return Root.filePath(QStringLiteral("share/tavolex")); }
    QString User() const { return Root.filePath(QStringLiteral("home/.config/tavolex")); }

    // Root is deleted with everything in it when the fixture ends, so each test starts from a
    // fresh layout.
    QTemporaryDir Root;
};

TEST_F(RuntimeFilesTest, InstalledProgramCopiesConfigurationAndStationListOnFirstStart)
{
    const QString path = TRuntimeFiles::ConfigurationPath(Bin(), User());
    EXPECT_EQ(path, QDir(User()).filePath(QStringLiteral("Kantorix.ini")));
    EXPECT_EQ(ReadFileBytes(path), "[PREFERENCE]\r\nDSpath=.\r\n");
    EXPECT_EQ(ReadFileBytes(QDir(User()).filePath(QStringLiteral("DS100.csv"))), "RK;Karlsruhe Hbf\r\n");
    EXPECT_TRUE(QFileInfo(path).isWritable());
    EXPECT_EQ(TRuntimeFiles::Folder(Bin()), QDir::cleanPath(Share()));
}

TEST_F(RuntimeFilesTest, LaterStartsKeepTheUsersChanges)
{
    const QString path = TRuntimeFiles::ConfigurationPath(Bin(), User());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[PREFERENCE]\r\nDSpath=/daten\r\n");
    }
    // A second call must return the same path without copying the bundled file over the user's
    // edit.
    EXPECT_EQ(TRuntimeFiles::ConfigurationPath(Bin(), User()), path);
    EXPECT_EQ(ReadFileBytes(path), "[PREFERENCE]\r\nDSpath=/daten\r\n");
}

TEST_F(RuntimeFilesTest, ConfigurationBesideTheExecutableWins)
{
    WriteFile(Root, QStringLiteral("bin/Kantorix.ini"), "[PREFERENCE]\r\n");
    EXPECT_EQ(TRuntimeFiles::ConfigurationPath(Bin(), User()), QDir(Bin()).filePath(QStringLiteral("Kantorix.ini")));
    EXPECT_EQ(TRuntimeFiles::Folder(Bin()), Bin());
    EXPECT_FALSE(QDir(User()).exists()) << "a portable copy leaves the user's folder alone";
}

TEST_F(RuntimeFilesTest, WithoutBundledFilesThePerUserPathIsReportedAndNothingIsCreated)
{
    // Once share/tavolex is gone, Folder falls back to the bin folder.
    QDir(Share()).removeRecursively();
    EXPECT_EQ(TRuntimeFiles::ConfigurationPath(Bin(), User()), QDir(User()).filePath(QStringLiteral("Kantorix.ini")));
    EXPECT_FALSE(QFile::exists(QDir(User()).filePath(QStringLiteral("Kantorix.ini"))));
    EXPECT_EQ(TRuntimeFiles::Folder(Bin()), Bin());
}

} // namespace
