#pragma once

#include "model/dialogs.h"

// Dialogs of the command-line front end: every box becomes one line on
// stderr, starting with its kind; questions take their default answer.
class TStderrDialogs : public TDialogs {
public:
    TMsgButton Message(TMsgKind kind, const QStringList &lines, TMsgButtons buttons) override;
    bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
    QString OpenFile(const TFileDialogOptions &options) override;
    QString SaveFile(const TFileDialogOptions &options) override;
    void SetWaitCursor(bool) override { }
};
