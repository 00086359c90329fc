/*
 * Tests TIniFile on a sample with a comment, padded names, quoted and empty values, a key repeated
 * in another case and Windows-1252 bytes. Reads ignore case and surrounding blanks, take the first
 * match and see changes made by others. Writes touch only the affected line, keep the file's
 * encoding and line ends, and leave the file as it was when it could not be read or the disk is
 * full. Status tells missing, unreadable, binary and oversized files apart.
 */
#include "fulldisk.h"
#include "model/inifile.h"
#include "testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sample is also the baseline for the write tests, which compare the file after one change with
// Sample edited the same way.
const QByteArray Sample = "; comment line\r\n"
                          "[PREFERENCE]\r\n"
                          "Rawdatapath = C:\\Daten \r\n"
                          "Empty=\r\n"
                          "Quoted=\"a b\"\r\n"
                          "\r\n"
                          "[MAXTRAINS   ]\r\n"
                          "MaxTrainsPerPrint=12\r\n"
                          "\r\n"
                          "[TRAINTYPES]\r\n"
                          "IC=InterCity\r\n"
                          "ic=second spelling is shadowed\r\n"
                          "ICE=InterCityExpress\r\n"
                          "M\xfcll=Stra\xdf"
                          "e \x80\r\n"
                          "\r\n"
                          "[Last]\r\n"
                          "Key=1\r\n";

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir Dir;
    // Each test gets its own fixture and temporary directory, so writes made in one test never
    // reach another.
    QString Path = WriteFile(Dir, QStringLiteral("Kantorix.ini"), Sample);
};

TEST_F(IniFileTest, NamesMatchWithoutCaseAndSurroundingBlanks)
{
    TIniFile ini(Path);
    EXPECT_EQ(ini.ReadString("preference", "RAWDATAPATH", "x"), QStringLiteral("C:\\Daten"));
    EXPECT_EQ(ini.ReadInteger("MAXTRAINS   ", "MaxTrainsPerPrint", 40), 12);
    EXPECT_EQ(ini.ReadInteger("MAXTRAINS", "maxtrainsperprint", 40), 12);
    EXPECT_EQ(ini.ReadString("TRAINTYPES", "IC", ""), QStringLiteral("InterCity")); // first match wins
    EXPECT_EQ(ini.ReadString("PREFERENCE", "Quoted", ""), QStringLiteral("a b"));
    EXPECT_EQ(ini.ReadString("PREFERENCE", "Empty", "default"), QString());
    EXPECT_EQ(ini.ReadString("PREFERENCE", "Missing", "default"), QStringLiteral("default"));
    EXPECT_EQ(ini.ReadString("Nowhere", "Key", "d"), QStringLiteral("d"));
}

TEST_F(IniFileTest, ReadsWindows1252)
{
    TIniFile ini(Path);
    EXPECT_EQ(ini.ReadString("TRAINTYPES", QString::fromUtf8("MÜLL"), ""), QString::fromUtf8("Straße €"));
}

TEST_F(IniFileTest, KeyNamesInFileOrderEachOnce)
{
    TIniFile ini(Path);
    EXPECT_EQ(ini.ReadSection("traintypes"), QStringList({"IC", "ICE", QString::fromUtf8("Müll")}));
    EXPECT_TRUE(ini.ReadSection("Nowhere").isEmpty());
}

TEST_F(IniFileTest, IntegerReadingFallsBackToDefaultOnNonNumbers)
{
    struct Case {
        const char *value;
        int expected;
    } cases[] = {{"17", 17}, {"-3", -3}, {"12abc", 12}, {"abc", 99}, {"", 99}, {"99999999999", 99}, {"1,5", 1}};
    for (const Case &c : cases) {
        QTemporaryDir dir;
        TIniFile ini(WriteFile(dir, "t.ini", QByteArray("[S]\nK=") + c.value + "\n"));
        EXPECT_EQ(ini.ReadInteger("S", "K", 99), c.expected) << c.value;
    }
}

TEST_F(IniFileTest, WriteReplacesOnlyTheKeysLine)
{
    TIniFile ini(Path);
    ASSERT_TRUE(ini.WriteString("TrainTypes", "ice", "Neu"));
    QByteArray expected = Sample;
    // The rewritten line uses the key as passed, "ice", and not the file's spelling "ICE".
    expected.replace("ICE=InterCityExpress", "ice=Neu");
    EXPECT_EQ(ReadFileBytes(Path), expected);
}

TEST_F(IniFileTest, NewKeyGoesAfterTheSectionsLastLine)
{
    TIniFile ini(Path);
    ASSERT_TRUE(ini.WriteString("PREFERENCE", "Picturepath", "D:\\Bilder"));
    QByteArray expected = Sample;
    // The new key goes right after the section's last key line, before the blank line that
    // separates sections.
    expected.replace("Quoted=\"a b\"\r\n", "Quoted=\"a b\"\r\nPicturepath=D:\\Bilder\r\n");
    EXPECT_EQ(ReadFileBytes(Path), expected);
    EXPECT_EQ(ini.ReadString("PREFERENCE", "Picturepath", ""), QStringLiteral("D:\\Bilder"));
}

TEST_F(IniFileTest, ReadsAfterWritesFindKeysWhoseLinesMoved)
{
    TIniFile ini(Path);
    ASSERT_TRUE(ini.WriteString("PREFERENCE", "Added", "1"));
    EXPECT_EQ(ini.ReadString("Last", "Key", ""), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString("TRAINTYPES", "ICE", ""), QStringLiteral("InterCityExpress"));
    ASSERT_TRUE(ini.DeleteKey("TRAINTYPES", "IC"));
    // Once IC's line is deleted, the shadowed "ic" line is the first match, so both the read and
    // ReadSection now find it.
    EXPECT_EQ(ini.ReadString("traintypes", "ic", ""), QStringLiteral("second spelling is shadowed"));
    EXPECT_EQ(ini.ReadSection("TRAINTYPES"), QStringList({"ic", "ICE", QString::fromUtf8("Müll")}));
}

TEST(IniFileSections, ARepeatedSectionIsNeverRead)
{
    QTemporaryDir dir;
    // The later "[ a ]" matches "A" and is ignored: its keys cannot be read, and ReadSection lists
    // only the first block's keys.
    TIniFile ini(WriteFile(dir, "t.ini", "[A]\nK=first\n[B]\nK=b\n[ a ]\nK=second\nOnly=here\n"));
    EXPECT_EQ(ini.ReadString("A", "K", ""), QStringLiteral("first"));
    EXPECT_EQ(ini.ReadString("A", "Only", "none"), QStringLiteral("none"));
    EXPECT_EQ(ini.ReadString("B", "K", ""), QStringLiteral("b"));
    EXPECT_EQ(ini.ReadSection("a"), QStringList({"K"}));
}

TEST_F(IniFileTest, NewSectionIsAppended)
{
    TIniFile ini(Path);
    ASSERT_TRUE(ini.WriteString("SYMBOLS_TRAINTYPES", "RE", "5"));
    // The appended section is preceded by a blank line and uses the file's CRLF line ends.
    EXPECT_EQ(ReadFileBytes(Path), Sample + "\r\n[SYMBOLS_TRAINTYPES]\r\nRE=5\r\n");
}

TEST_F(IniFileTest, DeleteRemovesOnlyTheKey)
{
    TIniFile ini(Path);
    ASSERT_TRUE(ini.DeleteKey("TRAINTYPES", "ICE"));
    QByteArray expected = Sample;
    expected.replace("ICE=InterCityExpress\r\n", "");
    EXPECT_EQ(ReadFileBytes(Path), expected);
    // Deleting a key that is already gone still reports success.
    EXPECT_TRUE(ini.DeleteKey("TRAINTYPES", "ICE")); // already gone
}

TEST_F(IniFileTest, WritesUmlautsAsWindows1252AndKeepsLfFiles)
{
    QTemporaryDir dir;
    const QString path = WriteFile(dir, "lf.ini", "[A]\nx=1\n");
    TIniFile ini(path);
    ASSERT_TRUE(ini.WriteString("A", "y", QString::fromUtf8("Gepäck")));
    EXPECT_EQ(ReadFileBytes(path),
              QByteArray("[A]\nx=1\ny=Gep\xe4"
                         "ck\n"));
}

TEST_F(IniFileTest, SeesChangesMadeByOthers)
{
    TIniFile ini(Path);
    EXPECT_EQ(ini.ReadString("Last", "Key", ""), QStringLiteral("1"));
    WriteFile(Dir, "Kantorix.ini", "[Last]\r\nKey=22\r\n");
    EXPECT_EQ(ini.ReadString("Last", "Key", ""), QStringLiteral("22"));
}

TEST(IniFileStatus, MissingUnreadableAndBinaryFiles)
{
    QTemporaryDir dir;
    EXPECT_EQ(TIniFile(dir.filePath("none.ini")).Status(), TIniFile::TStatus::Missing);
    // The explicit length keeps the embedded NUL and the bytes after it. Without it, the
    // constructor would stop at the NUL.
    const QString binary = WriteFile(dir, "bin.ini", QByteArray("[A]\0\x01\x02x=1", 10));
    TIniFile ini(binary);
    EXPECT_EQ(ini.Status(), TIniFile::TStatus::NotText);
    EXPECT_EQ(ini.ReadString("A", "x", "d"), QStringLiteral("d"));
    EXPECT_FALSE(ini.WriteString("A", "x", "2"));                            // never overwrite what we could not read
    EXPECT_EQ(TIniFile(dir.path()).Status(), TIniFile::TStatus::Unreadable); // a folder
}

TEST(IniFileStatus, TooLargeFilesAndDevicesAreNotRead)
{
    QTemporaryDir dir;
    // The filler alone is MaxFileSize bytes, so the header pushes the file past the limit.
    const QString large = WriteFile(dir, "large.ini", "[A]\r\nx=1\r\n" + QByteArray(TIniFile::MaxFileSize, ';'));
    TIniFile ini(large);
    EXPECT_EQ(ini.Status(), TIniFile::TStatus::TooLarge);
    EXPECT_EQ(ini.ReadString("A", "x", "d"), QStringLiteral("d"));
    EXPECT_FALSE(ini.WriteString("A", "x", "2"));
    // An endless device is read up to the limit only.
    EXPECT_EQ(TIniFile(QStringLiteral("/dev/zero")).Status(), TIniFile::TStatus::TooLarge);
}

TEST_F(IniFileTest, AFullDiskKeepsTheFileAndTheValueItHolds)
{
    TIniFile ini(Path);
    {
        // While fullDisk is alive the write must fail. After it is gone, the bytes on disk, the
        // value read back and the directory contents must be unchanged, and a second write must
        // succeed.
        const TFileSizeLimit fullDisk(16);
        EXPECT_FALSE(ini.WriteString("Last", "Key", "2"));
    }
    EXPECT_EQ(ReadFileBytes(Path), Sample);
    EXPECT_EQ(ini.ReadString("Last", "Key", ""), QStringLiteral("1"));
    // No file other than the ini is left behind in the directory.
    EXPECT_EQ(FilesBesides(Dir.path(), {QStringLiteral("Kantorix.ini")}), QStringList());
    EXPECT_TRUE(ini.WriteString("Last", "Key", "2"));
    EXPECT_EQ(ini.ReadString("Last", "Key", ""), QStringLiteral("2"));
}

} // namespace
