/*
 * Tests for the train-type dialog. Each test drives the shown form through its child widgets,
 * looked up by object name, and checks two things: the bytes of the configuration file at `Path`,
 * and the message boxes recorded in `Boxes`. A type is stored under three keys: its priority in
 * SYMBOLS_TRAINTYPES, its long name in TRAINTYPES, and its colour as CMYK_TRAINTYPE_<name> in
 * CMYK_RGB_COLORS. Most tests compare the file with the `Before` snapshot so that any stray write
 * shows up. The last test calls the editor directly against a file that cannot be read or written.
 */
#include "config/configuration.h"
#include "app/forms/edittraintypes.h"
#include "config/traintypes.h"
#include "configfixture.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QList<QByteArray> FileLines(const QString &path)
{
    // Splitting on '\n' leaves each line's '\r' in place, which is why every expected line below
    // ends in "\r". A final newline in the file gives one last empty element.
    return ReadFileBytes(path).split('\n');
}

// `lines` without the given ones (each removed once).
QList<QByteArray> Without(QList<QByteArray> lines, const QList<QByteArray> &removed)
{
    // `removeOne` drops only the first match. If a line is not present, the list stays unchanged,
    // and the comparison with `Before` then fails.
    for (const QByteArray &r : removed)
        lines.removeOne(r);
    return lines;
}

// `Path`, `Main` and `Boxes` come from `TConfigFixture`. Answers queued in `Boxes` are used by the
// next question the form asks.
class EditTrainTypesTest : public ::testing::Test, public TConfigFixture {
protected:
    void SetUp() override
    {
        // The snapshot is taken before the form exists, so it is the file exactly as the form
        // first reads it.
        Before = FileLines(Path);
        Form = std::make_unique<TFormEditTrainTypes>(Main->IniFile());
        // The form must be shown for the focus and `isVisible` checks to mean anything.
        Form->show();
    }
    void TearDown() override { Form.reset(); }

    template <typename T>
    T *Child(const char *name)
    {
        // A widget that is missing is reported by its name. The caller still receives nullptr.
        T *child = Form->findChild<T *>(QLatin1String(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QListWidget *List() { return Child<QListWidget>("lbTrainTypes"); }
    QLineEdit *Edit(const char *name) { return Child<QLineEdit>(name); }
    void Click(const char *name) { Child<QPushButton>(name)->click(); }
    void Choose(const QString &entry)
    {
        // An `ASSERT` inside a void helper leaves only the helper, not the test.
        const QList<QListWidgetItem *> items = List()->findItems(entry, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << entry.toStdString();
        // Changing the current item takes the same path as a user's selection, so any question
        // about unsaved changes appears here.
        List()->setCurrentItem(items.first());
    }
    void Fill(const char *prio, const char *shortName, const char *longName, const QStringList &cmyk)
    {
        Edit("ePrio")->setText(QString::fromUtf8(prio));
        Edit("eShortName")->setText(QString::fromUtf8(shortName));
        Edit("eLongName")->setText(QString::fromUtf8(longName));
        for (int i = 0; i < 4; ++i)
            Edit(("eCMYK" + std::to_string(i + 1)).c_str())->setText(cmyk.value(i));
    }
    QStringList Fields()
    {
        // The order is priority, short name, long name, then the four colour values. That makes
        // seven entries, matching QStringList(7, QString()).
        QStringList f;
        for (const char *name : {"ePrio", "eShortName", "eLongName", "eCMYK1", "eCMYK2", "eCMYK3", "eCMYK4"})
            f.append(Edit(name)->text());
        return f;
    }
    QStringList Entries()
    {
        QStringList entries;
        for (int i = 0; i < List()->count(); ++i)
            entries.append(List()->item(i)->text());
        return entries;
    }
    bool Browsing()
    {
        // Browsing is read from the short-name field being disabled. The two `EXPECT`s also check
        // that "Neu" and "Löschen" are enabled exactly while browsing.
        const bool browsing = !Edit("eShortName")->isEnabled();
        EXPECT_EQ(Child<QPushButton>("btNeu")->isEnabled(), browsing);
        EXPECT_EQ(Child<QPushButton>("btLoeschen")->isEnabled(), browsing);
        return browsing;
    }
    void ExpectOneError(const char *text)
    {
        ASSERT_EQ(Boxes.Boxes.size(), 1) << text;
        EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
        EXPECT_EQ(Boxes.Boxes[0].Text(), QString::fromUtf8(text));
        // Clearing here lets the next step count its messages from zero.
        Boxes.Boxes.clear();
    }

    QList<QByteArray> Before;
    std::unique_ptr<TFormEditTrainTypes> Form;
};

// These are in the order the list shows them. New types are expected after "D".
const QStringList AllTypes = {"ICE", "IC", "EC", "TGV", "RJ", "NJ", "EN", "IRE", "RE", "RB", "S", "D"};

TEST_F(EditTrainTypesTest, ShowingListsTheTypesAndBrowses)
{
    EXPECT_EQ(Form->windowTitle(), "Zuggattungen bearbeiten");
    EXPECT_EQ(Child<QPushButton>("btNeu")->text(), "&Neu");
    EXPECT_EQ(Child<QPushButton>("btSpeichern")->text(), "&Speichern");
    EXPECT_EQ(Child<QPushButton>("btLoeschen")->text(), QStringLiteral("&Löschen"));
    EXPECT_EQ(Child<QPushButton>("btBeenden")->text(), "&Beenden");
    EXPECT_EQ(Entries(), AllTypes);
    EXPECT_TRUE(Browsing());
    EXPECT_EQ(Fields(), QStringList(7, QString()));
    // Focus starts on "Beenden", not on the list or a field.
    EXPECT_EQ(Form->focusWidget(), Child<QPushButton>("btBeenden"));
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(EditTrainTypesTest, ChoosingATypeShowsItsStoredValues)
{
    Choose("NJ");
    // The stored values come back in `Fields()` order: priority 6, then the four CMYK parts.
    EXPECT_EQ(Fields(), QStringList({"6", "NJ", "Nightjet", "100", "80", "0", "30"}));
    EXPECT_TRUE(Browsing());
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(EditTrainTypesTest, SavingAnExistingTypeRewritesOnlyItsLines)
{
    Choose("RJ");
    // The blanks around " 15 " are not stored: the file line becomes "RJ=15".
    Edit("ePrio")->setText(" 15 ");
    Edit("eLongName")->setText("Railjet Xpress");
    Edit("eCMYK2")->setText("90");
    Click("btSpeichern");
    EXPECT_TRUE(Boxes.Boxes.isEmpty());

    const QList<QByteArray> after = FileLines(Path);
    // An unchanged line count shows the three keys were rewritten in place, not added again.
    ASSERT_EQ(after.size(), Before.size());
    for (int i = 0; i < after.size(); ++i) {
        if (Before[i] == "RJ=5\r") {
            EXPECT_EQ(after[i], "RJ=15\r");
        } else if (Before[i] == "RJ=Railjet\r") {
            EXPECT_EQ(after[i], "RJ=Railjet Xpress\r");
        } else if (Before[i] == "CMYK_TRAINTYPE_RJ=0-100-100-0\r") {
            EXPECT_EQ(after[i], "CMYK_TRAINTYPE_RJ=0-90-100-0\r");
        } else {
            EXPECT_EQ(after[i], Before[i]) << i;
        }
    }
    // Back to browsing with empty fields and nothing chosen.
    EXPECT_EQ(Fields(), QStringList(7, QString()));
    // After a save, nothing is selected, so "Löschen" has nothing to act on (see
    // DeletingWithoutSelection).
    EXPECT_TRUE(List()->selectedItems().isEmpty());
    EXPECT_TRUE(Browsing());
}

TEST_F(EditTrainTypesTest, NewTypeIsAppendedToEachSectionAndTakesEffectAsSpecified)
{
    // `Main`'s own type table is loaded here, so the test can show further down that a save does
    // not update it.
    ASSERT_TRUE(LoadConfiguration(*Main));
    Click("btNeu");
    EXPECT_FALSE(Browsing());
    Fill("13", "FLX", "Flixtrain", {"0", "50", "100", "0"});
    Click("btSpeichern");
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_TRUE(Browsing());
    // The new type goes to the end of the list.
    EXPECT_EQ(Entries(), AllTypes + QStringList{"FLX"});

    const QList<QByteArray> after = FileLines(Path);
    // Apart from the three new lines, the file is byte for byte what it was.
    EXPECT_EQ(Without(after, {"FLX=13\r", "FLX=Flixtrain\r", "CMYK_TRAINTYPE_FLX=0-50-100-0\r"}), Before);
    // In each of the three sections, the new key follows the "D" line directly.
    EXPECT_EQ(after[after.indexOf("D=12\r") + 1], "FLX=13\r");
    EXPECT_EQ(after[after.indexOf("D=Schnellzug\r") + 1], "FLX=Flixtrain\r");
    EXPECT_EQ(after[after.indexOf("CMYK_TRAINTYPE_D=0-0-0-100\r") + 1], "CMYK_TRAINTYPE_FLX=0-50-100-0\r");

    // Priority, colour and statistics read the file and see the type at once ...
    EXPECT_EQ(CompareTrainTypes(Main->IniFile(), "FLX", "D"), 1);
    // A train string such as "FLX 1804" is matched by its type. The colour 0-50-100-0 is expected
    // to come out as RGB 255, 128, 0.
    EXPECT_EQ(TrainTypeColor(*Main, "FLX 1804"), RgbColor(255, 128, 0));
    TOwnedList<TOVTrack> tracks;
    // This builds a single track "3" holding one train of the new type, so the statistics for that
    // track count exactly one.
    auto track = std::make_unique<TOVTrack>();
    track->No = "3";
    track->Trains.Append(std::make_unique<TOVTrain>())->Type = "FLX 1804";
    tracks.Append(std::move(track));
    EXPECT_EQ(TrainTypeStatistics(Main->IniFile(), tracks, "3"), "Anzahl der Züge: 1; FLX: 1;");
    // ... the table only after the next reading of the configuration.
    EXPECT_EQ(Main->FindTrainType("FLX"), nullptr);
    // Only after this reload does `Main`'s table know the new type.
    LoadConfiguration(*Main);
    ASSERT_NE(Main->FindTrainType("FLX"), nullptr);
    // The table order and `TrainTypeIndex` are checked separately: FLX comes first in
    // `TrainTypes`, yet its index is 12.
    EXPECT_EQ(Main->TrainTypes.first().Name, "FLX");
    EXPECT_EQ(Main->TrainTypeIndex("FLX"), 12);
}

// Colour values are whole numbers 0 to 100 (CMYK) or 0 to 255 (RGB); anything
// else, empty fields included, is refused before anything is written.
TEST_F(EditTrainTypesTest, ColourValuesOutsideTheirRangeAreRefused)
{
    // The rows cover blanks, out-of-range values together with letters, 101, a negative value, a
    // decimal comma, an explicit plus sign, and only three values.
    const QByteArray bytes = ReadFileBytes(Path);
    const QList<QStringList> refused = {
        {"", " ", "", ""},      {"500", "abc", "0", "100"}, {"0", "0", "0", "101"}, {"-1", "0", "0", "0"},
        {"0", "0", "0", "1,5"}, {"0", "0", "0", "+5"},      {"0", "0", "0"},
    };
    for (const QStringList &cmyk : refused) {
        SCOPED_TRACE(cmyk.join('-').toStdString());
        // From the second pass on, "Neu" is disabled because the entry is still being edited, so
        // `click()` does nothing and `Fill` overwrites that same entry.
        Click("btNeu");
        Fill("14", "ALX", "Arriva", cmyk);
        Click("btSpeichern");
        ExpectOneError("Die CMYK-Farbwerte müssen ganze Zahlen von 0 bis 100 sein!");
        EXPECT_EQ(ReadFileBytes(Path), bytes);
        EXPECT_FALSE(Browsing());
    }
    // Blanks around a value are accepted, and the stored form has them trimmed.
    Fill("14", "ALX", "Arriva", {"0", " 100 ", "100", "0"});
    Click("btSpeichern");
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_EQ(Main->IniFile().ReadString("CMYK_RGB_COLORS", "CMYK_TRAINTYPE_ALX", {}), "0-100-100-0");
}

TEST_F(EditTrainTypesTest, RgbColoursAreThreeValuesUpTo255)
{
    // The colour mode is switched in the file after the form is shown. The check at save time
    // follows it.
    ASSERT_TRUE(Main->IniFile().WriteString("CMYK_RGB_COLORS", "ColorType", "RGB"));
    Click("btNeu");
    // 256 is one above the RGB limit.
    Fill("14", "ALX", "Arriva", {"255", "128", "256", ""});
    Click("btSpeichern");
    ExpectOneError("Die RGB-Farbwerte müssen drei ganze Zahlen von 0 bis 255 sein!");
    // Here all three values are in range, but a fourth value must not be given in RGB mode.
    Fill("14", "ALX", "Arriva", {"255", "128", "0", "10"});
    Click("btSpeichern");
    ExpectOneError("Die RGB-Farbwerte müssen drei ganze Zahlen von 0 bis 255 sein!");
    Fill("14", "ALX", "Arriva", {"255", "128", "0", ""});
    Click("btSpeichern");
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    // Only three parts are stored in RGB mode.
    EXPECT_EQ(Main->IniFile().ReadString("CMYK_RGB_COLORS", "CMYK_TRAINTYPE_ALX", {}), "255-128-0");
    EXPECT_EQ(TrainTypeColor(*Main, "ALX"), RgbColor(255, 128, 0));
}

// A new type must not replace an existing one, and its name must stay one key.
TEST_F(EditTrainTypesTest, NewTypeWithAnExistingOrUnusableNameIsRefused)
{
    const QByteArray bytes = ReadFileBytes(Path);
    // The duplicate check ignores case, and the message names the stored spelling ("ice" gives
    // "ICE"). "=", "[", "]", ";" and an outer blank are refused so the name stays a single ini
    // key.
    const struct {
        const char *name;
        const char *error;
    } cases[] = {
        {"IC", "Die Zuggattung \"IC\" gibt es bereits!"},
        {"ice", "Die Zuggattung \"ICE\" gibt es bereits!"},
        {"Y=Y",
         "Die Kurzbezeichnung darf kein \"=\", \"[\", \"]\" oder \";\" enthalten und nicht mit einem "
         "Leerzeichen beginnen oder enden!"},
        {"[X]",
         "Die Kurzbezeichnung darf kein \"=\", \"[\", \"]\" oder \";\" enthalten und nicht mit einem "
         "Leerzeichen beginnen oder enden!"},
        {"A;B",
         "Die Kurzbezeichnung darf kein \"=\", \"[\", \"]\" oder \";\" enthalten und nicht mit einem "
         "Leerzeichen beginnen oder enden!"},
        {" FLX",
         "Die Kurzbezeichnung darf kein \"=\", \"[\", \"]\" oder \";\" enthalten und nicht mit einem "
         "Leerzeichen beginnen oder enden!"},
        {"FLX ",
         "Die Kurzbezeichnung darf kein \"=\", \"[\", \"]\" oder \";\" enthalten und nicht mit einem "
         "Leerzeichen beginnen oder enden!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // As in the colour test, only the first click opens a new entry. The later clicks go to a
        // disabled button.
        Click("btNeu");
        Fill("13", c.name, "Neu", {"0", "0", "0", "100"});
        Click("btSpeichern");
        ExpectOneError(c.error);
        EXPECT_EQ(ReadFileBytes(Path), bytes);
        EXPECT_FALSE(Browsing());
    }
    // The no-break space is no blank: a name may end in one.
    Fill("13", "FLX\u00A0", "Flixtrain", {"0", "0", "0", "100"});
    // This save succeeds, which shows the no-break space is not trimmed like a blank.
    Click("btSpeichern");
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_EQ(Main->IniFile().ReadString("TRAINTYPES", QStringLiteral("FLX\u00A0"), {}), "Flixtrain");
    Choose(QStringLiteral("FLX\u00A0"));
    EXPECT_EQ(Edit("eShortName")->text(), QStringLiteral("FLX\u00A0"));
}

// Unsaved changes are not dropped without a word: switching to another type,
// "&Neu", "&Beenden" and Escape ask first.
TEST_F(EditTrainTypesTest, LeavingUnsavedChangesAsks)
{
    // Switching types, "Neu", "Beenden" and Escape all ask this same question. It offers Yes, No
    // and Cancel.
    const QString question = QStringLiteral("Die Änderungen an der Zuggattung \"RJ\" sind nicht gespeichert.\n"
                                            "Sollen sie gespeichert werden?");
    // No: the changes go, the other type is shown.
    Choose("RJ");
    Edit("ePrio")->setText("15");
    // The answer is queued before the action that asks the question.
    Boxes.QueueAnswer(mbNo);
    Choose("IC");
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Question);
    EXPECT_EQ(Boxes.Boxes[0].Text(), question);
    EXPECT_EQ(Boxes.Boxes[0].Buttons, mbYes | mbNo | mbCancel);
    Boxes.Boxes.clear();
    EXPECT_EQ(Edit("eShortName")->text(), "IC");
    // "No" throws the edit away: the stored priority is still 5.
    EXPECT_EQ(Main->IniFile().ReadString("SYMBOLS_TRAINTYPES", "RJ", {}), "5");

    // Cancel: the user stays with the changed entry.
    Choose("RJ");
    Edit("ePrio")->setText("15");
    // On "Cancel", the switch to IC is undone, and the list keeps RJ as its current item.
    Boxes.QueueAnswer(mbCancel);
    Choose("IC");
    Boxes.Boxes.clear();
    EXPECT_EQ(Edit("eShortName")->text(), "RJ");
    EXPECT_EQ(Edit("ePrio")->text(), "15");
    EXPECT_EQ(List()->currentItem()->text(), "RJ");

    // Yes: saved, then the other type is shown.
    Boxes.QueueAnswer(mbYes);
    // The RJ edit from the Cancel step is still pending, so switching again asks again. "Yes"
    // saves it first.
    Choose("EC");
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    Boxes.Boxes.clear();
    EXPECT_EQ(Main->IniFile().ReadString("SYMBOLS_TRAINTYPES", "RJ", {}), "15");
    EXPECT_EQ(Edit("eShortName")->text(), "EC");

    // Escape with changes, answered Cancel: the dialog stays open.
    Edit("eLongName")->setText("EuroCity Plus");
    Boxes.QueueAnswer(mbCancel);
    // `reject` is the Escape path. The long name of EC is changed at this point, so it asks.
    Form->reject();
    EXPECT_TRUE(Form->isVisible());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    Boxes.Boxes.clear();
    // "&Beenden" answered No: closes without saving.
    Boxes.QueueAnswer(mbNo);
    Click("btBeenden");
    EXPECT_FALSE(Form->isVisible());
    // Closing with "No" leaves the stored long name as it was.
    EXPECT_EQ(Main->IniFile().ReadString("TRAINTYPES", "EC", {}), "EuroCity");
}

TEST_F(EditTrainTypesTest, UnchangedEntryLeavesWithoutAQuestion)
{
    // Nothing is typed anywhere, so switching types, starting a new entry and closing never ask.
    Choose("RJ");
    Choose("IC");
    Click("btNeu");
    Click("btBeenden");
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_FALSE(Form->isVisible());
}

// Every click reloads the stored values, also on the entry already chosen.
TEST_F(EditTrainTypesTest, ClickingTheChosenEntryReloadsIt)
{
    Choose("NJ");
    // The file is changed behind the form's back.
    ASSERT_TRUE(Main->IniFile().WriteString("SYMBOLS_TRAINTYPES", "NJ", "16"));
    QListWidgetItem *item = List()->currentItem();
    // The signal is emitted directly. The current item does not change, so `setCurrentItem` would
    // not react, and the reload comes from the click itself.
    emit List()->itemClicked(item);
    EXPECT_EQ(Edit("ePrio")->text(), "16");
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

TEST_F(EditTrainTypesTest, TypeWithDigitsShowsNoColourInTheEditor)
{
    Click("btNeu");
    // The colour is stored, but reading this type back reports no colour values and leaves the
    // four fields empty.
    Fill("15", "X2", "Sonderzug", {"10", "20", "30", "40"});
    Click("btSpeichern");
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_EQ(Main->IniFile().ReadString("CMYK_RGB_COLORS", "CMYK_TRAINTYPE_X2", {}), "10-20-30-40");

    Choose("X2");
    ExpectOneError("Keine CMYK-Farbwerte zu dieser Zuggattung vorhanden!");
    EXPECT_EQ(Fields(), QStringList({"15", "X2", "Sonderzug", "", "", "", ""}));
}

TEST_F(EditTrainTypesTest, SavingWithoutAllFieldsChangesNothing)
{
    const struct {
        const char *prio, *shortName, *longName;
    } cases[] = {
        {"13", "", "Flixtrain"},   {"13", "FLX", ""},         {"", "FLX", "Flixtrain"},
        {" ", "FLX", "Flixtrain"}, {"13", "  ", "Flixtrain"},
    };
    const QByteArray bytes = ReadFileBytes(Path);
    for (const auto &c : cases) {
        Click("btNeu");
        Fill(c.prio, c.shortName, c.longName, {"0", "0", "0", "100"});
        Click("btSpeichern");
        ExpectOneError("Alle Felder müssen ausgefüllt werden !");
        EXPECT_EQ(ReadFileBytes(Path), bytes);
        // The entry stays in the dialog for correction.
        EXPECT_FALSE(Browsing());
        // The long name typed in is still there after the refusal.
        EXPECT_EQ(Edit("eLongName")->text(), QString::fromUtf8(c.longName));
    }
}

TEST_F(EditTrainTypesTest, PriorityThatIsNoNumberIsNotSaved)
{
    const QByteArray bytes = ReadFileBytes(Path);
    Click("btNeu");
    // "hoch" passes the filled-in check. The save itself then fails, and the file is untouched.
    Fill("hoch", "FLX", "Flixtrain", {"0", "0", "0", "100"});
    Click("btSpeichern");
    ExpectOneError("Fehler beim Speichern !");
    EXPECT_EQ(ReadFileBytes(Path), bytes);
}

TEST_F(EditTrainTypesTest, SavingWithNothingChosenAsksForAllFields)
{
    // With nothing chosen, all fields are empty, so the save is refused as incomplete.
    Click("btSpeichern");
    ExpectOneError("Alle Felder müssen ausgefüllt werden !");
}

TEST_F(EditTrainTypesTest, DeletingAsksAndRemovesTheThreeKeysOnly)
{
    Choose("EN");
    Boxes.QueueAnswer(mbNo);
    Click("btLoeschen");
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Question);
    EXPECT_EQ(Boxes.Boxes[0].Text(), "Soll die Zuggattung \"EN\" gelöscht werden?");
    // Answering No leaves the file alone, and EN stays chosen for the second click.
    EXPECT_EQ(FileLines(Path), Before);
    Boxes.Boxes.clear();

    Boxes.QueueAnswer(mbYes);
    Click("btLoeschen");
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    // Exactly the three EN keys are removed.
    EXPECT_EQ(FileLines(Path), Without(Before, {"EN=7\r", "EN=EuroNight\r", "CMYK_TRAINTYPE_EN=100-80-0-30\r"}));
    QStringList expected = AllTypes;
    expected.removeOne("EN");
    EXPECT_EQ(Entries(), expected);
    // After the delete, the fields are cleared as well.
    EXPECT_EQ(Fields(), QStringList(7, QString()));
}

// The question names the loaded trains that would count as "??" afterwards.
TEST_F(EditTrainTypesTest, DeletingATypeInUseNamesItsTrains)
{
    auto track = std::make_unique<TOVTrack>();
    // Two EN trains and one ICE train go on track "1". Only the EN trains may appear in the
    // question.
    track->No = "1";
    for (const char *no : {"470", "471"}) {
        TOVTrain *train = track->Trains.Append(std::make_unique<TOVTrain>());
        train->Type = "EN";
        train->No = QString::fromLatin1(no);
    }
    track->Trains.Append(std::make_unique<TOVTrain>())->Type = "ICE";
    Main->DataSet.AddTrack(std::move(track));
    // The hook is set on the editor after the form is built, so the question lists trains from
    // `Main`'s loaded data set.
    Form->Editor().TrainsOfType = [this](const QString &name) { return TrainsOfType(*Main, name); };
    Choose("EN");
    Boxes.QueueAnswer(mbNo);
    Click("btLoeschen");
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Lines,
              QStringList({"Soll die Zuggattung \"EN\" gelöscht werden?", "Diese Züge verwenden sie: EN 470, EN 471"}));
    EXPECT_EQ(FileLines(Path), Before);
}

TEST_F(EditTrainTypesTest, DeletingWithoutSelection)
{
    const QByteArray bytes = ReadFileBytes(Path);
    Click("btLoeschen");
    ExpectOneError("Keine Zuggatung zum Löschen ausgewählt !");
    // A save clears the selection, too.
    Choose("IC");
    Click("btSpeichern");
    Click("btLoeschen");
    ExpectOneError("Keine Zuggatung zum Löschen ausgewählt !");
    EXPECT_EQ(ReadFileBytes(Path), bytes);
}

TEST_F(EditTrainTypesTest, TypeWithMissingValuesReportsEachAndShowsNothingOfThePreviousOne)
{
    // ZZ exists only as an empty priority key. Empty counts as missing, and the other two keys are
    // absent.
    ASSERT_TRUE(Main->IniFile().WriteString("SYMBOLS_TRAINTYPES", "ZZ", ""));
    // "Neu" rebuilds the list from the file, which is how ZZ shows up.
    Click("btNeu"); // refills the list
    // IC's values are loaded first so the test can see that none of them remain once ZZ is chosen.
    Choose("IC");
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
    EXPECT_TRUE(Browsing());
    Choose("ZZ");
    ASSERT_EQ(Boxes.Boxes.size(), 3);
    // There is one error per missing key, in the order priority, long name, colour.
    EXPECT_EQ(Boxes.Boxes[0].Text(), QStringLiteral("Keine Priorität zu dieser Zuggattung vorhanden!"));
    EXPECT_EQ(Boxes.Boxes[1].Text(), QStringLiteral("Keine Langbezeichnung zu dieser Zuggattung vorhanden!"));
    EXPECT_EQ(Boxes.Boxes[2].Text(), QStringLiteral("Keine CMYK-Farbwerte zu dieser Zuggattung vorhanden!"));
    for (const auto &box : Boxes.Boxes)
        EXPECT_EQ(box.Kind, TMsgKind::Error);
    EXPECT_EQ(Fields(), QStringList({"", "ZZ", "", "", "", "", ""}));
}

TEST_F(EditTrainTypesTest, NewEntryIsLeftByChoosingATypeAndBeendenCloses)
{
    Click("btNeu");
    EXPECT_FALSE(Browsing());
    EXPECT_EQ(Entries(), AllTypes);
    // A new entry with nothing typed is left without a question, and the dialog returns to
    // browsing.
    Choose("ICE");
    EXPECT_TRUE(Browsing());
    EXPECT_EQ(Edit("eShortName")->text(), "ICE");
    Click("btBeenden");
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(FileLines(Path), Before);
}

TEST(TrainTypeEditor, FailedWriteKeepsTheEntry)
{
    QTemporaryDir dir;
    // A folder named like the configuration file makes both reading and writing fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Ordner.ini"));
    TIniFile ini(dir.filePath("Ordner.ini"));
    TScriptedDialogs boxes;
    TTrainTypeEditor editor(ini);
    // `Show` fails to read the types and reports it once.
    editor.Show();
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Text(), "Fehler beim Einlesen der Zuggattungen !");
    boxes.Boxes.clear();

    // The box that `New` may show is cleared, so the count afterwards covers `Save` only.
    editor.New();
    boxes.Boxes.clear();
    // The seven values are in the order priority, short name, long name, then four colour values.
    editor.Fields = {"3", "FLX", "Flixtrain", "0", "0", "0", "100"};
    EXPECT_FALSE(editor.Save());
    // One message for the first failed write; the entry is not given up.
    ASSERT_EQ(boxes.Boxes.size(), 1);
    EXPECT_EQ(boxes.Boxes[0].Text(), QStringLiteral("Fehler beim Schreiben der Priorität !"));
    // After the failure, the editor stays in new-entry mode and keeps what was typed.
    EXPECT_TRUE(editor.NewEntry);
    EXPECT_EQ(editor.Fields.LongName, "Flixtrain");
}

} // namespace
