/*
 * Dialog for one showcase row of the order, the row RowForPage finds for PageRow. On each show it
 * reloads that row's fields from the order. OK passes Fields to StoreShowcaseFormat and closes
 * only if that succeeds. "Zeile löschen" removes the row through DeleteShowcaseFormat and always
 * closes with accept. Nothing is cleared on close, since every show reloads the row.
 */
#include "formshowcaseformat.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace ShowcaseDetails;

namespace {
// Builds T from the extra arguments followed by the parent. For example, Named<QRadioButton>(kind,
// "rbSingle", text) calls QRadioButton(text, kind), and with no extra arguments only the parent is
// passed.
template <typename T, typename... Args>
T *Named(QWidget *parent, const char *name, Args &&...args)
{
    T *w = new T(std::forward<Args>(args)..., parent);
    w->setObjectName(QLatin1String(name));
    return w;
}
} // namespace

// PageRow stays fixed for the life of the dialog. Loading, storing and deleting all use it.
TFormShowcaseFormat::TFormShowcaseFormat(std::unique_ptr<TOVShowCase> &order, int pageRow, QWidget *parent)
    : QDialog(parent, Qt::Tool), Order(order), PageRow(pageRow)
{
    setObjectName(QStringLiteral("FormShowcaseFormat"));
    setWindowTitle(QStringLiteral("Vitrinenformate"));
    eTrack = Named<QLineEdit>(this, "eTrack");
    eHeight_1 = Named<QLineEdit>(this, "eHeight_1");
    eWidth_1 = Named<QLineEdit>(this, "eWidth_1");
    eHeight_2 = Named<QLineEdit>(this, "eHeight_2");
    eWidth_2 = Named<QLineEdit>(this, "eWidth_2");
    auto *kind = new QGroupBox(QStringLiteral(" Art der Vitrine "), this);
    rbSingle = Named<QRadioButton>(kind, "rbSingle", QStringLiteral("Einzelvitrine"));
    rbDouble = Named<QRadioButton>(kind, "rbDouble", QStringLiteral("Doppelvitrine"));
    rbThree = Named<QRadioButton>(kind, "rbThree", QStringLiteral("Dreifachvitrine"));
    rbFour = Named<QRadioButton>(kind, "rbFour", QStringLiteral("Vierfachvitrine"));
    auto *kinds = new QGridLayout(kind);
    int i = 0;
    // i/2 and i%2 place the buttons in a 2×2 grid: Single at (0,0), Double at (0,1), Three at
    // (1,0), Four at (1,1). Radio buttons with the same parent are exclusive, so only one stays
    // checked.
    for (QRadioButton *rb : {rbSingle, rbDouble, rbThree, rbFour})
        kinds->addWidget(rb, i / 2, i % 2), ++i;
    cbTvxCount = Named<QComboBox>(this, "cbTvxCount");
    // Items "1" to "5".
    for (int n = 1; n <= 5; ++n)
        cbTvxCount->addItem(QString::number(n));
    auto *reprint = new QGroupBox(QStringLiteral(" Nur bei Nachbestellung "), this);
    cbPrinttrack = Named<QCheckBox>(reprint, "cbPrinttrack", QStringLiteral("Dieses Gleis nachdrucken"));
    (new QVBoxLayout(reprint))->addWidget(cbPrinttrack);
    btOk = Named<QPushButton>(this, "btOk", QStringLiteral("&Ok"));
    btCancel = Named<QPushButton>(this, "btCancel", QStringLiteral("&Abbrechen"));
    btDeleteRow = Named<QPushButton>(this, "btDeleteRow", QStringLiteral("&Zeile löschen"));
    btCancel->setAutoDefault(false);
    // With auto-default off, Enter on a focused Cancel or Delete button does not trigger it.
    btDeleteRow->setAutoDefault(false);

    auto *sizes = new QGridLayout;
    sizes->addWidget(new QLabel(QStringLiteral("Gleis:"), this), 0, 0);
    sizes->addWidget(eTrack, 0, 1);
    sizes->addWidget(new QLabel(QStringLiteral("zu lieferndes Papierformat:"), this), 1, 0);
    sizes->addWidget(new QLabel(QStringLiteral("Höhe:"), this), 1, 1);
    sizes->addWidget(eHeight_1, 1, 2);
    sizes->addWidget(new QLabel(QStringLiteral("cm   Breite:"), this), 1, 3);
    sizes->addWidget(eWidth_1, 1, 4);
    sizes->addWidget(new QLabel(QStringLiteral("cm"), this), 1, 5);
    sizes->addWidget(new QLabel(QStringLiteral("davon sichtbare Fläche:"), this), 2, 0);
    sizes->addWidget(new QLabel(QStringLiteral("Höhe:"), this), 2, 1);
    sizes->addWidget(eHeight_2, 2, 2);
    sizes->addWidget(new QLabel(QStringLiteral("cm   Breite:"), this), 2, 3);
    sizes->addWidget(eWidth_2, 2, 4);
    sizes->addWidget(new QLabel(QStringLiteral("cm"), this), 2, 5);
    sizes->addWidget(new QLabel(QStringLiteral("Anzahl der Tavolex:"), this), 3, 0);
    sizes->addWidget(cbTvxCount, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btDeleteRow);
    buttons->addStretch(1);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sizes);
    layout->addWidget(kind);
    layout->addWidget(reprint);
    layout->addLayout(buttons);

    connect(btOk, &QPushButton::clicked, this, &TFormShowcaseFormat::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &TFormShowcaseFormat::btCancelClick);
    connect(btDeleteRow, &QPushButton::clicked, this, &TFormShowcaseFormat::btDeleteRowClick);
    // When editing of a visible size ends, it is checked against the paper size: true for height,
    // false for width.
    connect(eHeight_2, &QLineEdit::editingFinished, this,
            [this] { CheckVisibleSize(eHeight_2->text(), eHeight_1->text(), true); });
    connect(eWidth_2, &QLineEdit::editingFinished, this,
            [this] { CheckVisibleSize(eWidth_2->text(), eWidth_1->text(), false); });
}

void TFormShowcaseFormat::showEvent(QShowEvent *event)
{
    const TShowcaseFormatFields f = LoadShowcaseFormat(RowForPage(Order.get(), PageRow));
    eTrack->setText(f.Track);
    eHeight_1->setText(f.Height1);
    eWidth_1->setText(f.Width1);
    eHeight_2->setText(f.Height2);
    eWidth_2->setText(f.Width2);
    // ShowCaseType must be 1 to 4, since it selects one of these four buttons (1 is single, 4 is
    // four-fold).
    QRadioButton *kinds[] = {rbSingle, rbDouble, rbThree, rbFour};
    kinds[f.ShowCaseType - 1]->setChecked(true);
    // A count not in 1..5 falls back to the first item, "1".
    cbTvxCount->setCurrentIndex(std::max(0, cbTvxCount->findText(f.TvxCount)));
    cbPrinttrack->setChecked(f.PrintTrack);
    QDialog::showEvent(event);
    btOk->setFocus();
}

TShowcaseFormatFields TFormShowcaseFormat::Fields() const
{
    TShowcaseFormatFields f;
    f.Track = eTrack->text();
    f.Height1 = eHeight_1->text();
    f.Width1 = eWidth_1->text();
    f.Height2 = eHeight_2->text();
    f.Width2 = eWidth_2->text();
    // Tests from four-fold downward. With no button checked the type is 1.
    f.ShowCaseType = rbFour->isChecked() ? 4 : rbThree->isChecked() ? 3 : rbDouble->isChecked() ? 2 : 1;
    f.TvxCount = cbTvxCount->currentText();
    f.PrintTrack = cbPrinttrack->isChecked();
    return f;
}

void TFormShowcaseFormat::btOkClick()
{
    // If StoreShowcaseFormat returns false, the dialog stays open with the entries intact.
    if (StoreShowcaseFormat(Fields(), PageRow, Order))
        accept();
}

void TFormShowcaseFormat::btCancelClick()
{
    reject();
}

void TFormShowcaseFormat::btDeleteRowClick()
{
    // The row is deleted without checking for a result, and the dialog closes with accept just as
    // after a successful OK.
    DeleteShowcaseFormat(Order.get(), PageRow);
    accept();
}
