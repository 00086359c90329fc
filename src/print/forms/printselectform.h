#pragma once

#include "print/appremote.h"
#include "print/printselection.h"

#include <QDialog>
#include <QPrinter>
#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class TOVMain;

// What the print button of the options does with the sheets.
enum class TPrintTarget { Printer, Preview };

// "Report Voreinstellungen:": sheet size, trains per sheet, head, legend,
// DIN A4 proof with stretch, languages, printer, collective poster and the
// EPS banner route. The decisions are TPrintSelection's and RunPrint's; the
// dialog shows their state and forwards the user's actions.
class TPrintSelectForm : public QDialog {
    Q_OBJECT
public:
    TPrintSelectForm(TOVMain &main, QWidget *parent = nullptr);

    // Set by the print command before the dialog opens.
    TPrintContext Context;
    TPrintTarget Target = TPrintTarget::Printer;
    TPrintSelection Selection;

    void FormShow();
    void btPrintClick();
    void btEPSPrintClick();
    void Button1Click();
    void btOpenClick();
    void eMaxRowsExit();
    void cbDinA4Click();
    void cbHeaderClick();
    void cbLegendeClick();
    void TTrackStretchChange(int position);
    void meEPSDruckClick();
    void ReloadIni1Click();

    QLabel *lGleis;
    QLabel *lPrintNote;
    QLineEdit *eHoehe, *eBreite, *eMaxRows, *eWerbung;
    QCheckBox *cbHeader, *cbLegende, *cbDinA4, *cbCmyk, *cbTrimToContent;
    QSlider *TTrackStretch;
    QGroupBox *rbLanguage, *gbEPS;
    QRadioButton *Languages[4];
    QPushButton *Button1, *btPrint, *btOpen, *btEPSPrint;
    QAction *meEPSDruck, *meSammelTVX, *ReloadIni1;
    TEpsWatcher *Watcher;

    // The printers set up on this machine; none: the poster goes to a PDF
    // file the user names.
    std::function<QStringList()> PrinterNames;
    // Shows a written PDF; false when no program could show it.
    std::function<bool(const QString &)> OpenPdf;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The widgets from the selection, and back.
    void ShowSelection();
    void TakeSelection();
    bool PrintSheets(const TDisplayList &sheets);
    // "Druckerei (CMYK)": the sheets as a print shop PDF into a file the
    // user chooses. Why nothing was written; empty when written or cancelled.
    QString WriteForPrintShop(const TDisplayList &sheets, const QList<TOVTrack *> &tracks);
    // The file name the printed poster's PDF is offered under.
    QString DefaultPdf() const;
    // Asks for the PDF file with `title`; empty when the user cancelled.
    QString AskPdfFile(const QString &title) const;
    // Why the printer did not take the poster.
    QString PrintFailure() const;

    TOVMain &Main;
    QPrinter Printer;
    TNoKeySink KeySink;
    bool Syncing = false;
};

// "Grafik &drucken" (target Printer) and "Druckvorschau" (target Preview):
// opens the print options for the track of the active tab and prints or
// previews from there. `showcaseRows` are the rows of the showcase order for
// the collective poster (none when there is no order).
void PrintExecute(QWidget *parent, TOVMain &main, bool hasActiveTab, const QString &activeCaption,
                  const TShowcaseRows *showcaseRows, TPrintTarget target = TPrintTarget::Printer);
