/*
 * Builds and runs the remark editor. The user composes a remark from weekday, date and
 * connector-word picks, or types free text, and on OK the result goes to a TFormRefers creator.
 * The composing state lives in Control. Each pick calls one of its Add methods and then
 * ApplyState, copies Control.Text into the field, and ShowControl mirrors Control's mode and
 * switches onto the widgets. A double click on a word opens a weekday or date menu that replaces
 * just that word, and every text change remeasures the field and moves three marker lines in a
 * strip below it.
 */
#include "transfer/forms/formeditremarks.h"

#include "showcase/forms/framedatechange.h"
#include "transfer/forms/formrefers.h"
#include "transfer/forms/markerlines.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These names fill both the list and the weekday menu; lbDaysDblClick passes only their first two
// letters.
const char *const DayNames[] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
// Tooltip shown while the field is read-only.
const QString Hint = QStringLiteral("Doppelklick um Wochentag oder Datum zu ändern ");

} // namespace

TFormEditRemarks::TFormEditRemarks(QWidget *creator)
    : QDialog(creator, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Creator(creator)
{
    setObjectName(QStringLiteral("FormEditRemarks"));
    setModal(true);
    // Sets the object name and returns the widget with its own type, so the result can be assigned
    // directly.
    const auto named = [](auto *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };

    rbWeekDay = named(new QRadioButton(QStringLiteral("Wochentag"), this), "rbWeekDay");
    rbDate = named(new QRadioButton(QStringLiteral("Datum"), this), "rbDate");
    rbFreeText = named(new QRadioButton(QStringLiteral("Freitext"), this), "rbFreeText");
    rbWeekDay->setChecked(true);
    lbDays = named(new QListWidget(this), "lbDays");
    mcDate = named(new QCalendarWidget(this), "mcDate");
    Button1 = named(new QPushButton(QStringLiteral("&Datum übernehmen"), this), "Button1");

    // Each connector button passes its word and a kind number to Control.AddConnector; "bis" and
    // the dash share kind 2.
    const auto connector = [&](const char *name, const QString &word, int kind) {
        auto *button = named(new QToolButton(this), name);
        button->setText(QLatin1Char('"') + word + QLatin1Char('"'));
        connect(button, &QToolButton::clicked, this, [this, word, kind] { btConntectorClick(word, kind); });
        return button;
    };
    btConntector1 = connector("btConntector1", QStringLiteral("ausser"), 1);
    btConntector2 = connector("btConntector2", QStringLiteral("bis"), 2);
    btConntector2b = connector("btConntector2b", TRemarkControl::RangeDash(), 2);
    btConntector3 = connector("btConntector3", QStringLiteral("und"), 3);
    btConntector5 = connector("btConntector5", QStringLiteral("nicht"), 7);
    btConntector6 = connector("btConntector6", QStringLiteral("auch"), 6);
    btConntector8 = connector("btConntector8", QStringLiteral("ab"), 5);

    eRemarkString = named(new QLineEdit(this), "eRemarkString");
    QFont font(QStringLiteral("Vireo Sans Cond"));
    font.setPixelSize(16);
    eRemarkString->setFont(font);
    // The field starts read-only; ShowControl makes it editable only when Control allows free
    // text.
    eRemarkString->setReadOnly(true);
    eRemarkString->setToolTip(Hint);
    // The right button opens no menu; a double click chooses one.
    eRemarkString->setContextMenuPolicy(Qt::NoContextMenu);
    // The filter catches the double click that opens the correction menus.
    eRemarkString->installEventFilter(this);

    MarkerStrip = named(new QWidget(this), "MarkerStrip");
    // The strip holds the three marker lines, which are placed in strip coordinates.
    MarkerStrip->setFixedHeight(12);
    lCutWarning = named(new QLabel(this), "lCutWarning");
    QFont warning = lCutWarning->font();
    warning.setBold(true);
    lCutWarning->setFont(warning);
    lCutWarning->hide();
    // The marker lines stand in the strip under the field and move with it.
    shCurrent = MarkerLines::NewCurrentLine(MarkerStrip, QStringLiteral("shCurrent"));
    shMax1 = MarkerLines::NewLimitLine(MarkerStrip, QStringLiteral("shMax1"));
    shMax2 = MarkerLines::NewLimitLine(MarkerStrip, QStringLiteral("shMax2"));

    ChooseDate = named(new QMenu(this), "ChooseDate");
    MenuItem1 = named(ChooseDate->addAction(QStringLiteral("Datum wählen")), "MenuItem1");
    // A right click on the calendar opens ChooseDate, whose one item takes the date just like
    // Button1.
    mcDate->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mcDate, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ChooseDate->popup(mcDate->mapToGlobal(pos)); });
    connect(MenuItem1, &QAction::triggered, this, &TFormEditRemarks::MenuItem1Click);
    PopupMenuDays = named(new QMenu(this), "PopupMenuDays");
    for (const char *day : DayNames) {
        const QString caption = QString::fromUtf8(day);
        connect(PopupMenuDays->addAction(caption), &QAction::triggered, this,
                [this, caption] { WeekDayClick(caption); });
    }
    PopupDates = named(new QMenu(this), "PopupDates");
    Datumndern1 = named(PopupDates->addAction(QStringLiteral("Datum ändern...")), "Datumndern1");
    connect(Datumndern1, &QAction::triggered, this, &TFormEditRemarks::Datumndern1Click);

    btClear = named(new QPushButton(QStringLiteral("&Neu"), this), "btClear");
    btOk = named(new QPushButton(QStringLiteral("&Ok"), this), "btOk");
    btAbbrechen = named(new QPushButton(QStringLiteral("&Abbrechen"), this), "btAbbrechen");
    btOk->setEnabled(false);

    auto *modes = new QHBoxLayout;
    modes->addWidget(rbWeekDay);
    modes->addWidget(rbDate);
    modes->addWidget(rbFreeText);
    auto *dates = new QVBoxLayout;
    dates->addWidget(mcDate);
    dates->addWidget(Button1);
    auto *pickers = new QHBoxLayout;
    pickers->addWidget(lbDays);
    pickers->addLayout(dates);
    auto *links = new QGroupBox(QStringLiteral("Verknüpfung"), this);
    auto *linkLayout = new QHBoxLayout(links);
    for (QToolButton *b :
         {btConntector1, btConntector2, btConntector2b, btConntector3, btConntector5, btConntector6, btConntector8})
        linkLayout->addWidget(b);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btClear);
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btAbbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(modes);
    layout->addLayout(pickers);
    layout->addWidget(links);
    layout->addWidget(eRemarkString);
    layout->addWidget(MarkerStrip);
    layout->addWidget(lCutWarning);
    layout->addLayout(buttons);

    connect(rbWeekDay, &QRadioButton::clicked, this, [this] { rbClick(RemarkWeekdays); });
    connect(rbDate, &QRadioButton::clicked, this, [this] { rbClick(RemarkDates); });
    connect(rbFreeText, &QRadioButton::clicked, this, [this] { rbClick(RemarkFreeText); });
    connect(lbDays, &QListWidget::itemDoubleClicked, this, &TFormEditRemarks::lbDaysDblClick);
    connect(Button1, &QPushButton::clicked, this, &TFormEditRemarks::Button1Click);
    connect(btClear, &QPushButton::clicked, this, &TFormEditRemarks::btClearClick);
    connect(btOk, &QPushButton::clicked, this, &TFormEditRemarks::btOkClick);
    connect(btAbbrechen, &QPushButton::clicked, this, &TFormEditRemarks::btAbbrechenClick);
    connect(eRemarkString, &QLineEdit::textChanged, this, &TFormEditRemarks::eRemarkStringChange);

    // Brings the widgets into line with Control's initial state.
    ShowControl();
}

void TFormEditRemarks::showEvent(QShowEvent *event)
{
    // Each show starts again from Preset and its composed text.
    Control.ReadPreset(Preset);
    eRemarkString->setText(Control.Text);
    ShowControl();
    // The calendar always opens on today.
    mcDate->setSelectedDate(QDate::currentDate());
    setWindowTitle(QStringLiteral("Bemerkungsfeld bearbeiten ") + Version.trimmed());
    // The list is refilled on every show, in DayNames order.
    lbDays->clear();
    for (const char *day : DayNames)
        lbDays->addItem(QString::fromUtf8(day));
    // Overrides the Ok switch that ShowControl just set: OK is enabled whenever the preset gave
    // non-blank text.
    btOk->setEnabled(!eRemarkString->text().trimmed().isEmpty());
    QDialog::showEvent(event);
    // Measures the preset text now that the field has its position; eRemarkStringChange does
    // nothing while the dialog is not visible.
    eRemarkStringChange();
    btOk->setFocus();
}

bool TFormEditRemarks::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left double click is handled. It is consumed, so the line edit's own double-click
    // handling does not run.
    if (watched == eRemarkString && event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            // The character index under the mouse picks the word, and the global point places the
            // menu.
            eRemarkStringDblClick(eRemarkString->cursorPositionAt(mouse->position().toPoint()),
                                  mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Copies the composing state onto the widgets.
void TFormEditRemarks::ShowControl()
{
    const TRemarkSwitches &s = Control.Switches;
    rbWeekDay->setChecked(Control.Mode == RemarkWeekdays);
    rbDate->setChecked(Control.Mode == RemarkDates);
    rbFreeText->setChecked(Control.Mode == RemarkFreeText);
    eRemarkString->setReadOnly(!Control.FreeTextEditable);
    eRemarkString->setToolTip(Control.FreeTextEditable ? QString() : Hint);
    lbDays->setEnabled(s.Days);
    mcDate->setEnabled(s.Calendar);
    btConntector1->setEnabled(s.Ausser);
    btConntector2->setEnabled(s.Bis);
    btConntector2b->setEnabled(s.Dash);
    btConntector3->setEnabled(s.Und);
    // These three connectors share one switch.
    for (QToolButton *b : {btConntector5, btConntector6, btConntector8})
        b->setEnabled(s.NichtAuchAb);
    btOk->setEnabled(s.Ok);
}

// eRemarkStringChange measures with the field's pixel size, so the markers follow a size change
// here.
void TFormEditRemarks::SetFieldFontSize(int pixels)
{
    QFont font = eRemarkString->font();
    font.setPixelSize(pixels);
    eRemarkString->setFont(font);
}

void TFormEditRemarks::rbClick(TRemarkMode mode)
{
    // Choosing weekdays or dates empties the field; choosing free text keeps the current text for
    // editing.
    if (mode != RemarkFreeText)
        eRemarkString->clear();
    Control.SelectMode(mode);
    ShowControl();
    if (mode == RemarkFreeText)
        eRemarkString->setFocus();
}

void TFormEditRemarks::lbDaysDblClick()
{
    if (!lbDays->currentItem())
        return;
    // Passes only the first two letters, for example "Di" for "Dienstag".
    Control.AddWeekday(lbDays->currentItem()->text().left(2));
    // Every pick uses the same order: add, ApplyState, copy the text, then ShowControl, so the
    // switches match the new text.
    Control.ApplyState();
    eRemarkString->setText(Control.Text);
    ShowControl();
}

void TFormEditRemarks::btConntectorClick(const QString &word, int kind)
{
    Control.AddConnector(word, kind);
    Control.ApplyState();
    eRemarkString->setText(Control.Text);
    ShowControl();
}

void TFormEditRemarks::Button1Click()
{
    Control.AddDate(mcDate->selectedDate());
    Control.ApplyState();
    eRemarkString->setText(Control.Text);
    ShowControl();
}

void TFormEditRemarks::MenuItem1Click()
{
    Button1Click();
}

void TFormEditRemarks::eRemarkStringDblClick(int position, const QPoint &globalPos)
{
    const QString text = eRemarkString->text();
    // The range is saved so that the menu action later replaces exactly the clicked word, even
    // after the menu has closed.
    SelectedRange = TRemarkControl::WordAt(text, position);
    eRemarkString->setSelection(SelectedRange.Start, SelectedRange.Length);
    SelectedElement = TRemarkControl::SelectedElementOf(text.mid(SelectedRange.Start, SelectedRange.Length));
    // Control decides from the selected element whether a weekday, a date or nothing can be
    // corrected; popup() does not wait for a choice.
    switch (Control.CorrectionFor(SelectedElement)) {
    case TWordCorrection::Weekday: PopupMenuDays->popup(globalPos); break;
    case TWordCorrection::Date: PopupDates->popup(globalPos); break;
    case TWordCorrection::None: break;
    }
}

void TFormEditRemarks::WeekDayClick(const QString &dayCaption)
{
    // Takes the selection from the current field text at the saved range.
    const QString selection = eRemarkString->text().mid(SelectedRange.Start, SelectedRange.Length);
    ReplaceSelection(TRemarkControl::WeekdayReplacement(dayCaption, selection));
}

void TFormEditRemarks::Datumndern1Click()
{
    const QString selection = eRemarkString->text().mid(SelectedRange.Start, SelectedRange.Length);
    // The date dialog opens on the pending date, or on today when none is valid.
    const QDate shown = Control.PendingDate.isValid() ? Control.PendingDate : QDate::currentDate();
    // A cancelled pick keeps the old PendingDate; the replacement is made either way.
    if (const std::optional<QDate> chosen = TFrameDateChange::Pick(this, shown))
        Control.PendingDate = *chosen;
    ReplaceSelection(Control.DateReplacement(selection));
}

// Only the field changes; the composed elements keep their words, so the
// next composing step shows the composed text again.
void TFormEditRemarks::ReplaceSelection(const QString &replacement)
{
    // Replaced splices the replacement into the field text at the saved range.
    eRemarkString->setText(TRemarkControl::Replaced(eRemarkString->text(), SelectedRange, replacement));
    Control.Render();
    ShowControl();
}

// The line measured in the font the poster prints the remarks with, at the
// size the remarks dialog gave the field.
void TFormEditRemarks::eRemarkStringChange()
{
    // Nothing is measured while the dialog is hidden or without SetMarkers; showEvent calls this
    // again once the dialog is visible.
    if (!SetMarkers || !isVisible())
        return;
    // The trimmed text is measured in RemarkFont at the field's current pixel size.
    const int width =
        WidthOf ? WidthOf(eRemarkString->text().trimmed(), RemarkFont(eRemarkString->font().pixelSize())) : -1;
    // SetMarkers works in dialog coordinates, so each x is shifted by the strip's left edge; for
    // example, a Marker of 250 with the strip at 10 puts the line at x 240 in the strip.
    const std::optional<TLengthMarkers> markers = SetMarkers(eRemarkString->mapTo(this, QPoint(0, 0)).x(), width);
    if (!markers)
        return;
    const int stripLeft = MarkerStrip->mapTo(this, QPoint(0, 0)).x();
    const auto place = [this, stripLeft](QFrame *line, int x) {
        line->setGeometry(x - stripLeft, 0, line->width(), MarkerStrip->height());
        line->show();
    };
    place(shCurrent, markers->Marker);
    // Here both limits get a line, the inner one and the outer one.
    place(shMax1, markers->InnerLimit);
    place(shMax2, markers->OuterLimit);
    MarkerLines::ShowPen(shCurrent, lCutWarning, *markers);
}

void TFormEditRemarks::btClearClick()
{
    eRemarkString->clear();
    // Reset keeps the current mode, so the user stays in weekdays, dates or free text.
    Control.Reset(Control.Mode);
    ShowControl();
    // OK stays off until the field has text again.
    btOk->setEnabled(false);
}

void TFormEditRemarks::btOkClick()
{
    // Only a TFormRefers creator receives the text; with any other creator the dialog still
    // accepts but hands nothing back.
    if (auto *refers = qobject_cast<TFormRefers *>(Creator))
        refers->EditorResult = eRemarkString->text();
    accept();
}

void TFormEditRemarks::btAbbrechenClick()
{
    reject();
}
