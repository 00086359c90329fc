#pragma once

#include "dialogs.h"

#include <QList>
#include <QQueue>

// Dialogs for tests: records every box and answers from queues. A box without
// a queued answer gets its default button, an input box without one is
// cancelled, a file dialog without one is cancelled.
class TScriptedDialogs : public TDialogs {
public:
    struct TBox {
        TMsgKind Kind;
        QStringList Lines;
        TMsgButtons Buttons;
        QString Text() const { return Lines.join(QLatin1Char('\n')); }
    };
    struct TInput {
        QString Caption;
        QString Prompt;
        QString Initial;
    };

    TScriptedDialogs();           // installs itself
    ~TScriptedDialogs() override; // restores the silent default

    void QueueAnswer(TMsgButton button) { Answers.enqueue(button); }
    void QueueInput(const QString &text) { Inputs.enqueue({true, text}); }
    void QueueInputCancel() { Inputs.enqueue({false, {}}); }
    void QueueFile(const QString &path) { Files.enqueue(path); }

    TMsgButton Message(TMsgKind kind, const QStringList &lines, TMsgButtons buttons) override;
    bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
    QString OpenFile(const TFileDialogOptions &options) override;
    QString SaveFile(const TFileDialogOptions &options) override;
    void SetWaitCursor(bool busy) override;

    QList<TBox> Boxes;
    QList<TInput> InputsShown;
    QList<TFileDialogOptions> FileDialogsShown;
    int WaitCursorDepth = 0;

private:
    QQueue<TMsgButton> Answers;
    QQueue<QPair<bool, QString>> Inputs;
    QQueue<QString> Files;
};
