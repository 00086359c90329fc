#include "appremote.h"

#include <QHash>

#include <stdexcept>

namespace {

enum : int {
    VkCancel = 3,
    VkBell = 7,
    VkBack = 8,
    VkTab = 9,
    VkLineFeed = 10,
    VkClear = 12,
    VkReturn = 13,
    VkShift = 16,
    VkControl = 17,
    VkMenu = 18,
    VkCapital = 20,
    VkEscape = 27,
    VkPrior = 33,
    VkNext = 34,
    VkEnd = 35,
    VkHome = 36,
    VkLeft = 37,
    VkUp = 38,
    VkRight = 39,
    VkDown = 40,
    VkPrint = 42,
    VkInsert = 45,
    VkDelete = 46,
    VkHelp = 47,
    VkNumpad0 = 96,
    VkMultiply = 106,
    VkAdd = 107,
    VkSubtract = 109,
    VkDecimal = 110,
    VkDivide = 111,
    VkF1 = 112,
    VkNumLock = 144,
    VkScroll = 145,
};

// Characters that need Shift on the keyboard.
bool NeedsShift(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || QStringLiteral("\"!#$&()*:<>?@_|").contains(c);
}

const QHash<QString, int> &NamedKeys()
{
    static const QHash<QString, int> keys = [] {
        QHash<QString, int> k{{"BACKSPACE", VkBack},
                              {"BS", VkBack},
                              {"BKSP", VkBack},
                              {"BELL", VkBell},
                              {"BREAK", VkCancel},
                              {"CAPSLOCK", VkCapital},
                              {"CAPS", VkCapital},
                              {"DELETE", VkDelete},
                              {"DEL", VkDelete},
                              {"DOWN", VkDown},
                              {"UP", VkUp},
                              {"LEFT", VkLeft},
                              {"RIGHT", VkRight},
                              {"END", VkEnd},
                              {"HOME", VkHome},
                              {"ENTER", VkReturn},
                              {"RETURN", VkReturn},
                              {"ESCAPE", VkEscape},
                              {"ESC", VkEscape},
                              {"FF", VkClear},
                              {"HELP", VkHelp},
                              {"INSERT", VkInsert},
                              {"INS", VkInsert},
                              {"LINEFEED", VkLineFeed},
                              {"LF", VkLineFeed},
                              {"NUMLOCK", VkNumLock},
                              {"PGDN", VkNext},
                              {"PAGEDOWN", VkNext},
                              {"NEXT", VkNext},
                              {"PGUP", VkPrior},
                              {"PAGEUP", VkPrior},
                              {"PRIOR", VkPrior},
                              {"PRINTSCREEN", VkPrint},
                              {"PRTSC", VkPrint},
                              {"SCROLLLOCK", VkScroll},
                              {"SCRLK", VkScroll},
                              {"TAB", VkTab},
                              {"NUMPADMULTIPLY", VkMultiply},
                              {"NUMPAD*", VkMultiply},
                              {"NUMPADADD", VkAdd},
                              {"NUMPAD+", VkAdd},
                              {"NUMPADSUBTRACT", VkSubtract},
                              {"NUMPAD-", VkSubtract},
                              {"NUMPADDECIMAL", VkDecimal},
                              {"NUMPAD.", VkDecimal},
                              {"NUMPADDIVIDE", VkDivide},
                              {"NUMPAD/", VkDivide}};
        for (int i = 1; i <= 24; ++i)
            k.insert(QStringLiteral("F%1").arg(i), VkF1 + i - 1);
        for (int i = 0; i <= 9; ++i)
            k.insert(QStringLiteral("NUMPAD%1").arg(i), VkNumpad0 + i);
        return k;
    }();
    return keys;
}

// After the opening character at `i`: the text up to the matching closing
// character. Inner openings are kept, every closing character is dropped.
// `i` ends behind the closing character (or at the end of the text).
QString ReadGroup(const QString &text, qsizetype &i)
{
    const QChar open = text[i];
    const QChar close = open == QLatin1Char('(') ? QLatin1Char(')') : QLatin1Char('}');
    ++i;
    int depth = 1;
    QString group;
    while (i < text.size()) {
        const QChar c = text[i++];
        if (c == close) {
            if (--depth == 0)
                break;
        } else {
            if (c == open)
                ++depth;
            group += c;
        }
    }
    return group;
}

} // namespace

int TRecordingKeySink::VirtualKey(QChar c)
{
    const QChar upper = c.toUpper();
    if ((upper >= QLatin1Char('A') && upper <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || c == QLatin1Char(' '))
        return upper.unicode();
    // German layout: a shift state in the high byte, as the layout reports it.
    static const QHash<QChar, int> signs{{QLatin1Char('.'), 190},         {QLatin1Char(':'), 0x100 | 190},
                                         {QLatin1Char(','), 188},         {QLatin1Char('-'), 189},
                                         {QLatin1Char('_'), 0x100 | 189}, {QChar(0xdf), 219},
                                         {QLatin1Char('}'), 0x600 | 48},  {QLatin1Char('!'), 0x100 | 49},
                                         {QLatin1Char('"'), 0x100 | 50},  {QLatin1Char('('), 0x100 | 56}};
    return signs.value(c, 0x7f);
}

QString TRecordingKeySink::KeyName(int vk)
{
    static const QHash<int, QString> names{{VkCancel, "Break"},
                                           {VkBell, "VK7"},
                                           {VkBack, "Backspace"},
                                           {VkTab, "Tab"},
                                           {VkLineFeed, "VK10"},
                                           {VkClear, "Clear"},
                                           {VkReturn, "Enter"},
                                           {VkShift, "Shift"},
                                           {VkControl, "Ctrl"},
                                           {VkMenu, "Alt"},
                                           {VkCapital, "CapsLock"},
                                           {VkEscape, "Esc"},
                                           {VkPrior, "PgUp"},
                                           {VkNext, "PgDn"},
                                           {VkEnd, "End"},
                                           {VkHome, "Home"},
                                           {VkLeft, "Left"},
                                           {VkUp, "Up"},
                                           {VkRight, "Right"},
                                           {VkDown, "Down"},
                                           {VkPrint, "Print"},
                                           {VkInsert, "Insert"},
                                           {VkDelete, "Delete"},
                                           {VkHelp, "Help"},
                                           {VkMultiply, "Num*"},
                                           {VkAdd, "Num+"},
                                           {VkSubtract, "Num-"},
                                           {VkDecimal, "Num."},
                                           {VkDivide, "Num/"},
                                           {VkNumLock, "NumLock"},
                                           {VkScroll, "ScrollLock"},
                                           {32, "Space"},
                                           {190, "."},
                                           {188, ","},
                                           {189, "-"},
                                           {219, "ß"},
                                           {0x7f, "?"}};
    if (names.contains(vk))
        return names.value(vk);
    if (vk >= VkNumpad0 && vk <= VkNumpad0 + 9)
        return QStringLiteral("Num%1").arg(vk - VkNumpad0);
    if (vk >= VkF1 && vk < VkF1 + 24)
        return QStringLiteral("F%1").arg(vk - VkF1 + 1);
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return QString(QChar(vk));
    return QStringLiteral("VK%1").arg(vk);
}

void TRecordingKeySink::KeyDown(int vk, int scanCode)
{
    Events.append(QStringLiteral("↓") + KeyName(vk));
    ScanCodes.append(scanCode);
}

void TRecordingKeySink::KeyUp(int vk, int scanCode)
{
    Events.append(QStringLiteral("↑") + KeyName(vk));
    ScanCodes.append(scanCode);
}

TOVAppRemote::TOVAppRemote(TKeySink &sink) : Sink(sink)
{
}

QString TOVAppRemote::ForegroundCaption()
{
    try {
        return Sink.ForegroundCaption().left(255).trimmed();
    } catch (...) {
        return {};
    }
}

void TOVAppRemote::SendText(const QString &text)
{
    QString keys;
    try {
        for (QChar c : text) {
            if (c == QLatin1Char('/'))
                keys += QStringLiteral("+7");
            else if (c == QLatin1Char('&'))
                keys += QStringLiteral("+6");
            else if (c == QLatin1Char('='))
                keys += QStringLiteral("+0");
            else if (c == QLatin1Char('\\'))
                keys += QStringLiteral("§ß");
            else
                keys += c;
        }
    } catch (...) {
        keys = text;
    }
    SendKeys(keys);
}

void TOVAppRemote::Press(int vk)
{
    Sink.KeyDown(vk, Sink.KeyScanCode(vk));
}

void TOVAppRemote::Release(int vk)
{
    Sink.KeyUp(vk, Sink.KeyScanCode(vk));
}

void TOVAppRemote::Tap(int vk)
{
    Press(vk);
    Release(vk);
}

void TOVAppRemote::TypeChar(QChar c)
{
    const int vk = Sink.VirtualKey(c) & 0xff;
    const int scan = Sink.CharScanCode(c);
    Sink.KeyDown(vk, scan);
    Sink.KeyUp(vk, scan);
}

void TOVAppRemote::TypeShifted(QChar c)
{
    const bool press = !Shift;
    if (press)
        Press(VkShift);
    TypeChar(c);
    if (press)
        Release(VkShift);
}

void TOVAppRemote::SendKeys(const QString &text)
{
    if (text.size() >= MaxKeysLength)
        return;
    Shift = Control = Alt = false;
    Walk(text);
    if (Shift)
        Release(VkShift);
    if (Control)
        Release(VkControl);
    if (Alt)
        Release(VkMenu);
    Shift = Control = Alt = false;
}

// "+", "^", "%" or "§" at `i`: the modifier held for the next character or
// for the group that follows.
void TOVAppRemote::SendModified(QChar modifier, const QString &text, qsizetype &i)
{
    const bool altGr = modifier == QChar(0xa7);
    bool *flags[2] = {nullptr, nullptr};
    int keys[2] = {0, 0};
    if (modifier == QLatin1Char('+')) {
        flags[0] = &Shift;
        keys[0] = VkShift;
    } else if (modifier == QLatin1Char('^')) {
        flags[0] = &Control;
        keys[0] = VkControl;
    } else if (modifier == QLatin1Char('%')) {
        flags[0] = &Alt;
        keys[0] = VkMenu;
    } else if (altGr) {
        flags[0] = &Alt;
        keys[0] = VkMenu;
        flags[1] = &Control;
        keys[1] = VkControl;
    }
    ++i;
    if (i >= text.size())
        return;
    const QChar next = text[i];
    const bool group = next == QLatin1Char('(') || next == QLatin1Char('{');
    if (!group && modifier == QLatin1Char('+')) {
        TypeShifted(next);
        ++i;
        return;
    }
    bool pressed[2] = {false, false};
    for (int k = 0; k < 2; ++k)
        if (flags[k] && !*flags[k]) {
            Press(keys[k]);
            pressed[k] = true;
            if (group)
                *flags[k] = true;
        }
    if (group) {
        const QString body = ReadGroup(text, i);
        if (next == QLatin1Char('('))
            Walk(body);
        else
            SendKeyName(body);
    } else {
        TypeChar(next);
        ++i;
    }
    for (int k = 0; k < 2; ++k)
        if (pressed[k]) {
            Release(keys[k]);
            *flags[k] = false;
        }
}

void TOVAppRemote::Walk(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (NeedsShift(c)) {
            TypeShifted(c);
            ++i;
        } else if (c == QLatin1Char('+') || c == QLatin1Char('^') || c == QLatin1Char('%') || c == QChar(0xa7)) {
            SendModified(c, text, i);
        } else if (c == QLatin1Char('{')) {
            qsizetype j = i + 1;
            while (j < n - 1 && text[j] != QLatin1Char('}'))
                ++j;
            if (j < n && text[j] == QLatin1Char('}') && j + 1 < n && text[j + 1] == QLatin1Char('}')) {
                TypeShifted(QLatin1Char('}'));
                i = j + 2;
            } else {
                SendKeyName(text.mid(i + 1, j - i - 1));
                i = j + 1;
            }
        } else if (c == QLatin1Char('~')) {
            SendKeyName(QStringLiteral("ENTER"));
            ++i;
        } else {
            TypeChar(c);
            ++i;
        }
    }
}

void TOVAppRemote::SendKeyName(const QString &keyName)
{
    QString name = keyName;
    int count = 1;
    const qsizetype blank = keyName.lastIndexOf(QLatin1Char(' '));
    if (blank >= 0) {
        bool ok = false;
        const int n = keyName.mid(blank + 1).toInt(&ok, 10);
        count = ok && n >= 1 ? n : 1;
        name = keyName.left(blank);
    }
    const QString upper = name.toUpper();
    if (upper == QLatin1String("SLEEP")) {
        Sink.Sleep(count);
        return;
    }
    if (upper.size() == 1 && QStringLiteral("~!@#$%^&*()_+|{}\":?><").contains(upper[0])) {
        for (int k = 0; k < count; ++k)
            TypeShifted(upper[0]);
        return;
    }
    if (upper == QLatin1String("NEWLINE") || upper == QLatin1String("NL")) {
        for (int k = 0; k < count; ++k) {
            Tap(VkReturn);
            Tap(VkLineFeed);
        }
        return;
    }
    const auto key = NamedKeys().constFind(upper);
    if (key != NamedKeys().constEnd()) {
        for (int k = 0; k < count; ++k)
            Tap(key.value());
        return;
    }
    for (int k = 0; k < count; ++k)
        Walk(name);
}

bool IsPrintToFileCaption(const QString &caption)
{
    return caption.contains(QLatin1String("Ausgabe")) && caption.contains(QLatin1String("Datei"))
        && caption.contains(QLatin1String("umleiten"));
}

TEpsWatcher::TEpsWatcher(QObject *parent) : QObject(parent), EpsTimer(new QTimer(this))
{
    EpsTimer->setObjectName(QStringLiteral("EpsTimer"));
    EpsTimer->setInterval(500);
    connect(EpsTimer, &QTimer::timeout, this, [this] { EpsTimerTimer(); });
}

void TEpsWatcher::Start(TKeySink &sink, const QString &postScriptPath)
{
    Sender = std::make_unique<TOVAppRemote>(sink);
    PostScriptPath = postScriptPath;
    EpsTimer->start();
}

void TEpsWatcher::FinishPrint()
{
    Sender.reset();
}

bool TEpsWatcher::EpsTimerTimer()
{
    if (!Sender) {
        EpsTimer->stop();
        return false;
    }
    try {
        if (IsPrintToFileCaption(Sender->ForegroundCaption())) {
            Sender->SendText(PostScriptPath);
            Sender->SendText(QStringLiteral("{ENTER}"));
            EpsTimer->stop();
            return false;
        }
    } catch (...) {
        Sender.reset();
    }
    return true;
}
