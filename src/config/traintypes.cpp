/*
 * Reads and writes the train-type parts of the configuration file. LoadTrainTypes fills the main
 * object's TrainTypes from the long-name section and from per-type widths, whose defaults come
 * from the settings. TrainTypeName and TrainNumber split "type number" texts, and
 * TrainTypeStatistics uses the name part to count a track's trains per listed type.
 * TTrainTypeStore keeps one ini section for each attribute of a type (priority, long name,
 * colour). Each of its writes and deletes shows its own German error box when it fails and then
 * returns false.
 */
#include "traintypes.h"

#include "model/blanks.h"

#include "configreal.h"

#include "model/digits.h"
#include "model/dialogs.h"
#include "model/ovmain.h"
#include "model/track.h"

#include <QHash>

#include <algorithm>

// The loop runs from the last key down to the first, so TrainTypes ends up in reverse file order
// while Index keeps each file position. For example, keys [ICE, IC, RE] are appended as RE(2),
// IC(1), ICE(0). A width that does not parse returns false at once, and TrainTypes keeps only the
// types appended before it.
bool LoadTrainTypes(TOVMain &main)
{
    const TIniFile &ini = main.IniFile();
    const TSettings &s = main.Settings;
    const QString section = QStringLiteral("AlternateTrainDisplay");
    main.TrainTypes.clear();
    const QStringList names = ini.ReadSection(QStringLiteral("TRAINTYPES"));
    for (int n = names.size() - 1; n >= 0; --n) {
        TTrainType type;
        type.Index = n;
        type.Name = names[n];
        type.LongName = ini.ReadString(QStringLiteral("TRAINTYPES"), names[n], QStringLiteral("0"));
        // A missing key already yields "0". An explicitly empty value is turned into "0" here as
        // well, so LongName is never empty.
        if (type.LongName.isEmpty())
            type.LongName = QStringLiteral("0");
        // Each row pairs a per-type key suffix with the settings key that supplies its default,
        // and points at the field of the local type to fill.
        const struct {
            const char *suffix;
            const char *defaultKey;
            double *field;
        } widths[] = {
            {"_SIZE_LONG_WIDTH", "SIZE_Wagon_Long_WIDTH", &type.LongWidth},
            {"_SIZE_SHORT_WIDTH", "SIZE_Wagon_Short_WIDTH", &type.ShortWidth},
            {"__SHORT_TRAINSPLITTER", "TRAINSPLITTER_SHORT", &type.ShortSplitter},
            {"_LONG_TRAINSPLITTER", "TRAINSPLITTER_LONG", &type.LongSplitter},
        };
        for (const auto &width : widths) {
            // The key is the type name plus the suffix, for example "ICE_SIZE_LONG_WIDTH". The
            // default is formatted back to text, so a missing entry goes through the same parse as
            // a written one.
            const QString text = ini.ReadString(section, names[n] + QLatin1String(width.suffix),
                                                FormatConfigReal(s.Real(QLatin1String(width.defaultKey))));
            if (!ParseConfigReal(text, width.field))
                return false;
        }
        main.TrainTypes.append(type);
    }
    return true;
}

namespace {

// The keys of this section are the list of known types; the editor list and the statistics both
// read it.
const QString PrioritySection = QStringLiteral("SYMBOLS_TRAINTYPES");
const QString LongNameSection = QStringLiteral("TRAINTYPES");
const QString ColorSection = QStringLiteral("CMYK_RGB_COLORS");
const QString ColorPrefix = QStringLiteral("CMYK_TRAINTYPE_");

// A missing file counts as readable and simply gives an empty list. Any other status that is not
// Ok is refused.
bool Readable(const TIniFile &ini)
{
    const TIniFile::TStatus status = ini.Status();
    return status == TIniFile::TStatus::Ok || status == TIniFile::TStatus::Missing;
}

} // namespace

// The text is trimmed before and after the filtering, so the blank between type and number
// disappears: " IC 2023 " becomes "IC " and then "IC".
QString TrainTypeName(const QString &text)
{
    QString name;
    for (QChar c : TrimText(text))
        if (!IsDecimalDigit(c) && c != QLatin1Char('/'))
            name += c;
    return TrimText(name);
}

QString TrainNumber(const QString &text)
{
    return DecimalDigits(text);
}

QString TrainTypeColorKey(const QString &name)
{
    return ColorPrefix + TrainTypeName(name);
}

TColor TrainTypeColor(const TIniFile &ini, const QString &name)
{
    return TOVMain::LoadColor(ini, TrainTypeColorKey(name), 0);
}

TColor TrainTypeColor(const TOVMain &main, const QString &name)
{
    return TrainTypeColor(main.IniFile(), name);
}

QString TrainTypeStatistics(const TIniFile &ini, const TOwnedList<TOVTrack> &tracks, const QString &activeCaption)
{
    struct TCount {
        QString Name;
        int Count = 0;
    };
    QList<TCount> counts;
    // Listed names by their case-folded form; the first of equal names counts.
    QHash<QString, qsizetype> listed;
    // The match is case-folded, so a train of type "ice" counts under a listed "ICE".
    for (const QString &name : ini.ReadSection(PrioritySection)) {
        const QString key = name.toCaseFolded();
        // Every key gets a row in counts, but only the first of several case-equal keys gets the
        // hash entry. The later duplicates stay at zero and are never printed.
        if (!listed.contains(key))
            listed.insert(key, counts.size());
        counts.append({name, 0});
    }

    const QString caption = TrimText(activeCaption);
    const TOVTrack *track = nullptr;
    // The first track whose trimmed number equals the trimmed caption is used. With no such track,
    // the result is just the total of 0.
    for (const TOVTrack *t : tracks) {
        if (TrimText(t->No) == caption) {
            track = t;
            break;
        }
    }
    if (track) {
        qsizetype unlisted = -1;
        for (const TOVTrain *train : track->Trains) {
            const QString type = TrainTypeName(train->Type);
            const auto it = listed.constFind(type.toCaseFolded());
            if (it != listed.constEnd()) {
                ++counts[*it].Count;
            } else if (!type.isEmpty()) {
                if (unlisted < 0) {
                    unlisted = counts.size();
                    counts.append({QStringLiteral("??"), 0});
                }
                ++counts[unlisted].Count;
            }
        }
    }

    int sum = 0;
    QString details;
    for (const TCount &c : std::as_const(counts)) {
        sum += c.Count;
        if (c.Count > 0)
            details += QLatin1Char(' ') + c.Name + QStringLiteral(": ") + QString::number(c.Count) + QLatin1Char(';');
    }
    return QStringLiteral("Anzahl der Züge: ") + QString::number(sum) + QLatin1Char(';') + details;
}

bool TTrainTypeStore::ReadTrainTypeList(QStringList &list) const
{
    // The list is cleared first, so the caller gets an empty list when the file cannot be read.
    list.clear();
    if (!Readable(Ini)) {
        Dialogs().Error({QStringLiteral("Fehler beim Einlesen der Zuggattungen !")});
        return false;
    }
    list = Ini.ReadSection(PrioritySection);
    return true;
}

QString TTrainTypeStore::ReadPriority(const QString &shortName) const
{
    return Ini.ReadString(PrioritySection, shortName, QString());
}

QString TTrainTypeStore::ReadLongName(const QString &shortName) const
{
    return Ini.ReadString(LongNameSection, shortName, QString());
}

QString TTrainTypeStore::ReadColorText(const QString &shortName) const
{
    return Ini.ReadString(ColorSection, ColorPrefix + TrainTypeName(shortName), QString());
}

bool TTrainTypeStore::WritePriority(const QString &shortName, int priority)
{
    if (Ini.WriteInteger(PrioritySection, shortName, priority))
        return true;
    Dialogs().Error({QStringLiteral("Fehler beim Schreiben der Priorität !")});
    return false;
}

bool TTrainTypeStore::WriteLongName(const QString &shortName, const QString &longName)
{
    if (Ini.WriteString(LongNameSection, shortName, longName))
        return true;
    Dialogs().Error({QStringLiteral("Fehler beim Schreiben der Langbezeichnung !")});
    return false;
}

bool TTrainTypeStore::WriteColorText(const QString &shortName, const QString &colorText)
{
    if (Ini.WriteString(ColorSection, ColorPrefix + shortName, colorText))
        return true;
    Dialogs().Error({QStringLiteral("Fehler beim Schreiben der CMYK-Farbwerte !")});
    return false;
}

bool TTrainTypeStore::DeleteTrainType(const QString &shortName)
{
    // The && stops at the first failed delete, so the remaining keys of the type stay in the file;
    // the error box is shown either way.
    if (Ini.DeleteKey(PrioritySection, shortName) && Ini.DeleteKey(LongNameSection, shortName)
        && Ini.DeleteKey(ColorSection, ColorPrefix + shortName))
        return true;
    Dialogs().Error({QStringLiteral("Fehler beim Löschen der Zuggatung !")});
    return false;
}

bool TTrainTypeStore::ColorsAreRgb() const
{
    // The comparison is exact and case-sensitive. Any other value, or no value at all, means CMYK.
    return Ini.ReadString(ColorSection, QStringLiteral("ColorType"), QString()) == QLatin1String("RGB");
}
