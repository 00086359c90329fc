// The preflight names every text below what its kind needs to be read from
// the platform, with its size.
#include "posterfixture.h"

#include "print/preflight.h"
#include "print/report/reportcontrols.h"

#include <QDir>
#include <QLocale>

#include <ostream>

namespace {

struct TReadableCase {
    const char *Name;
    const char *Control; // the control's name
    const char *Band;
    const char *Family;
    const char *Text;
    double PointSize;
    const char *Kind;    // as the warning calls it; empty: no warning
    const char *Size;    // as the warning writes it; empty: the font's cap height
    const char *Minimum; // as the warning writes it
};

void PrintTo(const TReadableCase &c, std::ostream *os)
{
    *os << c.Name << " (" << c.Control << " \"" << c.Text << "\" in " << c.Family << " at " << c.PointSize << " pt)";
}

class ReadableSizes : public ::testing::TestWithParam<TReadableCase> {
protected:
    void SetUp() override
    {
        RegisterPictogramFont(QDir(QStringLiteral(TAVOLEX_RUNTIME_DIR)).filePath(QStringLiteral("fonts")));
    }
};

TEST_P(ReadableSizes, WarnWithKindTextAndSize)
{
    const TReadableCase &c = GetParam();
    TDisplayItem item;
    item.Kind = TDisplayItem::TKind::Text;
    item.Name = QString::fromLatin1(c.Control);
    item.Band = QString::fromLatin1(c.Band);
    item.Text = QString::fromLatin1(c.Text);
    item.Font = ReportFont(QString::fromLatin1(c.Family), c.PointSize);
    item.Rect = QRectF(100, 100, TextWidth(item.Text, item.Font).Value(), LineHeight(item.Font).Value());
    item.Ink = TextInk(item.Text, item.Font, item.Rect, TTextAlign::Left, false, false);
    const QStringList warnings = PreflightSheet(TDisplaySheet{{item}, {}}, 0, 1050_mm, 1380_mm);
    if (QString::fromLatin1(c.Kind).isEmpty()) {
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
        return;
    }
    const QString size = *c.Size ? QString::fromLatin1(c.Size)
                                 : QLocale(QLocale::German, QLocale::Germany)
                                       .toString(CapHeight(item.Font).Value(), 'f', 1);
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Blatt 1: %1 \"%2\" ist mit %3 mm Versalhöhe kleiner als %4 mm")
                                        .arg(QString::fromLatin1(c.Kind), item.Text, size,
                                             QString::fromLatin1(c.Minimum))});
}

// A pictogram is as large as its drawing: "G" fills 0.7 of its em, so at
// 12 pt it is 3.2 mm high in whole pixels of 1/96 inch, at 15 pt 3.7 mm.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadableSizes,
    ::testing::Values(
        TReadableCase{"SmallTime", "lZeit", "qrTrainSubDetail", "Arial", "06:04", 20, "Abfahrtszeit", "", "6,0"},
        TReadableCase{"TimeAsDesigned", "lZeit", "qrTrainSubDetail", "Arial", "06:04", 32, "", "", ""},
        TReadableCase{"SmallWagonNumber", "wagonNumber", "qrTrainSubDetail", "Arial", "21", 12, "Wagennummer", "",
                      "4,0"},
        TReadableCase{"SmallDestination", "lDest2", "qrTrainSubDetail", "Arial", "Basel", 10, "Ziel", "", "3,0"},
        TReadableCase{"SmallRemark", "mAnno", "qrTrainSubDetail", "Arial", "täglich", 10, "Hinweis", "", "3,0"},
        TReadableCase{"SmallLegendText", "", "qrLegende", "Arial", "Club", 9, "Legende", "", "2,5"},
        TReadableCase{"HeadTextHasNoPlatformRule", "", "qrTrainDetailHeader", "Arial", "Gleis 1", 9, "", "", ""},
        TReadableCase{"SmallPictogramOfAWagon", "wagonSymbol", "qrTrainSubDetail", "Vireo", "G", 12, "Piktogramm",
                      "3,2", "3,5"},
        TReadableCase{"PictogramAsDesigned", "wagonSymbol", "qrTrainSubDetail", "Vireo", "G", 15, "", "", ""},
        TReadableCase{"SmallLocomotive", "loco", "qrTrainSubDetail", "Vireo", "s", 10, "Piktogramm", "2,6", "3,5"},
        TReadableCase{"LegendPictogramHasNoRowRule", "legendKey", "qrLegende", "Vireo", "G", 8, "", "", ""}),
    [](const ::testing::TestParamInfo<TReadableCase> &info) { return std::string(info.param.Name); });

} // namespace
