// Import of the raw timetable and formation export: one catch-all track with
// every train of the file.
//
// A record of the export is a run of lines of quoted cells, ended by the word
// "Zugende". Multi-line cells carry their line breaks, which become "$" while
// reading and ";" after the clean-up, so every later step works on one line of
// text per cell.

#include "blanks.h"
#include "dialogs.h"
#include "digits.h"
#include "ovmain.h"
#include "progress.h"
#include "textcodec.h"
#include "textpool.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

const QString EndWord = QStringLiteral("Zugende");
// A record's first line holds this sequence; the text up to its apostrophe is
// the record's mark.
const QString RecordStart = QStringLiteral("\";'");

bool IsQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// Text before the first `separator`; empty when there is none.
QString Before(const QString &text, QChar separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? QString() : text.left(at);
}

QString WithoutLastChar(const QString &text)
{
    return text.left(text.size() - 1);
}

// Locomotive symbols written between two cells end up inside the following
// cell as ";x;"; each becomes an entry of its own behind that cell. The
// letter s stays in the cell's text as well.
void SplitOutLocomotives(QStringList &entries)
{
    static const char Letters[] = {'s', 'q', 'r', 't', 'v'};
    static const char *const Patterns[] = {";s;", ";q;", ";r;", ";t;", ";v;"};
    // Built anew rather than inserted into, so a record of many cells stays linear.
    QStringList split;
    split.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        split.append(entries[i]);
        if (i == 0)
            continue;
        QString &entry = split[split.size() - 1];
        QStringList letters;
        // Most cells hold no ";" and so none of the patterns.
        const bool separators = entry.contains(QLatin1Char(';'));
        for (int l = 0; separators && l < 5; ++l) {
            const char letter = Letters[l];
            const qsizetype at = entry.indexOf(QLatin1String(Patterns[l]));
            if (at < 0)
                continue;
            if (letter != 's')
                entry.remove(at + 1, 1);
            letters.append(QString(QLatin1Char(letter)));
        }
        split.append(letters);
    }
    entries = split;
}

// The cell separators go, line breaks become ";". The remark cell keeps its
// ";" because the name is split off there later.
void CleanUp(QStringList &entries)
{
    for (qsizetype i = 1; i < entries.size(); ++i) {
        const QString &entry = entries[i];
        // Most cells have nothing to clean and keep their text as it is.
        if (!entry.contains(QLatin1Char('$')) && (i == 3 || !entry.contains(QLatin1Char(';'))))
            continue;
        QString cleaned(entry.size(), Qt::Uninitialized);
        QChar *out = cleaned.data();
        for (QChar c : entry) {
            if (c == QLatin1Char('$'))
                *out++ = QLatin1Char(';');
            else if (i == 3 || c != QLatin1Char(';'))
                *out++ = c;
        }
        cleaned.resize(out - cleaned.constData());
        entries[i] = cleaned;
    }
}

// The export writes some locomotive pairs in an order the posters do not
// draw; these are the pairs and what they stand for.
void RewriteLocomotivePairs(QStringList &entries)
{
    static const char *const Pairs[][2] = {
        {"tv", "vt"}, {"qv", "vq"}, {"sv", "st"}, {"ts", "vs"}, {"vr", "rt"}, {"qt", "vq"}, {"rv", "rt"},
    };
    qsizetype i = 1;
    while (i + 1 < entries.size()) {
        bool rewritten = false;
        if (entries[i].size() == 1 && entries[i + 1].size() == 1) {
            const QString pair = entries[i] + entries[i + 1];
            for (const auto &rule : Pairs) {
                if (pair == QLatin1String(rule[0])) {
                    entries[i] = QString(QLatin1Char(rule[1][0]));
                    entries[i + 1] = QString(QLatin1Char(rule[1][1]));
                    rewritten = true;
                    break;
                }
            }
        }
        i += rewritten ? 2 : 1;
    }
}

// Remark text of the remark cell: one line per ";", without the blanks that
// follow a line break.
QString RemarkLines(const QString &text)
{
    QString lines;
    lines.reserve(text.size());
    bool afterBreak = false;
    for (QChar c : text) {
        if (c == QLatin1Char(';')) {
            lines += QLatin1Char('\n');
            afterBreak = true;
        } else if (afterBreak && c == QLatin1Char(' ')) {
            continue;
        } else {
            lines += c;
            afterBreak = false;
        }
    }
    return lines;
}

QStringList ViaStations(const QString &destination)
{
    const qsizetype firstSeparator = destination.indexOf(QLatin1Char(';'));
    QString rest = firstSeparator >= 1 ? destination.mid(firstSeparator) : WithoutLastChar(destination);
    // The cell's last line ends with a line break, which is a ";" by now.
    rest = WithoutLastChar(rest);
    QStringList stations;
    for (const QString &item : rest.split(QLatin1Char(';'))) {
        if (TrimText(item).isEmpty())
            continue;
        const qsizetype bar = item.indexOf(QLatin1Char('|'));
        stations.append(TTextPool::Shared(bar < 0 ? item : item.left(bar)));
    }
    return stations;
}

} // namespace

QStringList TOVTrack::SplitRecord(int first, const QStringList &lines)
{
    QStringList entries;
    QString text;
    qint64 quotes = 0;
    bool closed = false;
    for (qsizetype lineNo = std::max(first, 0); lineNo < lines.size(); ++lineNo) {
        const QString &line = lines[lineNo];
        qsizetype from = 0;
        const qsizetype start = line.indexOf(RecordStart);
        if (start >= 0) {
            if (closed) {
                entries.append(text);
                text.clear();
                closed = false;
            }
            const QString mark = DecimalDigits(line.left(start + RecordStart.size()));
            entries.append(mark.isEmpty() ? QStringLiteral("0") : mark);
            from = start + RecordStart.size() - 1; // the apostrophe opens the next cell
        }
        qsizetype k = from;
        while (k < line.size()) {
            if (closed) {
                entries.append(text);
                text.clear();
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
            const qsizetype before = text.size();
            text.append(line.constData() + k, end - k);
            k = end;
            const qsizetype word = text.indexOf(EndWord, std::max<qsizetype>(0, before - EndWord.size() + 1));
            if (word >= 0) {
                text.truncate(word);
                entries.append(text);
                entries.append(QString::number(lineNo));
                SplitOutLocomotives(entries);
                CleanUp(entries);
                RewriteLocomotivePairs(entries);
                return entries;
            }
        }
        if (!TrimText(text).isEmpty())
            text += QLatin1Char('$');
    }
    return {};
}

int TOVTrack::BuildTrain(const TOVMain &main, const QStringList &entries)
{
    // Mark, time, type, remarks and destination. A record without a destination
    // cell still makes a train: its line index then stands in that place and
    // gives neither a destination nor via stations.
    if (entries.size() < 5)
        return -1;
    const QString &e2 = entries[2];
    const QString &e3 = entries[3];
    const QString &e4 = entries[4];

    const QString type = TTextPool::Shared(Before(e2, QLatin1Char(';')));
    QString no;
    const qsizetype typeEnd = e2.indexOf(QLatin1Char(';'));
    if (typeEnd >= 0) {
        no = e2.mid(typeEnd + 1);
        const qsizetype next = no.indexOf(QLatin1Char(';'));
        if (next >= 0)
            no.remove(next, 1);
    } else {
        no = WithoutLastChar(e2);
    }

    QString name = TrimText(Before(e3, QLatin1Char('|')));
    const qsizetype nameSeparator = name.indexOf(QLatin1Char(';'));
    if (nameSeparator >= 0)
        name.remove(nameSeparator, 1);
    const qsizetype bar = e3.indexOf(QLatin1Char('|'));
    QString remarks = bar >= 0 ? e3.mid(bar + 1) : WithoutLastChar(e3);
    if (remarks == QLatin1String(";"))
        remarks.clear();
    remarks = TTextPool::Shared(RemarkLines(remarks));

    const QString dest = TTextPool::Shared(Before(e4, QLatin1Char('|')));
    const QStringList via = ViaStations(e4);

    auto train = std::make_unique<TOVTrain>();
    train->SetAll(TTextPool::Shared(entries[0]), TTextPool::Shared(entries[1]), type, main.TrainTypeIndex(type), no, {},
                  {}, {}, {}, {}, {}, {}, TTextPool::Shared(name), remarks, remarks, dest, via,
                  main.WidthsForType(type));
    CurrentTrain = Trains.Append(std::move(train));
    CurrentTrain->BuildObjects(entries);

    bool ok = false;
    const int lineIndex = entries.last().toInt(&ok);
    return ok ? lineIndex : -1;
}

void TOVTrain::BuildObjects(const QStringList &entries)
{
    for (qsizetype i = 5; i < entries.size() - 1; ++i) {
        const QString &entry = entries[i];
        QString symbols;
        QString diffDest;
        QString classAndNumber;
        bool isWaggon = true;
        int length = 2;
        if (entry.size() == 1) {
            isWaggon = false;
            length = 0;
            classAndNumber = entry;
        } else {
            // The cell's last line break is no separator of its lines.
            const qsizetype lineBreaks = entry.left(entry.size() - 1).count(QLatin1Char(';'));
            const qsizetype firstBreak = entry.indexOf(QLatin1Char(';'));
            if (lineBreaks == 0) {
                classAndNumber = entry;
            } else if (lineBreaks == 1) {
                symbols = entry.left(firstBreak);
                classAndNumber = entry.mid(firstBreak + 1);
            } else {
                diffDest = entry.left(firstBreak);
                const qsizetype stationEnd = diffDest.indexOf(QLatin1Char('|'));
                if (stationEnd >= 0)
                    diffDest.truncate(stationEnd);
                const QString rest = entry.mid(firstBreak + 1);
                const qsizetype symbolsEnd = rest.indexOf(QLatin1Char(';'));
                symbols = rest.left(symbolsEnd);
                classAndNumber = rest.mid(symbolsEnd + 1);
            }
            const QString &previous = entries[i - 1];
            if (!previous.isEmpty() && (previous[0] == QLatin1Char('t') || previous[0] == QLatin1Char('v')))
                length = 1;
        }
        auto waggon = std::make_unique<TOVWaggon>(this);
        waggon->SetImported(TTextPool::Shared(symbols), QString(), ShortWaggonWidth, LongWaggonWidth, length, nullptr,
                            isWaggon, TTextPool::Shared(diffDest), classAndNumber);
        waggon->Type = TTextPool::Shared(waggon->Type);
        waggon->No = TTextPool::Shared(waggon->No);
        if (Type == QLatin1String("TGV"))
            waggon->DiffWidthIndex = 1;
        CurrentWaggon = Waggons.Append(std::move(waggon));
    }
}

std::unique_ptr<TOVTrack> TOVMain::ReadRawTrack(const QStringList &lines, bool *complete, bool *cancelled) const
{
    *complete = true;
    if (cancelled)
        *cancelled = false;
    // Types, classes, numbers, symbols, times and stations recur from train to train.
    const TTextPool sharedTexts;
    auto track = std::make_unique<TOVTrack>();
    track->SetHeader(lines.value(0), lines.value(1), TOVDataSet::CatchAllTrackName);
    std::optional<TProgressStep> progress;
    if (cancelled)
        progress.emplace(QStringLiteral("Rohdaten werden eingelesen …"), static_cast<int>(lines.size()), true);

    qsizetype p = 1;
    while (p < lines.size() - 1) {
        const QStringList entries = TOVTrack::SplitRecord(static_cast<int>(p + 1), lines);
        if (entries.isEmpty())
            break; // no further "Zugende": the rest is no record
        const int next = track->BuildTrain(*this, entries);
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

bool TOVMain::ParseRawData(const QStringList &lines)
{
    bool complete = true;
    InstallRawTrack(ReadRawTrack(lines, &complete, nullptr));
    return complete;
}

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
    const QStringList lines = SplitLines(DecodeExport(bytes));
    bool complete = true;
    bool cancelled = false;
    std::unique_ptr<TOVTrack> track = ReadRawTrack(lines, &complete, &cancelled);
    if (cancelled)
        return false;
    if (track->Trains.IsEmpty()) {
        Dialogs().Information({NoTrainsMessage});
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
    RawLines = lines;
    InstallRawTrack(std::move(track));
    return true;
}
