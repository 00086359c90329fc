/*
 * Shows one wagon of a train, or the destination and width shared by several wagons, in a dialog
 * that keeps no wagon state of its own. Each control edit is passed to the TWagonEditor member,
 * and Refresh then rewrites every control from the editor's fields. Load and EditWaggon read a
 * wagon from the pages into the editor through the dialog exchange. OK checks the wagon with the
 * editor and writes it back through the same exchange. The three pictogram lists go through
 * eventFilter, which turns presses, Space and Return into editor calls that choose the active half
 * or add or remove symbols.
 */
#include "formeditwagon.h"

#include "pictogramitems.h"

#include "grid/dialogexchange.h"
#include "model/dialogs.h"
#include "model/ovmain.h"
#include "model/vocabulary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Builds a red bold label for one of the four editor message lines; it stays empty until Refresh
// copies the editor's text into it.
QLabel *HintLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    return label;
}

// Sets the object name and hands back the same pointer, so a widget can be created, named and
// stored in one expression.
template <typename W>
W *Named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// Editor is built from main's symbol priorities and settings in the initializer list, before any
// control exists; the Refresh at the end fills every control from that initial state.
TFormEditWagon::TFormEditWagon(TOVMain &main, TDialogExchange &exchange, TPageControl &pages, QWidget *parent)
    : QDialog(parent), Editor(main.SymbolPriorities, main.Settings), Main(main), Exchange(exchange), Pages(pages)
{
    setObjectName(QStringLiteral("FormEditWagon"));
    setModal(true);
    setWindowTitle(TWagonEditor::Caption(main.Version));

    eDestStation = Named(new QLineEdit(this), "eDestStation");
    btDelDest = Named(new QPushButton(QStringLiteral("&Zielbahnhof löschen"), this), "btDelDest");
    cbWaggonClass = Named(new QComboBox(this), "cbWaggonClass");
    // Combo rows follow the order of WaggonClasses, so a combo index goes straight to
    // Editor.ChooseClass and Refresh sets it back from Editor.ClassIndex.
    for (const TWaggonClass &c : WaggonClasses())
        cbWaggonClass->addItem(c.Text);
    eWagonNr = Named(new QLineEdit(this), "eWagonNr");
    cbWaggonWidth = Named(new QComboBox(this), "cbWaggonWidth");
    lbWagonItems = Named(new QListWidget(this), "lbWagonItems");
    lbRegioItems = Named(new QListWidget(this), "lbRegioItems");
    lbAllItems = Named(new QListWidget(this), "lbAllItems");
    // lbAllItems is filled only here, so its rows keep their order and AddFromAllItems can read a
    // row back into a symbol letter through PictogramLetter.
    for (const auto &[text, letter] : SymbolListItems())
        AddPictogramItem(*lbAllItems, text, letter);
    MessageOut = HintLabel(QStringLiteral("MessageOut"), this);
    MessageOut2 = HintLabel(QStringLiteral("MessageOut2"), this);
    MessageOut3 = HintLabel(QStringLiteral("MessageOut3"), this);
    MessageOut4 = HintLabel(QStringLiteral("MessageOut4"), this);
    cbCheckDaily =
        Named(new QCheckBox(
                  QStringLiteral("verkehrt nicht täglich (bei halber oder verkürzter Wagenlänge leer lassen)"), this),
              "cbCheckDaily");
    cbFrom = Named(new QComboBox(this), "cbFrom");
    cbTo = Named(new QComboBox(this), "cbTo");
    cbAndOr = Named(new QComboBox(this), "cbAndOr");
    cbFrom->addItems(TWagonEditor::WeekdayTexts());
    cbTo->addItems(TWagonEditor::WeekdayTexts());
    cbAndOr->addItems(TWagonEditor::AndOrTexts());
    btOk = Named(new QPushButton(QStringLiteral("&Ok"), this), "btOk");
    btCancel = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "btCancel");
    btOk->setDefault(true);

    laUpper = Named(new QLabel(QStringLiteral("Ausstattung:"), this), "laUpper");
    laLowerTitle = Named(new QLabel(QStringLiteral("Ausstattung:"), this), "laLowerTitle");
    laLower = Named(new QLabel(QStringLiteral("Regio: untere Wagenhälfte:"), this), "laLower");
    // The filter is put on both the list and its viewport because mouse presses reach the viewport
    // and key presses reach the list; eventFilter maps either one back to the list.
    for (QListWidget *list : {lbWagonItems, lbRegioItems, lbAllItems}) {
        list->setIconSize(QSize(24, 24));
        list->installEventFilter(this);
        list->viewport()->installEventFilter(this);
    }

    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Zielbahnhof:"), this), 0, 0);
    head->addWidget(eDestStation, 0, 1);
    head->addWidget(btDelDest, 0, 2);
    head->addWidget(new QLabel(QStringLiteral("Wagenklasse:"), this), 1, 0);
    head->addWidget(cbWaggonClass, 1, 1, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Wagen - Nummer:"), this), 2, 0);
    head->addWidget(eWagonNr, 2, 1, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Wagen - Länge:"), this), 3, 0);
    head->addWidget(cbWaggonWidth, 3, 1, 1, 2);

    auto *lists = new QGridLayout;
    auto *upperLabels = new QVBoxLayout;
    upperLabels->addWidget(laUpper);
    lists->addLayout(upperLabels, 0, 0);
    lists->addWidget(lbWagonItems, 1, 0);
    auto *lowerLabels = new QVBoxLayout;
    lowerLabels->addWidget(laLowerTitle);
    lowerLabels->addWidget(laLower);
    lists->addLayout(lowerLabels, 0, 1);
    lists->addWidget(lbRegioItems, 1, 1);
    // The all-symbols list spans both rows of column 2, beside the label row and the list row of
    // the two wagon halves.
    lists->addWidget(lbAllItems, 0, 2, 2, 1);
    // Only the row holding the lists grows; the label row keeps its natural height.
    lists->setRowStretch(1, 1);

    auto *hints = new QVBoxLayout;
    for (QLabel *label : {MessageOut, MessageOut2, MessageOut3, MessageOut4})
        hints->addWidget(label);

    auto *days = new QHBoxLayout;
    days->addWidget(cbFrom);
    days->addWidget(cbAndOr);
    days->addWidget(cbTo);
    days->addStretch();
    auto *dayText = new QLabel(QStringLiteral("Wenn der Wagen nicht täglich verkehrt, können Sie hier die Verkehrstage "
                                              "genauer angeben: (ohne Angabe wird 'Schlangenlinie' gesetzt)"),
                               this);
    dayText->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(lists, 1);
    layout->addLayout(hints);
    layout->addWidget(cbCheckDaily);
    layout->addWidget(dayText);
    layout->addLayout(days);
    layout->addLayout(buttons);
    // A fixed frame that is as large as its contents need.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The destination is cleared in the editor, not in the field; Refresh then empties the field
    // from Editor.DestStation.
    connect(btDelDest, &QPushButton::clicked, this, [this] {
        Editor.DestStation.clear();
        Refresh();
    });
    // While typing, the text is only copied; the station lookup waits for editingFinished, so a
    // half-typed name is not resolved.
    connect(eDestStation, &QLineEdit::textChanged, this, [this](const QString &text) { Editor.DestStation = text; });
    connect(eDestStation, &QLineEdit::editingFinished, this, [this] {
        // LeaveDestStation is handed the LookupStation function that the dialog's owner assigns,
        // and may change DestStation, which Refresh then writes back into the field.
        Editor.LeaveDestStation(LookupStation);
        Refresh();
    });
    // These handlers do not fire when Refresh sets the same controls, because Refresh blocks their
    // signals while it writes.
    connect(cbWaggonClass, &QComboBox::currentIndexChanged, this, [this](int index) {
        Editor.ChooseClass(index);
        Refresh();
    });
    connect(eWagonNr, &QLineEdit::textChanged, this, [this](const QString &text) {
        Editor.SetWagonNr(text);
        Refresh();
    });
    connect(cbWaggonWidth, &QComboBox::currentIndexChanged, this, [this](int index) {
        Editor.SetWidthIndex(index);
        Refresh();
    });
    connect(cbCheckDaily, &QCheckBox::toggled, this, [this](bool on) {
        Editor.NotDaily = on;
        Refresh();
    });
    // The day combos only store their index and do not refresh, since no other control depends on
    // them.
    connect(cbFrom, &QComboBox::currentIndexChanged, this, [this](int index) { Editor.From = index; });
    connect(cbTo, &QComboBox::currentIndexChanged, this, [this](int index) { Editor.To = index; });
    connect(cbAndOr, &QComboBox::currentIndexChanged, this, [this](int index) { Editor.AndOr = index; });
    // A double click on the all-symbols list adds that symbol; a double click on the upper or
    // lower list removes the symbol at that row.
    connect(lbAllItems, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { AddFromAllItems(lbAllItems->row(item)); });
    connect(lbWagonItems, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { RemoveFrom(false, lbWagonItems->row(item)); });
    connect(lbRegioItems, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { RemoveFrom(true, lbRegioItems->row(item)); });
    connect(btOk, &QPushButton::clicked, this, &TFormEditWagon::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &TFormEditWagon::btCancelClick);
    Refresh();
}

// Row and column are kept for the store on OK; TrainType receives whatever the load exchange
// returns.
void TFormEditWagon::Load(int row, int col)
{
    EditRow = row;
    EditCol = col;
    TrainType = Exchange.ExchangeWaggonDialog(TDialogExchange::Load, Pages, Editor, row, col);
    Refresh();
}

bool TFormEditWagon::EditWaggon(int row, int col)
{
    Load(row, col);
    return exec() == QDialog::Accepted;
}

void TFormEditWagon::SetDestination(const QString &destination)
{
    Editor.DestStation = destination;
    Refresh();
}

// An empty variant list forces WidthIndex to -1 whatever selected says, so the combo shows nothing
// and ChosenWidth yields nullopt.
void TFormEditWagon::SetWidthVariants(const QList<TOVDiffWaggonWidth> &variants, int selected)
{
    Editor.Widths = variants;
    Editor.WidthIndex = variants.isEmpty() ? -1 : selected;
    Refresh();
}

void TFormEditWagon::SetSeveralWagonsMode(bool several)
{
    Editor.SetSeveralWagonsMode(several);
    Refresh();
}

// Guards both ends: with 3 variants, a WidthIndex of 3 or -1 gives nullopt and 0 to 2 give that
// variant.
std::optional<TOVDiffWaggonWidth> TFormEditWagon::ChosenWidth() const
{
    if (Editor.WidthIndex < 0 || Editor.WidthIndex >= Editor.Widths.size())
        return std::nullopt;
    return Editor.Widths.at(Editor.WidthIndex);
}

// The blockers hold until return; without them each setText or setCurrentIndex below would call
// the handlers, which write to the editor and call Refresh again. The lists are not blocked, since
// clearing them emits no double-click.
void TFormEditWagon::Refresh()
{
    const QSignalBlocker b1(cbWaggonClass), b2(cbWaggonWidth), b3(cbCheckDaily), b4(cbFrom), b5(cbTo), b6(cbAndOr),
        b7(eDestStation), b8(eWagonNr);
    // The text is written only when it differs, because eWagonNr's own textChanged handler calls
    // Refresh while the user types, and rewriting the same text would reset the field under the
    // cursor.
    if (eDestStation->text() != Editor.DestStation)
        eDestStation->setText(Editor.DestStation);
    if (eWagonNr->text() != Editor.WagonNr)
        eWagonNr->setText(Editor.WagonNr);
    cbWaggonClass->setCurrentIndex(Editor.ClassIndex);
    // The width combo is rebuilt on every refresh from Editor.Widths; a WidthIndex of -1 then
    // leaves it without a current item.
    cbWaggonWidth->clear();
    for (const TOVDiffWaggonWidth &width : Editor.Widths)
        cbWaggonWidth->addItem(width.Caption);
    cbWaggonWidth->setCurrentIndex(Editor.WidthIndex);
    cbCheckDaily->setChecked(Editor.NotDaily);
    cbFrom->setCurrentIndex(Editor.From);
    cbTo->setCurrentIndex(Editor.To);
    cbAndOr->setCurrentIndex(Editor.AndOr);

    // A null letter becomes an item with empty text rather than a symbol name.
    const auto fill = [](QListWidget &list, const QList<QChar> &letters) {
        list.clear();
        for (const QChar letter : letters)
            AddPictogramItem(list, letter.isNull() ? QString() : SymbolText(letter), letter);
    };
    fill(*lbWagonItems, Editor.Upper);
    fill(*lbRegioItems, Editor.Lower);

    // In several-wagons mode only the destination field, its delete button and the width combo
    // stay usable; everything else that concerns a single wagon is disabled.
    const bool several = Editor.SeveralWagons;
    const bool lowerShown = Editor.LowerShown();
    cbWaggonClass->setEnabled(!several);
    eWagonNr->setEnabled(Editor.WagonNrEnabled && !several);
    lbWagonItems->setEnabled(!several);
    lbAllItems->setEnabled(!several);
    cbCheckDaily->setEnabled(!several);
    // The day combos are usable only while the not-daily box is checked, and never in
    // several-wagons mode.
    for (QComboBox *list : {cbFrom, cbTo, cbAndOr})
        list->setEnabled(Editor.NotDaily && !several);
    // The lower list and its two labels are shown and enabled together only when the editor has a
    // lower half; laUpper's text changes with them.
    for (QWidget *widget : std::initializer_list<QWidget *>{lbRegioItems, laLowerTitle, laLower}) {
        widget->setVisible(lowerShown);
        widget->setEnabled(lowerShown);
    }
    laUpper->setText(lowerShown ? QStringLiteral("Regio: obere Wagenhälfte:") : QStringLiteral("Ausstattung:"));
    // The active list is white, the other one shows the frame colour.
    const QString white = QStringLiteral("QListWidget { background: white; }");
    const QString inactive = QStringLiteral("QListWidget { background: palette(mid); }");
    // With a lower half shown and LowerActive false, the upper list is white and the lower one mid
    // grey; without a lower half the upper list is always white.
    lbWagonItems->setStyleSheet(!lowerShown || !Editor.LowerActive ? white : inactive);
    lbRegioItems->setStyleSheet(lowerShown && Editor.LowerActive ? white : inactive);

    MessageOut->setText(Editor.MessageOut);
    MessageOut2->setText(Editor.MessageOut2);
    MessageOut3->setText(Editor.MessageOut3);
    MessageOut4->setText(Editor.MessageOut4);
}

// The title is taken from Main.Version again on each show; Editor.Show is skipped in
// several-wagons mode, and focus goes to OK after the base class has shown the dialog.
void TFormEditWagon::showEvent(QShowEvent *event)
{
    setWindowTitle(TWagonEditor::Caption(Main.Version));
    if (!Editor.SeveralWagons)
        Editor.Show();
    Refresh();
    QDialog::showEvent(event);
    btOk->setFocus();
}

// Exceptions from the editor are caught and dropped; Refresh runs either way, so the lists show
// the editor's state whether or not a symbol was added.
void TFormEditWagon::AddFromAllItems(int row)
{
    try {
        Editor.AddSymbol(PictogramLetter(*lbAllItems, row));
    } catch (const std::exception &) {
    }
    Refresh();
}

// lower chooses the lower half's list; as with adding, a thrown exception is dropped and the
// controls are refreshed anyway.
void TFormEditWagon::RemoveFrom(bool lower, int row)
{
    try {
        Editor.RemoveSymbol(lower, row);
    } catch (const std::exception &) {
    }
    Refresh();
}

// listOf maps the list or its viewport to the list; events for any other object go straight to the
// base class.
bool TFormEditWagon::eventFilter(QObject *watched, QEvent *event)
{
    const auto listOf = [this](QObject *object) -> QListWidget * {
        for (QListWidget *list : {lbWagonItems, lbRegioItems, lbAllItems})
            if (object == list || object == list->viewport())
                return list;
        return nullptr;
    };
    QListWidget *list = listOf(watched);
    if (!list)
        return QDialog::eventFilter(watched, event);
    // A press on the upper or lower list makes it the active half; the press is not consumed, so
    // the list still handles it. Presses on lbAllItems change nothing here.
    if (event->type() == QEvent::MouseButtonPress && list != lbAllItems) {
        Editor.SetActiveList(list == lbRegioItems);
        Refresh();
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Space adds the current row of lbAllItems, or removes the current row of the upper or
        // lower list, and is consumed.
        if (key == Qt::Key_Space) {
            if (list == lbAllItems)
                AddFromAllItems(list->currentRow());
            else
                RemoveFrom(list == lbRegioItems, list->currentRow());
            return true;
        }
        // Return or Enter on the upper or lower list makes it active and is consumed, so it does
        // not reach the dialog's default OK button; on lbAllItems it is not consumed here.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list != lbAllItems) {
            Editor.SetActiveList(list == lbRegioItems);
            Refresh();
            list->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// In several-wagons mode OK accepts without checking or storing; the caller reads Destination and
// ChosenWidth afterwards.
void TFormEditWagon::btOkClick()
{
    if (Editor.SeveralWagons) {
        accept();
        return;
    }
    // A non-empty refusal from the editor is shown and the dialog stays open with nothing stored.
    if (const QString refusal = Editor.CheckForStore(); !refusal.isEmpty()) {
        Dialogs().Information({refusal});
        return;
    }
    // The store goes to the EditRow and EditCol remembered by Load.
    Exchange.ExchangeWaggonDialog(TDialogExchange::Store, Pages, Editor, EditRow, EditCol);
    accept();
}

// Editor.Cancel runs before reject; done then also calls Editor.Close.
void TFormEditWagon::btCancelClick()
{
    Editor.Cancel();
    Refresh();
    reject();
}

void TFormEditWagon::done(int result)
{
    Editor.Close();
    Refresh();
    QDialog::done(result);
}
