/*
 * Shows a modal tool dialog where the user picks a range entry and, for entries from index 4 on,
 * two section letters from A to Z, with the result shown in a read-only preview line. Each time it
 * is shown, showEvent refills the entry list with no entry chosen. Changing the entry or, for a
 * letter entry, either letter recomputes the preview through TrackRange::Preview. "&Ok" takes the
 * preview as RangeText and calls MeasureActiveTrack when it is set; "&Abbrechen" puts InitialRange
 * back.
 */
#include "formedittrackrange.h"

#include "grid/dialogexchange.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

// RangeText starts as the given range, so closing the dialog another way, such as Escape, leaves
// it unchanged.
TFormEditTrackRange::TFormEditTrackRange(QWidget *owner, const QString &range, int layout, const QString &version)
    : QDialog(owner, Qt::Tool), Owner(owner), Layout(layout), InitialRange(range), Version(version), RangeText(range)
{
    setObjectName(QStringLiteral("FormEditTrackRange"));
    setModal(true);
    QFont condensed(QStringLiteral("Vireo Sans Cond"));
    condensed.setPixelSize(13);
    cbTrackRange = new QComboBox(this);
    cbTrackRange->setObjectName(QStringLiteral("cbTrackRange"));
    eTrackRangeSection1 = new QComboBox(this);
    eTrackRangeSection1->setObjectName(QStringLiteral("eTrackRangeSection1"));
    eTrackRangeSection2 = new QComboBox(this);
    eTrackRangeSection2->setObjectName(QStringLiteral("eTrackRangeSection2"));
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        eTrackRangeSection1->addItem(QString(QLatin1Char(letter)));
        eTrackRangeSection2->addItem(QString(QLatin1Char(letter)));
    }
    // The letters start as A and B and stay disabled until a letter entry is chosen.
    eTrackRangeSection1->setCurrentIndex(0);
    eTrackRangeSection2->setCurrentIndex(1);
    eTrackRangeSection1->setEnabled(false);
    eTrackRangeSection2->setEnabled(false);
    ePreview = new QLineEdit(this);
    ePreview->setObjectName(QStringLiteral("ePreview"));
    // The preview is only shown, never edited.
    ePreview->setEnabled(false);
    for (QWidget *w :
         std::initializer_list<QWidget *>{cbTrackRange, eTrackRangeSection1, eTrackRangeSection2, ePreview})
        w->setFont(condensed);
    btOk = new QPushButton(QStringLiteral("&Ok"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));

    auto *input = new QGroupBox(QStringLiteral("Eingabe: "), this);
    auto *inputLayout = new QHBoxLayout(input);
    inputLayout->addWidget(new QLabel(QStringLiteral("Gleisabschnitt:"), input));
    inputLayout->addWidget(eTrackRangeSection1);
    auto *dash = new QLabel(QStringLiteral("-"), input);
    QFont bold = dash->font();
    bold.setBold(true);
    dash->setFont(bold);
    inputLayout->addWidget(dash);
    inputLayout->addWidget(eTrackRangeSection2);
    auto *preview = new QGroupBox(QStringLiteral("Voransicht: "), this);
    auto *previewLayout = new QHBoxLayout(preview);
    previewLayout->addWidget(ePreview);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(cbTrackRange);
    main->addWidget(input);
    main->addWidget(preview);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // Choosing an entry recomputes the preview; the letter boxes go through Compose, which ignores
    // them for entries without letters.
    connect(cbTrackRange, &QComboBox::currentIndexChanged, this, &TFormEditTrackRange::cbTrackRangeChange);
    connect(eTrackRangeSection1, &QComboBox::currentIndexChanged, this, &TFormEditTrackRange::Compose);
    connect(eTrackRangeSection2, &QComboBox::currentIndexChanged, this, &TFormEditTrackRange::Compose);
    connect(btOk, &QPushButton::clicked, this, &TFormEditTrackRange::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &TFormEditTrackRange::btCancelClick);
}

void TFormEditTrackRange::showEvent(QShowEvent *event)
{
    setWindowTitle(QStringLiteral("Angabe des Gleisbereichs ") + Version.trimmed());
    {
        // Blocks signals so that clearing and refilling the list does not run cbTrackRangeChange;
        // the preview and the letter boxes keep their state until an entry is picked.
        const QSignalBlocker block(cbTrackRange);
        cbTrackRange->clear();
        cbTrackRange->addItems(TrackRange::Entries(Layout));
        // Index -1 is no entry, for which Preview gives empty text.
        cbTrackRange->setCurrentIndex(-1);
    }
    QDialog::showEvent(event);
    btOk->setFocus();
}

void TFormEditTrackRange::cbTrackRangeChange(int entry)
{
    // Entries 0 to 3 and no entry disable the letters. Entry 5 with A and C gives Preview(Layout,
    // 5, "A", "C").
    const bool letters = entry >= 4;
    eTrackRangeSection1->setEnabled(letters);
    eTrackRangeSection2->setEnabled(letters);
    ePreview->setText(
        TrackRange::Preview(Layout, entry, eTrackRangeSection1->currentText(), eTrackRangeSection2->currentText()));
}

void TFormEditTrackRange::Compose()
{
    if (cbTrackRange->currentIndex() >= 4)
        cbTrackRangeChange(cbTrackRange->currentIndex());
}

void TFormEditTrackRange::btOkClick()
{
    // Takes whatever the preview shows, including empty text when no entry was chosen.
    RangeText = ePreview->text();
    // The track is measured after RangeText is set and before the dialog closes.
    if (MeasureActiveTrack)
        MeasureActiveTrack();
    accept();
}

void TFormEditTrackRange::btCancelClick()
{
    // Cancelling puts back the range the dialog was created with.
    RangeText = InitialRange;
    reject();
}
