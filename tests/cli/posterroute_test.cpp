// tavolex-cli print with --banner and --collective: the PostScript route
// without a window, its messages and the files it leaves.
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TRun {
    int ExitCode = -1;
    QString Out, Err;
};

TRun RunProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    TRun run;
    if (!process.waitForFinished(120000))
        return run;
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

class PosterRoute : public ::testing::Test {
protected:
    void SetUp() override
    {
        Config = WriteFile(Dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
        WriteFile(Dir, QStringLiteral("DS100.csv"), ReadFileBytes(ResourcePath(QStringLiteral("DS100.csv"))));
        const QDir examples(TestDataPath(QStringLiteral("../../examples")));
        Sample = examples.absoluteFilePath(QStringLiteral("karlsruhe-hbf.csv"));
        Banner = examples.absoluteFilePath(QStringLiteral("banner.eps"));
        Pdf = Dir.filePath(QStringLiteral("plakat.pdf"));
    }
    TRun Cli(const QStringList &arguments)
    {
        return RunProgram(QStringLiteral(TAVOLEX_RUNTIME_DIR "/tavolex-cli"),
                          QStringList{QStringLiteral("--config"), Config, QStringLiteral("print"), Sample} + arguments);
    }
    bool HaveGhostscript() const { return !QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty(); }
    QTemporaryDir Dir;
    QString Config, Sample, Banner, Pdf;
};

TEST_F(PosterRoute, BannerOnEverySheetAndNoIntermediateFilesLeft)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (!HaveGhostscript() || pdftotext.isEmpty())
        GTEST_SKIP() << "Ghostscript or pdftotext not installed";
    const TRun run = Cli({QStringLiteral("--track"), QStringLiteral("ohne Gleisnummer"), QStringLiteral("--banner"), Banner,
                          QStringLiteral("--pdf"), Pdf});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("ohne Gleisnummer: 2 Blatt"))) << run.Out.toStdString();
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("plakat.ps"))));
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("plakat_EPS.ps"))));
    const TRun text = RunProgram(pdftotext, {Pdf, QStringLiteral("-")});
    QStringList pages = text.Out.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    pages.removeIf([](const QString &page) { return page.trimmed().isEmpty(); });
    ASSERT_EQ(pages.size(), 2);
    for (const QString &page : std::as_const(pages))
        EXPECT_TRUE(page.contains(QStringLiteral("Gute Reise mit der Bahn")));
}

TEST_F(PosterRoute, AMissingBannerKeepsThePostScriptAndWritesNoPdf)
{
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript not installed";
    const TRun run = Cli({QStringLiteral("--track"), QStringLiteral("ohne Gleisnummer"), QStringLiteral("--banner"),
                          Dir.filePath(QStringLiteral("fehlt.eps")), QStringLiteral("--pdf"), Pdf});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("ERROR: Fehler bei EPS Einbindung - Druckoptionen werden geschlossen!")))
        << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains(QStringLiteral("Druck beendet")));
    EXPECT_TRUE(QFile::exists(Dir.filePath(QStringLiteral("plakat.ps"))));
    EXPECT_FALSE(QFile::exists(Pdf));
}

TEST_F(PosterRoute, ACollectivePosterWithoutMatchingRowsIsRefused)
{
    const TRun run = Cli({QStringLiteral("--collective"), QStringLiteral("--collective-track"), QStringLiteral("5"),
                          QStringLiteral("--pdf"), Pdf});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("ERROR: Keine Gleise für den Sammel-TAVO ausgewählt!")))
        << run.Err.toStdString();
    EXPECT_FALSE(QFile::exists(Pdf));
}

TEST_F(PosterRoute, TrackAndCollectiveTogetherIsAUsageError)
{
    const TRun run = Cli({QStringLiteral("--collective"), QStringLiteral("--track"), QStringLiteral("ohne Gleisnummer"),
                          QStringLiteral("--pdf"), Pdf});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Verwendung")));
}

} // namespace
