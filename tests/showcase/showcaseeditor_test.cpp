/*
 * Tests the showcase editor, which turns the form's texts and combo indexes into rows of the
 * fixture's Order and writes the page header back into it. Each test sets Editor.Fields or
 * Editor.Header, calls Apply, Select, Delete, ResetOrders, LoadHeader or StoreHeader, then checks
 * the rows and the message boxes that Boxes recorded. Refusals are table-driven: each case breaks
 * one field of an otherwise valid form and names the exact error text and the field the editor
 * must mark in RedField. Call order matters: Select loads a row into the fields before Apply
 * writes back, and QueueAnswer must come before Delete asks.
 */
#include "showcasefixture.h"

#include "showcase/showcaseeditor.h"

class ShowcaseEditorTest : public TShowcaseFixture {
protected:
    // The base fixture is constructed before this member initializer runs, so Order already holds
    // the order the editor is bound to.
    ShowcaseEditorTest() : Editor(Order) { }
    // Puts valid values into every text field, so a test only has to break or change the one field
    // it is about; the sizes match those of the fixture's Row, so a selected row shows the same
    // texts.
    void Fill(const QString &track)
    {
        Editor.Fields.TrackNumber = track;
        Editor.Fields.FullHeight = QStringLiteral("1189");
        Editor.Fields.FullWidth = QStringLiteral("841");
        Editor.Fields.VisibleHeight = QStringLiteral("1150");
        Editor.Fields.VisibleWidth = QStringLiteral("800");
        Editor.Fields.Number = QStringLiteral("2");
    }
    TShowcaseEditor Editor;
};

TEST_F(ShowcaseEditorTest, ApplyCreatesARowFromTheEditor)
{
    // The padded track shows that Apply trims it: the row gets "7".
    Fill(QStringLiteral(" 7 "));
    // Combo indexes become stored values: Vitrine 2 gives ShowCaseType 3, Material 1 the text
    // "Banner", Order 1 false and Language 3 "DE/EN/FR", as the checks below expect.
    Editor.Fields.Vitrine = 2;
    Editor.Fields.Material = 1;
    Editor.Fields.Order = 1;
    Editor.Fields.Language = 3;
    Editor.Fields.CompleteTrack = true;
    ASSERT_TRUE(Editor.Apply());
    ASSERT_EQ(Order->Rows.Count(), 1);
    const TOVShowCaseRows &row = *Order->Rows[0];
    EXPECT_EQ(row.Owner, Order.get());
    EXPECT_EQ(row.Gleis, "7");
    EXPECT_DOUBLE_EQ(row.PaperFormat_Height, 1189);
    EXPECT_DOUBLE_EQ(row.ShownPaperFormat_Width, 800);
    EXPECT_EQ(row.ShowCaseType, 3);
    EXPECT_EQ(row.CountKantorix, 2);
    EXPECT_EQ(row.Material, "Banner");
    EXPECT_FALSE(row.Order);
    EXPECT_TRUE(row.CompleteTrack);
    EXPECT_EQ(row.Language, "DE/EN/FR");
    // A successful Apply with nothing selected leaves no current row and empties the form for the
    // next entry.
    EXPECT_EQ(Editor.Current, nullptr);
    EXPECT_TRUE(Editor.Fields.TrackNumber.isEmpty());
}

// One refusal case: Field points to the text member of the form to overwrite, Value is the bad
// text, Red the field the editor must mark and Message the exact text of the error box.
struct TMissingCase {
    const char *Name;
    QString TShowcaseEditorFields::*Field;
    QString Value;
    TShowcaseEditor::TField Red;
    QString Message;
};

// gtest calls this overload when it reports the parameter of a failing case.
void PrintTo(const TMissingCase &Case, std::ostream *Out) { *Out << Case.Name; }

class EditorRefusalTest : public ShowcaseEditorTest, public ::testing::WithParamInterface<TMissingCase> { };

TEST_P(EditorRefusalTest, BadValueShowsItsMessageAndNoRowIsMade)
{
    Fill(QStringLiteral("7"));
    // The member pointer picks the one field this case breaks; all others keep the valid values
    // from Fill, so the refusal can only come from this field.
    Editor.Fields.*(GetParam().Field) = GetParam().Value;
    EXPECT_FALSE(Editor.Apply());
    EXPECT_EQ(Order->Rows.Count(), 0);
    // Exactly one box: the editor reports the first bad field and stops there.
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Text(), GetParam().Message);
    EXPECT_EQ(Editor.RedField, GetParam().Red);
}

using F = TShowcaseEditorFields;
using E = TShowcaseEditor::TField;
// A blank track counts as missing; zero and negative copies get the same text as an empty count,
// while letters, a decimal comma, zero or a negative size get the size message that quotes the
// input and its range, 1 to 99999 mm for sizes and 1 to 9999 for the count.
INSTANTIATE_TEST_SUITE_P(
    Showcase, EditorRefusalTest,
    ::testing::Values(
        TMissingCase{"NoTrack", &F::TrackNumber, " ", E::TrackNumber,
                     "Eine gültige Gleissnummer muss angegeben werden !"},
        TMissingCase{"NoHeight", &F::FullHeight, "", E::FullHeight, "Eine Vitrinenhöhe muss angegeben werden !"},
        TMissingCase{"NoWidth", &F::FullWidth, "", E::FullWidth, "Eine Vitrinenbreite muss angegeben werden !"},
        TMissingCase{"NoVisibleHeight", &F::VisibleHeight, "", E::VisibleHeight,
                     "Sichtbare Höhe muss angegeben werden !"},
        TMissingCase{"NoVisibleWidth", &F::VisibleWidth, "", E::VisibleWidth,
                     "Sichtbare Breite muss angegeben werden !"},
        TMissingCase{"NoCopies", &F::Number, "", E::Number, "Anzahl der Exemplare muss angeben werden !"},
        TMissingCase{"ZeroCopies", &F::Number, "0", E::Number, "Anzahl der Exemplare muss angeben werden !"},
        TMissingCase{"NegativeCopies", &F::Number, "-3", E::Number, "Anzahl der Exemplare muss angeben werden !"},
        TMissingCase{"LettersInSize", &F::FullWidth, "84x", E::FullWidth,
                     "Fehler beim Anlegen der Vitrinen-Bestellung -> Maße prüfen! Gesamtbreite '84x': bitte eine "
                     "ganze Zahl von 1 bis 99999 mm eingeben."},
        TMissingCase{"DecimalSize", &F::VisibleHeight, "115,5", E::VisibleHeight,
                     "Fehler beim Anlegen der Vitrinen-Bestellung -> Maße prüfen! Sichtbare Höhe '115,5': bitte eine "
                     "ganze Zahl von 1 bis 99999 mm eingeben."},
        TMissingCase{"ZeroHeight", &F::FullHeight, "0", E::FullHeight,
                     "Fehler beim Anlegen der Vitrinen-Bestellung -> Maße prüfen! Gesamthöhe '0': bitte eine ganze "
                     "Zahl von 1 bis 99999 mm eingeben."},
        TMissingCase{"NegativeVisibleWidth", &F::VisibleWidth, "-840", E::VisibleWidth,
                     "Fehler beim Anlegen der Vitrinen-Bestellung -> Maße prüfen! Sichtbare Breite '-840': bitte "
                     "eine ganze Zahl von 1 bis 99999 mm eingeben."},
        TMissingCase{"LettersInCount", &F::Number, "2x", E::Number,
                     "Fehler beim Anlegen der Vitrinen-Bestellung -> Maße prüfen! Anzahl '2x': bitte eine ganze "
                     "Zahl von 1 bis 9999 Stk. eingeben."}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(ShowcaseEditorTest, SelectedRowIsOverwrittenAndRefusalLeavesItAlone)
{
    TOVShowCaseRows *row = Order->AddRow(Row(QStringLiteral("3")));
    // PageRow is no form field, so its value at the end shows that Apply updates the selected row
    // in place rather than replacing it.
    row->PageRow = 15;
    Editor.Select(row);
    EXPECT_EQ(Editor.Fields.TrackNumber, "3");
    EXPECT_EQ(Editor.Fields.FullHeight, "1189");
    // A refused Apply must leave the selected row as it was: its count stays at the 1 that Row
    // gave it.
    Editor.Fields.Number = QStringLiteral("x");
    EXPECT_FALSE(Editor.Apply());
    EXPECT_EQ(row->CountKantorix, 1);
    Editor.Fields.Number = QStringLiteral("4");
    Editor.Fields.TrackNumber = QStringLiteral("3a");
    ASSERT_TRUE(Editor.Apply());
    ASSERT_EQ(Order->Rows.Count(), 1);
    EXPECT_EQ(row->Gleis, "3a");
    EXPECT_EQ(row->CountKantorix, 4);
    EXPECT_EQ(row->PageRow, 15);
}

TEST_F(ShowcaseEditorTest, CollectivePageKeepsOneCollectiveRow)
{
    // On the collective page the typed track is ignored: the row is stored as track "0" and
    // CompleteTrack is cleared.
    Editor.CollectivePage = true;
    Fill(QStringLiteral("ignored"));
    Editor.Fields.CompleteTrack = true;
    ASSERT_TRUE(Editor.Apply());
    ASSERT_EQ(Order->Rows.Count(), 1);
    EXPECT_EQ(Order->Rows[0]->Gleis, "0");
    EXPECT_FALSE(Order->Rows[0]->CompleteTrack);

    // A second Apply without a selection neither adds a row nor changes the existing one, so the
    // count stays 2 although 9 was typed.
    Fill(QString());
    Editor.Fields.Number = QStringLiteral("9");
    ASSERT_TRUE(Editor.Apply());
    ASSERT_EQ(Order->Rows.Count(), 1);
    EXPECT_EQ(Order->Rows[0]->CountKantorix, 2);

    // Only after the collective row is selected does Apply overwrite it, giving a count of 9.
    Editor.Select(Order->Rows[0]);
    Editor.Fields.Number = QStringLiteral("9");
    ASSERT_TRUE(Editor.Apply());
    EXPECT_EQ(Order->Rows[0]->CountKantorix, 9);
}

TEST_F(ShowcaseEditorTest, DeleteAsksAndRemovesTheFirstRowOfThatTrack)
{
    Order->AddRow(Row(QStringLiteral("5"), 1));
    TOVShowCaseRows *second = Order->AddRow(Row(QStringLiteral("5"), 2));
    // Two rows share track "5"; the second is selected, yet the row left afterwards is the one
    // with count 2, so Delete removes the first row of that track.
    Editor.Select(second);
    Boxes.QueueAnswer(mbYes);
    EXPECT_TRUE(Editor.Delete());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Question);
    EXPECT_EQ(Boxes.Boxes[0].Text(), "Soll der Vitrinen Eintrag für Gleis 5 wirklich gelöscht werden ?");
    ASSERT_EQ(Order->Rows.Count(), 1);
    EXPECT_EQ(Order->Rows[0]->CountKantorix, 2);
}

TEST_F(ShowcaseEditorTest, DeleteOfTheCollectiveRowNamesItAndNoKeepsIt)
{
    Editor.Select(Order->AddRow(Row(QStringLiteral("0"))));
    Boxes.QueueAnswer(mbNo);
    EXPECT_FALSE(Editor.Delete());
    // Track "0" is named as the collective entry; the expected text keeps the two spaces before
    // that name, and answering No keeps the row but still clears Current.
    EXPECT_EQ(Boxes.Boxes[0].Text(), "Soll der Vitrinen Eintrag für  Sammel-TAVO wirklich gelöscht werden ?");
    EXPECT_EQ(Order->Rows.Count(), 1);
    EXPECT_EQ(Editor.Current, nullptr);
}

TEST_F(ShowcaseEditorTest, ResetClearsEveryOrderFlag)
{
    Order->AddRow(Row(QStringLiteral("1")));
    Order->AddRow(Row(QStringLiteral("0")));
    // Both the track row and the collective row start with Order true from Row.
    Editor.ResetOrders();
    for (const TOVShowCaseRows *row : Order->Rows)
        EXPECT_FALSE(row->Order);
}

// One header refusal: the three texts typed into the header, the field to be marked and the exact
// error text.
struct THeaderCase {
    const char *Name;
    QString Station, From, To;
    TShowcaseEditor::TField Red;
    QString Message;
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const THeaderCase &Case, std::ostream *Out) { *Out << Case.Name; }

class HeaderRefusalTest : public ShowcaseEditorTest, public ::testing::WithParamInterface<THeaderCase> { };

TEST_P(HeaderRefusalTest, MissingOrReversedHeaderValueKeepsTheRecord)
{
    // A sentinel value: after a refusal the order must still hold it, so StoreHeader wrote
    // nothing.
    Order->OrderRangeFrom = QStringLiteral("0");
    // The fourth value is the occasion index; the occasion text from the fixture must survive the
    // refusal as well.
    Editor.Header = {GetParam().Station, GetParam().From, GetParam().To, 1};
    EXPECT_FALSE(Editor.StoreHeader());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Boxes.Boxes[0].Text(), GetParam().Message);
    EXPECT_EQ(Editor.RedField, GetParam().Red);
    EXPECT_EQ(Order->OrderRangeFrom, "0");
    EXPECT_EQ(Order->OrderOccasion, "Fahrplanwechsel");
}

// A blank station or date counts as missing; a period whose end lies before its start marks the To
// field.
INSTANTIATE_TEST_SUITE_P(
    Showcase, HeaderRefusalTest,
    ::testing::Values(THeaderCase{"NoStation", " ", "01.01.2025", "02.01.2025", E::StationName,
                                  "Ein Bahnhofsname muss angegeben werden !"},
                      THeaderCase{"NoFrom", "Bf", "", "02.01.2025", E::From, "Ein Datum muss angegeben werden !"},
                      THeaderCase{"NoTo", "Bf", "01.01.2025", " ", E::To, "Ein Datum muss angegeben werden !"},
                      THeaderCase{"EndBeforeStart", "Bf", "02.01.2025", "01.01.2025", E::To,
                                  "Das Ende des Gültigkeitszeitraums liegt vor seinem Beginn !"}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST_F(ShowcaseEditorTest, HeaderStoresStationPeriodAndChosenOccasion)
{
    // The station is stored trimmed and occasion index 2 is stored as the text "Sonstiges".
    Editor.Header = {QStringLiteral(" Köln Hbf "), QStringLiteral("01.01.2025"), QStringLiteral("31.12.2025"), 2};
    ASSERT_TRUE(Editor.StoreHeader());
    EXPECT_EQ(Order->StationName, "Köln Hbf");
    EXPECT_EQ(Order->OrderRangeFrom, "01.01.2025");
    EXPECT_EQ(Order->OrderRangeTo, "31.12.2025");
    EXPECT_EQ(Order->OrderOccasion, "Sonstiges");
}

TEST_F(ShowcaseEditorTest, OccasionTheDialogDoesNotOfferIsKept)
{
    Order->OrderOccasion = QStringLiteral("Umbau Bahnsteig 3");
    // An empty lookup is passed; the station already in the order is kept, so only the dates must
    // be filled for StoreHeader to pass.
    Editor.LoadHeader({});
    // An occasion text the dialog does not offer loads as index -1, and storing with -1 keeps the
    // text the order already has.
    EXPECT_EQ(Editor.Header.Occasion, -1);
    Editor.Header.From = QStringLiteral("01.01.2025");
    Editor.Header.To = QStringLiteral("31.12.2025");
    ASSERT_TRUE(Editor.StoreHeader());
    EXPECT_EQ(Order->OrderOccasion, "Umbau Bahnsteig 3");
}

TEST_F(ShowcaseEditorTest, LoadHeaderUsesTheStationLookupAndKeepsUnknownNames)
{
    Order->StationName = QStringLiteral("RK");
    Order->OrderOccasion = QStringLiteral("EVU");
    // The lookup maps a station code to its name; "0" means unknown.
    Editor.LoadHeader([](const QString &code) {
        return code == QLatin1String("RK") ? QStringLiteral("Karlsruhe Hbf") : QStringLiteral("0");
    });
    EXPECT_EQ(Editor.Header.Station, "Karlsruhe Hbf");
    // "EVU" is offered by the dialog at index 1.
    EXPECT_EQ(Editor.Header.Occasion, 1);
    Order->StationName = QStringLiteral("Nirgendwo");
    // When the lookup returns "0" the stored name is shown as it is.
    Editor.LoadHeader([](const QString &) { return QStringLiteral("0"); });
    EXPECT_EQ(Editor.Header.Station, "Nirgendwo");
}

TEST_F(ShowcaseEditorTest, TrackListHoldsTheTracksMarkedForTheCollectivePoster)
{
    TOVShowCaseRows a = Row(QStringLiteral("12")), b = Row(QStringLiteral("Gl. 5")), c = Row(QStringLiteral("0")),
                    d = Row(QStringLiteral("7"));
    // Three rows are marked, but the list leaves out the collective track "0" and the unmarked
    // "7", and orders by the number in the track name, so "Gl. 5" comes before "12".
    a.CompleteTrack = b.CompleteTrack = c.CompleteTrack = true;
    for (const TOVShowCaseRows &row : {a, b, c, d})
        Order->AddRow(row);
    EXPECT_EQ(Editor.CollectiveTrackList(), QStringList({"Gl. 5", "12"}));
}
