/*
 * Edits up to four pairs of train type and train number for one row. Load reads the row's values
 * through the dialog exchange into the line edits. OK gathers them with Fields, checks them with
 * CheckTrainNumbers, stores them back at EditRow, clears the edits and accepts. Abbrechen is a
 * plain reject, which stores nothing and leaves the edits as they were.
 */
#include "formzuggattungzugnr.h"

#include "model/dialogs.h"
#include "model/ovmain.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormZuggattung_ZugNr::TFormZuggattung_ZugNr(TOVMain &main, TDialogExchange &exchange, TPageControl &pages,
                                             QWidget *parent)
    : QDialog(parent, Qt::Tool), Main(main), Exchange(exchange), Pages(pages)
{
    setObjectName(QStringLiteral("FormZuggattung_ZugNr"));
    setModal(true);
    btOk = new QPushButton(QStringLiteral("&Ok"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    btAbbrechen->setObjectName(QStringLiteral("btAbbrechen"));
    btAbbrechen->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Zuggattung"), this), 0, 0);
    auto *lh = new QLabel(QStringLiteral("LH Nummer"), this);
    // The "LH Nummer" heading sits over column 1, which holds no edits.
    grid->addWidget(lh, 0, 1, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Zugnummer"), this), 0, 2);
    QWidget *previous = btOk;
    for (int i = 0; i < 4; ++i) {
        // The first pair is named without a number and the others get 2 to 4, as in eZugTyp,
        // eZugTyp2 ... eZugTyp4.
        const QString suffix = i == 0 ? QString() : QString::number(i + 1);
        eZugTyp[i] = new QLineEdit(this);
        eZugTyp[i]->setObjectName(QStringLiteral("eZugTyp") + suffix);
        // Types take at most 5 characters and numbers at most 7.
        eZugTyp[i]->setMaxLength(5);
        eNummer[i] = new QLineEdit(this);
        eNummer[i]->setObjectName(QStringLiteral("eNummer") + suffix);
        eNummer[i]->setMaxLength(7);
        grid->addWidget(eZugTyp[i], i + 1, 0);
        grid->addWidget(eNummer[i], i + 1, 2);
        // The tab chain starts at OK, runs through each type and then its number, and ends at
        // Abbrechen.
        setTabOrder(previous, eZugTyp[i]);
        setTabOrder(eZugTyp[i], eNummer[i]);
        previous = eNummer[i];
    }
    setTabOrder(previous, btAbbrechen);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btAbbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btOk, &QPushButton::clicked, this, &TFormZuggattung_ZugNr::btOkClick);
    connect(btAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

TTrainNumberFields TFormZuggattung_ZugNr::Fields() const
{
    TTrainNumberFields fields;
    for (int i = 0; i < 4; ++i) {
        fields.Type[i] = eZugTyp[i]->text();
        fields.No[i] = eNummer[i]->text();
    }
    return fields;
}

void TFormZuggattung_ZugNr::SetFields(const TTrainNumberFields &fields)
{
    for (int i = 0; i < 4; ++i) {
        eZugTyp[i]->setText(fields.Type[i]);
        eNummer[i]->setText(fields.No[i]);
    }
}

void TFormZuggattung_ZugNr::Load(int row, int col)
{
    TTrainNumberFields fields;
    // The exchange gets only the row; col is just remembered in EditCol.
    Exchange.ExchangeTrainNumberDialog(TDialogExchange::Load, Pages, fields, row);
    SetFields(fields);
    EditRow = row;
    EditCol = col;
}

bool TFormZuggattung_ZugNr::EditTrainNumber(int row, int col)
{
    Load(row, col);
    return exec() == QDialog::Accepted;
}

void TFormZuggattung_ZugNr::showEvent(QShowEvent *event)
{
    setWindowTitle(QStringLiteral("Bearbeiten: ") + Main.Version.trimmed());
    QDialog::showEvent(event);
    btOk->setFocus();
}

void TFormZuggattung_ZugNr::btOkClick()
{
    TTrainNumberFields fields = Fields();
    // A non-empty refusal is shown and the dialog stays open with nothing stored.
    if (const QString refusal = CheckTrainNumbers(fields); !refusal.isEmpty()) {
        Dialogs().Information({refusal});
        return;
    }
    Exchange.ExchangeTrainNumberDialog(TDialogExchange::Store, Pages, fields, EditRow);
    // The edits are emptied after storing, so no values are left in them once the dialog closes.
    SetFields({});
    accept();
}
