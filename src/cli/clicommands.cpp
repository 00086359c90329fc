#include "clicommands.h"
#include "clioptions.h"

#include "config/configuration.h"
#include "app/startup.h"
#include "cellscommand.h"
#include "convertcommand.h"
#include "dumpcommand.h"
#include "model/inifile.h"
#include "printcommand.h"
#include "showcasecommand.h"
#include "model/ovmain.h"
#include "validatecommand.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

const char *const Usage =
    "Verwendung: tavolex-cli [--config PFAD] BEFEHL [ARGUMENTE]\n"
    "\n"
    "  --config PFAD   Konfigurationsdatei (Standard: Kantorix.ini neben dem Programm)\n"
    "  --help          diese Hilfe\n"
    "\n"
    "Befehle:\n"
    "  config [--summary]  die Konfiguration, wie das Programm sie beim Start liest, als JSON;\n"
    "                      mit --summary eine kurze Zusammenfassung als Text\n"
    "  dump DATEI [--summary]\n"
    "                      liest den Rohdaten-Export (CSV, Windows-1252) oder die Transferdatei\n"
    "                      DATEI (nach ihrem Inhalt erkannt) ein und gibt den Datenbestand (alle\n"
    "                      Gleise mit ihren Zügen und Objekten, auch den Zugspeicher, und die\n"
    "                      Vitrinenangabe, wenn es eine gibt) als JSON aus; mit --summary Bahnhof\n"
    "                      und die Zahl der Züge, Objekte, Wagen und Loksymbole als Text. Fehlt\n"
    "                      die Datei oder ist sie nicht lesbar, endet das Programm mit Code 1\n"
    "  cells DATEI [--track NAME]\n"
    "                      importiert DATEI wie \"Rohdaten importieren\" und gibt das Gitter jedes\n"
    "                      Gleises (oder nur des Gleises NAME) als JSON aus: Reiter und jede nicht\n"
    "                      leere Zelle mit Zeile, Spalte, Verbund, Markup-Text, Hintergrund, Bild,\n"
    "                      Fettdruck und Schriftgröße\n"
    "  print DATEI (--track NAME | --all | --collective) --pdf AUS.pdf [--display-list AUS.json]\n"
    "                      druckt den Wagenreihungsplan des Gleises NAME als PDF; mit --all jedes\n"
    "                      Gleis nach AUS-<Gleis>.pdf; --display-list schreibt zusätzlich die Anzeigeliste\n"
    "                      (je Blatt: Elemente mit Art, Text, Schrift, Farbe und Rechteck in mm) als JSON;\n"
    "                      --legende 1|2|3|4 setzt die Sprachen der Legende: 1 deutsch (Standard),\n"
    "                      2 mit Englisch, 3 mit Französisch, 4 mit Englisch und Französisch;\n"
    "                      Züge je Blatt (MaxTrainsPerPrint), Blattgröße 1050x1380 mm und Maßstab wie\n"
    "                      in den Druckoptionen, überschrieben mit --rows N, --sheet BREITExHOEHE (mm)\n"
    "                      und --scale PROZENT; --cmyk schreibt das PDF für die Druckerei (PDF/X-3,\n"
    "                      CMYK-Farben der Konfiguration); --collective druckt die Gleise, die die\n"
    "                      Vitrinenangabe für den Sammeltavolex vorsieht (oder je --collective-track N\n"
    "                      das Gleis \"Gleis N\"); --banner BANNER.eps fügt das Werbebanner ein\n"
    "  convert EINGABE AUSGABE.xml\n"
    "                      liest einen Rohdaten-Export oder eine Transferdatei und schreibt sie als\n"
    "                      Transferdatei AUSGABE.xml, mit tavoform.xsd daneben; Code 1 mit der\n"
    "                      Meldung auf stderr, wenn das nicht gelingt\n"
    "  showcase DATEI --html AUS.html\n"
    "                      schreibt die Vitrinen-Bestellanforderung der Vitrinenangabe der\n"
    "                      Transferdatei DATEI als HTML nach AUS.html\n"
    "  validate DATEI.xml [--schema XSD]\n"
    "                      prüft eine Transferdatei gegen das tavoform.xsd neben ihr (oder XSD)\n"
    "                      und gibt jeden Fehler mit seiner Zeile aus; Code 1, wenn sie ungültig ist\n"
    "\n"
    "Meldungen des Programms erscheinen zeilenweise auf stderr (\"Fehler:\", \"Warnung:\",\n"
    "\"Information:\", \"Frage:\"); Fragen werden mit ihrer Standardantwort beantwortet.\n";

void Print(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

QJsonObject ConfigurationJson(const TOVMain &main, bool ok)
{
    const TSettings &s = main.Settings;
    QJsonObject folders{{"Rawdatapath", s.Rawdatapath},
                        {"Importpath", s.Importpath},
                        {"Exportpath", s.Exportpath},
                        {"DSpath", s.DSpath},
                        {"Picturepath", s.Picturepath}};
    QJsonObject eps{{"PostScriptPath", s.PostScriptPath},
                    {"GhostScriptPath", s.GhostScriptPath},
                    {"PostScriptPrinterName", s.PostScriptPrinterName},
                    {"OutputPath", s.OutputPath},
                    {"PDFPath", s.PDFPath},
                    {"EPS_TOP", s.EPS_TOP},
                    {"EPS_LEFT", s.EPS_LEFT},
                    {"EPS_SCALE1", s.EPS_SCALE1},
                    {"EPS_SCALE2", s.EPS_SCALE2},
                    {"PDFOUT", s.PDFOUT},
                    {"GhostscriptTimeout", s.GhostscriptTimeout},
                    {"EpsMaxSize", s.EpsMaxSize}};
    // Each key in the kind it is read as; a key the reading did not reach
    // shows its initial value ("" or 0).
    QJsonObject report;
    for (const TSettingKey &key : ReportSettingKeys()) {
        switch (key.Kind) {
        case TSettingKind::Text: report[key.Key] = s.Text(key.Key); break;
        case TSettingKind::IntegerAsText:
        case TSettingKind::IntegerAsInteger: report[key.Key] = s.Integer(key.Key); break;
        case TSettingKind::Real: report[key.Key] = s.Real(key.Key); break;
        }
    }
    for (const QString &key : AllReportSettingKeys())
        if (!report.contains(key))
            report[key] = s.Real(key); // the legend corrections
    QJsonObject colors;
    for (const TColorKey &color : ColorKeys()) {
        if (color.ValueNo == 2)
            continue;
        if (IsTwoColorKey(color.Key))
            colors[color.Key] = QJsonArray{ColorName(s.Color(color.Key)), ColorName(s.SecondColor(color.Key))};
        else
            colors[color.Key] = ColorName(s.Color(color.Key));
    }
    QJsonArray priorities;
    for (const TPictoPrio &p : main.SymbolPriorities)
        priorities.append(QJsonObject{{"Letter", QString(p.Letter)}, {"Priority", p.Priority}});
    QJsonArray types;
    for (const TTrainType &t : main.TrainTypes)
        types.append(QJsonObject{{"Index", t.Index},
                                 {"Name", t.Name},
                                 {"LongName", t.LongName},
                                 {"LongWidth", t.LongWidth},
                                 {"ShortWidth", t.ShortWidth},
                                 {"ShortSplitter", t.ShortSplitter},
                                 {"LongSplitter", t.LongSplitter}});
    return QJsonObject{{"ok", ok},
                       {"file", main.IniFile().FileName()},
                       {"version", main.Version},
                       {"MaxTrainsPerPrint", s.MaxTrainsPerPrint},
                       {"folders", folders},
                       {"EPS", eps},
                       {"REPORTSETTINGS", report},
                       {"colors", colors},
                       {"SymbolPriorities", priorities},
                       {"TrainTypes", types},
                       {"adjusted", QJsonArray::fromStringList(s.Adjustments)}};
}

QString SummaryText(const TOVMain &main, bool ok)
{
    const TSettings &s = main.Settings;
    QString text;
    text += QStringLiteral("Tavolex %1\n").arg(main.Version);
    text += QStringLiteral("Konfiguration: %1 (%2)\n")
                .arg(QFileInfo(main.IniFile().FileName()).fileName(),
                     ok ? QStringLiteral("vollständig gelesen") : QStringLiteral("fehlerhaft"));
    text += QStringLiteral("Rohdaten: %1\nImport: %2\nExport: %3\n").arg(s.Rawdatapath, s.Importpath, s.Exportpath);
    text += QStringLiteral("Berichtswerte: %1, Farben: %2, Symbolprioritäten: %3, Zuggattungen: %4\n")
                .arg(s.Reals.size() + s.Texts.size() + s.Integers.size())
                .arg(s.Colors.size() + s.SecondColors.size())
                .arg(main.SymbolPriorities.size())
                .arg(main.TrainTypes.size());
    for (const QString &line : s.Adjustments)
        text += line + QLatin1Char('\n');
    return text;
}

} // namespace

int RunCli(const QStringList &arguments)
{
    QStringList args = arguments.mid(1);
    QString configPath;
    if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        std::fputs(Usage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    if (!TakeOption(args, QStringLiteral("--config"), &configPath)) {
        std::fputs(Usage, stderr);
        return 2;
    }
    // A configuration named on the command line is named in its messages.
    const bool givenConfig = !configPath.isEmpty();
    if (!givenConfig)
        configPath = TOVMain::DefaultIniPath();
    else if (!QFileInfo::exists(configPath)) {
        std::fprintf(stderr, "Konfigurationsdatei nicht gefunden: %s\n", configPath.toUtf8().constData());
        return 1;
    }

    SetOVMain(std::make_unique<TOVMain>(configPath));
    TOVMain &main = OVMain();
    TStartup startup(main);
    const TStartup::TResult started = startup.Start();
    if (started == TStartup::TResult::Abort)
        return 1;
    // The program runs on with the defaults, but a batch must not take that
    // for success.
    if (main.IniFile().Status() != TIniFile::TStatus::Ok) {
        std::fprintf(stderr, "Konfigurationsdatei nicht lesbar: %s\n", configPath.toUtf8().constData());
        return 1;
    }
    const bool configOk = started == TStartup::TResult::Ok;

    const QString command = args.value(0);
    if (command == QLatin1String("config")) {
        const QStringList rest = args.mid(1);
        if (!rest.isEmpty() && rest != QStringList{QStringLiteral("--summary")}) {
            std::fputs(Usage, stderr);
            return 2;
        }
        if (!rest.isEmpty())
            Print(SummaryText(main, configOk).toUtf8());
        else
            Print(QJsonDocument(ConfigurationJson(main, configOk)).toJson(QJsonDocument::Indented));
        return 0;
    }
    if (command == QLatin1String("dump"))
        return RunDumpCommand(main, args.mid(1));
    if (command == QLatin1String("cells"))
        return RunCellsCommand(main, startup, args.mid(1));
    if (command == QLatin1String("print"))
        return RunPrintCommand(main, args.mid(1));
    if (command == QLatin1String("convert"))
        return RunConvertCommand(main, startup, args.mid(1));
    if (command == QLatin1String("showcase"))
        return RunShowcaseCommand(main, args.mid(1));
    if (command == QLatin1String("validate"))
        return RunValidateCommand(args.mid(1));
    std::fprintf(stderr, "Unbekannter Befehl: %s\n\n%s", command.toUtf8().constData(), Usage);
    return 2;
}
