#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

// What the keystroke sender needs of the operating system: the caption of
// the foreground window, the keyboard layout's keys and scan codes, and
// synthetic key events. Virtual key codes are those of the Windows layout
// tables (Shift 16, Control 17, Alt 18, Enter 13, ...).
class TKeySink {
public:
    virtual ~TKeySink() = default;
    virtual QString ForegroundCaption() = 0;
    // The virtual key of a character in the current layout; the high byte
    // may carry a shift state, which the sender ignores.
    virtual int VirtualKey(QChar c) = 0;
    virtual int CharScanCode(QChar c) = 0;
    virtual int KeyScanCode(int virtualKey) = 0;
    virtual void KeyDown(int virtualKey, int scanCode) = 0;
    virtual void KeyUp(int virtualKey, int scanCode) = 0;
    virtual void Sleep(int seconds) = 0;
};

// The key events of this platform: no window system offers synthetic key
// events to a program, and the PostScript file is written without a
// driver dialog, so there is no caption to find and nothing to type into.
class TNoKeySink : public TKeySink {
public:
    QString ForegroundCaption() override { return {}; }
    int VirtualKey(QChar c) override { return c.toUpper().unicode() & 0xff; }
    int CharScanCode(QChar) override { return 0; }
    int KeyScanCode(int) override { return 0; }
    void KeyDown(int, int) override { }
    void KeyUp(int, int) override { }
    void Sleep(int) override { }
};

// Records every key event as a word: "↓Shift", "↑C", "↓Tab", and sleeps as
// "sleep 2". Letters and digits are their own virtual keys; a few signs sit
// on their German-layout keys.
class TRecordingKeySink : public TKeySink {
public:
    QString ForegroundCaption() override { return Caption; }
    int VirtualKey(QChar c) override;
    int CharScanCode(QChar c) override { return c.unicode() & 0xff; }
    int KeyScanCode(int virtualKey) override { return virtualKey + 1000; }
    void KeyDown(int virtualKey, int scanCode) override;
    void KeyUp(int virtualKey, int scanCode) override;
    void Sleep(int seconds) override { Events.append(QStringLiteral("sleep %1").arg(seconds)); }

    QString Text() const { return Events.join(QLatin1Char(' ')); }
    // The readable name of a virtual key.
    static QString KeyName(int virtualKey);

    QString Caption;
    QStringList Events;
    QList<int> ScanCodes; // of every event, in order
};

// Types a text in send-keys notation through a key sink: "+x" Shift, "^x"
// Control, "%x" Alt, "§x" Control and Alt (AltGr on German keyboards),
// groups in parentheses or braces, named keys in braces with a repeat
// count, "~" Enter.
class TOVAppRemote {
public:
    explicit TOVAppRemote(TKeySink &sink);

    // The foreground window's caption without surrounding blanks (at most
    // 255 characters); empty when there is none.
    QString ForegroundCaption();
    // Sends a plain text typed on a German keyboard.
    void SendText(const QString &text);
    void SendKeys(const QString &text);
    void SendKeyName(const QString &name);

    // Texts of this length or longer are not sent.
    static constexpr int MaxKeysLength = 1024;

private:
    void Walk(const QString &text);
    void TypeChar(QChar c);
    void TypeShifted(QChar c);
    void SendModified(QChar modifier, const QString &text, qsizetype &i);
    void Press(int virtualKey);
    void Release(int virtualKey);
    void Tap(int virtualKey);

    TKeySink &Sink;
    bool Shift = false, Control = false, Alt = false;
};

// The print options' watcher of the printer driver's print-to-file dialog:
// every 500 ms it looks at the foreground window, and when the dialog is in
// front it types the PostScript file name and Enter into it once.
class TEpsWatcher : public QObject {
    Q_OBJECT
public:
    explicit TEpsWatcher(QObject *parent = nullptr);
    // Creates the sender and starts the timer for one PostScript print.
    void Start(TKeySink &sink, const QString &postScriptPath);
    // Frees the sender after the print; the next tick stops the timer.
    void FinishPrint();
    // One tick; false when the timer was stopped.
    bool EpsTimerTimer();

    QTimer *const EpsTimer; // a child, named "EpsTimer"
    bool HasSender() const { return Sender != nullptr; }

private:
    std::unique_ptr<TOVAppRemote> Sender;
    QString PostScriptPath;
};

// True when a window caption is the driver's print-to-file dialog.
bool IsPrintToFileCaption(const QString &caption);
