#pragma once

#include "traintypes.h"

#include <QString>
#include <QStringList>

// What the train-type editor shows and does, without the window: the window
// copies its fields in before a command and shows the state afterwards.
class TTrainTypeEditor {
public:
    struct TFields {
        QString Priority;
        QString ShortName;
        QString LongName;
        QString C, M, Y, K;
    };

    explicit TTrainTypeEditor(TIniFile &ini) : Store(ini) {}

    TFields Fields;
    QStringList List;
    // Rises each time the list is read anew (which also drops its selection).
    int ListVersion = 0;
    // Browsing: short name locked, "&Neu" and "&Löschen" enabled. New entry: the reverse.
    bool NewEntry = false;

    bool NewEnabled() const { return !NewEntry; }
    bool DeleteEnabled() const { return !NewEntry; }
    bool ShortNameEnabled() const { return NewEntry; }

    // Showing the dialog: empty fields, the list from the file, browsing.
    void Show();
    // A list entry was chosen: its stored values go into the fields.
    void Select(const QString &entry);
    // "&Neu"
    void New();
    // "&Speichern"; false when nothing or not all was written.
    bool Save();
    // "&Löschen" of the selected entry; a null entry when none is selected.
    bool Delete(const QString &selected);

private:
    void Refill();

    TTrainTypeStore Store;
};
