// The preflight names every text below what its kind needs to be read from
// the platform, with its size.
#include "posterfixture.h"

#include "print/preflight.h"
#include "print/report/reportcontrols.h"

#include <QLocale>

#include <ostream>

namespace {

struct TReadableCase {
    const char *Name;
    const char *Control; // the control's name
    const char *Band;
    double PointSize;
    const char *Kind;      // as the warning calls it; empty: no warning
    const char *Minimum;   // as the warning writes it
};

void PrintTo(const TReadableCase &c, std::ostream *os)
{
    *os << c.Name << " (" << c.Control << " at " << c.PointSize << " pt)";
}

class ReadableSizes : public ::testing::TestWithParam<TReadableCase> { };

TEST_P(ReadableSizes, WarnWithKindTextAndSize)
{
    const TReadableCase &c = GetParam();
    TDisplayItem item;
    item.Kind = TDisplayItem::TKind::Text;
    item.Name = QString::fromLatin1(c.Control);
    item.Band = QString::fromLatin1(c.Band);
    item.Text = QStringLiteral("06:04");
    item.Font = ReportFont(QStringLiteral("Arial"), c.PointSize);
    item.Rect = QRectF(100, 100, TextWidth(item.Text, item.Font).Value(), LineHeight(item.Font).Value());
    item.Ink = TextInk(item.Text, item.Font, item.Rect, TTextAlign::Left, false, false);
    const QStringList warnings = PreflightSheet(TDisplaySheet{{item}, {}}, 0, 1050_mm, 1380_mm);
    if (QString::fromLatin1(c.Kind).isEmpty()) {
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
        return;
    }
    const QString cap = QLocale(QLocale::German, QLocale::Germany).toString(CapHeight(item.Font).Value(), 'f', 1);
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Blatt 1: %1 \"06:04\" ist mit %2 mm Versalhöhe kleiner als %3 mm")
                                        .arg(QString::fromLatin1(c.Kind), cap, QString::fromLatin1(c.Minimum))});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadableSizes,
    ::testing::Values(TReadableCase{"SmallTime", "lZeit", "qrTrainSubDetail", 20, "Abfahrtszeit", "6,0"},
                      TReadableCase{"TimeAsDesigned", "lZeit", "qrTrainSubDetail", 32, "", ""},
                      TReadableCase{"SmallWagonNumber", "wagonNumber", "qrTrainSubDetail", 12, "Wagennummer", "4,0"},
                      TReadableCase{"SmallDestination", "lDest2", "qrTrainSubDetail", 10, "Ziel", "3,0"},
                      TReadableCase{"SmallRemark", "mAnno", "qrTrainSubDetail", 10, "Hinweis", "3,0"},
                      TReadableCase{"SmallLegendText", "", "qrLegende", 9, "Legende", "2,5"},
                      TReadableCase{"HeadTextHasNoPlatformRule", "", "qrTrainDetailHeader", 9, "", ""}),
    [](const ::testing::TestParamInfo<TReadableCase> &info) { return std::string(info.param.Name); });

} // namespace
