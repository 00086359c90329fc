/*
 * Merges a newly chosen raw-data export into the open work. Execute asks for the new export and,
 * optionally, the export the work was made from. MergeFiles loads each of them into its own
 * throwaway program state and runs MergePeriod over the work's tracks, the new tracks and the
 * optional base. It then moves the merged trains into the existing tracks and adds any further
 * tracks as new tabs. The merge marks become head-cell colours in the presenter's HeadMarks, which
 * RedrawTracks, ClearMarks and ForgetMarks also use. The replaced trains are kept until
 * CompareTracks has set them against the new ones for the summary and the reprint list.
 */
#include "periodmergecommand.h"

#include "grid/datatogrid.h"
#include "model/dialogs.h"
#include "model/objectlayout.h"
#include "model/ovmain.h"
#include "model/periodcompare.h"
#include "print/reprintlist.h"
#include "transfer/xmldata.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace {

// One period's tracks read from a file without touching the open data set:
// a second program state with the same configuration reads it.
struct TLoadedPeriod {
    // Owns the tracks taken out of the reader's data set, so they outlive the reader that loaded
    // them.
    TOwnedList<TOVTrack> Tracks;
    // The read-only pointer list MergePeriod takes; ownership stays here, so the pointers are
    // valid only while this TLoadedPeriod lives.
    QList<const TOVTrack *> View() const
    {
        QList<const TOVTrack *> list;
        for (const TOVTrack *track : Tracks)
            list.append(track);
        return list;
    }
};

// Returns false when the file cannot be loaded, and period is then left as it was; on success
// every track except the train store is moved into period.
bool LoadPeriod(const TOVMain &main, const QString &path, TLoadedPeriod *period)
{
    // The reader is local and is destroyed on return, which is why the tracks are taken out of it
    // rather than pointed at.
    TOVMain reader(main.IniFile().FileName());
    reader.Version = main.Version;
    reader.Settings = main.Settings;
    reader.TrainTypes = main.TrainTypes;
    reader.SymbolPriorities = main.SymbolPriorities;
    if (!LoadDataSetFile(reader, path))
        return false;
    TOwnedList<TOVTrack> &tracks = reader.DataSet.Tracks();
    // i only advances past the train store, because Take(i) removes element i and the next track
    // slides into that index; e.g. [A, store, B]: A is taken (i stays 0), the store is skipped (i
    // becomes 1), B is taken, and the loop ends at count 1.
    for (int i = 0; i < tracks.Count();) {
        if (tracks[i] == reader.DataSet.TrainStore())
            ++i;
        else
            // Laid out as the work's trains are in their grids, so that
            // only real differences count.
            for (TOVTrain *train : period->Tracks.Append(tracks.Take(i))->Trains)
                LayOutTrainObjects(*train);
    }
    // Cleared so that the reader does not keep a pointer to a track that now belongs to period.
    reader.CurrentTrack = nullptr;
    return true;
}

// Empty values print as "(leer)", so a field that was emptied on one side still shows in the line.
QString NoteLine(const TMergeNote &note)
{
    return QStringLiteral("%1, %2 %3 %4: %5 – Arbeit: %6, neu: %7")
        .arg(note.Track, note.Type.trimmed(), note.No.trimmed(), note.Time, TrainFieldLabel(note.Field),
             note.Work.isEmpty() ? QStringLiteral("(leer)") : note.Work,
             note.New.isEmpty() ? QStringLiteral("(leer)") : note.New);
}

} // namespace

const QString TPeriodMergeCommand::MarksExplained =
    QStringLiteral("Änderungsmarken: gelb geändert, grün neu, rot Konflikt (neuer Wert übernommen)");

TPeriodMergeCommand::TPeriodMergeCommand(TOVMain &main, TOVDataToGrid &presenter, TPageControl &pages)
    : Main(main), Presenter(presenter), Pages(pages)
{
}

// Yellow for changed, green for new, red for conflict; the switch has no default, so any other
// value gets an invalid QColor.
QColor TPeriodMergeCommand::MarkColor(TMergeMark mark)
{
    switch (mark) {
    case TMergeMark::Changed: return QColor(0xFF, 0xEE, 0x99);
    case TMergeMark::New: return QColor(0xBB, 0xEE, 0xBB);
    case TMergeMark::Conflict: return QColor(0xFF, 0xAA, 0xAA);
    }
    return QColor();
}

bool TPeriodMergeCommand::Execute()
{
    // Without an open data set there is nothing to merge into, so it stops before any file dialog
    // and reports no change.
    if (!Main.DataSet.HasData()) {
        Dialogs().Information({QStringLiteral("Es ist keine Arbeit geöffnet, in die neue Rohdaten übernommen werden "
                                              "können.")});
        return false;
    }
    TFileDialogOptions options;
    options.Title = QStringLiteral("Neue Rohdaten übernehmen");
    options.InitialDir = Main.Settings.Rawdatapath;
    options.DefaultExt = QStringLiteral("CSV");
    options.FileName = QStringLiteral("*.csv");
    options.Filter = QStringLiteral("CSV-Datei (*.csv)|*.csv");
    const QString newPath = Dialogs().OpenFile(options);
    if (newPath.isEmpty())
        return false;
    QString basePath;
    // Yes opens a second dialog with the same options and only the title changed; cancelling that
    // dialog ends the whole command rather than merging without a base. No merges with an empty
    // basePath.
    if (Dialogs().AskYesNo({QStringLiteral("Liegt der Export vor, aus dem die geöffnete Arbeit entstand?"),
                            QStringLiteral("Mit ihm bleiben Handänderungen in allen Feldern erhalten, die der neue "
                                           "Export nicht ändert.")})) {
        options.Title = QStringLiteral("Export der geöffneten Arbeit");
        basePath = Dialogs().OpenFile(options);
        if (basePath.isEmpty())
            return false;
    }
    return MergeFiles(newPath, basePath);
}

bool TPeriodMergeCommand::MergeFiles(const QString &newPath, const QString &basePath)
{
    // Both loads run under one wait cursor, and either failure returns before the open data set is
    // touched.
    TLoadedPeriod fresh, base;
    {
        TWaitCursor wait;
        if (!LoadPeriod(Main, newPath, &fresh))
            return false;
        if (!basePath.isEmpty() && !LoadPeriod(Main, basePath, &base))
            return false;
    }
    TWaitCursor wait;
    QList<TOVTrack *> work;
    QList<const TOVTrack *> workView;
    // The loop below pairs merge.Tracks[i] with work[i], so work keeps the data set's order and
    // leaves out the train store, the same way workView does.
    for (TOVTrack *track : Main.DataSet.Tracks())
        if (track != Main.DataSet.TrainStore()) {
            work.append(track);
            workView.append(track);
        }
    // baseView has to outlive the MergePeriod call; it is passed only when a base file was chosen,
    // and nullptr otherwise.
    const QList<const TOVTrack *> baseView = base.View();
    TPeriodMerge merge = MergePeriod(workView, fresh.View(), basePath.isEmpty() ? nullptr : &baseView);

    // The work's trains stay alive until the summary has compared them.
    std::vector<TOwnedList<TOVTrain>> previous;
    // CurrentTrain is reset because it pointed into the old trains, which now sit in previous;
    // Dirty is cleared on each of these tracks.
    for (int i = 0; i < work.size(); ++i) {
        previous.push_back(std::move(work[i]->Trains));
        work[i]->Trains = std::move(merge.Tracks[i]->Trains);
        work[i]->CurrentTrain = nullptr;
        work[i]->Dirty = false;
    }
    // Tracks past the work's count are new. Take(i--) removes element i, and the decrement keeps i
    // on the element that slides into that place. Each new track gets its grid tab before the data
    // set takes it over.
    for (int i = int(work.size()); i < merge.Tracks.Count(); ++i) {
        std::unique_ptr<TOVTrack> track = merge.Tracks.Take(i--);
        track->Grid = Presenter.AddTrackTab(Pages, track->No);
        Main.DataSet.AddTrack(std::move(track));
    }
    // Marks from an earlier merge are dropped first, so only this merge's trains are coloured.
    Presenter.HeadMarks.clear();
    for (auto it = merge.Marks.cbegin(); it != merge.Marks.cend(); ++it)
        Presenter.HeadMarks.insert(it.key(), MarkColor(it.value()));
    // Runs after HeadMarks is filled, so the rebuilt grids show the new colours.
    RedrawTracks();

    // What the posters show now against what they showed.
    QList<const TOVTrack *> previousView;
    // Shell tracks that only carry the old number and the old trains; previousTracks owns them,
    // and previousView points at them for CompareTracks.
    std::vector<std::unique_ptr<TOVTrack>> previousTracks;
    for (int i = 0; i < work.size(); ++i) {
        auto track = std::make_unique<TOVTrack>();
        track->No = work[i]->No;
        track->Trains = std::move(previous[size_t(i)]);
        previousView.append(track.get());
        previousTracks.push_back(std::move(track));
    }
    QList<const TOVTrack *> now;
    // Includes the tracks appended above, so trains on new tracks count as changes too.
    for (const TOVTrack *track : Main.DataSet.Tracks())
        if (track != Main.DataSet.TrainStore())
            now.append(track);
    const QList<TTrackChanges> changes = CompareTracks(previousView, now);
    // The sheet count of each changed track is worked out once and used both in the summary lines
    // and in the HTML list.
    QHash<QString, int> sheets;
    for (const TTrackChanges &track : changes)
        sheets.insert(track.Track, PosterSheetCount(Main, track.Track));

    // The empty string at the end becomes a blank line in the box before the per-track lines.
    Summary = {QStringLiteral("Neue Rohdaten übernommen aus %1:").arg(QFileInfo(newPath).fileName()),
               QStringLiteral("%1 Züge unverändert, %2 aktualisiert, %3 neu (auf \"%4\"), %5 entfallen.")
                   .arg(merge.Kept)
                   .arg(merge.Updated)
                   .arg(merge.Added)
                   .arg(TOVDataSet::CatchAllTrackName)
                   .arg(merge.Removed),
               QString()};
    // A track line gets its sheet count only when that track needs a reprint.
    for (const TTrackChanges &track : changes)
        Summary.append(ReprintSummaryLine(track)
                       + (track.Reprint() ? QStringLiteral(" (%1 Blatt)").arg(sheets.value(track.Track)) : QString()));
    if (!merge.Conflicts.isEmpty()) {
        Summary.append(QString());
        Summary.append(QStringLiteral("Konflikte (der neue Wert wurde übernommen):"));
        for (const TMergeNote &note : std::as_const(merge.Conflicts))
            Summary.append(NoteLine(note));
    }
    if (!merge.Review.isEmpty()) {
        Summary.append(QString());
        Summary.append(QStringLiteral("Bitte prüfen (der neue Wert wurde übernommen):"));
        for (const TMergeNote &note : std::as_const(merge.Review))
            Summary.append(NoteLine(note));
    }
    Dialogs().Information(Summary);

    // Cancelling the save dialog skips writing; a write failure shows the native path and the
    // error, and the command still counts as done.
    if (Dialogs().AskYesNo({QStringLiteral("Soll die Nachdruckliste als HTML-Datei gespeichert werden?")})) {
        TFileDialogOptions options;
        options.Title = QStringLiteral("Nachdruckliste speichern");
        options.InitialDir = Main.Settings.Exportpath;
        options.FileName = QStringLiteral("Nachdruckliste.html");
        options.DefaultExt = QStringLiteral("html");
        options.Filter = QStringLiteral("HTML-Datei (*.html)|*.html");
        const QString path = Dialogs().SaveFile(options);
        QString error;
        if (!path.isEmpty()
            && !SaveReprintList(
                path, ReprintListHtml(changes, sheets, QStringLiteral("Neu: %1").arg(QFileInfo(newPath).fileName())),
                &error))
            Dialogs().Error({QStringLiteral("Die Nachdruckliste konnte nicht geschrieben werden:"),
                             QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), error)});
    }
    // True even when the list was not saved, because the data set has changed.
    return true;
}

// The train store and tracks without a grid are skipped.
void TPeriodMergeCommand::RedrawTracks()
{
    for (TOVTrack *track : Main.DataSet.Tracks())
        if (track != Main.DataSet.TrainStore() && TOVDataToGrid::GridOf(*track))
            Presenter.RebuildTrack(*track);
}

bool TPeriodMergeCommand::HasMarks() const
{
    return !Presenter.HeadMarks.isEmpty();
}

// Leaves the grids as drawn; the caller has to redraw or replace the trains.
bool TPeriodMergeCommand::ForgetMarks()
{
    if (Presenter.HeadMarks.isEmpty())
        return false;
    Presenter.HeadMarks.clear();
    return true;
}

bool TPeriodMergeCommand::ClearMarks()
{
    // Only redraws when there were marks to remove.
    if (!ForgetMarks())
        return false;
    RedrawTracks();
    return true;
}
