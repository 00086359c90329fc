// Every route to a poster prints the same head and the same rows: the
// validity period where the showcase order does not give one, and the row
// texts a streamed run draws after its counting pass.
#include "posterfixture.h"

#include "model/dataset.h"
#include "model/showcase.h"
#include "print/printselection.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Plain collects the sheets in the job. Streamed hands each finished sheet to SheetDone.
// CollectiveNamed prints a collective poster of the rows named in a row list.
enum class TRoute { Plain, Streamed, CollectiveNamed };

// An empty Caption means every head prints nothing. Source is the origin that job.Validity must
// report.
struct TValidityCase {
    const char *Name;
    TRoute Route;
    const char *HeaderPeriod; // fourth field of the export's header row
    const char *OrderFrom;    // the data set's showcase order; none when null
    const char *OrderTo;
    const char *Caption; // as the head prints it on every sheet
    TValiditySource Source;
};

} // namespace

// Lets gtest show a validity source by its text in failure messages.
void PrintTo(TValiditySource source, std::ostream *os)
{
    *os << ValiditySourceText(source).toStdString();
}

namespace {

void PrintTo(const TValidityCase &c, std::ostream *os)
{
    *os << c.Name << " (header \"" << c.HeaderPeriod << "\")";
}

// Each case runs the same track through one route and checks the head of every sheet.
class ValidityOnEveryRoute : public PosterTest, public ::testing::WithParamInterface<TValidityCase> { };

TEST_P(ValidityOnEveryRoute, HeadsOfEverySheetShowThePeriod)
{
    const TValidityCase &c = GetParam();
    // Row2 and the track name stay; only the header's fourth field changes. "gültig vom 13.12.2026
    // bis 11.12.2027" should print as "13.12.2026 - 11.12.2027".
    Track->SetHeader(QStringLiteral("Wagenreihungsplan;Jahresfahrplan 2027;Musterstadt Hbf;%1;Stand 02.11.2026")
                         .arg(QString::fromUtf8(c.HeaderPeriod)),
                     Track->Row2, QStringLiteral("Gleis 1"));
    // Twelve trains with at most five rows, so the head is checked on more than one sheet.
    AddTrains(12);
    // A showcase order exists only when OrderFrom is given. The "(leer)" case sets one whose From
    // holds "(leer)" and whose To is empty, and that case still expects the header's period.
    if (c.OrderFrom) {
        Main->DataSet.ShowCase = std::make_unique<TOVShowCase>();
        Main->DataSet.ShowCase->OrderRangeFrom = QString::fromLatin1(c.OrderFrom);
        Main->DataSet.ShowCase->OrderRangeTo = QString::fromLatin1(c.OrderTo);
    }
    // Rows named on the command line carry no period of their own.
    const TCollectiveRowList named({{QStringLiteral("1"), true}});
    TPrintSelection s;
    s.FormShow();
    s.eMaxRows = QStringLiteral("5");
    TPrintContext context;
    context.HasActiveTab = true;
    context.ActiveCaption = QStringLiteral("Gleis 1");
    // A collective run prints row "1" from the list and is limited to five rows.
    if (c.Route == TRoute::CollectiveNamed) {
        s.SammelTvx = true;
        s.MaxRows = 5;
        context.Rows = &named;
    }
    TPrintJob job;
    QList<TDisplaySheet> sheets;
    // The callback keeps a copy of each sheet as it is finished and returns true.
    if (c.Route == TRoute::Streamed)
        job.SheetDone = [&sheets](TDisplaySheet &sheet) {
            sheets.append(sheet);
            return true;
        };
    ASSERT_TRUE(RunPrint(*Main, s, context, false, &job));
    // Routes without a callback leave their sheets in the job.
    if (c.Route != TRoute::Streamed)
        sheets = job.Sheets.Sheets;
    ASSERT_FALSE(sheets.isEmpty());
    for (const TDisplaySheet &sheet : std::as_const(sheets)) {
        const QList<TDisplayItem> heads = Named(sheet, QStringLiteral("qrErstellDatum"));
        // An empty caption allows no head items at all, but any head present must be empty.
        if (QString::fromUtf8(c.Caption).isEmpty()) {
            for (const TDisplayItem &head : heads)
                EXPECT_EQ(head.Text, QString());
            continue;
        }
        ASSERT_FALSE(heads.isEmpty());
        for (const TDisplayItem &head : heads)
            EXPECT_EQ(head.Text, QString::fromUtf8(c.Caption));
    }
    EXPECT_EQ(job.Validity.Source, c.Source);
    // Boxes is cleared by Reload, so any scripted dialog raised during the run fails here.
    EXPECT_TRUE(Boxes.Boxes.isEmpty());
}

// The full period, shared by the header cases.
const char *const Year = "gültig vom 13.12.2026 bis 11.12.2027";

INSTANTIATE_TEST_SUITE_P(
    Routes, ValidityOnEveryRoute,
    ::testing::Values(
        TValidityCase{"PlainFromTheHeader", TRoute::Plain, Year, nullptr, nullptr, "13.12.2026 - 11.12.2027",
                      TValiditySource::ExportHeader},
        TValidityCase{"StreamedFromTheHeader", TRoute::Streamed, Year, nullptr, nullptr, "13.12.2026 - 11.12.2027",
                      TValiditySource::ExportHeader},
        TValidityCase{"NamedTracksFromTheHeader", TRoute::CollectiveNamed, Year, nullptr, nullptr,
                      "13.12.2026 - 11.12.2027", TValiditySource::ExportHeader},
        TValidityCase{"EmptyOrderFallsBackToTheHeader", TRoute::Streamed, Year, "(leer)", "", "13.12.2026 - 11.12.2027",
                      TValiditySource::ExportHeader},
        TValidityCase{"NamedTracksTakeTheDataSetsOrder", TRoute::CollectiveNamed, Year, "01.01.2027", "31.12.2027",
                      "01.01.2027 - 31.12.2027", TValiditySource::ShowcaseOrder},
        TValidityCase{"HeaderWithAStartOnly", TRoute::Plain, "gültig vom 13.12.2026", nullptr, nullptr,
                      "ab 13.12.2026", TValiditySource::ExportHeader},
        TValidityCase{"NoPeriodAnywhere", TRoute::Plain, "Stand 02.11.2026", nullptr, nullptr, "",
                      TValiditySource::None}),
    [](const ::testing::TestParamInfo<TValidityCase> &info) { return std::string(info.param.Name); });

// The counting pass of a streamed run ends on the last train; the first row
// drawn afterwards must not take that train's colour for its name.
TEST_F(PosterTest, ANameWithoutTrainTypeIsRedOnEveryRoute)
{
    // The untyped train comes first, so it is the first row drawn after the counting pass.
    TOVTrain *untyped = AddTrain(QStringLiteral("06.00"), QString(), QString());
    untyped->Name = QStringLiteral("Sonderzug");
    TOVTrain *typed = AddTrain(QStringLiteral("07.00"), QStringLiteral("ICE"), QStringLiteral("500"));
    typed->Name = QStringLiteral("Bodensee");
    // Row 1's name colour on a plain print is the type's colour. It must differ from red, or the
    // checks below could not tell the two apart.
    const TColor typeColor = Named(Print().Sheets[0], QStringLiteral("lName"))[1].Font.Color;
    ASSERT_NE(typeColor, RgbColor(255, 0, 0));

    QList<TDisplaySheet> streamed;
    int count = 0;
    // The streamed route: a sheet callback plus a counter that Execute is given.
    auto form = Form();
    form->Execute(
        [&streamed](TDisplaySheet &sheet) {
            streamed.append(sheet);
            return true;
        },
        &count);
    // Both trains fit on one sheet.
    ASSERT_EQ(streamed.size(), 1);
    const QList<TDisplayItem> names = Named(streamed[0], QStringLiteral("lName"));
    ASSERT_EQ(names.size(), 2);
    EXPECT_EQ(names[0].Text, QStringLiteral("Sonderzug"));
    // The untyped name is red even though the counting pass last saw the typed ICE.
    EXPECT_EQ(names[0].Font.Color, RgbColor(255, 0, 0));
    EXPECT_EQ(names[1].Font.Color, typeColor);
}

} // namespace
