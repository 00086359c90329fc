/*
 * Supplies the silent fallback behind Dialogs(): until SetDialogs installs an implementation, each
 * box is answered with DefaultButton, each input or file dialog reports cancel, and the wait
 * cursor is ignored.
 */
#include "dialogs.h"

namespace {

class TSilentDialogs : public TDialogs {
public:
    TMsgButton Message(TMsgKind, const QStringList &, TMsgButtons buttons) override { return DefaultButton(buttons); }
    bool InputQuery(const QString &, const QString &, QString &) override { return false; }
    QString OpenFile(const TFileDialogOptions &) override { return {}; }
    QString SaveFile(const TFileDialogOptions &) override { return {}; }
    void SetWaitCursor(bool) override { }
};

TSilentDialogs silentDialogs;
TDialogs *currentDialogs = nullptr;

} // namespace

TDialogs &Dialogs()
{
    return currentDialogs ? *currentDialogs : silentDialogs;
}

void SetDialogs(TDialogs *dialogs)
{
    currentDialogs = dialogs;
}

TMsgButton DefaultButton(TMsgButtons buttons)
{
    // E.g. mbSave | mbDiscard | mbCancel answers mbCancel.
    if ((buttons & mbSave) && (buttons & mbCancel))
        return mbCancel;
    if (buttons & mbYes)
        return mbYes;
    if (buttons & mbOK)
        return mbOK;
    // Otherwise the lowest set bit wins, e.g. mbNo | mbRetry gives mbNo; no bits at all give mbOK.
    for (unsigned bit = 1; bit <= mbDiscard; bit <<= 1)
        if (buttons & bit)
            return static_cast<TMsgButton>(bit);
    return mbOK;
}

QString MsgKindName(TMsgKind kind)
{
    switch (kind) {
    case TMsgKind::Error: return QStringLiteral("Fehler");
    case TMsgKind::Warning: return QStringLiteral("Warnung");
    case TMsgKind::Information: return QStringLiteral("Information");
    case TMsgKind::Question: return QStringLiteral("Frage");
    }
    return {};
}
