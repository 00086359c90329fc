// "Neue Rohdaten übernehmen…" in the main window, driven offscreen: the merge
// is one undo step, marks the changed and new trains' head cells until they
// are cleared, and reports per track through the scripted dialogs.
#include "configfixture.h"
#include "periodsample.h"
#include "testsupport.h"

#include "app/forms/mainform.h"
#include "app/periodmergecommand.h"
#include "grid/datatogrid.h"
#include "grid/gridmodel.h"
#include "model/periodcompare.h"

#include <QAction>

namespace {

// Writes each track as "[No]" followed by one line per train: type, number, time and every
// compared field. Equal strings therefore mean equal data in all the fields the merge looks at.
QString Describe(const TOVDataSet &dataSet)
{
    QString text;
    for (const TOVTrack *track : dataSet.Tracks()) {
        text += QStringLiteral("[%1]\n").arg(track->No);
        for (const TOVTrain *train : track->Trains) {
            text += train->Type + QLatin1Char(' ') + train->No + QLatin1Char(' ') + train->Time;
            for (const QString &field : ComparedTrainFields())
                text += QStringLiteral(" | ") + TrainFieldText(*train, field);
            text += QLatin1Char('\n');
        }
    }
    return text;
}

// Each test starts from the imported example export plus one hand edit, kept as its own undo step.
class PeriodMergeWindow : public ::testing::Test, public TConfigFixture {
protected:
    void SetUp() override
    {
        Window = std::make_unique<TMainForm>(*Main);
        ASSERT_TRUE(Window->Initialize());
        Sample = ReadFileBytes(TestDataPath(QStringLiteral("../../examples/karlsruhe-hbf.csv")));
        // The example is imported under the name alt.csv. Sample keeps its bytes so Merge can
        // derive the next period from it.
        ASSERT_TRUE(Window->ImportRawData(WriteFile(Dir, QStringLiteral("alt.csv"), Sample)));
        // A hand edit as its own step: a remark reworded.
        Window->History().Begin(QStringLiteral("Bemerkungen bearbeiten"));
        Ec9 = TrainNumbered(QStringLiteral("9"));
        ASSERT_NE(Ec9, nullptr);
        Ec9->Anno.replace(QStringLiteral("nur 2. Kl"), QStringLiteral("nur in der 2. Klasse"));
        Window->History().End();
        // The import's boxes are dropped, so tests count only the boxes the merge shows.
        Boxes.Boxes.clear();
    }
    void TearDown() override { Window.reset(); }

    // Returns the first train in any track with this number, or null.
    TOVTrain *TrainNumbered(const QString &no) const
    {
        for (const TOVTrack *track : Main->DataSet.Tracks())
            for (TOVTrain *train : track->Trains)
                if (train->No == no)
                    return train;
        return nullptr;
    }
    // Looks up the train's head cell on the catch-all track's grid: column 2, row 2 plus the
    // train's index. No value means no mark colour.
    std::optional<QColor> HeadColour(const QString &no) const
    {
        const TOVTrain *train = TrainNumbered(no);
        EXPECT_NE(train, nullptr) << no.toStdString();
        const TOVTrack *track = Main->DataSet.TrackByName(TOVDataSet::CatchAllTrackName);
        return TOVDataToGrid::GridOf(*track)->Cell(2, 2 + track->Trains.IndexOf(train)).Background;
    }
    // Runs the command on the next period without the base export.
    void Merge(const QString &listPath)
    {
        Boxes.QueueFile(WriteFile(Dir, QStringLiteral("neu.csv"), NextPeriodOfSample(Sample)));
        Boxes.QueueAnswer(mbNo);  // no base export at hand
        Boxes.QueueAnswer(mbOK);  // the summary
        Boxes.QueueAnswer(mbYes); // save the reprint list
        Boxes.QueueFile(listPath);
        Window->Command(QStringLiteral("MergeRawData"))->trigger();
    }

    std::unique_ptr<TMainForm> Window;
    QByteArray Sample;
    TOVTrain *Ec9 = nullptr;
};

TEST_F(PeriodMergeWindow, MergeIsOneUndoStepAndMarksItsTrains)
{
    const QString before = Describe(Main->DataSet);
    // The history position before the merge, so the undo can be shown to return to it exactly.
    const int steps = Window->History().Data().CurrentStep();
    const QString list = Dir.filePath(QStringLiteral("nachdruck.html"));
    Merge(list);

    // Three boxes: the question about the base export, the summary and the question about saving
    // the list.
    ASSERT_EQ(Boxes.Boxes.size(), 3);
    EXPECT_EQ(Boxes.Boxes[0].Kind, TMsgKind::Question);
    EXPECT_EQ(Boxes.Boxes[0].Text(),
              "Liegt der Export vor, aus dem die geöffnete Arbeit entstand?\n"
              "Mit ihm bleiben Handänderungen in allen Feldern erhalten, die der neue Export nicht ändert.");
    EXPECT_EQ(Boxes.Boxes[1].Kind, TMsgKind::Information);
    const QStringList summary = Boxes.Boxes[1].Lines;
    ASSERT_GE(summary.size(), 4);
    EXPECT_EQ(summary[0], "Neue Rohdaten übernommen aus neu.csv:");
    EXPECT_EQ(summary[1], "41 Züge unverändert, 3 aktualisiert, 1 neu (auf \"ohne Gleisnummer\"), 1 entfallen.");
    EXPECT_EQ(summary[3], "ohne Gleisnummer: 3 geändert, 1 neu, 1 entfallen – neu drucken (3 Blatt)");
    EXPECT_TRUE(summary.contains("Bitte prüfen (der neue Wert wurde übernommen):"));
    EXPECT_TRUE(summary.contains(
        "ohne Gleisnummer, EC 9 06.30: Bemerkungen – Arbeit: Bordrestaurant / ab Basel SBB nur in der 2. Klasse, "
        "neu: Bordrestaurant / ab Basel SBB nur 1. Kl"));
    EXPECT_EQ(Boxes.Boxes[2].Text(), "Soll die Nachdruckliste als HTML-Datei gespeichert werden?");
    EXPECT_TRUE(ReadFileBytes(list).contains("<h1>Nachdruckliste</h1>"));

    // The hand-written remark line stays below the new remark.
    EXPECT_EQ(TrainNumbered(QStringLiteral("9"))->Anno,
              "Bordrestaurant\nab Basel SBB nur 1. Kl\nab Basel SBB nur in der 2. Klasse\n");
    EXPECT_EQ(HeadColour(QStringLiteral("571")), TPeriodMergeCommand::MarkColor(TMergeMark::Changed));
    EXPECT_EQ(HeadColour(QStringLiteral("9579")), TPeriodMergeCommand::MarkColor(TMergeMark::New));
    // A train the merge left unchanged gets no mark.
    EXPECT_FALSE(HeadColour(QStringLiteral("1091")).has_value());
    EXPECT_EQ(Window->MarksText(), TPeriodMergeCommand::MarksExplained);
    // The whole merge appears as one history step, under the command's caption.
    EXPECT_EQ(Window->History().UndoCaption(), "Rückgängig: Neue Rohdaten übernehmen");

    // A single Undo restores the data, the step, the marks text and the head-cell colours.
    Window->Command(QStringLiteral("Undo"))->trigger();
    EXPECT_EQ(Describe(Main->DataSet), before);
    EXPECT_EQ(Window->History().Data().CurrentStep(), steps);
    EXPECT_EQ(Window->MarksText(), QString());
    EXPECT_FALSE(HeadColour(QStringLiteral("571")).has_value());
}

TEST_F(PeriodMergeWindow, ClearingTheMarksKeepsTheMergedData)
{
    Merge(Dir.filePath(QStringLiteral("nachdruck.html")));
    const QString merged = Describe(Main->DataSet);
    // Clearing removes the colours and the marks text but keeps the merged data. The Undo caption
    // still names the merge, so clearing adds no history step.
    Window->Command(QStringLiteral("ClearChangeMarks"))->trigger();
    EXPECT_FALSE(HeadColour(QStringLiteral("571")).has_value());
    EXPECT_FALSE(HeadColour(QStringLiteral("9579")).has_value());
    EXPECT_EQ(Window->MarksText(), QString());
    EXPECT_EQ(Describe(Main->DataSet), merged);
    EXPECT_EQ(Window->History().UndoCaption(), "Rückgängig: Neue Rohdaten übernehmen");
}

} // namespace
