/*
 * Edits the train-type entries that Store keeps: priority, long name and colour text, stored under
 * the short name. Fields holds the values being edited and Loaded holds them as last read. List
 * holds the names read from Store, and ListVersion counts each time that list is reread. Show and
 * New start from empty fields, Select loads one type, Save checks with Refusal and then writes,
 * and Delete asks before it removes. NewEntry switches on the checks of the short name.
 */
#include "traintypeeditor.h"

#include "model/blanks.h"

#include "model/dialogs.h"
#include "model/digits.h"

#include <algorithm>

namespace {

void ShowError(const QString &text)
{
    Dialogs().Error({text});
}

} // namespace

// Empties the fields, takes the empty fields as the loaded state and rereads the list of names.
void TTrainTypeEditor::Refill()
{
    Fields = TFields();
    Loaded = Fields;
    Store.ReadTrainTypeList(List);
    ++ListVersion;
}

void TTrainTypeEditor::Show()
{
    Refill();
    NewEntry = false;
}

// True when the caller may go on: there were no changes, the user chose No, or the save succeeded.
// Cancel or a failed save keeps the current entry.
bool TTrainTypeEditor::ConfirmLeave()
{
    if (!Modified())
        return true;
    const QString name = TrimText(Fields.ShortName);
    const TMsgButton answer = Dialogs().Message(
        TMsgKind::Question,
        {name.isEmpty() ? QStringLiteral("Die neue Zuggattung ist nicht gespeichert.")
                        : QStringLiteral("Die Änderungen an der Zuggattung \"%1\" sind nicht gespeichert.").arg(name),
         QStringLiteral("Sollen sie gespeichert werden?")},
        mbYes | mbNo | mbCancel);
    if (answer == mbCancel)
        return false;
    // Short-circuit: Save runs only for an answer other than No or Cancel.
    return answer == mbNo || Save();
}

bool TTrainTypeEditor::Select(const QString &entry)
{
    if (!ConfirmLeave())
        return false;
    NewEntry = false;
    const QString name = TrimText(entry);
    // A blank selection is reported but still returns true, because the leave check has already
    // passed; the fields stay as they were.
    if (name.isEmpty()) {
        ShowError(QStringLiteral("Keine Zuggattung markiert!"));
        return true;
    }
    // Every field is set, also when its value is missing, so that nothing of
    // the previously shown type is saved under this one.
    Fields = TFields();
    // Each missing value gets its own message, so a type with nothing stored shows three errors.
    Fields.Priority = TrimText(Store.ReadPriority(name));
    if (Fields.Priority.isEmpty())
        ShowError(QStringLiteral("Keine Priorität zu dieser Zuggattung vorhanden!"));
    Fields.ShortName = name;
    Fields.LongName = Store.ReadLongName(name);
    if (Fields.LongName.isEmpty())
        ShowError(QStringLiteral("Keine Langbezeichnung zu dieser Zuggattung vorhanden!"));
    const QString color = Store.ReadColorText(name);
    if (color.isEmpty()) {
        ShowError(QStringLiteral("Keine CMYK-Farbwerte zu dieser Zuggattung vorhanden!"));
    } else {
        // C, M and Y up to the next "-", K the rest.
        const QStringList parts = color.split(QLatin1Char('-'));
        QString *targets[] = {&Fields.C, &Fields.M, &Fields.Y};
        for (int i = 0; i < 3 && i < parts.size(); ++i)
            *targets[i] = parts[i];
        if (parts.size() > 3)
            Fields.K = QStringList(parts.mid(3)).join(QLatin1Char('-'));
    }
    // Loaded now holds exactly what was read for this type.
    Loaded = Fields;
    return true;
}

// Unlike Select, New does not call ConfirmLeave, so unsaved fields are dropped.
void TTrainTypeEditor::New()
{
    Refill();
    NewEntry = true;
}

namespace {

// True when every text is a whole number from 0 to `max`.
bool AllInRange(const QStringList &texts, int max)
{
    for (const QString &text : texts) {
        bool ok = false;
        const int value = text.toInt(&ok, 10);
        // "255" passes with max 255 while "256" or "" fails; the text must also equal
        // DecimalDigits(text).
        if (!ok || value < 0 || value > max || DecimalDigits(text) != text)
            return false;
    }
    return true;
}

} // namespace

// Empty when the fields may be saved, otherwise the message to show. The name checks apply only to
// a new entry, the colour checks always.
QString TTrainTypeEditor::Refusal() const
{
    if (NewEntry) {
        // The name becomes a key of the configuration file: these characters
        // and outer blanks would turn it into another key or section.
        const QString name = Fields.ShortName;
        static const QString forbidden = QStringLiteral("=[];");
        if (std::any_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); })
            || TrimText(name) != name)
            return QStringLiteral("Die Kurzbezeichnung darf kein \"=\", \"[\", \"]\" oder \";\" enthalten und "
                                  "nicht mit einem Leerzeichen beginnen oder enden!");
        // Compares trimmed list names without regard to case, so "ICE" is refused when "ice "
        // exists.
        for (const QString &existing : List)
            if (TrimText(existing).compare(name, Qt::CaseInsensitive) == 0)
                return QStringLiteral("Die Zuggattung \"%1\" gibt es bereits!").arg(TrimText(existing));
    }
    const QStringList cmyk = {TrimText(Fields.C), TrimText(Fields.M), TrimText(Fields.Y), TrimText(Fields.K)};
    // RGB mode wants three values from 0 to 255 and a blank K. CMYK mode wants all four from 0 to
    // 100, so "100-0-0-0" passes but a blank K fails.
    if (Store.ColorsAreRgb()) {
        if (!AllInRange(cmyk.mid(0, 3), 255) || !cmyk[3].isEmpty())
            return QStringLiteral("Die RGB-Farbwerte müssen drei ganze Zahlen von 0 bis 255 sein!");
    } else if (!AllInRange(cmyk, 100)) {
        return QStringLiteral("Die CMYK-Farbwerte müssen ganze Zahlen von 0 bis 100 sein!");
    }
    return QString();
}

bool TTrainTypeEditor::Save()
{
    const QString shortName = TrimText(Fields.ShortName);
    const QString longName = TrimText(Fields.LongName);
    const QString priorityText = TrimText(Fields.Priority);
    // The checks run in this order: required fields, numeric priority, then Refusal. Each failure
    // shows one message and keeps the fields.
    if (shortName.isEmpty() || longName.isEmpty() || priorityText.isEmpty()) {
        ShowError(QStringLiteral("Alle Felder müssen ausgefüllt werden !"));
        return false;
    }
    // The priority is an integer in the file; the legend sorts by it.
    bool isNumber = false;
    const int priority = priorityText.toInt(&isNumber, 10);
    if (!isNumber) {
        ShowError(QStringLiteral("Fehler beim Speichern !"));
        return false;
    }
    const QString refusal = Refusal();
    if (!refusal.isEmpty()) {
        ShowError(refusal);
        return false;
    }
    // C 10, M 20, Y 30 and K 40 give "10-20-30-40" in CMYK mode and "10-20-30" in RGB mode.
    QString color = TrimText(Fields.C) + QLatin1Char('-') + TrimText(Fields.M) + QLatin1Char('-') + TrimText(Fields.Y);
    if (!Store.ColorsAreRgb())
        color += QLatin1Char('-') + TrimText(Fields.K);
    // A failed write has shown its message; the fields stay for another try.
    if (!Store.WritePriority(shortName, priority) || !Store.WriteLongName(shortName, longName)
        || !Store.WriteColorText(shortName, color))
        return false;
    // Rereading the list also empties the fields and ends new-entry mode.
    Refill();
    NewEntry = false;
    return true;
}

bool TTrainTypeEditor::Delete(const QString &selected)
{
    // Only a null string counts as no selection; an empty but non-null one goes on to the
    // question.
    if (selected.isNull()) {
        ShowError(QStringLiteral("Keine Zuggatung zum Löschen ausgewählt !"));
        return false;
    }
    const QString name = TrimText(selected);
    // Trains of a deleted type count as "??" from then on: the user decides
    // knowing which.
    QStringList question{QStringLiteral("Soll die Zuggattung \"%1\" gelöscht werden?").arg(name)};
    // TrainsOfType is optional; when it is unset, the question lists no trains.
    const QStringList trains = TrainsOfType ? TrainsOfType(name) : QStringList();
    if (!trains.isEmpty()) {
        // With 13 trains, the line names ten and adds " und 3 weitere".
        constexpr int shown = 10;
        QString list = QStringList(trains.mid(0, shown)).join(QStringLiteral(", "));
        if (trains.size() > shown)
            list += QStringLiteral(" und %1 weitere").arg(trains.size() - shown);
        question << QStringLiteral("Diese Züge verwenden sie: %1").arg(list);
    }
    if (!Dialogs().AskYesNo(question))
        return false;
    // The list is reread whether or not the deletion succeeded; the return value tells the caller
    // which.
    const bool deleted = Store.DeleteTrainType(name);
    Refill();
    return deleted;
}
