/*
 * Tests the HTML export of a showcase order and the dialog settings for saving it. The fixture
 * gives the order a period and four rows added out of order: "Gl. 5" and "1" marked for the
 * complete track, the collective row "0" with three copies, and "2". Exported writes the page to a
 * temporary folder and reads the bytes back; THtmlDoc parses them with libxml2's HTML parser, so
 * tests check the elements and texts a browser would see rather than searching the raw text.
 * Further tests cover escaping of inserted texts and the error box and untouched target when
 * writing fails.
 */
#include "showcasefixture.h"

#include "fulldisk.h"
#include "showcase/showcaseexport.h"
#include "testsupport.h"

#include <QTemporaryDir>

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

namespace {

// The export parsed as a browser would read it.
class THtmlDoc {
public:
    // NOERROR and NOWARNING keep the parser's diagnostics out of the test output and NONET stops
    // it from fetching anything; Doc is null if the bytes cannot be parsed, which Root turns into
    // a null root.
    explicit THtmlDoc(const QByteArray &bytes)
        : Doc(htmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), nullptr, "UTF-8",
                             HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET))
    {
    }
    // The class owns the parsed document and frees it together with all nodes the helpers return.
    ~THtmlDoc() { xmlFreeDoc(Doc); }
    xmlNodePtr Root() const { return Doc ? xmlDocGetRootElement(Doc) : nullptr; }

    static QString Name(xmlNodePtr n) { return QString::fromUtf8(reinterpret_cast<const char *>(n->name)); }
    // xmlNodeGetContent joins the text of all descendants and hands over a buffer that must be
    // freed, so the text is copied into a QString first.
    static QString Text(xmlNodePtr n)
    {
        xmlChar *content = xmlNodeGetContent(n);
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(content));
        xmlFree(content);
        return text;
    }
    // A missing attribute gives a null QString, which compares equal to an empty expected text.
    static QString Attr(xmlNodePtr n, const char *name)
    {
        xmlChar *value = xmlGetProp(n, reinterpret_cast<const xmlChar *>(name));
        const QString text = value ? QString::fromUtf8(reinterpret_cast<const char *>(value)) : QString();
        xmlFree(value);
        return text;
    }
    // Every element with the tag below `from`, in document order.
    static QList<xmlNodePtr> All(xmlNodePtr from, const char *tag)
    {
        QList<xmlNodePtr> found;
        // Recurses into every element child, so a matching element's own descendants follow it in
        // the list; a null start gives an empty list.
        for (xmlNodePtr n = from ? from->children : nullptr; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            if (Name(n) == QLatin1String(tag))
                found.append(n);
            found += All(n, tag);
        }
        return found;
    }
    // The texts of the cells of one table row by row.
    static QList<QStringList> Cells(xmlNodePtr table)
    {
        QList<QStringList> rows;
        // Rows come from All, so every tr below the table counts; per row only element children,
        // th and td alike, become cells and whitespace text between them is skipped.
        for (xmlNodePtr tr : All(table, "tr")) {
            QStringList cells;
            for (xmlNodePtr c = tr->children; c; c = c->next)
                if (c->type == XML_ELEMENT_NODE)
                    cells << Text(c);
            rows << cells;
        }
        return rows;
    }

private:
    xmlDocPtr Doc;
};

} // namespace

class ShowcaseExportTest : public TShowcaseFixture {
protected:
    // The rows are added out of their track order so the tests can see that the export sorts them.
    ShowcaseExportTest()
    {
        Order->OrderRangeFrom = QStringLiteral("15.12.2024");
        Order->OrderRangeTo = QStringLiteral("13.12.2025");
        TOVShowCaseRows collective = Row(QStringLiteral("0"), 3);
        TOVShowCaseRows five = Row(QStringLiteral("Gl. 5"));
        five.CompleteTrack = true;
        TOVShowCaseRows one = Row(QStringLiteral("1"));
        one.CompleteTrack = true;
        one.Material = QStringLiteral("Banner");
        for (const TOVShowCaseRows &row : {five, collective, one, Row(QStringLiteral("2"))})
            Order->AddRow(row);
    }
    // EXPECT rather than ASSERT, since ASSERT cannot return from a function that returns a value;
    // a failed export is recorded and whatever the file holds is still returned.
    QByteArray Exported()
    {
        const QString path = Dir.filePath(QStringLiteral("export.html"));
        EXPECT_TRUE(ShowcaseExport::Export(*Order, path));
        return ReadFileBytes(path);
    }
    QTemporaryDir Dir;
};

TEST_F(ShowcaseExportTest, PageShowsHeaderAndAllThreeTablesInItsBody)
{
    THtmlDoc doc(Exported());
    ASSERT_TRUE(doc.Root());
    const QList<xmlNodePtr> bodies = THtmlDoc::All(doc.Root(), "body");
    ASSERT_EQ(bodies.size(), 1);
    // A style element holds no page content: every table sits outside it.
    for (xmlNodePtr style : THtmlDoc::All(doc.Root(), "style"))
        EXPECT_TRUE(THtmlDoc::All(style, "table").isEmpty());
    const QList<xmlNodePtr> tables = THtmlDoc::All(bodies[0], "table");
    ASSERT_EQ(tables.size(), 3);
    const QString body = THtmlDoc::Text(bodies[0]);
    EXPECT_TRUE(body.contains(QStringLiteral("Bahnhof:\u00a0\u00a0Karlsruhe Hbf")));
    EXPECT_TRUE(body.contains(QStringLiteral("Zeitraum:\u00a0\u00a015.12.2024 bis 13.12.2025")));
    EXPECT_TRUE(body.contains(QStringLiteral("Bestellart:\u00a0\u00a0Fahrplanwechsel")));

    const QList<QStringList> collective = THtmlDoc::Cells(tables[0]);
    // Title row, header rows, then one data row for the collective track; value() gives an empty
    // string for a missing cell, so a short row fails the check instead of crashing.
    ASSERT_EQ(collective.size(), 5);
    EXPECT_EQ(collective[0], QStringList{"Angaben zum Bestellen eines Sammel-TAVOs mit allen Gleisen:"});
    EXPECT_EQ(collective[4].value(0), "0");
    EXPECT_EQ(collective[4].value(6), "3");

    const QList<QStringList> single = THtmlDoc::Cells(tables[1]);
    // Title, three header rows and the three single tracks, listed sorted by number although added
    // as "Gl. 5", "1", "2".
    ASSERT_EQ(single.size(), 7);
    EXPECT_EQ(single[0], QStringList{"Angaben zum Bestellen von TAVOs für einzelne Gleise:"});
    QStringList order;
    for (int r = 4; r < single.size(); ++r)
        order << single[r].value(0);
    EXPECT_EQ(order, QStringList({"1", "2", "Gl. 5"}));
    EXPECT_EQ(single[4], QStringList({"1", "1189", "841", "1150", "800", "1", "1", "", "X", "X", "", "X", "DE"}));

    // Only the tracks marked for the complete track appear, in the same sorted order.
    EXPECT_EQ(THtmlDoc::Cells(tables[2]), QList<QStringList>({{"Gleise:"}, {"1"}, {"Gl. 5"}}));
}

TEST_F(ShowcaseExportTest, HeadDeclaresUtf8AndTheHeaderCellsSpanAsInTheGrid)
{
    const QByteArray bytes = Exported();
    THtmlDoc doc(bytes);
    bool utf8 = false;
    for (xmlNodePtr meta : THtmlDoc::All(doc.Root(), "meta"))
        utf8 = utf8 || THtmlDoc::Attr(meta, "content").contains(QStringLiteral("charset=utf-8"));
    EXPECT_TRUE(utf8);
    // The raw bytes must hold the UTF-8 form of the umlaut, matching the charset the meta element
    // declares.
    EXPECT_TRUE(bytes.contains(QStringLiteral("für einzelne").toUtf8()));
    // value(1) gives a null node when fewer than two tables exist, which the ASSERT then stops on.
    xmlNodePtr table = THtmlDoc::All(doc.Root(), "table").value(1);
    ASSERT_TRUE(table);
    const QList<xmlNodePtr> heads = THtmlDoc::All(table, "th");
    ASSERT_FALSE(heads.isEmpty());
    // The title spans the 13 cells of a data row, and the track heading spans the three header
    // rows.
    EXPECT_EQ(THtmlDoc::Attr(heads[0], "colspan"), "13");
    EXPECT_EQ(THtmlDoc::Attr(heads[1], "rowspan"), "3");
    EXPECT_EQ(THtmlDoc::Text(heads[1]), "Gleis:");
}

TEST_F(ShowcaseExportTest, InsertedTextsAreEscaped)
{
    // Each inserted value carries markup; if it were written unescaped the parser would create b,
    // i, script or u elements.
    Order->StationName = QStringLiteral("<b>Ulm</b> & Söflingen");
    Order->OrderRangeFrom = QStringLiteral("<i>1</i>");
    Order->OrderOccasion = QStringLiteral("<script>alert(1)</script>");
    Order->Rows[0]->Gleis = QStringLiteral("5 <u>");
    THtmlDoc doc(Exported());
    EXPECT_TRUE(THtmlDoc::All(doc.Root(), "script").isEmpty());
    EXPECT_TRUE(THtmlDoc::All(doc.Root(), "u").isEmpty());
    EXPECT_TRUE(THtmlDoc::All(doc.Root(), "i").isEmpty());
    EXPECT_EQ(THtmlDoc::All(doc.Root(), "b").size(), 0);
    const QString body = THtmlDoc::Text(THtmlDoc::All(doc.Root(), "body").value(0));
    // The markup must still arrive as literal text, so it was escaped rather than dropped.
    EXPECT_TRUE(body.contains(QStringLiteral("<b>Ulm</b> & Söflingen")));
    EXPECT_TRUE(body.contains(QStringLiteral("<script>alert(1)</script>")));
    EXPECT_TRUE(body.contains(QStringLiteral("5 <u>")));
}

TEST_F(ShowcaseExportTest, OccasionTheProgramDoesNotKnowIsExportedAsItIs)
{
    Order->OrderOccasion = QStringLiteral("Umbau");
    const QString body = THtmlDoc::Text(THtmlDoc::All(THtmlDoc(Exported()).Root(), "body").value(0));
    EXPECT_TRUE(body.contains(QStringLiteral("Bestellart:\u00a0\u00a0Umbau")));
}

TEST_F(ShowcaseExportTest, FileNameIsTheStationWithExportAndHtml)
{
    const TFileDialogOptions options = ShowcaseExport::SaveDialogOptions(QStringLiteral("Köln Hbf"));
    EXPECT_EQ(options.FileName, "Köln Hbf_EXPORT");
    EXPECT_EQ(options.DefaultExt, "html");
}

TEST_F(ShowcaseExportTest, UnwritableTargetIsReported)
{
    // The missing folder makes the write fail.
    EXPECT_FALSE(ShowcaseExport::Export(*Order, Dir.filePath(QStringLiteral("missing/dir/x.html"))));
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Error);
    ASSERT_EQ(Boxes.Boxes[0].Lines.size(), 3);
    EXPECT_EQ(Boxes.Boxes[0].Lines[0], "Fehler beim Schreiben der Exportdatei !");
    // The second line is the target path followed by ": " and the reason.
    EXPECT_TRUE(Boxes.Boxes[0].Lines[1].startsWith(Dir.filePath(QStringLiteral("missing/dir/x.html: "))));
    EXPECT_EQ(Boxes.Boxes[0].Lines[2], "Eine vorhandene Datei dieses Namens bleibt unverändert.");
}

TEST_F(ShowcaseExportTest, AFullDiskKeepsThePreviousExport)
{
    const QString path = WriteFile(Dir, QStringLiteral("export/x.html"), "ALT");
    {
        // The limit holds only inside this block, so the retry below writes without it.
        const TFileSizeLimit fullDisk(100);
        EXPECT_FALSE(ShowcaseExport::Export(*Order, path));
    }
    EXPECT_EQ(ReadFileBytes(path), "ALT");
    // The folder must hold nothing besides x.html, so the failed attempt left no other file
    // behind.
    EXPECT_EQ(FilesBesides(Dir.filePath(QStringLiteral("export")), {QStringLiteral("x.html")}), QStringList());
    ASSERT_EQ(Boxes.Boxes.size(), 1);
    EXPECT_EQ(Boxes.Boxes[0].Lines.value(0), "Fehler beim Schreiben der Exportdatei !");
    EXPECT_EQ(Boxes.Boxes[0].Lines.value(2), "Eine vorhandene Datei dieses Namens bleibt unverändert.");
    // Once the limit is gone the export replaces the old content with the full page.
    EXPECT_TRUE(ShowcaseExport::Export(*Order, path));
    EXPECT_TRUE(ReadFileBytes(path).startsWith("<!DOCTYPE html>\n<html>"));
}
