/*
 * Builds and runs the remarks dialog: a train name, TRemarksFields::EntryCount read-only remark
 * lines with edit and delete buttons, the raw remark text, and marker lines laid over the entries.
 * Load fills the widgets and Fields reads the name and entries back. Every text change rebuilds
 * the preview, and its line count sets the font size of all entries. An entry changes only through
 * TFormEditRemarks, whose line comes back in EditorResult, or through its delete button. Store
 * receives the fields on Übernehmen and Ok, and SetMarkers places the marker lines.
 */
#include "transfer/forms/formrefers.h"

#include "transfer/forms/formeditremarks.h"
#include "transfer/forms/markerlines.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include <exception>

namespace {

QFont FieldFont(int pixels)
{
    QFont font(QStringLiteral("Vireo Sans Cond"));
    // Pixel size rather than point size, so the number passed in is the height in screen pixels.
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TFormRefers::TFormRefers(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormRefers"));
    setModal(true);

    lTrainname = new QLabel(QStringLiteral("Zugname:"), this);
    lTrainname->setObjectName(QStringLiteral("lTrainname"));
    QFont bold = lTrainname->font();
    bold.setBold(true);
    lTrainname->setFont(bold);
    eTrainname = new QLineEdit(this);
    eTrainname->setObjectName(QStringLiteral("eTrainname"));
    eTrainname->setFont(FieldFont(13));

    auto *entries = new QGroupBox(
        QStringLiteral("Hinweise (bei Zuggatung THA: leer lassen, bei Zuggattung MET: max. 2 Zeilen)  "), this);
    auto *grid = new QGridLayout(entries);
    for (int i = 0; i < TRemarksFields::EntryCount; ++i) {
        const QString n = QString::number(i + 1);
        lEntry[i] = new QLabel(n + QStringLiteral(". Eintrag:"), entries);
        lEntry[i]->setObjectName(QStringLiteral("lEntry") + n);
        eEntry[i] = new QLineEdit(entries);
        eEntry[i]->setObjectName(QStringLiteral("eEntry") + n);
        // Text reaches an entry only from Load, the line editor or Löschen.
        eEntry[i]->setReadOnly(true);
        eEntry[i]->setFont(FieldFont(16));
        btEdit[i] = new QPushButton(QStringLiteral("Bearbeiten"), entries);
        btEdit[i]->setObjectName(QStringLiteral("btEdit") + n);
        btDelete[i] = new QPushButton(QStringLiteral("Löschen"), entries);
        btDelete[i]->setObjectName(QStringLiteral("btDelete") + n);
        grid->addWidget(lEntry[i], i, 0);
        grid->addWidget(eEntry[i], i, 1);
        grid->addWidget(btEdit[i], i, 2);
        grid->addWidget(btDelete[i], i, 3);
        connect(btEdit[i], &QPushButton::clicked, this, [this, i] { btEditClick(i); });
        connect(btDelete[i], &QPushButton::clicked, this, [this, i] { btDeleteClick(i); });
        // Each lambda captures its own index by value, so every button and field reports which
        // entry it belongs to.
        connect(eEntry[i], &QLineEdit::textChanged, this, [this, i] { eEntryChange(i); });
    }

    auto *raw = new QGroupBox(QStringLiteral("Verkehrstage aus den Rohdaten"), this);
    auto *rawLayout = new QVBoxLayout(raw);
    mRawData = new QPlainTextEdit(raw);
    mRawData->setObjectName(QStringLiteral("mRawData"));
    mRawData->setReadOnly(true);
    mRawData->setFont(FieldFont(16));
    mPreview = new QPlainTextEdit(raw);
    mPreview->setObjectName(QStringLiteral("mPreview"));
    mPreview->setReadOnly(true);
    mPreview->setFont(FieldFont(13));
    mPreview->hide();
    rawLayout->addWidget(mRawData);
    rawLayout->addWidget(mPreview);

    lCutWarning = new QLabel(QStringLiteral("!!! Achtung! Text wird auf dem Ausdruck abgeschnitten !!!"), this);
    lCutWarning->setObjectName(QStringLiteral("lCutWarning"));
    QFont warning = FieldFont(16);
    warning.setBold(true);
    lCutWarning->setFont(warning);
    lCutWarning->hide();
    // The marker lines lie across the entries, outside the layout.
    shCurrent = MarkerLines::NewCurrentLine(this, QStringLiteral("shCurrent"));
    shMax1 = MarkerLines::NewLimitLine(this, QStringLiteral("shMax1"));
    shMax2 = MarkerLines::NewLimitLine(this, QStringLiteral("shMax2"));

    btOk = new QPushButton(QStringLiteral("&Ok"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btApply = new QPushButton(QStringLiteral("&Übernehmen"), this);
    btApply->setObjectName(QStringLiteral("btApply"));
    btCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));

    auto *name = new QHBoxLayout;
    name->addWidget(lTrainname);
    name->addWidget(eTrainname);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btApply);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addWidget(entries);
    layout->addWidget(raw);
    layout->addWidget(lCutWarning);
    layout->addLayout(buttons);

    connect(eTrainname, &QLineEdit::textChanged, this, &TFormRefers::eTrainnameChange);
    connect(btOk, &QPushButton::clicked, this, &TFormRefers::btOkClick);
    connect(btApply, &QPushButton::clicked, this, &TFormRefers::btApplyClick);
    connect(btCancel, &QPushButton::clicked, this, &TFormRefers::btCancelClick);
}

void TFormRefers::Load(const TRemarksFields &fields, int col, int row)
{
    // Each setText fires textChanged, so loading already runs eTrainnameChange and eEntryChange
    // and rebuilds the preview; ShowMarkers does nothing then while the dialog is hidden.
    eTrainname->setText(fields.Name);
    for (int i = 0; i < TRemarksFields::EntryCount; ++i)
        eEntry[i]->setText(fields.Entries.value(i));
    mRawData->setPlainText(fields.RawData.join(QLatin1Char('\n')));
    EditCol = col;
    EditRow = row;
}

TRemarksFields TFormRefers::Fields() const
{
    // Only Name and Entries are filled; RawData is not read back from the dialog.
    TRemarksFields fields;
    fields.Name = eTrainname->text();
    for (int i = 0; i < TRemarksFields::EntryCount; ++i)
        fields.Entries[i] = eEntry[i]->text();
    return fields;
}

void TFormRefers::showEvent(QShowEvent *event)
{
    // The preview comes first so the entries have their font before the first paint; the markers
    // come after the base show, since ShowMarkers needs the dialog visible.
    BuildPreview();
    setWindowTitle(QStringLiteral("Hinweise ") + Version.trimmed());
    QDialog::showEvent(event);
    ShowMarkers(-1);
    btOk->setFocus();
}

// The preview collects the lines as the poster prints them; a block of more
// than four lines is printed smaller, and the entries show that size.
void TFormRefers::BuildPreview()
{
    const QStringList lines = Fields().PreviewLines();
    mPreview->setPlainText(lines.join(QLatin1Char('\n')));
    // Every entry and the preview get the one size that FontSize gives for the number of preview
    // lines.
    const int size = TRemarksFields::FontSize(static_cast<int>(lines.size()));
    for (QLineEdit *entry : eEntry)
        entry->setFont(FieldFont(size));
    mPreview->setFont(FieldFont(size));
}

void TFormRefers::eTrainnameChange()
{
    // The last entry and the name field switch each other on and off: a name change asks
    // Entry5Allowed about the last entry, and a change of the last entry asks NameAllowed about
    // the name.
    const bool entry5 = Fields().Entry5Allowed();
    const int last = TRemarksFields::EntryCount - 1;
    eEntry[last]->setEnabled(entry5);
    lEntry[last]->setEnabled(entry5);
    btEdit[last]->setEnabled(entry5);
    BuildPreview();
    ShowMarkersForPreview();
}

void TFormRefers::eEntryChange(int entry)
{
    if (entry == TRemarksFields::EntryCount - 1) {
        const bool name = Fields().NameAllowed();
        eTrainname->setEnabled(name);
        lTrainname->setEnabled(name);
    }
    // Markers are not moved here; btEditClick and btDeleteClick move them themselves.
    BuildPreview();
}

void TFormRefers::btEditClick(int entry)
{
    try {
        // The editor's field gets the same size the entries use for the current block.
        const int size = TRemarksFields::FontSize(static_cast<int>(Fields().PreviewLines().size()));
        eEntry[entry]->setFont(FieldFont(size));
        // Cleared first; it stays empty unless the editor hands back a line.
        EditorResult.clear();
        {
            // The inner block destroys the editor before its result is used.
            TFormEditRemarks editor(this);
            editor.Version = Version;
            editor.SetMarkers = SetMarkers;
            editor.WidthOf = WidthOf;
            editor.SetFieldFontSize(size);
            editor.Preset = eEntry[entry]->text();
            editor.exec();
        }
        // A result of only blanks counts as no result and the entry keeps its text, so emptying a
        // line is left to Löschen.
        if (!EditorResult.trimmed().isEmpty())
            eEntry[entry]->setText(EditorResult);
    } catch (const std::exception &) {
        // The entry keeps its text.
    }
    // This also runs after an exception, so the preview and markers match the entry's current
    // text.
    BuildPreview();
    ShowMarkersForPreview();
}

void TFormRefers::btDeleteClick(int entry)
{
    // clear fires textChanged, which already rebuilds the preview through eEntryChange.
    eEntry[entry]->clear();
    ShowMarkersForPreview();
}

void TFormRefers::btApplyClick()
{
    if (Store)
        Store(Fields());
    // -1 asks SetMarkers for the track's widest line instead of the preview's.
    ShowMarkers(-1);
}

void TFormRefers::ShowMarkersForPreview()
{
    // Without WidthOf the preview cannot be measured, and the track's widest line is used.
    ShowMarkers(WidthOf ? Fields().WidestPreviewLine(WidthOf) : -1);
}

// Marker lines across the entries: the current length, and the limits of
// the poster's remark column; the warning tells when the text is cut.
void TFormRefers::ShowMarkers(int requested)
{
    // Calls made through Load before the dialog opens end here.
    if (!SetMarkers || !isVisible())
        return;
    // The lines are children of the dialog, not of the group box, so entry positions are mapped
    // into dialog coordinates.
    const QPoint topLeft = eEntry[0]->mapTo(this, QPoint(0, 0));
    const int bottom = eEntry[TRemarksFields::EntryCount - 1]->mapTo(this, QPoint(0, 0)).y()
        + eEntry[TRemarksFields::EntryCount - 1]->height();
    const std::optional<TLengthMarkers> markers = SetMarkers(topLeft.x(), requested);
    // Without markers, the lines keep their last place and the warning keeps its state.
    if (!markers)
        return;
    const int right = topLeft.x() + eEntry[0]->width();
    const auto place = [&](QFrame *line, int x) {
        // A length beyond the field stops at its edge instead of running
        // across the buttons beside it.
        x = std::clamp(x, topLeft.x(), right - line->width());
        line->setGeometry(x, topLeft.y(), line->width(), bottom - topLeft.y());
        line->show();
        line->raise();
    };
    place(shCurrent, markers->Marker);
    place(shMax1, markers->InnerLimit);
    place(shMax2, markers->OuterLimit);
    // Only the current line is recoloured; the limit lines keep their dotted style.
    MarkerLines::ShowPen(shCurrent, lCutWarning, *markers);
}

void TFormRefers::btOkClick()
{
    btApplyClick();
    // After storing, the widgets are emptied; the next opening is filled again by Load.
    eTrainname->clear();
    for (QLineEdit *entry : eEntry)
        entry->clear();
    mPreview->clear();
    accept();
}

void TFormRefers::btCancelClick()
{
    // No Store here, so changes made since the last Übernehmen are overwritten by the next Load.
    mPreview->clear();
    reject();
}
