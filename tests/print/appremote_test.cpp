// The keystroke sender on a recording sink: the send-keys notation, named
// keys with repeats, groups, the German-keyboard translation, and the
// watcher of the print-to-file dialog.
#include "print/appremote.h"

#include <gtest/gtest.h>

namespace {

// Keys is written in the send-keys notation. Events is the expected recording, in which ↓ marks a
// key going down and ↑ a key coming up.
struct TKeysCase {
    const char *Name;
    const char *Keys;
    const char *Events;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TKeysCase &Case, std::ostream *Out) { *Out << Case.Name; }

class SendKeys : public ::testing::TestWithParam<TKeysCase> { };

TEST_P(SendKeys, SendsTheseKeyEvents)
{
    const TKeysCase &c = GetParam();
    TRecordingKeySink sink;
    TOVAppRemote remote(sink);
    // The whole notation is parsed and sent in one call, then compared with the sink's text form.
    remote.SendKeys(QString::fromUtf8(c.Keys));
    EXPECT_EQ(sink.Text(), QString::fromUtf8(c.Events));
}

// The rows spell out the rules. +, ^, % and § hold Shift, Ctrl, Alt, and Alt with Ctrl for the
// next key or for a group in parentheses. Braces name a key and may add a repeat count; a count
// below one, or one that is not a number, means once. A name that is not a key is typed as text
// that many times. Inside a group, an inner "(" is typed as Shift and 8, and its ")" does not end
// the outer group.
INSTANTIATE_TEST_SUITE_P(
    Notation, SendKeys,
    ::testing::Values(
        TKeysCase{"SmallLettersAndDigitsPlain", "ab1", "↓A ↑A ↓B ↑B ↓1 ↑1"},
        TKeysCase{"CapitalWithShift", "C", "↓Shift ↓C ↑C ↑Shift"},
        TKeysCase{"ColonWithShift", ":", "↓Shift ↓. ↑. ↑Shift"},
        TKeysCase{"PlusTypesACapital", "+a", "↓Shift ↓A ↑A ↑Shift"},
        TKeysCase{"CaretIsControl", "^c", "↓Ctrl ↓C ↑C ↑Ctrl"},
        TKeysCase{"PercentGroupHoldsAlt", "%(fx)", "↓Alt ↓F ↑F ↓X ↑X ↑Alt"},
        TKeysCase{"ShiftGroupDoesNotPressShiftAgain", "+(aB)", "↓Shift ↓A ↑A ↓B ↑B ↑Shift"},
        TKeysCase{"ParagraphIsAltAndControl", "§ß", "↓Alt ↓Ctrl ↓ß ↑ß ↑Alt ↑Ctrl"},
        TKeysCase{"ModifierWithKeyName", "^{END}", "↓Ctrl ↓End ↑End ↑Ctrl"},
        TKeysCase{"NamedKeyRepeated", "{TAB 3}", "↓Tab ↑Tab ↓Tab ↑Tab ↓Tab ↑Tab"},
        TKeysCase{"NamedKeyInSmallLetters", "{tab}", "↓Tab ↑Tab"},
        TKeysCase{"RepeatBelowOneCountsAsOne", "{DEL 0}", "↓Delete ↑Delete"},
        TKeysCase{"RepeatThatIsNoNumberCountsAsOne", "{BS x}", "↓Backspace ↑Backspace"},
        TKeysCase{"Sleep", "{SLEEP 2}", "sleep 2"}, TKeysCase{"ClosingBraceInBraces", "{}}", "↓Shift ↓0 ↑0 ↑Shift"},
        TKeysCase{"TildeIsEnter", "~", "↓Enter ↑Enter"},
        TKeysCase{"NewLineIsEnterAndLineFeed", "{NL}", "↓Enter ↑Enter ↓VK10 ↑VK10"},
        TKeysCase{"FunctionAndKeypadKeys", "{F12}{NUMPAD7}{NUMPAD*}", "↓F12 ↑F12 ↓Num7 ↑Num7 ↓Num* ↑Num*"},
        TKeysCase{"PrintKeyIsCode42", "{PRTSC}", "↓Print ↑Print"},
        TKeysCase{"SignNameTypedWithShift", "{! 2}", "↓Shift ↓1 ↑1 ↑Shift ↓Shift ↓1 ↑1 ↑Shift"},
        TKeysCase{"UnknownNameIsSentAsText", "{ab 2}", "↓A ↑A ↓B ↑B ↓A ↑A ↓B ↑B"},
        TKeysCase{"NestedGroupDropsInnerClosings", "^(a(b)c)", "↓Ctrl ↓A ↑A ↓Shift ↓8 ↑8 ↑Shift ↓B ↑B ↓C ↑C ↑Ctrl"}),
    [](const ::testing::TestParamInfo<TKeysCase> &info) { return std::string(info.param.Name); });

TEST(SendKeysLimits, ATextOf1024CharactersSendsNothing)
{
    TRecordingKeySink sink;
    TOVAppRemote remote(sink);
    // 1024 characters are refused as a whole rather than cut short. 1023 characters are all sent,
    // as one down and one up event each.
    remote.SendKeys(QString(1024, QLatin1Char('a')));
    EXPECT_TRUE(sink.Events.isEmpty());
    remote.SendKeys(QString(1023, QLatin1Char('a')));
    EXPECT_EQ(sink.Events.size(), 2 * 1023);
}

TEST(SendKeysLimits, KeysCarryTheirScanCodes)
{
    TRecordingKeySink sink;
    TOVAppRemote remote(sink);
    // This sends six events: Shift down, a down, a up, Shift up, Tab down and Tab up.
    remote.SendKeys(QStringLiteral("+a{TAB}"));
    // Shift and Tab with the key's scan code, the letter with the character's.
    EXPECT_EQ(sink.ScanCodes, (QList<int>{1016, 'a', 'a', 1016, 1009, 1009}));
}

TEST(SendText, APathIsTypedForAGermanKeyboard)
{
    TRecordingKeySink sink;
    TOVAppRemote remote(sink);
    // A capital letter and the colon take Shift. The backslash is typed as Alt and Ctrl with ß.
    remote.SendText(QStringLiteral("C:\\PS\\p.ps"));
    // Braces keep their meaning in SendText, so "{ENTER}" is the Enter key and not five letters.
    remote.SendText(QStringLiteral("{ENTER}"));
    EXPECT_EQ(sink.Text(),
              QStringLiteral("↓Shift ↓C ↑C ↑Shift ↓Shift ↓. ↑. ↑Shift ↓Alt ↓Ctrl ↓ß ↑ß ↑Alt ↑Ctrl "
                             "↓Shift ↓P ↑P ↑Shift ↓Shift ↓S ↑S ↑Shift ↓Alt ↓Ctrl ↓ß ↑ß ↑Alt ↑Ctrl "
                             "↓P ↑P ↓. ↑. ↓P ↑P ↓S ↑S ↓Enter ↑Enter"));
}

TEST(SendText, SlashAmpersandAndEqualsAreShiftedDigits)
{
    TRecordingKeySink sink;
    TOVAppRemote remote(sink);
    // Each of these is Shift with a digit key: / is 7, & is 6 and = is 0.
    remote.SendText(QStringLiteral("/&="));
    EXPECT_EQ(sink.Text(), QStringLiteral("↓Shift ↓7 ↑7 ↑Shift ↓Shift ↓6 ↑6 ↑Shift ↓Shift ↓0 ↑0 ↑Shift"));
}

TEST(ForegroundCaption, IsTrimmedAndAtMost255Characters)
{
    TRecordingKeySink sink;
    TOVAppRemote remote(sink);
    sink.Caption = QStringLiteral("  Ausgabe in Datei umleiten  ");
    EXPECT_EQ(remote.ForegroundCaption(), QStringLiteral("Ausgabe in Datei umleiten"));
    sink.Caption = QString(300, QLatin1Char('x'));
    // A caption of 300 characters is cut to 255.
    EXPECT_EQ(remote.ForegroundCaption().size(), 255);
}

TEST(EpsWatcher, AnswersTheDriverDialogOnceAndStops)
{
    TRecordingKeySink sink;
    TEpsWatcher watcher;
    // The timer polls every 500 ms. It runs only from Start until the tick that answers the
    // dialog.
    EXPECT_EQ(watcher.EpsTimer->interval(), 500);
    EXPECT_FALSE(watcher.EpsTimer->isActive());
    watcher.Start(sink, QStringLiteral("a.ps"));
    EXPECT_TRUE(watcher.EpsTimer->isActive());
    sink.Caption = QStringLiteral("Drucken");
    // A return of true keeps polling. A caption that is not the print-to-file dialog gets no keys.
    EXPECT_TRUE(watcher.EpsTimerTimer());
    EXPECT_TRUE(sink.Events.isEmpty());
    sink.Caption = QStringLiteral("Ausgabe in Datei umleiten");
    // On the matching caption, the file name given to Start is typed and Enter is pressed. The
    // tick then returns false and stops the timer, so the dialog is answered only once.
    EXPECT_FALSE(watcher.EpsTimerTimer());
    EXPECT_FALSE(watcher.EpsTimer->isActive());
    EXPECT_EQ(sink.Text(), QStringLiteral("↓A ↑A ↓. ↑. ↓P ↑P ↓S ↑S ↓Enter ↑Enter"));
}

TEST(EpsWatcher, CaptionWordsMustMatchInTheirCase)
{
    // All the caption's words must appear with their capitals. Lower case, or a caption missing
    // words, does not count.
    EXPECT_TRUE(IsPrintToFileCaption(QStringLiteral("Ausgabe in Datei umleiten")));
    EXPECT_FALSE(IsPrintToFileCaption(QStringLiteral("ausgabe in datei umleiten")));
    EXPECT_FALSE(IsPrintToFileCaption(QStringLiteral("Ausgabe umleiten")));
}

TEST(EpsWatcher, WithoutSenderTheNextTickStopsTheTimer)
{
    TRecordingKeySink sink;
    TEpsWatcher watcher;
    watcher.Start(sink, QStringLiteral("a.ps"));
    // FinishPrint does not stop the timer itself. The next tick returns false and stops it.
    watcher.FinishPrint();
    EXPECT_TRUE(watcher.EpsTimer->isActive());
    EXPECT_FALSE(watcher.EpsTimerTimer());
    EXPECT_FALSE(watcher.EpsTimer->isActive());
}

TEST(EpsWatcher, OnThisPlatformThereIsNoDriverDialogToFind)
{
    TNoKeySink sink;
    TEpsWatcher watcher;
    watcher.Start(sink, QStringLiteral("a.ps"));
    // With TNoKeySink the tick returns true, so the watcher goes on polling.
    EXPECT_TRUE(watcher.EpsTimerTimer());
}

} // namespace
