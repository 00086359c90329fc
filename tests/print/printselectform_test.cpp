// The print options dialog shows the selection's state under the control
// names and forwards its clicks.
#include "fulldisk.h"
#include "posterfixture.h"

#include "print/forms/printselectform.h"
#include "print/ghostscript.h"
#include "print/posterpdfname.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

// Defined before the first qpdf header because those headers read this macro while they are
// compiled, so defining it after them would have no effect.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <gtest/gtest.h>

#include <string>

namespace {

// The dialog is checked right after FormShow, with no print started: every control must exist
// under its object name, and the sizes must be the poster defaults of 1380 high by 1050 wide.
TEST_F(PosterTest, TheOptionsDialogHasEveryControlUnderItsName)
{
    TPrintSelectForm form(*Main);
    form.Selection.lGleis = QStringLiteral("Gleis 1");
    form.FormShow();
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Report Voreinstellungen: ")));
    // findChild matches objectName, so each control must carry exactly this name. A missing one
    // fails on its own, and the streamed name says which one it was.
    for (const char *name :
         {"lGleis",        "eHoehe",     "eBreite",    "eMaxRows",    "cbHeader",   "cbLegende", "cbDinA4",
          "TTrackStretch", "rbLanguage", "Button1",    "btPrint",     "gbEPS",      "eWerbung",  "btOpen",
          "btEPSPrint",    "EpsTimer",   "meEPSDruck", "meSammelTVX", "ReloadIni1", "cbCmyk"})
        EXPECT_NE(form.findChild<QObject *>(QString::fromLatin1(name)), nullptr) << name;
    // Looking lGleis up as a QLabel also checks its type. Its text is the Selection.lGleis set
    // before FormShow.
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("lGleis"))->text(), QStringLiteral("Gleis 1"));
    EXPECT_EQ(form.eHoehe->text(), QStringLiteral("1380"));
    EXPECT_EQ(form.eBreite->text(), QStringLiteral("1050"));
    // Trains per sheet as the configuration's MaxTrainsPerPrint (40).
    EXPECT_EQ(form.eMaxRows->text(), QStringLiteral("40"));
    EXPECT_EQ(form.findChild<QTimer *>(QStringLiteral("EpsTimer"))->interval(), 500);
    // The stretch slider is only enabled while the DIN A4 proof is on, as the next test shows.
    EXPECT_FALSE(form.TTrackStretch->isEnabled());
    // The banner group stays hidden until meEPSDruck is triggered.
    EXPECT_TRUE(form.gbEPS->isHidden());
    EXPECT_EQ(form.btEPSPrint->text(), QStringLiteral("EPS - Druck"));
    EXPECT_EQ(form.Button1->text(), QStringLiteral("Druckerauswahl"));
}

// With the collective poster on, the options name it and its tracks instead
// of the single track, or say how to choose them.
TEST_F(PosterTest, TheCollectivePosterIsShownWithItsTracks)
{
    // "Gleis 3" is added so that row "3" has a track to match. Row "2" has none and drops out,
    // which gives "Gleis 3, Gleis 1" in the rows' order.
    auto second = std::make_unique<TOVTrack>();
    second->No = QStringLiteral("Gleis 3");
    Main->DataSet.AddTrack(std::move(second));
    const struct {
        const char *name;
        QList<TCollectiveRow> rows;
        const char *shown;
    } cases[] = {
        {"two tracks", {{QStringLiteral("3"), true}, {QStringLiteral("2"), true}, {QStringLiteral("1"), true}},
         "Sammel-TAVO: Gleis 3, Gleis 1"},
        {"none ticked", {{QStringLiteral("1"), false}},
         "Sammel-TAVO: keine Gleise ausgewählt (in der Vitrinenangabe „zu Sammel-TAVO“ ankreuzen)"},
    };
    // Each case builds a fresh form because meSammelTVX toggles, and its state would otherwise
    // carry over.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are declared before the form, so they outlive it. Context.Rows holds only this
        // pointer.
        const TCollectiveRowList rows(c.rows);
        TPrintSelectForm form(*Main);
        form.Context.Rows = &rows;
        form.Selection.lGleis = QStringLiteral("Gleis 1");
        form.FormShow();
        EXPECT_EQ(form.lGleis->text(), QStringLiteral("Gleis 1"));
        // The first trigger switches the collective poster on. The second switches it off and
        // brings back the single track's name.
        form.meSammelTVX->trigger();
        EXPECT_EQ(form.lGleis->text(), QString::fromUtf8(c.shown));
        form.meSammelTVX->trigger();
        EXPECT_EQ(form.lGleis->text(), QStringLiteral("Gleis 1"));
    }
    // Even with no row ticked, no message box appears: the dialog puts the hint into the label.
    // SelectPrintTracks, by contrast, shows a box at print time.
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

// Switching to DIN A4 fills in 210 × 297 with 15 trains, locks the size fields, clears the head
// and enables the slider. Clicking the head afterwards switches DIN A4 off again.
TEST_F(PosterTest, TheDialogsBoxesAndMenuFollowTheSelection)
{
    TPrintSelectForm form(*Main);
    form.FormShow();
    form.cbDinA4->click();
    EXPECT_EQ(form.eHoehe->text(), QStringLiteral("210"));
    EXPECT_EQ(form.eBreite->text(), QStringLiteral("297"));
    EXPECT_EQ(form.eMaxRows->text(), QStringLiteral("15"));
    EXPECT_FALSE(form.eHoehe->isEnabled());
    EXPECT_FALSE(form.cbHeader->isChecked());
    EXPECT_TRUE(form.TTrackStretch->isEnabled());
    // The slider's value reaches Selection.Stretch at 3 percent per step, so position 10 gives 30.
    form.TTrackStretch->setValue(10);
    EXPECT_EQ(form.Selection.Stretch, 30);
    form.cbHeader->click();
    EXPECT_FALSE(form.cbDinA4->isChecked());
    EXPECT_EQ(form.eHoehe->text(), QStringLiteral("1380"));
    form.meEPSDruck->trigger();
    EXPECT_FALSE(form.gbEPS->isHidden());
}

} // namespace

namespace {

// SetIni changes only the ini file. Settings is not read again until ReloadIni1 fires.
TEST_F(PosterTest, ReloadingTheIniFileReadsTheConfigurationAgain)
{
    TPrintSelectForm form(*Main);
    SetIni("EPS_TOP", "12,5");
    // This first check makes sure the value did not already hold, so the test cannot pass by
    // default. It also shows that "12,5" with a decimal comma is read as 12.5.
    EXPECT_NE(Main->Settings.EPS_TOP, 12.5);
    form.ReloadIni1->trigger();
    EXPECT_EQ(Main->Settings.EPS_TOP, 12.5);
}

} // namespace

namespace {

// The print options of "Gleis 1" with a few trains, on a machine whose
// printers the test decides.
class WindowPrint : public PosterTest {
protected:
    void SetUp() override
    {
        PosterTest::SetUp();
        AddTrains(6);
        Main->Settings.PDFPath = Out.path();
        Form = std::make_unique<TPrintSelectForm>(*Main);
        Form->Context.HasActiveTab = true;
        Form->Context.ActiveCaption = QStringLiteral("Gleis 1");
        // An empty printer list sends btPrint down the PDF file route.
        Form->PrinterNames = [] { return QStringList(); };
        // OpenWorks is read when the call happens, so a test may change it after SetUp.
        Form->OpenPdf = [this](const QString &file) {
            Opened << file;
            return OpenWorks;
        };
        Form->FormShow();
    }
    // Returns an empty array when the file cannot be opened. Comparing the result with "%PDF-"
    // therefore checks both that the file exists and that it is a PDF.
    QByteArray Head(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray();
    }
    QTemporaryDir Out;
    std::unique_ptr<TPrintSelectForm> Form;
    QStringList Opened;
    bool OpenWorks = true;
};

TEST_F(WindowPrint, WithoutAPrinterThePosterGoesToAPdfFileTheUserNames)
{
    const QString pdf = QDir(Out.path()).filePath(QStringLiteral("Gleis 1.pdf"));
    // The queued name answers the next file dialog.
    Boxes.QueueFile(pdf);
    Form->show();
    Form->btPrint->click();
    ASSERT_EQ(Boxes.FileDialogsShown.size(), 1);
    // The proposed name is the active tab's caption plus ".pdf", in the configured PDF folder.
    EXPECT_EQ(Boxes.FileDialogsShown[0].FileName, "Gleis 1.pdf");
    EXPECT_EQ(QDir(Boxes.FileDialogsShown[0].InitialDir), QDir(Out.path()));
    EXPECT_EQ(Boxes.FileDialogsShown[0].DefaultExt, "pdf");
    EXPECT_EQ(Head(pdf), "%PDF-");
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Information);
    EXPECT_EQ(Boxes.Boxes[0].Lines, QStringList({"Druck beendet !", "PDF-Datei: " + pdf}));
    // After a successful print the options stay open.
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(WindowPrint, CancellingTheFileDialogPrintsNothingAndKeepsTheOptions)
{
    // An empty name stands for a cancelled file dialog.
    Boxes.QueueFile(QString());
    Form->show();
    Form->btPrint->click();
    EXPECT_EQ(Boxes.FileDialogsShown.size(), 1);
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_TRUE(QDir(Out.path()).isEmpty());
    EXPECT_TRUE(Form->isVisible());
}

TEST_F(WindowPrint, APrintThatFailsSaysWhy)
{
    // The chosen file's folder "fehlt" does not exist. Unlike the configured PDF folder, it is not
    // created, so writing fails.
    const QString pdf = QDir(Out.path()).filePath(QStringLiteral("fehlt/Gleis 1.pdf"));
    Boxes.QueueFile(pdf);
    Form->show();
    Form->btPrint->click();
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Lines,
              QStringList({"Fehler beim Drucken! - Druckoptionen werden geschlossen!",
                           "Die Datei \"" + pdf + "\" kann nicht geschrieben werden.",
                           "Anlegen fehlgeschlagen: Datei oder Ordner nicht gefunden"}));
    // A failed print closes the dialog as rejected.
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Form->result(), QDialog::Rejected);
}

TEST_F(WindowPrint, AFullDiskKeepsThePreviousPdfAndIsNoSuccess)
{
    const QString pdf = WriteFile(Out, QStringLiteral("Gleis 1.pdf"), "voriges Plakat");
    Boxes.QueueFile(pdf);
    Form->show();
    {
        // The size limit holds only inside this block, so the checks below read the files without
        // it.
        const TFileSizeLimit full(4096);
        Form->btPrint->click();
    }
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Lines,
              QStringList({"Fehler beim Drucken! - Druckoptionen werden geschlossen!",
                           "Die Datei \"" + pdf + "\" kann nicht geschrieben werden.",
                           "Schreiben fehlgeschlagen: Datei zu groß"}));
    // The earlier poster survives byte for byte.
    EXPECT_EQ(ReadFileBytes(pdf), QByteArray("voriges Plakat"));
    // No partial or temporary file is left next to the poster.
    EXPECT_EQ(FilesBesides(Out.path(), {QStringLiteral("Gleis 1.pdf")}), QStringList());
}

// The banner route proposes "Gleis 1.pdf" even though the user picks "Banner Gleis 1.pdf". The
// file the user chose is the one written.
TEST_F(WindowPrint, TheBannerRouteWritesTheFileTheUserChoseAndNamesIt)
{
    if (FindGhostscript() == QLatin1String("0"))
        GTEST_SKIP() << "Ghostscript library not installed";
    Form->Selection.eWerbung =
        QDir(TestDataPath(QStringLiteral("../../examples"))).absoluteFilePath(QStringLiteral("banner.eps"));
    Form->FormShow();
    Form->eWerbung->setText(Form->Selection.eWerbung);
    const QString pdf = QDir(Out.path()).filePath(QStringLiteral("Banner Gleis 1.pdf"));
    Boxes.QueueFile(pdf);
    // Queued answers are used in order: OK for "Druck beendet !", then Yes to the question whether
    // to open the file.
    Boxes.QueueAnswer(mbOK);
    Boxes.QueueAnswer(mbYes);
    // With opening failing, a third box appears: the warning that no PDF viewer is set up.
    OpenWorks = false;
    Form->btEPSPrint->click();
    ASSERT_EQ(Boxes.FileDialogsShown.size(), 1);
    EXPECT_EQ(Boxes.FileDialogsShown[0].FileName, "Gleis 1.pdf");
    EXPECT_EQ(Head(pdf), "%PDF-");
    // "Tavolex.pdf", the name used when no track is given, must not be written on this route.
    EXPECT_FALSE(QFile::exists(QDir(Out.path()).filePath(QStringLiteral("Tavolex.pdf"))));
    ASSERT_EQ(Boxes.Boxes.size(), 3);
    EXPECT_EQ(Boxes.Boxes[0].Text(), "Druck beendet !");
    EXPECT_EQ(Boxes.Boxes[1].Lines,
              QStringList({"PDF-Datei: " + pdf, "Soll die erstellte EPS-PDF-Datei geöffnet werden?"}));
    EXPECT_EQ(Boxes.Boxes[1].Buttons, mbYes | mbNo);
    EXPECT_EQ(Opened, QStringList({pdf}));
    EXPECT_EQ(Boxes.Boxes[2].Kind, TMsgKind::Warning);
    EXPECT_EQ(Boxes.Boxes[2].Lines,
              QStringList({"Die PDF-Datei kann nicht geöffnet werden:", pdf,
                           "Es ist kein Programm zum Anzeigen von PDF-Dateien eingerichtet."}));
}

TEST_F(WindowPrint, ThePrintShopBannerPosterPrintsEachTrainTypeInItsOwnProcessColour)
{
    if (FindGhostscript() == QLatin1String("0"))
        GTEST_SKIP() << "Ghostscript library not installed";
    // Night trains in a deeper blue than EuroNight: both show as 0-0-179
    // on screen.
    Form.reset();
    SetIni("CMYK_TRAINTYPE_NJ", "100-90-0-30");
    Reload();
    AddTrain(QStringLiteral("06.00"), QStringLiteral("NJ"), QStringLiteral("470"));
    AddTrain(QStringLiteral("06.15"), QStringLiteral("EN"), QStringLiteral("420"));
    Main->Settings.PDFPath = Out.path();
    Form = std::make_unique<TPrintSelectForm>(*Main);
    Form->Context.HasActiveTab = true;
    Form->Context.ActiveCaption = QStringLiteral("Gleis 1");
    Form->PrinterNames = [] { return QStringList(); };
    Form->OpenPdf = [](const QString &) { return true; };
    Form->Selection.eWerbung =
        QDir(TestDataPath(QStringLiteral("../../examples"))).absoluteFilePath(QStringLiteral("banner.eps"));
    Form->FormShow();
    Form->eWerbung->setText(Form->Selection.eWerbung);
    Form->cbCmyk->setChecked(true);
    const QString pdf = QDir(Out.path()).filePath(QStringLiteral("Druckerei Gleis 1.pdf"));
    Boxes.QueueFile(pdf);
    Boxes.QueueAnswer(mbOK);
    // No answers the question about opening the file, so nothing is opened.
    Boxes.QueueAnswer(mbNo);
    Form->btEPSPrint->click();
    // On failure, the first box's text is printed to show why.
    ASSERT_TRUE(QFile::exists(pdf)) << Boxes.Boxes.value(0).Lines.join(QLatin1Char(' ')).toStdString();
    QPDF doc;
    doc.processFile(QFile::encodeName(pdf).constData());
    std::string contents;
    // The content streams of all pages are joined into one string, so a colour may be found on any
    // page.
    for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(doc).getAllPages()) {
        Pl_Buffer buffer("contents");
        page.pipeContents(&buffer);
        // Pl_Buffer::getBuffer hands over a new Buffer, and the unique_ptr frees it.
        std::unique_ptr<Buffer> data(buffer.getBuffer());
        contents.append(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
    }
    // "k" is the PDF operator that sets the fill colour in CMYK with components from 0 to 1, so
    // the configured 100-90-0-30 appears as 1 0.9 0 0.3. The second value is EuroNight's colour
    // from the configuration that Reload reads.
    EXPECT_NE(contents.find("1 0.9 0 0.3 k"), std::string::npos);
    EXPECT_NE(contents.find("1 0.8 0 0.3 k"), std::string::npos);
}

// One DefaultPosterPdf case: the configured PDF path, the track name and the file expected.
struct TPdfNameCase {
    const char *Name;
    QString PdfPath;
    QString Track;
    QString File;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TPdfNameCase &Case, std::ostream *Out) { *Out << Case.Name; }

class PosterPdfName : public ::testing::TestWithParam<TPdfNameCase> { };

// The cases show the rules: a trailing slash is optional, the track is trimmed, a configured file
// path is replaced by its folder, "/" and ":" become "_", no track gives "Tavolex.pdf" and no
// folder gives a bare name.
TEST_P(PosterPdfName, TrackNameInThePdfFolder)
{
    EXPECT_EQ(DefaultPosterPdf(GetParam().PdfPath, GetParam().Track), GetParam().File);
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so each Name follows
// that form.
INSTANTIATE_TEST_SUITE_P(
    Cases, PosterPdfName,
    ::testing::Values(
        TPdfNameCase{"folder", "/daten/PDF/", "Gleis 5", "/daten/PDF/Gleis 5.pdf"},
        TPdfNameCase{"folder_without_slash", "/daten/PDF", " Gleis 5 ", "/daten/PDF/Gleis 5.pdf"},
        TPdfNameCase{"file_of_older_configurations", "/daten/PDF/Tavolex.pdf", "Gleis 7", "/daten/PDF/Gleis 7.pdf"},
        TPdfNameCase{"collective_poster", "/daten/PDF/", CollectivePosterName, "/daten/PDF/Sammel-TAVO.pdf"},
        TPdfNameCase{"characters_no_file_may_hold", "/daten/PDF/", "Gleis 5/6: Nord", "/daten/PDF/Gleis 5_6_ Nord.pdf"},
        TPdfNameCase{"no_track", "/daten/PDF/", "", "/daten/PDF/Tavolex.pdf"},
        TPdfNameCase{"no_folder", "", "Gleis 1", "Gleis 1.pdf"}),
    [](const ::testing::TestParamInfo<TPdfNameCase> &info) { return std::string(info.param.Name); });

// The PDF is proposed in the configured folder, made when missing, else in
// the home folder, never where the last file dialog was.
TEST(PosterPdfFolder, ConfiguredFolderIsMadeElseHome)
{
    QTemporaryDir dir;
    const QString home = dir.filePath(QStringLiteral("home"));
    // A plain file named "datei" means "datei/PDF" cannot be created.
    const QString blocker = WriteFile(dir, QStringLiteral("datei"), "kein Ordner");
    const struct {
        const char *name;
        QString pdfPath;
        QString folder;
    } cases[] = {
        {"existing", dir.path(), dir.path()},
        {"missing_is_made", dir.filePath(QStringLiteral("PDF/neu/")), dir.filePath(QStringLiteral("PDF/neu"))},
        {"file_of_older_configurations", dir.filePath(QStringLiteral("alt/Tavolex.pdf")),
         dir.filePath(QStringLiteral("alt"))},
        {"none_configured", QStringLiteral("  "), home},
        {"cannot_be_made", blocker + QStringLiteral("/PDF"), home},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PosterPdfFolder(c.pdfPath, home), c.folder);
        // Every folder other than home must exist after the call, including the ones it had to
        // create.
        if (c.folder != home) {
            EXPECT_TRUE(QFileInfo(c.folder).isDir());
        }
    }
    // Home is only returned, never created, even by the fallback cases.
    EXPECT_FALSE(QFileInfo::exists(home));
}

// A configured folder that does not exist yet is created and proposed, even when the dialog is
// then cancelled.
TEST_F(WindowPrint, AMissingPdfFolderIsMadeAndProposed)
{
    Main->Settings.PDFPath = QDir(Out.path()).filePath(QStringLiteral("Plakate"));
    Boxes.QueueFile(QString());
    Form->show();
    Form->btPrint->click();
    ASSERT_EQ(Boxes.FileDialogsShown.size(), 1);
    EXPECT_EQ(QDir(Boxes.FileDialogsShown[0].InitialDir), QDir(Main->Settings.PDFPath));
    EXPECT_TRUE(QFileInfo(Main->Settings.PDFPath).isDir());
}

} // namespace
