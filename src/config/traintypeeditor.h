#pragma once

#include "traintypes.h"

#include <QString>
#include <QStringList>

#include <functional>

// What the train-type editor shows and does, without the window: the window
// copies its fields in before a command and shows the state afterwards.
class TTrainTypeEditor {
public:
    struct TFields {
        QString Priority;
        QString ShortName;
        QString LongName;
        QString C, M, Y, K;
        bool operator==(const TFields &) const = default;
    };

    explicit TTrainTypeEditor(TIniFile &ini) : Store(ini) { }

    TFields Fields;
    QStringList List;
    // Rises each time the list is read anew (which also drops its selection).
    int ListVersion = 0;
    // Browsing: short name locked, "&Neu" and "&Löschen" enabled. New entry: the reverse.
    bool NewEntry = false;

    bool NewEnabled() const { return !NewEntry; }
    bool DeleteEnabled() const { return !NewEntry; }
    bool ShortNameEnabled() const { return NewEntry; }

    // The trains of the loaded data set whose type is this one ("ICE 571"),
    // named in the question before the type is deleted.
    std::function<QStringList(const QString &shortName)> TrainsOfType;

    // Showing the dialog: empty fields, the list from the file, browsing.
    void Show();
    // A list entry was clicked: its stored values go into the fields, after
    // the question about unsaved changes. False when the user stays with the
    // entry shown.
    bool Select(const QString &entry);
    // "&Neu"
    void New();
    // "&Speichern"; false when nothing or not all was written.
    bool Save();
    // "&Löschen" of the selected entry after the question; a null entry when
    // none is selected.
    bool Delete(const QString &selected);
    // True when the fields differ from what was last loaded or saved.
    bool Modified() const { return !(Fields == Loaded); }
    // Leaving the shown entry (another entry, "&Beenden", Escape): asks
    // whether to save unsaved changes. False when the user stays.
    bool ConfirmLeave();

private:
    void Refill();
    // The refusals of a save; empty when the fields may be written.
    QString Refusal() const;

    TFields Loaded;

    TTrainTypeStore Store;
};
