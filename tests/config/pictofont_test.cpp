/*
 * Tests the program's pictogram font and its text-font fallbacks. The suite registers the font
 * once, and each test then works from `Raw()`, a raw font at 40 points, or from Qt's own layout.
 * The tests check that the pictogram name resolves to the program's family and that each pictogram
 * letter has its own non-empty outline. Every other character must draw one low neutral glyph, and
 * no fallback font may take part. An optional last test paints a sample sheet with
 * `PaintSampleSheet` and writes it as PNG and as PDF.
 */
#include "config/pictofont.h"
#include "model/vocabulary.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// Every character the program draws as a pictogram: the amenities, the
// "runs not daily" mark, the locomotive heads and direction marks, and the
// poster's marks.
const QString PictogramLetters =
    AmenityLetters + QStringLiteral("U") + QStringLiteral("sqrtv\u00DC\u00C4<>") + QStringLiteral("i~_Tz9QSROP");

// Qt reports a family found through a substitution in lower case.
QString Folded(const QString &family)
{
    // Folding both sides of a comparison lets a family reported in lower case still match its
    // registered spelling.
    return family.toCaseFolded();
}

// Folding can merge members that differ only in case, so a set holding "A" and "a" becomes one
// member and can then equal a one-member set.
QSet<QString> Folded(const QSet<QString> &families)
{
    QSet<QString> folded;
    for (const QString &family : families)
        folded.insert(family.toCaseFolded());
    return folded;
}

class PictogramFontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RegisterPictogramFont()); }

    // The fixture's tests compare glyph heights with this font's `pixelSize()`, so every test uses
    // the same 40-point size.
    static QRawFont Raw() { return QRawFont::fromFont(QFont(PictogramFontName, 40)); }

    // A character with no index yields 0, the font's missing-glyph index, so a result of 0 means
    // the font has no drawing of its own for `c`.
    static quint32 GlyphOf(const QRawFont &raw, QChar c)
    {
        const QList<quint32> indexes = raw.glyphIndexesForString(QString(c));
        return indexes.isEmpty() ? 0 : indexes.first();
    }

    // Families of the fonts that actually draw `text` set in `font`.
    static QSet<QString> DrawingFamilies(const QString &text, const QFont &font)
    {
        // Without a line width the whole text goes on as few lines as it needs, and `createLine`
        // returns an invalid line once all the text is placed. Glyph runs exist only after
        // `endLayout`.
        QTextLayout layout(text, font);
        layout.beginLayout();
        while (layout.createLine().isValid()) {
        }
        layout.endLayout();
        QSet<QString> families;
        // A run's raw font is the font that really shapes those glyphs, so a fallback font would
        // show up here as a second family.
        for (const QGlyphRun &run : layout.glyphRuns())
            families.insert(run.rawFont().familyName());
        return families;
    }
};

TEST_F(PictogramFontTest, VireoResolvesToTheProgramsFont)
{
    // Checks both the family the matcher picks and the family of the raw font, since either could
    // differ from the other.
    EXPECT_EQ(Folded(QFontInfo(QFont(PictogramFontName)).family()), Folded(PictogramFontFamily));
    EXPECT_EQ(Folded(Raw().familyName()), Folded(PictogramFontFamily));
    // Registering twice keeps one font and the same result.
    EXPECT_TRUE(RegisterPictogramFont());
    EXPECT_EQ(Folded(QFontInfo(QFont(PictogramFontName)).family()), Folded(PictogramFontFamily));
}

TEST_F(PictogramFontTest, EveryPictogramLetterHasItsOwnDrawing)
{
    const QRawFont raw = Raw();
    ASSERT_TRUE(raw.isValid());
    // 'X' is not a pictogram letter, so its glyph is the neutral one that no pictogram may reuse.
    const quint32 neutral = GlyphOf(raw, QLatin1Char('X'));
    QSet<quint32> seen;
    QList<QPainterPath> drawings;
    for (QChar c : PictogramLetters) {
        SCOPED_TRACE(QString(c).toStdString());
        EXPECT_TRUE(raw.supportsCharacter(c));
        const quint32 glyph = GlyphOf(raw, c);
        // ASSERT ends this test at the first letter with no glyph, because the path checks below
        // would fail for every later letter anyway.
        ASSERT_NE(glyph, 0u);
        EXPECT_NE(glyph, neutral);
        // The set of indexes catches two letters that share one glyph. The list of outlines below
        // catches different glyphs that have identical drawings.
        EXPECT_FALSE(seen.contains(glyph));
        seen.insert(glyph);
        const QPainterPath path = raw.pathForGlyph(glyph);
        ASSERT_FALSE(path.isEmpty());
        // Dots and strokes are overlays; everything else fills a good part of the line.
        if (c != QLatin1Char('~') && c != QLatin1Char('_')) {
            // At a pixel size of 40, for example, a glyph must be more than 12 pixels tall.
            EXPECT_GT(path.boundingRect().height(), 0.3 * raw.pixelSize());
        }
        for (const QPainterPath &other : drawings) {
            EXPECT_NE(path, other);
        }
        drawings.append(path);
    }
}

TEST_F(PictogramFontTest, OverlaysSitOnTheirPictograms)
{
    // The red dot of "Komfortix" and the red stroke of "Nichtraucher" are printed
    // at the origin of their pictogram and must cover its matching part.
    const QRawFont raw = Raw();
    const QRectF dot = raw.pathForGlyph(GlyphOf(raw, QLatin1Char('~'))).boundingRect();
    const QPainterPath komfortix = raw.pathForGlyph(GlyphOf(raw, QLatin1Char('C')));
    // `contains` uses the path's fill, so the dot's centre must fall on a filled part of 'C', not
    // just inside its bounding box.
    EXPECT_TRUE(komfortix.contains(dot.center()));
    const QPainterPath strike = raw.pathForGlyph(GlyphOf(raw, QLatin1Char('_')));
    const QPainterPath nonSmoking = raw.pathForGlyph(GlyphOf(raw, QLatin1Char('f')));
    EXPECT_TRUE(nonSmoking.contains(strike.boundingRect().center()));
    // The whole stroke must lie within the pictogram's box, not only its centre.
    EXPECT_TRUE(nonSmoking.boundingRect().contains(strike.boundingRect()));
}

TEST_F(PictogramFontTest, OtherCharactersDrawTheNeutralGlyphOfThisFont)
{
    const QRawFont raw = Raw();
    const quint32 neutral = GlyphOf(raw, QLatin1Char('X'));
    ASSERT_NE(neutral, 0u);
    const QRectF box = raw.pathForGlyph(neutral).boundingRect();
    EXPECT_FALSE(box.isEmpty());
    // A glyph lower than half the pixel size stays easy to tell apart from the pictograms, which
    // are all taller than 0.3 of it.
    EXPECT_LT(box.height(), 0.5 * raw.pixelSize());

    // Letters outside the pictogram set, digits, ASCII punctuation, German letters, accented
    // letters and typographic signs.
    const QString others =
        QStringLiteral("XKYu0138@#$%&*+,-./:;=?[]^`|!\"'()\\\u00DF\u00E4\u00F6\u00FC\u00D6\u00E9\u20AC\u201E\u00A7");
    for (QChar c : others) {
        SCOPED_TRACE(QString(c).toStdString());
        EXPECT_EQ(GlyphOf(raw, c), neutral);
    }
    // No fallback font steps in, neither for pictograms nor for other characters.
    EXPECT_EQ(Folded(DrawingFamilies(PictogramLetters + others, QFont(PictogramFontName, 12))),
              QSet<QString>{Folded(PictogramFontFamily)});
}

TEST_F(PictogramFontTest, BlanksStayBlank)
{
    const QRawFont raw = Raw();
    // The ordinary space and the no-break space.
    for (QChar c : {QChar(u' '), QChar(u'\u00A0')}) {
        const quint32 glyph = GlyphOf(raw, c);
        ASSERT_NE(glyph, 0u);
        EXPECT_TRUE(raw.pathForGlyph(glyph).isEmpty());
        // The glyph has no outline but a positive advance, so blanks still take up room.
        EXPECT_GT(raw.advancesForGlyphIndexes(QList<quint32>{glyph}).first().x(), 0.0);
    }
}

TEST_F(PictogramFontTest, GridMarkupDrawsWithThePictogramFont)
{
    QTextDocument document;
    // The face name goes through the HTML markup path, not through a QFont, and still has to reach
    // the program's font.
    document.setHtml(QStringLiteral("<font face=\"Vireo\" size=\"7pt\">pADl U</font>"));
    document.setTextWidth(400);
    // Asking for the size forces the layout, and fragments have glyph runs only after it.
    ASSERT_GT(document.size().height(), 0.0); // lays the text out
    QSet<QString> families;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            for (const QGlyphRun &run : it.fragment().glyphRuns())
                families.insert(run.rawFont().familyName());
        }
    }
    EXPECT_EQ(Folded(families), QSet<QString>{Folded(PictogramFontFamily)});
}

// Arial falls back to Liberation Sans, the condensed corporate faces to
// Roboto Condensed (its light face for the heading font); without the
// stand-in, to Liberation Sans.
TEST_F(PictogramFontTest, TextFontsFallBackToTheirStandIns)
{
    const QStringList installed = QFontDatabase::families();
    if (!installed.contains(QStringLiteral("Liberation Sans")))
        GTEST_SKIP() << "Liberation Sans is not installed";
    // The table must hold exactly four entries.
    EXPECT_EQ(TextFontStandIns().size(), 4);
    for (const TTextFontStandIn &standIn : TextFontStandIns()) {
        SCOPED_TRACE(standIn.Family.toStdString());
        // A face that is installed is used as it is, so there is no substitution to check.
        if (installed.contains(standIn.Family, Qt::CaseInsensitive))
            continue;
        const QString expected = installed.contains(standIn.StandIn, Qt::CaseInsensitive)
            ? standIn.StandIn
            : QStringLiteral("Liberation Sans");
        // Both sides go through the font matcher, so the test compares resolved families. It still
        // passes when the expected family is itself substituted.
        EXPECT_EQ(Folded(QFontInfo(QFont(standIn.Family)).family()), Folded(QFontInfo(QFont(expected)).family()));
    }
    if (installed.contains(CondensedFontFamily)) {
        // The condensed name is checked only when the condensed family is installed.
        EXPECT_EQ(Folded(QFontInfo(QFont(QStringLiteral("Vireo Sans Cond"))).family()), Folded(CondensedFontFamily));
    }
}

// The sample sheet: every pictogram with its letter and its German text, in the
// size of the grid and a poster size. Written to $TAVOLEX_WRITE_SAMPLES as
// pictograms.png and pictograms.pdf.

struct TSampleEntry {
    QChar Letter;
    QString Text;
};

// Builds the three sheet sections in order: the amenities plus the not-daily mark, then the loco
// types, then the poster marks. A loco type with no text is labelled as a direction arrow: left
// for code '<', right for any other code.
QList<QPair<QString, QList<TSampleEntry>>> SampleSections()
{
    QList<TSampleEntry> amenities;
    for (QChar c : AmenityLetters)
        amenities.append({c, SymbolText(c)});
    amenities.append({NotDailyMark, QStringLiteral("verkehrt nicht täglich")});

    QList<TSampleEntry> locos;
    for (const TLocoType &loco : LocoTypes()) {
        QString text = loco.Text;
        if (text.isEmpty())
            text = loco.Code == QLatin1Char('<') ? QStringLiteral("Richtungspfeil nach links")
                                                 : QStringLiteral("Richtungspfeil nach rechts");
        locos.append({loco.Code, text});
    }

    const QList<TSampleEntry> marks = {
        {u'i', QStringLiteral("Wagenpiktogramm neben der Wagennummer")},
        {u'~', QStringLiteral("Punkt über Komfortix (rot)")},
        {u'_', QStringLiteral("Strich über Nichtraucher (rot)")},
        {u'T', QStringLiteral("Standort")},
        {u'z', QStringLiteral("Flughafen (\"Flug\")")},
        {u'9', QStringLiteral("Stadion (\"Stadion\")")},
        {u'O', QStringLiteral("Zeichen O (THA)")},
        {u'P', QStringLiteral("Zeichen P (THA)")},
        {u'R', QStringLiteral("Zeichen R (MET, mit Q)")},
        {u'Q', QStringLiteral("Zeichen Q (MET, mit R)")},
        {u'S', QStringLiteral("Zeichen S")},
        {u'X', QStringLiteral("jedes andere Zeichen")},
    };
    return {{QStringLiteral("Ausstattung"), amenities},
            {QStringLiteral("Loks, Köpfe und Richtung"), locos},
            {QStringLiteral("Zeichen auf dem Aushang"), marks}};
}

// Paints the sheet on an A4 page of `dpi` device pixels per inch.
void PaintSampleSheet(QPainter &p, double dpi)
{
    // Converts millimetres to device pixels. At 150 dpi, `mm(25.4)` is 150, and the A4 width
    // `mm(210)` is about 1240.
    const auto mm = [dpi](double v) { return v * dpi / 25.4; };
    // Converts points to a pixel size at this resolution. At 150 dpi, 7 pt gives round(14.58) = 15
    // pixels, and qMax keeps at least one pixel.
    const auto font = [dpi](const QString &family, double points, bool bold = false) {
        QFont f(family);
        f.setPixelSize(qMax(1, qRound(points * dpi / 72.0)));
        f.setBold(bold);
        return f;
    };
    const QColor trafficRed(204, 0, 0);
    const QColor grey(160, 160, 160);

    p.fillRect(QRectF(0, 0, mm(210), mm(297)), Qt::white);
    p.setPen(Qt::black);
    p.setFont(font(QStringLiteral("Liberation Sans"), 16, true));
    p.drawText(QPointF(mm(12), mm(16)), QStringLiteral("Tavolex Piktogramme – Musterblatt"));
    p.setFont(font(QStringLiteral("Liberation Sans"), 8));
    p.drawText(QPointF(mm(12), mm(21)),
               QStringLiteral("Je Zeichen: Buchstabe, Piktogramm in 7 pt (Raster) und 20 pt (Aushang), Text. "
                              "Schrift \"Vireo\" = ")
                   + PictogramFontFamily + QStringLiteral("."));

    // Rows are 8.6 mm apart, columns 93 mm wide, and content runs from 30 mm down to 280 mm. When
    // a row would cross the bottom, drawing starts again at the top of the next column.
    const double rowHeight = mm(8.6);
    const double columnWidth = mm(93);
    double x = mm(12);
    double y = mm(30);
    const double bottom = mm(280);
    for (const auto &section : SampleSections()) {
        // A heading moves to a new column unless the heading and at least one row below it still
        // fit.
        if (y + 2 * rowHeight > bottom) {
            x += columnWidth;
            y = mm(30);
        }
        p.setPen(Qt::black);
        p.setFont(font(QStringLiteral("Liberation Sans"), 10, true));
        p.drawText(QPointF(x, y + mm(4)), section.first);
        y += mm(7);
        for (const TSampleEntry &entry : section.second) {
            if (y + rowHeight > bottom) {
                x += columnWidth;
                y = mm(30);
            }
            // The wide letters are drawn at 16 pt instead of 20 pt in the poster column, and their
            // text starts at 42 mm instead of 29 mm.
            const bool wide = QStringLiteral("sqrtv\u00DC\u00C4").contains(entry.Letter);
            p.setPen(Qt::black);
            p.setFont(font(QStringLiteral("Liberation Mono"), 10, true));
            const QString shown = entry.Letter == QChar(u'\u00DC') ? QStringLiteral("Ü")
                : entry.Letter == QChar(u'\u00C4')                 ? QStringLiteral("Ä")
                                                                   : QString(entry.Letter);
            p.drawText(QPointF(x, y + mm(5.5)), QLatin1Char('"') + shown + QLatin1Char('"'));

            p.setFont(font(PictogramFontName, 7));
            // The grid-size sample at 7 pt, 11 mm right of the letter.
            p.drawText(QPointF(x + mm(11), y + mm(5.5)), QString(entry.Letter));

            // Poster size; the overlay marks are shown over their pictogram as printed.
            const QPointF poster(x + mm(18), y);
            const QFont posterFont = font(PictogramFontName, wide ? 16 : 20);
            const QFontMetricsF metrics(posterFont);
            p.setFont(posterFont);
            // Adding the ascent puts the poster glyph's top at the row's top edge.
            const QPointF baseline = poster + QPointF(0, metrics.ascent());
            // An overlay mark is drawn in red on the same baseline as its base pictogram ('C' for
            // the dot, 'f' for the stroke), the way it is printed.
            if (entry.Letter == QLatin1Char('~')) {
                p.drawText(baseline, QStringLiteral("C"));
                p.fillRect(QRectF(poster, QSizeF(metrics.horizontalAdvance(u'C'), metrics.ascent())), grey);
                p.setPen(trafficRed);
            } else if (entry.Letter == QLatin1Char('_')) {
                p.drawText(baseline, QStringLiteral("f"));
                p.setPen(trafficRed);
            } else if (entry.Letter == QLatin1Char('R')) {
                // 'R' is drawn in blue, then 'Q' in black over it on the same baseline, as the
                // pair appears on the poster.
                p.setPen(QColor(0, 90, 170));
            }
            p.drawText(baseline, QString(entry.Letter));
            if (entry.Letter == QLatin1Char('R')) {
                p.setPen(Qt::black);
                p.drawText(baseline, QStringLiteral("Q"));
            }

            p.setPen(Qt::black);
            p.setFont(font(QStringLiteral("Liberation Sans"), 9));
            p.drawText(QPointF(x + mm(wide ? 42 : 29), y + mm(5.5)), entry.Text);
            y += rowHeight;
        }
        // Adds a 3 mm gap before the next section's heading.
        y += mm(3);
    }
}

TEST_F(PictogramFontTest, WritesTheSampleSheetOnRequest)
{
    const QString target = qEnvironmentVariable("TAVOLEX_WRITE_SAMPLES");
    // The sheet is written only when the variable names a target folder.
    if (target.isEmpty())
        GTEST_SKIP() << "set TAVOLEX_WRITE_SAMPLES=<folder> to write the sample sheet";
    ASSERT_TRUE(QDir().mkpath(target));
    const QDir dir(target);

    const double dpi = 150;
    // 150 dpi on A4 gives round(1240.16) = 1240 by round(1753.94) = 1754 pixels.
    QImage image(qRound(210 / 25.4 * dpi), qRound(297 / 25.4 * dpi), QImage::Format_RGB32);
    // 150 dpi is 150 / 0.0254 ≈ 5905.5, stored as 5906 dots per metre.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    {
        // The painter is scoped so that painting ends before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        PaintSampleSheet(painter, dpi);
    }
    ASSERT_TRUE(image.save(dir.filePath(QStringLiteral("pictograms.png"))));

    QPdfWriter pdf(dir.filePath(QStringLiteral("pictograms.pdf")));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The resolution matches the 600 dpi passed to `PaintSampleSheet`, so its millimetre units
    // land on the page's millimetres with no margins.
    pdf.setResolution(600);
    pdf.setTitle(QStringLiteral("Tavolex Piktogramme"));
    pdf.setCreator(QStringLiteral("Tavolex"));
    {
        QPainter painter(&pdf);
        // The PDF file is completed when this painter ends at the close of the block, which is why
        // the size check comes after it.
        PaintSampleSheet(painter, 600);
    }
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("pictograms.pdf"))).size(), 0);
}

} // namespace
