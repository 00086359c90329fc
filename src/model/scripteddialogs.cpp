/*
 * Test dialogs that the constructor installs as the current ones. Each call records what it was
 * shown and takes its answer from a queue. With the queue empty, a box gets its default button, an
 * input is cancelled and a file dialog returns an empty path.
 */
#include "scripteddialogs.h"

TScriptedDialogs::TScriptedDialogs()
{
    SetDialogs(this);
}

TScriptedDialogs::~TScriptedDialogs()
{
    // Uninstalls only if no later instance replaced it.
    if (&Dialogs() == this)
        SetDialogs(nullptr);
}

TMsgButton TScriptedDialogs::Message(TMsgKind kind, const QStringList &lines, TMsgButtons buttons)
{
    Boxes.append({kind, lines, buttons});
    if (!Answers.isEmpty())
        return Answers.dequeue();
    return DefaultButton(buttons);
}

bool TScriptedDialogs::InputQuery(const QString &caption, const QString &prompt, QString &value)
{
    InputsShown.append({caption, prompt, value});
    if (Inputs.isEmpty())
        return false;
    const auto answer = Inputs.dequeue();
    if (answer.first)
        value = answer.second;
    return answer.first;
}

QString TScriptedDialogs::OpenFile(const TFileDialogOptions &options)
{
    FileDialogsShown.append(options);
    return Files.isEmpty() ? QString() : Files.dequeue();
}

QString TScriptedDialogs::SaveFile(const TFileDialogOptions &options)
{
    FileDialogsShown.append(options);
    return Files.isEmpty() ? QString() : Files.dequeue();
}

void TScriptedDialogs::SetWaitCursor(bool busy)
{
    WaitCursorDepth += busy ? 1 : -1;
}
