// What a passenger reads on the platform, measured on the printed sheets:
// the formation fills the row, the wagon and train numbers and the
// pictograms have their sizes, a pictogram reads on any wagon colour, a
// track's sheets are filled evenly and every sheet of a collective poster
// starts with a head.
#include "posterfixture.h"

#include "model/dataset.h"
#include "model/train.h"
#include "print/graphiccontainer.h"
#include "print/posterprint.h"
#include "print/preflight.h"
#include "print/printselection.h"
#include "print/report/reportcontrols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>

namespace {

const QString SampleTrack = QStringLiteral("ohne Gleisnummer");

struct TReadableCase {
    const char *Name;
    int Trains; // the sample's trains repeated up to this many; 0 keeps the sample
    bool Collective;
    const char *MaxFormationScale; // as the configuration holds it
};

void PrintTo(const TReadableCase &c, std::ostream *os)
{
    *os << c.Name << " (" << c.Trains << " trains" << (c.Collective ? ", collective" : "") << ", at most "
        << c.MaxFormationScale << " %)";
}

bool IsFormation(const TDisplayItem &item)
{
    static const QStringList names{TOVGraphicContainer::BodyName, TOVGraphicContainer::LocoBoxName,
                                   TOVGraphicContainer::LocoName, TOVGraphicContainer::NumberBoxName};
    return item.Band == QLatin1String("qrTrainSubDetail") && names.contains(item.Name);
}

bool IsPictogram(const TDisplayItem &item)
{
    static const QStringList names{TOVGraphicContainer::SymbolName, TOVGraphicContainer::NumberIconName,
                                   TOVGraphicContainer::LocoName};
    return names.contains(item.Name) && !item.Ink.isEmpty();
}

class ReadablePoster : public PosterTest, public ::testing::WithParamInterface<TReadableCase> {
protected:
    // The sample export, its trains repeated up to `trains`; a collective
    // poster gets a second track with the same trains.
    QList<TOVTrack *> LoadTracks(const TReadableCase &c)
    {
        EXPECT_TRUE(Main->LoadRawData(TestDataPath(QStringLiteral("../../examples/karlsruhe-hbf.csv"))));
        TOVTrack *sample = Main->DataSet.TrackByName(SampleTrack);
        EXPECT_NE(sample, nullptr);
        if (!sample)
            return {};
        const int original = sample->Trains.Count();
        for (int i = 0; sample->Trains.Count() < c.Trains; ++i)
            sample->Trains.Append(sample->Trains[i % original]->CopyWhole());
        if (!c.Collective)
            return {sample};
        sample->No = QStringLiteral("Gleis 1");
        auto second = std::make_unique<TOVTrack>();
        second->SetHeader(sample->Row1, sample->Row2, QStringLiteral("Gleis 2"));
        for (const TOVTrain *train : sample->Trains)
            second->Trains.Append(train->CopyWhole());
        return {sample, Main->DataSet.AddTrack(std::move(second))};
    }
};

TEST_P(ReadablePoster, FormationFillsTheRowAndNumbersAreReadable)
{
    const TReadableCase &c = GetParam();
    SetIni("MaxFormationScale", c.MaxFormationScale);
    Reload();
    const QList<TOVTrack *> tracks = LoadTracks(c);
    ASSERT_FALSE(tracks.isEmpty());
    const TCollectiveRowList rows({{QStringLiteral("1"), true}, {QStringLiteral("2"), true}});
    TPrintSelection s;
    s.FormShow(Main->Settings.MaxTrainsPerPrint);
    s.SammelTvx = c.Collective;
    TPrintContext context;
    context.HasActiveTab = !c.Collective;
    context.ActiveCaption = SampleTrack;
    context.Rows = c.Collective ? &rows : nullptr;
    TPrintJob job;
    ASSERT_TRUE(RunPrint(*Main, s, context, false, &job));
    const QList<TDisplaySheet> &sheets = job.Sheets.Sheets;
    ASSERT_FALSE(sheets.isEmpty());

    double formationEnd = 0, rowEnd = 0;
    double wagonNumber = 1e9, trainNumber = 1e9, pictogram = 1e9;
    QList<int> rowsPerSheet;
    for (const TDisplaySheet &sheet : sheets) {
        // Every sheet starts with a head: the track's name, then the column captions.
        ASSERT_FALSE(Named(sheet, QStringLiteral("QRLabel16")).isEmpty());
        ASSERT_FALSE(Named(sheet, QStringLiteral("QRLabel2")).isEmpty());
        const double firstHead = Named(sheet, QStringLiteral("QRLabel16")).first().Rect.top();
        for (const TDisplayItem &time : Named(sheet, QStringLiteral("lZeit")))
            EXPECT_GT(time.Rect.top(), firstHead);
        rowsPerSheet.append(int(Named(sheet, QStringLiteral("lZeit")).size()));
        for (const TDisplayItem &line : Named(sheet, QStringLiteral("QRShape3")))
            rowEnd = std::max(rowEnd, line.Rect.left());
        const QList<TDisplayItem> remarks = Named(sheet, QStringLiteral("mAnno"));
        ASSERT_FALSE(remarks.isEmpty());
        const double remarkColumn = remarks.first().Rect.left();
        for (const TDisplayItem &item : sheet.Items) {
            if (IsFormation(item))
                formationEnd = std::max(formationEnd, item.Rect.right());
            if (item.Name == TOVGraphicContainer::NumberName && !item.Text.trimmed().isEmpty())
                wagonNumber = std::min(wagonNumber, CapHeight(item.Font).Value());
            // A pictogram is as high as its drawing.
            if (IsPictogram(item))
                pictogram = std::min(pictogram, item.Ink.height());
            // Train numbers: the row's pool texts left of the remark column.
            if (item.Name.isEmpty() && item.Band == QLatin1String("qrTrainSubDetail")
                && item.Kind == TDisplayItem::TKind::Text && item.Rect.left() < remarkColumn
                && !item.Text.trimmed().isEmpty())
                trainNumber = std::min(trainNumber, CapHeight(item.Font).Value());
        }
    }
    // The longest formation ends at the row's right edge, unless the
    // drawing has reached its largest scale first.
    const double cap = QString::fromLatin1(c.MaxFormationScale).toDouble() / 100;
    EXPECT_LE(formationEnd, rowEnd);
    if (job.FormationScale < cap - 1e-9)
        EXPECT_GE(formationEnd, rowEnd - 10)
            << "the longest formation ends " << rowEnd - formationEnd << " mm before the row's right edge";
    else
        EXPECT_DOUBLE_EQ(job.FormationScale, cap);
    EXPECT_GT(job.FormationScale, 1.5);
    EXPECT_GE(wagonNumber, 4.0);
    EXPECT_GE(trainNumber, 6.0);
    EXPECT_GE(pictogram, 3.5);
    EXPECT_EQ(Preflight(job.Sheets).filter(QStringLiteral("Versalhöhe")), QStringList());
    if (!c.Collective) {
        const auto [fewest, most] = std::minmax_element(rowsPerSheet.begin(), rowsPerSheet.end());
        EXPECT_LE(*most - *fewest, 1) << "rows per sheet differ by more than one train";
    }
}

INSTANTIATE_TEST_SUITE_P(Posters, ReadablePoster,
                         ::testing::Values(TReadableCase{"Sample", 0, false, "200"},
                                           TReadableCase{"SixtyTrains", 60, false, "200"},
                                           TReadableCase{"CollectiveOfTwoTracks", 60, true, "200"}),
                         [](const ::testing::TestParamInfo<TReadableCase> &info) {
                             return std::string(info.param.Name);
                         });

// A design whose small pictograms keep their former 6 pt prints them below
// the minimum; the preflight names each with its size.
TEST_F(PosterTest, SmallPictogramsOfAnOlderDesignAreNamedByThePreflight)
{
    SetIni("ICON_SIZE_SMALL", "6");
    Reload();
    ASSERT_TRUE(Main->LoadRawData(TestDataPath(QStringLiteral("../../examples/karlsruhe-hbf.csv"))));
    TPrintSelection s;
    s.FormShow(Main->Settings.MaxTrainsPerPrint);
    TPrintContext context;
    context.HasActiveTab = true;
    context.ActiveCaption = SampleTrack;
    TPrintJob job;
    ASSERT_TRUE(RunPrint(*Main, s, context, false, &job));
    const QStringList warnings = Preflight(job.Sheets);
    EXPECT_TRUE(warnings.contains(
        QStringLiteral("Blatt 1: Piktogramm \"G\" ist mit 3,1 mm Versalhöhe kleiner als 3,5 mm")))
        << warnings.join(QLatin1Char('\n')).toStdString();
    for (const QString &warning : warnings.filter(QStringLiteral("Versalhöhe")))
        EXPECT_TRUE(warning.contains(QStringLiteral(": Piktogramm \""))) << warning.toStdString();
}

// A pictogram drawn small stands on the wagon's fill; on a coloured fill it
// gets a white box, so that black reads on blue, yellow and red as on white.
struct TGroundCase {
    const char *Name;
    const char *Type;
    const char *Symbols;
    const char *RegioSymbols;
    bool WhiteClass; // the class colour configured white
    bool Boxed;
};

void PrintTo(const TGroundCase &c, std::ostream *os)
{
    *os << c.Name << " (type \"" << c.Type << "\", symbols \"" << c.Symbols << "\"/\"" << c.RegioSymbols << "\""
        << (c.WhiteClass ? ", white class" : "") << ")";
}

class PictogramGround : public PosterTest, public ::testing::WithParamInterface<TGroundCase> { };

TEST_P(PictogramGround, ASmallPictogramOnAColouredFillHasAWhiteBox)
{
    const TGroundCase &c = GetParam();
    if (c.WhiteClass)
        Main->Settings.Colors[QStringLiteral("CMYK_WAGGONCLASS_2")] = RgbColor(255, 255, 255);
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("RE"), QStringLiteral("4711"));
    auto wagon = std::make_unique<TOVWaggon>(train);
    wagon->IsWaggon = true;
    wagon->Type = QString::fromLatin1(c.Type);
    wagon->Symbols = QString::fromLatin1(c.Symbols);
    wagon->SymbolsRegio = QString::fromLatin1(c.RegioSymbols);
    wagon->No = QStringLiteral("7");
    wagon->Length = 2;
    wagon->LongWidth = Main->Settings.Real(QStringLiteral("SIZE_Wagon_Long_WIDTH"));
    train->Waggons.Append(std::move(wagon));
    const TDisplayList list = BuildPosterSheets(*Main, *Track, {});
    ASSERT_FALSE(list.Sheets.isEmpty());
    const QList<TDisplayItem> &items = list.Sheets[0].Items;
    int pictograms = 0;
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].Name != TOVGraphicContainer::SymbolName)
            continue;
        ++pictograms;
        const QRectF ink = items[i].Ink;
        // The last fill under the pictogram, drawn before it.
        const TDisplayItem *ground = nullptr;
        for (int j = i - 1; j >= 0 && !ground; --j)
            if (items[j].Kind == TDisplayItem::TKind::Rect && items[j].HasBrush
                && items[j].Rect.contains(ink.center()))
                ground = &items[j];
        ASSERT_NE(ground, nullptr) << items[i].Text.toStdString();
        EXPECT_EQ(ground->Name, c.Boxed ? TOVGraphicContainer::SymbolBoxName : TOVGraphicContainer::BodyName)
            << items[i].Text.toStdString();
        EXPECT_EQ(ground->Brush, RgbColor(255, 255, 255));
        if (c.Boxed) {
            EXPECT_TRUE(ground->Rect.contains(ink)) << "the pictogram stands inside its box";
        }
    }
    EXPECT_EQ(pictograms, int(std::strlen(c.Symbols) + std::strlen(c.RegioSymbols)));
    EXPECT_EQ(Preflight(list).filter(QStringLiteral("Kontrast")), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Wagons, PictogramGround,
    ::testing::Values(TGroundCase{"ClubAndOfficeOnSecondClassBlue", "2. Kl", "GH", "", false, true},
                      TGroundCase{"TravellerOnFirstClassYellow", "1. Kl", "J", "", false, true},
                      TGroundCase{"SilenceOnARedWagon", "b", "I", "", false, true},
                      TGroundCase{"DoubleDeckOnBothDecksOfARegionalWagon", "i", "Z", "Z", false, true},
                      TGroundCase{"ClubOnAWhiteClass", "2. Kl", "G", "", true, false}),
    [](const ::testing::TestParamInfo<TGroundCase> &info) { return std::string(info.param.Name); });

} // namespace
