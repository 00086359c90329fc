/*
 * Lets the user choose a locomotive symbol for a head-symbol cell from a list filled from
 * LocoTypes, leaving out entries with empty text. Load asks the dialog exchange for the cell's
 * symbol index and selects that row. OK writes the current row back through the exchange at
 * EditRow and EditCol. Result becomes 1 on OK and 2 on every reject, and EditLocoSymbol reads that
 * instead of exec's return value.
 */
#include "formtrainhead.h"

#include "pictogramitems.h"

#include "grid/dialogexchange.h"
#include "model/ovmain.h"
#include "model/vocabulary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFormTrainHead::TFormTrainHead(TOVMain &main, TDialogExchange &exchange, TPageControl &pages, QWidget *parent)
    : QDialog(parent, Qt::Tool), Main(main), Exchange(exchange), Pages(pages)
{
    setObjectName(QStringLiteral("FormTrainHead"));
    setModal(true);
    auto *title = new QLabel(QStringLiteral("Bitte das Loksymbol auswählen:"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lbLocSymbol = new QListWidget(this);
    lbLocSymbol->setObjectName(QStringLiteral("lbLocSymbol"));
    lbLocSymbol->setIconSize(QSize(24, 24));
    for (const TLocoType &type : LocoTypes())
        if (!type.Text.isEmpty())
            AddPictogramItem(*lbLocSymbol, type.Text, type.Code);
    // The list is made as wide as its widest item plus 40 pixels, so no name is cut off.
    lbLocSymbol->setMinimumWidth(lbLocSymbol->sizeHintForColumn(0) + 40);
    // Preselects "normale Lok"; if no item has that exact text, found.value(0) is null and no item
    // is current.
    SelectNormalLoco();
    btOk = new QPushButton(QStringLiteral("&Ok"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btAbbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    btAbbrechen->setObjectName(QStringLiteral("btAbbrechen"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btAbbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(lbLocSymbol, 1);
    layout->addLayout(buttons);

    connect(btOk, &QPushButton::clicked, this, &TFormTrainHead::btOkClick);
    connect(btAbbrechen, &QPushButton::clicked, this, &TFormTrainHead::btAbbrechenClick);
    // A double click in the list acts as OK.
    connect(lbLocSymbol, &QListWidget::itemDoubleClicked, this, &TFormTrainHead::btOkClick);
}

void TFormTrainHead::SelectNormalLoco()
{
    const QList<QListWidgetItem *> found = lbLocSymbol->findItems(QStringLiteral("normale Lok"), Qt::MatchExactly);
    lbLocSymbol->setCurrentItem(found.value(0));
}

void TFormTrainHead::Load(int row, int col)
{
    // index starts at -1; if the exchange leaves it so, setCurrentRow(-1) leaves no row selected.
    int index = -1;
    Exchange.ExchangeLocoDialog(TDialogExchange::Load, Pages, index, row, col);
    lbLocSymbol->setCurrentRow(index);
    EditRow = row;
    EditCol = col;
}

bool TFormTrainHead::EditLocoSymbol(int row, int col)
{
    Load(row, col);
    exec();
    // Result is checked rather than exec's return value; btOkClick sets 1 and reject sets 2.
    return Result != 2;
}

void TFormTrainHead::showEvent(QShowEvent *event)
{
    setWindowTitle(QStringLiteral("Loksymbol bearbeiten ") + Main.Version.trimmed());
    QDialog::showEvent(event);
    btOk->setFocus();
}

void TFormTrainHead::btOkClick()
{
    // currentRow is -1 when no row is current, and that value is handed to the store as it is.
    int index = lbLocSymbol->currentRow();
    Exchange.ExchangeLocoDialog(TDialogExchange::Store, Pages, index, EditRow, EditCol);
    // The selection goes back to "normale Lok" after storing, ready for the next use.
    SelectNormalLoco();
    Result = 1;
    accept();
}

void TFormTrainHead::btAbbrechenClick()
{
    reject();
}

void TFormTrainHead::reject()
{
    // Closing by the window button or Escape cancels as "&Abbrechen" does, so
    // a just inserted head symbol is taken out again.
    Result = 2;
    QDialog::reject();
}
