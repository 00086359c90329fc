#include "printcommand.h"
#include "clicommands.h"
#include "posterroutecommand.h"

#include "model/ovmain.h"
#include "print/posterprint.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cstdio>

namespace {

const char *const PrintUsage =
    "Verwendung: tavolex-cli print DATEI (--track NAME | --all) --pdf AUS.pdf [--display-list AUS.json]\n"
    "            tavolex-cli print DATEI (--track NAME | --collective [--collective-track GLEIS]...)\n"
    "                              [--banner BANNER.eps] --pdf AUS.pdf\n";

// Reads the data file to print from.
bool LoadPrintData(TOVMain &main, const QString &path)
{
    return main.LoadRawData(path);
}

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

int RunPrintCommand(TOVMain &main, const QStringList &arguments)
{
    if (WantsPosterRoute(arguments))
        return RunPosterRouteCommand(main, arguments);
    QStringList args = arguments;
    QString trackName, pdfPath, listPath;
    const bool all = args.removeAll(QStringLiteral("--all")) > 0;
    if (!TakeOption(args, QStringLiteral("--track"), &trackName) || !TakeOption(args, QStringLiteral("--pdf"), &pdfPath) ||
        !TakeOption(args, QStringLiteral("--display-list"), &listPath) || args.size() != 1 || pdfPath.isEmpty() ||
        all == !trackName.isEmpty()) {
        std::fputs(PrintUsage, stderr);
        return 2;
    }
    const QString path = args.first();
    if (!QFileInfo::exists(path)) {
        std::fprintf(stderr, "Datei nicht gefunden: %s\n", path.toUtf8().constData());
        return 1;
    }
    if (!LoadPrintData(main, path))
        return 1;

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
        if (PrintTrackToPdf(main, *track, out, DefaultPrintOptions(), &sheets)) {
            std::printf("%s: %lld Blatt -> %s\n", track->No.toUtf8().constData(),
                        static_cast<long long>(sheets.Sheets.size()), out.toUtf8().constData());
        } else {
            std::fprintf(stderr, "PDF nicht geschrieben: %s\n", out.toUtf8().constData());
            rc = 1;
        }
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
