#include "traintypeeditor.h"

#include "model/blanks.h"

#include "model/dialogs.h"

namespace {

void ShowError(const QString &text)
{
    Dialogs().Error({text});
}

} // namespace

void TTrainTypeEditor::Refill()
{
    Fields = TFields();
    Store.ReadTrainTypeList(List);
    ++ListVersion;
}

void TTrainTypeEditor::Show()
{
    Refill();
    NewEntry = false;
}

void TTrainTypeEditor::Select(const QString &entry)
{
    NewEntry = false;
    const QString name = TrimText(entry);
    if (name.isEmpty()) {
        ShowError(QStringLiteral("Keine Zuggattung markiert!"));
        return;
    }
    // Every field is set, also when its value is missing, so that nothing of
    // the previously shown type is saved under this one.
    Fields = TFields();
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
        return;
    }
    // C, M and Y up to the next "-", K the rest.
    const QStringList parts = color.split(QLatin1Char('-'));
    QString *targets[] = {&Fields.C, &Fields.M, &Fields.Y};
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        *targets[i] = parts[i];
    if (parts.size() > 3)
        Fields.K = QStringList(parts.mid(3)).join(QLatin1Char('-'));
}

void TTrainTypeEditor::New()
{
    Refill();
    NewEntry = true;
}

bool TTrainTypeEditor::Save()
{
    const QString shortName = TrimText(Fields.ShortName);
    const QString longName = TrimText(Fields.LongName);
    const QString priorityText = TrimText(Fields.Priority);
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
    const QString color = TrimText(Fields.C) + QLatin1Char('-') + TrimText(Fields.M) + QLatin1Char('-')
        + TrimText(Fields.Y) + QLatin1Char('-') + TrimText(Fields.K);
    // A failed write has shown its message; the fields stay for another try.
    if (!Store.WritePriority(shortName, priority) || !Store.WriteLongName(shortName, longName)
        || !Store.WriteColorText(shortName, color))
        return false;
    Refill();
    NewEntry = false;
    return true;
}

bool TTrainTypeEditor::Delete(const QString &selected)
{
    if (selected.isNull()) {
        ShowError(QStringLiteral("Keine Zuggatung zum Löschen ausgewählt !"));
        return false;
    }
    const bool deleted = Store.DeleteTrainType(TrimText(selected));
    Refill();
    return deleted;
}
