/*
 * Builds and runs the maximized showcase order dialog: an order header, two tab pages with
 * read-only grids, a row editor and the export, all wired to a TShowcaseEditor that holds the
 * order and makes the decisions. Input goes into the editor through ReadFields and the header
 * controls. It comes back out through FormShow, which rebuilds every grid from the order and then
 * calls ShowFields. Grid rows map to order rows through the SingleRows and CollectiveRows lists
 * that FormShow refreshes, so a click picks its order row by its offset past the header rows. Each
 * show reloads the header, and every close through done clears grids, lists and fields so the
 * reused dialog starts fresh.
 */
#include "formvitrine.h"

#include "framedatechange.h"

#include "showcase/showcaseexport.h"
#include "showcase/showcasetables.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The object name lets callers and tests find each control by name.
QLineEdit *NamedEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

// Auto-default is switched off so that pressing Enter in one of the dialog's edits does not fire
// this button as the dialog's default.
QPushButton *NamedButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// A radio group box with its items in `columns` columns; the first item checked.
QGroupBox *RadioGroup(QWidget *parent, const char *name, const QString &title, const QStringList &items, int columns,
                      QButtonGroup *&group)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    // The button group is parented to the box and handed back through `group`, so the caller reads
    // and sets the selection by id.
    group = new QButtonGroup(box);
    auto *layout = new QGridLayout(box);
    // Each button's id is its item index, so checkedId() gives the index back. Items fill the grid
    // row by row: with 3 items in 2 columns, items 0 and 1 sit in row 0 and item 2 sits in row 1,
    // column 0.
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], box);
        group->addButton(button, i);
        layout->addWidget(button, i / columns, i % columns);
    }
    // Checking item 0 requires at least one item, because button(0) is null for an empty list.
    group->button(0)->setChecked(true);
    return box;
}

void SelectItem(QButtonGroup *group, int item)
{
    // An exclusive group will not uncheck its last checked button, so exclusivity is lifted while
    // all buttons are cleared and then restored.
    if (item < 0) {
        // No item stands for a value the group does not offer.
        group->setExclusive(false);
        for (QAbstractButton *b : group->buttons())
            b->setChecked(false);
        group->setExclusive(true);
    } else if (QAbstractButton *b = group->button(item)) {
        b->setChecked(true);
    }
}

QTableWidget *NamedGrid(QWidget *parent, const char *name)
{
    auto *grid = new QTableWidget(parent);
    grid->setObjectName(QLatin1String(name));
    // Both headers are hidden because the header rows are cells of the table itself. Selection
    // covers one whole row, and cells are never edited in place.
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

} // namespace

TFormVitrine::TFormVitrine(std::unique_ptr<TOVShowCase> &order, const QString &version, QWidget *parent)
    : QDialog(parent), Edit(order), Version(version)
{
    setObjectName(QStringLiteral("FormVitrine"));
    setWindowState(Qt::WindowMaximized);
    // The calendar dialog is the default picker; assigning PickDate swaps it out.
    PickDate = [this](const QDate &preset) { return TFrameDateChange::Pick(this, preset); };

    // Upper panel: station, period and occasion.
    eStationName = NamedEdit(this, "eStationName");
    eFrom = NamedEdit(this, "eFrom");
    // From and To are read-only, so their text comes only from the pickers in btFromClick and
    // btToClick.
    eFrom->setReadOnly(true);
    eTo = NamedEdit(this, "eTo");
    eTo->setReadOnly(true);
    btFrom = NamedButton(this, "btFrom", QStringLiteral("..."));
    btTo = NamedButton(this, "btTo", QStringLiteral("..."));
    // The occasion ids 0 to 2 follow the item order, and these ids are what Header.Occasion
    // stores.
    RadioGroup1 = RadioGroup(
        this, "RadioGroup1", QStringLiteral("Grund der Bestellung:"),
        {QStringLiteral("Fahrplanwechsel"), QStringLiteral("Bestellung durch EVU"), QStringLiteral("Sonstiges")}, 3,
        Occasion);
    auto *upper = new QGridLayout;
    upper->addWidget(new QLabel(QStringLiteral("Bestellung Tavolex für: "), this), 0, 0);
    upper->addWidget(eStationName, 0, 1);
    upper->addWidget(new QLabel(QStringLiteral("Bf"), this), 0, 2);
    upper->addWidget(new QLabel(QStringLiteral("Gültigkeitszeitraum von"), this), 1, 0);
    auto *period = new QHBoxLayout;
    period->addWidget(eFrom);
    period->addWidget(btFrom);
    period->addWidget(new QLabel(QStringLiteral("bis"), this));
    period->addWidget(eTo);
    period->addWidget(btTo);
    upper->addLayout(period, 1, 1, 1, 2);
    upper->addWidget(RadioGroup1, 0, 3, 2, 1);

    // The two pages with their grids.
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    tsEinzel = new QWidget;
    tsEinzel->setObjectName(QStringLiteral("tsEinzel"));
    tsSammel = new QWidget;
    tsSammel->setObjectName(QStringLiteral("tsSammel"));
    TrackGrid = NamedGrid(tsEinzel, "TrackGrid");
    CompleteTrackGrid = NamedGrid(tsSammel, "CompleteTrackGrid");
    TrackListBox = NamedGrid(tsSammel, "TrackListBox");
    (new QVBoxLayout(tsEinzel))->addWidget(TrackGrid);
    auto *sammel = new QHBoxLayout(tsSammel);
    // The stretch factors split the collective page 4:1 between its order grid and the track list.
    sammel->addWidget(CompleteTrackGrid, 4);
    sammel->addWidget(TrackListBox, 1);
    PageControl->addTab(tsEinzel, QStringLiteral("Vitrine"));
    PageControl->addTab(tsSammel, QStringLiteral("Sammel-TAVO"));

    // Row editor.
    meTrackNumber = NamedEdit(this, "meTrackNumber");
    meFullHeigth = NamedEdit(this, "meFullHeigth");
    meFullWidth = NamedEdit(this, "meFullWidth");
    meVisibleHeigth = NamedEdit(this, "meVisibleHeigth");
    meVisibleWidth = NamedEdit(this, "meVisibleWidth");
    meNumber = NamedEdit(this, "meNumber");
    cbVitrine = new QComboBox(this);
    cbVitrine->setObjectName(QStringLiteral("cbVitrine"));
    cbVitrine->addItems({QStringLiteral("Einzelvitrine [1]"), QStringLiteral("Doppelvitrine [2]"),
                         QStringLiteral("Dreifachvitrine [3]"), QStringLiteral("Vierfachvitrine [4]")});
    rgLanguage =
        RadioGroup(this, "rgLanguage", QStringLiteral("Sprachauswahl"), TShowcaseEditor::LanguageItems, 2, Language);
    rgMaterial = RadioGroup(this, "rgMaterial", QStringLiteral("Material"),
                            {QStringLiteral("hinterleuchtet (BLF)"), QStringLiteral("Banner")}, 1, Material);
    rgOrder = RadioGroup(this, "rgOrder", QStringLiteral("Bestellen"), {QStringLiteral("Ja"), QStringLiteral("Nein")},
                         1, OrderGroup);
    cbCompleteTrack = new QCheckBox(QStringLiteral("zu Sammel-TAVO"), this);
    cbCompleteTrack->setObjectName(QStringLiteral("cbCompleteTrack"));
    btNewTrack = NamedButton(this, "btNewTrack", QStringLiteral("&Neu"));
    btAddTrack = NamedButton(this, "btAddTrack", QStringLiteral("&Übernehmen"));
    btDelete = NamedButton(this, "btDelete", QStringLiteral("&Löschen"));
    btOrderReset = NamedButton(this, "btOrderReset", QStringLiteral("Best. zurück setzen"));
    btOrderReset->setToolTip(QStringLiteral("Bestellungen zurücksetzen"));
    lbTrackNumber = new QLabel(QStringLiteral("Gleisnummer:"), this);
    auto *editor = new QGridLayout;
    editor->addWidget(lbTrackNumber, 0, 0);
    editor->addWidget(meTrackNumber, 0, 1);
    editor->addWidget(new QLabel(QStringLiteral("Gesamtgrösse:"), this), 1, 0);
    editor->addWidget(new QLabel(QStringLiteral("Höhe:"), this), 1, 1);
    editor->addWidget(meFullHeigth, 1, 2);
    editor->addWidget(new QLabel(QStringLiteral("Breite:"), this), 1, 3);
    editor->addWidget(meFullWidth, 1, 4);
    editor->addWidget(new QLabel(QStringLiteral("[mm]"), this), 1, 5);
    editor->addWidget(new QLabel(QStringLiteral("Davon sichtbar:"), this), 2, 0);
    editor->addWidget(new QLabel(QStringLiteral("Höhe:"), this), 2, 1);
    editor->addWidget(meVisibleHeigth, 2, 2);
    editor->addWidget(new QLabel(QStringLiteral("Breite:"), this), 2, 3);
    editor->addWidget(meVisibleWidth, 2, 4);
    editor->addWidget(new QLabel(QStringLiteral("[mm]"), this), 2, 5);
    editor->addWidget(new QLabel(QStringLiteral("Vitrinenart:"), this), 3, 0);
    editor->addWidget(cbVitrine, 3, 1, 1, 2);
    editor->addWidget(new QLabel(QStringLiteral("Anzahl:"), this), 3, 3);
    editor->addWidget(meNumber, 3, 4);
    editor->addWidget(new QLabel(QStringLiteral("Stk."), this), 3, 5);
    editor->addWidget(rgLanguage, 0, 6, 4, 1);
    editor->addWidget(rgMaterial, 0, 7, 4, 1);
    editor->addWidget(rgOrder, 0, 8, 4, 1);
    auto *rowButtons = new QVBoxLayout;
    for (QWidget *w :
         {static_cast<QWidget *>(cbCompleteTrack), static_cast<QWidget *>(btNewTrack),
          static_cast<QWidget *>(btAddTrack), static_cast<QWidget *>(btDelete), static_cast<QWidget *>(btOrderReset)})
        rowButtons->addWidget(w);
    editor->addLayout(rowButtons, 0, 9, 4, 1);

    btOk = NamedButton(this, "btOk", QStringLiteral("&Ok"));
    btPrint = NamedButton(this, "btPrint", QStringLiteral(" Bestellung &Exportieren"));
    btCancel = NamedButton(this, "btCancel", QStringLiteral("&Abbrechen"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btOk);
    bottom->addWidget(btPrint);
    bottom->addWidget(btCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addWidget(PageControl, 1);
    layout->addLayout(editor);
    layout->addLayout(bottom);

    connect(btOk, &QPushButton::clicked, this, &TFormVitrine::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &TFormVitrine::btCancelClick);
    connect(btPrint, &QPushButton::clicked, this, &TFormVitrine::btPrintClick);
    connect(btFrom, &QPushButton::clicked, this, &TFormVitrine::btFromClick);
    connect(btTo, &QPushButton::clicked, this, &TFormVitrine::btToClick);
    connect(btNewTrack, &QPushButton::clicked, this, &TFormVitrine::btNewTrackClick);
    connect(btAddTrack, &QPushButton::clicked, this, &TFormVitrine::btAddTrackClick);
    connect(btDelete, &QPushButton::clicked, this, &TFormVitrine::btDeleteClick);
    connect(btOrderReset, &QPushButton::clicked, this, &TFormVitrine::btOrderResetClick);
    // Number edits are filtered only when editing ends, so typing is not interrupted;
    // meFilterInput also clears any red mark.
    for (QLineEdit *e : {meFullHeigth, meFullWidth, meVisibleHeigth, meVisibleWidth, meNumber})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { meFilterInput(e); });
    // The station clears its red mark when editing ends. From and To clear theirs on every text
    // change, because only the pickers change that text.
    connect(eStationName, &QLineEdit::editingFinished, this, [this] { eColorChangeEvent(eStationName); });
    connect(eFrom, &QLineEdit::textChanged, this, [this] { eColorChangeEvent(eFrom); });
    connect(eTo, &QLineEdit::textChanged, this, [this] { eColorChangeEvent(eTo); });
    // Moving the current cell in either order grid selects the matching order row in the editor
    // and shows its fields.
    for (QTableWidget *grid : {TrackGrid, CompleteTrackGrid})
        connect(grid, &QTableWidget::currentCellChanged, this,
                [this, grid](int row, int, int, int) { TrackGridRowChanging(grid, row); });
    connect(PageControl, &QTabWidget::currentChanged, this, &TFormVitrine::PageControlChanging);
}

void TFormVitrine::showEvent(QShowEvent *event)
{
    // Every show runs FormShow with bySystem true, which reloads the header and both grids from
    // the order.
    QDialog::showEvent(event);
    FormShow(true);
}

void TFormVitrine::SelectVitrinePage()
{
    PageControl->setCurrentWidget(tsEinzel);
}

void TFormVitrine::ShowTable(QTableWidget *grid, const TShowcaseTable &table)
{
    // Signals stay blocked during the rebuild, so clearing and refilling does not fire
    // currentCellChanged and select rows in the editor midway.
    const QSignalBlocker block(grid);
    grid->clearSpans();
    grid->clear();
    grid->setColumnCount(table.ColCount);
    grid->setRowCount(table.RowCount);
    for (const TShowcaseCell &cell : table.Cells) {
        auto *item = new QTableWidgetItem(cell.Text);
        item->setTextAlignment(Qt::AlignCenter);
        if (cell.Row < table.HeaderRows) {
            // Header cells get only the enabled flag, so they can be neither selected nor edited.
            item->setFlags(Qt::ItemIsEnabled);
            if (table.RedHeader)
                item->setForeground(QColor(255, 0, 0));
        }
        grid->setItem(cell.Row, cell.Col, item);
        if (cell.RowSpan > 1 || cell.ColSpan > 1)
            grid->setSpan(cell.Row, cell.Col, cell.RowSpan, cell.ColSpan);
    }
    // Fixed widths apply only to tables with the order grid's column count, so the track list
    // keeps the sizes it was built with.
    if (table.ColCount == ShowcaseTables::ColCount) {
        grid->setRowHeight(3, 80);
        for (int c = 1; c <= 4; ++c)
            grid->setColumnWidth(c, 80);
        grid->setColumnWidth(5, 100);
        for (int c = 6; c <= 8; ++c)
            grid->setColumnWidth(c, 60);
    }
}

void TFormVitrine::FormShow(bool bySystem)
{
    // Spaces are removed from the version, so a version "1 2" gives the title "Vitrine 12".
    setWindowTitle(QStringLiteral("Vitrine ") + QString(Version).remove(QLatin1Char(' ')));
    Edit.Clear();
    // Only a show by the system reads the page state and the header from the order. Refreshes
    // after row edits pass false and keep the header as typed.
    if (bySystem)
        ShowPageControls();
    if (bySystem && Edit.OrderRecord()) {
        // The currently checked occasion is handed to the editor first, so LoadHeader starts from
        // the dialog's choice.
        Edit.Header.Occasion = Occasion->checkedId();
        Edit.LoadHeader(LookupStation);
        eStationName->setText(Edit.Header.Station);
        eFrom->setText(Edit.Header.From);
        eTo->setText(Edit.Header.To);
        SelectItem(Occasion, Edit.Header.Occasion);
    }
    // Rows are sorted before both tables are built, so the grid order and the Bound lists agree.
    Edit.SortRows();
    const TShowcaseTable single = ShowcaseTables::OrderTable(Edit.OrderRecord(), false);
    const TShowcaseTable collective = ShowcaseTables::OrderTable(Edit.OrderRecord(), true);
    // Each Bound list gives the order row behind each data row. TrackGridRowChanging indexes it by
    // grid row minus the header rows.
    SingleRows = single.Bound;
    CollectiveRows = collective.Bound;
    ShowTable(TrackGrid, single);
    ShowTable(CompleteTrackGrid, collective);
    TrackGrid->setColumnWidth(0, 50);
    // A width of 1 all but hides the first column of the collective grid. Column 11 is hidden
    // while the collective page is open.
    CompleteTrackGrid->setColumnWidth(0, 1);
    CompleteTrackGrid->setColumnHidden(11, Edit.CollectivePage);
    // The track list is filled only on the collective page; otherwise it gets the table for an
    // empty list.
    ShowTable(TrackListBox,
              ShowcaseTables::TrackListTable(Edit.CollectivePage ? Edit.CollectiveTrackList() : QStringList()));
    ShowFields();
    btOk->setFocus();
}

void TFormVitrine::ReadFields()
{
    TShowcaseEditorFields &f = Edit.Fields;
    f.TrackNumber = meTrackNumber->text();
    f.FullHeight = meFullHeigth->text();
    f.FullWidth = meFullWidth->text();
    f.VisibleHeight = meVisibleHeigth->text();
    f.VisibleWidth = meVisibleWidth->text();
    f.Number = meNumber->text();
    f.Vitrine = cbVitrine->currentIndex();
    // checkedId() is -1 when no button is checked, and std::max turns that into item 0.
    f.Language = std::max(0, Language->checkedId());
    f.Material = std::max(0, Material->checkedId());
    f.Order = std::max(0, OrderGroup->checkedId());
    f.CompleteTrack = cbCompleteTrack->isChecked();
}

void TFormVitrine::ShowFields()
{
    const TShowcaseEditorFields &f = Edit.Fields;
    meTrackNumber->setText(f.TrackNumber);
    meFullHeigth->setText(f.FullHeight);
    meFullWidth->setText(f.FullWidth);
    meVisibleHeigth->setText(f.VisibleHeight);
    meVisibleWidth->setText(f.VisibleWidth);
    meNumber->setText(f.Number);
    cbVitrine->setCurrentIndex(f.Vitrine);
    // A negative index unchecks every button of the group, and an index without a button keeps the
    // old choice.
    SelectItem(Language, f.Language);
    SelectItem(Material, f.Material);
    SelectItem(OrderGroup, f.Order);
    cbCompleteTrack->setChecked(f.CompleteTrack);
}

QLineEdit *TFormVitrine::EditOf(TShowcaseEditor::TField field) const
{
    using F = TShowcaseEditor::TField;
    // None gives null, and PaintRed then does nothing.
    switch (field) {
    case F::StationName: return eStationName;
    case F::From: return eFrom;
    case F::To: return eTo;
    case F::TrackNumber: return meTrackNumber;
    case F::FullHeight: return meFullHeigth;
    case F::FullWidth: return meFullWidth;
    case F::VisibleHeight: return meVisibleHeigth;
    case F::VisibleWidth: return meVisibleWidth;
    case F::Number: return meNumber;
    case F::None: break;
    }
    return nullptr;
}

void TFormVitrine::PaintRed(TShowcaseEditor::TField field)
{
    QLineEdit *edit = EditOf(field);
    if (!edit)
        return;
    edit->setStyleSheet(QStringLiteral("background-color: red;"));
    // From and To are read-only, so focus goes to their picker button instead of the edit.
    if (field == TShowcaseEditor::TField::From)
        btFrom->setFocus();
    else if (field == TShowcaseEditor::TField::To)
        btTo->setFocus();
    else
        edit->setFocus();
}

void TFormVitrine::btNewTrackClick()
{
    Edit.Clear();
    ShowFields();
    // The track number is hidden on the collective page, so focus moves there only when it is
    // shown.
    if (meTrackNumber->isVisible())
        meTrackNumber->setFocus();
}

void TFormVitrine::btAddTrackClick()
{
    ReadFields();
    // Apply is told which page is open before it runs.
    Edit.CollectivePage = PageControl->currentWidget() == tsSammel;
    // On failure the input stays in the controls, and only the field named by RedField is marked.
    if (!Edit.Apply()) {
        PaintRed(Edit.RedField);
        return;
    }
    // Passing false keeps the header as edited while the grids and fields are rebuilt from the
    // order.
    FormShow(false);
}

void TFormVitrine::btDeleteClick()
{
    // With no current row there is nothing to delete, and the grids stay as they are.
    if (!Edit.Current)
        return;
    Edit.Delete();
    FormShow(false);
}

void TFormVitrine::btOrderResetClick()
{
    Edit.ResetOrders();
    FormShow(false);
}

void TFormVitrine::meFilterInput(QLineEdit *edit)
{
    edit->setStyleSheet(QString());
    edit->setText(TShowcaseEditor::FilterNumber(edit->text()));
}

void TFormVitrine::eColorChangeEvent(QLineEdit *edit)
{
    edit->setStyleSheet(QString());
}

void TFormVitrine::TrackGridRowChanging(QTableWidget *grid, int row)
{
    // Rows above ShowcaseTables::HeaderRows are header rows. Picking one clears the editor's row,
    // and its white selection colour keeps it from looking picked.
    const bool dataRow = row >= ShowcaseTables::HeaderRows;
    grid->setStyleSheet(dataRow ? QStringLiteral("selection-background-color: #ffffe1; selection-color: black;")
                                : QStringLiteral("selection-background-color: white; selection-color: black;"));
    const QList<TOVShowCaseRows *> &bound = grid == TrackGrid ? SingleRows : CollectiveRows;
    // QList::value gives null for an index past the end, so a data row with no bound order row
    // selects nothing. For example, grid row HeaderRows + 2 picks the third bound row.
    Edit.Select(dataRow ? bound.value(row - ShowcaseTables::HeaderRows) : nullptr);
    ShowFields();
}

void TFormVitrine::ShowPageControls()
{
    Edit.CollectivePage = PageControl->currentWidget() == tsSammel;
    lbTrackNumber->setVisible(!Edit.CollectivePage);
    meTrackNumber->setVisible(!Edit.CollectivePage);
    cbCompleteTrack->setVisible(!Edit.CollectivePage);
}

void TFormVitrine::PageControlChanging(int)
{
    ShowPageControls();
    // Before the dialog is shown, showEvent does the full refresh, so only a visible dialog
    // rebuilds here.
    if (isVisible())
        FormShow(false);
}

void TFormVitrine::btFromClick()
{
    // The picker always opens on today, not on the date already in the field. A picker closed
    // without a day leaves the field and the order unchanged.
    if (const std::optional<QDate> day = PickDate(QDate::currentDate())) {
        // The date is written as dd.MM.yyyy, so 8 January 2005 becomes "08.01.2005". The text also
        // goes straight into the order record when one exists.
        eFrom->setText(QLocale(QLocale::German).toString(*day, QStringLiteral("dd.MM.yyyy")));
        if (Edit.OrderRecord())
            Edit.OrderRecord()->OrderRangeFrom = eFrom->text();
    }
}

void TFormVitrine::btToClick()
{
    if (const std::optional<QDate> day = PickDate(QDate::currentDate())) {
        eTo->setText(QLocale(QLocale::German).toString(*day, QStringLiteral("dd.MM.yyyy")));
        if (Edit.OrderRecord())
            Edit.OrderRecord()->OrderRangeTo = eTo->text();
    }
}

bool TFormVitrine::StoreHeaderFromControls()
{
    Edit.Header.Station = eStationName->text();
    Edit.Header.From = eFrom->text();
    Edit.Header.To = eTo->text();
    Edit.Header.Occasion = Occasion->checkedId();
    // When StoreHeader refuses, the field it names is marked red and false tells the caller to
    // stop.
    if (!Edit.StoreHeader()) {
        PaintRed(Edit.RedField);
        return false;
    }
    return true;
}

void TFormVitrine::btOkClick()
{
    // The dialog closes only when the header was stored; otherwise it stays open with the bad
    // field marked.
    if (StoreHeaderFromControls())
        accept();
}

void TFormVitrine::btCancelClick()
{
    reject();
}

void TFormVitrine::btPrintClick()
{
    // The header is stored first so the export reflects the typed header. Without an order record
    // there is nothing to export.
    if (!StoreHeaderFromControls() || !Edit.OrderRecord())
        return;
    const TOVShowCase &order = *Edit.OrderRecord();
    const QString html = ShowcaseExport::Html(order);
    const QString path = Dialogs().SaveFile(ShowcaseExport::SaveDialogOptions(order.StationName));
    // An empty path means the save dialog was cancelled, and no file is written.
    if (!path.isEmpty())
        ShowcaseExport::Write(path, html);
}

void TFormVitrine::done(int result)
{
    // Ok, Cancel and closing the window all pass through done, so this reset runs on every close.
    FormClose();
    QDialog::done(result);
}

void TFormVitrine::FormClose()
{
    // Grids are cleared with their signals blocked so that no row selection reaches the editor.
    // The bound lists are emptied afterwards, since they point at order rows.
    for (QTableWidget *grid : {TrackGrid, CompleteTrackGrid, TrackListBox}) {
        const QSignalBlocker block(grid);
        grid->clearSpans();
        grid->clear();
        grid->setRowCount(0);
    }
    SingleRows.clear();
    CollectiveRows.clear();
    Edit.Clear();
    eStationName->clear();
    eFrom->clear();
    eTo->clear();
    // Resetting to the first occasion and showing the page-only controls again returns the dialog
    // to its freshly built state.
    SelectItem(Occasion, 0);
    cbCompleteTrack->setChecked(false);
    lbTrackNumber->setVisible(true);
    meTrackNumber->setVisible(true);
    cbCompleteTrack->setVisible(true);
}
