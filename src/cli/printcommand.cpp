#include "printcommand.h"

#include "clioptions.h"
#include "posterroutecommand.h"

#include "grid/datatogrid.h"
#include "grid/gridmodel.h"
#include "model/ovmain.h"
#include "print/posterprint.h"
#include "print/preflight.h"
#include "transfer/xmldata.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cstdio>

namespace {

const char *const PrintUsage =
    "Verwendung: tavolex-cli print DATEI (--track NAME | --all) --pdf AUS.pdf [--display-list AUS.json]"
    " [--legende 1|2|3|4] [--preflight]\n"
    "            tavolex-cli print DATEI (--track NAME | --collective [--collective-track GLEIS]...)\n"
    "                              [--banner BANNER.eps] --pdf AUS.pdf\n";

// "AUS.pdf" and track "Gleis 1" give "AUS-Gleis_1.pdf".
QString PerTrackPath(const QString &path, const QString &track)
{
    QString name = track.trimmed();
    name.replace(QRegularExpression(QStringLiteral("[^\\w.-]+")), QStringLiteral("_"));
    const QFileInfo info(path);
    const QString base = info.completeSuffix().isEmpty() ? info.filePath()
                                                          : info.filePath().chopped(info.completeSuffix().size() + 1);
    return base + QLatin1Char('-') + name + (info.completeSuffix().isEmpty() ? QString() : QLatin1Char('.') + info.completeSuffix());
}

} // namespace

// The grid decides each object's length (one or two columns) and the halves
// of two-colour wagons, which the drawings follow.
bool LoadPrintData(TOVMain &main, const QString &path)
{
    if (!LoadDataSetFile(main, path))
        return false;
    TOVDataToGrid &presenter = DataToGrid(main);
    for (TOVTrack *track : main.DataSet.Tracks()) {
        TGridModel grid;
        int index = 0;
        for (TOVTrain *train : track->Trains)
            presenter.WriteTrainObjects(2, index++, *train, grid);
    }
    return true;
}

int RunPrintCommand(TOVMain &main, const QStringList &arguments)
{
    if (WantsPosterRoute(arguments))
        return RunPosterRouteCommand(main, arguments);
    QStringList args = arguments;
    QString trackName, pdfPath, listPath, legendLanguage;
    const bool all = args.removeAll(QStringLiteral("--all")) > 0;
    // Warnings are always shown; with --preflight they also fail the command.
    const bool preflight = args.removeAll(QStringLiteral("--preflight")) > 0;
    if (!TakeOption(args, QStringLiteral("--track"), &trackName) || !TakeOption(args, QStringLiteral("--pdf"), &pdfPath) ||
        !TakeOption(args, QStringLiteral("--display-list"), &listPath) ||
        !TakeOption(args, QStringLiteral("--legende"), &legendLanguage) || args.size() != 1 || pdfPath.isEmpty() ||
        all == !trackName.isEmpty()) {
        std::fputs(PrintUsage, stderr);
        return 2;
    }
    TPrintOptions options = DefaultPrintOptions();
    if (!legendLanguage.isEmpty()) {
        // The legend languages as the print options list them, counted from 1.
        bool ok = false;
        const int language = legendLanguage.toInt(&ok);
        if (!ok || language < 1 || language > 4) {
            std::fputs(PrintUsage, stderr);
            return 2;
        }
        options.Language = language - 1;
    }
    const QString path = args.first();
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "Datei nicht gefunden: %s\n", path.toUtf8().constData());
        return 1;
    }
    if (!LoadPrintData(main, path))
        return 1;
    // The head shows the validity period of the showcase order.
    if (const auto &order = main.DataSet.ShowCase) {
        options.OrderRangeFrom = order->OrderRangeFrom;
        options.OrderRangeTo = order->OrderRangeTo;
    }

    QList<TOVTrack *> tracks;
    for (TOVTrack *track : main.DataSet.Tracks()) {
        if (track == main.DataSet.TrainStore())
            continue;
        if (all || track->No.trimmed() == trackName.trimmed())
            tracks.append(track);
    }
    if (tracks.isEmpty()) {
        std::fprintf(stderr, "Gleis nicht gefunden: %s\n", trackName.toUtf8().constData());
        return 1;
    }
    QJsonArray lists;
    int rc = 0;
    for (TOVTrack *track : tracks) {
        const QString out = all ? PerTrackPath(pdfPath, track->No) : pdfPath;
        TDisplayList sheets;
        if (PrintTrackToPdf(main, *track, out, options, &sheets)) {
            std::printf("%s: %lld Blatt -> %s\n", track->No.toUtf8().constData(),
                        static_cast<long long>(sheets.Sheets.size()), out.toUtf8().constData());
        } else {
            std::fprintf(stderr, "PDF nicht geschrieben: %s\n", out.toUtf8().constData());
            rc = 1;
        }
        const QStringList warnings = Preflight(sheets);
        for (const QString &warning : warnings)
            std::fprintf(stderr, "Warnung: %s\n", warning.toUtf8().constData());
        if (preflight && !warnings.isEmpty())
            rc = 1;
        QJsonObject list = sheets.ToJson();
        list[QStringLiteral("track")] = track->No;
        lists.append(list);
    }
    if (!listPath.isEmpty()) {
        QFile file(listPath);
        const QByteArray json = QJsonDocument(all ? QJsonObject{{"tracks", lists}} : lists.first().toObject())
                                    .toJson(QJsonDocument::Indented);
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size()) {
            std::fprintf(stderr, "Anzeigeliste nicht geschrieben: %s\n", listPath.toUtf8().constData());
            return 1;
        }
    }
    return rc;
}
