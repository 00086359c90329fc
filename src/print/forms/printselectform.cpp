/*
 * Runs the print options dialog: it builds the widgets, mirrors a TPrintSelection into them and
 * back, and drives the print, preview, print-shop PDF and EPS banner routes. Each user action
 * first copies the widgets into Selection (TakeSelection), lets Selection react, then writes
 * Selection back (ShowSelection). The Syncing flag keeps the signals fired during that write-back
 * from copying half-updated widgets into Selection. The print button gets the sheets from RunPrint
 * and then previews them, preflights and writes a CMYK PDF, writes a plain PDF when no printer
 * exists, or prints. The EPS button runs RunEpsPrint with the watcher active and may convert the
 * result to CMYK.
 */
#include "printselectform.h"

#include "print/cmykpdf.h"
#include "print/posterpdfname.h"
#include "print/preflight.h"
#include "print/printedcolors.h"
#include "print/unconfiguredcolors.h"
#include "print/posterprint.h"
#include "print/report/reportpainter.h"

#include "config/configuration.h"
#include "model/dialogs.h"
#include "model/ovmain.h"
#include "model/track.h"
#include "model/runfolder.h"

#include <QAction>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Sets the Qt object name and hands back the same pointer, so a widget can be created, named and
// stored in one expression.
template <typename T>
T *Named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A filter in the "text|pattern" form that TFileDialogOptions takes; AskPdfFile uses it for every
// PDF save dialog of the form.
const QString PdfFilter = QStringLiteral("PDF-Datei (*.pdf)|*.pdf");

// xdg-open starts also when no program shows PDFs, and then nothing
// happens; the desktop's PDF program is asked for first.
bool OpenWithDesktop(const QString &file)
{
    // xdg-mime is asked only when it is installed. Returning false needs a normal exit, code 0 and
    // an empty answer, which means no default PDF program. If it is missing, fails or runs past 5
    // s, the check is skipped and the desktop open is tried anyway.
    if (!QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()) {
        QProcess query;
        query.start(QStringLiteral("xdg-mime"),
                    {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/pdf")});
        if (query.waitForFinished(5000) && query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0
            && query.readAllStandardOutput().trimmed().isEmpty())
            return false;
    }
    // The result only says whether QDesktopServices could pass the URL on.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

} // namespace

// PrinterNames and OpenPdf start out as the real system queries; as public std::function members
// they can be reassigned. Printer is a member, so the choice made in Button1Click's dialog stays
// in force for every later print from this dialog.
TPrintSelectForm::TPrintSelectForm(TOVMain &main, QWidget *parent)
    : QDialog(parent), PrinterNames([] { return QPrinterInfo::availablePrinterNames(); }), OpenPdf(OpenWithDesktop),
      Main(main), Printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("TPrintSelectForm"));
    setWindowTitle(QStringLiteral("Report Voreinstellungen:"));
    setModal(true);

    auto *menu = new QMenuBar(this);
    QMenu *options = menu->addMenu(QStringLiteral("Optionen"));
    meEPSDruck = Named(options->addAction(QStringLiteral("EPS Druck")), "meEPSDruck");
    meEPSDruck->setCheckable(true);
    meSammelTVX = Named(options->addAction(QStringLiteral("Sammel-TAVO")), "meSammelTVX");
    meSammelTVX->setCheckable(true);
    ReloadIni1 = Named(options->addAction(QStringLiteral("Ini-Datei neu laden")), "ReloadIni1");

    lGleis = Named(new QLabel(this), "lGleis");
    lGleis->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    eHoehe = Named(new QLineEdit(this), "eHoehe");
    eBreite = Named(new QLineEdit(this), "eBreite");
    eMaxRows = Named(new QLineEdit(this), "eMaxRows");
    // The mask "00; " allows at most two digits, padded with spaces, so the maximum number of
    // trains per sheet is typed as 0 to 99.
    eMaxRows->setInputMask(QStringLiteral("00; "));
    cbHeader = Named(new QCheckBox(QStringLiteral("Kopf"), this), "cbHeader");
    cbLegende = Named(new QCheckBox(QStringLiteral("Legende"), this), "cbLegende");
    cbDinA4 = Named(new QCheckBox(QStringLiteral("DIN A4 Druck"), this), "cbDinA4");
    cbCmyk = Named(new QCheckBox(QStringLiteral("Druckerei (CMYK)"), this), "cbCmyk");
    cbCmyk->setToolTip(QStringLiteral("PDF/X-3-Datei mit den CMYK-Farben der Konfiguration statt des Druckers"));
    cbTrimToContent = Named(new QCheckBox(QStringLiteral("Blatt auf Inhalt kürzen"), this), "cbTrimToContent");
    TTrackStretch = Named(new QSlider(Qt::Horizontal, this), "TTrackStretch");
    TTrackStretch->setRange(0, 30);
    rbLanguage = Named(new QGroupBox(QStringLiteral("Sprachauswahl"), this), "rbLanguage");
    auto *languages = new QHBoxLayout(rbLanguage);
    // The array index of each radio button is the value Selection.rbLanguage holds (0 to 3). The
    // first button is only a default until ShowSelection checks the stored language.
    const char *const languageNames[4] = {"Deutsch", "Deutsch/Engl", "Deutsch/Franz", "Deutsch/Engl/Franz"};
    for (int i = 0; i < 4; ++i) {
        Languages[i] = new QRadioButton(QString::fromLatin1(languageNames[i]), rbLanguage);
        Languages[i]->setObjectName(QStringLiteral("rbLanguage%1").arg(i));
        languages->addWidget(Languages[i]);
    }
    Languages[0]->setChecked(true);
    Button1 = Named(new QPushButton(QStringLiteral("Druckerauswahl"), this), "Button1");
    btPrint = Named(new QPushButton(QStringLiteral("Druck"), this), "btPrint");
    gbEPS = Named(new QGroupBox(QStringLiteral("EPS - Werbebanner"), this), "gbEPS");
    eWerbung = Named(new QLineEdit(gbEPS), "eWerbung");
    btOpen = Named(new QPushButton(QStringLiteral("..."), gbEPS), "btOpen");
    btEPSPrint = Named(new QPushButton(QStringLiteral("EPS - Druck"), gbEPS), "btEPSPrint");
    // Parented to the dialog, so the watcher is destroyed with it.
    Watcher = new TEpsWatcher(this);

    auto *sizes = new QGridLayout;
    sizes->addWidget(new QLabel(QStringLiteral("Höhe:"), this), 0, 0);
    sizes->addWidget(eHoehe, 0, 1);
    sizes->addWidget(new QLabel(QStringLiteral("mm"), this), 0, 2);
    sizes->addWidget(new QLabel(QStringLiteral("Breite:"), this), 1, 0);
    sizes->addWidget(eBreite, 1, 1);
    sizes->addWidget(new QLabel(QStringLiteral("mm"), this), 1, 2);
    sizes->addWidget(new QLabel(QStringLiteral("max. Anzahl von Zügen pro Blatt:"), this), 2, 0);
    sizes->addWidget(eMaxRows, 2, 1);
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(cbHeader);
    boxes->addWidget(cbLegende);
    boxes->addWidget(cbDinA4);
    boxes->addWidget(cbCmyk);
    boxes->addWidget(cbTrimToContent);
    auto *stretch = new QGridLayout;
    stretch->addWidget(new QLabel(QStringLiteral("Stretchfaktor Din A4 Druck"), this), 0, 0, 1, 2);
    stretch->addWidget(TTrackStretch, 1, 0, 1, 2);
    stretch->addWidget(new QLabel(QStringLiteral("-Normal-"), this), 2, 0, Qt::AlignLeft);
    stretch->addWidget(new QLabel(QStringLiteral("-Max-"), this), 2, 1, Qt::AlignRight);
    auto *eps = new QGridLayout(gbEPS);
    eps->addWidget(new QLabel(QStringLiteral("Pfadangabe der Datei"), gbEPS), 0, 0, 1, 2);
    eps->addWidget(eWerbung, 1, 0);
    eps->addWidget(btOpen, 1, 1);
    eps->addWidget(btEPSPrint, 2, 0);
    eps->addWidget(new QLabel(QStringLiteral("(Erzeugt PDF-Datei mit EPS-Bild)"), gbEPS), 2, 1);
    auto *buttons = new QGridLayout;
    buttons->addWidget(Button1, 0, 0);
    buttons->addWidget(btPrint, 1, 0);
    lPrintNote = Named(new QLabel(QStringLiteral("(Normales Druckverfahren)"), this), "lPrintNote");
    buttons->addWidget(lPrintNote, 1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menu);
    layout->addWidget(lGleis);
    layout->addLayout(sizes);
    layout->addLayout(boxes);
    layout->addLayout(stretch);
    layout->addWidget(rbLanguage);
    layout->addLayout(buttons);
    layout->addWidget(gbEPS);
    // Hidden until ShowSelection applies Selection.gbEPSVisible.
    gbEPS->setVisible(false);

    connect(btPrint, &QPushButton::clicked, this, &TPrintSelectForm::btPrintClick);
    connect(btEPSPrint, &QPushButton::clicked, this, &TPrintSelectForm::btEPSPrintClick);
    connect(Button1, &QPushButton::clicked, this, &TPrintSelectForm::Button1Click);
    connect(btOpen, &QPushButton::clicked, this, &TPrintSelectForm::btOpenClick);
    connect(eMaxRows, &QLineEdit::editingFinished, this, &TPrintSelectForm::eMaxRowsExit);
    connect(cbDinA4, &QCheckBox::clicked, this, &TPrintSelectForm::cbDinA4Click);
    // These two boxes only copy into Selection; Selection has no reaction to them, so no
    // ShowSelection follows.
    connect(cbCmyk, &QCheckBox::clicked, this, [this] { TakeSelection(); });
    connect(cbTrimToContent, &QCheckBox::clicked, this, [this] { TakeSelection(); });
    connect(cbHeader, &QCheckBox::clicked, this, &TPrintSelectForm::cbHeaderClick);
    connect(cbLegende, &QCheckBox::clicked, this, &TPrintSelectForm::cbLegendeClick);
    connect(TTrackStretch, &QSlider::valueChanged, this, &TPrintSelectForm::TTrackStretchChange);
    connect(meEPSDruck, &QAction::triggered, this, &TPrintSelectForm::meEPSDruckClick);
    // After the copy, ShowSelection is needed because the track label lGleis depends on SammelTvx.
    connect(meSammelTVX, &QAction::triggered, this, [this] {
        TakeSelection();
        ShowSelection();
    });
    connect(ReloadIni1, &QAction::triggered, this, &TPrintSelectForm::ReloadIni1Click);
    // toggled fires for both the button going off and the one going on; each call just reads
    // whichever button is checked.
    for (QRadioButton *button : Languages)
        connect(button, &QRadioButton::toggled, this, [this] { TakeSelection(); });
}

void TPrintSelectForm::ShowSelection()
{
    // setText, setChecked and setValue emit toggled and valueChanged. Without this flag, their
    // handlers would run TakeSelection or TTrackStretchChange while only some widgets held the new
    // values.
    Syncing = true;
    const TPrintSelection &s = Selection;
    // The label is computed from the main data, the collective flag and Context.Rows, so it must
    // be refreshed whenever SammelTvx changes.
    lGleis->setText(PrintedTracksText(Main, s.SammelTvx, Context.Rows, s.lGleis));
    eHoehe->setText(s.eHoehe);
    eBreite->setText(s.eBreite);
    eMaxRows->setText(s.eMaxRows);
    eHoehe->setEnabled(s.SizesEnabled);
    eBreite->setEnabled(s.SizesEnabled);
    eMaxRows->setEnabled(s.MaxRowsEnabled);
    eWerbung->setText(s.eWerbung);
    cbHeader->setChecked(s.cbHeader);
    cbLegende->setChecked(s.cbLegende);
    cbDinA4->setChecked(s.cbDinA4);
    cbCmyk->setChecked(s.cbCmyk);
    cbTrimToContent->setChecked(s.cbTrimToContent);
    TTrackStretch->setValue(s.TTrackStretch);
    TTrackStretch->setEnabled(s.StretchEnabled);
    // The clamp turns an out-of-range language (say 7 or -1) into button 3 or 0 instead of
    // indexing past the four-element array.
    Languages[std::clamp(s.rbLanguage, 0, 3)]->setChecked(true);
    meEPSDruck->setChecked(s.EpsDruck);
    meSammelTVX->setChecked(s.SammelTvx);
    gbEPS->setVisible(s.gbEPSVisible);
    Syncing = false;
}

void TPrintSelectForm::TakeSelection()
{
    // Skipped during ShowSelection, see the Syncing note there.
    if (Syncing)
        return;
    TPrintSelection &s = Selection;
    s.eHoehe = eHoehe->text();
    s.eBreite = eBreite->text();
    s.eMaxRows = eMaxRows->text();
    s.eWerbung = eWerbung->text();
    s.cbHeader = cbHeader->isChecked();
    s.cbLegende = cbLegende->isChecked();
    s.cbDinA4 = cbDinA4->isChecked();
    s.cbCmyk = cbCmyk->isChecked();
    s.cbTrimToContent = cbTrimToContent->isChecked();
    // Radio buttons in one group are exclusive. If none is checked, rbLanguage keeps its previous
    // value.
    for (int i = 0; i < 4; ++i)
        if (Languages[i]->isChecked())
            s.rbLanguage = i;
    s.EpsDruck = meEPSDruck->isChecked();
    s.SammelTvx = meSammelTVX->isChecked();
}

void TPrintSelectForm::showEvent(QShowEvent *event)
{
    // FormShow runs before the base class shows the dialog, so the widgets are filled before the
    // first paint. It runs again on every later show.
    FormShow();
    QDialog::showEvent(event);
}

void TPrintSelectForm::FormShow()
{
    Selection.FormShow(Main.Settings.MaxTrainsPerPrint);
    ShowSelection();
    // The preview opens the same options; its title and button say that
    // they lead to the preview, not to the printer.
    const bool preview = Target == TPrintTarget::Preview;
    setWindowTitle((preview ? QStringLiteral("Vorschau - Report Voreinstellungen: ")
                            : QStringLiteral("Report Voreinstellungen: "))
                   + QString(Main.Version).remove(QLatin1Char(' ')));
    btPrint->setText(preview ? QStringLiteral("Vorschau") : QStringLiteral("Druck"));
    lPrintNote->setText(preview ? QStringLiteral("(Vorschau auf dem Bildschirm)")
                                : QStringLiteral("(Normales Druckverfahren)"));
    btPrint->setFocus();
}

void TPrintSelectForm::eMaxRowsExit()
{
    // editingFinished fires on Enter or on focus loss. The typed value is taken first so that
    // Selection.eMaxRowsExit sees it.
    TakeSelection();
    Selection.eMaxRowsExit();
    ShowSelection();
}

void TPrintSelectForm::cbDinA4Click()
{
    TakeSelection();
    Selection.cbDinA4Click();
    ShowSelection();
}

void TPrintSelectForm::cbHeaderClick()
{
    TakeSelection();
    Selection.cbHeaderClick();
    ShowSelection();
}

void TPrintSelectForm::cbLegendeClick()
{
    TakeSelection();
    Selection.cbLegendeClick();
    ShowSelection();
}

void TPrintSelectForm::TTrackStretchChange(int position)
{
    // The stretch goes straight to Selection; TakeSelection never reads the slider. The guard
    // skips the valueChanged that ShowSelection's setValue emits.
    if (!Syncing)
        Selection.TTrackStretchChange(position);
}

void TPrintSelectForm::meEPSDruckClick()
{
    TakeSelection();
    // triggered comes after the check state has flipped, so the new state is passed on.
    Selection.meEPSDruckClick(meEPSDruck->isChecked());
    ShowSelection();
}

void TPrintSelectForm::ReloadIni1Click()
{
    // Errors of the reading are its own messages; the dialog goes on.
    LoadConfiguration(Main);
}

void TPrintSelectForm::Button1Click()
{
    // The exec result is not used; whatever the dialog left in the member Printer is what
    // PrintSheets and PrintFailure use later.
    QPrintDialog dialog(&Printer, this);
    dialog.exec();
}

void TPrintSelectForm::btOpenClick()
{
    TFileDialogOptions options;
    options.InitialDir = Main.Settings.Picturepath;
    options.DefaultExt = QStringLiteral("eps");
    options.FileName = QStringLiteral("*.eps");
    options.Filter = QStringLiteral("EPS (*.eps)|*.eps");
    const QString file = Dialogs().OpenFile(options);
    // A cancelled file dialog leaves both the field and Selection unchanged. Selection is set
    // directly so that the path holds even before the next TakeSelection.
    if (!file.isEmpty()) {
        eWerbung->setText(file);
        Selection.eWerbung = file;
    }
}

bool TPrintSelectForm::PrintSheets(const TDisplayList &sheets)
{
    // Set up the same way as the printer in the poster dialogs, with the sheets' exact page size
    // in millimetres.
    Printer.setFullPage(true);
    // Class and train-type colours are the poster's message; a printer
    // driver's grey default must not swallow them.
    Printer.setColorMode(QPrinter::Color);
    Printer.setDocName(QStringLiteral("Wagenreihungsplan"));
    Printer.setPageSize(QPageSize(QSizeF(sheets.PageWidth.Value(), sheets.PageHeight.Value()), QPageSize::Millimeter,
                                  QStringLiteral("Plakat"), QPageSize::ExactMatch));
    if (Target == TPrintTarget::Preview) {
        QPrintPreviewDialog preview(&Printer, this);
        preview.setWindowTitle(QStringLiteral("Druckvorschau"));
        // The preview draws with colours from the configuration's printed colours, chosen by the
        // CMYK box. The lambda captures sheets and colors by reference, which holds because
        // preview.exec() blocks.
        const TInkColors colors =
            PreviewColors(std::make_shared<const TPrintedColors>(Main.IniFile()), Selection.cbCmyk);
        connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                [&sheets, &colors](QPrinter *target) { ::PrintSheets(sheets, *target, colors); });
        preview.exec();
        // True for a preview, whatever the user did in it.
        return true;
    }
    TWaitCursor busy;
    return ::PrintSheets(sheets, Printer);
}

// An empty return means either cancelled or written, so callers treat only a non-empty text as a
// failure.
QString TPrintSelectForm::WriteForPrintShop(const TDisplayList &sheets, const QList<TOVTrack *> &tracks)
{
    const QString file = AskPdfFile(QStringLiteral("Druckerei (CMYK) - PDF-Datei speichern"));
    if (file.isEmpty())
        return {};
    QStringList names;
    // The track numbers are joined with ", ", so tracks "1" and "2" give "1, 2".
    for (const TOVTrack *track : tracks)
        names.append(track->No);
    TWaitCursor busy;
    const TCmykOutcome written = WriteCmykPdf(sheets, file, TPrintShopSettings::FromConfiguration(Main.IniFile()),
                                              names.join(QStringLiteral(", ")));
    if (!written.Ok)
        return written.Error;
    Dialogs().Information({QStringLiteral("Druck beendet !"), QStringLiteral("PDF-Datei: ") + file});
    return {};
}

QString TPrintSelectForm::DefaultPdf() const
{
    // The folder comes from the configured PDF path through PosterPdfFolder. The name is the
    // collective poster name when SammelTvx is set, otherwise the active tab's caption.
    const QString folder = PosterPdfFolder(Main.Settings.PDFPath, QDir::homePath());
    return DefaultPosterPdf(folder + QLatin1Char('/'),
                            Selection.SammelTvx ? CollectivePosterName : Context.ActiveCaption);
}

QString TPrintSelectForm::AskPdfFile(const QString &title) const
{
    // The proposal is split into folder and file name, as the save dialog expects them.
    const QFileInfo proposed(DefaultPdf());
    TFileDialogOptions options;
    options.Title = title;
    options.InitialDir = proposed.path();
    options.FileName = proposed.fileName();
    options.DefaultExt = QStringLiteral("pdf");
    options.Filter = PdfFilter;
    return Dialogs().SaveFile(options);
}

QString TPrintSelectForm::PrintFailure() const
{
    // Causes are checked from the most specific to the most general. An output file set in PDF
    // format blames the file; otherwise a missing printer name, an invalid printer, and finally a
    // printer that refused the job.
    if (Printer.outputFormat() == QPrinter::PdfFormat && !Printer.outputFileName().isEmpty())
        return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(Printer.outputFileName());
    if (Printer.printerName().isEmpty())
        return QStringLiteral("Es ist kein Drucker ausgewählt.");
    if (!Printer.isValid())
        return QStringLiteral("Der Drucker \"%1\" ist nicht verfügbar.").arg(Printer.printerName());
    return QStringLiteral("Der Drucker \"%1\" nimmt keinen Druckauftrag an.").arg(Printer.printerName());
}

void TPrintSelectForm::btPrintClick()
{
    TakeSelection();
    TPrintJob job;
    bool ok = false;
    {
        TWaitCursor busy;
        // A RunPrint failure closes the whole dialog through reject; on success, job holds the
        // sheets and the printed tracks.
        ok = RunPrint(Main, Selection, Context, false, &job);
    }
    if (!ok) {
        Dialogs().Error({QStringLiteral("Fehler beim Drucken! - Druckoptionen werden geschlossen!")});
        reject();
        return;
    }
    // The preview skips the preflight.
    if (Target == TPrintTarget::Preview) {
        PrintSheets(job.Sheets);
        return;
    }
    const TPrintedColors asPrinted(Main.IniFile());
    // Warnings are checked against the colours as the printer shows them. Refusals are collected
    // per sheet with the sheet's index.
    QStringList warnings = Preflight(job.Sheets, &asPrinted);
    // The print shop file converts colours the configuration gives no CMYK value.
    if (Selection.cbCmyk)
        warnings += UnconfiguredColorWarnings(job.Sheets, TCmykPalette::FromConfiguration(Main.IniFile()));
    QStringList refusals;
    for (int s = 0; s < job.Sheets.Sheets.size(); ++s)
        refusals += PreflightRefusals(job.Sheets.Sheets[s], s);
    // With ||, the warnings are only shown once the refusals have been accepted; declining either
    // one leaves the dialog open.
    if (!AcceptRefusals(refusals) || !ConfirmPreflight(warnings))
        return;
    if (Selection.cbCmyk) {
        const QString failure = WriteForPrintShop(job.Sheets, job.Tracks);
        // An empty failure means the file was written or the user cancelled; either way the dialog
        // stays open.
        if (failure.isEmpty())
            return;
        Dialogs().Error({QStringLiteral("Fehler beim Drucken! - Druckoptionen werden geschlossen!"), failure});
        reject();
        return;
    }
    // Without a printer the poster goes into a PDF file the user names,
    // written whole or not at all (a full disk keeps a file of that name as
    // it was); cancelling the file dialog prints nothing and leaves the
    // options open.
    if (Printer.outputFileName().isEmpty() && PrinterNames().isEmpty()) {
        // Reached only when the printer dialog set no output file and the machine lists no printer
        // at all.
        const QString pdf = AskPdfFile(QStringLiteral("Kein Drucker eingerichtet - Plakat als PDF-Datei speichern"));
        if (pdf.isEmpty())
            return;
        QString reason;
        bool written = false;
        {
            TWaitCursor busy;
            written = WritePdf(job.Sheets, pdf, &reason);
        }
        if (written) {
            Dialogs().Information({QStringLiteral("Druck beendet !"), QStringLiteral("PDF-Datei: ") + pdf});
            return;
        }
        Dialogs().Error({QStringLiteral("Fehler beim Drucken! - Druckoptionen werden geschlossen!"),
                         QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(pdf), reason});
        reject();
        return;
    }
    // On failure, PrintFailure reads the Printer's state to tell the user why.
    if (PrintSheets(job.Sheets)) {
        Dialogs().Information({QStringLiteral("Druck beendet !")});
        return;
    }
    Dialogs().Error({QStringLiteral("Fehler beim Drucken! - Druckoptionen werden geschlossen!"), PrintFailure()});
    reject();
}

void TPrintSelectForm::btEPSPrintClick()
{
    TakeSelection();
    // Without a banner path, files.Pdf stays as EpsFilesOf gave it and no file dialog opens.
    TEpsFiles files = EpsFilesOf(Main);
    // The PDF goes where the user says, by default the track's name in the
    // PDF folder, so one print never overwrites another.
    if (!Selection.eWerbung.trimmed().isEmpty()) {
        files.Pdf = AskPdfFile(QStringLiteral("Plakat mit Werbebanner als PDF-Datei speichern"));
        if (files.Pdf.isEmpty())
            return;
    }
    // For the print shop the poster with the banner is written aside first
    // and then made the print shop file, banner included.
    const QString target = files.Pdf;
    // The temporary folder and the rgb.pdf inside it are removed when this method returns, so the
    // CMYK conversion must finish before then.
    QTemporaryDir spool(RunFolderTemplate());
    // The print shop route needs both the CMYK box and a target file; the EPS print then writes
    // the RGB PDF into the spool, painted with the print shop's colours.
    const bool printShop = Selection.cbCmyk && !target.isEmpty();
    const TPrintShopSettings settings =
        printShop ? TPrintShopSettings::FromConfiguration(Main.IniFile()) : TPrintShopSettings();
    if (printShop) {
        files.Pdf = spool.filePath(QStringLiteral("rgb.pdf"));
        files.Colors = settings.Painting();
    }
    TEpsOutcome outcome;
    {
        TWaitCursor busy;
        // The PostScript file is written by the program itself here, so the
        // watcher finds no driver dialog; it runs as long as the print does.
        Watcher->Start(KeySink, files.PostScript);
        outcome = RunEpsPrint(Main, Selection, Context, files);
        Watcher->FinishPrint();
    }
    if (outcome == TEpsOutcome::Done && printShop) {
        const TCmykOutcome written = ConvertPdfToCmyk(files.Pdf, target, settings, Selection.lGleis);
        // files.Pdf points back to the user's file before the spool copy goes away; the message
        // and opener below then name the target.
        files.Pdf = target;
        if (!written.Ok) {
            Dialogs().Error({QStringLiteral("Fehler bei EPS Einbindung - Druckoptionen werden geschlossen!"),
                             written.Error});
            outcome = TEpsOutcome::ConvertFailed;
        }
    }
    // Only a failed print or conversion closes the dialog. Any other outcome that is not Done
    // leaves it open and stops here.
    if (outcome == TEpsOutcome::PrintFailed || outcome == TEpsOutcome::ConvertFailed)
        reject();
    if (outcome != TEpsOutcome::Done)
        return;
    // The PDF is opened only when the user answers Yes.
    if (Dialogs().Message(TMsgKind::Information,
                          {QStringLiteral("PDF-Datei: ") + files.Pdf,
                           QStringLiteral("Soll die erstellte EPS-PDF-Datei geöffnet werden?")},
                          mbYes | mbNo)
        != mbYes)
        return;
    // With the default OpenWithDesktop, false also covers a desktop where xdg-mime reports no PDF
    // program.
    if (!OpenPdf(files.Pdf))
        Dialogs().Warning({QStringLiteral("Die PDF-Datei kann nicht geöffnet werden:"), files.Pdf,
                           QStringLiteral("Es ist kein Programm zum Anzeigen von PDF-Dateien eingerichtet.")});
}

void PrintExecute(QWidget *parent, TOVMain &main, bool hasActiveTab, const QString &activeCaption,
                  const TShowcaseRows *showcaseRows, TPrintTarget target)
{
    // Without a track to print, no dialog opens.
    TOVTrack *track = TrackToPrint(main, hasActiveTab, activeCaption);
    if (!track)
        return;
    TPrintSelectForm form(main, parent);
    // These values are set before exec, because FormShow runs when the dialog is shown and reads
    // Target, Context and Selection.
    form.Target = target;
    form.Context.HasActiveTab = hasActiveTab;
    form.Context.ActiveCaption = activeCaption;
    form.Context.Rows = showcaseRows;
    form.Selection.lGleis = track->No;
    // The track's banner path is offered with every space removed.
    form.Selection.eWerbung = QString(track->Banner).remove(QLatin1Char(' '));
    form.exec();
}
