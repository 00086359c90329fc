/*
 * Reads and writes the transfer file's XML form of the data set. Reading gets parser events from
 * StreamFile or StreamBytes and passes them to TModelBuilder. The builder keeps one frame per open
 * element, collects the first value of each known name into reused TRecord objects, and builds
 * waggons, trains, tracks and the showcase as their end tags arrive, passing each finished object
 * up to its parent. ReadStream then checks the root, the version, the track count and the first
 * refusal, in that order; only when all pass does it move the result into Tracks and ShowCase and
 * run CleanReadData. Writing builds a libxml2 tree under StructureBlock(0) with AddValue, then
 * hands it to SaveFile.
 */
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

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// A value of the file that the model cannot take; the whole file is refused.
struct TReadFailure {
    // The message Refuse builds, "Zeile <line>: <what>", which ReadStream shows as the error box's
    // second line.
    QString Text;
};

const QString NewerFileMessage =
    QStringLiteral("Die Datei benötigt eine aktuellere TAVO-Version um bearbeitet werden zu können !");
const QString LoadFailedMessage = QStringLiteral("Laden der XML-Daten fehlgeschlagen !");
const QString CreateFailedMessage = QStringLiteral("Anlegen der XML-Daten fehlgeschlagen !");
const QString SaveFailedMessage = QStringLiteral("Speichern der XML-Daten fehlgeschlagen !");
// A file whose version compares below this one is read as legacy, and its train numbers are
// converted by ConvertLegacyTrainNumbers.
const QString LegacyThreshold = QStringLiteral("1.3.4.2");

const xmlChar *X(const char *text)
{
    // Only reinterprets the pointer for libxml2's unsigned character type; the bytes are not
    // converted or copied.
    return reinterpret_cast<const xmlChar *>(text);
}

// The text as UTF-8 without the characters XML 1.0 cannot carry, not even
// as references (a file holding them could not be read again). Written into
// `out`, which one save reuses from value to value: a station-year file has
// a million values.
const char *XmlSafeUtf8(const QString &text, std::string &out)
{
    // Clearing first matters because the buffer is shared across calls; otherwise the previous
    // value's bytes would be prefixed.
    out.clear();
    const qsizetype size = text.size();
    const auto *units = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = units[i];
        // In the ASCII range, control characters other than tab, line feed and carriage return are
        // dropped; for example, a U+0007 in a name simply vanishes from the file.
        if (u < 0x80) {
            if (u >= 0x20 || u == 0x09 || u == 0x0A || u == 0x0D)
                out += static_cast<char>(u);
        } else if (u < 0x800) {
            // Two-byte form: for example, ü (U+00FC) gives 0xC0|3 = 0xC3 and 0x80|0x3C = 0xBC.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            // A well-formed surrogate pair becomes one four-byte sequence, and the index moves
            // past the low half so it is not seen again.
            const char32_t c = QChar::surrogateToUcs4(u, units[++i]);
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (!QChar::isSurrogate(u) && u != 0xFFFE && u != 0xFFFF) {
            // Reached only for units that are not surrogates and not U+FFFE or U+FFFF, so lone
            // surrogates and those two are dropped; the rest take three bytes.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    // The pointer stays valid only until the next call that reuses the same `out`.
    return out.c_str();
}

xmlNodePtr AddValue(xmlNodePtr parent, const char *name, const QString &text)
{
    // An empty text gives an element with no child node; a reader sees it as existing but not
    // Present, so the field reads as its absent default.
    if (text.isEmpty())
        return xmlNewChild(parent, nullptr, X(name), nullptr);
    // One buffer per thread, reused for every value; xmlNewTextChild escapes markup characters in
    // the text it is given.
    thread_local std::string utf8;
    return xmlNewTextChild(parent, nullptr, X(name), X(XmlSafeUtf8(text, utf8)));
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
        // i == 0 refuses an empty part such as "1..3.4"; i reaching the end means the separator
        // and the rest are missing.
        if (i == 0 || i >= text.size())
            return std::nullopt;
        parts.append(text.left(i));
        text.remove(0, i + 1);
    }
    // The fourth part must be the whole remainder, so a trailing separator or a fifth part refuses
    // the text.
    if (text.isEmpty() || DecimalDigits(text) != text)
        return std::nullopt;
    parts.append(text);
    return parts;
}

// Compares two digit strings of any length as numbers.
int CompareNumber(QString a, QString b)
{
    // Leading zeros are stripped but one digit always remains, so "000" becomes "0" and still
    // compares equal to "0".
    while (a.size() > 1 && a.startsWith(QLatin1Char('0')))
        a.remove(0, 1);
    while (b.size() > 1 && b.startsWith(QLatin1Char('0')))
        b.remove(0, 1);
    // After stripping, the longer digit string is the larger number: "010" against "9" compares
    // "10" with "9" and returns 1. Equal lengths compare lexically, which matches numeric order
    // for digits.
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
    // Length 1 sets only the short width and any other length only the long width; a nonzero
    // DiffWidthIndex picks the "_1" setting.
    if (waggon.Length == 1)
        waggon.ShortWidth = settings.Real(variant ? QStringLiteral("SIZE_Wagon_Short_WIDTH_1")
                                                  : QStringLiteral("SIZE_Wagon_Short_WIDTH"));
    else
        waggon.LongWidth = settings.Real(variant ? QStringLiteral("SIZE_Wagon_Long_WIDTH_1")
                                                 : QStringLiteral("SIZE_Wagon_Long_WIDTH"));
}

// The values the model reads, by the name of their element. Elements of
// other names are skipped with everything inside them.
enum TField : int {
    // Must stay in the same order as FieldNames, since an enumerator's value is the index of its
    // name. A new field goes in at its sorted place in both lists.
    FAndOr, FAnno, FAnnoRawData, FAnnotation, FCompleteTrack, FCountKantorix, FDest, FDestVia, FDiffDest,
    FDiffWidthIndex, FFrom, FGleis, FGridCol, FGridRow, FIsWaggon, FLH, FLanguage, FLength, FMaterial, FName, FNo,
    FNo2, FNo3, FNo4, FOrder, FOrderOccasion, FOrderRangeFrom, FOrderRangeTo, FPaperFormat_Height,
    FPaperFormat_Width, FPlaceholder, FReference, FRow1, FRow2, FSecondDestination, FShowCaseCount, FShowCaseType,
    FShownPaperFormat_Height, FShownPaperFormat_Width, FSpecimens, FStandort, FStationName, FSymbols,
    FSymbolsRegio, FThirdFourthDestination, FTime, FTo, FTrainAlignment, FTrainBeginIndex, FTrainLimit,
    FTrainTypeIndex, FType, FType2, FType3, FType4, FUseLimitation, FVersion, FVisiblePaperFormat_Height,
    FVisiblePaperFormat_Width, FWaggonAlign, FieldCount
};

// Sorted by name, in the order of TField.
constexpr const char *FieldNames[FieldCount] = {
    "AndOr", "Anno", "AnnoRawData", "Annotation", "CompleteTrack", "CountKantorix", "Dest", "DestVia", "DiffDest",
    "DiffWidthIndex", "From", "Gleis", "GridCol", "GridRow", "IsWaggon", "LH", "Language", "Length", "Material",
    "Name", "No", "No2", "No3", "No4", "Order", "OrderOccasion", "OrderRangeFrom", "OrderRangeTo",
    "PaperFormat_Height", "PaperFormat_Width", "Placeholder", "Reference", "Row1", "Row2", "SecondDestination",
    "ShowCaseCount", "ShowCaseType", "ShownPaperFormat_Height", "ShownPaperFormat_Width", "Specimens", "Standort",
    "StationName", "Symbols", "SymbolsRegio", "ThirdFourthDestination", "Time", "To", "TrainAlignment",
    "TrainBeginIndex", "TrainLimit", "TrainTypeIndex", "Type", "Type2", "Type3", "Type4", "UseLimitation", "Version",
    "VisiblePaperFormat_Height", "VisiblePaperFormat_Width", "WaggonAlign"};

// FieldOf relies on this order for its binary search; string_view ordering agrees with strcmp for
// these ASCII names.
static_assert(std::is_sorted(std::begin(FieldNames), std::end(FieldNames),
                             [](std::string_view a, std::string_view b) { return a < b; }));

int FieldOf(const char *name)
{
    const auto *end = std::end(FieldNames);
    // A binary search over the 60 names, case-sensitive: "No2" finds index 21, which is FNo2,
    // while "no" or "Foo" gives -1.
    const auto *found = std::lower_bound(std::begin(FieldNames), end, name,
                                         [](const char *a, const char *b) { return std::strcmp(a, b) < 0; });
    return found != end && std::strcmp(*found, name) == 0 ? static_cast<int>(found - std::begin(FieldNames)) : -1;
}

// One value element: whether it is there, whether it has content (any node
// inside), where it stands and its text (of all text inside it).
struct TValue {
    // Set by Take when the element opens, even if it turns out empty.
    bool Exists = false;
    // Set by the first node inside the element, whether text or a nested element; empty elements
    // stay false.
    bool Present = false;
    // The element's start line, used in refusal messages.
    long Line = 0;
    // Raw UTF-8 of every text node inside the element, nested ones included, appended in order.
    std::string Text;
};

// The values of one element (a track, a train, an object ...), the first of
// each name; reused from one element to the next.
class TRecord {
public:
    void Start(long line)
    {
        // Resets only the fields the previous element used, so starting a record costs what the
        // last element held rather than all 60 slots.
        for (const int field : Touched)
            Values[field] = TValue();
        Touched.clear();
        Line = line;
    }
    // The value to fill for a child element of this name; none when the name
    // means nothing to the model or an earlier element had it.
    TValue *Take(int field, long line)
    {
        TValue &value = Values[field];
        // A second child of the same name gets no slot; its frame becomes Skip, so only the first
        // occurrence counts.
        if (value.Exists)
            return nullptr;
        value.Exists = true;
        value.Line = line;
        Touched.push_back(field);
        return &value;
    }
    const TValue &operator[](TField field) const { return Values[field]; }
    long Line = 0;

private:
    std::array<TValue, FieldCount> Values;
    std::vector<int> Touched;
};

[[noreturn]] void Refuse(long line, const QString &what)
{
    // Thrown out of the Read helpers and caught in EndElement, which keeps the text as the
    // builder's Refusal.
    throw TReadFailure{QStringLiteral("Zeile %1: %2").arg(line).arg(what)};
}

QString Content(const TValue &value)
{
    return QString::fromUtf8(value.Text.data(), static_cast<qsizetype>(value.Text.size()));
}

QString Text(const TRecord &record, TField field, const QString &absent = QString())
{
    // An element that exists but is empty yields `absent`, just like a missing one.
    return record[field].Present ? Content(record[field]) : absent;
}

int Integer(const TRecord &record, TField field, int absent)
{
    const TValue &value = record[field];
    // A missing or empty value gives `absent`, not a refusal.
    if (!value.Present)
        return absent;
    const QString text = Content(value).trimmed();
    bool ok = false;
    // Base 10 only; text outside int range also fails. For example, " 12 " gives 12, while "1,5"
    // or "x" refuses the whole file.
    const int number = text.toInt(&ok, 10);
    if (!ok)
        Refuse(value.Line,
               QStringLiteral("%1 \"%2\" ist keine ganze Zahl.").arg(QLatin1String(FieldNames[field]), text));
    return number;
}

double Real(const TRecord &record, TField field)
{
    const TValue &value = record[field];
    // A missing or empty real reads as 0.
    if (!value.Present)
        return 0;
    const QString text = Content(value).trimmed();
    double number = 0;
    // Goes through ParseReal, so only the comma is accepted as the decimal mark.
    if (!TOVXML_Data::ParseReal(text, &number))
        Refuse(value.Line, QStringLiteral("%1 \"%2\" ist keine Zahl mit Dezimalkomma.")
                               .arg(QLatin1String(FieldNames[field]), text));
    return number;
}

bool Boolean(const TRecord &record, TField field)
{
    const TValue &value = record[field];
    // A missing or empty flag reads as false.
    if (!value.Present)
        return false;
    const QString text = Content(value).trimmed();
    bool truth = false;
    if (!TOVXML_Data::ParseBoolean(text, &truth))
        Refuse(value.Line,
               QStringLiteral("%1 \"%2\" ist kein Wahrheitswert.").arg(QLatin1String(FieldNames[field]), text));
    return truth;
}

// How a version found in the file decides the reading.
enum class TVersionVerdict { Readable, Legacy, Newer, WrongForm };

TVersionVerdict JudgeVersion(const QString &fileVersion, const QString &programVersion)
{
    // A file with no version text is read as current.
    if (fileVersion.trimmed().isEmpty())
        return TVersionVerdict::Readable;
    // A malformed program version also gives WrongForm, which ReadStream treats like a newer file.
    const auto file = VersionParts(fileVersion);
    const auto program = VersionParts(programVersion);
    if (!file || !program)
        return TVersionVerdict::WrongForm;
    if (CompareVersionParts(*program, *file) < 0)
        return TVersionVerdict::Newer;
    return CompareVersionParts(*file, *VersionParts(LegacyThreshold)) < 0 ? TVersionVerdict::Legacy
                                                                           : TVersionVerdict::Readable;
}

// Builds tracks and showcase order from the elements as they stream by. A
// value the model cannot take is kept as the first refusal and ends the
// building; whether it, the version or the number of tracks is reported is
// decided at the end, in that order: the version first, then too many
// tracks, then the first refusal in document order.
class TModelBuilder : public TXmlEvents {
public:
    // `widthIndexMissing` is set when any waggon lacks a DiffWidthIndex; it is never cleared here.
    TModelBuilder(TOVMain &main, bool *widthIndexMissing) : Main(main), WidthIndexMissing(widthIndexMissing) {}

    void StartElement(const char *name, long line) override
    {
        // Each start pushes exactly one frame and each end pops one, so Frames always mirrors the
        // open elements. The document element has the Outside frame as its parent.
        TFrame &parent = Frames.empty() ? Outside : Frames.back();
        TFrame frame{TKind::Skip, nullptr};
        // The parent frame's kind decides what the new element is; anything not recognised becomes
        // Skip, and so does its whole subtree.
        switch (parent.Kind) {
        case TKind::Skip: break;
        // A child element inside a value makes the value Present. Its text is then collected into
        // that value through Inner frames.
        case TKind::Value:
            parent.Value->Present = true;
            frame = {TKind::Inner, parent.Value};
            break;
        case TKind::Inner: frame = {TKind::Inner, parent.Value}; break;
        case TKind::Outside:
            // Only the root's name is checked. A wrong root is recorded, its content skipped, and
            // the refusal reported after streaming ends.
            if (std::strcmp(name, "Header") == 0)
                frame.Kind = TKind::Root;
            else
                RootRefusal = QStringLiteral("Zeile %1: Das Wurzelelement ist nicht Header.").arg(line);
            break;
        case TKind::Root:
            // Only the first STRUCTUREDATEN_0 under the root is read; any later one is skipped.
            if (!BlockSeen && std::strcmp(name, "STRUCTUREDATEN_0") == 0) {
                BlockSeen = true;
                frame.Kind = TKind::Block;
                Block.Start(line);
            }
            break;
        case TKind::Block:
            if (std::strcmp(name, "TRACK") == 0) {
                // Tracks are counted even after building stops. Only the first track beyond
                // MaxTracks records its line and stops building.
                if (++TrackCount > TOVXML_Data::MaxTracks && TooManyLine == 0) {
                    TooManyLine = line;
                    StopBuilding();
                }
                // When building has stopped, tracks and showcases are skipped, but the block's own
                // values, such as Version, still get frames.
                if (Building) {
                    frame.Kind = TKind::Track;
                    TrackValues.Start(line);
                }
            } else if (std::strcmp(name, "Showcase") == 0) {
                // A later Showcase replaces an earlier one when it ends, because its rows and
                // values restart here.
                if (Building) {
                    frame.Kind = TKind::Showcase;
                    ShowcaseValues.Start(line);
                    // Rows belong to the showcase being read and are kept until its end tag.
                    Rows.clear();
                }
            } else {
                frame = ValueFrame(Block, name, line);
            }
            break;
        case TKind::Track:
            if (std::strcmp(name, "TRAIN") == 0) {
                frame.Kind = TKind::Train;
                TrainValues.Start(line);
            } else {
                frame = ValueFrame(TrackValues, name, line);
            }
            break;
        case TKind::Train:
            if (std::strcmp(name, "WAGGON") == 0) {
                frame.Kind = TKind::Waggon;
                WaggonValues.Start(line);
                LimitValues.Start(0);
            } else {
                frame = ValueFrame(TrainValues, name, line);
            }
            break;
        case TKind::Waggon:
            frame = ValueFrame(WaggonValues, name, line);
            // Only the first TrainLimit is read, as a record of its own.
            if (frame.Kind == TKind::Value && frame.Value == &WaggonValues[FTrainLimit]) {
                frame.Kind = TKind::Limit;
                LimitValues.Start(line);
            }
            break;
        case TKind::Limit: frame = ValueFrame(LimitValues, name, line); break;
        case TKind::Showcase:
            if (std::strcmp(name, "ShowcaseRows") == 0) {
                frame.Kind = TKind::Row;
                // Each ShowcaseRows gets a record of its own, read when the showcase ends.
                Rows.emplace_back();
                Rows.back().Start(line);
            } else {
                frame = ValueFrame(ShowcaseValues, name, line);
            }
            break;
        case TKind::Row: frame = ValueFrame(Rows.back(), name, line); break;
        }
        Frames.push_back(frame);
    }

    void EndElement() override
    {
        // The frame pushed for this element by StartElement.
        const TFrame frame = Frames.back();
        Frames.pop_back();
        // The version is judged the moment its element closes, even when building has already
        // stopped.
        if (frame.Kind == TKind::Value && frame.Value == &Block[FVersion]) {
            Version = Content(*frame.Value);
            // For example, Newer or WrongForm stops building at once, so no track after it is
            // built.
            VersionVerdict = JudgeVersion(Version, Main.Version);
            // A file of a newer program is not built at all.
            if (VersionVerdict == TVersionVerdict::Newer || VersionVerdict == TVersionVerdict::WrongForm)
                StopBuilding();
        }
        // After a stop only the version check above still runs; no further objects are made.
        if (!Building)
            return;
        try {
            switch (frame.Kind) {
            // Objects are built bottom up: each waggon joins Waggons, which the train takes at its
            // end, and each train joins Trains, which the track takes at its end.
            case TKind::Waggon: Waggons.Append(ReadWaggon()); break;
            case TKind::Train: Trains.Append(ReadTrain()); break;
            case TKind::Track: Tracks.Append(ReadTrack()); break;
            case TKind::Showcase: ShowCase = ReadShowcase(); break;
            default: break;
            }
        } catch (const TReadFailure &failure) {
            // The first refusal is kept, because building stops and later end tags return early.
            Refusal = failure.Text;
            StopBuilding();
        }
    }

    void OtherNode(const char *text) override
    {
        // Nodes outside every element, such as text before the root, are ignored.
        if (Frames.empty())
            return;
        const TFrame &frame = Frames.back();
        // Any node, a comment included, makes the value Present, even one that brings no text.
        if (frame.Kind == TKind::Value)
            frame.Value->Present = true;
        // Text under an Inner frame goes into the enclosing value.
        if ((frame.Kind == TKind::Value || frame.Kind == TKind::Inner) && text)
            frame.Value->Text += text;
    }

    // The version as it decides the reading; it is known before the first
    // track in any file the schema accepts.
    TVersionVerdict Verdict() const { return VersionVerdict; }

    // Set when the document element is not Header.
    QString RootRefusal;
    // Raw text of the block's Version, as judged.
    QString Version;
    // Line of the first track beyond MaxTracks; 0 while within the limit.
    long TooManyLine = 0;
    // Text of the first TReadFailure; empty when every value was accepted.
    QString Refusal;
    // The built tracks; emptied by StopBuilding, so they are complete only when no stop happened.
    TOwnedList<TOVTrack> Tracks;
    // The last showcase read, if any.
    std::unique_ptr<TOVShowCase> ShowCase;

private:
    // Value is a known field's element, Inner an element nested within a value, and Skip an
    // ignored subtree.
    enum class TKind { Outside, Root, Block, Track, Train, Waggon, Limit, Showcase, Row, Value, Inner, Skip };
    struct TFrame {
        TKind Kind;
        TValue *Value; // the value a Value or Inner frame fills
    };

    // Returns a Skip frame for unknown names and for repeated ones.
    TFrame ValueFrame(TRecord &record, const char *name, long line)
    {
        // The reader hands each name as one interned string, so a name is
        // looked up once per file, not once per element.
        auto known = Fields.find(name);
        // Unknown names are cached as -1 as well, so they are also looked up only once.
        if (known == Fields.end())
            known = Fields.emplace(name, FieldOf(name)).first;
        const int field = known->second;
        // A negative field skips the element without touching the record.
        TValue *value = field < 0 ? nullptr : record.Take(field, line);
        return value ? TFrame{TKind::Value, value} : TFrame{TKind::Skip, nullptr};
    }

    // Discards every object built so far so no partial data set survives. Calling it again does no
    // harm.
    void StopBuilding()
    {
        Building = false;
        Waggons.Clear();
        Trains.Clear();
        Tracks.Clear();
        ShowCase.reset();
    }

    bool Legacy() const { return VersionVerdict == TVersionVerdict::Legacy; }

    // Runs at the waggon's end tag, when WaggonValues and LimitValues are complete.
    std::unique_ptr<TOVWaggon> ReadWaggon()
    {
        const TRecord &w = WaggonValues;
        auto waggon = std::make_unique<TOVWaggon>();
        // Untrimmed: any Present text except exactly "false" means true, so "0" or " false" also
        // give true.
        waggon->IsWaggon = w[FIsWaggon].Present && Content(w[FIsWaggon]) != QLatin1String("false");
        waggon->No = Text(w, FNo);
        waggon->Type = Text(w, FType);
        waggon->Symbols = Text(w, FSymbols);
        waggon->SymbolsRegio = Text(w, FSymbolsRegio);
        waggon->DiffDest = Text(w, FDiffDest);
        waggon->Length = Integer(w, FLength, 0);
        waggon->GridCol = Integer(w, FGridCol, 0);
        waggon->GridRow = Integer(w, FGridRow, 0);

        // TrainLimit and all five of its children must exist, though they may be empty; Exists,
        // not Present, is tested.
        if (!w[FTrainLimit].Exists)
            Refuse(w.Line, QStringLiteral("WAGGON ohne TrainLimit."));
        const TRecord &limit = LimitValues;
        for (const TField field : {FFrom, FAndOr, FTo, FPlaceholder, FUseLimitation})
            if (!limit[field].Exists)
                Refuse(limit.Line, QStringLiteral("TrainLimit ohne %1.").arg(QLatin1String(FieldNames[field])));
        // Setters run only for non-empty values, so an empty one keeps the waggon's default.
        if (limit[FFrom].Present)
            waggon->SetFrom(Text(limit, FFrom));
        if (limit[FAndOr].Present)
            waggon->SetAndOr(Text(limit, FAndOr));
        if (limit[FTo].Present)
            waggon->SetTo(Text(limit, FTo));
        if (limit[FPlaceholder].Present)
            waggon->SetPlaceholder(Text(limit, FPlaceholder));
        if (limit[FUseLimitation].Present)
            waggon->UseLimitation = Boolean(limit, FUseLimitation);

        // A missing align keeps the value the waggon was constructed with.
        waggon->WaggonAlign = Integer(w, FWaggonAlign, waggon->WaggonAlign);
        // An empty DiffWidthIndex counts as missing and goes to the else branch; a non-integer one
        // refuses the file.
        if (w[FDiffWidthIndex].Present) {
            waggon->DiffWidthIndex = Integer(w, FDiffWidthIndex, -1);
        } else {
            waggon->DiffWidthIndex = -1;
            *WidthIndexMissing = true;
        }
        // A known index sets the width now; a -1 is resolved later in ReadTrain by the train's
        // type.
        if (waggon->DiffWidthIndex != -1)
            SetWidthByIndex(*waggon, Main.Settings);
        return waggon;
    }

    std::unique_ptr<TOVTrain> ReadTrain()
    {
        // Runs at the train's end tag, after all of its waggons were appended to Waggons.
        const TRecord &t = TrainValues;
        TOVTrain::TStored s;
        s.Time = Text(t, FTime);
        // "99.99" is what WriteData writes for an empty time, so it reads back as empty.
        if (s.Time.trimmed() == QLatin1String("99.99"))
            s.Time.clear();
        s.Name = Text(t, FName);
        s.Anno = Text(t, FAnno);
        s.AnnoRawData = Text(t, FAnnoRawData);
        s.Dest = Text(t, FDest);
        // WriteData ends every line with "\r\n", and here the text is split back into lines.
        s.DestVia = SplitLines(Text(t, FDestVia));
        // A missing index reads as -1.
        s.TrainBeginIndex = Integer(t, FTrainBeginIndex, -1);
        s.TrainTypeIndex = Integer(t, FTrainTypeIndex, -1);
        s.TrainAlignment = Integer(t, FTrainAlignment, -1);
        s.SecondDestination = Boolean(t, FSecondDestination);
        s.ThirdFourthDestination = Boolean(t, FThirdFourthDestination);
        const int gridRow = Integer(t, FGridRow, 0);

        TTrainNumbers numbers{Text(t, FType),  Text(t, FNo),  Text(t, FLH),    Text(t, FType2), Text(t, FNo2),
                              Text(t, FType3), Text(t, FNo3), Text(t, FType4), Text(t, FNo4)};
        // Old files get their numbers converted before the train is built, so the new type also
        // decides the widths below.
        if (Legacy())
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
        auto train = std::make_unique<TOVTrain>(s, std::move(Waggons), Main.WidthsForType(s.Type));
        // A fresh list for the next train, so nothing relies on the moved-from state.
        Waggons = TOwnedList<TOVWaggon>();
        train->GridRow = gridRow;

        // Every object without a width variant gets the one of its train's
        // type, whether the file lacked the index or held -1.
        for (TOVWaggon *waggon : train->Waggons) {
            if (waggon->DiffWidthIndex != -1)
                continue;
            // Compared exactly after conversion: type "TGV" gets variant 1 and every other type
            // variant 0, and the width follows through SetWidthByIndex.
            waggon->DiffWidthIndex = train->Type == QLatin1String("TGV") ? 1 : 0;
            SetWidthByIndex(*waggon, Main.Settings);
        }
        return train;
    }

    std::unique_ptr<TOVTrack> ReadTrack()
    {
        const TRecord &e = TrackValues;
        // The track takes the trains collected since its start.
        auto track = std::make_unique<TOVTrack>(Text(e, FRow1), Text(e, FReference), std::move(Trains),
                                                Text(e, FAnnotation), Text(e, FNo), Text(e, FRow2));
        // Reset for the next track, as with Waggons in ReadTrain.
        Trains = TOwnedList<TOVTrain>();
        track->Standort = Text(e, FStandort);
        return track;
    }

    std::unique_ptr<TOVShowCase> ReadShowcase()
    {
        const TRecord &e = ShowcaseValues;
        // Runs at the showcase's end tag, with all of its rows in Rows.
        auto record = std::make_unique<TOVShowCase>();
        record->StationName = Text(e, FStationName);
        record->OrderRangeFrom = Text(e, FOrderRangeFrom);
        record->OrderRangeTo = Text(e, FOrderRangeTo);
        record->Specimens = Integer(e, FSpecimens, 0);
        record->ShowCaseCount = Integer(e, FShowCaseCount, 0);
        record->PaperFormat_Height = Real(e, FPaperFormat_Height);
        record->PaperFormat_Width = Real(e, FPaperFormat_Width);
        record->VisiblePaperFormat_Height = Real(e, FVisiblePaperFormat_Height);
        record->VisiblePaperFormat_Width = Real(e, FVisiblePaperFormat_Width);
        // Missing element gives empty; existing but empty gives "Fahrplanwechsel"; otherwise its
        // text.
        record->OrderOccasion =
            e[FOrderOccasion].Exists ? Text(e, FOrderOccasion, QStringLiteral("Fahrplanwechsel")) : QString();
        // Rows are added in document order, and a failing row refuses the whole file.
        for (const TRecord &row : Rows)
            record->AddRow(ReadShowcaseRow(row));
        return record;
    }

    static TOVShowCaseRows ReadShowcaseRow(const TRecord &e)
    {
        TOVShowCaseRows row;
        row.Gleis = Text(e, FGleis);
        row.PaperFormat_Height = Real(e, FPaperFormat_Height);
        row.PaperFormat_Width = Real(e, FPaperFormat_Width);
        row.ShownPaperFormat_Height = Real(e, FShownPaperFormat_Height);
        row.ShownPaperFormat_Width = Real(e, FShownPaperFormat_Width);
        row.ShowCaseType = Integer(e, FShowCaseType, 0);
        row.CountKantorix = Integer(e, FCountKantorix, 0);
        // Material and Language follow the OrderOccasion pattern: missing gives empty, empty gives
        // "BLF" or "DE".
        row.Material = e[FMaterial].Exists ? Text(e, FMaterial, QStringLiteral("BLF")) : QString();
        // Untrimmed: any Present text other than "0" means ordered.
        row.Order = e[FOrder].Present && Text(e, FOrder) != QLatin1String("0");
        // Only "1" after trimming counts; "-1" or "true" give false here.
        row.CompleteTrack = Text(e, FCompleteTrack).trimmed() == QLatin1String("1");
        row.Language = e[FLanguage].Exists ? Text(e, FLanguage, QStringLiteral("DE")) : QString();
        return row;
    }

    TOVMain &Main;
    // Points at the reader's WidthIndexMissing, which ReadStream resets before each read.
    bool *WidthIndexMissing;
    TFrame Outside{TKind::Outside, nullptr};
    // One frame per open element, innermost last.
    std::vector<TFrame> Frames;
    // Keyed by the parser's interned name pointer, not by content, so it is valid only for one
    // parse.
    std::unordered_map<const char *, int> Fields;
    TVersionVerdict VersionVerdict = TVersionVerdict::Readable;
    bool BlockSeen = false;
    // Once false it is never set back; the rest of the document is only scanned.
    bool Building = true;
    // Counts every TRACK in the block, built or not.
    int TrackCount = 0;
    TRecord Block;
    TRecord TrackValues;
    TRecord TrainValues;
    TRecord WaggonValues;
    TRecord LimitValues;
    TRecord ShowcaseValues;
    // The rows of the showcase currently open.
    std::vector<TRecord> Rows;
    // Waggons of the train currently open; the train moves them into itself.
    TOwnedList<TOVWaggon> Waggons;
    TOwnedList<TOVTrain> Trains;
};

} // namespace

// Name of the schema file that lies beside the transfer file.
const QString TOVXML_Data::SchemaFileName = QStringLiteral("tavoform.xsd");

TOVXML_Data::TOVXML_Data(TOVMain &main, const QString &path, const QString &folder)
    : Folder(folder), FileName(path), Main(main)
{
}

QString TOVXML_Data::FormatReal(double value)
{
    // Up to 15 significant digits with a decimal comma. For example, 29.7 gives "29,7" and 1e20
    // gives "1e+20", both of which ParseReal reads back.
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

bool TOVXML_Data::ParseReal(const QString &text, double *value)
{
    // Any point refuses the text, so "29.7" fails while "29,7" gives 29.7.
    if (text.contains(QLatin1Char('.')))
        return false;
    QString c = text.trimmed();
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = c.toDouble(&ok);
    // NaN and infinities are refused even when they parse.
    if (!ok || !std::isfinite(v))
        return false;
    *value = v;
    return true;
}

bool TOVXML_Data::ParseBoolean(const QString &text, bool *value)
{
    const QString t = text.trimmed();
    // The writer uses -1/0 for train flags and true/false for UseLimitation; both forms are
    // accepted here, true/false in any case.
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
    // The title comes first and the lines in Errors follow. The partial result is cleared, and
    // false is returned so callers can return the call directly.
    Dialogs().Error(QStringList{title} + Errors);
    Tracks.Clear();
    ShowCase.reset();
    return false;
}

bool TOVXML_Data::Read(const QString &schemaPath)
{
    // With no explicit schema the program's schema is used, and SchemaBesideNote's text for the
    // file's folder, if any, is shown as a warning before reading.
    const QString schema = schemaPath.isEmpty() ? ProgramSchemaPath() : schemaPath;
    if (schemaPath.isEmpty())
        if (const QString note = SchemaBesideNote(Folder); !note.isEmpty())
            Dialogs().Warning({note});
    // The file is streamed through the builder and validated against `schema` on the way.
    return ReadStream([&](TXmlEvents &events) { return StreamFile(FileName, schema, events); });
}

bool TOVXML_Data::ReadBytes(const QByteArray &bytes, const QString &schemaPath)
{
    // Same reading from memory, with the given schema path as is and no warning.
    return ReadStream([&](TXmlEvents &events) { return StreamBytes(bytes, FileName, schemaPath, events); });
}

bool TOVXML_Data::ReadStream(const std::function<bool(TXmlEvents &)> &stream)
{
    // Earlier results are cleared first, so a failed read leaves the reader empty.
    SaveMode = false;
    Tracks.Clear();
    ShowCase.reset();
    WidthIndexMissing = false;
    // The program version must be known before JudgeVersion compares against it.
    if (Main.Version.isEmpty())
        Main.GetVersion();
    try {
        TModelBuilder builder(Main, &WidthIndexMissing);
        // A streaming failure shows whatever Errors holds under the load message.
        if (!stream(builder))
            return Failed(LoadFailedMessage);
        // The checks run in a fixed order: root, version, track count, then the first refusal.
        if (!builder.RootRefusal.isEmpty()) {
            Errors = QStringList{builder.RootRefusal};
            return Failed(LoadFailedMessage);
        }
        // A version problem shows only the newer-file message, with no line details.
        switch (builder.Verdict()) {
        // CompareWithVersion runs only for what it does with the malformed text; Errors is cleared
        // so the box holds the one message.
        case TVersionVerdict::WrongForm:
            // A version of the wrong form gets the version routines'
            // message and counts as newer.
            Main.CompareWithVersion(builder.Version);
            Errors.clear();
            Dialogs().Error({NewerFileMessage});
            return false;
        case TVersionVerdict::Newer: Dialogs().Error({NewerFileMessage}); return false;
        case TVersionVerdict::Legacy:
        case TVersionVerdict::Readable: break;
        }
        // For example, with MaxTracks tracks the file loads; one more reports the extra track's
        // line.
        if (builder.TooManyLine > 0) {
            Errors = QStringList{QStringLiteral("Zeile %1: Die Datei enthält mehr als %2 Gleise.")
                                     .arg(builder.TooManyLine)
                                     .arg(MaxTracks)};
            return Failed(LoadFailedMessage);
        }
        if (!builder.Refusal.isEmpty()) {
            Errors = QStringList{builder.Refusal};
            return Failed(LoadFailedMessage);
        }
        // Every data set read from a file passes here, and only here.
        Tracks = std::move(builder.Tracks);
        ShowCase = std::move(builder.ShowCase);
        // A list of plain pointers for CleanReadData; ownership stays in Tracks.
        QList<TOVTrack *> tracks;
        for (TOVTrack *track : Tracks)
            tracks.append(track);
        // Runs only on data that passed every check above.
        CleanReadData(tracks, ShowCase.get());
        return true;
    } catch (const std::exception &) {
        // Any other exception, for example an allocation failure, is reported without detail
        // lines.
        Errors.clear();
        return Failed(LoadFailedMessage);
    }
}

bool TOVXML_Data::Write(TOVDataSet &dataSet)
{
    SaveMode = true;
    // CreateFile's own error lines follow the create message.
    if (!CreateFile()) {
        Dialogs().Error(QStringList{CreateFailedMessage} + Errors);
        return false;
    }
    // The train store track is never written, so it does not count: MaxTracks tracks plus the
    // store still pass.
    if (dataSet.Tracks().Count() - (dataSet.TrainStore() ? 1 : 0) > MaxTracks) {
        Dialogs().Error({SaveFailedMessage, QStringLiteral("Der Datensatz hat mehr als %1 Gleise.").arg(MaxTracks)});
        return false;
    }
    // keepModel false: empty train times in the model are set to the written placeholder.
    if (!WriteData(dataSet, false)) {
        Dialogs().Error({SaveFailedMessage});
        return false;
    }
    // Checked before SaveFile so the box can say the previous file was left as it was.
    const bool existed = QFileInfo(FileName).isFile();
    if (!SaveFile(Folder, FileName)) {
        // The title is the create message when the target cannot be written, otherwise the save
        // message.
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
    // No boxes here, and the model is left unchanged. The first failing step returns false and
    // stops the rest.
    return CreateFile() && dataSet.Tracks().Count() - (dataSet.TrainStore() ? 1 : 0) <= MaxTracks
        && WriteData(dataSet, true) && SaveFile(Folder, FileName);
}

bool TOVXML_Data::WriteData(const TOVDataSet &dataSet, bool keepModel)
{
    try {
        // The block is the root for everything written below; without it nothing is written.
        xmlNodePtr block = StructureBlock(0);
        if (!block)
            return false;
        if (Main.Version.isEmpty())
            Main.GetVersion();
        // Written first so a reader knows the version before the first track.
        AddValue(block, "Version", Main.Version.trimmed());
        for (TOVTrack *track : dataSet.Tracks()) {
            // The train store is never saved.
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
                // An empty time is written as "99.99", which ReadTrain turns back into empty.
                const QString time =
                    train->Time.trimmed().isEmpty() ? QStringLiteral("99.99") : train->Time.trimmed();
                // Only a real save writes the placeholder back into the model; a copy leaves it as
                // it was.
                if (!keepModel && train->Time.trimmed().isEmpty())
                    train->Time = time;
                QString destVia;
                // Every line ends with "\r\n", the last included: lines "A" and "B" give
                // "A\r\nB\r\n".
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
                // Flags written as -1/0, both of which ParseBoolean accepts.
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
                    // Always written with all five children, which ReadWaggon requires.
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
            // Empty station name and occasion are written as fixed default texts.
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
                // Material and Language likewise get "BLF" and "DE" when empty.
                AddValue(r, "Material", row.Material.isEmpty() ? QStringLiteral("BLF") : row.Material);
                AddValue(r, "Order", row.Order ? QStringLiteral("1") : QStringLiteral("0"));
                AddValue(r, "CompleteTrack", row.CompleteTrack ? QStringLiteral("1") : QStringLiteral("0"));
                AddValue(r, "Language", row.Language.isEmpty() ? QStringLiteral("DE") : row.Language);
            }
        }
        return true;
    } catch (const std::exception &) {
        // Any exception while building the tree makes the save fail; Write then shows the save
        // message.
        return false;
    }
}

TDataFileKind DataFileKind(const QString &path)
{
    // A missing path gives Missing; a directory or an unreadable file goes to the raw import.
    if (!QFileInfo::exists(path))
        return TDataFileKind::Missing;
    // What cannot be read is left to the raw import, which reports it.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return TDataFileKind::RawExport;
    // Only the first 4096 bytes are examined.
    QByteArray head = file.read(4096);
    // A leading UTF-8 byte order mark is removed before the check.
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    // Whitespace before the first '<' is allowed. For example, a byte order mark followed by "
    // <?xml" gives Transfer.
    return head.trimmed().startsWith('<') ? TDataFileKind::Transfer : TDataFileKind::RawExport;
}

bool LoadDataSetFile(TOVMain &main, const QString &path)
{
    // Raw exports replace the data set with whatever LoadRawData reads, while transfer files go
    // through TOVXML_Data.
    switch (DataFileKind(path)) {
    case TDataFileKind::Missing: return false;
    case TDataFileKind::RawExport:
        // The data set is emptied before LoadRawData runs, so a failed raw import leaves it empty.
        main.DataSet.NewTrackList();
        main.DataSet.ShowCase.reset();
        return main.LoadRawData(path);
    case TDataFileKind::Transfer: break;
    }
    const QFileInfo file(path);
    TOVXML_Data reader(main, file.absoluteFilePath(), file.absolutePath());
    // Reads with the program's schema and the schema-beside warning. A failure leaves the current
    // data set untouched.
    if (!reader.Read())
        return false;
    // The data set is replaced only after a successful read.
    main.DataSet.NewTrackList();
    main.DataSet.SetTrackList(std::move(reader.Tracks));
    main.DataSet.ShowCase = std::move(reader.ShowCase);
    return true;
}
