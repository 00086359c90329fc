// The whole-file save: each step of writing, syncing, closing and replacing
// can fail as a full or failing disk makes it fail, and none of them may
// leave a truncated file in place of the good one.
#include "model/savefile.h"

#include "testsupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Which call of the save fails, and how.
enum class TFault { None, SecondWrite, Fsync, Close, Rename, FolderSync };

TFault Fault = TFault::None;
int Writes = 0;

ssize_t FaultyWrite(int fd, const void *data, size_t size)
{
    if (Fault == TFault::SecondWrite && ++Writes == 2) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, data, size);
}

int FaultyFsync(int fd)
{
    struct stat info {};
    ::fstat(fd, &info);
    if ((Fault == TFault::Fsync && S_ISREG(info.st_mode)) || (Fault == TFault::FolderSync && S_ISDIR(info.st_mode))) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

int FaultyClose(int fd)
{
    const int closed = ::close(fd);
    if (Fault == TFault::Close) {
        errno = EDQUOT;
        return -1;
    }
    return closed;
}

int FaultyRename(const char *from, const char *to)
{
    if (Fault == TFault::Rename) {
        errno = EXDEV;
        return -1;
    }
    return ::rename(from, to);
}

const TSaveFileCalls Faulty{FaultyWrite, FaultyFsync, FaultyClose, FaultyRename};

struct TFaultCase {
    const char *Name;
    TFault Fault;
    bool Committed;
    const char *Error;
    const char *Content; // of the target afterwards
};

void PrintTo(const TFaultCase &c, std::ostream *os)
{
    *os << c.Name;
}

class SaveFileFaults : public ::testing::TestWithParam<TFaultCase> {
protected:
    void TearDown() override { Fault = TFault::None; }
    QTemporaryDir Dir;
};

TEST_P(SaveFileFaults, KeepTheOldFileAndSayWhichStepFailed)
{
    const TFaultCase &c = GetParam();
    const QString path = WriteFile(Dir, QStringLiteral("plan.xml"), "alter Stand");
    Fault = c.Fault;
    Writes = 0;
    TSaveFile file(path, Faulty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const bool written = file.write("neuer ") == 6 && file.write("Stand") == 5 && file.write(" fertig") == 7;
    EXPECT_EQ(written, c.Fault != TFault::SecondWrite);
    EXPECT_EQ(file.CommitWhole(), c.Committed);
    EXPECT_EQ(file.errorString(), QString::fromUtf8(c.Error));
    EXPECT_EQ(ReadFileBytes(path), QByteArray(c.Content));
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("plan.xml")});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileFaults,
    ::testing::Values(
        TFaultCase{"NoFault", TFault::None, true, "Unknown error", "neuer Stand fertig"},
        TFaultCase{"WriteInTheMiddle", TFault::SecondWrite, false,
                   "Schreiben fehlgeschlagen: Kein Platz mehr auf dem Datenträger", "alter Stand"},
        TFaultCase{"Fsync", TFault::Fsync, false,
                   "Sichern auf die Platte fehlgeschlagen: Ein-/Ausgabefehler des Datenträgers",
                   "alter Stand"},
        TFaultCase{"Close", TFault::Close, false, "Schließen fehlgeschlagen: Speicherkontingent überschritten",
                   "alter Stand"},
        TFaultCase{"Rename", TFault::Rename, false,
                   "Ersetzen fehlgeschlagen: Verschieben zwischen verschiedenen Datenträgern nicht möglich",
                   "alter Stand"},
        // The file is in place, but not known to be on the disk: said so.
        TFaultCase{"FolderSync", TFault::FolderSync, false,
                   "Sichern des Ordners fehlgeschlagen: Ein-/Ausgabefehler des Datenträgers",
                   "neuer Stand fertig"}),
    [](const ::testing::TestParamInfo<TFaultCase> &info) { return std::string(info.param.Name); });

// What lies at the target's place before the save.
enum class TPlace { OwnFileLink, DanglingLink, FolderLink, Fifo };

struct TPlaceCase {
    const char *Name;
    TPlace Place;
    const char *Error; // %1: the target path; empty for a save that works
};

void PrintTo(const TPlaceCase &c, std::ostream *os)
{
    *os << c.Name;
}

class SaveFilePlaces : public ::testing::TestWithParam<TPlaceCase> {
protected:
    QTemporaryDir Dir;
};

TEST_P(SaveFilePlaces, ReplaceOnlyARegularFileOfTheUser)
{
    const TPlaceCase &c = GetParam();
    const QString path = Dir.filePath(QStringLiteral("export.pdf"));
    const QString end = Dir.filePath(QStringLiteral("ziel.pdf"));
    switch (c.Place) {
    case TPlace::OwnFileLink: WriteFile(Dir, QStringLiteral("ziel.pdf"), "alt"); break;
    case TPlace::DanglingLink: break;
    case TPlace::FolderLink: QDir().mkpath(end); break;
    case TPlace::Fifo: {
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    }
    }
    if (c.Place != TPlace::Fifo) {
        ASSERT_TRUE(QFile::link(end, path));
    }
    TSaveFile file(path);
    const bool saved = file.open(QIODevice::WriteOnly) && file.write("neu") == 3 && file.CommitWhole();
    if (*c.Error) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(file.errorString(), QString::fromUtf8(c.Error).arg(path));
        EXPECT_FALSE(QFileInfo(end).isFile());
    } else {
        EXPECT_TRUE(saved) << file.errorString().toStdString();
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_EQ(ReadFileBytes(end), QByteArray("neu"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFilePlaces,
    ::testing::Values(TPlaceCase{"LinkToOwnFile", TPlace::OwnFileLink, ""},
                      TPlaceCase{"DanglingLink", TPlace::DanglingLink,
                                 "%1 ist ein Verweis, der auf keine eigene reguläre Datei zeigt."},
                      TPlaceCase{"LinkToFolder", TPlace::FolderLink,
                                 "%1 ist ein Verweis, der auf keine eigene reguläre Datei zeigt."},
                      TPlaceCase{"Fifo", TPlace::Fifo, "%1 ist keine reguläre Datei."}),
    [](const ::testing::TestParamInfo<TPlaceCase> &info) { return std::string(info.param.Name); });

TEST(SaveFile, TheReplacedFileKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("plan.xml"), "alt");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    TSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("neu") == 3 && file.CommitWhole());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(SaveFile, LeftoversOlderThanADayGoAtTheNextSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.xml"));
    const QString stale = WriteFile(dir, QStringLiteral("plan.xml.~a1B2c3"), "abgebrochen");
    const QString fresh = WriteFile(dir, QStringLiteral("plan.xml.~x9Y8z7"), "läuft noch");
    const QString own = WriteFile(dir, QStringLiteral("plan.xml.backup"), "Datei des Nutzers");
    for (const QString &old : {stale, own}) {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    }
    TSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("neu") == 3 && file.CommitWhole());
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_TRUE(QFile::exists(own));
}

} // namespace
