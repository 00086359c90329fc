// The sheets that "Grafik drucken" and "Druckvorschau" hand to a printer.
#include "posterfixture.h"

#include "print/posterprint.h"

#include <QFile>
#include <QPrinter>

namespace {

TEST_F(PosterTest, SheetsPrintOnAPrinterWithThePosterSize)
{
    AddTrains(45);
    const TDisplayList sheets = BuildPosterSheets(*Main, *Track);
    ASSERT_EQ(sheets.Sheets.size(), 2);
    QPrinter printer(QPrinter::HighResolution);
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
