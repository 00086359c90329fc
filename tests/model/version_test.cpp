/*
 * These tests check how TOVMain turns a four-part version into one number and how it compares
 * version texts. TScriptedDialogs records every message box raised, so each test can check that
 * there were none, or exactly which ones. Normalising packs the parts as major × 10^9 + minor ×
 * 10^6 + release × 10^3 + build, so the numbers sort in the same order as the versions. A
 * comparison returns the difference of two such numbers. A failure gives -1 and an error box whose
 * OV code names the step that failed.
 */
#include "model/ovmain.h"
#include "model/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

// These are the expected box lines. The plain texts come from CompareWithVersion and the "von 2"
// variants from CompareVersions. WrongFormat follows the OV-0060 line when the text has the wrong
// form.
const QString Ov60 = QStringLiteral("Fehler beim Vergleichen der Versionsnummern (OV-0060)!");
const QString Ov59 = QStringLiteral("Fehler beim Vergleichen der Versionsnummern (OV-0059)!");
const QString Ov60Two = QStringLiteral("Fehler beim Vergleichen von 2 Versionsnummern (OV-0060)!");
const QString Ov59Two = QStringLiteral("Fehler beim Vergleichen von 2 Versionsnummern (OV-0059)!");
const QString WrongFormat = QStringLiteral("Falsches Format.");

class VersionTest : public ::testing::Test {
protected:
    // Boxes is declared before Main, so it is constructed first and is already recording when Main
    // is built and GetVersion fills Main.Version.
    VersionTest() { Main.GetVersion(); }
    TScriptedDialogs Boxes;
    TOVMain Main{QStringLiteral("unused.ini")};
};

TEST_F(VersionTest, ProgramVersionIsNewerThanTheOldLayoutThreshold)
{
    EXPECT_EQ(Main.Version, QStringLiteral("2.0.0.0"));
    EXPECT_GT(Main.CompareWithVersion(QStringLiteral("1.3.4.2")), 0);
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(VersionTest, Normalisation)
{
    struct Case {
        int major, minor, release, build, expected;
    } cases[] = {
        {1, 5, 0, 3, 1005000003},
        {2, 10, 11, 12, 2010011012},
        {1, 3, 4, 2, 1003004002},
        {0, 0, 0, 1, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Main.NormalizeVersion(c.major, c.minor, c.release, c.build), c.expected);
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(VersionTest, NormalisationThatDoesNotFitIsReported)
{
    // 3 × 10^9 is above 2147483647, the largest 32-bit int, so a major part of 3 cannot fit.
    EXPECT_EQ(Main.NormalizeVersion(3, 0, 0, 0), -1);
    // A minor part of 1000 would need four digits and would run into the major part, so it is
    // refused.
    EXPECT_EQ(Main.NormalizeVersion(1, 1000, 0, 0), -1); // parts are not cut
    // Both refusals raise a box, and only the first one is checked in detail.
    ASSERT_EQ(Boxes.Boxes.size(), 2);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{"Fehler beim Normalisieren der Versionsnummer (OV-0061)!"});
}

TEST_F(VersionTest, CompareWithVersion)
{
    EXPECT_EQ(Main.CompareWithVersion(QStringLiteral("2.0.0.0")), 0);
    // Spaces around the text do not count.
    EXPECT_EQ(Main.CompareWithVersion(QStringLiteral("  2.0.0.0  ")), 0);
    EXPECT_EQ(Main.CompareWithVersion(QStringLiteral("2-0-0-0")), 0); // any separator
    EXPECT_LT(Main.CompareWithVersion(QStringLiteral("2.0.0.1")), 0);
    // The result is the exact difference of the normalised numbers, 2000000000 − 1005000003 =
    // 994999997, not just its sign.
    EXPECT_EQ(Main.CompareWithVersion(QStringLiteral("1.5.0.3")), 2000000000 - 1005000003);
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(VersionTest, CompareWithVersionReportsBadTexts)
{
    // The empty text and the three-part text get OV-0060 with the format line. Every other text
    // here gets OV-0059 alone, including one whose last part is too large to fit.
    struct Case {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"1.5.0", {Ov60, WrongFormat}},
        {"", {Ov60, WrongFormat}},
        {"version", {Ov59}}, // empty first part
        {"1.5.0.x", {Ov59}},
        {"1.5.0.", {Ov59}},
        {"1..5.0.3", {Ov59}},
        {"1.5.0.99999999999", {Ov59}},
    };
    for (const Case &c : cases) {
        // The list is cleared for each text, so exactly one box is counted per bad text.
        Boxes.Boxes.clear();
        EXPECT_EQ(Main.CompareWithVersion(QString::fromLatin1(c.text)), -1) << c.text;
        ASSERT_EQ(Boxes.Boxes.size(), 1) << c.text;
        EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
        EXPECT_EQ(Boxes.Boxes[0].Lines, c.lines) << c.text;
    }
}

TEST_F(VersionTest, CompareVersions)
{
    // The sign is the second text minus the first. 1003004001 − 1003004002 is negative, and
    // 1003010000 − 1003004002 is positive.
    EXPECT_LT(Main.CompareVersions(QStringLiteral("1.3.4.2"), QStringLiteral("1.3.4.1")), 0);
    EXPECT_GT(Main.CompareVersions(QStringLiteral("1.3.4.2"), QStringLiteral("1.3.10.0")), 0);
    EXPECT_EQ(Main.CompareVersions(QStringLiteral("1.3.4.2"), QStringLiteral("1.3.4.2")), 0);
    EXPECT_TRUE(Boxes.Boxes.isEmpty());

    // A short first text gives the plain OV-0060 lines, and a short second text gives the "von 2"
    // variant. A bad part in the second text gives the "von 2" OV-0059 line.
    EXPECT_EQ(Main.CompareVersions(QStringLiteral("1.3"), QStringLiteral("1.3.4.2")), -1);
    EXPECT_EQ(Main.CompareVersions(QStringLiteral("1.3.4.2"), QStringLiteral("1.3")), -1);
    EXPECT_EQ(Main.CompareVersions(QStringLiteral("1.3.4.2"), QStringLiteral("1.3.4.z")), -1);
    ASSERT_EQ(Boxes.Boxes.size(), 3);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList({Ov60, WrongFormat}));
    EXPECT_EQ(Boxes.Boxes[1].Lines, QStringList({Ov60Two, WrongFormat}));
    EXPECT_EQ(Boxes.Boxes[2].Lines, QStringList{Ov59Two});
}

} // namespace
