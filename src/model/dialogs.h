#pragma once

#include <QString>
#include <QStringList>

// Every message box, question, input box, file dialog and the wait cursor go
// through this interface. The program installs a widget implementation; tests
// install TScriptedDialogs and the command-line front end one that writes to
// stderr. Code below the windows reaches the current one through Dialogs().

enum class TMsgKind { Error, Warning, Information, Question };

enum TMsgButton : unsigned {
    mbNone = 0,
    mbOK = 1u << 0,
    mbCancel = 1u << 1,
    mbYes = 1u << 2,
    mbNo = 1u << 3,
    mbAbort = 1u << 4,
    mbRetry = 1u << 5,
    mbIgnore = 1u << 6,
    mbSave = 1u << 7,
    mbDiscard = 1u << 8,
};
using TMsgButtons = unsigned;

// What a file dialog is prepared with before it is shown.
struct TFileDialogOptions {
    QString Title;
    QString InitialDir;
    QString FileName;
    QString DefaultExt;
    QString Filter; // "Text (*.ext)|*.ext|..." as the program writes it
};

class TDialogs {
public:
    virtual ~TDialogs() = default;

    // Shows a modal box with the given lines and buttons; returns the button
    // that closed it.
    virtual TMsgButton Message(TMsgKind kind, const QStringList &lines, TMsgButtons buttons) = 0;
    // Asks for one line of text; false when cancelled (value unchanged then).
    virtual bool InputQuery(const QString &caption, const QString &prompt, QString &value) = 0;
    // Full path of the chosen file, or empty when cancelled.
    virtual QString OpenFile(const TFileDialogOptions &options) = 0;
    virtual QString SaveFile(const TFileDialogOptions &options) = 0;
    virtual void SetWaitCursor(bool busy) = 0;

    void Error(const QStringList &lines) { Message(TMsgKind::Error, lines, mbOK); }
    void Warning(const QStringList &lines) { Message(TMsgKind::Warning, lines, mbOK); }
    void Information(const QStringList &lines) { Message(TMsgKind::Information, lines, mbOK); }
    // A question with Yes and No; true for Yes.
    bool AskYesNo(const QStringList &lines) { return Message(TMsgKind::Question, lines, mbYes | mbNo) == mbYes; }
    // The one question before unsaved work could go (closing, importing,
    // opening): mbSave, mbDiscard or mbCancel, which a lone Return or Esc
    // chooses.
    TMsgButton AskSaveChanges() { return Message(TMsgKind::Question, {SaveChangesQuestion()}, mbSave | mbDiscard | mbCancel); }
    static QString SaveChangesQuestion() { return QStringLiteral("Änderungen speichern?"); }
};

// The dialogs of this process. Without an installed implementation boxes are
// swallowed (each answered with its default button), so library code never
// crashes for want of a window.
TDialogs &Dialogs();
// Installs `dialogs` (not owned; nullptr restores the silent default).
void SetDialogs(TDialogs *dialogs);

// The default answer of a box: Cancel where the box offers to save (so no
// single key loses work), else Yes, else OK, else the first button offered.
TMsgButton DefaultButton(TMsgButtons buttons);
// "Fehler", "Warnung", "Information", "Frage".
QString MsgKindName(TMsgKind kind);

// Shows the wait cursor for the lifetime of the object, also when the guarded
// code leaves early.
class TWaitCursor {
public:
    TWaitCursor() { Dialogs().SetWaitCursor(true); }
    ~TWaitCursor() { Dialogs().SetWaitCursor(false); }
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};
