// Runs the built tavolex-cli's merge on the station sample with hand edits
// and the sample's next period, and reads the result back with dump.
#include "clirun.h"
#include "periodsample.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The <TRAIN> element of the train with number `no` in a transfer file.
struct TSpan {
    // -1 marks a train that was not found, which is what {} returns.
    qsizetype Begin = -1, End = -1;
};
// Finds the first "<No>no</No>", then spans from the nearest "<TRAIN>" before it to just past the
// next "</TRAIN>" after it.
TSpan TrainElement(const QString &xml, const QString &no)
{
    const qsizetype at = xml.indexOf(QStringLiteral("<No>%1</No>").arg(no));
    if (at < 0)
        return {};
    const qsizetype begin = xml.lastIndexOf(QStringLiteral("<TRAIN>"), at);
    const QString close = QStringLiteral("</TRAIN>");
    return {begin, xml.indexOf(close, at) + close.size()};
}

// Replaces only the first occurrence of before inside that one train's element, so the same text
// in other trains stays. The ASSERTs end this helper only, and the caller carries on.
void EditTrain(QString &xml, const QString &no, const QString &before, const QString &after)
{
    const TSpan span = TrainElement(xml, no);
    ASSERT_GE(span.Begin, 0) << no.toStdString();
    QString train = xml.mid(span.Begin, span.End - span.Begin);
    const qsizetype at = train.indexOf(before);
    ASSERT_GE(at, 0) << before.toStdString();
    train.replace(at, before.size(), after);
    // The element is written back over its old span, which also works when the new text is longer
    // or shorter.
    xml.replace(span.Begin, span.End - span.Begin, train);
}

// The sample as a transfer file with three hand edits: IC 2013 moved to a
// track "Gleis 1", the remark of EC 9 reworded, a wagon of ICE 571 given
// another symbol.
struct TWork {
    QTemporaryDir Dir;
    QString Base, Work, New;
    TWork()
    {
        // The untouched sample becomes the base export, and the work copy is converted from it.
        const QByteArray sample = ReadFileBytes(ExamplePath(QStringLiteral("karlsruhe-hbf.csv")));
        Base = WriteFile(Dir, QStringLiteral("alt.csv"), sample);
        New = WriteFile(Dir, QStringLiteral("neu.csv"), NextPeriodOfSample(sample));
        Work = Dir.filePath(QStringLiteral("arbeit.xml"));
        const TCliRun converted = RunCli({QStringLiteral("convert"), Base, Work});
        EXPECT_EQ(converted.ExitCode, 0) << converted.Err.toStdString();
        // Read and written as Latin-1, so the bytes of the converted file survive the round trip.
        QString xml = QString::fromLatin1(ReadFileBytes(Work));
        EditTrain(xml, QStringLiteral("9"), QStringLiteral("nur 2. Kl"), QStringLiteral("nur in der 2. Klasse"));
        EditTrain(xml, QStringLiteral("571"), QStringLiteral("<Symbols>fkn</Symbols>"),
                  QStringLiteral("<Symbols>fkno</Symbols>"));
        // Moves IC 2013 by cutting its element out and copying the header of the first track, from
        // its <TRACK> up to its first <TRAIN>. The copy is renamed to "Gleis 1" and inserted, with
        // the train and a closing tag, right after the first track ends. This relies on the first
        // track being "ohne Gleisnummer".
        const TSpan ic = TrainElement(xml, QStringLiteral("2013"));
        const QString train = xml.mid(ic.Begin, ic.End - ic.Begin);
        xml.remove(ic.Begin, ic.End - ic.Begin);
        const qsizetype track = xml.indexOf(QStringLiteral("<TRACK>"));
        QString head = xml.mid(track, xml.indexOf(QStringLiteral("<TRAIN>")) - track);
        head.replace(QStringLiteral("<No>ohne Gleisnummer</No>"), QStringLiteral("<No>Gleis 1</No>"));
        const QString end = QStringLiteral("</TRACK>");
        xml.insert(xml.indexOf(end) + end.size(), head + train + end);
        // Overwrites the transfer file written by convert with the edited text.
        WriteFile(Dir, QStringLiteral("arbeit.xml"), xml.toLatin1());
    }
};

// Reads a file back through dump, which prints it as JSON on stdout.
QJsonObject Dump(const QString &path)
{
    const TCliRun run = RunCli({QStringLiteral("dump"), path});
    EXPECT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    return QJsonDocument::fromJson(run.Out).object();
}

// Returns the first train numbered no in the track named track, or an empty object. The tests use
// the empty object to show that a train is absent.
QJsonObject Train(const QJsonObject &dump, const QString &track, const QString &no)
{
    for (const QJsonValue &t : dump[QStringLiteral("tracks")].toArray())
        if (t[QStringLiteral("No")].toString() == track)
            for (const QJsonValue &train : t[QStringLiteral("trains")].toArray())
                if (train[QStringLiteral("No")].toString() == no)
                    return train.toObject();
    return {};
}

QStringList Symbols(const QJsonObject &train)
{
    QStringList symbols;
    for (const QJsonValue &object : train[QStringLiteral("waggons")].toArray())
        symbols.append(object[QStringLiteral("Symbols")].toString());
    return symbols;
}

// One line per note, as "track | Type No Time | field | work value | new value". For example,
// "Gleis 1 | IC 2013 06.12 | Dest | Oberstdorf | Lindau-Reutin".
QStringList Notes(const QJsonValue &list)
{
    QStringList notes;
    for (const QJsonValue &n : list.toArray())
        notes.append(QStringLiteral("%1 | %2 %3 %4 | %5 | %6 | %7")
                         .arg(n[QStringLiteral("track")].toString(), n[QStringLiteral("Type")].toString(),
                              n[QStringLiteral("No")].toString(), n[QStringLiteral("Time")].toString(),
                              n[QStringLiteral("field")].toString(), n[QStringLiteral("work")].toString(),
                              n[QStringLiteral("new")].toString()));
    return notes;
}

TEST(PeriodMerge, WithTheBaseExportHandEditsSurviveWhereTheExportKeptTheField)
{
    TWork work;
    const QString out = work.Dir.filePath(QStringLiteral("ergebnis.xml"));
    const TCliRun run = RunCli({QStringLiteral("merge"), work.Work, work.New, QStringLiteral("--base"), work.Base,
                                QStringLiteral("--out"), out});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(run.Out).object();
    // Counts as reported by merge: 41 kept, 3 updated, 1 added, 1 removed.
    EXPECT_EQ(report[QStringLiteral("kept")].toInt(), 41);
    EXPECT_EQ(report[QStringLiteral("updated")].toInt(), 3);
    EXPECT_EQ(report[QStringLiteral("added")].toInt(), 1);
    EXPECT_EQ(report[QStringLiteral("removed")].toInt(), 1);
    // Only EC 9's remark changed both by hand and in the new export, so it is the single conflict.
    // Its multi-line remark appears with lines joined by " / ".
    EXPECT_EQ(Notes(report[QStringLiteral("conflicts")]),
              QStringList{"ohne Gleisnummer | EC 9 06.30 | Anno | Bordrestaurant / ab Basel SBB nur in der 2. Klasse "
                          "| Bordrestaurant / ab Basel SBB nur 1. Kl"});
    // With a base, every other difference can be decided, so nothing is left for review.
    EXPECT_TRUE(report[QStringLiteral("review")].toArray().isEmpty());

    const QJsonObject result = Dump(out);
    // The track assignment stays, the new destination comes in.
    const QJsonObject ic = Train(result, QStringLiteral("Gleis 1"), QStringLiteral("2013"));
    // Found under "Gleis 1", so the hand-made track assignment survived the merge.
    EXPECT_EQ(ic[QStringLiteral("Dest")].toString(), QStringLiteral("Lindau-Reutin"));
    // Changed on both sides: the new remark.
    EXPECT_EQ(Train(result, QStringLiteral("ohne Gleisnummer"), QStringLiteral("9"))[QStringLiteral("Anno")].toString(),
              QStringLiteral("Bordrestaurant\nab Basel SBB nur 1. Kl\n"));
    // The corrected wagon stays, the new time comes in.
    const QJsonObject ice = Train(result, QStringLiteral("ohne Gleisnummer"), QStringLiteral("571"));
    // The new export's time replaces 05.58, while the hand-edited symbol fkno stays among the
    // wagons.
    EXPECT_EQ(ice[QStringLiteral("Time")].toString(), QStringLiteral("06.01"));
    EXPECT_TRUE(Symbols(ice).contains(QStringLiteral("fkno")));
    // The gone train is gone, the new one waits without a track.
    EXPECT_TRUE(Train(result, QStringLiteral("ohne Gleisnummer"), QStringLiteral("9577")).isEmpty());
    QJsonArray catchAll;
    for (const QJsonValue &track : result[QStringLiteral("tracks")].toArray())
        if (track[QStringLiteral("No")].toString() == QStringLiteral("ohne Gleisnummer"))
            catchAll = track[QStringLiteral("trains")].toArray();
    ASSERT_FALSE(catchAll.isEmpty());
    EXPECT_EQ(catchAll.last()[QStringLiteral("No")].toString(), QStringLiteral("9579"));
}

TEST(PeriodMerge, WithoutTheBaseTheNewValuesWinAndDifferencesAreListed)
{
    TWork work;
    const QString out = work.Dir.filePath(QStringLiteral("ergebnis.xml"));
    const TCliRun run = RunCli({QStringLiteral("merge"), work.Work, work.New, QStringLiteral("--out"), out});
    ASSERT_EQ(run.ExitCode, 0) << run.Err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(run.Out).object();
    EXPECT_TRUE(report[QStringLiteral("conflicts")].toArray().isEmpty());
    const QStringList review = Notes(report[QStringLiteral("review")]);
    // Without a base, each field where the work copy and the new export differ is listed, in the
    // order ICE 571 time, ICE 571 wagons, EC 9 remark, IC 2013 destination.
    ASSERT_EQ(review.size(), 4) << review.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(review[0].startsWith("ohne Gleisnummer | ICE 571 06.01 | Time | 05.58 | 06.01"));
    EXPECT_TRUE(review[1].startsWith("ohne Gleisnummer | ICE 571 06.01 | waggons | "));
    EXPECT_TRUE(review[2].startsWith("ohne Gleisnummer | EC 9 06.30 | Anno | "));
    EXPECT_EQ(review[3], "Gleis 1 | IC 2013 06.12 | Dest | Oberstdorf | Lindau-Reutin");

    const QJsonObject result = Dump(out);
    // The reworded line is kept below the new remark; the wagon is the export's.
    EXPECT_EQ(Train(result, QStringLiteral("ohne Gleisnummer"), QStringLiteral("9"))[QStringLiteral("Anno")].toString(),
              QStringLiteral("Bordrestaurant\nab Basel SBB nur 1. Kl\nab Basel SBB nur in der 2. Klasse\n"));
    // The export's wagons replace the hand-edited symbol.
    EXPECT_FALSE(Symbols(Train(result, QStringLiteral("ohne Gleisnummer"), QStringLiteral("571")))
                     .contains(QStringLiteral("fkno")));
}

TEST(PeriodMerge, WithoutOutputItIsAUsageMistake)
{
    TWork work;
    const TCliRun run = RunCli({QStringLiteral("merge"), work.Work, work.New});
    // A missing --out is a usage mistake with code 2, not a failed merge.
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_TRUE(run.Err.startsWith(QStringLiteral("Fehler: Die Option --out fehlt."))) << run.Err.toStdString();
}

} // namespace
