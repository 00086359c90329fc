// The EPS banner route: the numbers of the placement, the merged text, the
// conversion through Ghostscript's library, and the whole "EPS - Druck"
// with its messages and intermediate files.
#include "posterfixture.h"

#include "print/eps.h"
#include "print/ghostscript.h"
#include "print/printselection.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

const QString MergeFailed = QStringLiteral("ERROR: Fehler bei EPS Einbindung - Druckoptionen werden geschlossen!");
const QString OpenQuestion = QStringLiteral("Soll die erstellte EPS-PDF-Datei geöffnet werden?");

QString SampleBanner()
{
    return QDir(TestDataPath(QStringLiteral("../../examples"))).absoluteFilePath(QStringLiteral("banner.eps"));
}

bool HaveGhostscript()
{
    return FindGhostscript() != QLatin1String("0");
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

class EpsNumbers : public ::testing::TestWithParam<TNumberCase> {};

TEST_P(EpsNumbers, AreShortWithAPointInAnyLocale)
{
    const TNumberCase &c = GetParam();
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = EpsNumber(c.Value, c.Decimals);
    QLocale::setDefault(before);
    EXPECT_EQ(text, QString::fromLatin1(c.Text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EpsNumbers,
    ::testing::Values(TNumberCase{"WholeNumberWithoutPoint", 138.0, 4, "138"},
                      TNumberCase{"TrailingZerosDropped", 0.5, 2, "0.5"},
                      TNumberCase{"TwoDecimals", 98.5915, 2, "98.59"},
                      TNumberCase{"FourDecimals", 12.345678, 4, "12.3457"},
                      TNumberCase{"HalfGoesToEvenDown", 0.125, 2, "0.12"},
                      TNumberCase{"HalfGoesToEvenUp", 0.375, 2, "0.38"},
                      TNumberCase{"Negative", -0.25, 2, "-0.25"},
                      TNumberCase{"TinyNegativeIsZero", -0.001, 2, "0"},
                      TNumberCase{"LargeNumberNoGrouping", 12345.5, 2, "12345.5"}),
    [](const ::testing::TestParamInfo<TNumberCase> &info) { return std::string(info.param.Name); });

class EpsMerge : public ::testing::Test {
protected:
    QString Write(const QString &name, const QByteArray &bytes) { return WriteFile(Dir, name, bytes); }
    TOVEPS Eps(const TEpsPlacement &placement)
    {
        return TOVEPS(Dir.filePath(QStringLiteral("banner.eps")), Dir.filePath(QStringLiteral("out.pdf")),
                      QStringLiteral("0"), Dir.filePath(QStringLiteral("merged.ps")), Dir.filePath(QStringLiteral("in.ps")),
                      placement);
    }
    QTemporaryDir Dir;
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
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = Eps(p).BannerText({QStringLiteral("%!PS-Adobe-3.0 EPSF-3.0"), QStringLiteral("1 2 moveto")});
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(text.toStdString(), QStringLiteral("%%EndPageSetup \n\n\n %% ORVANO EPS IMPORT START \n gsave \n 72 2.54 div dup scale \n"
                                   " 0 0 moveto \n 25 138 translate \n 0.5 0.25 scale \n 180 rotate \n -1 1 scale \n"
                                   " /showpage { } def \n %%EPS \n \n%!PS-Adobe-3.0 EPSF-3.0\r\n1 2 moveto\r\n\n"
                                   "\n %% EPS \n grestore \n showpage \n %%EOF \n %% ORVANO EPS IMPORT ENDE \n").toStdString());
}

TEST_F(EpsMerge, EveryPageSetupGetsTheBannerAlsoInLowerCase)
{
    Write(QStringLiteral("banner.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n(BANNER) show\n");
    Write(QStringLiteral("in.ps"), "%!PS\n%%Page: 1 1\n%%EndPageSetup\n(eins) show showpage\n%%Page: 2 2\n%%endpagesetup\n"
                                   "(zwei) show showpage\n%%EOF\n");
    TOVEPS eps = Eps({});
    ASSERT_TRUE(eps.MergeEps(eps.EpsFile, eps.PostScriptFile, eps.MergedFile));
    const QByteArray merged = ReadFileBytes(eps.MergedFile);
    EXPECT_EQ(merged.count("ORVANO EPS IMPORT START"), 2);
    EXPECT_EQ(merged.count("(BANNER) show\r\n"), 2);
    EXPECT_EQ(merged.toLower().count("%%endpagesetup"), 2);
    // The inserted lines end with CR LF; the page text keeps its own bytes.
    EXPECT_TRUE(merged.contains("%%EndPageSetup \r\n\r\n\r\n %% ORVANO EPS IMPORT START \r\n gsave \r\n"));
    EXPECT_TRUE(merged.contains(" %% ORVANO EPS IMPORT ENDE \r\n\n(eins) show showpage\n%%Page: 2 2\n"));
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
    EXPECT_TRUE(ReadFileBytes(eps.MergedFile).endsWith(stream));
}

struct TMissingCase {
    const char *Name;
    bool WriteEps, WritePostScript;
    const char *Eps;
};

class EpsMergeRefuses : public EpsMerge, public ::testing::WithParamInterface<TMissingCase> {};

TEST_P(EpsMergeRefuses, WithoutMessageAndWithoutMergedFile)
{
    const TMissingCase &c = GetParam();
    if (c.WriteEps)
        Write(QStringLiteral("banner.eps"), c.Eps);
    if (c.WritePostScript)
        Write(QStringLiteral("in.ps"), "%!PS\n%%EndPageSetup\n");
    TOVEPS eps = Eps({});
    EXPECT_FALSE(eps.MergeEps(eps.EpsFile, eps.PostScriptFile, eps.MergedFile));
    EXPECT_FALSE(QFile::exists(eps.MergedFile));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EpsMergeRefuses,
                         ::testing::Values(TMissingCase{"EpsMissing", false, true, ""},
                                           TMissingCase{"PostScriptMissing", true, false, "%!PS\n"},
                                           TMissingCase{"EpsIsNoPostScript", true, true, "\x89PNG\r\n\x1a\n"}),
                         [](const ::testing::TestParamInfo<TMissingCase> &info) { return std::string(info.param.Name); });

TEST_F(EpsMerge, AnUnwritableMergedFileShowsTheOpenMessage)
{
    Write(QStringLiteral("banner.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n");
    Write(QStringLiteral("in.ps"), "%!PS\n%%EndPageSetup\n");
    TOVEPS eps = Eps({});
    EXPECT_FALSE(eps.MergeEps(eps.EpsFile, eps.PostScriptFile, Dir.filePath(QStringLiteral("no/such/dir/merged.ps"))));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Text(), QStringLiteral("ERROR: EPS und/oder PostScript Datei konnten nicht geöffnet "
                                                    "werden - Bitte Pfadangaben prüfen!"));
}

TEST_F(EpsMerge, WithoutGhostscriptNoPdfIsMadeAndTheIntermediateFilesStay)
{
    Write(QStringLiteral("banner.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n");
    Write(QStringLiteral("in.ps"), "%!PS\n%%EndPageSetup\nshowpage\n");
    TOVEPS eps = Eps({});
    eps.LibraryCandidates = {QStringLiteral("libgs-gibt-es-nicht.so")};
    EXPECT_FALSE(eps.Convert());
    EXPECT_FALSE(QFile::exists(eps.PdfFile));
    EXPECT_TRUE(QFile::exists(eps.PostScriptFile));
    EXPECT_TRUE(QFile::exists(eps.MergedFile));
}

TEST_F(EpsMerge, APdfPathLongerThanTheArgumentHoldsIsRefused)
{
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript library not installed";
    Write(QStringLiteral("banner.eps"), "%!PS-Adobe-3.0 EPSF-3.0\n");
    Write(QStringLiteral("in.ps"), "%!PS\n%%EndPageSetup\nshowpage\n");
    TOVEPS eps = Eps({});
    eps.PdfFile = Dir.filePath(QString(300, QLatin1Char('x')) + QStringLiteral(".pdf"));
    EXPECT_FALSE(eps.Convert());
    EXPECT_TRUE(QFile::exists(eps.PostScriptFile));
}

TEST_F(EpsMerge, AFailingGhostscriptRunLeavesNoPdf)
{
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript library not installed";
    Write(QStringLiteral("merged.ps"), "%!PS\n/Courier findfont 12 scalefont setfont 72 72 moveto (x) show\n"
                                       "this-is-undefined\nshowpage\n");
    TOVEPS eps = Eps({});
    EXPECT_FALSE(eps.ConvertToPdf(eps.MergedFile, eps.PdfFile, QStringLiteral("0")));
    EXPECT_FALSE(QFile::exists(eps.PdfFile));
}

// The whole route on the poster: a track of 14 trains at 10 per sheet.
class EpsRoute : public PosterTest {
protected:
    void SetUp() override
    {
        PosterTest::SetUp();
        AddTrains(14);
        Selection.FormShow();
        Selection.eMaxRows = QStringLiteral("10");
        Selection.eWerbung = SampleBanner();
        Context.HasActiveTab = true;
        Context.ActiveCaption = QStringLiteral("Gleis 1");
        Files.PostScript = Out.filePath(QStringLiteral("ps/poster.ps"));
        Files.Merged = Out.filePath(QStringLiteral("ps/poster_EPS.ps"));
        Files.Pdf = Out.filePath(QStringLiteral("pdf/poster.pdf"));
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
        GTEST_SKIP() << "Ghostscript library not installed";
    Boxes.QueueAnswer(mbOK);
    Boxes.QueueAnswer(mbNo);
    bool open = true;
    TPrintJob job;
    ASSERT_EQ(RunEpsPrint(*Main, Selection, Context, Files, &open, &job), TEpsOutcome::Done);
    EXPECT_FALSE(open);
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
    for (const QString &page : *pages)
        EXPECT_TRUE(page.contains(QStringLiteral("Gute Reise mit der Bahn"))) << page.toStdString();
}

TEST_F(EpsRoute, AnsweringYesAsksToOpenThePdf)
{
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript library not installed";
    Boxes.QueueAnswer(mbOK);
    Boxes.QueueAnswer(mbYes);
    bool open = false;
    ASSERT_EQ(RunEpsPrint(*Main, Selection, Context, Files, &open), TEpsOutcome::Done);
    EXPECT_TRUE(open);
}

TEST_F(EpsRoute, NoBannerPathIsRefusedBeforePrinting)
{
    Selection.eWerbung = QStringLiteral("   ");
    EXPECT_EQ(RunEpsPrint(*Main, Selection, Context, Files), TEpsOutcome::NoBanner);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Text(), QStringLiteral("ERROR: Fehler bei EPS Einbindung - EPS-Pfad fehlerhaft!"));
    EXPECT_FALSE(QFile::exists(Files.PostScript));
}

TEST_F(EpsRoute, AMissingBannerEndsInTheMergeMessageAndKeepsThePostScript)
{
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript library not installed";
    Selection.eWerbung = Out.filePath(QStringLiteral("fehlt.eps"));
    EXPECT_EQ(RunEpsPrint(*Main, Selection, Context, Files), TEpsOutcome::ConvertFailed);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Text(), MergeFailed);
    EXPECT_TRUE(QFile::exists(Files.PostScript));
    EXPECT_FALSE(QFile::exists(Files.Pdf));
}

TEST_F(EpsRoute, AnUnwritablePdfEndsInTheMergeMessageAndKeepsBothIntermediateFiles)
{
    if (!HaveGhostscript())
        GTEST_SKIP() << "Ghostscript library not installed";
    const QString blocker = WriteFile(Out, QStringLiteral("datei"), "kein Ordner");
    Files.Pdf = blocker + QStringLiteral("/poster.pdf");
    EXPECT_EQ(RunEpsPrint(*Main, Selection, Context, Files), TEpsOutcome::ConvertFailed);
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Text(), MergeFailed);
    EXPECT_TRUE(QFile::exists(Files.PostScript));
    EXPECT_TRUE(QFile::exists(Files.Merged));
}

TEST_F(EpsRoute, UnusableSizesFailThePrintStep)
{
    Selection.eHoehe = QStringLiteral("hoch");
    EXPECT_EQ(RunEpsPrint(*Main, Selection, Context, Files), TEpsOutcome::PrintFailed);
    QStringList texts;
    for (const auto &box : Boxes.Boxes)
        texts.append(box.Text());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("ERROR: Breite,Höhe oder Zuganzahl wurde nicht richtig eingegeben !"),
                                  QStringLiteral("ERROR: Fehler beim Drucken! - Druckoptionen werden geschlossen!")}));
    EXPECT_FALSE(QFile::exists(Files.Pdf));
}

} // namespace
