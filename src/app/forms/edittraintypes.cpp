/*
 * Builds a modal dialog that edits train types through a TTrainTypeEditor controller, which holds
 * the field values, the list of entries and the rules for which controls are enabled. Each user
 * action first copies the line edits into Controller.Fields (CollectFields), lets the controller
 * decide, then writes the controller's state back (ShowState). The list widget is refilled only
 * when the controller's ListVersion differs from the one last shown, with its signals blocked so a
 * refill never counts as a choice. A filter on the list's viewport tracks mouse presses so that a
 * click that changes the current entry loads it once, not twice.
 */
#include "edittraintypes.h"

#include "model/blanks.h"
#include "model/ovmain.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <utility>

TFormEditTrainTypes::TFormEditTrainTypes(TIniFile &ini, QWidget *parent) : QDialog(parent), Controller(ini)
{
    setObjectName(QStringLiteral("FormEditTrainTypes"));
    setWindowTitle(QStringLiteral("Zuggattungen bearbeiten"));

    lbTrainTypes = new QListWidget(this);
    lbTrainTypes->setObjectName(QStringLiteral("lbTrainTypes"));
    lbTrainTypes->setSelectionMode(QAbstractItemView::SingleSelection);

    // Each line edit gets an object name so it can be found by name, and the dialog as parent, so
    // Qt frees it with the dialog.
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    ePrio = edit("ePrio");
    eShortName = edit("eShortName");
    eLongName = edit("eLongName");
    auto *colors = new QHBoxLayout;
    // Index 0 to 3 of eCMYK is C, M, Y, K; CollectFields and ShowState rely on this order.
    const char *colorNames[] = {"eCMYK1", "eCMYK2", "eCMYK3", "eCMYK4"};
    const char *colorLabels[] = {"C", "M", "Y", "K"};
    for (int i = 0; i < 4; ++i) {
        eCMYK[i] = edit(colorNames[i]);
        eCMYK[i]->setMaximumWidth(50);
        colors->addWidget(new QLabel(QLatin1String(colorLabels[i]), this));
        colors->addWidget(eCMYK[i]);
    }
    colors->addStretch();

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Priorität:"), ePrio);
    fields->addRow(QStringLiteral("Kurzbezeichnung:"), eShortName);
    fields->addRow(QStringLiteral("Langbezeichnung:"), eLongName);
    fields->addRow(QStringLiteral("CMYK-Farbwerte:"), colors);

    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Without auto-default, Enter in a line edit does not press one of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    btNeu = button("btNeu", QStringLiteral("&Neu"));
    btSpeichern = button("btSpeichern", QStringLiteral("&Speichern"));
    btLoeschen = button("btLoeschen", QStringLiteral("&Löschen"));
    btBeenden = button("btBeenden", QStringLiteral("&Beenden"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btNeu);
    buttons->addWidget(btSpeichern);
    buttons->addWidget(btLoeschen);
    buttons->addStretch();
    buttons->addWidget(btBeenden);

    auto *right = new QVBoxLayout;
    right->addLayout(fields);
    right->addStretch();
    auto *top = new QHBoxLayout;
    // Stretch 1 against 2 gives the list a third of the width.
    top->addWidget(lbTrainTypes, 1);
    top->addLayout(right, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // Mouse events reach the list's viewport, not the list widget itself, so the filter sits
    // there.
    lbTrainTypes->viewport()->installEventFilter(this);
    // A click on a new entry runs: press (PressInCourse true, ChosenByPress false), this handler
    // (ChosenByPress true, entry loaded), release, then itemClicked, which sees true, skips and
    // resets it. A keyboard move arrives with no press in course and loads here alone.
    connect(lbTrainTypes, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        ChosenByPress = PressInCourse;
        lbTrainTypesClick(item);
    });
    connect(lbTrainTypes, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The press already loaded a newly chosen entry.
        if (!std::exchange(ChosenByPress, false))
            lbTrainTypesClick(item);
    });
    connect(btNeu, &QPushButton::clicked, this, &TFormEditTrainTypes::btNeuClick);
    connect(btSpeichern, &QPushButton::clicked, this, &TFormEditTrainTypes::btSpeichernClick);
    connect(btLoeschen, &QPushButton::clicked, this, &TFormEditTrainTypes::btLoeschenClick);
    // accept ends in done(), so "&Beenden" also asks about unsaved changes.
    connect(btBeenden, &QPushButton::clicked, this, &QDialog::accept);
    resize(560, 320);
}

void TFormEditTrainTypes::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimized window;
    // only a real opening reloads the controller.
    if (!event->spontaneous())
        FormShow();
}

void TFormEditTrainTypes::FormShow()
{
    Controller.Show();
    ShowState();
    btBeenden->setFocus();
}

bool TFormEditTrainTypes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lbTrainTypes->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            PressInCourse = true;
            ChosenByPress = false;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            PressInCourse = false;
        }
    }
    // The filter only watches; returning the base result lets the list handle every event as
    // usual.
    return QDialog::eventFilter(watched, event);
}

void TFormEditTrainTypes::lbTrainTypesClick(QListWidgetItem *item)
{
    if (!item)
        return;
    // Saving the shown entry first refills the list, which frees `item`.
    const QString entry = item->text();
    CollectFields();
    // When Select refuses, the current item goes back to ShownEntry, or to none when that entry is
    // not in the list, as for an empty ShownEntry; blocking signals keeps this from calling back
    // into this method.
    if (!Controller.Select(entry)) {
        // The user stays with the entry shown: the list says so, too.
        const QSignalBlocker blocker(lbTrainTypes);
        const QList<QListWidgetItem *> shown = lbTrainTypes->findItems(ShownEntry, Qt::MatchExactly);
        if (shown.isEmpty())
            lbTrainTypes->setCurrentItem(nullptr);
        else
            lbTrainTypes->setCurrentItem(shown.first());
        return;
    }
    // Remembered so a later refusal or list refill can select this entry again.
    ShownEntry = entry;
    ShowState();
}

void TFormEditTrainTypes::done(int result)
{
    // The fields are copied first so the controller judges edits not yet collected; on refusal the
    // dialog stays open and shows the controller's values.
    CollectFields();
    if (!Controller.ConfirmLeave()) {
        ShowState();
        return;
    }
    QDialog::done(result);
}

void TFormEditTrainTypes::btNeuClick()
{
    // Starting a new entry asks the same question as leaving the current one.
    CollectFields();
    if (!Controller.ConfirmLeave())
        return;
    Controller.New();
    // No list entry stands for the new one, so a refill selects none.
    ShownEntry.clear();
    ShowState();
}

void TFormEditTrainTypes::btSpeichernClick()
{
    CollectFields();
    if (Controller.Save()) {
        ShownEntry.clear();
        ShowState();
    }
}

void TFormEditTrainTypes::btLoeschenClick()
{
    // With nothing selected the controller gets an empty name and decides itself; ShowState runs
    // either way, so a refused delete still shows the controller's state.
    const QList<QListWidgetItem *> selected = lbTrainTypes->selectedItems();
    if (Controller.Delete(selected.isEmpty() ? QString() : selected.first()->text()))
        ShownEntry.clear();
    ShowState();
}

void TFormEditTrainTypes::CollectFields()
{
    TTrainTypeEditor::TFields &f = Controller.Fields;
    f.Priority = ePrio->text();
    f.ShortName = eShortName->text();
    f.LongName = eLongName->text();
    f.C = eCMYK[0]->text();
    f.M = eCMYK[1]->text();
    f.Y = eCMYK[2]->text();
    f.K = eCMYK[3]->text();
}

void TFormEditTrainTypes::ShowState()
{
    const TTrainTypeEditor::TFields &f = Controller.Fields;
    ePrio->setText(f.Priority);
    eShortName->setText(f.ShortName);
    eLongName->setText(f.LongName);
    eCMYK[0]->setText(f.C);
    eCMYK[1]->setText(f.M);
    eCMYK[2]->setText(f.Y);
    eCMYK[3]->setText(f.K);
    // Which fields and buttons are usable is decided by the controller alone.
    eShortName->setEnabled(Controller.ShortNameEnabled());
    btNeu->setEnabled(Controller.NewEnabled());
    btLoeschen->setEnabled(Controller.DeleteEnabled());

    // Refilling must not count as the user choosing an entry.
    const QSignalBlocker blocker(lbTrainTypes);
    // ShownListVersion starts at -1, so the first call fills the list whenever the controller's
    // version differs from -1.
    if (ShownListVersion != Controller.ListVersion) {
        lbTrainTypes->clear();
        lbTrainTypes->addItems(Controller.List);
        ShownListVersion = Controller.ListVersion;
        const QList<QListWidgetItem *> shown = lbTrainTypes->findItems(ShownEntry, Qt::MatchExactly);
        // After clear() no item is current; only a known, non-empty ShownEntry is selected again.
        if (!ShownEntry.isEmpty() && !shown.isEmpty())
            lbTrainTypes->setCurrentItem(shown.first());
    }
}

// Walks the trains of every track and compares TrainTypeName of each type case-insensitively; type
// and number pass through TrimText, are joined by a space and the whole passes through TrimText
// again.
QStringList TrainsOfType(const TOVMain &main, const QString &shortName)
{
    QStringList trains;
    for (const TOVTrack *track : main.DataSet.Tracks())
        for (const TOVTrain *train : track->Trains)
            if (TrainTypeName(train->Type).compare(shortName, Qt::CaseInsensitive) == 0)
                trains.append(TrimText(TrimText(train->Type) + QLatin1Char(' ') + TrimText(train->No)));
    return trains;
}

void ShowEditTrainTypes(TOVMain &main, QWidget *parent)
{
    // The form lives on the stack and ends with this function, so the lambda's reference to main
    // stays valid for as long as the form can call it.
    TFormEditTrainTypes form(main.IniFile(), parent);
    form.Editor().TrainsOfType = [&main](const QString &shortName) { return TrainsOfType(main, shortName); };
    form.exec();
}
