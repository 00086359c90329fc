#include "posterfixture.h"

#include "model/vocabulary.h"
#include "print/graphiccontainer.h"
#include "print/posterprint.h"
#include "print/preflight.h"

#include <QRegularExpression>

#include <ostream>

namespace {

// Only amenity letters become pictograms; whatever else a symbol cell holds
// leaves its place empty and is named before printing, and the legend
// explains no letter that no wagon shows.
struct TLetterCase {
    const char *Name;
    const char *Type;
    const char *Symbols;
    const char *RegioSymbols;
    const char *No; // empty: the wagon has no number
    int Length;     // 1 short, 2 long
    int DiffWidthIndex;
    int Copies; // wagons of this kind in the train, numbered from No on
    const char *Drawn; // the wagon pictograms of the row, in drawing order
    QStringList Notes; // what the preflight says about them
};

void PrintTo(const TLetterCase &c, std::ostream *os)
{
    *os << c.Name;
}

QString Note(const char *wagons, const char *letter)
{
    return QStringLiteral("Blatt 1: Zug 'ICE 1000' %1: Symbol '%2' ist kein Piktogramm und wird nicht gedruckt")
        .arg(QString::fromUtf8(wagons), QString::fromUtf8(letter));
}

class PictogramLetters : public PosterTest, public ::testing::WithParamInterface<TLetterCase> { };

TEST_P(PictogramLetters, OnlyPictogramsAreDrawnTheRestIsNamedAndNotExplained)
{
    const TLetterCase &c = GetParam();
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("ICE"), QStringLiteral("1000"));
    for (int i = 0; i < c.Copies; ++i) {
        auto wagon = std::make_unique<TOVWaggon>(train);
        wagon->IsWaggon = true;
        wagon->Type = QString::fromUtf8(c.Type);
        wagon->Symbols = QString::fromUtf8(c.Symbols);
        wagon->SymbolsRegio = QString::fromUtf8(c.RegioSymbols);
        if (*c.No)
            wagon->No = QString::number(QByteArray(c.No).toInt() + i);
        wagon->Length = c.Length;
        wagon->DiffWidthIndex = c.DiffWidthIndex;
        wagon->LongWidth = Main->Settings.Real(QStringLiteral("SIZE_Wagon_Long_WIDTH"));
        wagon->ShortWidth = Main->Settings.Real(QStringLiteral("SIZE_Wagon_Short_WIDTH"));
        train->Waggons.Append(std::move(wagon));
    }
    const TDisplayList list = BuildPosterSheets(*Main, *Track, {});
    ASSERT_EQ(list.Sheets.size(), 1);
    const TDisplaySheet &sheet = list.Sheets[0];

    QString drawn;
    QList<TDisplayItem> pictograms;
    QStringList keys;
    for (const TDisplayItem &item : sheet.Items) {
        if (item.Name == TOVGraphicContainer::SymbolName)
            drawn += item.Text;
        if (item.Band == QLatin1String("qrTrainSubDetail") && item.Font.Family == QLatin1String("Vireo")
            && !item.Overlay && !item.Ink.isEmpty())
            pictograms.append(item);
        if (item.Name == QLatin1String("legendKey") && item.Font.Family == QLatin1String("Vireo"))
            keys.append(item.Text);
    }
    QString expected;
    for (int i = 0; i < c.Copies; ++i)
        expected += QString::fromUtf8(c.Drawn);
    EXPECT_EQ(drawn, expected);

    const QStringList warnings = Preflight(list);
    EXPECT_EQ(warnings.filter(QStringLiteral("kein Piktogramm")), c.Notes);
    // Neither a key nor a note of the legend for a letter no wagon shows.
    for (const QString &note : c.Notes) {
        const QString letter = note.section(QLatin1Char('\''), 3, 3);
        EXPECT_FALSE(keys.contains(letter)) << letter.toStdString();
        EXPECT_FALSE(warnings.contains(QStringLiteral("Symbol '%1' hat keinen Legendentext").arg(letter)))
            << letter.toStdString();
    }
    for (const QChar letter : QString::fromUtf8(c.Drawn))
        if (letter != QLatin1Char('U')) {
            EXPECT_TRUE(keys.contains(QString(letter))) << QString(letter).toStdString();
        }

    // No two pictograms of the row stand on each other.
    for (qsizetype a = 0; a < pictograms.size(); ++a)
        for (qsizetype b = a + 1; b < pictograms.size(); ++b)
            EXPECT_FALSE(pictograms[a].Ink.intersects(pictograms[b].Ink))
                << pictograms[a].Text.toStdString() << " and " << pictograms[b].Text.toStdString();
    EXPECT_EQ(warnings.filter(QStringLiteral("überlappen")), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Wagons, PictogramLetters,
    ::testing::Values(
        TLetterCase{"AmenitiesAreDrawn", "2. Kl", "fk", "", "12", 2, 0, 1, "fk", {}},
        TLetterCase{"DestinationTextInTheSymbolCell", "1. Kl", "Fürth(Bay)Hbf", "", "12", 2, 0, 1, "",
                    {Note("Wagen 12", "F"), Note("Wagen 12", "ü"), Note("Wagen 12", "r"), Note("Wagen 12", "t")}},
        TLetterCase{"ALocomotiveLetterKeepsItsPlaceEmpty", "2. Kl", "frk", "", "12", 2, 0, 1, "fk",
                    {Note("Wagen 12", "r")}},
        TLetterCase{"OneNotePerTrainAndLetter", "2. Kl", "Fk", "", "12", 2, 0, 2, "k",
                    {Note("Wagen 12, Wagen 13", "F")}},
        TLetterCase{"RegionalLowerRowOfAWagonWithoutNumber", "h. Kl", "h", "tZ", "", 2, 0, 1, "hZ",
                    {Note("1. Wagen", "t")}},
        // After the mark the 17th character would count as place 16, the mark's
        // own, and the 18th as the weekdays' place 17.
        TLetterCase{"PastTheFourthPlaceNothingIsDrawn", "2. Kl", "fknoUccccccccccckw", "", "12", 2, 0, 1, "fknoU",
                    {}},
        TLetterCase{"NotDailyMarkBesideFourPictogramsOfALongWagon", "2. Kl", " UfknD", "", "12", 2, 0, 1, "UfknD",
                    {}},
        TLetterCase{"NotDailyMarkBesideFourPictogramsOfAWagonWithoutNumber", "2. Kl", " UfknD", "", "", 2, 0, 1,
                    "UfknD", {}},
        TLetterCase{"NotDailyMarkOnAShortWagon", "2. Kl", " Ufk", "", "12", 1, 0, 1, "Ufk", {}},
        TLetterCase{"NotDailyMarkOnAShortWagonWithoutNumber", "2. Kl", " UfknD", "", "", 1, 0, 1, "UfknD", {}},
        TLetterCase{"NotDailyMarkOnAWagonOfTheSecondWidth", "2. Kl", " UfknD", "", "", 2, 1, 1, "UfknD", {}},
        TLetterCase{"NotDailyMarkOnceOnly", "2. Kl", " UfUk", "", "12", 2, 0, 1, "Ufk", {}}),
    [](const ::testing::TestParamInfo<TLetterCase> &info) { return std::string(info.param.Name); });

// The export the README's pictures are printed from: destination text in
// symbol cells, locomotive letters, the not-daily mark. No row shows a
// letter that is no pictogram, and no two pictograms stand on each other.
TEST_F(PosterTest, AMessyExportPrintsOnlyPictogramsEachOnItsOwnPlace)
{
    ASSERT_TRUE(Main->LoadRawData(TestDataPath(QStringLiteral("raw/poster-messy.csv"))));
    const TOVTrack *track = nullptr;
    for (const TOVTrack *t : Main->DataSet.Tracks())
        if (t != Main->DataSet.TrainStore() && t != Track)
            track = t;
    ASSERT_NE(track, nullptr);
    const TDisplayList list = BuildPosterSheets(*Main, *track, {});
    ASSERT_FALSE(list.Sheets.isEmpty());
    int symbols = 0;
    for (const TDisplaySheet &sheet : list.Sheets) {
        QList<TDisplayItem> pictograms;
        for (const TDisplayItem &item : sheet.Items) {
            if (item.Name == TOVGraphicContainer::SymbolName) {
                ++symbols;
                EXPECT_TRUE(item.Text.size() == 1
                            && (AmenityLetters.contains(item.Text[0]) || item.Text[0] == NotDailyMark))
                    << item.Text.toStdString();
            }
            if (item.Band == QLatin1String("qrTrainSubDetail") && item.Font.Family == QLatin1String("Vireo")
                && !item.Overlay && !item.Ink.isEmpty())
                pictograms.append(item);
        }
        for (qsizetype a = 0; a < pictograms.size(); ++a)
            for (qsizetype b = a + 1; b < pictograms.size(); ++b)
                EXPECT_FALSE(pictograms[a].Ink.intersects(pictograms[b].Ink))
                    << pictograms[a].Text.toStdString() << " and " << pictograms[b].Text.toStdString() << " at "
                    << pictograms[a].Ink.left() << ", " << pictograms[a].Ink.top();
    }
    EXPECT_GT(symbols, 0);
    const QStringList warnings = Preflight(list);
    EXPECT_EQ(warnings.filter(QStringLiteral("überlappen")), QStringList());
    // The cells holding "Fürth(Bay)Hbf|Kurswagen" are named, train by train.
    const QStringList notes = warnings.filter(QStringLiteral("ist kein Piktogramm"));
    EXPECT_FALSE(notes.isEmpty());
    for (const QString &note : notes)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Blatt \\d+: Zug '[^']+' Wagen \\d+: Symbol '[Fürti]' ist kein "
                                                      "Piktogramm und wird nicht gedruckt$"))
                        .match(note)
                        .hasMatch())
            << note.toStdString();
}

} // namespace
