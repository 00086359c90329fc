#include "edittraintypes.h"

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

TFormEditTrainTypes::TFormEditTrainTypes(TIniFile &ini, QWidget *parent)
    : QDialog(parent), Controller(ini)
{
    setObjectName(QStringLiteral("FormEditTrainTypes"));
    setWindowTitle(QStringLiteral("Zuggattungen bearbeiten"));

    lbTrainTypes = new QListWidget(this);
    lbTrainTypes->setObjectName(QStringLiteral("lbTrainTypes"));
    lbTrainTypes->setSelectionMode(QAbstractItemView::SingleSelection);

    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    ePrio = edit("ePrio");
    eShortName = edit("eShortName");
    eLongName = edit("eLongName");
    auto *colors = new QHBoxLayout;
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
    top->addWidget(lbTrainTypes, 1);
    top->addLayout(right, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(lbTrainTypes, &QListWidget::itemSelectionChanged, this, &TFormEditTrainTypes::lbTrainTypesClick);
    connect(btNeu, &QPushButton::clicked, this, &TFormEditTrainTypes::btNeuClick);
    connect(btSpeichern, &QPushButton::clicked, this, &TFormEditTrainTypes::btSpeichernClick);
    connect(btLoeschen, &QPushButton::clicked, this, &TFormEditTrainTypes::btLoeschenClick);
    connect(btBeenden, &QPushButton::clicked, this, &QDialog::accept);
    resize(560, 320);
}

void TFormEditTrainTypes::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFormEditTrainTypes::FormShow()
{
    Controller.Show();
    ShowState();
    btBeenden->setFocus();
}

void TFormEditTrainTypes::lbTrainTypesClick()
{
    const QList<QListWidgetItem *> selected = lbTrainTypes->selectedItems();
    if (selected.isEmpty())
        return;
    Controller.Select(selected.first()->text());
    ShowState();
}

void TFormEditTrainTypes::btNeuClick()
{
    Controller.New();
    ShowState();
}

void TFormEditTrainTypes::btSpeichernClick()
{
    CollectFields();
    if (Controller.Save())
        ShowState();
}

void TFormEditTrainTypes::btLoeschenClick()
{
    const QList<QListWidgetItem *> selected = lbTrainTypes->selectedItems();
    Controller.Delete(selected.isEmpty() ? QString() : selected.first()->text());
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
    eShortName->setEnabled(Controller.ShortNameEnabled());
    btNeu->setEnabled(Controller.NewEnabled());
    btLoeschen->setEnabled(Controller.DeleteEnabled());

    // Refilling must not count as the user choosing an entry.
    const QSignalBlocker blocker(lbTrainTypes);
    if (ShownListVersion != Controller.ListVersion) {
        lbTrainTypes->clear();
        lbTrainTypes->addItems(Controller.List);
        ShownListVersion = Controller.ListVersion;
    }
}

void ShowEditTrainTypes(TOVMain &main, QWidget *parent)
{
    TFormEditTrainTypes form(main.IniFile(), parent);
    form.exec();
}
