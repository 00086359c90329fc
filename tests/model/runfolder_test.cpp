// The private temporary folders of runs that were killed go at the next run;
// nothing else in the temp folder does.
#include "model/runfolder.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Above the kernel's largest process id: a run that is surely over.
const QString Ended = QStringLiteral("2000000001");

TEST(RunFolders, FoldersOfEndedRunsGoAndNothingElse)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir dir(temp.path());
    QTemporaryDir outside;
    const QString precious = WriteFile(outside, QStringLiteral("precious.txt"), "keep");

    // A killed run's folder with its spool and a link out of it.
    const QString dead = QStringLiteral("tavolex-%1-aB3xY9").arg(Ended);
    WriteFile(temp, dead + QStringLiteral("/sheet/rgb.pdf"), "%PDF");
    ASSERT_TRUE(QFile::link(precious, dir.filePath(dead + QStringLiteral("/link.txt"))));
    // What stays: a running process's folder (init always runs), names that
    // only look alike, a file, and a link in the pattern's name.
    const QStringList stays{QStringLiteral("tavolex-1-aB3xY9"), QStringLiteral("tavolex-%1-abc").arg(Ended),
                            QStringLiteral("tavolex-%1-aB3xY9.d").arg(Ended), QStringLiteral("other-%1-aB3xY9").arg(Ended)};
    for (const QString &name : stays)
        ASSERT_TRUE(dir.mkpath(name)) << name.toStdString();
    WriteFile(temp, QStringLiteral("tavolex-%1-fileXY").arg(Ended), "a file");
    ASSERT_TRUE(QFile::link(outside.path(), dir.filePath(QStringLiteral("tavolex-%1-linkXY").arg(Ended))));
    // This run's own folder, made through the template.
    QTemporaryDir own(RunFolderTemplate(temp.path()));
    ASSERT_TRUE(own.isValid());
    EXPECT_TRUE(QFileInfo(own.path()).fileName().startsWith(
        QStringLiteral("tavolex-%1-").arg(QCoreApplication::applicationPid())));

    EXPECT_EQ(RemoveFoldersOfEndedRuns(temp.path()), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(dead)));
    for (const QString &name : stays)
        EXPECT_TRUE(QFileInfo(dir.filePath(name)).isDir()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("tavolex-%1-fileXY").arg(Ended))).isFile());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("tavolex-%1-linkXY").arg(Ended))).isSymLink());
    EXPECT_TRUE(QFileInfo(own.path()).isDir());
    EXPECT_EQ(ReadFileBytes(precious), "keep");
}

} // namespace
