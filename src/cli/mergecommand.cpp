/*
 * Runs the "merge" command. It loads the work file, the new export and, with --base, the older
 * export, each as a TPeriodFile. MergePeriod builds the result tracks. These are installed with
 * the work's showcase order in the program's data set and written as a transfer file, after the
 * schema has been placed in the output folder. Only after a successful write are the counts and
 * notes printed as JSON on stdout. Exit code 2 means an unreadable input, 1 that nothing was
 * written, and 0 that the file was written.
 */
#include "mergecommand.h"

#include "commandline.h"
#include "jsonwriter.h"
#include "periodfiles.h"

#include "grid/datatogrid.h"
#include "grid/pagecontrol.h"
#include "model/ovmain.h"
#include "model/periodmerge.h"
#include "transfer/transfercommands.h"
#include "transfer/xmldata.h"

#include <QFileInfo>

#include <cstdio>

namespace {

// One object per note, holding the train's key, the field, and the work's and the new export's
// values.
void WriteNotes(TJsonWriter &json, const char *key, const QList<TMergeNote> &notes)
{
    json.Key(key);
    json.BeginArray();
    for (const TMergeNote &note : notes) {
        json.BeginObject();
        json.Field("track", note.Track);
        json.Field("Type", note.Type);
        json.Field("No", note.No);
        json.Field("Time", note.Time);
        json.Field("field", note.Field);
        json.Field("work", note.Work);
        json.Field("new", note.New);
        json.EndObject();
    }
    json.EndArray();
}

int RunMerge(const TCliContext &context, const TCommandLine &line)
{
    TOVMain &main = context.Main;
    const QStringList arguments = line.Arguments();
    const QString outPath = line.Value(QStringLiteral("out"));
    // Checked before any file is read, so a missing or blank --out costs no loading.
    if (outPath.trimmed().isEmpty())
        return line.UsageError(QStringLiteral("Die Option --out fehlt."));
    const bool withBase = line.IsSet(QStringLiteral("base"));
    TPeriodFile work, fresh, base;
    // Loading stops at the first failure, and the base is read only with --base.
    if (!LoadPeriodFile(main, arguments[0], &work) || !LoadPeriodFile(main, arguments[1], &fresh)
        || (withBase && !LoadPeriodFile(main, line.Value(QStringLiteral("base")), &base)))
        return 2;
    // Kept in a local because MergePeriod receives its address. The list is empty without --base,
    // and only then is null passed instead.
    const QList<const TOVTrack *> baseTracks = base.View();
    TPeriodMerge merge = MergePeriod(work.View(), fresh.View(), withBase ? &baseTracks : nullptr);

    // The result: the work's tracks with the new trains, its showcase order
    // and validity.
    main.DataSet.NewTrackList();
    // The data set takes ownership of the merged tracks. Moving the showcase order leaves
    // work.ShowCase null.
    main.DataSet.SetTrackList(std::move(merge.Tracks));
    main.DataSet.ShowCase = std::move(work.ShowCase);
    const QFileInfo out(outPath);
    TOVDataToGrid &presenter = DataToGrid(main);
    TModelPageControl pages;
    TTransferCommands commands(main, presenter, pages);
    // If the schema cannot be placed, nothing is written and the result is 1.
    if (!commands.PlaceSchema(out.absolutePath(), TTransferCommands::TUse::Save))
        return 1;
    TOVXML_Data writer(main, out.absoluteFilePath(), out.absolutePath());
    if (!writer.Write(main.DataSet))
        return 1;

    // The JSON report appears only once the transfer file has been written.
    TJsonWriter json(stdout);
    json.BeginObject();
    json.Field("kept", merge.Kept);
    json.Field("updated", merge.Updated);
    json.Field("added", merge.Added);
    json.Field("removed", merge.Removed);
    WriteNotes(json, "conflicts", merge.Conflicts);
    WriteNotes(json, "review", merge.Review);
    json.EndObject();
    return 0;
}

} // namespace

const TCliCommand &MergeCommand()
{
    static const TCliCommand command{
        QStringLiteral("merge"),
        {QStringLiteral("ARBEIT.xml NEU [--base ALT] --out ERGEBNIS.xml")},
        QStringLiteral("übernimmt die Arbeit der Transferdatei ARBEIT.xml (Gleise, Reihenfolge,\n"
                       "Korrekturen, Vitrinenangabe) auf die Züge des neuen Exports NEU und schreibt\n"
                       "ERGEBNIS.xml; mit --base dem Export, aus dem die Arbeit entstand, wird jedes\n"
                       "Feld dreiseitig zusammengeführt. Gibt die Zahlen und die Konflikte\n"
                       "(\"conflicts\") bzw. die zu prüfenden Felder (\"review\") als JSON aus.\n"
                       "Code 0 geschrieben, 1 nicht geschrieben, 2 bei einem Bedienfehler oder\n"
                       "einer nicht lesbaren Datei"),
        {QStringLiteral("ARBEIT.xml"), QStringLiteral("NEU")},
        {QCommandLineOption(QStringLiteral("base"), QStringLiteral("der Export, aus dem die Arbeit entstand"),
                            QStringLiteral("ALT")),
         QCommandLineOption(QStringLiteral("out"), QStringLiteral("die Transferdatei des Ergebnisses"),
                            QStringLiteral("ERGEBNIS.xml"))},
        {},
        RunMerge};
    return command;
}
