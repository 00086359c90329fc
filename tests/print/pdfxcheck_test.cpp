// The print shop file as PDF/X-3:2003: every mark a preflight asks for, the
// refusal that names the broken rule, and full black that overprints.
#include "print/cmykpdf.h"
#include "print/pdfxcheck.h"

#include "model/inifile.h"
#include "testsupport.h"

// POINTERHOLDER_TRANSITION must be defined before the first qpdf header; at level 4 qpdf hands out
// std::shared_ptr rather than its older PointerHolder, which is why the profile stream data below
// is held in a std::shared_ptr<Buffer>.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// The red channel is 255 × (1 − 0.60) = 102, so this is 60 % cyan in RGB terms; the plate tests
// expect 60 % ink on the cyan plate wherever it is drawn.
const TColor Cyan60 = RgbColor(102, 255, 255);

// Builds a filled rectangle in mm; HasBrush must be set or the Brush colour is not used for a
// fill.
TDisplayItem Rect(const QRectF &mm, TColor brush)
{
    TDisplayItem item;
    item.Kind = TDisplayItem::TKind::Rect;
    item.Rect = mm;
    item.HasBrush = true;
    item.Brush = brush;
    return item;
}

// One sheet 200 x 100 mm: a class fill in 60 % cyan, a full black bar
// across it and a black text.
TDisplayList Sheet()
{
    TDisplayList list;
    list.PageWidth = TMm(200);
    list.PageHeight = TMm(100);
    TDisplaySheet sheet;
    // The fill covers x 20 to 180 and y 20 to 80, and the bar covers x 40 to 160 and y 40 to 60,
    // so the point (100, 50) lies under both and (30, 30) under the fill alone; the plate and
    // preview tests sample exactly these points.
    sheet.Items.append(Rect(QRectF(20, 20, 160, 60), Cyan60));
    sheet.Items.append(Rect(QRectF(40, 40, 120, 20), RgbColor(0, 0, 0)));
    TDisplayItem text;
    text.Kind = TDisplayItem::TKind::Text;
    // The text sits at y 85 to 95, below the fill, so it never touches the sampled points.
    text.Rect = QRectF(20, 85, 100, 10);
    text.Text = QStringLiteral("Gleis 7");
    text.Font = ReportFont(QStringLiteral("DejaVu Sans"), 20);
    sheet.Items.append(text);
    list.Sheets.append(sheet);
    return list;
}

// Every test gets its own temporary folder, so an ini or PDF from one test never leaks into
// another.
class PdfX : public ::testing::Test {
protected:
    // The print shop file of Sheet() with the bleed given.
    QString Write(const QByteArray &preference = {})
    {
        // The preference text is spliced straight into the [PREFERENCE] section, so it must end in
        // CRLF itself, as "BleedMm=3\r\n" does; the empty default sets no bleed and no print
        // condition.
        const QString ini = WriteFile(Dir, QStringLiteral("Kantorix.ini"),
                                      "[PREFERENCE]\r\n" + preference
                                          + "[CMYK_RGB_COLORS]\r\nColorType=CMYK\r\nCMYK_WAGGONCLASS_2=60-0-0-0\r\n");
        const TIniFile config(ini);
        TPrintShopSettings settings;
        settings.Palette = TCmykPalette::FromConfiguration(config);
        // With no PrintCondition entry the first test expects the FOGRA39 condition, with its
        // profile looked up in the runtime folder.
        settings.Condition = PrintConditionFor(config, {QStringLiteral(TAVOLEX_RUNTIME_DIR)});
        settings.BleedMm = PrintBleedMm(config);
        const QString path = Dir.filePath(QStringLiteral("druckerei.pdf"));
        // EXPECT rather than ASSERT is used because an ASSERT cannot return from a function that
        // returns a value; a failed write still returns the path, and the caller then fails when
        // it reads the file.
        const TCmykOutcome outcome = WriteCmykPdf(Sheet(), path, settings, QStringLiteral("Gleis 7"));
        EXPECT_TRUE(outcome.Ok) << outcome.Error.toStdString();
        return path;
    }
    QTemporaryDir Dir;
};

TEST_F(PdfX, TheFileCarriesEveryMarkOfPdfX3AndTheFogra39Condition)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(Write()).constData());
    // PDF/X-3:2003 is built on PDF 1.4, so the header must not claim a later version.
    EXPECT_EQ(pdf.getPDFVersion(), "1.4");
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    EXPECT_EQ(info.getKey("/GTS_PDFXVersion").getUTF8Value(), "PDF/X-3:2003");
    // GTS_PDFXConformance belongs to PDF/X-1a only; the ConformanceKeyOfX1a case below checks that
    // the checker refuses it.
    EXPECT_FALSE(info.hasKey("/GTS_PDFXConformance"));
    EXPECT_EQ(info.getKey("/Title").getUTF8Value(), "Gleis 7");
    EXPECT_EQ(info.getKey("/Trapped").getName(), "/False");
    EXPECT_EQ(pdf.getTrailer().getKey("/ID").getArrayNItems(), 2);

    QPDFObjectHandle intent = pdf.getRoot().getKey("/OutputIntents").getArrayItem(0);
    EXPECT_EQ(intent.getKey("/OutputConditionIdentifier").getUTF8Value(), "FOGRA39");
    EXPECT_EQ(intent.getKey("/RegistryName").getUTF8Value(), "http://www.color.org");
    EXPECT_EQ(intent.getKey("/Info").getUTF8Value(), "Coated FOGRA39 (ISO 12647-2:2004)");
    // qpdf_dl_generalized undoes the stream's generic filters, such as Flate, so the raw ICC
    // header can be read.
    std::shared_ptr<Buffer> icc = intent.getKey("/DestOutputProfile").getStreamData(qpdf_dl_generalized);
    // Bytes 16 to 19 of an ICC header hold the data colour space signature; "CMYK" shows the
    // output profile describes a four-colour press.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(icc->getBuffer()) + 16, 4), "CMYK");

    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        QPDFObjectHandle object = page.getObjectHandle();
        EXPECT_TRUE(object.getKey("/TrimBox").isRectangle());
        // Write() was called without BleedMm, so the trim box alone frames the page.
        EXPECT_FALSE(object.hasKey("/BleedBox")) << "no bleed configured";
        QPDFObjectHandle spaces = page.getAttribute("/Resources", false).getKey("/ColorSpace");
        // A /ColorSpace entry passes only if it is missing or an empty dictionary; the unparsed
        // form shows any named spaces that remain.
        EXPECT_FALSE(spaces.isDictionary() && !spaces.getKeys().empty()) << spaces.unparse();
    }
    // An empty message means every rule passed.
    EXPECT_EQ(CheckPdfX3(pdf).toStdString(), "");
}

TEST_F(PdfX, BleedGrowsTheMediumAroundTheTrimBox)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(Write("BleedMm=3\r\n")).constData());
    QPDFPageObjectHelper page = QPDFPageDocumentHelper(pdf).getAllPages().front();
    const auto trim = page.getObjectHandle().getKey("/TrimBox").getArrayAsRectangle();
    const auto bleed = page.getObjectHandle().getKey("/BleedBox").getArrayAsRectangle();
    const auto media = page.getObjectHandle().getKey("/MediaBox").getArrayAsRectangle();
    // 3 mm is 3 × 72 / 25.4 ≈ 8.50 pt.
    const double threeMm = 3 * 72 / 25.4;
    // The trim box keeps the sheet width: 200 mm ≈ 566.93 pt.
    EXPECT_NEAR(trim.urx - trim.llx, 200 * 72 / 25.4, 0.1);
    // The bleed box reaches 3 mm beyond the trim box on the left and at the top.
    EXPECT_NEAR(trim.llx - bleed.llx, threeMm, 0.01);
    EXPECT_NEAR(bleed.ury - trim.ury, threeMm, 0.01);
    // The media box ends where the bleed box ends, so nothing lies outside the bleed.
    EXPECT_NEAR(media.llx, bleed.llx, 0.01);
    EXPECT_NEAR(media.ury, bleed.ury, 0.01);
    EXPECT_EQ(CheckPdfX3(pdf).toStdString(), "");
}

TEST_F(PdfX, AnUnreadablePrintConditionIsRefusedAndNothingIsWritten)
{
    const QString ini =
        WriteFile(Dir, QStringLiteral("Kantorix.ini"), "[PREFERENCE]\r\nPrintCondition=FOGRA51;fehlt.icc\r\n");
    const TIniFile config(ini);
    // The profile file named after the semicolon is not found, so the condition carries an error
    // and no profile.
    const TPrintCondition condition = PrintConditionFor(config, {QStringLiteral(TAVOLEX_RUNTIME_DIR)});
    EXPECT_EQ(condition.Error.toStdString(),
              "Die Druckbedingung „FOGRA51;fehlt.icc“ nennt kein lesbares CMYK-Farbprofil (erwartet: "
              "Kennung;Profildatei).");
    // Palette and bleed stay at their defaults; only the broken condition is handed over.
    TPrintShopSettings settings;
    settings.Condition = condition;
    const QString path = Dir.filePath(QStringLiteral("druckerei.pdf"));
    const TCmykOutcome outcome = WriteCmykPdf(Sheet(), path, settings, QString());
    EXPECT_FALSE(outcome.Ok);
    // The writer passes the condition's own error through unchanged and leaves no partial file on
    // disk.
    EXPECT_EQ(outcome.Error, condition.Error);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PdfX, AChosenPrintConditionNamesItsOwnProfile)
{
    // The profile is copied under a new name into the ini's folder, so only that folder can supply
    // it.
    QFile::copy(QStringLiteral(TAVOLEX_RUNTIME_DIR "/fogra39.icc"), Dir.filePath(QStringLiteral("eigen.icc")));
    const TIniFile config(
        WriteFile(Dir, QStringLiteral("Kantorix.ini"), "[PREFERENCE]\r\nPrintCondition=Hausdruck ; eigen.icc\r\n"));
    const TPrintCondition condition = PrintConditionFor(config, {QStringLiteral(TAVOLEX_RUNTIME_DIR)});
    // The spaces around the semicolon are trimmed: the identifier reads "Hausdruck" without them.
    EXPECT_TRUE(condition.IsValid()) << condition.Error.toStdString();
    EXPECT_EQ(condition.Identifier.toStdString(), "Hausdruck");
    // A condition of the shop's own has no registry name, unlike the standard FOGRA39 condition
    // checked above.
    EXPECT_EQ(condition.RegistryName.toStdString(), "");
}

// One broken mark and the refusal that names its rule.
struct TBrokenCase {
    // Name becomes the test name and must therefore be unique and consist of letters, digits or
    // underscores only.
    const char *Name;
    // Break changes only the PDF loaded in memory; the file on disk stays valid.
    std::function<void(QPDF &)> Break;
    // The rule's message as it follows Prefix.
    const char *Message;
};

// Prints just the name when a case fails, so gtest does not dump the bytes of the std::function.
void PrintTo(const TBrokenCase &c, std::ostream *os)
{
    *os << c.Name;
}

QPDFObjectHandle Info(QPDF &pdf)
{
    return pdf.getTrailer().getKey("/Info");
}

QPDFObjectHandle FirstPage(QPDF &pdf)
{
    // Sheet() has one sheet, so the file has one page; every refusal therefore names "Seite 1".
    return QPDFPageDocumentHelper(pdf).getAllPages().front().getObjectHandle();
}

QPDFObjectHandle Resources(QPDF &pdf, const char *key)
{
    // The returned handles refer to the page's own dictionaries, so replaceKey on them changes the
    // loaded PDF in place.
    QPDFObjectHandle resources = FirstPage(pdf).getKey("/Resources");
    // A missing or non-dictionary entry is replaced by an empty dictionary, so every case can add
    // its entry the same way.
    if (!resources.getKey(key).isDictionary())
        resources.replaceKey(key, QPDFObjectHandle::newDictionary());
    return resources.getKey(key);
}

const char *const Prefix = "PDF/X-Prüfung nicht bestanden, Regel ";

// Reuses PdfX::Write, so each case starts from a file that passes, and breaking one rule makes
// that rule the only reason for refusal.
class PdfXRefusal : public PdfX, public ::testing::WithParamInterface<TBrokenCase> { };

TEST_P(PdfXRefusal, NamesTheRuleThatFailed)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(Write()).constData());
    GetParam().Break(pdf);
    // The expected text is the prefix and one rule's message, nothing more.
    EXPECT_EQ(CheckPdfX3(pdf).toStdString(), std::string(Prefix) + GetParam().Message);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PdfXRefusal,
    ::testing::Values(
        TBrokenCase{"ConformanceKeyOfX1a",
                    [](QPDF &pdf) { Info(pdf).replaceKey("/GTS_PDFXConformance", QPDFObjectHandle::newString("x")); },
                    "„Version“: GTS_PDFXConformance gehört nur zu PDF/X-1a."},
        TBrokenCase{
            "VersionOf2002",
            [](QPDF &pdf) { Info(pdf).replaceKey("/GTS_PDFXVersion", QPDFObjectHandle::newString("PDF/X-3:2002")); },
            "„Version“: GTS_PDFXVersion ist nicht „PDF/X-3:2003“."},
        TBrokenCase{"NoTitle", [](QPDF &pdf) { Info(pdf).removeKey("/Title"); }, "„Dokumentinfo“: Der Titel fehlt."},
        TBrokenCase{"TrappingUnknown",
                    [](QPDF &pdf) { Info(pdf).replaceKey("/Trapped", QPDFObjectHandle::newName("/Unknown")); },
                    "„Dokumentinfo“: Trapped ist weder True noch False."},
        TBrokenCase{"NoOutputIntent", [](QPDF &pdf) { pdf.getRoot().removeKey("/OutputIntents"); },
                    "„Ausgabebedingung“: Es gibt 0 PDF/X-Ausgabebedingungen statt einer."},
        TBrokenCase{"RgbSpaceDeclared",
                    [](QPDF &pdf) {
                        // /CSp is declared but never used by the content; declaring an RGB space
                        // is enough to be refused.
                        Resources(pdf, "/ColorSpace").replaceKey("/CSp", QPDFObjectHandle::newName("/DeviceRGB"));
                    },
                    "„Keine RGB-Farben“: Seite 1 erklärt den Farbraum /CSp in RGB."},
        TBrokenCase{"RgbPainted",
                    [](QPDF &pdf) {
                        // "1 0 0 rg" sets an RGB fill and "re f" paints a 10 × 10 square; false
                        // appends this stream after the existing content rather than before it.
                        QPDFPageObjectHelper(FirstPage(pdf))
                            .addPageContents(QPDFObjectHandle::newStream(&pdf, "1 0 0 rg 0 0 10 10 re f\n"), false);
                    },
                    "„Keine RGB-Farben“: Seite 1 malt in RGB."},
        TBrokenCase{"HalfOpaqueState",
                    [](QPDF &pdf) {
                        QPDFObjectHandle state = QPDFObjectHandle::newDictionary();
                        // /ca is the fill opacity; newReal(0.5, 1) writes 0.5 with one decimal
                        // place.
                        state.replaceKey("/ca", QPDFObjectHandle::newReal(0.5, 1));
                        Resources(pdf, "/ExtGState").replaceKey("/Halb", state);
                    },
                    "„Keine Transparenz“: Grafikzustand /Halb auf Seite 1 ist transparent."},
        TBrokenCase{"NoTrimBox", [](QPDF &pdf) { FirstPage(pdf).removeKey("/TrimBox"); },
                    "„Seitenrahmen“: Seite 1 hat keinen Endformatrahmen (TrimBox)."},
        TBrokenCase{"FontNotEmbedded",
                    [](QPDF &pdf) {
                        // With no FontDescriptor and so no embedded font file, this Type1
                        // Helvetica can only come from the printer's own fonts.
                        QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
                        font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
                        font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
                        font.replaceKey("/BaseFont", QPDFObjectHandle::newName("/Helvetica"));
                        Resources(pdf, "/Font").replaceKey("/Helv", font);
                    },
                    "„Schriften eingebettet“: Schrift /Helv auf Seite 1 ist nicht eingebettet."}),
    [](const ::testing::TestParamInfo<TBrokenCase> &info) { return std::string(info.param.Name); });

// Ink of one separated plate in percent at a point in mm.
double Ink(const QImage &plate, double dotsPerMm, double xMm, double yMm)
{
    // On a separated plate ink is dark: grey 0 is full ink and 255 none, so dividing by 2.55 gives
    // percent; grey 102 gives (255 − 102) / 2.55 = 60. Millimetres are turned into pixels by
    // truncation.
    return (255 - qGray(plate.pixel(int(xMm * dotsPerMm), int(yMm * dotsPerMm)))) / 2.55;
}

TEST_F(PdfX, FullBlackOverprintsTheFillBelowOnTheSeparatedPlates)
{
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    ASSERT_FALSE(gs.isEmpty()) << "Ghostscript is not installed";
    const QString pdf = Write();
    // 30 dpi gives about 236 × 118 pixels for the sheet, coarse but enough, since the sampled
    // points lie well inside the rectangles.
    const int dpi = 30;
    QProcess run;
    run.start(gs,
              {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER"),
               QStringLiteral("-sDEVICE=tiffsep"), QStringLiteral("-r%1").arg(dpi),
               QStringLiteral("-sOutputFile=") + Dir.filePath(QStringLiteral("sep.tif")), pdf});
    // −1 waits with no time limit.
    ASSERT_TRUE(run.waitForFinished(-1));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const QImage cyan(Dir.filePath(QStringLiteral("sep(Cyan).tif")));
    const QImage black(Dir.filePath(QStringLiteral("sep(Black).tif")));
    ASSERT_FALSE(cyan.isNull()) << "no TIFF reader for the plates";
    // 30 / 25.4 ≈ 1.181 dots per mm, so (100, 50) mm falls on pixel (118, 59).
    const double dots = dpi / 25.4;
    // Under the black bar the cyan of the fill stays: no hole, no halo.
    EXPECT_NEAR(Ink(black, dots, 100, 50), 100, 1);
    // A black bar that knocked out the fill would leave 0 % cyan here; overprint keeps the full 60
    // %.
    EXPECT_NEAR(Ink(cyan, dots, 100, 50), 60, 1);
    // Beside it the fill alone.
    EXPECT_NEAR(Ink(cyan, dots, 30, 30), 60, 1);
    // The fill alone carries no black, so the bar leaves no halo around itself.
    EXPECT_NEAR(Ink(black, dots, 30, 30), 0, 1);
}

TEST_F(PdfX, FullBlackShowsTheFillBelowInARenderThatSimulatesOverprint)
{
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    ASSERT_FALSE(gs.isEmpty()) << "Ghostscript is not installed";
    const QString pdf = Write();
    const int dpi = 30;
    const QString png = Dir.filePath(QStringLiteral("preview.png"));
    QProcess run;
    // Ghostscript 10 names the overprint preview "-dOverprint=/simulate";
    // its older "-dSimulateOverprint=true" is refused.
    run.start(gs,
              {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER"),
               QStringLiteral("-sDEVICE=png16m"), QStringLiteral("-dOverprint=/simulate"),
               QStringLiteral("-r%1").arg(dpi), QStringLiteral("-sOutputFile=") + png, pdf});
    ASSERT_TRUE(run.waitForFinished(-1));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const QImage page(png);
    ASSERT_FALSE(page.isNull());
    const double dots = dpi / 25.4;
    // The same two points as on the plates: under the bar, and on the fill alone.
    const QRgb bar = page.pixel(int(100 * dots), int(50 * dots));
    const QRgb beside = page.pixel(int(30 * dots), int(30 * dots));
    // The bar is dark, and the cyan below darkens its red as the press
    // does: K alone knocking out renders a neutral dark grey (about
    // 35-31-32), K over 60 % cyan about 0-20-35.
    EXPECT_LT(qGray(bar), 40);
    // For 0-20-35, 0 + 15 < 35 passes; for a neutral 35-31-32, 35 + 15 = 50 is not below 32, so
    // knockout fails.
    EXPECT_LT(qRed(bar) + 15, qBlue(bar));
    // Beside it the fill alone, light cyan.
    EXPECT_LT(qRed(beside), 120);
    EXPECT_GT(qBlue(beside), 200);
}

} // namespace
