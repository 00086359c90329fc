/*
 * Dialog for the order header kept in the caller's TOVShowCase pointer. On show it fills the
 * widgets from LoadPartNumber, when an order exists. The date buttons open a date editor through
 * the replaceable EditDate and show the chosen date as their caption. OK gathers the widgets in
 * Fields and hands them, with the order pointer, to StorePartNumber, and closes only if that
 * succeeds. The collective-poster panel is switched by the checkbox or by the order kind, and each
 * switch empties its four size fields.
 */
#include "formeditpartnumber.h"

#include "formchangedate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace ShowcaseDetails;

namespace {
QLineEdit *NamedEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}
// Items "1" to "8". showEvent selects one of them by text.
QComboBox *NumberCombo(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    for (int i = 1; i <= 8; ++i)
        combo->addItem(QString::number(i));
    return combo;
}
} // namespace

// Order refers to the caller's own unique_ptr rather than a copy, so that pointer must outlive the
// dialog.
TFormEditPartNumber::TFormEditPartNumber(std::unique_ptr<TOVShowCase> &order, const QString &version, QWidget *parent)
    : QDialog(parent, Qt::Tool), Order(order), Version(version)
{
    setObjectName(QStringLiteral("FormEditPartNumber"));
    setWindowTitle(QStringLiteral("Angabe von Bestellnummer und -art"));
    // The default editor is a modal TFormChangeDate built anew for each call with this dialog's
    // Version. exec() blocks until it closes, and its Result is returned, which is empty after a
    // cancel.
    EditDate = [this](const QString &preset) {
        TFormChangeDate editor(Version, this);
        editor.Preset = preset;
        editor.exec();
        return editor.Result;
    };
    ePartNumber = NamedEdit(this, "ePartNumber");
    // Both date buttons start with NoDateCaption(), the caption DateClick reads as "no date set".
    btDate1 = new QPushButton(NoDateCaption(), this);
    btDate1->setObjectName(QStringLiteral("btDate1"));
    btDate2 = new QPushButton(NoDateCaption(), this);
    btDate2->setObjectName(QStringLiteral("btDate2"));
    cbArtOrder = new QComboBox(this);
    cbArtOrder->setObjectName(QStringLiteral("cbArtOrder"));
    cbArtOrder->addItems(OrderKindItems());
    cbExtra = new QCheckBox(QStringLiteral("Zusätzliche Bestellung:"), this);
    cbExtra->setObjectName(QStringLiteral("cbExtra"));
    pExtra = new QWidget(this);
    pExtra->setObjectName(QStringLiteral("pExtra"));
    cbExemplar = NumberCombo(pExtra, "cbExemplar");
    cbShowcase = NumberCombo(pExtra, "cbShowcase");
    eHeight_1 = NamedEdit(pExtra, "eHeight_1");
    eWidth_1 = NamedEdit(pExtra, "eWidth_1");
    eHeight_2 = NamedEdit(pExtra, "eHeight_2");
    eWidth_2 = NamedEdit(pExtra, "eWidth_2");
    btOk = new QPushButton(QStringLiteral("&Ok"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);

    // Six-column grid. Row 0 is the description across all columns, row 1 the two count combos,
    // and rows 2 and 3 the paper size and visible size in cm.
    auto *extra = new QGridLayout(pExtra);
    extra->addWidget(
        new QLabel(QStringLiteral("Tavolex mit allen Zügen von allen Gleisen (z.B. für die Bahnhofshalle)"), pExtra), 0,
        0, 1, 6);
    extra->addWidget(cbExemplar, 1, 0);
    extra->addWidget(new QLabel(QStringLiteral("Exemplar(e), verteilt über je"), pExtra), 1, 1, 1, 2);
    extra->addWidget(cbShowcase, 1, 3);
    extra->addWidget(new QLabel(QStringLiteral("Vitrine(n)"), pExtra), 1, 4);
    extra->addWidget(new QLabel(QStringLiteral("Papierformat einer Vitrine:"), pExtra), 2, 0);
    extra->addWidget(new QLabel(QStringLiteral("Höhe:"), pExtra), 2, 1);
    extra->addWidget(eHeight_1, 2, 2);
    extra->addWidget(new QLabel(QStringLiteral("cm   Breite:"), pExtra), 2, 3);
    extra->addWidget(eWidth_1, 2, 4);
    extra->addWidget(new QLabel(QStringLiteral("cm"), pExtra), 2, 5);
    extra->addWidget(new QLabel(QStringLiteral("davon sichtbare Fläche:"), pExtra), 3, 0);
    extra->addWidget(new QLabel(QStringLiteral("Höhe:"), pExtra), 3, 1);
    extra->addWidget(eHeight_2, 3, 2);
    extra->addWidget(new QLabel(QStringLiteral("cm   Breite:"), pExtra), 3, 3);
    extra->addWidget(eWidth_2, 3, 4);
    extra->addWidget(new QLabel(QStringLiteral("cm"), pExtra), 3, 5);

    auto *dates = new QHBoxLayout;
    dates->addWidget(btDate1);
    auto *dash = new QLabel(QStringLiteral("-"), this);
    QFont large = dash->font();
    // Doubles the point size only for the dash between the two date buttons.
    large.setPointSize(large.pointSize() * 2);
    dash->setFont(large);
    dates->addWidget(dash);
    dates->addWidget(btDate2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Vireo - Interne Bestellnummer:"), this));
    layout->addWidget(ePartNumber);
    layout->addWidget(new QLabel(QStringLiteral("Gültigkeitszeitraum dieser Datei:"), this));
    layout->addLayout(dates);
    layout->addWidget(new QLabel(QStringLiteral("Art der Bestellung:"), this));
    layout->addWidget(cbArtOrder);
    layout->addWidget(cbExtra);
    layout->addWidget(pExtra);
    layout->addLayout(buttons);
    // Starts disabled and empty. showEvent may enable the panel again through cbExtra->setChecked.
    EnableExtra(false);

    connect(btOk, &QPushButton::clicked, this, &TFormEditPartNumber::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &TFormEditPartNumber::btCancelClick);
    connect(btDate1, &QPushButton::clicked, this, &TFormEditPartNumber::btDate1Click);
    connect(btDate2, &QPushButton::clicked, this, &TFormEditPartNumber::btDate2Click);
    connect(cbExtra, &QCheckBox::toggled, this, &TFormEditPartNumber::cbExtraClick);
    // activated fires only when the user picks an item. The setCurrentIndex calls in showEvent and
    // done therefore never run cbArtOrderChange.
    connect(cbArtOrder, &QComboBox::activated, this, &TFormEditPartNumber::cbArtOrderChange);
    // When editing of a visible size ends, it is checked against the paper size in the same
    // direction: true for height, false for width.
    connect(eHeight_2, &QLineEdit::editingFinished, this,
            [this] { CheckVisibleSize(eHeight_2->text(), eHeight_1->text(), true); });
    connect(eWidth_2, &QLineEdit::editingFinished, this,
            [this] { CheckVisibleSize(eWidth_2->text(), eWidth_1->text(), false); });
}

void TFormEditPartNumber::showEvent(QShowEvent *event)
{
    // Without an order, the widgets keep what the constructor or the last done left in them.
    if (Order) {
        const TPartNumberFields f = LoadPartNumber(Order.get());
        ePartNumber->setText(f.PartNumber);
        // findText gives -1 for text not in the list, which leaves the combo with no selection.
        // The order kind instead falls back to its first item through std::max.
        cbExemplar->setCurrentIndex(cbExemplar->findText(f.Exemplar));
        cbShowcase->setCurrentIndex(cbShowcase->findText(f.Showcase));
        cbArtOrder->setCurrentIndex(std::max(0, cbArtOrder->findText(f.ArtOrder)));
        cbExtra->setChecked(f.Extra);
        // Checking the box empties the sizes; they are shown after it.
        eHeight_1->setText(f.Height1);
        eWidth_1->setText(f.Width1);
        eHeight_2->setText(f.Height2);
        eWidth_2->setText(f.Width2);
        btDate1->setText(f.Date1);
        btDate2->setText(f.Date2);
    }
    QDialog::showEvent(event);
    // Focus goes to OK after the base show, so Enter confirms the loaded values.
    btOk->setFocus();
}

void TFormEditPartNumber::EnableExtra(bool on)
{
    // The casts give the braced list a single element type, QWidget*, so one loop can cover the
    // panel and its children.
    for (QWidget *w :
         {static_cast<QWidget *>(pExtra), static_cast<QWidget *>(cbExemplar), static_cast<QWidget *>(cbShowcase),
          static_cast<QWidget *>(eHeight_1), static_cast<QWidget *>(eWidth_1), static_cast<QWidget *>(eHeight_2),
          static_cast<QWidget *>(eWidth_2)})
        w->setEnabled(on);
    // Runs on both enable and disable, so every switch of the panel empties the four sizes.
    for (QLineEdit *e : {eHeight_1, eWidth_1, eHeight_2, eWidth_2})
        e->clear();
}

void TFormEditPartNumber::cbExtraClick()
{
    EnableExtra(cbExtra->isChecked());
}

void TFormEditPartNumber::cbArtOrderChange()
{
    // Index 3 is the fourth entry of OrderKindItems(). For that kind the checkbox is hidden and
    // the panel is enabled. For every other kind the panel is disabled. Either way the sizes are
    // emptied.
    const bool allTracksPoster = cbArtOrder->currentIndex() == 3;
    cbExtra->setVisible(!allTracksPoster);
    // Blocking keeps the unchecking from running cbExtraClick, so the panel state is set once, by
    // the EnableExtra call below.
    const QSignalBlocker block(cbExtra);
    cbExtra->setChecked(false);
    EnableExtra(allTracksPoster);
}

void TFormEditPartNumber::DateClick(QPushButton *button)
{
    // A button still showing NoDateCaption() gives the editor an empty preset. A blank result
    // leaves the caption unchanged, so cancelling or entering an invalid date keeps the old date.
    const QString preset = button->text() == NoDateCaption() ? QString() : button->text();
    const QString date = EditDate(preset);
    if (!date.trimmed().isEmpty())
        button->setText(date);
}

void TFormEditPartNumber::btDate1Click()
{
    DateClick(btDate1);
}
void TFormEditPartNumber::btDate2Click()
{
    DateClick(btDate2);
}

// Date1 and Date2 are the button captions as shown, including NoDateCaption() when no date was
// chosen.
TPartNumberFields TFormEditPartNumber::Fields() const
{
    TPartNumberFields f;
    f.PartNumber = ePartNumber->text();
    f.Exemplar = cbExemplar->currentText();
    f.Height1 = eHeight_1->text();
    f.Width1 = eWidth_1->text();
    f.Showcase = cbShowcase->currentText();
    f.ArtOrder = cbArtOrder->currentText();
    f.Height2 = eHeight_2->text();
    f.Width2 = eWidth_2->text();
    f.Extra = cbExtra->isChecked();
    f.Date1 = btDate1->text();
    f.Date2 = btDate2->text();
    return f;
}

void TFormEditPartNumber::btOkClick()
{
    // If StorePartNumber returns false, the dialog stays open with the entries intact.
    if (StorePartNumber(Fields(), Order))
        accept();
}

void TFormEditPartNumber::btCancelClick()
{
    reject();
}

void TFormEditPartNumber::done(int result)
{
    // Every close resets the number, the combos and the sizes. The checkbox and the date captions
    // are left for showEvent to overwrite.
    ePartNumber->clear();
    cbArtOrder->setCurrentIndex(0);
    cbExemplar->setCurrentIndex(0);
    cbShowcase->setCurrentIndex(0);
    for (QLineEdit *e : {eHeight_1, eWidth_1, eHeight_2, eWidth_2})
        e->clear();
    QDialog::done(result);
}
