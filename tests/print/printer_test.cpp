// The sheets that "Grafik drucken" and "Druckvorschau" hand to a printer.
#include "posterfixture.h"

#include "print/posterprint.h"

#include <QFile>
#include <QPrinter>

namespace {

// With 45 trains the rows split over two sheets; PrintSheets must send both to the printer and
// leave the page at the poster's 1050 by 1380 mm.
TEST_F(PosterTest, SheetsPrintOnAPrinterWithThePosterSize)
{
    AddTrains(45);
    const TDisplayList sheets = BuildPosterSheets(*Main, *Track);
    ASSERT_EQ(sheets.Sheets.size(), 2);
    QPrinter printer(QPrinter::HighResolution);
    // Printing to a PDF file lets the page size and the written output be checked afterwards.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = Dir.filePath(QStringLiteral("printer.pdf"));
    printer.setOutputFileName(path);
    ASSERT_TRUE(PrintSheets(sheets, printer));
    const QSizeF size = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
    EXPECT_NEAR(size.width(), 1050, 0.5);
    EXPECT_NEAR(size.height(), 1380, 0.5);
    EXPECT_GT(QFile(path).size(), 0);
}

} // namespace

namespace {

struct TRowsText {
    const char *Name;
    const char *Text;
    int Rows; // 0: refused
};

// A failing case is printed by its name, not as a dump of its bytes.
void PrintTo(const TRowsText &Case, std::ostream *Out) { *Out << Case.Name; }

class RowsPerSheetField : public PosterTest, public ::testing::WithParamInterface<TRowsText> { };

// rows starts at -1 so a refused text can be shown to leave it untouched. " 1 5" reading as 15
// shows that blanks are dropped before the number is read, and each refusal raises exactly one
// warning box.
TEST_P(RowsPerSheetField, AcceptsOnlyAWholeNumberOfAtLeastOne)
{
    int rows = -1;
    const bool ok = ReadRowsPerSheet(QString::fromLatin1(GetParam().Text), &rows);
    EXPECT_EQ(ok, GetParam().Rows > 0);
    if (ok) {
        EXPECT_EQ(rows, GetParam().Rows);
        EXPECT_TRUE(Boxes.Boxes.isEmpty());
    } else {
        EXPECT_EQ(rows, -1);
        ASSERT_EQ(Boxes.Boxes.size(), 1);
        EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Warning);
        EXPECT_EQ(Boxes.Boxes[0].Text(), "Keine gültige Zahl!");
    }
}

// Zero and negative numbers are refused just like blanks and letters.
INSTANTIATE_TEST_SUITE_P(Texts, RowsPerSheetField,
                         ::testing::Values(TRowsText{"FiftySix", "56", 56}, TRowsText{"WithBlanks", " 1 5", 15},
                                           TRowsText{"Zero", "0", 0}, TRowsText{"Negative", "-3", 0},
                                           TRowsText{"Empty", "  ", 0}, TRowsText{"Letters", "zehn", 0}),
                         [](const auto &info) { return std::string(info.param.Name); });

} // namespace
