// tavolex-cli batch: three stations, one with a broken export. The good ones
// get their posters, thumbnails and transfer files; the overview lists every
// track and the broken station with its message; the run ends with 1.
#include "clirun.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The overview's table body: one list of cell texts per row; links and
// pictures give their target in brackets before their text.
QList<QStringList> TableRows(const QByteArray &html, QString *error)
{
    QList<QStringList> rows;
    QXmlStreamReader xml(html);
    // inBody is true only between tbody's start and end, so rows in a table head are skipped.
    bool inBody = false;
    QStringList row;
    QString cell;
    // depth is only ever set to 1 or 0. It is not a nesting count, and text outside a cell is
    // dropped.
    int depth = 0; // inside a cell
    // If colspan is missing or not a number, toInt gives 0, and qMax raises that to 1.
    int span = 1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("tbody"))
                inBody = true;
            else if (inBody && name == QLatin1String("tr"))
                row.clear();
            else if (inBody && name == QLatin1String("td")) {
                cell.clear();
                depth = 1;
                // Example: a cell with colspan="3" gives span 3. When the cell ends, its text is
                // added followed by two empty strings, so rows keep a fixed width.
                span = qMax(1, xml.attributes().value(QLatin1String("colspan")).toInt());
            } else if (depth && name == QLatin1String("a"))
                cell += QStringLiteral("[%1]").arg(xml.attributes().value(QLatin1String("href")));
            else if (depth && name == QLatin1String("img"))
                cell += QStringLiteral("[%1]").arg(xml.attributes().value(QLatin1String("src")));
            else if (depth && name == QLatin1String("br"))
                cell += QLatin1Char('\n');
        } else if (xml.isCharacters() && depth) {
            // Text is appended after any bracketed target already added. For example, <a
            // href="x.pdf">x.pdf</a> becomes "[x.pdf]x.pdf", while a bare picture gives only
            // "[target]".
            cell += xml.text();
        } else if (xml.isEndElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("tbody"))
                inBody = false;
            else if (inBody && name == QLatin1String("td")) {
                row << cell;
                for (int i = 1; i < span; ++i)
                    row << QString(); // the cells a message spans
                depth = 0;
            } else if (inBody && name == QLatin1String("tr"))
                rows << row;
        }
    }
    // Rows read before an XML error are still returned. The caller must check error, and the
    // overview must be well-formed XML for QXmlStreamReader to read it completely.
    if (xml.hasError())
        *error = xml.errorString();
    return rows;
}

TEST(Batch, ThreeStationsOneBrokenExport)
{
    QTemporaryDir dir;
    const QString config =
        WriteFile(dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
    // The station list and the exports are copied into the folders that region.ini names below, so
    // the whole run stays inside the temporary folder.
    WriteFile(dir, QStringLiteral("DS100.csv"), ReadFileBytes(ResourcePath(QStringLiteral("DS100.csv"))));
    WriteFile(dir, QStringLiteral("daten/karlsruhe.csv"), ReadFileBytes(ExamplePath(QStringLiteral("karlsruhe-hbf.csv"))));
    WriteFile(dir, QStringLiteral("daten/musterstadt.csv"),
              ReadFileBytes(ExamplePath(QStringLiteral("musterstadt-regio.csv"))));
    // Not an export at all.
    WriteFile(dir, QStringLiteral("daten/kaputt.csv"), QByteArray("kein Export\n\x01\x02\n"));
    // The regional sample's earlier period: one train left ten minutes later.
    QByteArray earlier = ReadFileBytes(ExamplePath(QStringLiteral("musterstadt-regio.csv")));
    // This guard makes sure the replacement below really changes a departure. Otherwise the
    // earlier period would equal the current one, and the "ja" check would fail for the wrong
    // reason.
    ASSERT_TRUE(earlier.contains("'06.04'"));
    // QByteArray::replace changes earlier in place and returns it, so the changed bytes are what
    // get written.
    WriteFile(dir, QStringLiteral("alt/musterstadt.csv"), earlier.replace("'06.04'", "'06.14'"));
    // Karlsruhe names its own export as alt, so no reprint is expected. Musterstadt's alt has the
    // shifted train, and it is also the station that gets a validity range.
    const QString list = WriteFile(dir, QStringLiteral("region.ini"),
                                   QByteArray("# Fahrplanwechsel\n"
                                              "uebersicht = plakate/index.html\n"
                                              "\n"
                                              "[Karlsruhe Hbf]\n"
                                              "eingabe = daten/karlsruhe.csv\n"
                                              "ausgabe = plakate/karlsruhe\n"
                                              "gleismarken = ja\n"
                                              "legende = 4\n"
                                              "alt = daten/karlsruhe.csv\n"
                                              "\n"
                                              "[Kaputtstadt]\n"
                                              "eingabe = daten/kaputt.csv\n"
                                              "ausgabe = plakate/kaputt\n"
                                              "\n"
                                              "[Musterstadt]\n"
                                              "eingabe = daten/musterstadt.csv\n"
                                              "ausgabe = plakate/musterstadt\n"
                                              "alt = alt/musterstadt.csv\n"
                                              "gueltigkeit = 14.06.2027 - 11.12.2027\n"));

    // Stations may finish in any order here, so the progress checks below accept Karlsruhe at any
    // position.
    const TCliRun run = RunCli({QStringLiteral("--config"), config, QStringLiteral("batch"), list,
                                QStringLiteral("-j"), QStringLiteral("2")});
    EXPECT_EQ(run.ExitCode, 1) << run.Err.toStdString();

    // One progress line per station, in the order they end.
    const QStringList progress = run.Err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // SkipEmptyParts drops the empty string left after the final newline; that leaves exactly one
    // line per station.
    ASSERT_EQ(progress.size(), 3) << run.Err.toStdString();
    EXPECT_TRUE(progress.contains(QStringLiteral("1/3 Karlsruhe Hbf: 15 Plakate, 15 Blatt, 0 Warnungen"))
                || progress.contains(QStringLiteral("2/3 Karlsruhe Hbf: 15 Plakate, 15 Blatt, 0 Warnungen"))
                || progress.contains(QStringLiteral("3/3 Karlsruhe Hbf: 15 Plakate, 15 Blatt, 0 Warnungen")))
        << run.Err.toStdString();
    // Each progress line begins with its count out of three, whichever station it reports.
    const QRegularExpression counted(QStringLiteral("^[123]/3 "));
    for (const QString &line : progress)
        EXPECT_TRUE(counted.match(line).hasMatch()) << line.toStdString();

    QFile index(dir.filePath(QStringLiteral("plakate/index.html")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    QString error;
    const QList<QStringList> rows = TableRows(index.readAll(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();

    QStringList karlsruheTracks;
    for (const QStringList &row : rows) {
        // Every row must have 8 cells after colspan padding, including the broken station's
        // message row. Cell 0 is the station, 1 the transfer file, 2 the track, 3 the poster, 5
        // the thumbnail, and 7 the reprint flag.
        ASSERT_EQ(row.size(), 8) << row.join(QLatin1Char('|')).toStdString();
        if (row[0] != QLatin1String("Karlsruhe Hbf"))
            continue;
        karlsruheTracks << row[2];
        EXPECT_EQ(row[1], "[karlsruhe/Karlsruhe_Hbf.xml]Karlsruhe_Hbf.xml");
        // The track is copied before replace because row is const. Example: "Gleis 1" becomes
        // "Karlsruhe_Hbf-Gleis_1.pdf".
        const QString pdf = QStringLiteral("Karlsruhe_Hbf-%1.pdf").arg(QString(row[2]).replace(' ', '_'));
        EXPECT_EQ(row[3], QStringLiteral("[karlsruhe/%1]%1").arg(pdf));
        EXPECT_EQ(row[4], "1");
        // completeBaseName drops ".pdf", giving "Karlsruhe_Hbf-Gleis_1". The thumbnail cell holds
        // only the bracketed picture target, because an img element has no text.
        EXPECT_EQ(row[5], QStringLiteral("[karlsruhe/%1.png]").arg(QFileInfo(pdf).completeBaseName()));
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("plakate/karlsruhe/") + pdf))) << pdf.toStdString();
        EXPECT_EQ(row[6], "");
        // Its earlier period is the same export: no poster to print again.
        EXPECT_EQ(row[7], "nein");
    }
    // The 15 rows match the "15 Plakate" in Karlsruhe's progress line.
    EXPECT_EQ(karlsruheTracks.size(), 15);
    EXPECT_TRUE(karlsruheTracks.contains(QStringLiteral("Gleis 1")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("plakate/karlsruhe/Karlsruhe_Hbf.xml"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("plakate/karlsruhe/tavoform.xsd"))));
    // The thumbnail is 240 pixels wide and taller than it is wide.
    const QImage thumbnail(dir.filePath(QStringLiteral("plakate/karlsruhe/Karlsruhe_Hbf-Gleis_1.png")));
    EXPECT_EQ(thumbnail.width(), 240);
    EXPECT_GT(thumbnail.height(), 240);

    // Without --by-marks the regional sample stays on its one track.
    QList<QStringList> musterstadt;
    for (const QStringList &row : rows)
        if (row[0] == QLatin1String("Musterstadt"))
            musterstadt << row;
    ASSERT_EQ(musterstadt.size(), 1);
    // All of the regional sample's trains land on the single track named for trains without a
    // mark.
    EXPECT_EQ(musterstadt[0][2], "ohne Gleisnummer");
    EXPECT_EQ(musterstadt[0][3], "[musterstadt/Musterstadt-ohne_Gleisnummer.pdf]Musterstadt-ohne_Gleisnummer.pdf");
    // The validity given in the list goes into the station's showcase order.
    const QByteArray transfer = ReadFileBytes(dir.filePath(QStringLiteral("plakate/musterstadt/Musterstadt.xml")));
    EXPECT_TRUE(transfer.contains("<OrderRangeFrom>14.06.2027</OrderRangeFrom>")) << transfer.left(2000).toStdString();
    EXPECT_TRUE(transfer.contains("<OrderRangeTo>11.12.2027</OrderRangeTo>"));
    // A train of its earlier period left at another time: the poster is printed again.
    EXPECT_EQ(musterstadt[0][7], "ja");
    // The cell's class and its data-alt attribute are dropped by TableRows, so they are checked in
    // the raw HTML. The path is relative to plakate, where the overview is written.
    EXPECT_NE(QString::fromUtf8(ReadFileBytes(dir.filePath(QStringLiteral("plakate/index.html"))))
                  .indexOf(QStringLiteral("<td class=\"neudruck\" data-alt=\"../alt/musterstadt.csv\">ja</td>")),
              -1);

    // The broken station: one row with the import's message.
    QList<QStringList> broken;
    for (const QStringList &row : rows)
        if (row[0] == QLatin1String("Kaputtstadt"))
            broken << row;
    ASSERT_EQ(broken.size(), 1);
    // The same message must appear in the overview cell and, after the count, in the progress
    // line.
    const QString noText = QStringLiteral("Information: Die Datei enthält keine Züge. Sie ist keine Textdatei. "
                                          "Bitte die exportierte Rohdaten-Datei (CSV) wählen.");
    EXPECT_EQ(broken[0][1], noText);
    // section(' ', 1) removes the leading "n/3", so the check does not depend on finishing order.
    // If no line matches, value(0) gives an empty string, and the comparison fails instead of
    // crashing.
    EXPECT_EQ(progress.filter(QStringLiteral(" Kaputtstadt: ")).value(0).section(QLatin1Char(' '), 1),
              QStringLiteral("Kaputtstadt: ") + noText);
    // entryList on a folder that does not exist gives an empty list, so this passes whether or not
    // the folder was created, as long as it holds no PDF.
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("plakate/kaputt"))).entryList({QStringLiteral("*.pdf")}).size());
}

} // namespace

namespace {

// List is the complete text of the batch list; Name also becomes the test's name.
struct TListMistakeCase {
    const char *Name;
    const char *List;
    const char *Message; // the one line on stderr
};

// Without PrintTo, gtest would print the struct as raw bytes in failure messages.
void PrintTo(const TListMistakeCase &c, std::ostream *os)
{
    *os << c.Name;
}

class ListMistake : public ::testing::TestWithParam<TListMistakeCase> { };

// A list with a mistake runs no station and names the line.
TEST_P(ListMistake, EndsWithItsLineAndNoFile)
{
    QTemporaryDir dir;
    const QString config =
        WriteFile(dir, QStringLiteral("Kantorix.ini"), ReadFileBytes(ResourcePath(QStringLiteral("Kantorix.ini"))));
    const QString list = WriteFile(dir, QStringLiteral("liste.ini"), QByteArray(GetParam().List));
    const TCliRun run = RunCli({QStringLiteral("--config"), config, QStringLiteral("batch"), list});
    EXPECT_EQ(run.ExitCode, 1);
    // The whole of stderr, once trimmed, is one line: "Fehler: " followed by the case's message.
    EXPECT_EQ(run.Err.trimmed(), QStringLiteral("Fehler: ") + QString::fromUtf8(GetParam().Message));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("index.html"))));
}

INSTANTIATE_TEST_SUITE_P(
    Batch, ListMistake,
    ::testing::Values(
        TListMistakeCase{"unknown_key", "[A]\neingabe = a.csv\nausgabe = a\nfarbe = rot\n",
                         "Stapelliste liste.ini, Zeile 4: unbekannter Schlüssel \"farbe\""},
        TListMistakeCase{"legend_five", "[A]\neingabe = a.csv\nausgabe = a\nlegende = 5\n",
                         "Stapelliste liste.ini, Zeile 4: ungültiger Wert für legende: 5"},
        TListMistakeCase{"station_twice", "[A]\neingabe = a.csv\nausgabe = a\n\n[A]\n",
                         "Stapelliste liste.ini, Zeile 5: Bahnhof \"A\" ist zweimal genannt"},
        TListMistakeCase{"no_output", "# Liste\n[A]\neingabe = a.csv\n",
                         "Stapelliste liste.ini, Zeile 2: Bahnhof \"A\" ohne ausgabe"},
        // "A/B" and "A:B" would both write A_B.pdf into the same folder.
        TListMistakeCase{"same_files", "[A/B]\neingabe = a.csv\nausgabe = x\n[A:B]\neingabe = b.csv\nausgabe = x\n",
                         "Stapelliste liste.ini, Zeile 4: Bahnhof \"A:B\" schriebe dieselben Dateien wie ein anderer"},
        TListMistakeCase{"no_station", "uebersicht = u.html\n", "Stapelliste liste.ini: nennt keinen Bahnhof"},
        TListMistakeCase{"validity_backwards", "[A]\neingabe = a.csv\nausgabe = a\ngueltigkeit = 11.12.2027 - 13.12.2026\n",
                         "Stapelliste liste.ini, Zeile 4: ungültiger Wert für gueltigkeit: 11.12.2027 - 13.12.2026"},
        TListMistakeCase{"validity_no_date", "[A]\neingabe = a.csv\nausgabe = a\ngueltigkeit = 31.02.2027 - 11.12.2027\n",
                         "Stapelliste liste.ini, Zeile 4: ungültiger Wert für gueltigkeit: 31.02.2027 - 11.12.2027"}),
    [](const ::testing::TestParamInfo<TListMistakeCase> &info) { return std::string(info.param.Name); });

} // namespace
