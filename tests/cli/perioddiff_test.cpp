// Runs the built tavolex-cli's diff on a generated export and a changed copy
// of it, and checks what it reports train by train.
#include "clirun.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One train of a generated export. Objects: a single letter is a locomotive
// symbol, else "symbols|class and number".
struct TRecord {
    // The fields hold the exact texts the export writes. Time uses the "HH.MM" form, for example
    // "06.04".
    QString Time, Type, No, Anno, Dest;
    QStringList Via, Objects;
};

// Builds the export as Latin-1 bytes: two fixed header lines, then one record per train with
// ";"-separated, quoted cells broken by CRLF.
QByteArray ExportText(const QList<TRecord> &records)
{
    QByteArray text = "Wagenreihungsplan;Jahresfahrplan 2027;Musterstadt Hbf;gueltig vom 13.12.2026 bis "
                      "11.12.2027;Stand 02.11.2026\r\n;;;;;;A;;;;B;;;;C;;;;D;;;;E;;;;F;;;\r\n";
    for (const TRecord &r : records) {
        // A record starts with "1", the time in single quotes, type and number on two lines of one
        // cell, the remark after "|", and the destination followed by "|XX". For example, RE 4711
        // at 06.04 begins "1";'06.04';"RE CRLF 4711 CRLF". The destination cell is left open so
        // the via stations follow on their own lines.
        QString record = QStringLiteral("\"1\";'%1';\"%2\r\n%3\r\n\";\"|%4\r\n\";\"%5|XX\r\n")
                             .arg(r.Time, r.Type, r.No, r.Anno, r.Dest);
        for (const QString &via : r.Via)
            record += via + QStringLiteral("\r\n");
        // Closes the cell holding the destination and the via stations.
        record += QLatin1Char('"');
        for (qsizetype i = 0; i < r.Objects.size(); ++i) {
            const QString &object = r.Objects[i];
            const bool last = i + 1 == r.Objects.size();
            // A single-letter symbol is written as is. "fk|1. Kl 11" becomes "fk", CRLF, "1. Kl
            // 11", followed by a CRLF from the next step.
            const QString cell = object.size() == 1 ? object : QString(object).replace(QLatin1Char('|'), "\r\n");
            record += QStringLiteral(";\"") + cell;
            if (object.size() > 1)
                record += QStringLiteral("\r\n");
            // Cells before the last end with a quote. The last ends with "Zugende" and CRLF, so
            // objects {"s", "h|2. Kl 1"} are written as ;"s";"h CRLF 2. Kl 1 CRLF Zugende CRLF.
            record += last ? QStringLiteral("Zugende\r\n") : QStringLiteral("\"");
        }
        // All texts given here are plain ASCII, so the Latin-1 conversion keeps them unchanged.
        text += record.toLatin1();
    }
    return text;
}

QList<TRecord> BasePeriod()
{
    const QStringList regio{"s", "h|2. Kl 1", "h|2. Kl 2"};
    // Eight hand-written trains whose positions NewPeriod edits by index. The 55 generated after
    // them bring the total to 63, the count the self-comparison test expects as unchanged.
    QList<TRecord> records{
        {"06.04", "RE", "4711", "Mo - Fr", "Offenburg", {"Achern"}, regio},
        {"18.04", "RE", "4711", "Mo - Fr", "Offenburg", {"Achern"}, regio},
        {"06.12",
         "IC",
         "2013",
         "Fahrradmitnahme",
         "Oberstdorf",
         {"Stuttgart Hbf", "Ulm Hbf"},
         {"s", "fk|1. Kl 11", "fkh|3. Kl 12", "f|2. Kl 13"}},
        {"06.31",
         "EC",
         "9",
         "ab Basel SBB nur 2. Kl",
         "Milano Centrale",
         {"Basel SBB"},
         {"s", "fG|1. Kl 251", "fk|2. Kl 252"}},
        {"05.58",
         "ICE",
         "571",
         "Mo - Sa",
         "Berlin Ostbahnhof",
         {"Mannheim Hbf"},
         {"q", "Gnf|1. Kl 11", "fk|2. Kl 14", "r"}},
        {"07.41", "RB", "17311", "", "Freudenstadt Hbf", {"Rastatt"}, {"t", "hk|h. Kl 1", "v"}},
        {"08.32", "IC", "2045", "Bordbistro", "Konstanz", {"Offenburg"}, {"s", "fG|1. Kl 21", "fkh|3. Kl 22"}},
        {"09.00", "S", "1", "", "Bruchsal", {}, {"h|2. Kl 1", "h|2. Kl 2"}}};
    // Enough further trains for a poster of two sheets.
    for (int i = 0; i < 55; ++i)
        records.append({QStringLiteral("%1.%2").arg(10 + i / 6).arg((i % 6) * 10, 2, 10, QLatin1Char('0')),
                        "S",
                        QString::number(100 + i),
                        "",
                        "Bruchsal",
                        {},
                        {"h|2. Kl 1"}});
    // The generated trains leave at ten-minute steps, six per hour, from 10.00. For example, i = 7
    // gives 11.10 and i = 54 gives 19.00, with numbers 100 to 154.
    return records;
}

// The next period: a time moved, a destination, a remark, a wagon and a via
// station changed, a train dropped, and train number 9 now an ICE.
QList<TRecord> NewPeriod()
{
    // Indices refer to BasePeriod's order, and removing index 5 (RB 17311) comes after all other
    // edits so that index 6 still means IC 2045.
    QList<TRecord> records = BasePeriod();
    records[1].Time = "18.10";
    records[2].Dest = "Kempten (Allgaeu) Hbf";
    records[3].Anno = "ab Basel SBB nur 1. und 2. Kl";
    // Replaces the third object of ICE 571, "fk|2. Kl 14".
    records[4].Objects[2] = "fk|2. Kl 24";
    records[6].Time = "08.40";
    records[6].Via.append("Singen (Hohentwiel)");
    records.removeAt(5);
    // Shares number 9 with EC 9 but differs in type and time. The diff test expects it as an added
    // train, while EC 9 shows only its remark change.
    records.append({"12.00", "ICE", "9", "", "Basel SBB", {}, {"q", "fk|1. Kl 1", "r"}});
    return records;
}

// Writes both exports into a temporary folder and turns the old one into a transfer file with
// convert. Every file disappears with Dir when the object goes out of scope.
struct TPeriods {
    QTemporaryDir Dir;
    QString Old, New, OldXml;
    TPeriods()
    {
        Old = WriteFile(Dir, QStringLiteral("alt.csv"), ExportText(BasePeriod()));
        New = WriteFile(Dir, QStringLiteral("neu.csv"), ExportText(NewPeriod()));
        OldXml = Dir.filePath(QStringLiteral("alt.xml"));
        const TCliRun run = RunCli({QStringLiteral("convert"), Old, OldXml});
        // A failed convert is reported but construction continues, so tests that use only the raw
        // exports still run.
        EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    }
};

// Gives "Type No Time" and, when "fields" is not empty, the field names in brackets. For example,
// "IC 2045 08.40 [Time,DestVia]".
QString TrainKey(const QJsonValue &train)
{
    QString text = QStringLiteral("%1 %2 %3")
                       .arg(train[QStringLiteral("Type")].toString(), train[QStringLiteral("No")].toString(),
                            train[QStringLiteral("Time")].toString());
    const QJsonArray fields = train[QStringLiteral("fields")].toArray();
    QStringList names;
    for (const QJsonValue &field : fields)
        names.append(field.toString());
    if (!names.isEmpty())
        text += QStringLiteral(" [%1]").arg(names.join(QLatin1Char(',')));
    return text;
}

QStringList Keys(const QJsonValue &list)
{
    QStringList keys;
    for (const QJsonValue &train : list.toArray())
        keys.append(TrainKey(train));
    return keys;
}

// OldAsTransferFile selects the converted XML instead of the raw export as the old side of the
// diff.
struct TDiffCase {
    const char *Name;
    bool OldAsTransferFile;
};

void PrintTo(const TDiffCase &c, std::ostream *out)
{
    *out << c.Name;
}

class PeriodDiff : public ::testing::TestWithParam<TDiffCase> { };

TEST_P(PeriodDiff, ReportsEveryChangedTrainOfTheTrack)
{
    TPeriods periods;
    const TCliRun run =
        RunCli({QStringLiteral("diff"), GetParam().OldAsTransferFile ? periods.OldXml : periods.Old, periods.New});
    // Exit code 1 means differences were found. The same run must write nothing on stderr, unlike
    // code 2 for usage mistakes and code 0 for equal inputs.
    EXPECT_EQ(run.ExitCode, 1) << run.Err.toStdString();
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.toStdString();
    const QJsonArray tracks = QJsonDocument::fromJson(run.Out).object()[QStringLiteral("tracks")].toArray();
    ASSERT_EQ(tracks.size(), 1) << run.Out.toStdString();
    const QJsonObject track = tracks[0].toObject();
    // QJsonObject::keys returns the names sorted, so this checks the exact set of members of a
    // track.
    EXPECT_EQ(track.keys(), (QStringList{"added", "changed", "removed", "reprint", "track", "unchanged"}));
    // All trains of the generated exports lack a track and land in this one track.
    EXPECT_EQ(track[QStringLiteral("track")].toString(), QStringLiteral("ohne Gleisnummer"));
    EXPECT_TRUE(track[QStringLiteral("reprint")].toBool());
    // 63 base trains less 5 changed and 1 removed leave 57 unchanged. The new side also holds 57 +
    // 5 + 1 = 63.
    EXPECT_EQ(track[QStringLiteral("unchanged")].toInt(), 57);
    EXPECT_EQ(Keys(track[QStringLiteral("added")]), QStringList{"ICE 9 12.00"});
    EXPECT_EQ(Keys(track[QStringLiteral("removed")]), QStringList{"RB 17311 07.41"});
    // The keys carry the new time (18.10, 08.40). A changed via station is reported as DestVia,
    // and a changed wagon as waggons.
    EXPECT_EQ(Keys(track[QStringLiteral("changed")]),
              (QStringList{"RE 4711 18.10 [Time]", "IC 2013 06.12 [Dest]", "EC 9 06.31 [Anno]",
                           "ICE 571 05.58 [waggons]", "IC 2045 08.40 [Time,DestVia]"}));
}

// Both instances expect the same report, whether the old side is the raw export or the transfer
// file written from it.
INSTANTIATE_TEST_SUITE_P(Periods, PeriodDiff,
                         ::testing::Values(TDiffCase{"RawExportAgainstRawExport", false},
                                           TDiffCase{"TransferFileAgainstRawExport", true}),
                         [](const ::testing::TestParamInfo<TDiffCase> &info) { return std::string(info.param.Name); });

// Comparing the export with itself, and in both directions with its transfer file, must give exit
// code 0, no reprint, and all 63 trains unchanged.
TEST(PeriodDiff, AnExportEqualsItselfAndTheTransferFileWrittenFromIt)
{
    TPeriods periods;
    for (const QStringList &pair : {QStringList{periods.Old, periods.Old}, QStringList{periods.Old, periods.OldXml},
                                    QStringList{periods.OldXml, periods.Old}}) {
        const TCliRun run = RunCli(QStringList{QStringLiteral("diff")} + pair);
        EXPECT_EQ(run.ExitCode, 0) << pair.join(QLatin1Char(' ')).toStdString() << "\n" << run.Out.toStdString();
        const QJsonObject track =
            QJsonDocument::fromJson(run.Out).object()[QStringLiteral("tracks")].toArray()[0].toObject();
        EXPECT_FALSE(track[QStringLiteral("reprint")].toBool());
        EXPECT_EQ(track[QStringLiteral("unchanged")].toInt(), 63);
    }
}

TEST(PeriodDiff, SummaryAndReprintListInGerman)
{
    TPeriods periods;
    const QString list = periods.Dir.filePath(QStringLiteral("liste.html"));
    const TCliRun run = RunCli({QStringLiteral("diff"), periods.Old, periods.New, QStringLiteral("--summary"),
                                QStringLiteral("--html"), list});
    EXPECT_EQ(run.ExitCode, 1) << run.Err.toStdString();
    // The summary line lists changed, new and dropped counts, and ends with "neu drucken" when a
    // reprint is due.
    EXPECT_EQ(QString::fromUtf8(run.Out),
              QStringLiteral("ohne Gleisnummer: 5 geändert, 1 neu, 1 entfallen – neu drucken\n"));

    // The sheets of the new poster, as the print command counts them.
    const TCliRun print =
        RunCli({QStringLiteral("print"), periods.New, QStringLiteral("--track"), QStringLiteral("ohne Gleisnummer"),
                QStringLiteral("--pdf"), periods.Dir.filePath(QStringLiteral("neu.pdf"))});
    // The print run supplies the sheet count that the HTML reprint list must repeat.
    ASSERT_EQ(print.ExitCode, 0) << print.Err.toStdString();
    // Captures the number before " Blatt", for example 3 from "ohne Gleisnummer: 3 Blatt".
    const QRegularExpressionMatch sheets =
        QRegularExpression(QStringLiteral(": (\\d+) Blatt")).match(QString::fromUtf8(print.Out));
    ASSERT_TRUE(sheets.hasMatch()) << print.Out.toStdString();
    EXPECT_EQ(sheets.captured(1), QStringLiteral("3"));

    const QString html = QString::fromUtf8(ReadFileBytes(list));
    EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"de\">")));
    // One row per track: name, reprint "ja", sheets, then changed 5, new 1, dropped 1 and
    // unchanged 57.
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>ohne Gleisnummer</td><td class=\"ja\">ja</td><td>%1</td>"
                                             "<td>5</td><td>1</td><td>1</td><td>57</td></tr>")
                                  .arg(sheets.captured(1))))
        << html.toStdString();
    // A changed field is shown as its old value → new value, under the new time.
    EXPECT_TRUE(html.contains(QStringLiteral("<td>RE 4711</td><td>18.10</td><td>Zeit: 18.04 → 18.10</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Ziel: Oberstdorf → Kempten (Allgaeu) Hbf")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>RB 17311</td><td>07.41</td><td>entfällt</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<td>ICE 9</td><td>12.00</td><td>neu</td>")));
}

struct TMistakeCase {
    const char *Name;
    // Arguments also uses the placeholder "OLD" for the old export.
    QStringList Arguments; // "MISSING" stands for a file that does not exist
    QString Message;
};

void PrintTo(const TMistakeCase &c, std::ostream *out)
{
    *out << c.Name << ": " << c.Arguments.join(QLatin1Char(' ')).toStdString();
}

class PeriodDiffMistake : public ::testing::TestWithParam<TMistakeCase> { };

TEST_P(PeriodDiffMistake, EndsWithCodeTwoAndTheGermanMessage)
{
    // Provides a real old export and a folder in which fehlt.csv is never created.
    TPeriods periods;
    const QString missing = periods.Dir.filePath(QStringLiteral("fehlt.csv"));
    QStringList arguments{QStringLiteral("diff")};
    // "OLD" and "MISSING" are replaced by paths; every other argument is passed unchanged.
    for (const QString &argument : GetParam().Arguments)
        arguments.append(argument == QLatin1String("OLD")           ? periods.Old
                             : argument == QLatin1String("MISSING") ? missing
                                                                    : argument);
    const TCliRun run = RunCli(arguments);
    // Usage mistakes end with code 2 and nothing on stdout.
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Out.isEmpty());
    // The message is checked as a prefix with the missing path filled in. For OneFileOnly, which
    // has no trailing line break, further text may follow on the same line.
    EXPECT_TRUE(run.Err.startsWith(QString(GetParam().Message).replace(QStringLiteral("MISSING"), missing)))
        << run.Err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, PeriodDiffMistake,
    ::testing::Values(TMistakeCase{"OneFileOnly", {"OLD"}, "Fehler: Fehlendes Argument: NEU"},
                      TMistakeCase{"MissingNewFile", {"OLD", "MISSING"}, "Fehler: Datei nicht gefunden: MISSING\n"},
                      TMistakeCase{"MissingOldFile", {"MISSING", "OLD"}, "Fehler: Datei nicht gefunden: MISSING\n"}),
    [](const ::testing::TestParamInfo<TMistakeCase> &info) { return std::string(info.param.Name); });

} // namespace
