// The EPS banner route: the numbers of the placement, the merged text, the
// conversion through Ghostscript's library, and the whole "EPS - Druck"
// with its messages and intermediate files.
#include "posterfixture.h"

#include "print/eps.h"
#include "print/ghostscript.h"
#include "print/printselection.h"

#include "model/progress.h"
#include "model/showcase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <ostream>
#include <csignal>
#include <unistd.h>

namespace {

// The first line of the error box whenever the EPS route fails after printing. Several route tests
// compare against it.
const QString MergeFailed = QStringLiteral("Fehler bei EPS Einbindung - Druckoptionen werden geschlossen!");
const QString OpenQuestion = QStringLiteral("Soll die erstellte EPS-PDF-Datei geöffnet werden?");

QString SampleBanner()
{
    return QDir(TestDataPath(QStringLiteral("../../examples"))).absoluteFilePath(QStringLiteral("banner.eps"));
}

bool HaveGhostscript()
{
    // FindGhostscript answers with the text "0" when it finds none, as every skip in this file
    // assumes.
    return FindGhostscript() != QLatin1String("0");
}

bool HaveTool(const char *name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// The text of every page of a PDF, or none without pdftotext.
std::optional<QStringList> PdfPages(const QString &pdf)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

struct TNumberCase {
    const char *Name;
    double Value;
    int Decimals;
    const char *Text;
};

void PrintTo(const TNumberCase &Case, std::ostream *Out) { *Out << Case.Name; }

class EpsNumbers : public ::testing::TestWithParam<TNumberCase> { };

TEST_P(EpsNumbers, AreShortWithAPointInAnyLocale)
{
    const TNumberCase &c = GetParam();
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = EpsNumber(c.Value, c.Decimals);
    QLocale::setDefault(before);
    EXPECT_EQ(text, QString::fromLatin1(c.Text));
}

// 0.125 and 0.375 are exact in binary, so these two cases are true ties: rounding to even gives
// 0.12 and 0.38.
INSTANTIATE_TEST_SUITE_P(Cases, EpsNumbers,
                         ::testing::Values(TNumberCase{"WholeNumberWithoutPoint", 138.0, 4, "138"},
                                           TNumberCase{"TrailingZerosDropped", 0.5, 2, "0.5"},
                                           TNumberCase{"TwoDecimals", 98.5915, 2, "98.59"},
                                           TNumberCase{"FourDecimals", 12.345678, 4, "12.3457"},
                                           TNumberCase{"HalfGoesToEvenDown", 0.125, 2, "0.12"},
                                           TNumberCase{"HalfGoesToEvenUp", 0.375, 2, "0.38"},
                                           TNumberCase{"Negative", -0.25, 2, "-0.25"},
                                           TNumberCase{"TinyNegativeIsZero", -0.001, 2, "0"},
                                           TNumberCase{"LargeNumberNoGrouping", 12345.5, 2, "12345.5"}),
                         [](const ::testing::TestParamInfo<TNumberCase> &info) {
                             return std::string(info.param.Name);
                         });

class EpsMerge : public ::testing::Test {
protected:
    // Writes into the fixture's private folder and returns the file's full path.
    QString Write(const QString &name, const QByteArray &bytes) { return WriteFile(Dir, name, bytes); }
    // The arguments are the banner, the PDF, the library name "0", the merged file and the
    // PostScript input, all inside Dir.
    TOVEPS Eps(const TEpsPlacement &placement)
    {
        return TOVEPS(Dir.filePath(QStringLiteral("banner.eps")), Dir.filePath(QStringLiteral("out.pdf")),
                      QStringLiteral("0"), Dir.filePath(QStringLiteral("merged.ps")),
                      Dir.filePath(QStringLiteral("in.ps")), placement);
    }
    QTemporaryDir Dir;
    // Collects every message box shown during the test. Each test checks it is empty or holds the
    // expected boxes.
    TScriptedDialogs Boxes;
};

TEST_F(EpsMerge, TheBannerTextPlacesAndFlipsTheEps)
{
    TEpsPlacement p;
    p.Scale = 100;
    p.SheetHeight = 1380;
    p.PageLeftMargin = 20;
    p.EpsTop = 100;
    p.EpsLeft = 5;
    p.EpsScale1 = 50;
    p.EpsScale2 = 25;
    // A German locale shows that the numbers in the text still use a point. The C locale is
    // restored afterwards, not the previous default.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // EpsScale1 50 and EpsScale2 25 come out as "0.5 0.25 scale". The later "180 rotate -1 1
    // scale" maps a point (x, y) to (-x, y) and then to (x, -y), a vertical flip. The operand
    // count and dictionary depth are saved first, so whatever the EPS leaves behind is popped and
    // ended before the restore.
    const QString text = BannerText(p, {QStringLiteral("%!PS-Adobe-3.0 EPSF-3.0"), QStringLiteral("1 2 moveto")});
    QLocale::setDefault(QLocale::c());
    // The EPS is an included document inside save and restore; its
    // showpage is disabled in a dictionary of its own, the page's stays.
    EXPECT_EQ(text.toStdString(),
              "%%EndPageSetup\n% ORVANO EPS IMPORT START\n/TvxBannerSave save def\n"
              "/TvxBannerOperands count 1 sub def /TvxBannerDicts countdictstack def\n"
              "20 dict begin /showpage { } def\n72 2.54 div dup scale 0 0 moveto\n25 138 translate\n"
              "0.5 0.25 scale\n180 rotate -1 1 scale\n"
              "0 setgray 0 setlinecap 1 setlinewidth 0 setlinejoin 10 setmiterlimit [] 0 setdash newpath\n"
              "%%BeginDocument: banner.eps\n%!PS-Adobe-3.0 EPSF-3.0\n1 2 moveto\n%%EndDocument\n"
              "count TvxBannerOperands sub { pop } repeat\ncountdictstack TvxBannerDicts sub { end } repeat\n"
              "TvxBannerSave restore\n% ORVANO EPS IMPORT ENDE\n");
}

TEST_F(EpsMerge, TheBannerMatrixIsTheMergedTextsPlacementInPoints)
{
    TEpsPlacement p;
    p.Scale = 100;
    p.SheetHeight = 1380;
    p.PageLeftMargin = 20;
    p.EpsTop = 100;
    p.EpsLeft = 5;
    p.EpsScale1 = 50;
    p.EpsScale2 = -25;
    const double cm = 72 / 2.54;
    // An EPS point (x, y) lands at ((25 + 0.5 x) cm, (138 + 0.25 y) cm);
    // the cropped banner starts at the box's corner (10, 20).
    const std::array<double, 6> m = BannerMatrix(p, TEpsBoundingBox{10, 20, 110, 60, true});
    // One centimetre is 72 / 2.54 ≈ 28.35 pt. For example, e = (25 + 0.5 × 10) × 28.35 ≈ 850.4 pt
    // and f = (138 + 0.25 × 20) × 28.35 ≈ 4053.5 pt. A negative EpsScale2 still gives a positive d
    // here.
    const std::array<double, 6> expected{0.5 * cm, 0, 0, 0.25 * cm, (25 + 0.5 * 10) * cm, (138 + 0.25 * 20) * cm};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-9) << i;
}

struct TBoxCase {
    const char *Name;
    const char *Eps;
    bool Valid;
    double Llx, Lly, Urx, Ury;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TBoxCase &Case, std::ostream *Out) { *Out << Case.Name; }

class EpsBoxes : public ::testing::TestWithParam<TBoxCase> { };

// An invalid box must report Valid false. Only valid boxes are compared number by number.
TEST_P(EpsBoxes, AreReadAsGhostscriptReadsThem)
{
    const TBoxCase &c = GetParam();
    const TEpsBoundingBox box = EpsBoundingBox(QByteArray(c.Eps));
    EXPECT_EQ(box.Valid, c.Valid);
    if (c.Valid) {
        EXPECT_EQ(box.Llx, c.Llx);
        EXPECT_EQ(box.Lly, c.Lly);
        EXPECT_EQ(box.Urx, c.Urx);
        EXPECT_EQ(box.Ury, c.Ury);
    }
}

// A HiResBoundingBox wins over BoundingBox in either order. An "(atend)", zero-width, inverted,
// oversized or non-numeric box is invalid. So is any box after %%EndComments.
INSTANTIATE_TEST_SUITE_P(
    Cases, EpsBoxes,
    ::testing::Values(
        TBoxCase{"Plain", "%!PS\n%%BoundingBox: 0 0 400 60\n", true, 0, 0, 400, 60},
        TBoxCase{"CrLf", "%!PS\r\n%%BoundingBox: 10 20 30 40\r\n", true, 10, 20, 30, 40},
        TBoxCase{"HiResWinsEvenWhenFirst", "%!PS\n%%HiResBoundingBox: 0.5 0 99.5 60\n%%BoundingBox: 0 0 100 60\n", true,
                 0.5, 0, 99.5, 60},
        TBoxCase{"AtEndIsNoBox", "%!PS\n%%BoundingBox: (atend)\n", false, 0, 0, 0, 0},
        TBoxCase{"Missing", "%!PS\n0 0 moveto\n", false, 0, 0, 0, 0},
        TBoxCase{"EmptyBox", "%!PS\n%%BoundingBox: 0 0 0 60\n", false, 0, 0, 0, 0},
        TBoxCase{"Inverted", "%!PS\n%%BoundingBox: 100 0 0 60\n", false, 0, 0, 0, 0},
        TBoxCase{"LargerThanAPdfPage", "%!PS\n%%BoundingBox: 0 0 100000 60\n", false, 0, 0, 0, 0},
        TBoxCase{"NotANumber", "%!PS\n%%BoundingBox: 0 0 nan 60\n", false, 0, 0, 0, 0},
        TBoxCase{"AfterTheCommentsIsIgnored", "%!PS\n%%EndComments\n%%BoundingBox: 0 0 10 10\n", false, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<TBoxCase> &info) { return std::string(info.param.Name); });

TEST_F(EpsMerge, EveryPageSetupGetsTheBannerAlsoInLowerCase)
{
    // The second page spells the marker in lower case. The banner must still follow it.
    Write(QStringLiteral("banner.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n(BANNER) show\n");
    Write(QStringLiteral("in.ps"),
          "%!PS\n%%Page: 1 1\n%%EndPageSetup\n(eins) show showpage\n%%Page: 2 2\n%%endpagesetup\n"
          "(zwei) show showpage\n%%EOF\n");
    TOVEPS eps = Eps({});
    ASSERT_TRUE(eps.MergeEps(eps.EpsFile, eps.PostScriptFile, eps.MergedFile));
    const QByteArray merged = ReadFileBytes(eps.MergedFile);
    // One insertion per page setup, and the banner text twice. The toLower count shows both
    // original markers are still present.
    EXPECT_EQ(merged.count("ORVANO EPS IMPORT START"), 2);
    EXPECT_EQ(merged.count("(BANNER) show\r\n"), 2);
    EXPECT_EQ(merged.toLower().count("%%endpagesetup"), 2);
    // The inserted lines end with CR LF; the page text keeps its own bytes.
    EXPECT_TRUE(merged.contains("%%EndPageSetup\r\n% ORVANO EPS IMPORT START\r\n/TvxBannerSave save def\r\n"));
    EXPECT_TRUE(merged.contains("% ORVANO EPS IMPORT ENDE\r\n\n(eins) show showpage\n%%Page: 2 2\n"));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(EpsMerge, PageStreamsKeepTheirBytes)
{
    // A stream of counted length with a lone LF and a lone CR inside.
    const QByteArray stream = "5 0 obj\n<</Length 7>>stream\nab\ncd\rX\nendstream\n";
    Write(QStringLiteral("banner.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n");
    Write(QStringLiteral("in.ps"), "%!PS\n%%EndPageSetup\n" + stream);
    TOVEPS eps = Eps({});
    ASSERT_TRUE(eps.MergeEps(eps.EpsFile, eps.PostScriptFile, eps.MergedFile));
    // Ending with the untouched stream proves no line ending inside it was converted.
    EXPECT_TRUE(ReadFileBytes(eps.MergedFile).endsWith(stream));
}

struct TMissingCase {
    const char *Name;
    bool WriteEps, WritePostScript;
    const char *Eps;
};

void PrintTo(const TMissingCase &Case, std::ostream *Out) { *Out << Case.Name; }

class EpsMergeRefuses : public EpsMerge, public ::testing::WithParamInterface<TMissingCase> { };

TEST_P(EpsMergeRefuses, WithoutMessageAndWithoutMergedFile)
{
    const TMissingCase &c = GetParam();
    if (c.WriteEps)
        Write(QStringLiteral("banner.eps"), c.Eps);
    if (c.WritePostScript)
        Write(QStringLiteral("in.ps"), "%!PS\n%%EndPageSetup\n");
    TOVEPS eps = Eps({});
    // Missing or non-PostScript input is refused silently: no box is shown and no merged file is
    // left.
    EXPECT_FALSE(eps.MergeEps(eps.EpsFile, eps.PostScriptFile, eps.MergedFile));
    EXPECT_FALSE(QFile::exists(eps.MergedFile));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EpsMergeRefuses,
                         ::testing::Values(TMissingCase{"EpsMissing", false, true, ""},
                                           TMissingCase{"PostScriptMissing", true, false, "%!PS\n"},
                                           TMissingCase{"EpsIsNoPostScript", true, true, "\x89PNG\r\n\x1a\n"}),
                         [](const ::testing::TestParamInfo<TMissingCase> &info) {
                             return std::string(info.param.Name);
                         });

TEST_F(EpsMerge, AnUnwritableMergedFileShowsTheOpenMessage)
{
    Write(QStringLiteral("banner.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n");
    Write(QStringLiteral("in.ps"), "%!PS\n%%EndPageSetup\n");
    TOVEPS eps = Eps({});
    // The folder of the merged file does not exist, so the merge cannot open it for writing. That
    // case alone produces an error box.
    EXPECT_FALSE(eps.MergeEps(eps.EpsFile, eps.PostScriptFile, Dir.filePath(QStringLiteral("no/such/dir/merged.ps"))));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Text(),
              QStringLiteral("EPS und/oder PostScript Datei konnten nicht geöffnet "
                             "werden - Bitte Pfadangaben prüfen!"));
}

TEST(GhostscriptOutputFile, DoublesEveryPercent)
{
    // Ghostscript reads % in an output name as a format sign. Each one is doubled, and other
    // characters such as "|" pass unchanged.
    EXPECT_EQ(GhostscriptOutputFile(QStringLiteral("/tmp/x/%stdout")), QStringLiteral("/tmp/x/%%stdout"));
    EXPECT_EQ(GhostscriptOutputFile(QStringLiteral("/daten/PDF 100%/Plakat%d.pdf")),
              QStringLiteral("/daten/PDF 100%%/Plakat%%d.pdf"));
    EXPECT_EQ(GhostscriptOutputFile(QStringLiteral("a|b.pdf")), QStringLiteral("a|b.pdf"));
}

// A poster of one page to put the banner on, and hostile banners.
class EpsConvert : public EpsMerge {
protected:
    void SetUp() override
    {
        // Every test on this fixture needs a Ghostscript, so it skips before the poster is made.
        if (FindGhostscript() == QLatin1String("0"))
            GTEST_SKIP() << "Ghostscript not installed";
        Poster = Dir.filePath(QStringLiteral("poster.pdf"));
        // The painter is destroyed before the writer at the end of SetUp, which finishes the
        // one-page PDF before any test reads it.
        QPdfWriter writer(Poster);
        QPainter painter(&writer);
        painter.drawText(QPointF(200, 200), QStringLiteral("Plakat 05:58 ICE 571"));
    }
    TOVEPS Banner(const QString &eps)
    {
        // Only the banner and the PDF are named. The empty merged and PostScript paths leave the
        // intermediate files to Convert.
        TOVEPS e(eps, Dir.filePath(QStringLiteral("out.pdf")), QStringLiteral("0"), QString(), QString(), {});
        // An A4 page: 8 cm wide, 15 cm up, 2 cm in.
        e.Placement.SheetHeight = 297;
        e.Placement.EpsTop = 50;
        e.Placement.EpsLeft = 2;
        e.Placement.EpsScale1 = 2;
        e.Placement.EpsScale2 = -2;
        return e;
    }
    QString Poster;
};

TEST_F(EpsConvert, TheBannerLandsOnThePosterWithEmbeddedFonts)
{
    TOVEPS eps = Banner(SampleBanner());
    // Failure holds the reason in words, printed when the conversion fails.
    ASSERT_TRUE(eps.Convert(Poster)) << eps.Failure.toStdString();
    const auto pages = PdfPages(eps.PdfFile);
    if (!pages)
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_EQ(pages->size(), 1);
    EXPECT_TRUE(pages->at(0).contains(QStringLiteral("Gute Reise mit der Bahn")));
    EXPECT_TRUE(pages->at(0).contains(QStringLiteral("05:58 ICE 571")));
    // Nothing but the PDF is left outside the private folder.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);
}

struct THostileCase {
    const char *Name;
    const char *File;
    int TimeoutSeconds;
    const char *Failure;
    // Left at its default unless a case names limits of its own.
    TToolLimits Limits = {};
};

void PrintTo(const THostileCase &c, std::ostream *os)
{
    *os << c.Name << " (" << c.File << ")";
}

class EpsHostile : public EpsConvert, public ::testing::WithParamInterface<THostileCase> { };

TEST_P(EpsHostile, EndsWithAReasonAndNoPdf)
{
    const THostileCase &c = GetParam();
    TOVEPS eps = Banner(TestDataPath(QStringLiteral("eps/") + QString::fromLatin1(c.File)));
    eps.TimeoutSeconds = c.TimeoutSeconds;
    eps.Limits = c.Limits;
    // A hostile banner must fail with the case's exact reason and leave no PDF behind.
    EXPECT_FALSE(eps.Convert(Poster));
    EXPECT_EQ(eps.Failure, QString::fromUtf8(c.Failure));
    EXPECT_FALSE(QFile::exists(eps.PdfFile));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/nonexistent/dir/x.pdf")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EpsHostile,
    ::testing::Values(
        THostileCase{"SetPageDeviceOutputFile", "outputfile.eps", 60, "Ghostscript hat mit Fehlercode 1 abgebrochen."},
        THostileCase{"EndlessLoop", "loop.eps", 1, "Ghostscript wurde nach der Zeitgrenze von 1 s beendet."},
        THostileCase{"Quit", "quit.eps", 60, "Die EPS-Datei hat Ghostscript vorzeitig beendet."},
        THostileCase{"UndefinedCommand", "undefined.eps", 60, "Ghostscript hat mit Fehlercode 1 abgebrochen."},
        THostileCase{"NoBoundingBox", "nobox.eps", 60, "Die EPS-Datei nennt keine gültige BoundingBox."},
        THostileCase{"PrintsWithoutEnd", "flood.eps", 60,
                     "Ghostscript wurde an einer Grenze für Speicher, Rechenzeit oder Dateigröße beendet.",
                     TToolLimits{1024, 8, 60}},
        THostileCase{"LoopsOverTheCpuLimit", "loop.eps", 60,
                     "Ghostscript wurde an einer Grenze für Speicher, Rechenzeit oder Dateigröße beendet.",
                     TToolLimits{1024, 256, 1}},
        THostileCase{"AllocatesWithoutEnd", "memory.eps", 60, "Ghostscript hat mit Fehlercode 1 abgebrochen.",
                     TToolLimits{256, 256, 60}}),
    [](const ::testing::TestParamInfo<THostileCase> &info) { return std::string(info.param.Name); });

// Stops every step it is asked about.
class TCancellingProgress : public TProgress {
public:
    // Only steps begun as cancellable are stopped, so preparatory steps are left to finish.
    void Begin(const QString &, int, bool cancellable) override { Cancellable = cancellable; }
    bool Advance(int) override { return !Cancellable; }
    void End() override { }
    bool Cancellable = false;
};

TEST_F(EpsConvert, CancelFromTheProgressStopsGhostscript)
{
    TCancellingProgress progress;
    // The progress is global. It is reset right after Convert so later tests never see this local
    // object.
    SetProgress(&progress);
    TOVEPS eps = Banner(TestDataPath(QStringLiteral("eps/loop.eps")));
    // The endless loop guarantees Ghostscript is still running when the first cancellable Advance
    // answers false.
    const bool ok = eps.Convert(Poster);
    SetProgress(nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(eps.Failure, QStringLiteral("Ghostscript wurde abgebrochen."));
    EXPECT_FALSE(QFile::exists(eps.PdfFile));
}

TEST_F(EpsConvert, ACrashingGhostscriptGivesTheCrashAndNoPdf)
{
    // The fake Ghostscript kills itself with SIGSEGV, so the run ends by a signal instead of an
    // exit code.
    const QString fake = Write(QStringLiteral("gs-crash"), "#!/bin/sh\nkill -SEGV $$\n");
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TOVEPS eps = Banner(SampleBanner());
    eps.Ghostscript = fake;
    EXPECT_FALSE(eps.Convert(Poster));
    EXPECT_EQ(eps.Failure, QStringLiteral("Ghostscript ist abgestürzt."));
    EXPECT_FALSE(QFile::exists(eps.PdfFile));
}

// The resident memory of this process: now, or the peak since the last
// ResetPeakMemory (in kB).
qint64 MemoryKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Writing "5" to clear_refs resets the peak resident size (VmHWM) on Linux. It fails where the
// file is missing or not writable.
bool ResetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

TEST_F(EpsConvert, WhatGhostscriptPrintsCostsTheProgramNoMemory)
{
    if (!ResetPeakMemory())
        GTEST_SKIP() << "the peak memory cannot be reset here";
    const qint64 before = MemoryKb("VmRSS:");
    TOVEPS eps = Banner(TestDataPath(QStringLiteral("eps/flood.eps")));
    // More than the bound below, so that keeping it would show.
    eps.Limits.FileSizeMB = 120;
    EXPECT_FALSE(eps.Convert(Poster));
    EXPECT_EQ(eps.Failure,
              QStringLiteral("Ghostscript wurde an einer Grenze für Speicher, Rechenzeit oder Dateigröße beendet."));
    // The peak since the reset minus the resident size before the run bounds what the conversion
    // cost in memory.
    EXPECT_LT(MemoryKb("VmHWM:") - before, 32 * 1024);
}

// Runs the event loop while asked to advance, as the window's progress
// dialog does; the tool ends meanwhile and is collected there.
class TEventLoopProgress : public TProgress {
public:
    void Begin(const QString &, int, bool) override { }
    // Each Advance processes events for half a second. The tool's end can thus arrive inside the
    // event loop instead of in RunTool's own wait.
    bool Advance(int) override
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return true;
    }
    void End() override { }
};

TEST(RunTool, AToolThatEndsWhileTheEventLoopRunsIsASuccess)
{
    QTemporaryDir dir;
    TEventLoopProgress progress;
    SetProgress(&progress);
    TToolOptions options;
    options.PrivateDir = dir.path();
    options.TimeoutSeconds = 30;
    options.EndMarker = QStringLiteral("FERTIG");
    // The script sleeps 0.2 s, so it ends during one of the 500 ms event loops and prints the end
    // marker.
    const TToolRun run =
        RunTool(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.2; echo FERTIG")}, options);
    SetProgress(nullptr);
    // An empty failure text means the run was judged a success.
    EXPECT_EQ(ToolFailureText(run, QStringLiteral("Ghostscript"), 30), QString());
    EXPECT_TRUE(run.Ok());
}

TEST(RunTool, KeepsOnlyTheEndOfWhatTheToolPrints)
{
    QTemporaryDir dir;
    TToolOptions options;
    options.PrivateDir = dir.path();
    options.EndMarker = QStringLiteral("FERTIG");
    // 300000 bytes of "A" go to standard error, then "Fehlertext", then the end marker.
    const TToolRun run = RunTool(QStringLiteral("/bin/sh"),
                                 {QStringLiteral("-c"), QStringLiteral("head -c 300000 /dev/zero | tr '\\0' A >&2; "
                                                                       "echo Fehlertext >&2; echo FERTIG")},
                                 options);
    EXPECT_TRUE(run.Ok());
    // The 300000 bytes exceed what is kept, so Errors holds only a tail of fixed length. It ends
    // in the last A and the text written after it.
    EXPECT_EQ(run.Errors.size(), ToolOutputTail - 1);
    EXPECT_TRUE(run.Errors.endsWith(QStringLiteral("AFehlertext")));
}

// Cancels as soon as a file exists.
class TCancelOnFile : public TProgress {
public:
    explicit TCancelOnFile(const QString &path) : Path(path) { }
    void Begin(const QString &, int, bool) override { }
    // A missing or empty file has size 0, so the tool runs on until the helper's process number is
    // written, then is cancelled.
    bool Advance(int) override { return QFileInfo(Path).size() == 0; }
    void End() override { }
    QString Path;
};

TEST(RunTool, ACancelledToolTakesItsWholeProcessGroupWithIt)
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("kind.pid"));
    TCancelOnFile progress(pidFile);
    SetProgress(&progress);
    TToolOptions options;
    options.PrivateDir = dir.path();
    // The tool starts a helper of its own and waits for it.
    const TToolRun run = RunTool(QStringLiteral("/bin/sh"),
                                 {QStringLiteral("-c"), QStringLiteral("sleep 600 & echo $! > '%1'; wait").arg(pidFile)},
                                 options);
    SetProgress(nullptr);
    EXPECT_EQ(run.Status, TToolStatus::Cancelled);
    const pid_t helper = pid_t(ReadFileBytes(pidFile).trimmed().toInt());
    ASSERT_GT(helper, 0);
    // Gone, or a zombie about to be collected by init; a killed process
    // may need a moment to be gone.
    QByteArray state = ReadFileBytes(QStringLiteral("/proc/%1/stat").arg(helper));
    // A zombie's stat line shows state Z after the closing parenthesis of its name. The loop waits
    // up to 50 × 100 ms for the helper to vanish or turn into one.
    for (int i = 0; i < 50 && !state.isEmpty() && !state.contains(") Z "); ++i) {
        ::usleep(100 * 1000);
        state = ReadFileBytes(QStringLiteral("/proc/%1/stat").arg(helper));
    }
    EXPECT_TRUE(state.isEmpty() || state.contains(") Z ")) << state.constData();
    // A helper that survived is killed, so the test leaves no process running for ten minutes.
    if (!state.isEmpty() && !state.contains(") Z "))
        ::kill(helper, SIGKILL);
}

TEST_F(EpsConvert, ABannerPageQpdfMustRepairIsRefused)
{
    // Writes a page whose cross-reference table points nowhere, then the
    // end marker, as a Ghostscript that was cut short might.
    const QString fake = Write(QStringLiteral("gs-damaged"),
                               "#!/bin/sh\n"
                               "for a in \"$@\"; do case \"$a\" in -sOutputFile=*) out=\"${a#-sOutputFile=}\";; esac; "
                               "last=\"$a\"; done\n"
                               "cat > \"$out\" <<'PDF'\n"
                               "%PDF-1.4\n"
                               "1 0 obj <</Type/Catalog/Pages 2 0 R>> endobj\n"
                               "2 0 obj <</Type/Pages/Kids[3 0 R]/Count 1>> endobj\n"
                               "3 0 obj <</Type/Page/Parent 2 0 R/MediaBox[0 0 100 100]>> endobj\n"
                               "xref\n0 4\n0000000000 65535 f \n0000000901 00000 n \n0000000902 00000 n \n"
                               "0000000903 00000 n \ntrailer <</Size 4/Root 1 0 R>>\nstartxref\n7777\n%%EOF\n"
                               "PDF\n"
                               "echo \"$last\" | sed 's/.*(\\(.*\\)) print.*/\\1/'\n");
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TOVEPS eps = Banner(SampleBanner());
    eps.Ghostscript = fake;
    EXPECT_FALSE(eps.Convert(Poster));
    // A page qpdf would have to repair is refused with this reason instead of being used.
    EXPECT_EQ(eps.Failure, QStringLiteral("Das EPS-Bild konnte nicht in die PDF-Datei eingesetzt werden: "
                                          "die PDF-Seite des Banners ist beschädigt"));
    EXPECT_FALSE(QFile::exists(eps.PdfFile));
}

TEST_F(EpsConvert, TheSystemsTemporaryFolderIsOutOfReach)
{
    QTemporaryDir system;
    WriteFile(system, QStringLiteral("secret.txt"), "GEHEIMNIS");
    WriteFile(system, QStringLiteral("victim.txt"), "bleibt");
    QByteArray text = ReadFileBytes(TestDataPath(QStringLiteral("eps/tempfolder.eps")));
    // The hostile EPS names the system folder, which is written in place of @DIR@.
    text.replace("@DIR@", QFile::encodeName(system.path()));
    const QString hostile = Write(QStringLiteral("hostile.eps"), text);
    const QByteArray before = qgetenv("TMPDIR");
    // TMPDIR points at the folder the EPS attacks and is set back right after Convert. The other
    // checks show the conversion neither read from nor wrote into that folder.
    qputenv("TMPDIR", QFile::encodeName(system.path()));
    TOVEPS eps = Banner(hostile);
    const bool ok = eps.Convert(Poster);
    qputenv("TMPDIR", before);
    EXPECT_TRUE(ok) << eps.Failure.toStdString();
    EXPECT_TRUE(QFile::exists(system.filePath(QStringLiteral("victim.txt"))));
    EXPECT_FALSE(QFile::exists(system.filePath(QStringLiteral("created.txt"))));
    const auto pages = PdfPages(eps.PdfFile);
    if (!pages)
        GTEST_SKIP() << "pdftotext is not installed";
    // The banner still printed, but the secret file's text must not appear.
    EXPECT_TRUE(pages->join(QString()).contains(QStringLiteral("banner")));
    EXPECT_FALSE(pages->join(QString()).contains(QStringLiteral("GEHEIMNIS")));
}

TEST_F(EpsConvert, AnEpsOverTheSizeLimitIsRefused)
{
    QByteArray big = ReadFileBytes(SampleBanner());
    // Two megabytes of padding put the file well over the 1 MB limit set below.
    big += QByteArray(2 * 1024 * 1024, ' ');
    TOVEPS eps = Banner(Write(QStringLiteral("big.eps"), big));
    eps.MaxEpsBytes = 1024 * 1024;
    EXPECT_FALSE(eps.Convert(Poster));
    EXPECT_EQ(eps.Failure, QStringLiteral("Die EPS-Datei ist größer als 1 MB."));
    EXPECT_FALSE(QFile::exists(eps.PdfFile));
}

struct TPathCase {
    const char *Name;
    const char *Path; // inside the test folder
};

void PrintTo(const TPathCase &c, std::ostream *os)
{
    *os << c.Name;
}

class EpsPaths : public EpsConvert, public ::testing::WithParamInterface<TPathCase> { };

TEST_P(EpsPaths, PercentSignsAreJustCharacters)
{
    // The paths contain percent signs, a folder with a space and a very long name. The conversion
    // must still write to exactly these names.
    const QString pdf = Dir.filePath(QString::fromUtf8(GetParam().Path));
    QDir().mkpath(QFileInfo(pdf).absolutePath());
    TOVEPS eps = Banner(SampleBanner());
    eps.PdfFile = pdf;
    eps.MergedFile = pdf + QStringLiteral(".ps");
    // KeepPostScript makes the merged file stay, so its size can be checked beside the PDF.
    eps.KeepPostScript = true;
    ASSERT_TRUE(eps.Convert(Poster)) << eps.Failure.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_GT(QFileInfo(eps.MergedFile).size(), 0);
    // No stray files beside them.
    EXPECT_EQ(QDir(QFileInfo(pdf).absolutePath()).entryList(QDir::Files).size(),
              QFileInfo(pdf).absolutePath() == Dir.path() ? 3 : 2);
}

TEST_F(EpsConvert, ThePostScriptWithTheBannerPrintsEverySheetAsAPageOfItsOwn)
{
    // Two sheets, and a banner that ends with a showpage of its own.
    const QString poster = Dir.filePath(QStringLiteral("zwei.pdf"));
    {
        QPdfWriter writer(poster);
        writer.setPageSize(QPageSize(QSizeF(100, 50), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF());
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), QStringLiteral("Blatt 1"));
        writer.newPage();
        painter.drawText(QPointF(100, 100), QStringLiteral("Blatt 2"));
    }
    // The banner's own showpage is the risk: it must not add a page to the output.
    const QString banner = Write(QStringLiteral("blau.eps"),
                                 "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 20\n"
                                 "%%EndComments\n0 0 1 setrgbcolor 0 0 100 20 rectfill\n"
                                 "showpage\n%%EOF\n");
    TOVEPS eps(banner, Dir.filePath(QStringLiteral("out.pdf")), QStringLiteral("0"),
               Dir.filePath(QStringLiteral("mit-banner.ps")), QString(), {});
    // 5 cm by 1 cm, its top 2 cm above the sheet's foot, 1 cm in.
    eps.Placement.SheetHeight = 50;
    eps.Placement.EpsTop = 40;
    eps.Placement.EpsLeft = 1;
    eps.Placement.EpsScale1 = 5;
    eps.Placement.EpsScale2 = 5;
    eps.KeepPostScript = true;
    ASSERT_TRUE(eps.Convert(poster)) << eps.Failure.toStdString();

    QProcess gs;
    // Renders the merged PostScript at 72 dpi, one PNG per page, so pixel positions equal points.
    gs.start(FindGhostscript(),
             {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER"),
              QStringLiteral("-sDEVICE=png16m"), QStringLiteral("-r72"),
              QStringLiteral("-sOutputFile=") + Dir.filePath(QStringLiteral("seite%d.png")), eps.MergedFile});
    ASSERT_TRUE(gs.waitForFinished(-1));
    ASSERT_EQ(gs.exitCode(), 0) << gs.readAllStandardError().toStdString();
    // A third image would mean the banner's showpage produced a page of its own.
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("seite3.png")))) << "a page too many";
    for (const char *name : {"seite1.png", "seite2.png"}) {
        const QImage page(Dir.filePath(QString::fromLatin1(name)));
        ASSERT_FALSE(page.isNull()) << name << " missing";
        // 3.5 cm in, 1.5 cm above the foot: inside the banner.
        const QColor inside = page.pixelColor(int(3.5 / 2.54 * 72), page.height() - int(1.5 / 2.54 * 72));
        EXPECT_EQ(inside, QColor(0, 0, 255)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EpsPaths,
    ::testing::Values(TPathCase{"PercentD", "Plakat%d.pdf"}, TPathCase{"PercentFolder", "PDF 100%/Plakat.pdf"},
                      TPathCase{"LongerThanTheOldArgumentBuffer",
                                "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/"
                                "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/"
                                "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/"
                                "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.pdf"}),
    [](const ::testing::TestParamInfo<TPathCase> &info) { return std::string(info.param.Name); });

TEST_F(EpsConvert, AFailingRunLeavesTheKeptPostScriptAsItWas)
{
    TOVEPS eps = Banner(TestDataPath(QStringLiteral("eps/quit.eps")));
    // The kept PostScript already has content. A failing run must leave it untouched.
    eps.MergedFile = Write(QStringLiteral("plakat.ps"), "voriger Stand");
    eps.KeepPostScript = true;
    EXPECT_FALSE(eps.Convert(Poster));
    EXPECT_EQ(eps.Failure, QStringLiteral("Die EPS-Datei hat Ghostscript vorzeitig beendet."));
    EXPECT_EQ(ReadFileBytes(eps.MergedFile), QByteArray("voriger Stand"));
    EXPECT_FALSE(QFile::exists(eps.PdfFile));
}

// The whole route on the poster: a track of 14 trains at 10 per sheet.
class EpsRoute : public PosterTest {
protected:
    void SetUp() override
    {
        PosterTest::SetUp();
        // 14 trains at 10 per sheet make two sheets, which the route test expects as two PDF
        // pages.
        AddTrains(14);
        Selection.FormShow();
        Selection.eMaxRows = QStringLiteral("10");
        Selection.eWerbung = SampleBanner();
        Context.HasActiveTab = true;
        Context.ActiveCaption = QStringLiteral("Gleis 1");
        Files.PostScript = Out.filePath(QStringLiteral("ps/poster.ps"));
        Files.Merged = Out.filePath(QStringLiteral("ps/poster_EPS.ps"));
        Files.Pdf = Out.filePath(QStringLiteral("pdf/poster.pdf"));
        // The library name "0" is what FindGhostscript reports as none found. Here it lets the
        // route look for a Ghostscript on its own.
        Files.Library = QStringLiteral("0");
    }
    TPrintSelection Selection;
    TPrintContext Context;
    TEpsFiles Files;
    QTemporaryDir Out;
};

TEST_F(EpsRoute, ThePdfCarriesTheBannerOnEverySheet)
{
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript not installed";
    // Answers are consumed in order: OK for "Druck beendet !", then No to the question whether to
    // open the PDF.
    Boxes.QueueAnswer(mbOK);
    Boxes.QueueAnswer(mbNo);
    bool open = true;
    TPrintJob job;
    ASSERT_EQ(RunEpsPrint(*Main, Selection, Context, Files, &open, &job), TEpsOutcome::Done);
    EXPECT_FALSE(open);
    // After success, both intermediate PostScript files are removed.
    EXPECT_FALSE(QFile::exists(Files.PostScript));
    EXPECT_FALSE(QFile::exists(Files.Merged));
    ASSERT_EQ(Boxes.Boxes.size(), 2);
    EXPECT_EQ(Boxes.Boxes[0].Text(), QStringLiteral("Druck beendet !"));
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Information);
    EXPECT_EQ(Boxes.Boxes[1].Text(), OpenQuestion);
    EXPECT_EQ(Boxes.Boxes[1].Kind, TMsgKind::Information);
    EXPECT_EQ(Boxes.Boxes[1].Buttons, mbYes | mbNo);
    const auto pages = PdfPages(Files.Pdf);
    if (!pages)
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_EQ(pages->size(), 2);
    // Every sheet must carry the banner, not only the first.
    for (const QString &page : *pages)
        EXPECT_TRUE(page.contains(QStringLiteral("Gute Reise mit der Bahn"))) << page.toStdString();
}

TEST_F(EpsRoute, AnsweringYesAsksToOpenThePdf)
{
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript not installed";
    Boxes.QueueAnswer(mbOK);
    Boxes.QueueAnswer(mbYes);
    bool open = false;
    ASSERT_EQ(RunEpsPrint(*Main, Selection, Context, Files, &open), TEpsOutcome::Done);
    // The Yes answer is passed back through the open flag; the test does not open anything.
    EXPECT_TRUE(open);
}

// A banner file that cannot be used is refused before anything is printed,
// with its path, the fault and the way out.
struct TEpsPathCase {
    const char *name;
    // The entered path, made in the test's folder.
    QString (*path)(const QTemporaryDir &dir);
    const char *fault; // %1: the path
};

void PrintTo(const TEpsPathCase &c, std::ostream *os)
{
    *os << c.name;
}

class EpsPathTest : public EpsRoute, public ::testing::WithParamInterface<TEpsPathCase> {
protected:
    // Fills in the path only when the text has a %1. The "Blank" text has none and is used as it
    // stands.
    static QString Fault(const char *text, const QString &path)
    {
        const QString fault = QString::fromUtf8(text);
        return fault.contains(QLatin1String("%1")) ? fault.arg(path) : fault;
    }
};

TEST_P(EpsPathTest, IsRefusedBeforePrintingWithPathAndFault)
{
    Selection.eWerbung = GetParam().path(Out);
    // Refusals come before printing, so neither the PostScript nor the PDF may exist afterwards.
    EXPECT_EQ(RunEpsPrint(*Main, Selection, Context, Files), TEpsOutcome::NoBanner);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Lines, (QStringList{QStringLiteral("Fehler bei EPS Einbindung - EPS-Pfad fehlerhaft!"),
                                                  Fault(GetParam().fault, Selection.eWerbung)}));
    EXPECT_FALSE(QFile::exists(Files.PostScript));
    EXPECT_FALSE(QFile::exists(Files.Pdf));
}

INSTANTIATE_TEST_SUITE_P(
    Banner, EpsPathTest,
    ::testing::Values(
        TEpsPathCase{"Blank", [](const QTemporaryDir &) { return QStringLiteral("   "); },
                     "Es ist keine EPS-Datei angegeben. Bitte unter „Pfadangabe der Datei“ mit „...“ eine EPS-Datei "
                     "wählen."},
        TEpsPathCase{"Missing", [](const QTemporaryDir &dir) { return dir.filePath(QStringLiteral("fehlt.eps")); },
                     "Die Datei „%1“ gibt es nicht. Bitte den Pfad prüfen oder mit „...“ eine EPS-Datei wählen."},
        TEpsPathCase{"Folder", [](const QTemporaryDir &dir) { return dir.path(); },
                     "„%1“ ist ein Ordner, keine Datei. Bitte mit „...“ eine EPS-Datei wählen."},
        TEpsPathCase{"NotAnEps",
                     [](const QTemporaryDir &dir) {
                         return WriteFile(dir, QStringLiteral("bild.eps"), QByteArray("\x89PNG\r\n\x1a\n", 8));
                     },
                     "Die Datei „%1“ ist keine EPS-Datei: sie beginnt nicht mit „%!“. Bitte ein Bild im EPS-Format "
                     "wählen."}),
    [](const ::testing::TestParamInfo<TEpsPathCase> &info) { return std::string(info.param.name); });

// A file that is there but may not be read (as root every file may).
TEST_F(EpsRoute, AnUnreadableBannerIsRefusedBeforePrinting)
{
    Selection.eWerbung = WriteFile(Out, QStringLiteral("gesperrt.eps"), ReadFileBytes(SampleBanner()));
    // Only the owner's write bit stays, so an ordinary user cannot read the file.
    ASSERT_TRUE(QFile::setPermissions(Selection.eWerbung, QFileDevice::WriteOwner));
    QFile probe(Selection.eWerbung);
    // If the file opens anyway, for example under root, there is no refusal to test.
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights to read every file";
    EXPECT_EQ(RunEpsPrint(*Main, Selection, Context, Files), TEpsOutcome::NoBanner);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Lines.value(1),
              QStringLiteral("Die Datei „%1“ kann nicht gelesen werden. Bitte ihre Leserechte prüfen.")
                  .arg(Selection.eWerbung));
}

TEST_F(EpsRoute, AnUnwritablePdfEndsInTheMergeMessageAndKeepsBothIntermediateFiles)
{
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript not installed";
    // A plain file stands where the PDF's folder should be, so the PDF cannot be written below it.
    const QString blocker = WriteFile(Out, QStringLiteral("datei"), "kein Ordner");
    Files.Pdf = blocker + QStringLiteral("/poster.pdf");
    EXPECT_EQ(RunEpsPrint(*Main, Selection, Context, Files), TEpsOutcome::ConvertFailed);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(
        Boxes.Boxes[0].Lines,
        (QStringList{MergeFailed, QStringLiteral("Die PDF-Datei %1 konnte nicht geschrieben werden.").arg(Files.Pdf)}));
    // Both intermediate files stay after a failed conversion.
    EXPECT_TRUE(QFile::exists(Files.PostScript));
    EXPECT_TRUE(QFile::exists(Files.Merged));
}

TEST_F(EpsRoute, ThePosterKeepsItsTextEmbeddedFontsAndValidityPeriod)
{
    if (!HaveGhostscript() || !HaveTool("pdftotext") || !HaveTool("pdffonts"))
        GTEST_SKIP() << "Ghostscript or poppler-utils not installed";
    TOVShowCase order;
    order.OrderRangeFrom = QStringLiteral("13.12.2026");
    order.OrderRangeTo = QStringLiteral("11.12.2027");
    const TShowcaseOrderRows rows(order);
    // The rows of an order carry the validity period that must appear on the poster as "from -
    // to".
    Context.Rows = &rows;
    Boxes.QueueAnswer(mbOK);
    ASSERT_EQ(RunEpsPrint(*Main, Selection, Context, Files), TEpsOutcome::Done);
    const QString text = PdfPages(Files.Pdf)->join(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("13.12.2026 - 11.12.2027"))) << text.toStdString();
    for (const TOVTrain *train : Track->Trains)
        for (const QString &word : {QString(train->Time).replace(QLatin1Char('.'), QLatin1Char(':')), train->No})
            EXPECT_TRUE(text.contains(word)) << word.toStdString();
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {Files.Pdf});
    ASSERT_TRUE(fonts.waitForFinished(60000));
    const QStringList lines =
        QString::fromUtf8(fonts.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2);
    // The first two lines of pdffonts' output are its header. Every font line after them must not
    // be Type 3.
    for (const QString &line : lines.mid(2)) {
        EXPECT_FALSE(line.contains(QStringLiteral("Type 3"))) << line.toStdString();
        // name, type, encoding, then "yes" for embedded
        EXPECT_TRUE(
            line.contains(QRegularExpression(QStringLiteral("\\s(yes)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"))))
            << line.toStdString();
    }
    EXPECT_TRUE(lines.join(QLatin1Char('\n')).contains(QStringLiteral("Helvetica")));
}

TEST_F(EpsRoute, WithoutGhostscriptTheRouteMessageAloneAndThePostScriptStays)
{
    if (!HaveTool("pdftops"))
        GTEST_SKIP() << "pdftops not installed";
    QTemporaryDir nowhere;
    // A library that does not exist and an empty search folder leave the route without any
    // Ghostscript.
    Files.Library = Out.filePath(QStringLiteral("gibt-es-nicht"));
    Files.SearchPath = {nowhere.path()};
    EXPECT_EQ(RunEpsPrint(*Main, Selection, Context, Files), TEpsOutcome::ConvertFailed);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList{MergeFailed});
    EXPECT_TRUE(QFile::exists(Files.PostScript));
    // The merged PostScript is still written and carries the banner's text, even though no PDF can
    // be made.
    EXPECT_TRUE(ReadFileBytes(Files.Merged).contains("Gute Reise mit der Bahn"));
    EXPECT_FALSE(QFile::exists(Files.Pdf));
}

TEST_F(EpsRoute, AFailingBannerLeavesNoFolderItMade)
{
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript not installed";
    Selection.eWerbung = TestDataPath(QStringLiteral("eps/quit.eps"));
    Files.PostScript.clear();
    Files.Merged.clear();
    Files.Pdf = Out.filePath(QStringLiteral("neu/tief/poster.pdf"));
    EXPECT_EQ(RunEpsPrint(*Main, Selection, Context, Files), TEpsOutcome::ConvertFailed);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Lines,
              (QStringList{MergeFailed, QStringLiteral("Die EPS-Datei hat Ghostscript vorzeitig beendet.")}));
    // The route made "neu/tief" for the PDF, and the failure must remove it again.
    EXPECT_FALSE(QFileInfo::exists(Out.filePath(QStringLiteral("neu"))));
}

TEST_F(EpsRoute, TheTimeLimitComesFromTheConfiguration)
{
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript not installed";
    SetIni("GhostscriptTimeout", "1");
    // The new setting takes effect only after Reload, and the trains are added after it.
    Reload();
    AddTrains(3);
    Selection.eWerbung = TestDataPath(QStringLiteral("eps/loop.eps"));
    Files.PostScript.clear();
    Files.Merged.clear();
    EXPECT_EQ(RunEpsPrint(*Main, Selection, Context, Files), TEpsOutcome::ConvertFailed);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Lines,
              (QStringList{MergeFailed, QStringLiteral("Ghostscript wurde nach der Zeitgrenze von 1 s beendet.")}));
    EXPECT_FALSE(QFile::exists(Files.Pdf));
}

TEST_F(EpsRoute, TheSizeLimitComesFromTheConfiguration)
{
    SetIni("EpsMaxSize", "1");
    // One megabyte of padding on top of the sample banner exceeds the 1 MB limit from the
    // configuration.
    Reload();
    AddTrains(3);
    QByteArray big = ReadFileBytes(SampleBanner());
    big += QByteArray(1024 * 1024, ' ');
    Selection.eWerbung = WriteFile(Out, QStringLiteral("gross.eps"), big);
    Files.PostScript.clear();
    Files.Merged.clear();
    EXPECT_EQ(RunEpsPrint(*Main, Selection, Context, Files), TEpsOutcome::ConvertFailed);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Lines, (QStringList{MergeFailed, QStringLiteral("Die EPS-Datei ist größer als 1 MB.")}));
}

TEST_F(EpsRoute, UnusableSizesFailThePrintStep)
{
    // A height that is not a number fails at the print step. Two messages follow, and no PDF is
    // made.
    Selection.eHoehe = QStringLiteral("hoch");
    EXPECT_EQ(RunEpsPrint(*Main, Selection, Context, Files), TEpsOutcome::PrintFailed);
    QStringList texts;
    for (const auto &box : Boxes.Boxes)
        texts.append(box.Text());
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("Breite,Höhe oder Zuganzahl wurde nicht richtig eingegeben !"),
                           QStringLiteral("Fehler beim Drucken! - Druckoptionen werden geschlossen!")}));
    EXPECT_FALSE(QFile::exists(Files.Pdf));
}

} // namespace
