#include "xmldata.h"

#include "legacytrainnumbers.h"

#include "model/cleantext.h"
#include "model/dataset.h"
#include "model/dialogs.h"
#include "model/digits.h"
#include "model/ovmain.h"
#include "model/runtimefiles.h"
#include "model/textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <optional>

namespace {

// A value of the file that the model cannot take; the whole file is refused.
struct TReadFailure {
    QString Text;
};

const QString NewerFileMessage =
    QStringLiteral("Die Datei benötigt eine aktuellere TAVO-Version um bearbeitet werden zu können !");
const QString LoadFailedMessage = QStringLiteral("Laden der XML-Daten fehlgeschlagen !");
const QString CreateFailedMessage = QStringLiteral("Anlegen der XML-Daten fehlgeschlagen !");
const QString SaveFailedMessage = QStringLiteral("Speichern der XML-Daten fehlgeschlagen !");
const QString LegacyThreshold = QStringLiteral("1.3.4.2");

const xmlChar *X(const char *text)
{
    return reinterpret_cast<const xmlChar *>(text);
}

bool IsElement(xmlNodePtr node, const char *name)
{
    return node && node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, X(name)) == 0;
}

// The first child element with exactly this name.
xmlNodePtr Child(xmlNodePtr parent, const char *name)
{
    for (xmlNodePtr child = parent ? parent->children : nullptr; child; child = child->next)
        if (IsElement(child, name))
            return child;
    return nullptr;
}

long Line(xmlNodePtr node)
{
    return node ? xmlGetLineNo(node) : 0;
}

// A value counts as present when its element has content.
bool Present(xmlNodePtr node)
{
    return node && node->children;
}

QString Content(xmlNodePtr node)
{
    xmlChar *content = xmlNodeGetContent(node);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(content));
    xmlFree(content);
    return text;
}

QString Text(xmlNodePtr parent, const char *name, const QString &absent = QString())
{
    xmlNodePtr node = Child(parent, name);
    return Present(node) ? Content(node) : absent;
}

[[noreturn]] void Refuse(xmlNodePtr node, const QString &what)
{
    throw TReadFailure{QStringLiteral("Zeile %1: %2").arg(Line(node)).arg(what)};
}

int Integer(xmlNodePtr parent, const char *name, int absent)
{
    xmlNodePtr node = Child(parent, name);
    if (!Present(node))
        return absent;
    const QString text = Content(node).trimmed();
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        Refuse(node, QStringLiteral("%1 \"%2\" ist keine ganze Zahl.").arg(QLatin1String(name), text));
    return value;
}

double Real(xmlNodePtr parent, const char *name)
{
    xmlNodePtr node = Child(parent, name);
    if (!Present(node))
        return 0;
    const QString text = Content(node).trimmed();
    double value = 0;
    if (!TOVXML_Data::ParseReal(text, &value))
        Refuse(node, QStringLiteral("%1 \"%2\" ist keine Zahl mit Dezimalkomma.").arg(QLatin1String(name), text));
    return value;
}

bool Boolean(xmlNodePtr parent, const char *name)
{
    xmlNodePtr node = Child(parent, name);
    if (!Present(node))
        return false;
    const QString text = Content(node).trimmed();
    bool value = false;
    if (!TOVXML_Data::ParseBoolean(text, &value))
        Refuse(node, QStringLiteral("%1 \"%2\" ist kein Wahrheitswert.").arg(QLatin1String(name), text));
    return value;
}

// Characters XML 1.0 cannot carry, not even as references; a file holding
// them could not be read again.
QString XmlSafe(const QString &text)
{
    QString safe;
    safe.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
            continue;
        if (u == 0xFFFE || u == 0xFFFF)
            continue;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            safe += c;
            safe += text[++i];
            continue;
        }
        if (c.isSurrogate())
            continue;
        safe += c;
    }
    return safe;
}

xmlNodePtr AddValue(xmlNodePtr parent, const char *name, const QString &text)
{
    if (text.isEmpty())
        return xmlNewChild(parent, nullptr, X(name), nullptr);
    const QByteArray utf8 = XmlSafe(text).toUtf8();
    return xmlNewTextChild(parent, nullptr, X(name), X(utf8.constData()));
}

xmlNodePtr AddElement(xmlNodePtr parent, const char *name)
{
    return xmlNewChild(parent, nullptr, X(name), nullptr);
}

QString Number(int value)
{
    return QString::number(value);
}

// Four version parts as digit strings; none when the text is not of the form
// digits, one separator, digits, one separator, digits, one separator, digits.
std::optional<QStringList> VersionParts(const QString &version)
{
    QString text = version.trimmed();
    QStringList parts;
    for (int n = 0; n < 3; ++n) {
        int i = 0;
        while (i < text.size() && IsDecimalDigit(text[i]))
            ++i;
        if (i == 0 || i >= text.size())
            return std::nullopt;
        parts.append(text.left(i));
        text.remove(0, i + 1);
    }
    if (text.isEmpty() || DecimalDigits(text) != text)
        return std::nullopt;
    parts.append(text);
    return parts;
}

// Compares two digit strings of any length as numbers.
int CompareNumber(QString a, QString b)
{
    while (a.size() > 1 && a.startsWith(QLatin1Char('0')))
        a.remove(0, 1);
    while (b.size() > 1 && b.startsWith(QLatin1Char('0')))
        b.remove(0, 1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// Part by part, so no version overflows: negative when a < b.
int CompareVersionParts(const QStringList &a, const QStringList &b)
{
    for (int i = 0; i < 4; ++i)
        if (const int c = CompareNumber(a[i], b[i]))
            return c;
    return 0;
}

void SetWidthByIndex(TOVWaggon &waggon, const TSettings &settings)
{
    const bool variant = waggon.DiffWidthIndex != 0;
    if (waggon.Length == 1)
        waggon.ShortWidth = settings.Real(variant ? QStringLiteral("SIZE_Wagon_Short_WIDTH_1")
                                                  : QStringLiteral("SIZE_Wagon_Short_WIDTH"));
    else
        waggon.LongWidth = settings.Real(variant ? QStringLiteral("SIZE_Wagon_Long_WIDTH_1")
                                                 : QStringLiteral("SIZE_Wagon_Long_WIDTH"));
}

class TReader {
public:
    TReader(TOVMain &main, bool legacy, bool *widthIndexMissing)
        : Main(main), Legacy(legacy), WidthIndexMissing(widthIndexMissing)
    {
    }

    std::unique_ptr<TOVWaggon> ReadWaggon(xmlNodePtr w)
    {
        auto waggon = std::make_unique<TOVWaggon>();
        xmlNodePtr isWaggon = Child(w, "IsWaggon");
        waggon->IsWaggon = Present(isWaggon) && Content(isWaggon) != QLatin1String("false");
        waggon->No = Text(w, "No");
        waggon->Type = Text(w, "Type");
        waggon->Symbols = Text(w, "Symbols");
        waggon->SymbolsRegio = Text(w, "SymbolsRegio");
        waggon->DiffDest = Text(w, "DiffDest");
        waggon->Length = Integer(w, "Length", 0);
        waggon->GridCol = Integer(w, "GridCol", 0);
        waggon->GridRow = Integer(w, "GridRow", 0);

        xmlNodePtr limit = Child(w, "TrainLimit");
        if (!limit)
            Refuse(w, QStringLiteral("WAGGON ohne TrainLimit."));
        for (const char *name : {"From", "AndOr", "To", "Placeholder", "UseLimitation"})
            if (!Child(limit, name))
                Refuse(limit, QStringLiteral("TrainLimit ohne %1.").arg(QLatin1String(name)));
        if (Present(Child(limit, "From")))
            waggon->SetFrom(Text(limit, "From"));
        if (Present(Child(limit, "AndOr")))
            waggon->SetAndOr(Text(limit, "AndOr"));
        if (Present(Child(limit, "To")))
            waggon->SetTo(Text(limit, "To"));
        if (Present(Child(limit, "Placeholder")))
            waggon->SetPlaceholder(Text(limit, "Placeholder"));
        if (Present(Child(limit, "UseLimitation")))
            waggon->UseLimitation = Boolean(limit, "UseLimitation");

        waggon->WaggonAlign = Integer(w, "WaggonAlign", waggon->WaggonAlign);
        if (Present(Child(w, "DiffWidthIndex"))) {
            waggon->DiffWidthIndex = Integer(w, "DiffWidthIndex", -1);
        } else {
            waggon->DiffWidthIndex = -1;
            *WidthIndexMissing = true;
        }
        if (waggon->DiffWidthIndex != -1)
            SetWidthByIndex(*waggon, Main.Settings);
        return waggon;
    }

    std::unique_ptr<TOVTrain> ReadTrain(xmlNodePtr t, TOwnedList<TOVWaggon> waggons)
    {
        TOVTrain::TStored s;
        s.Time = Text(t, "Time");
        if (s.Time.trimmed() == QLatin1String("99.99"))
            s.Time.clear();
        s.Name = Text(t, "Name");
        s.Anno = Text(t, "Anno");
        s.AnnoRawData = Text(t, "AnnoRawData");
        s.Dest = Text(t, "Dest");
        s.DestVia = SplitLines(Text(t, "DestVia"));
        s.TrainBeginIndex = Integer(t, "TrainBeginIndex", -1);
        s.TrainTypeIndex = Integer(t, "TrainTypeIndex", -1);
        s.TrainAlignment = Integer(t, "TrainAlignment", -1);
        s.SecondDestination = Boolean(t, "SecondDestination");
        s.ThirdFourthDestination = Boolean(t, "ThirdFourthDestination");
        const int gridRow = Integer(t, "GridRow", 0);

        TTrainNumbers numbers{Text(t, "Type"),  Text(t, "No"),  Text(t, "LH"),    Text(t, "Type2"), Text(t, "No2"),
                              Text(t, "Type3"), Text(t, "No3"), Text(t, "Type4"), Text(t, "No4")};
        if (Legacy)
            ConvertLegacyTrainNumbers(numbers);
        s.Type = numbers.Type;
        s.No = numbers.No;
        s.LH = numbers.LH;
        s.Type2 = numbers.Type2;
        s.No2 = numbers.No2;
        s.Type3 = numbers.Type3;
        s.No3 = numbers.No3;
        s.Type4 = numbers.Type4;
        s.No4 = numbers.No4;

        // The widths follow the converted type: "TGV 9580" of an old file
        // draws with the widths of TGV.
        auto train = std::make_unique<TOVTrain>(s, std::move(waggons), Main.WidthsForType(s.Type));
        train->GridRow = gridRow;

        // Every object without a width variant gets the one of its train's
        // type, whether the file lacked the index or held -1.
        for (TOVWaggon *waggon : train->Waggons) {
            if (waggon->DiffWidthIndex != -1)
                continue;
            waggon->DiffWidthIndex = train->Type == QLatin1String("TGV") ? 1 : 0;
            SetWidthByIndex(*waggon, Main.Settings);
        }
        return train;
    }

    std::unique_ptr<TOVTrack> ReadTrack(xmlNodePtr e)
    {
        TOwnedList<TOVTrain> trains;
        for (xmlNodePtr t = e->children; t; t = t->next) {
            if (!IsElement(t, "TRAIN"))
                continue;
            TOwnedList<TOVWaggon> waggons;
            for (xmlNodePtr w = t->children; w; w = w->next)
                if (IsElement(w, "WAGGON"))
                    waggons.Append(ReadWaggon(w));
            trains.Append(ReadTrain(t, std::move(waggons)));
        }
        auto track = std::make_unique<TOVTrack>(Text(e, "Row1"), Text(e, "Reference"), std::move(trains),
                                                Text(e, "Annotation"), Text(e, "No"), Text(e, "Row2"));
        track->Standort = Text(e, "Standort");
        return track;
    }

    std::unique_ptr<TOVShowCase> ReadShowcase(xmlNodePtr e)
    {
        auto record = std::make_unique<TOVShowCase>();
        record->StationName = Text(e, "StationName");
        record->OrderRangeFrom = Text(e, "OrderRangeFrom");
        record->OrderRangeTo = Text(e, "OrderRangeTo");
        record->Specimens = Integer(e, "Specimens", 0);
        record->ShowCaseCount = Integer(e, "ShowCaseCount", 0);
        record->PaperFormat_Height = Real(e, "PaperFormat_Height");
        record->PaperFormat_Width = Real(e, "PaperFormat_Width");
        record->VisiblePaperFormat_Height = Real(e, "VisiblePaperFormat_Height");
        record->VisiblePaperFormat_Width = Real(e, "VisiblePaperFormat_Width");
        xmlNodePtr occasion = Child(e, "OrderOccasion");
        record->OrderOccasion = occasion ? Text(e, "OrderOccasion", QStringLiteral("Fahrplanwechsel")) : QString();
        for (xmlNodePtr row = e->children; row; row = row->next)
            if (IsElement(row, "ShowcaseRows"))
                record->AddRow(ReadShowcaseRow(row));
        return record;
    }

    static TOVShowCaseRows ReadShowcaseRow(xmlNodePtr e)
    {
        TOVShowCaseRows row;
        row.Gleis = Text(e, "Gleis");
        row.PaperFormat_Height = Real(e, "PaperFormat_Height");
        row.PaperFormat_Width = Real(e, "PaperFormat_Width");
        row.ShownPaperFormat_Height = Real(e, "ShownPaperFormat_Height");
        row.ShownPaperFormat_Width = Real(e, "ShownPaperFormat_Width");
        row.ShowCaseType = Integer(e, "ShowCaseType", 0);
        row.CountKantorix = Integer(e, "CountKantorix", 0);
        row.Material = Child(e, "Material") ? Text(e, "Material", QStringLiteral("BLF")) : QString();
        row.Order = Present(Child(e, "Order")) && Text(e, "Order") != QLatin1String("0");
        row.CompleteTrack = Text(e, "CompleteTrack").trimmed() == QLatin1String("1");
        row.Language = Child(e, "Language") ? Text(e, "Language", QStringLiteral("DE")) : QString();
        return row;
    }

private:
    TOVMain &Main;
    bool Legacy;
    bool *WidthIndexMissing;
};

} // namespace

const QString TOVXML_Data::SchemaFileName = QStringLiteral("tavoform.xsd");

TOVXML_Data::TOVXML_Data(TOVMain &main, const QString &path, const QString &folder)
    : Folder(folder), FileName(path), Main(main)
{
}

QString TOVXML_Data::FormatReal(double value)
{
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

bool TOVXML_Data::ParseReal(const QString &text, double *value)
{
    if (text.contains(QLatin1Char('.')))
        return false;
    QString c = text.trimmed();
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = c.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool TOVXML_Data::ParseBoolean(const QString &text, bool *value)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("-1") || t == QLatin1String("1")
        || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        *value = true;
    else if (t == QLatin1String("0") || t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        *value = false;
    else
        return false;
    return true;
}

bool TOVXML_Data::Failed(const QString &title)
{
    Dialogs().Error(QStringList{title} + Errors);
    Tracks.Clear();
    ShowCase.reset();
    return false;
}

bool TOVXML_Data::Read(const QString &schemaPath)
{
    SaveMode = false;
    Tracks.Clear();
    ShowCase.reset();
    const QString schema = schemaPath.isEmpty() ? ProgramSchemaPath() : schemaPath;
    if (schemaPath.isEmpty())
        if (const QString note = SchemaBesideNote(Folder); !note.isEmpty())
            Dialogs().Warning({note});
    if (!LoadFile(FileName, schema))
        return Failed(LoadFailedMessage);
    return ReadData();
}

bool TOVXML_Data::ReadBytes(const QByteArray &bytes, const QString &schemaPath)
{
    SaveMode = false;
    Tracks.Clear();
    ShowCase.reset();
    if (!LoadBytes(bytes, FileName, schemaPath))
        return Failed(LoadFailedMessage);
    return ReadData();
}

bool TOVXML_Data::ReadData()
{
    WidthIndexMissing = false;
    if (Main.Version.isEmpty())
        Main.GetVersion();
    try {
        xmlNodePtr root = xmlDocGetRootElement(Doc);
        if (!IsElement(root, "Header"))
            Refuse(root, QStringLiteral("Das Wurzelelement ist nicht Header."));
        // The block is taken by its name: white space or comments after it
        // must not cost the tracks.
        xmlNodePtr block = Child(root, "STRUCTUREDATEN_0");
        bool legacy = false;
        if (xmlNodePtr version = Child(block, "Version"); Present(version)) {
            const QString fileVersion = Content(version);
            if (!fileVersion.trimmed().isEmpty()) {
                const auto file = VersionParts(fileVersion);
                const auto program = VersionParts(Main.Version);
                // A version of the wrong form gets the version routines'
                // message and counts as newer.
                if (!file || !program) {
                    Main.CompareWithVersion(fileVersion);
                    Errors.clear();
                    Dialogs().Error({NewerFileMessage});
                    return false;
                }
                if (CompareVersionParts(*program, *file) < 0) {
                    Dialogs().Error({NewerFileMessage});
                    return false;
                }
                const auto threshold = VersionParts(LegacyThreshold);
                legacy = CompareVersionParts(*file, *threshold) < 0;
            }
        }
        int trackCount = 0;
        for (xmlNodePtr e = block ? block->children : nullptr; e; e = e->next)
            if (IsElement(e, "TRACK") && ++trackCount > MaxTracks)
                Refuse(e, QStringLiteral("Die Datei enthält mehr als %1 Gleise.").arg(MaxTracks));
        TReader reader(Main, legacy, &WidthIndexMissing);
        for (xmlNodePtr e = block ? block->children : nullptr; e; e = e->next) {
            if (IsElement(e, "TRACK"))
                Tracks.Append(reader.ReadTrack(e));
            else if (IsElement(e, "Showcase"))
                ShowCase = reader.ReadShowcase(e);
        }
        QList<TOVTrack *> tracks;
        for (TOVTrack *track : Tracks)
            tracks.append(track);
        CleanReadData(tracks, ShowCase.get());
        return true;
    } catch (const TReadFailure &failure) {
        Errors = QStringList{failure.Text};
        return Failed(LoadFailedMessage);
    } catch (const std::exception &) {
        Errors.clear();
        return Failed(LoadFailedMessage);
    }
}

bool TOVXML_Data::Write(TOVDataSet &dataSet)
{
    SaveMode = true;
    if (!CreateFile()) {
        Dialogs().Error(QStringList{CreateFailedMessage} + Errors);
        return false;
    }
    if (dataSet.Tracks().Count() - (dataSet.TrainStore() ? 1 : 0) > MaxTracks) {
        Dialogs().Error({SaveFailedMessage, QStringLiteral("Der Datensatz hat mehr als %1 Gleise.").arg(MaxTracks)});
        return false;
    }
    if (!WriteData(dataSet, false)) {
        Dialogs().Error({SaveFailedMessage});
        return false;
    }
    const bool existed = QFileInfo(FileName).isFile();
    if (!SaveFile(Folder, FileName)) {
        QStringList lines{TargetUnwritable ? CreateFailedMessage : SaveFailedMessage};
        lines += Errors;
        if (existed)
            lines.append(QStringLiteral("Die bisherige Datei ist unverändert erhalten."));
        Dialogs().Error(lines);
        return false;
    }
    return true;
}

bool TOVXML_Data::WriteCopy(const TOVDataSet &dataSet)
{
    SaveMode = true;
    return CreateFile() && dataSet.Tracks().Count() - (dataSet.TrainStore() ? 1 : 0) <= MaxTracks
        && WriteData(dataSet, true) && SaveFile(Folder, FileName);
}

bool TOVXML_Data::WriteData(const TOVDataSet &dataSet, bool keepModel)
{
    try {
        xmlNodePtr block = StructureBlock(0);
        if (!block)
            return false;
        if (Main.Version.isEmpty())
            Main.GetVersion();
        AddValue(block, "Version", Main.Version.trimmed());
        for (TOVTrack *track : dataSet.Tracks()) {
            if (track->No == TOVDataSet::TrainStoreName)
                continue;
            xmlNodePtr e = AddElement(block, "TRACK");
            AddValue(e, "Row1", track->Row1);
            AddValue(e, "Row2", track->Row2);
            AddValue(e, "No", track->No);
            AddValue(e, "Annotation", track->Annotation);
            AddValue(e, "Reference", track->Reference);
            // Optional: files without a location stay as they were.
            if (!track->Standort.trimmed().isEmpty())
                AddValue(e, "Standort", track->Standort.trimmed());
            for (TOVTrain *train : track->Trains) {
                const QString time =
                    train->Time.trimmed().isEmpty() ? QStringLiteral("99.99") : train->Time.trimmed();
                if (!keepModel && train->Time.trimmed().isEmpty())
                    train->Time = time;
                QString destVia;
                for (const QString &line : std::as_const(train->DestVia))
                    destVia += line + QLatin1String("\r\n");
                xmlNodePtr t = AddElement(e, "TRAIN");
                AddValue(t, "Time", time);
                AddValue(t, "Type", train->Type);
                AddValue(t, "No", train->No);
                AddValue(t, "Name", train->Name);
                AddValue(t, "Anno", train->Anno);
                AddValue(t, "AnnoRawData", train->AnnoRawData);
                AddValue(t, "Dest", train->Dest);
                AddValue(t, "DestVia", destVia);
                AddValue(t, "GridRow", Number(train->GridRow));
                AddValue(t, "TrainBeginIndex", Number(train->TrainBeginIndex));
                AddValue(t, "LH", train->LH);
                AddValue(t, "SecondDestination", train->SecondDestination ? QStringLiteral("-1") : QStringLiteral("0"));
                AddValue(t, "ThirdFourthDestination",
                         train->ThirdFourthDestination ? QStringLiteral("-1") : QStringLiteral("0"));
                AddValue(t, "TrainTypeIndex", Number(train->TrainTypeIndex));
                AddValue(t, "Type2", train->Type2);
                AddValue(t, "No2", train->No2);
                AddValue(t, "Type3", train->Type3);
                AddValue(t, "No3", train->No3);
                AddValue(t, "Type4", train->Type4);
                AddValue(t, "No4", train->No4);
                AddValue(t, "TrainAlignment", Number(train->TrainAlignment));
                for (const TOVWaggon *waggon : train->Waggons) {
                    xmlNodePtr w = AddElement(t, "WAGGON");
                    AddValue(w, "IsWaggon", waggon->IsWaggon ? QStringLiteral("true") : QStringLiteral("false"));
                    AddValue(w, "No", waggon->No);
                    AddValue(w, "Type", waggon->Type);
                    AddValue(w, "Length", Number(waggon->Length));
                    AddValue(w, "Symbols", waggon->Symbols);
                    AddValue(w, "SymbolsRegio", waggon->SymbolsRegio);
                    AddValue(w, "DiffDest", waggon->DiffDest);
                    AddValue(w, "GridCol", Number(waggon->GridCol));
                    AddValue(w, "GridRow", Number(waggon->GridRow));
                    xmlNodePtr limit = AddElement(w, "TrainLimit");
                    AddValue(limit, "From", waggon->FromName());
                    AddValue(limit, "AndOr", waggon->AndOr);
                    AddValue(limit, "To", waggon->ToName());
                    AddValue(limit, "Placeholder", waggon->Placeholder);
                    AddValue(limit, "UseLimitation",
                             waggon->UseLimitation ? QStringLiteral("true") : QStringLiteral("false"));
                    AddValue(w, "WaggonAlign", Number(waggon->WaggonAlign));
                    AddValue(w, "DiffWidthIndex", Number(waggon->DiffWidthIndex));
                }
            }
        }
        if (const TOVShowCase *record = dataSet.ShowCase.get()) {
            xmlNodePtr sc = AddElement(block, "Showcase");
            AddValue(sc, "OrderRangeFrom", record->OrderRangeFrom);
            AddValue(sc, "OrderRangeTo", record->OrderRangeTo);
            AddValue(sc, "StationName",
                     record->StationName.isEmpty() ? QStringLiteral("Bahnhofsname") : record->StationName);
            AddValue(sc, "OrderOccasion",
                     record->OrderOccasion.isEmpty() ? QStringLiteral("Fahrplanwechsel") : record->OrderOccasion);
            for (const TOVShowCaseRows *r0 : record->Rows) {
                const TOVShowCaseRows &row = *r0;
                xmlNodePtr r = AddElement(sc, "ShowcaseRows");
                AddValue(r, "Gleis", row.Gleis);
                AddValue(r, "PaperFormat_Height", FormatReal(row.PaperFormat_Height));
                AddValue(r, "PaperFormat_Width", FormatReal(row.PaperFormat_Width));
                AddValue(r, "ShownPaperFormat_Height", FormatReal(row.ShownPaperFormat_Height));
                AddValue(r, "ShownPaperFormat_Width", FormatReal(row.ShownPaperFormat_Width));
                AddValue(r, "ShowCaseType", Number(row.ShowCaseType));
                AddValue(r, "CountKantorix", Number(row.CountKantorix));
                AddValue(r, "Material", row.Material.isEmpty() ? QStringLiteral("BLF") : row.Material);
                AddValue(r, "Order", row.Order ? QStringLiteral("1") : QStringLiteral("0"));
                AddValue(r, "CompleteTrack", row.CompleteTrack ? QStringLiteral("1") : QStringLiteral("0"));
                AddValue(r, "Language", row.Language.isEmpty() ? QStringLiteral("DE") : row.Language);
            }
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

TDataFileKind DataFileKind(const QString &path)
{
    if (!QFileInfo::exists(path))
        return TDataFileKind::Missing;
    // What cannot be read is left to the raw import, which reports it.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return TDataFileKind::RawExport;
    QByteArray head = file.read(4096);
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    return head.trimmed().startsWith('<') ? TDataFileKind::Transfer : TDataFileKind::RawExport;
}

bool LoadDataSetFile(TOVMain &main, const QString &path)
{
    switch (DataFileKind(path)) {
    case TDataFileKind::Missing: return false;
    case TDataFileKind::RawExport:
        main.DataSet.NewTrackList();
        main.DataSet.ShowCase.reset();
        return main.LoadRawData(path);
    case TDataFileKind::Transfer: break;
    }
    const QFileInfo file(path);
    TOVXML_Data reader(main, file.absoluteFilePath(), file.absolutePath());
    if (!reader.Read())
        return false;
    main.DataSet.NewTrackList();
    main.DataSet.SetTrackList(std::move(reader.Tracks));
    main.DataSet.ShowCase = std::move(reader.ShowCase);
    return true;
}
