// tavolex-cli print with --banner and --collective: the PostScript route
// without a window, its messages and the files it leaves.
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// ExitCode stays -1 when the program did not finish in time or did not exit normally.
struct TRun {
    int ExitCode = -1;
    QString Out, Err;
};

// Starts the program in workingDir with env and waits up to 120 seconds. On a timeout it returns
// -1 and empty output without reading anything. An empty workingDir leaves the test's own current
// folder in effect.
TRun RunProgram(const QString &program, const QStringList &arguments, const QString &workingDir = {},
                const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setWorkingDirectory(workingDir);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    TRun run;
    if (!process.waitForFinished(120000))
        return run;
    // A crash counts as -1, so every test expecting 0, 1 or 2 fails.
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

class PosterRoute : public ::testing::Test {
protected:
    // Copies the configuration and DS100.csv into the temporary folder so that the program runs
    // against its own copies there. The sample and the banner are read in place from the examples
    // folder.
    void SetUp() override
    {
        Config =
            WriteFile(Dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
        WriteFile(Dir, QStringLiteral("DS100.csv"), ReadFileBytes(ResourcePath(QStringLiteral("DS100.csv"))));
        const QDir examples(TestDataPath(QStringLiteral("../../examples")));
        Sample = examples.absoluteFilePath(QStringLiteral("karlsruhe-hbf.csv"));
        Banner = examples.absoluteFilePath(QStringLiteral("banner.eps"));
        Pdf = Dir.filePath(QStringLiteral("plakat.pdf"));
    }
    // Every call runs "--config copy print sample" plus the extra arguments, inside Dir. Relative
    // output names such as "%Plakat.pdf" therefore land in Dir.
    TRun Cli(const QStringList &arguments, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        return RunProgram(QStringLiteral(TAVOLEX_RUNTIME_DIR "/tavolex-cli"),
                          QStringList{QStringLiteral("--config"), Config, QStringLiteral("print"), Sample} + arguments,
                          Dir.path(), env);
    }
    // Time and number of every train of the sample's track, as the poster writes them.
    QStringList TrainWords()
    {
        // Dumps the same sample with the same configuration, so the poster's trains can be listed
        // from the JSON.
        const TRun dump = RunProgram(QStringLiteral(TAVOLEX_RUNTIME_DIR "/tavolex-cli"),
                                     {QStringLiteral("--config"), Config, QStringLiteral("dump"), Sample});
        QStringList words;
        for (const QJsonValue track : QJsonDocument::fromJson(dump.Out.toUtf8())[QStringLiteral("tracks")].toArray())
            for (const QJsonValue train : track[QStringLiteral("trains")].toArray())
                words << train[QStringLiteral("Time")].toString().replace(QLatin1Char('.'), QLatin1Char(':'))
                      << train[QStringLiteral("No")].toString();
        return words;
    }
    // True when a program named gs is found on PATH.
    bool HaveGhostscript() const { return !QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty(); }
    QTemporaryDir Dir;
    QString Config, Sample, Banner, Pdf;
};

TEST_F(PosterRoute, BannerOnEverySheetAndNoIntermediateFilesLeft)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The test needs both Ghostscript and pdftotext, and is skipped rather than failed without
    // them.
    if (!HaveGhostscript() || pdftotext.isEmpty())
        GTEST_SKIP() << "Ghostscript or pdftotext not installed";
    const TRun run = Cli({QStringLiteral("--track"), QStringLiteral("ohne Gleisnummer"), QStringLiteral("--banner"),
                          Banner, QStringLiteral("--pdf"), Pdf});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("ohne Gleisnummer: 3 Blatt"))) << run.Out.toStdString();
    // The intermediate PostScript files must not remain in the working folder after a successful
    // print.
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("plakat.ps"))));
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("plakat_EPS.ps"))));
    const TRun text = RunProgram(pdftotext, {Pdf, QStringLiteral("-")});
    // pdftotext separates pages with form feeds. Empty or whitespace-only pieces, such as the one
    // after the last form feed, are dropped before counting.
    QStringList pages = text.Out.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    pages.removeIf([](const QString &page) { return page.trimmed().isEmpty(); });
    ASSERT_EQ(pages.size(), 3);
    for (const QString &page : std::as_const(pages))
        EXPECT_TRUE(page.contains(QStringLiteral("Gute Reise mit der Bahn")));
    // The poster keeps its text: every train's time and number.
    const QStringList words = TrainWords();
    // Guards against a dump that yields too few words to make the loop below meaningful.
    ASSERT_GT(words.size(), 40);
    for (const QString &word : words)
        EXPECT_TRUE(text.Out.contains(word)) << word.toStdString();
    const QString pdffonts = QStandardPaths::findExecutable(QStringLiteral("pdffonts"));
    if (pdffonts.isEmpty())
        return;
    const TRun fonts = RunProgram(pdffonts, {Pdf});
    // No Type 3 font may appear, and Helvetica must be listed.
    EXPECT_FALSE(fonts.Out.contains(QStringLiteral("Type 3")));
    EXPECT_TRUE(fonts.Out.contains(QStringLiteral("Helvetica")));
    // Every font line: name, type, encoding, then "yes" for embedded.
    const QStringList lines = fonts.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty());
    for (const QString &line : lines)
        EXPECT_TRUE(
            line.contains(QRegularExpression(QStringLiteral("\\syes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"))))
            << line.toStdString();
}

TEST_F(PosterRoute, FilesNamedLikeTheOldIntermediateFilesStayUntouched)
{
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript not installed";
    const QString precious = WriteFile(Dir, QStringLiteral("wichtig.txt"), "Inhalt des Nutzers");
    // plakat.ps is a symlink to the user's file, so writing through that name would change
    // wichtig.txt.
    ASSERT_TRUE(QFile::link(precious, Dir.filePath(QStringLiteral("plakat.ps"))));
    WriteFile(Dir, QStringLiteral("plakat_EPS.ps"), "eigene Datei");
    const TRun run = Cli({QStringLiteral("--track"), QStringLiteral("ohne Gleisnummer"), QStringLiteral("--banner"),
                          Banner, QStringLiteral("--pdf"), Pdf});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    // The link must still be a link, and both the target and plakat_EPS.ps must keep their
    // contents.
    EXPECT_TRUE(QFileInfo(Dir.filePath(QStringLiteral("plakat.ps"))).isSymLink());
    EXPECT_EQ(ReadFileBytes(precious), QByteArray("Inhalt des Nutzers"));
    EXPECT_EQ(ReadFileBytes(Dir.filePath(QStringLiteral("plakat_EPS.ps"))), QByteArray("eigene Datei"));
}

TEST_F(PosterRoute, NamesBeginningWithPercentOrPipeAreOrdinaryFiles)
{
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript not installed";
    // Relative names starting with "%" or "|" must become ordinary files in Dir. The PDF must
    // start with "%PDF-", and the PostScript must contain the banner text.
    const TRun run = Cli({QStringLiteral("--track"), QStringLiteral("ohne Gleisnummer"), QStringLiteral("--banner"),
                          Banner, QStringLiteral("--pdf"), QStringLiteral("%Plakat.pdf"), QStringLiteral("--ps"),
                          QStringLiteral("|Plakat.ps")});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    EXPECT_TRUE(ReadFileBytes(Dir.filePath(QStringLiteral("%Plakat.pdf"))).startsWith("%PDF-"));
    EXPECT_TRUE(ReadFileBytes(Dir.filePath(QStringLiteral("|Plakat.ps"))).contains("Gute Reise mit der Bahn"));
}

TEST_F(PosterRoute, AFailingBannerWritesNoPostScriptAndLeavesNoFolder)
{
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript not installed";
    // A PostScript file from an earlier run must keep its content, and the nested folder for the
    // PDF must not be created.
    const QString postScript = WriteFile(Dir, QStringLiteral("plakat.ps"), "voriger Stand");
    const TRun run =
        Cli({QStringLiteral("--track"), QStringLiteral("ohne Gleisnummer"), QStringLiteral("--banner"),
             TestDataPath(QStringLiteral("eps/quit.eps")), QStringLiteral("--ps"), postScript, QStringLiteral("--pdf"),
             Dir.filePath(QStringLiteral("neu/tief/plakat.pdf"))});
    // A failed print ends with code 1, unlike code 2 for usage errors.
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Die EPS-Datei hat Ghostscript vorzeitig beendet.")))
        << run.Err.toStdString();
    EXPECT_EQ(ReadFileBytes(postScript), QByteArray("voriger Stand"));
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("neu"))));
}

TEST_F(PosterRoute, WithoutGhostscriptTheRouteMessageAndNoPostScript)
{
    const QString pdftops = QStandardPaths::findExecutable(QStringLiteral("pdftops"));
    if (pdftops.isEmpty())
        GTEST_SKIP() << "pdftops not installed";
    QTemporaryDir bin;
    // PATH is replaced by a folder holding only a link to pdftops, so gs cannot be found while
    // pdftops still can.
    ASSERT_TRUE(QFile::link(pdftops, bin.filePath(QStringLiteral("pdftops"))));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin.path());
    const QString postScript = Dir.filePath(QStringLiteral("plakat.ps"));
    const TRun run = Cli({QStringLiteral("--track"), QStringLiteral("ohne Gleisnummer"), QStringLiteral("--banner"),
                          Banner, QStringLiteral("--ps"), postScript, QStringLiteral("--pdf"), Pdf},
                         env);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(
        run.Err.contains(QStringLiteral("Fehler bei EPS Einbindung - Druckoptionen werden geschlossen!")))
        << run.Err.toStdString();
    // Neither the PostScript nor the PDF may be written.
    EXPECT_FALSE(QFile::exists(postScript));
    EXPECT_FALSE(QFile::exists(Pdf));
}

TEST_F(PosterRoute, AMissingBannerWritesNoPdfAndNothingBesideIt)
{
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript not installed";
    const TRun run = Cli({QStringLiteral("--track"), QStringLiteral("ohne Gleisnummer"), QStringLiteral("--banner"),
                          Dir.filePath(QStringLiteral("fehlt.eps")), QStringLiteral("--pdf"), Pdf});
    EXPECT_EQ(run.ExitCode, 1);
    // Refused before anything is printed, with the path and what to do.
    EXPECT_TRUE(run.Err.contains(
        QStringLiteral("Fehler: Fehler bei EPS Einbindung - EPS-Pfad fehlerhaft! Die Datei „%1“ gibt es nicht. Bitte "
                       "den Pfad prüfen oder mit „...“ eine EPS-Datei wählen.")
            .arg(Dir.filePath(QStringLiteral("fehlt.eps")))))
        << run.Err.toStdString();
    EXPECT_FALSE(run.Err.contains(QStringLiteral("Druck beendet")));
    // The folder keeps only the two files copied in SetUp. QDir sorts by name by default, so
    // DS100.csv comes first.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("DS100.csv"), QStringLiteral("Kantorix.ini")}));
}

TEST_F(PosterRoute, ACollectivePosterWithoutMatchingRowsIsRefused)
{
    // Per the expected message, --collective-track 5 selects no track of the sample for the
    // collective poster.
    const TRun run = Cli({QStringLiteral("--collective"), QStringLiteral("--collective-track"), QStringLiteral("5"),
                          QStringLiteral("--pdf"), Pdf});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Keine Gleise für den Sammel-TAVO ausgewählt! Bitte in der Vitrinenangabe bei den Gleisen „zu Sammel-TAVO“ ankreuzen.")))
        << run.Err.toStdString();
    EXPECT_FALSE(QFile::exists(Pdf));
}

TEST_F(PosterRoute, TrackAndCollectiveTogetherIsAUsageError)
{
    // --collective and --track exclude each other. Passing both is a usage error with code 2 and
    // the usage text on stderr.
    const TRun run = Cli({QStringLiteral("--collective"), QStringLiteral("--track"), QStringLiteral("ohne Gleisnummer"),
                          QStringLiteral("--pdf"), Pdf});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("Verwendung")));
}

} // namespace
