// Every bundled sample export, saved as a transfer file and read back, gives
// the same data set; xmllint accepts every file the program writes.
#include "transferfixture.h"

#include <QDirIterator>
#include <QProcess>

namespace {

// The values the transfer file keeps, one line per value.
QStringList SavedValues(const TOVDataSet &dataSet)
{
    QStringList lines;
    for (const TOVTrack *track : dataSet.Tracks()) {
        // The train store is left out of the comparison. The round trip checks separately that it
        // is the last track after reading.
        if (track == dataSet.TrainStore())
            continue;
        lines << "track " + track->No << track->Row1 << track->Row2 << track->Annotation << track->Reference;
        for (const TOVTrain *t : track->Trains) {
            // Time is compared trimmed, and the via list is joined with | so it stays one value.
            lines << "train" << t->Time.trimmed() << t->Type << t->No << t->Name << t->Anno << t->AnnoRawData << t->Dest
                  << t->DestVia.join(QLatin1Char('|')) << QString::number(t->GridRow)
                  << QString::number(t->TrainBeginIndex) << t->LH << QString::number(t->SecondDestination)
                  << QString::number(t->ThirdFourthDestination) << QString::number(t->TrainTypeIndex) << t->Type2
                  << t->No2 << t->Type3 << t->No3 << t->Type4 << t->No4 << QString::number(t->TrainAlignment);
            // Limits are compared through FromName and ToName, not through the raw From and To
            // that the stream reader test compares.
            for (const TOVWaggon *w : t->Waggons)
                lines << "object" << QString::number(w->IsWaggon) << w->No << w->Type << QString::number(w->Length)
                      << w->Symbols << w->SymbolsRegio << w->DiffDest << QString::number(w->GridCol)
                      << QString::number(w->GridRow) << w->FromName() << w->AndOr << w->ToName() << w->Placeholder
                      << QString::number(w->UseLimitation) << QString::number(w->WaggonAlign)
                      << QString::number(w->DiffWidthIndex);
        }
    }
    return lines;
}

QString ExamplePathOf(const QString &name)
{
    // The sample exports sit in the examples folder, two levels above the test data folder.
    return QDir(TestDataPath(QStringLiteral("../../examples"))).absoluteFilePath(name);
}

QStringList SampleExports()
{
    QStringList files;
    QDirIterator it(TestDataPath(QStringLiteral("../../examples")), {QStringLiteral("*.csv")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // QDirIterator gives no fixed order, so the list is sorted. This keeps the parameters, and
    // with them the test names, the same on every run.
    files.sort();
    return files;
}

class RoundTripTest : public TTransferFixture, public ::testing::WithParamInterface<QString> { };

TEST_P(RoundTripTest, RawExportToTransferFileAndBack)
{
    const QString sample = GetParam();
    // An export without a single train is refused: there is nothing to save.
    const QString name = QFileInfo(sample).fileName();
    // The two samples without trains must fail to load with exactly one box. Its first line says
    // why: the file is empty, or none of its lines is a train line.
    if (name == QLatin1String("empty.csv") || name == QLatin1String("header-only.csv")) {
        EXPECT_FALSE(LoadDataSetFile(*Main, sample));
        ASSERT_EQ(Boxes.Boxes.size(), 1);
        EXPECT_EQ(Boxes.Boxes[0].Lines.value(0), name == QLatin1String("empty.csv")
                                                      ? QStringLiteral("Die Datei enthält keine Züge. Sie ist leer. Bitte die Rohdaten erneut exportieren und die neue Datei wählen.")
                                                      : QStringLiteral("Die Datei enthält keine Züge. Keine ihrer Zeilen ist eine Zugzeile der Rohdaten. Bitte die exportierte "
                                                                       "Rohdaten-Datei (CSV) wählen."));
        return;
    }
    ASSERT_TRUE(LoadDataSetFile(*Main, sample));
    // A showcase is added before writing so that its station name can be checked after the round
    // trip.
    Main->DataSet.ShowCase = std::make_unique<TOVShowCase>();
    Main->DataSet.ShowCase->StationName = QStringLiteral("Karlsruhe Hbf");
    const QStringList before = SavedValues(Main->DataSet);

    // The written file goes to out/ under the sample's base name with the .xml extension.
    const QString path = Dir.filePath(QStringLiteral("out/") + QFileInfo(sample).completeBaseName() + ".xml");
    TOVXML_Data writer(*Main, path, QFileInfo(path).absolutePath());
    ASSERT_TRUE(writer.Write(Main->DataSet));

    QProcess lint;
    // xmllint checks the written file against the bundled schema. On a non-zero exit, its stderr
    // is printed with the failure.
    lint.start(QStringLiteral("xmllint"), {"--noout", "--schema", SchemaPath(), path});
    // Waits up to 60 seconds for xmllint to finish.
    ASSERT_TRUE(lint.waitForFinished(60000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().constData();

    // The schema is copied next to the written file as tavoform.xsd before the file is reopened.
    QFile::copy(SchemaPath(), Dir.filePath(QStringLiteral("out/tavoform.xsd")));
    // A second TOVMain on the same ini file reads into a fresh data set, so values left from the
    // first load cannot make the comparison pass.
    TOVMain other(Main->IniFile().FileName());
    other.GetVersion();
    LoadConfiguration(other);
    ASSERT_TRUE(LoadDataSetFile(other, path)) << Boxes.Boxes.value(0).Text().toStdString();
    EXPECT_EQ(SavedValues(other.DataSet), before);
    ASSERT_TRUE(other.DataSet.ShowCase);
    EXPECT_EQ(other.DataSet.ShowCase->StationName, "Karlsruhe Hbf");
    EXPECT_EQ(other.DataSet.Tracks().Last(), other.DataSet.TrainStore());
    // The whole round trip must raise no box at all.
    EXPECT_TRUE(Boxes.Boxes.isEmpty()) << Boxes.Boxes.value(0).Text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Samples, RoundTripTest, ::testing::ValuesIn(SampleExports()),
                         [](const ::testing::TestParamInfo<QString> &info) {
                             // Test names come from the path relative to examples. chop(4) removes
                             // ".csv", and every character that is not a letter or digit becomes
                             // _, so "sub/karlsruhe-hbf.csv" gives "sub_karlsruhe_hbf".
                             QString name =
                                 QDir(TestDataPath(QStringLiteral("../../examples"))).relativeFilePath(info.param);
                             name.chop(4);
                             for (QChar &c : name)
                                 if (!c.isLetterOrNumber())
                                     c = QLatin1Char('_');
                             return name.toStdString();
                         });

// The reader takes every file the writer produces, also far beyond the size
// of a real station's data (about 120 MB here).
TEST_F(TTransferFixture, ThirtyThousandTrainsSaveAndReopen)
{
    ASSERT_TRUE(LoadDataSetFile(*Main, ExamplePathOf(QStringLiteral("karlsruhe-hbf.csv"))));
    TOVTrack *track = Main->CurrentTrack;
    const int sampleTrains = track->Trains.Count();
    ASSERT_GT(sampleTrains, 0);
    // The copies cycle through the sample trains: with 5 of them, the train appended when the
    // count is 7 is a copy of train 7 % 5 = 2.
    while (track->Trains.Count() < 30000)
        track->Trains.Append(track->Trains[track->Trains.Count() % sampleTrains]->CopyWhole());
    const QStringList before = SavedValues(Main->DataSet);

    const QString path = Dir.filePath(QStringLiteral("gross/bahnhof.xml"));
    TOVXML_Data writer(*Main, path, QFileInfo(path).absolutePath());
    ASSERT_TRUE(writer.Write(Main->DataSet)) << Boxes.Boxes.value(0).Text().toStdString();
    // A size above 64 MiB confirms that the file really is large.
    EXPECT_GT(QFileInfo(path).size(), 64 * 1024 * 1024);

    QFile::copy(SchemaPath(), Dir.filePath(QStringLiteral("gross/tavoform.xsd")));
    TOVMain other(Main->IniFile().FileName());
    other.GetVersion();
    LoadConfiguration(other);
    ASSERT_TRUE(LoadDataSetFile(other, path)) << Boxes.Boxes.value(0).Text().toStdString();
    // The track is looked up by its number in the new data set, because the pointer belongs to the
    // first one.
    ASSERT_TRUE(other.DataSet.TrackByName(track->No));
    EXPECT_EQ(other.DataSet.TrackByName(track->No)->Trains.Count(), 30000);
    EXPECT_TRUE(SavedValues(other.DataSet) == before);
    EXPECT_TRUE(Boxes.Boxes.isEmpty()) << Boxes.Boxes.value(0).Text().toStdString();
}

TEST_F(TTransferFixture, FilesAreRecognisedByContent)
{
    EXPECT_EQ(DataFileKind(TestDataPath(QStringLiteral("grid/small.csv"))), TDataFileKind::RawExport);
    // A UTF-8 byte order mark and blanks before the XML declaration still make a transfer file,
    // even with a .dat extension: the kind follows the content.
    EXPECT_EQ(DataFileKind(WriteFile(Dir, QStringLiteral("a.dat"), "\xEF\xBB\xBF  \n<?xml version=\"1.0\"?><Header/>")),
              TDataFileKind::Transfer);
    // A path with no file behind it is Missing.
    EXPECT_EQ(DataFileKind(Dir.filePath(QStringLiteral("fehlt.xml"))), TDataFileKind::Missing);
}

} // namespace
