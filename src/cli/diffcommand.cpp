/*
 * Runs the "diff" command, which compares two timetable periods track by track and reports the
 * result. RunDiff loads both files into separate TPeriodFile objects and passes their views to
 * CompareTracks. It then prints the changes, either as JSON on stdout or, with --summary, as one
 * text line per track. With --html it also writes the reprint list, whose sheet counts come from
 * SheetsOfNewPosters. That function lays the new period's tracks out in the program's data set and
 * empties the data set again afterwards. An unreadable input or a failed HTML write ends with 2, a
 * track needing a reprint with 1, and otherwise the result is 0.
 */
#include "diffcommand.h"

#include "commandline.h"
#include "jsonwriter.h"
#include "periodfiles.h"

#include "model/objectlayout.h"
#include "model/ovmain.h"
#include "model/periodcompare.h"
#include "print/reprintlist.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

// The train's identifying fields: type, number and time.
void WriteTrainKey(TJsonWriter &json, const TOVTrain &train)
{
    json.Field("Type", train.Type);
    json.Field("No", train.No);
    json.Field("Time", train.Time);
}

// Writes the key and then one object per train. Every pointer in the list is dereferenced, so none
// may be null.
void WriteTrainList(TJsonWriter &json, const char *key, const QList<const TOVTrain *> &trains)
{
    json.Key(key);
    json.BeginArray();
    for (const TOVTrain *train : trains) {
        json.BeginObject();
        WriteTrainKey(json, *train);
        json.EndObject();
    }
    json.EndArray();
}

// The writer flushes to stdout when it is destroyed at the end of this function. Nothing is
// written for a track beyond what CompareTracks put into its entry.
void WriteChangesJson(const QList<TTrackChanges> &changes)
{
    TJsonWriter json(stdout);
    json.BeginObject();
    json.Key("tracks");
    json.BeginArray();
    for (const TTrackChanges &track : changes) {
        json.BeginObject();
        json.Field("track", track.Track);
        json.Field("reprint", track.Reprint());
        json.Field("unchanged", track.Unchanged);
        WriteTrainList(json, "added", track.Added);
        WriteTrainList(json, "removed", track.Removed);
        json.Key("changed");
        json.BeginArray();
        for (const TTrackChanges::TChanged &changed : track.Changed) {
            json.BeginObject();
            // A changed train is identified by its values in the new period.
            WriteTrainKey(json, *changed.Pair.New);
            json.Key("fields");
            json.BeginArray();
            for (const QString &field : changed.Fields)
                json.Value(field);
            json.EndArray();
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

// The sheets each track's poster takes in the new period: the tracks as they
// will be, with the new period's trains, are laid out as the print command
// does it.
QHash<QString, int> SheetsOfNewPosters(TOVMain &main, const QList<TTrackChanges> &changes, const TPeriodFile &older,
                                       const TPeriodFile &newer)
{
    // The tracks built here take their header from the period files and hold copies of the trains,
    // so neither period file is modified.
    TOwnedList<TOVTrack> tracks;
    for (const TTrackChanges &entry : changes) {
        // The older period is searched first, so its header wins when both periods have the track.
        // The match is on the trimmed track number.
        const TOVTrack *header = nullptr;
        for (const TPeriodFile *period : {&older, &newer})
            for (const TOVTrack *track : period->Tracks)
                if (!header && track->No.trimmed() == entry.Track)
                    header = track;
        auto track = std::make_unique<TOVTrack>(header->Row1, header->Reference, TOwnedList<TOVTrain>(),
                                                header->Annotation, header->No, header->Row2);
        for (const TOVTrain *train : entry.NewTrains)
            LayOutTrainObjects(*track->Trains.Append(train->CopyWhole()));
        tracks.Append(std::move(track));
    }
    // The data set is cleared before the new list is installed, and cleared again at 114. This
    // leaves the data set as empty as LoadPeriodFile leaves it.
    main.DataSet.NewTrackList();
    main.DataSet.SetTrackList(std::move(tracks));
    QHash<QString, int> sheets;
    for (const TTrackChanges &entry : changes)
        sheets.insert(entry.Track, PosterSheetCount(main, entry.Track));
    main.DataSet.NewTrackList();
    return sheets;
}

int RunDiff(const TCliContext &context, const TCommandLine &line)
{
    TOVMain &main = context.Main;
    const QStringList arguments = line.Arguments();
    const QString htmlPath = line.Value(QStringLiteral("html"));
    // "--html" given with only blanks is a usage error. If the option is absent, htmlPath stays
    // empty and no HTML list is written.
    if (line.IsSet(QStringLiteral("html")) && htmlPath.trimmed().isEmpty())
        return line.UsageError(QStringLiteral("Die Option --html braucht einen Dateinamen."));
    TPeriodFile older, newer;
    // An input that cannot be read is trouble, not a difference.
    if (!LoadPeriodFile(main, arguments[0], &older) || !LoadPeriodFile(main, arguments[1], &newer))
        return 2;
    // Each period's tracks are owned by its TPeriodFile, so the pointer lists are valid only while
    // older and newer live.
    const QList<TTrackChanges> changes = CompareTracks(older.View(), newer.View());

    if (line.IsSet(QStringLiteral("summary"))) {
        QString text;
        for (const TTrackChanges &track : changes)
            text += ReprintSummaryLine(track) + QLatin1Char('\n');
        std::fputs(text.toUtf8().constData(), stdout);
    } else {
        WriteChangesJson(changes);
    }
    if (!htmlPath.isEmpty()) {
        const QHash<QString, int> sheets = SheetsOfNewPosters(main, changes, older, newer);
        // Only the file names go into the subtitle, not their folders.
        const QString subtitle = QStringLiteral("Bisher: %1 – Neu: %2")
                                     .arg(QFileInfo(arguments[0]).fileName(), QFileInfo(arguments[1]).fileName());
        QString error;
        if (!SaveReprintList(htmlPath, ReprintListHtml(changes, sheets, subtitle), &error)) {
            // The error text from SaveReprintList is added in parentheses only when it has one.
            std::fprintf(stderr, "Fehler: Nachdruckliste nicht geschrieben: %s%s\n",
                         QDir::toNativeSeparators(htmlPath).toUtf8().constData(),
                         error.isEmpty() ? "" : QStringLiteral(" (%1)").arg(error).toUtf8().constData());
            return 2;
        }
    }
    // Reached only after all output has been written. An empty change list, or no track needing a
    // reprint, gives 0.
    for (const TTrackChanges &track : changes)
        if (track.Reprint())
            return 1;
    return 0;
}

} // namespace

const TCliCommand &DiffCommand()
{
    // Built once on the first call, with RunDiff as its handler.
    static const TCliCommand command{
        QStringLiteral("diff"),
        {QStringLiteral("ALT NEU [--summary] [--html LISTE.html]")},
        QStringLiteral("vergleicht zwei Fahrplanperioden (Rohdaten-Export oder Transferdatei, nach\n"
                       "dem Inhalt erkannt) Zug für Zug und gibt je Gleis die neuen, entfallenen\n"
                       "und geänderten Züge als JSON aus; mit --summary eine Zeile je Gleis, mit\n"
                       "--html die Nachdruckliste. Code 0 ohne Unterschied, 1 mit Unterschieden,\n"
                       "2 bei einem Bedienfehler oder einer nicht lesbaren Datei"),
        {QStringLiteral("ALT"), QStringLiteral("NEU")},
        {QCommandLineOption(QStringLiteral("summary"), QStringLiteral("eine Zeile je Gleis statt JSON")),
         QCommandLineOption(QStringLiteral("html"),
                            QStringLiteral("schreibt die Nachdruckliste (HTML, druckbar) mit der Blattzahl je Gleis"),
                            QStringLiteral("LISTE.html"))},
        {},
        RunDiff};
    return command;
}
