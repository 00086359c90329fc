/*
 * Builds and runs the destination editor. It has three panels, for one destination, two parts and
 * four parts, and only the one matching the checked box is visible. Load fills the fields from a
 * TDestFields, Fields reads them back in the same layout, and btOkClick hands the result to the
 * Store callback. While the user types, each destination field is measured through WidthOf and
 * placed through SetMarkers, so marker lines and the cut warning follow the text. Timers then
 * replace a station code with its name through LookupStation. An empty callback turns off only its
 * own step: measuring, placing, storing or looking up.
 */
#include "transfer/forms/formeditdeststation.h"

#include "grid/forms/formedittrackrange.h"
#include "transfer/forms/markerlines.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Milliseconds both timers wait after the last change before a station lookup runs.
constexpr int StationDelay = 3000;

// Every poster-text field uses the same face at a fixed 19 px, bold for destinations and plain for
// ranges and via stations.
QFont PosterFont(bool bold)
{
    QFont font(QStringLiteral("Vireo Sans Cond"));
    font.setPixelSize(19);
    font.setBold(bold);
    return font;
}

} // namespace

QLineEdit *TFormEditDestStation::NewEdit(QWidget *parent, const QString &name, bool bold)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFont(PosterFont(bold));
    return edit;
}

// Both kinds of line are children of the dialog itself, so SetPair can place them in dialog
// coordinates over whichever panel is showing.
QFrame *TFormEditDestStation::NewLine(const QString &name, bool current)
{
    return current ? MarkerLines::NewCurrentLine(this, name) : MarkerLines::NewLimitLine(this, name);
}

TFormEditDestStation::TFormEditDestStation(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormEditDestStation"));
    setModal(true);

    // One destination with its via stations.
    pNormalEdit = new QWidget(this);
    pNormalEdit->setObjectName(QStringLiteral("pNormalEdit"));
    eDestStation = NewEdit(pNormalEdit, QStringLiteral("eDestStation"), true);
    Memo1 = new QPlainTextEdit(pNormalEdit);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFont(PosterFont(false));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The filter catches the memo's focus loss, so Memo1OnExit normalises the via lines when the
    // user leaves the memo.
    Memo1->installEventFilter(this);
    auto *normal = new QGridLayout(pNormalEdit);
    normal->addWidget(new QLabel(QStringLiteral("Zielbahnhof:"), pNormalEdit), 0, 0);
    normal->addWidget(eDestStation, 0, 1);
    normal->addWidget(new QLabel(QStringLiteral("über Bahnhof:"), pNormalEdit), 1, 0, Qt::AlignTop);
    normal->addWidget(Memo1, 1, 1);
    // NormalPair is measured against eDestStation, but SetPair stretches its lines down to the
    // memo's bottom edge.
    NormalPair = {eDestStation, NewLine(QStringLiteral("shCurrent"), true), NewLine(QStringLiteral("shMax"), false)};

    // Two train parts.
    pSecondDest = new QWidget(this);
    pSecondDest->setObjectName(QStringLiteral("pSecondDest"));
    auto *second = new QVBoxLayout(pSecondDest);
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        auto *group = new QGroupBox(QStringLiteral("Zugteil %1: ").arg(n), pSecondDest);
        eRange[i] = NewEdit(group, QStringLiteral("eRange") + n, false);
        eSecondDestStation[i] = NewEdit(group, QStringLiteral("eSecondDestStation_") + n, true);
        btEdit[i] = new QPushButton(QStringLiteral("Bearbeiten"), group);
        btEdit[i]->setObjectName(i == 0 ? QStringLiteral("btEdit") : QStringLiteral("btEdit2"));
        auto *grid = new QGridLayout(group);
        grid->addWidget(new QLabel(QStringLiteral("Bereichsangabe:"), group), 0, 0);
        grid->addWidget(eRange[i], 0, 1);
        grid->addWidget(btEdit[i], 0, 2);
        grid->addWidget(new QLabel(QStringLiteral("Zielbahnhof:"), group), 1, 0);
        grid->addWidget(eSecondDestStation[i], 1, 1);
        second->addWidget(group);
        TwoPairs[i] = {eSecondDestStation[i], NewLine(QStringLiteral("shCurrent") + n, true),
                       NewLine(QStringLiteral("shMax") + n, false)};
        // Two-part buttons pass parts 0 and 1, and four-part buttons pass 2 to 5, so btEditClick
        // tells the layouts apart with part < 2.
        connect(btEdit[i], &QPushButton::clicked, this, [this, i] { btEditClick(i); });
        // For two parts, editing a range measures the range text alone and moves both two-part
        // pairs to that width; without WidthOf the width is -1.
        connect(eRange[i], &QLineEdit::textEdited, this,
                [this, i] { SetTwoPartMarkers(WidthOf ? WidthOf(eRange[i]->text(), DestinationFont()) : -1); });
    }
    auto *note = new QLabel(QStringLiteral("Bei 'Angabe' können Angaben zum betreffenden Zugteil erfolgen, z.B. "
                                           "'linker Zugteil' oder 'Gleisabschnitt D - E'"),
                            pSecondDest);
    note->setWordWrap(true);
    second->addWidget(note);

    // Four train parts.
    pThirdFourthDest = new QWidget(this);
    pThirdFourthDest->setObjectName(QStringLiteral("pThirdFourthDest"));
    auto *four = new QVBoxLayout(pThirdFourthDest);
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        auto *group = new QGroupBox(QStringLiteral("Zugteil %1: ").arg(n), pThirdFourthDest);
        eZugteilBereich[i] = NewEdit(group, QStringLiteral("eZugteil%1Bereich").arg(n), false);
        eZugteilZiel[i] = NewEdit(group, QStringLiteral("eZugteil%1Ziel").arg(n), true);
        // Stays hidden. PartWidth writes range plus destination into it, so the text measured is
        // the combined line.
        eCheckMarkers[i] = NewEdit(group, QStringLiteral("eCheckMarkers") + n, true);
        eCheckMarkers[i]->hide();
        btZugteil[i] = new QPushButton(QStringLiteral("Bearbeiten"), group);
        btZugteil[i]->setObjectName(QStringLiteral("btZugteil") + n);
        auto *grid = new QGridLayout(group);
        grid->addWidget(new QLabel(QStringLiteral("Bereichsangabe:"), group), 0, 0);
        grid->addWidget(eZugteilBereich[i], 0, 1);
        grid->addWidget(btZugteil[i], 0, 2);
        grid->addWidget(new QLabel(QStringLiteral("Zielbahnhof:"), group), 1, 0);
        grid->addWidget(eZugteilZiel[i], 1, 1);
        four->addWidget(group);
        FourPairs[i] = {eZugteilZiel[i], NewLine(QStringLiteral("shZugteil%1Current").arg(n), true),
                        NewLine(QStringLiteral("shZugteil%1Max").arg(n), false)};
        connect(btZugteil[i], &QPushButton::clicked, this, [this, i] { btEditClick(2 + i); });
        // In the four-part layout the width always comes from range and destination together,
        // through PartWidth.
        connect(eZugteilBereich[i], &QLineEdit::textEdited, this, [this, i] { SetFourPartMarkers(PartWidth(i)); });
    }

    lCutWarning = new QLabel(this);
    lCutWarning->setObjectName(QStringLiteral("lCutWarning"));
    QFont warning = lCutWarning->font();
    warning.setBold(true);
    lCutWarning->setFont(warning);
    lCutWarning->hide();
    cbSecondDest = new QCheckBox(QStringLiteral("2. Zugziel angeben (bei XPR 2)"), this);
    cbSecondDest->setObjectName(QStringLiteral("cbSecondDest"));
    cbThirdFourthDest = new QCheckBox(QStringLiteral("3 - 4 Zugziele angeben"), this);
    cbThirdFourthDest->setObjectName(QStringLiteral("cbThirdFourthDest"));
    btOk = new QPushButton(QStringLiteral("&OK"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btCancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));

    // ChangeTimer delays the lookup for a line edit and ChangeTimer2 the lookup for the memo's
    // current line; each change restarts its timer, so the lookup runs only after StationDelay
    // without typing.
    ChangeTimer = new QTimer(this);
    ChangeTimer->setObjectName(QStringLiteral("ChangeTimer"));
    ChangeTimer2 = new QTimer(this);
    ChangeTimer2->setObjectName(QStringLiteral("ChangeTimer2"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cbSecondDest);
    buttons->addWidget(cbThirdFourthDest);
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pNormalEdit);
    layout->addWidget(pSecondDest);
    layout->addWidget(pThirdFourthDest);
    layout->addWidget(lCutWarning);
    layout->addLayout(buttons);
    // The dialog starts in the one-destination layout with every marker line hidden.
    ShowLayout(TDestFields::OneDestination);

    // For each destination field, textEdited remeasures the text and restarts the delayed lookup,
    // and editingFinished does the lookup at once.
    for (int field = 1; field <= 7; ++field) {
        QLineEdit *edit = DestField(field);
        connect(edit, &QLineEdit::textEdited, this, [this, field] { eDestStationChange(field); });
        connect(edit, &QLineEdit::editingFinished, this, [this, field] { eDestStationExit(field); });
    }
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TFormEditDestStation::Memo1Change);
    // ChangedField remembers the last edited field, because one timer serves all seven fields.
    connect(ChangeTimer, &QTimer::timeout, this, [this] { eDestStationExit(ChangedField); });
    connect(ChangeTimer2, &QTimer::timeout, this, &TFormEditDestStation::ChangeTimer2Timer);
    connect(cbSecondDest, &QCheckBox::clicked, this, &TFormEditDestStation::cbSecondDestClick);
    connect(cbThirdFourthDest, &QCheckBox::clicked, this, &TFormEditDestStation::cbThirdFourthDestClick);
    connect(btOk, &QPushButton::clicked, this, &TFormEditDestStation::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &TFormEditDestStation::btCancelClick);
}

// Expects 1 to 7: for example 2 gives eSecondDestStation[0] and 5 gives eZugteilZiel[1].
QLineEdit *TFormEditDestStation::DestField(int field) const
{
    if (field == 1)
        return eDestStation;
    if (field <= 3)
        return eSecondDestStation[field - 2];
    return eZugteilZiel[field - 4];
}

void TFormEditDestStation::ShowLayout(TDestFields::TLayout layout)
{
    pNormalEdit->setVisible(layout == TDestFields::OneDestination);
    pSecondDest->setVisible(layout == TDestFields::TwoParts);
    pThirdFourthDest->setVisible(layout == TDestFields::FourParts);
    // Every marker line is hidden on a layout switch; SetPair shows lines again for the fields
    // that are visible.
    for (const TMarkerPair &pair :
         {NormalPair, TwoPairs[0], TwoPairs[1], FourPairs[0], FourPairs[1], FourPairs[2], FourPairs[3]}) {
        pair.Current->hide();
        pair.Max->hide();
    }
}

void TFormEditDestStation::Load(const TDestFields &fields, int col, int row)
{
    // Both boxes are cleared first, so the click handlers below start from the one-destination
    // state.
    cbSecondDest->setChecked(false);
    cbThirdFourthDest->setChecked(false);
    ShowLayout(TDestFields::OneDestination);
    if (fields.Layout == TDestFields::TwoParts) {
        cbSecondDest->setChecked(true);
        // setChecked emits no clicked signal, so the handler is called directly. It empties the
        // part fields, which is why the texts are filled in only afterwards.
        cbSecondDestClick();
        for (int i = 0; i < 2; ++i) {
            eRange[i]->setText(fields.Parts.value(2 * i));
            eSecondDestStation[i]->setText(fields.Parts.value(2 * i + 1));
        }
    } else if (fields.Layout == TDestFields::FourParts) {
        cbThirdFourthDest->setChecked(true);
        cbThirdFourthDestClick();
        for (int i = 0; i < 4; ++i) {
            eZugteilBereich[i]->setText(fields.Parts.value(2 * i));
            eZugteilZiel[i]->setText(fields.Parts.value(2 * i + 1));
        }
    } else {
        eDestStation->setText(fields.Dest);
        // Via lines go into the memo one per line; Fields reverses this with MemoLines.
        Memo1->setPlainText(fields.Via.join(QLatin1Char('\n')));
    }
    EditCol = col;
    EditRow = row;
}

TDestFields TFormEditDestStation::Fields() const
{
    TDestFields fields;
    // cbSecondDest is tested first; the click handlers keep at most one box checked.
    if (cbSecondDest->isChecked()) {
        fields.Layout = TDestFields::TwoParts;
        for (int i = 0; i < 2; ++i)
            fields.Parts << eRange[i]->text() << eSecondDestStation[i]->text();
    } else if (cbThirdFourthDest->isChecked()) {
        fields.Layout = TDestFields::FourParts;
        for (int i = 0; i < 4; ++i)
            fields.Parts << eZugteilBereich[i]->text() << eZugteilZiel[i]->text();
    } else {
        fields.Dest = eDestStation->text();
        // MemoLines drops a trailing empty line, so a final line break adds no empty via station.
        fields.Via = TDestFields::MemoLines(Memo1->toPlainText());
    }
    return fields;
}

void TFormEditDestStation::showEvent(QShowEvent *event)
{
    setWindowTitle(QStringLiteral("Eingabe Ziel/Zwischenbahnhöfe ") + Version.trimmed());
    QDialog::showEvent(event);
    // Runs after the base show, once the fields have on-screen positions: the via text is
    // normalised and the markers are laid out. SetPair skips hidden fields, so only the visible
    // layout gets lines.
    Memo1OnExit();
    SetPair(NormalPair, -1);
    SetTwoPartMarkers(-1);
    for (int i = 0; i < 4; ++i)
        SetPair(FourPairs[i], PartWidth(i) > 0 ? PartWidth(i) : -1);
    btOk->setFocus();
}

// Places a marker pair beside its field; the warning follows the last pair set.
void TFormEditDestStation::SetPair(const TMarkerPair &pair, int width)
{
    // Without a SetMarkers callback, or for a hidden field, no line is moved.
    if (!SetMarkers || !pair.Field->isVisible())
        return;
    const QPoint topLeft = pair.Field->mapTo(this, QPoint(0, 0));
    // When the callback returns no value, the lines keep their previous position and visibility.
    const std::optional<TLengthMarkers> markers = SetMarkers(topLeft.x(), width);
    if (!markers)
        return;
    int height = pair.Field->height();
    // For the single destination the lines reach from the field's top to the memo's bottom, so
    // they cover the via lines too; for example, a field top at y 20 and a memo bottom at y 200
    // give a height of 180.
    if (pair.Field == eDestStation)
        height = Memo1->mapTo(this, QPoint(0, Memo1->height())).y() - topLeft.y();
    pair.Current->setGeometry(markers->Marker, topLeft.y(), pair.Current->width(), height);
    pair.Max->setGeometry(markers->OuterLimit, topLeft.y(), pair.Max->width(), height);
    for (QFrame *line : {pair.Current, pair.Max}) {
        line->show();
        line->raise();
    }
    MarkerLines::ShowPen(pair.Current, lCutWarning, *markers);
}

void TFormEditDestStation::SetTwoPartMarkers(int width)
{
    SetPair(TwoPairs[0], width);
    // Both two-part pairs get the same width, taken from whichever field was edited last.
    SetPair(TwoPairs[1], width);
}

void TFormEditDestStation::SetFourPartMarkers(int width)
{
    for (const TMarkerPair &pair : FourPairs)
        SetPair(pair, width);
}

// Part N's range and destination as the poster prints them, in one line.
int TFormEditDestStation::PartWidth(int part)
{
    // The measured string is range, one space, then destination; for example "A-C" and "Berlin"
    // are measured as "A-C Berlin".
    eCheckMarkers[part]->setText(eZugteilBereich[part]->text() + QLatin1Char(' ') + eZugteilZiel[part]->text());
    return WidthOf ? WidthOf(eCheckMarkers[part]->text(), DestinationFont()) : -1;
}

void TFormEditDestStation::cbSecondDestClick()
{
    // Checking clears the other box and empties both part rows, and unchecking empties the single
    // destination and the memo, so a layout switch always drops what was typed.
    if (cbSecondDest->isChecked()) {
        cbThirdFourthDest->setChecked(false);
        ShowLayout(TDestFields::TwoParts);
        for (int i = 0; i < 2; ++i) {
            eRange[i]->clear();
            eSecondDestStation[i]->clear();
        }
        SetTwoPartMarkers(-1);
    } else {
        ShowLayout(TDestFields::OneDestination);
        eDestStation->clear();
        Memo1->clear();
        SetPair(NormalPair, -1);
    }
}

void TFormEditDestStation::cbThirdFourthDestClick()
{
    if (cbThirdFourthDest->isChecked()) {
        cbSecondDest->setChecked(false);
        ShowLayout(TDestFields::FourParts);
        for (int i = 0; i < 4; ++i) {
            eZugteilBereich[i]->clear();
            eZugteilZiel[i]->clear();
            eCheckMarkers[i]->clear();
        }
        SetFourPartMarkers(-1);
    } else {
        ShowLayout(TDestFields::OneDestination);
        eDestStation->clear();
        Memo1->clear();
        SetPair(NormalPair, -1);
    }
}

void TFormEditDestStation::btEditClick(int part)
{
    const bool two = part < 2;
    // Parts 0-1 are the two-part ranges and 2-5 the four-part ranges; the range dialog gets 0 for
    // two parts and 1 for four.
    QLineEdit *range = two ? eRange[part] : eZugteilBereich[part - 2];
    QString result;
    {
        TFormEditTrackRange dialog(this, range->text(), two ? 0 : 1, Version);
        dialog.exec();
        result = dialog.RangeText;
    }
    // The result is written back however exec() returned.
    range->setText(result);
    if (two)
        SetTwoPartMarkers(WidthOf ? WidthOf(result, DestinationFont()) : -1);
    else
        SetFourPartMarkers(PartWidth(part - 2));
}

void TFormEditDestStation::eDestStationChange(int field)
{
    QLineEdit *edit = DestField(field);
    // Measures the destination text alone; for fields 4-7 the width is then recomputed with the
    // range included.
    const int width = WidthOf ? WidthOf(edit->text(), DestinationFont()) : -1;
    if (field == 1)
        SetPair(NormalPair, width);
    else if (field <= 3)
        SetTwoPartMarkers(width);
    else
        SetFourPartMarkers(PartWidth(field - 4));
    // Restarting on every keystroke means the lookup runs StationDelay after the last edit of this
    // field.
    ChangedField = field;
    ChangeTimer->start(StationDelay);
}

void TFormEditDestStation::eDestStationExit(int field)
{
    // Stops any pending delayed lookup, since the field is handled now; a ChangedField of 0,
    // before any edit, fails the range test that follows.
    ChangeTimer->stop();
    if (field < 1 || field > 7)
        return;
    QLineEdit *edit = DestField(field);
    const QString replaced = TDestFields::ReplaceStation(edit->text(), LookupStation);
    if (replaced != edit->text())
        edit->setText(replaced);
}

void TFormEditDestStation::Memo1Change()
{
    // The widest memo line, measured in the via-station font, decides the width; widest starts at
    // 0.
    if (WidthOf) {
        int widest = 0;
        for (const QString &line : Memo1->toPlainText().split(QLatin1Char('\n')))
            widest = std::max(widest, WidthOf(line, ViaStationFont()));
        SetPair(NormalPair, widest);
    }
    // The delayed lookup affects only the line that holds the cursor when the timer fires.
    ChangeTimer2->start(StationDelay);
}

void TFormEditDestStation::ChangeTimer2Timer()
{
    ChangeTimer2->stop();
    QTextCursor cursor = Memo1->textCursor();
    const QString line = cursor.block().text();
    const QString replaced = TDestFields::ReplaceStation(line, LookupStation);
    // Blank lines, and texts the lookup leaves as they are, leave the memo untouched.
    if (line.trimmed().isEmpty() || replaced == line)
        return;
    // Selects the whole block, so the entire line is replaced rather than text at the cursor.
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // Blocking textChanged keeps the replacement from calling Memo1Change, which would remeasure
    // and restart this timer.
    const QSignalBlocker block(Memo1);
    cursor.insertText(replaced);
}

void TFormEditDestStation::Memo1OnExit()
{
    ChangeTimer2->stop();
    if (Memo1->toPlainText().isEmpty())
        return;
    // Example: "  X\n\nyz \n" gives the lines "  X", "" and "yz "; "X" becomes its name if the
    // lookup knows it, the blank line stays empty, and "yz" is trimmed.
    const QStringList lines = TDestFields::NormaliseVia(TDestFields::MemoLines(Memo1->toPlainText()), LookupStation);
    const QString text = lines.join(QLatin1Char('\n'));
    if (text != Memo1->toPlainText()) {
        // Blocked so that the rewrite does not start ChangeTimer2 again.
        const QSignalBlocker block(Memo1);
        Memo1->setPlainText(text);
    }
}

bool TFormEditDestStation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Memo1 && event->type() == QEvent::FocusOut)
        Memo1OnExit();
    // The event is not consumed, so the memo still gets its own focus-out handling.
    return QDialog::eventFilter(watched, event);
}

void TFormEditDestStation::btOkClick()
{
    // Normalises the via lines first, so Fields() reads them replaced and trimmed even while a
    // delayed lookup is still pending.
    Memo1OnExit();
    if (Store)
        Store(Fields());
    // After storing, the dialog is put back into an empty one-destination state.
    eDestStation->clear();
    Memo1->clear();
    cbSecondDest->setChecked(false);
    cbThirdFourthDest->setChecked(false);
    ShowLayout(TDestFields::OneDestination);
    accept();
}

void TFormEditDestStation::btCancelClick()
{
    // Cancel resets only the boxes and the layout; the field texts stay until the next Load or box
    // click.
    cbSecondDest->setChecked(false);
    cbThirdFourthDest->setChecked(false);
    ShowLayout(TDestFields::OneDestination);
    reject();
}
