/*
 * Declares TQtDialogs, the TDialogs implementation that shows Qt widgets. The parent widget can be
 * set after construction, so a dialogs object made before its window can be attached to it later.
 */
#pragma once

#include "model/dialogs.h"

class QWidget;

// The dialogs layer on Qt widgets.
class TQtDialogs : public TDialogs {
public:
    explicit TQtDialogs(QWidget *parent = nullptr) : Parent(parent) { }
    void SetParent(QWidget *parent) { Parent = parent; }

    TMsgButton Message(TMsgKind kind, const QStringList &lines, TMsgButtons buttons) override;
    bool InputQuery(const QString &caption, const QString &prompt, QString &value) override;
    QString OpenFile(const TFileDialogOptions &options) override;
    QString SaveFile(const TFileDialogOptions &options) override;
    void SetWaitCursor(bool busy) override;

private:
    QWidget *Parent;
};
