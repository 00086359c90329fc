// Import of the raw timetable and formation export: one catch-all track with
// every train of the file.
//
// A record of the export is a run of lines of quoted cells, ended by the word
// "Zugende". Multi-line cells carry their line breaks, which become "$" while
// reading and ";" after the clean-up, so every later step works on one line of
// text per cell.

#include "blanks.h"
#include "cleantext.h"
#include "dialogs.h"
#include "digits.h"
#include "ovmain.h"
#include "progress.h"
#include "textcodec.h"
#include "textpool.h"

#include <QFile>
#include <QFileInfo>
#include <QVarLengthArray>

#include <algorithm>

#include <optional>

namespace {

const QStringView EndWord = u"Zugende";

bool IsQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// Where a line holds the sequence that starts a record (double quote,
// semicolon, apostrophe), or -1. The text up to its apostrophe is the
// record's mark.
qsizetype RecordStartIn(QStringView line)
{
    for (qsizetype i = 0; i + 2 < line.size(); ++i)
        if (line[i] == QLatin1Char('"') && line[i + 1] == QLatin1Char(';') && line[i + 2] == QLatin1Char('\''))
            return i;
    return -1;
}

// Where "Zugende" starts in `text` at or after `from`, or -1.
qsizetype EndWordIn(QStringView text, qsizetype from)
{
    for (qsizetype i = from; i + EndWord.size() <= text.size(); ++i)
        if (text[i] == EndWord[0] && text.sliced(i, EndWord.size()) == EndWord)
            return i;
    return -1;
}

// Where `c` first stands in `text` at or after `from`, or -1. Written out
// because the cells are short and Qt's search is made for long texts.
qsizetype IndexOf(QStringView text, QChar c, qsizetype from = 0)
{
    const QChar *const end = text.data() + text.size();
    const QChar *const at = std::find(text.data() + std::min(from, text.size()), end, c);
    return at == end ? -1 : at - text.data();
}

bool HasNonBlank(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() > 0x20)
            return true;
    return false;
}

bool Contains(const TRawRecord::TEntry &entry, QChar c)
{
    return std::find(entry.Chars, entry.Chars + entry.Size, c) != entry.Chars + entry.Size;
}

// Whether `entry` holds ";x;" for any locomotive letter x.
bool HasLocomotive(const TRawRecord::TEntry &entry)
{
    for (qsizetype i = 0; i + 2 < entry.Size; ++i) {
        if (entry.Chars[i] != QLatin1Char(';') || entry.Chars[i + 2] != QLatin1Char(';'))
            continue;
        const char16_t letter = entry.Chars[i + 1].unicode();
        if (letter == u's' || letter == u'q' || letter == u'r' || letter == u't' || letter == u'v')
            return true;
    }
    return false;
}

// Where ";" `letter` ";" starts in `entry`, or -1.
qsizetype LocomotiveIn(const TRawRecord::TEntry &entry, char16_t letter)
{
    for (qsizetype i = 0; i + 2 < entry.Size; ++i)
        if (entry.Chars[i] == QLatin1Char(';') && entry.Chars[i + 1] == letter
            && entry.Chars[i + 2] == QLatin1Char(';'))
            return i;
    return -1;
}

// Locomotive symbols written between two cells end up inside the following
// cell as ";x;"; each becomes an entry of its own behind that cell. The
// letter s stays in the cell's text as well. `letters` has room for five
// letters per entry.
void SplitOutLocomotives(const QList<TRawRecord::TEntry> &entries, QChar *letters, QList<TRawRecord::TEntry> &split)
{
    static const char16_t Letters[] = {u's', u'q', u'r', u't', u'v'};
    split.clear();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        TRawRecord::TEntry entry = entries[i];
        QChar *const found = letters;
        // Most cells hold none of the patterns.
        if (i > 0 && HasLocomotive(entry)) {
            for (const char16_t letter : Letters) {
                const qsizetype at = LocomotiveIn(entry, letter);
                if (at < 0)
                    continue;
                if (letter != u's') {
                    std::copy(entry.Chars + at + 2, entry.Chars + entry.Size, entry.Chars + at + 1);
                    --entry.Size;
                }
                *letters++ = QChar(letter);
            }
        }
        split.append(entry);
        for (QChar *letter = found; letter != letters; ++letter)
            split.append({letter, 1});
    }
}

// The cell separators go, line breaks become ";". The remark cell keeps its
// ";" because the name is split off there later.
void CleanUp(QList<TRawRecord::TEntry> &entries)
{
    for (qsizetype i = 1; i < entries.size(); ++i) {
        TRawRecord::TEntry &entry = entries[i];
        const bool keepSeparators = i == 3;
        // Most cells have nothing to clean and keep their text as it is.
        if (!Contains(entry, QLatin1Char('$')) && (keepSeparators || !Contains(entry, QLatin1Char(';'))))
            continue;
        QChar *out = entry.Chars;
        for (const QChar *c = entry.Chars; c != entry.Chars + entry.Size; ++c) {
            if (*c == QLatin1Char('$'))
                *out++ = QLatin1Char(';');
            else if (keepSeparators || *c != QLatin1Char(';'))
                *out++ = *c;
        }
        entry.Size = out - entry.Chars;
    }
}

// The export writes some locomotive pairs in an order the posters do not
// draw; these are the pairs and what they stand for.
void RewriteLocomotivePairs(QList<TRawRecord::TEntry> &entries)
{
    static const char *const Pairs[][2] = {
        {"tv", "vt"}, {"qv", "vq"}, {"sv", "st"}, {"ts", "vs"}, {"vr", "rt"}, {"qt", "vq"}, {"rv", "rt"},
    };
    qsizetype i = 1;
    while (i + 1 < entries.size()) {
        bool rewritten = false;
        QChar *const first = entries[i].Chars;
        QChar *const second = entries[i + 1].Chars;
        if (entries[i].Size == 1 && entries[i + 1].Size == 1) {
            for (const auto &rule : Pairs) {
                if (*first == QLatin1Char(rule[0][0]) && *second == QLatin1Char(rule[0][1])) {
                    *first = QLatin1Char(rule[1][0]);
                    *second = QLatin1Char(rule[1][1]);
                    rewritten = true;
                    break;
                }
            }
        }
        i += rewritten ? 2 : 1;
    }
}

QStringView WithoutLastChar(QStringView text)
{
    return text.isEmpty() ? text : text.chopped(1);
}

// Text before the first `separator`; empty when there is none.
QStringView Before(QStringView text, QChar separator)
{
    const qsizetype at = IndexOf(text, separator);
    return at < 0 ? QStringView() : text.first(at);
}

// `text` without its first `c`, as the pool's copy.
QString SharedWithoutFirst(QStringView text, QChar c)
{
    const qsizetype at = IndexOf(text, c);
    if (at < 0)
        return TTextPool::Shared(text);
    if (at == 0)
        return TTextPool::Shared(text.sliced(1));
    QVarLengthArray<QChar, 128> joined;
    joined.append(text.data(), at);
    joined.append(text.data() + at + 1, text.size() - at - 1);
    return TTextPool::Shared(QStringView(joined.constData(), joined.size()));
}

// Remark text of the remark cell: one line per ";", without the blanks that
// follow a line break; as the pool's copy.
QString SharedRemarkLines(QStringView text)
{
    QVarLengthArray<QChar, 256> lines;
    bool afterBreak = false;
    for (QChar c : text) {
        if (c == QLatin1Char(';')) {
            lines.append(QLatin1Char('\n'));
            afterBreak = true;
        } else if (afterBreak && c == QLatin1Char(' ')) {
            continue;
        } else {
            lines.append(c);
            afterBreak = false;
        }
    }
    return TTextPool::Shared(QStringView(lines.constData(), lines.size()));
}

QStringList ViaStations(QStringView destination)
{
    const qsizetype firstSeparator = IndexOf(destination, QLatin1Char(';'));
    QStringView rest = firstSeparator >= 1 ? destination.sliced(firstSeparator) : WithoutLastChar(destination);
    // The cell's last line ends with a line break, which is a ";" by now.
    rest = WithoutLastChar(rest);
    QStringList stations;
    qsizetype from = 0;
    for (;;) {
        qsizetype end = IndexOf(rest, QLatin1Char(';'), from);
        if (end < 0)
            end = rest.size();
        const QStringView item = rest.sliced(from, end - from);
        if (!TrimText(item).isEmpty()) {
            const qsizetype bar = IndexOf(item, QLatin1Char('|'));
            stations.append(TTextPool::Shared(bar < 0 ? item : item.first(bar)));
        }
        if (end == rest.size())
            break;
        from = end + 1;
    }
    return stations;
}

} // namespace

TRawRecord::TRawRecord()
{
    // Room for most records, so the buffers seldom grow.
    Cells.reserve(4096);
    Made.reserve(256);
}

bool TOVTrack::SplitRecord(int first, const QList<QStringView> &lines, TRawRecord &record)
{
    std::vector<QChar> &cells = record.Cells;
    std::vector<QChar> &made = record.Made;
    QList<TRawRecord::TSpan> &spans = record.Spans;
    cells.clear();
    made.clear();
    spans.clear();
    record.Views.clear();
    // The cell being read is the end of `cells` from `cellStart` on.
    qsizetype cellStart = 0;
    const auto emitCell = [&] {
        spans.append({false, cellStart, qsizetype(cells.size()) - cellStart});
        cellStart = qsizetype(cells.size());
    };
    const auto emitMade = [&](qsizetype at) { spans.append({true, at, qsizetype(made.size()) - at}); };
    // The cell being read so far.
    const auto cell = [&] { return QStringView(cells.data() + cellStart, qsizetype(cells.size()) - cellStart); };
    qint64 quotes = 0;
    bool closed = false;
    for (qsizetype lineNo = std::max(first, 0); lineNo < lines.size(); ++lineNo) {
        const QStringView line = lines[lineNo];
        qsizetype k = 0;
        const qsizetype start = RecordStartIn(line);
        if (start >= 0) {
            if (closed) {
                emitCell();
                closed = false;
            }
            const qsizetype at = qsizetype(made.size());
            for (QChar c : line.first(start + 3))
                if (IsDecimalDigit(c))
                    made.push_back(c);
            if (qsizetype(made.size()) == at)
                made.push_back(QLatin1Char('0'));
            emitMade(at);
            k = start + 2; // the apostrophe opens the next cell
        }
        while (k < line.size()) {
            if (closed) {
                emitCell();
                closed = false;
            }
            if (IsQuote(line[k])) {
                if (++quotes % 2 == 0)
                    closed = true;
                ++k;
                continue;
            }
            // The run up to the next quote goes in at once; the end word is
            // looked for where it could end inside the run.
            qsizetype end = k + 1;
            while (end < line.size() && !IsQuote(line[end]))
                ++end;
            const qsizetype before = qsizetype(cells.size()) - cellStart;
            cells.insert(cells.end(), line.data() + k, line.data() + end);
            k = end;
            const qsizetype word = EndWordIn(cell(), std::max<qsizetype>(0, before - EndWord.size() + 1));
            if (word >= 0) {
                cells.resize(size_t(cellStart + word));
                emitCell();
                const qsizetype at = qsizetype(made.size());
                const QString number = QString::number(lineNo);
                made.insert(made.end(), number.cbegin(), number.cend());
                emitMade(at);
                // The cells are read; from here on they are edited in place.
                // Made gets room for the locomotive letters split out below.
                const qsizetype lettersAt = qsizetype(made.size());
                made.resize(size_t(lettersAt + 5 * spans.size()));
                QChar *const cellChars = cells.data();
                QChar *const madeChars = made.data();
                QList<TRawRecord::TEntry> &read = record.Read;
                read.clear();
                for (const TRawRecord::TSpan &span : spans)
                    read.append({(span.Made ? madeChars : cellChars) + span.At, span.Size});
                QList<TRawRecord::TEntry> &entries = record.Work;
                SplitOutLocomotives(read, madeChars + lettersAt, entries);
                CleanUp(entries);
                RewriteLocomotivePairs(entries);
                for (const TRawRecord::TEntry &entry : entries)
                    record.Views.append(QStringView(entry.Chars, entry.Size));
                return true;
            }
        }
        if (HasNonBlank(cell()))
            cells.push_back(QLatin1Char('$'));
    }
    return false;
}

int TOVTrack::BuildTrain(const TOVMain &main, const QList<QStringView> &entries)
{
    // Mark, time, type, remarks and destination. A record without a destination
    // cell still makes a train: its line index then stands in that place and
    // gives neither a destination nor via stations.
    if (entries.size() < 5)
        return -1;
    const QStringView e2 = entries[2];
    const QStringView e3 = entries[3];
    const QStringView e4 = entries[4];

    const QString type = TTextPool::Shared(Before(e2, QLatin1Char(';')));
    const qsizetype typeEnd = IndexOf(e2, QLatin1Char(';'));
    const QString no = typeEnd >= 0 ? SharedWithoutFirst(e2.sliced(typeEnd + 1), QLatin1Char(';'))
                                    : TTextPool::Shared(WithoutLastChar(e2));

    const QString name = SharedWithoutFirst(TrimText(Before(e3, QLatin1Char('|'))), QLatin1Char(';'));
    const qsizetype bar = IndexOf(e3, QLatin1Char('|'));
    QStringView remarkCell = bar >= 0 ? e3.sliced(bar + 1) : WithoutLastChar(e3);
    if (remarkCell == u";")
        remarkCell = {};
    const QString remarks = SharedRemarkLines(remarkCell);

    const QString dest = TTextPool::Shared(Before(e4, QLatin1Char('|')));
    const QStringList via = ViaStations(e4);

    auto train = std::make_unique<TOVTrain>();
    train->SetAll(TTextPool::Shared(entries[0]), TTextPool::Shared(entries[1]), type, main.TrainTypeIndex(type), no, {},
                  {}, {}, {}, {}, {}, {}, name, remarks, remarks, dest, via, main.WidthsForType(type));
    CurrentTrain = Trains.Append(std::move(train));
    CurrentTrain->BuildObjects(entries);

    bool ok = false;
    const int lineIndex = entries.last().toInt(&ok);
    return ok ? lineIndex : -1;
}

void TOVTrain::BuildObjects(const QList<QStringView> &entries)
{
    const bool narrow = Type == QLatin1String("TGV");
    for (qsizetype i = 5; i < entries.size() - 1; ++i) {
        const QStringView entry = entries[i];
        QStringView symbols;
        QStringView diffDest;
        QStringView classAndNumber;
        bool isWaggon = true;
        int length = 2;
        if (entry.size() == 1) {
            isWaggon = false;
            length = 0;
            classAndNumber = entry;
        } else {
            // The cell's last line break is no separator of its lines.
            const QStringView lines = WithoutLastChar(entry);
            const qsizetype lineBreaks = std::count(lines.begin(), lines.end(), QLatin1Char(';'));
            const qsizetype firstBreak = IndexOf(entry, QLatin1Char(';'));
            if (lineBreaks == 0) {
                classAndNumber = entry;
            } else if (lineBreaks == 1) {
                symbols = entry.first(firstBreak);
                classAndNumber = entry.sliced(firstBreak + 1);
            } else {
                diffDest = entry.first(firstBreak);
                const qsizetype stationEnd = IndexOf(diffDest, QLatin1Char('|'));
                if (stationEnd >= 0)
                    diffDest.truncate(stationEnd);
                const QStringView rest = entry.sliced(firstBreak + 1);
                const qsizetype symbolsEnd = IndexOf(rest, QLatin1Char(';'));
                symbols = rest.first(symbolsEnd);
                classAndNumber = rest.sliced(symbolsEnd + 1);
            }
            const QStringView previous = entries[i - 1];
            if (!previous.isEmpty() && (previous[0] == QLatin1Char('t') || previous[0] == QLatin1Char('v')))
                length = 1;
        }
        auto waggon = std::make_unique<TOVWaggon>(this);
        waggon->SetImported(TTextPool::Shared(symbols), QString(), ShortWaggonWidth, LongWaggonWidth, length, nullptr,
                            isWaggon, TTextPool::Shared(diffDest), classAndNumber);
        if (narrow)
            waggon->DiffWidthIndex = 1;
        CurrentWaggon = Waggons.Append(std::move(waggon));
    }
}

std::unique_ptr<TOVTrack> TOVMain::ReadRawTrack(const QList<QStringView> &lines, bool *complete, bool *cancelled) const
{
    *complete = true;
    if (cancelled)
        *cancelled = false;
    // Types, classes, numbers, symbols, times and stations recur from train to train.
    const TTextPool sharedTexts;
    auto track = std::make_unique<TOVTrack>();
    track->SetHeader(lines.value(0).toString(), lines.value(1).toString(), TOVDataSet::CatchAllTrackName);
    std::optional<TProgressStep> progress;
    if (cancelled)
        progress.emplace(QStringLiteral("Rohdaten werden eingelesen …"), static_cast<int>(lines.size()), true);

    TRawRecord record;
    qsizetype p = 1;
    while (p < lines.size() - 1) {
        if (!TOVTrack::SplitRecord(static_cast<int>(p + 1), lines, record))
            break; // no further "Zugende": the rest is no record
        const int next = track->BuildTrain(*this, record.Entries());
        // The next record must start after this one, or the import would
        // read the same lines again and again.
        if (next <= p) {
            *complete = false;
            break;
        }
        p = next;
        if (progress && !progress->Advance(static_cast<int>(p))) {
            *cancelled = true;
            break;
        }
    }
    return track;
}

void TOVMain::InstallRawTrack(std::unique_ptr<TOVTrack> track)
{
    RawHeader1 = track->Row1;
    RawHeader2 = track->Row2;
    DataSet.NewTrackList();
    CurrentTrack = DataSet.AddTrack(std::move(track));
}

bool TOVMain::ParseRawData(const TTextLines &lines)
{
    bool complete = true;
    std::unique_ptr<TOVTrack> track = ReadRawTrack(lines.Views(), &complete, nullptr);
    CleanReadData({track.get()}, nullptr);
    InstallRawTrack(std::move(track));
    return complete;
}

namespace {

// NoTrainsMessage with the reason and the way out: an empty file, a file that
// is no text at all (a picture, a spreadsheet) and a text without one train
// line each call for a different step.
QString NoTrainsReason(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        return TOVMain::NoTrainsMessage
            + QStringLiteral(" Sie ist leer. Bitte die Rohdaten erneut exportieren und die neue Datei wählen.");
    // Text exports hold no control characters besides line ends and tabs.
    const bool binary = std::any_of(bytes.begin(), bytes.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f';
    });
    if (binary)
        return TOVMain::NoTrainsMessage
            + QStringLiteral(" Sie ist keine Textdatei. Bitte die exportierte Rohdaten-Datei (CSV) wählen.");
    return TOVMain::NoTrainsMessage
        + QStringLiteral(" Keine ihrer Zeilen ist eine Zugzeile der Rohdaten. Bitte die exportierte Rohdaten-Datei "
                         "(CSV) wählen.");
}

} // namespace

bool TOVMain::LoadRawData(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Dialogs().Warning({QStringLiteral("Fehler beim Öffenen der Rohdaten (OV-0010)!")});
        return false;
    }
    const QByteArray bytes = file.read(MaxRawFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        Dialogs().Warning({QStringLiteral("Fehler beim Öffenen der Rohdaten (OV-0010)!")});
        return false;
    }
    if (bytes.size() > MaxRawFileSize) {
        Dialogs().Warning({QStringLiteral("Die Rohdatei ist größer als %1 MB und wird nicht eingelesen!")
                               .arg(MaxRawFileSize / (1024 * 1024))});
        return false;
    }
    // The file is read into a track of its own first: a file without a train
    // (empty, a header only, not an export at all) or a cancelled reading must
    // not cost the user the data set now shown.
    // Decoded once; the lines are views into that text, and the records'
    // cells are read from them.
    const TTextLines lines(DecodeExport(bytes));
    bool complete = true;
    bool cancelled = false;
    std::unique_ptr<TOVTrack> track = ReadRawTrack(lines.Views(), &complete, &cancelled);
    if (cancelled)
        return false;
    if (track->Trains.IsEmpty()) {
        Dialogs().Information({NoTrainsReason(bytes)});
        return false;
    }
    QStringList implausible;
    for (const TOVTrain *train : track->Trains)
        if (train->Waggons.Count() > MaxPlausibleObjects)
            implausible.append(
                QStringLiteral("Zug %1 %2 hat %3 Objekte.").arg(train->Type, train->No).arg(train->Waggons.Count()));
    if (!implausible.isEmpty())
        Dialogs().Warning(
            QStringList{QStringLiteral("Die Rohdaten enthalten Züge mit mehr als %1 Objekten, bitte prüfen:")
                            .arg(MaxPlausibleObjects)}
            + implausible);
    CleanReadData({track.get()}, nullptr);
    RawLines = lines;
    InstallRawTrack(std::move(track));
    return true;
}
