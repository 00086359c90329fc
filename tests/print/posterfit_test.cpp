/*
 * Loads timetable exports, lays one track's trains out as poster sheets and expects the preflight
 * to find no overlapping texts, nothing outside its area and nothing at the sheet edge. Each case
 * picks a data file, the number of legend languages, whether the first trains are coupled, and the
 * sheet width. Load first passes every train of every track through the grid presenter, then
 * returns the last track, and the parameterized test builds and checks the sheets of that track.
 */
#include "posterfixture.h"

#include "config/pictofont.h"
#include "grid/datatogrid.h"
#include "grid/gridmodel.h"
#include "print/posterprint.h"
#include "print/preflight.h"

#include <QDir>

namespace {

// The preflight's findings of one kind: "überlappen", "außerhalb", "Blattrand".
QStringList Findings(const QStringList &warnings, const QString &kind)
{
    // A plain case-sensitive substring match on each warning.
    return warnings.filter(kind);
}

struct TPosterCase {
    const char *Name;
    const char *File;         // relative to the test data folder
    // Converted to the zero-based option index when the sheets are built.
    int Language;             // legend languages, 1 to 4
    bool Coupled;             // four coupled trains on the first rows
    // Only the narrow-sheet case overrides the default.
    double SheetWidth = 1050; // mm
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TPosterCase &Case, std::ostream *Out) { *Out << Case.Name; }

class PosterFit : public PosterTest, public ::testing::WithParamInterface<TPosterCase> {
protected:
    // Returns the last track other than the train store, or nullptr when the file holds no such
    // track.
    TOVTrack *Load(const QString &path)
    {
        EXPECT_TRUE(Main->LoadRawData(path)) << path.toStdString();
        TOVDataToGrid &presenter = DataToGrid(*Main);
        TOVTrack *loaded = nullptr;
        for (TOVTrack *track : Main->DataSet.Tracks()) {
            if (track == Main->DataSet.TrainStore())
                continue;
            // A fresh grid for each track, discarded afterwards; the sheets are built from the
            // track itself.
            TGridModel grid;
            int index = 0;
            for (TOVTrain *train : track->Trains)
                presenter.WriteTrainObjects(2, index++, *train, grid);
            loaded = track;
        }
        return loaded;
    }
};

TEST_P(PosterFit, NoTextsOverlapAndNothingReachesTheEdge)
{
    const TPosterCase &c = GetParam();
    TOVTrack *track = Load(TestDataPath(QString::fromLatin1(c.File)));
    ASSERT_NE(track, nullptr);
    if (c.Coupled)
        for (int i = 0; i < 4 && i < track->Trains.Count(); ++i) {
            TOVTrain *train = track->Trains.At(i);
            train->Type2 = QStringLiteral("ICE -S");
            train->No2 = QStringLiteral("39600");
            train->Type3 = QStringLiteral("RJX");
            train->No3 = QStringLiteral("61");
            train->Type4 = QStringLiteral("XYZQ");
            train->No4 = QStringLiteral("88888");
        }
    TPrintOptions options;
    // 1 becomes 0, German only; 4 becomes 3, all languages.
    options.Language = c.Language - 1;
    options.SheetWidth = TMm(c.SheetWidth);
    const TDisplayList list = BuildPosterSheets(*Main, *track, options);
    ASSERT_FALSE(list.Sheets.isEmpty());
    const QStringList warnings = Preflight(list);
    EXPECT_EQ(Findings(warnings, QStringLiteral("überlappen")), QStringList());
    EXPECT_EQ(Findings(warnings, QStringLiteral("außerhalb")), QStringList());
    EXPECT_EQ(Findings(warnings, QStringLiteral("Blattrand")), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Posters, PosterFit,
    ::testing::Values(TPosterCase{"Sample", "../../examples/karlsruhe-hbf.csv", 4, false},
                      TPosterCase{"SampleGerman", "../../examples/karlsruhe-hbf.csv", 1, false},
                      TPosterCase{"Regional", "../../examples/musterstadt-regio.csv", 4, false},
                      TPosterCase{"CrowdedGerman", "raw/poster-crowded.csv", 1, false},
                      TPosterCase{"CrowdedEnglish", "raw/poster-crowded.csv", 2, false},
                      TPosterCase{"CrowdedFrench", "raw/poster-crowded.csv", 3, false},
                      TPosterCase{"CrowdedAllLanguages", "raw/poster-crowded.csv", 4, false},
                      TPosterCase{"FourCoupledTrains", "raw/poster-crowded.csv", 4, true},
                      TPosterCase{"NarrowSheetLegendInRows", "raw/poster-crowded.csv", 4, false, 700}),
    [](const ::testing::TestParamInfo<TPosterCase> &info) { return std::string(info.param.Name); });

} // namespace
