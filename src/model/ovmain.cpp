/*
 * Holds the process's TOVMain and its version arithmetic. ParseVersion splits a version text into
 * four numbers, NormalizeVersion packs them into one integer with three digits for each part after
 * the first, and the two compare methods subtract two such integers. Failures show an error box
 * and give -1. The train-type lookups scan TrainTypes by exact name. OVMain() creates the shared
 * instance on its first call, and SetOVMain replaces it.
 */
#include "ovmain.h"

#include "blanks.h"

#include "dialogs.h"
#include "digits.h"
#include "runtimefiles.h"
#include "version.h"

#include <limits>
#include <optional>

namespace {

// Owned here; replacing it through SetOVMain destroys the previous instance.
std::unique_ptr<TOVMain> processMain;

struct TVersionParts {
    int Major = -1, Minor = -1, Release = -1, Build = -1;
};

// Thrown by ToInt and caught in the compare methods, so one catch covers a bad part in either
// text.
struct TConversionError { };

int ToInt(const QString &text)
{
    bool ok = false;
    // toInt rejects empty text, so ".1.2.3" throws here for its empty first part, as does "1.2.3."
    // for its empty last part.
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw TConversionError{};
    return value;
}

// Parts of a version text; empty when one of the first three separators is
// missing. Throws TConversionError on a part that is not a number.
std::optional<TVersionParts> ParseVersion(QString text)
{
    text = TrimText(text);
    int parts[3];
    for (int &part : parts) {
        int i = 0;
        while (i < text.size() && IsDecimalDigit(text[i]))
            ++i;
        if (i >= text.size())
            return std::nullopt;
        part = ToInt(text.left(i));
        text.remove(0, i + 1);
    }
    // The remainder must be a whole number, so trailing text after the last part makes ToInt
    // throw.
    return TVersionParts{parts[0], parts[1], parts[2], ToInt(text)};
}

// The difference of two ints always fits in qint64; clamping then keeps the result in int range.
int Clamp(qint64 value)
{
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

const QString TOVMain::NoTrainsMessage = QStringLiteral("Die Datei enthält keine Züge.");

TOVMain::TOVMain(const QString &iniPath)
    : WaggonClipboard(std::make_unique<TOVTrain>()), Ini(std::make_unique<TIniFile>(iniPath))
{
    // Keeps CurrentTrack from pointing at a track the data set has freed.
    DataSet.TrackReleased = [this](const TOVTrack *track) {
        if (CurrentTrack == track)
            CurrentTrack = nullptr;
    };
}

TOVMain::~TOVMain() = default;

QString TOVMain::DefaultIniPath()
{
    return TRuntimeFiles::ConfigurationPath();
}

QString TOVMain::ProgramVersion()
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(TAVOLEX_VERSION_MAJOR)
        .arg(TAVOLEX_VERSION_MINOR)
        .arg(TAVOLEX_VERSION_RELEASE)
        .arg(TAVOLEX_VERSION_BUILD);
}

bool TOVMain::GetVersion()
{
    Version = ProgramVersion();
    return true;
}

int TOVMain::NormalizeVersion(int major, int minor, int release, int build) const
{
    // Major 1, minor 5, release 0, build 3 give "1" + "005" + "000" + "003" = 1005000003. With
    // major 3, "3000000000" exceeds the int range, toInt fails and the error box follows.
    const QString joined = QString::number(major) + QStringLiteral("%1").arg(minor, 3, 10, QLatin1Char('0'))
        + QStringLiteral("%1").arg(release, 3, 10, QLatin1Char('0'))
        + QStringLiteral("%1").arg(build, 3, 10, QLatin1Char('0'));
    bool ok = false;
    const int value = joined.toInt(&ok);
    if (!ok) {
        Dialogs().Error({QStringLiteral("Fehler beim Normalisieren der Versionsnummer (OV-0061)!")});
        return -1;
    }
    return value;
}

// Version must already be filled (GetVersion); an empty Version parses to nullopt and leads to the
// format error.
int TOVMain::CompareWithVersion(const QString &version) const
{
    try {
        const auto program = ParseVersion(Version);
        const auto other = ParseVersion(version);
        if (!other || !program) {
            Dialogs().Error({QStringLiteral("Fehler beim Vergleichen der Versionsnummern (OV-0060)!"),
                             QStringLiteral("Falsches Format.")});
            return -1;
        }
        return Clamp(qint64(NormalizeVersion(program->Major, program->Minor, program->Release, program->Build))
                     - NormalizeVersion(other->Major, other->Minor, other->Release, other->Build));
    } catch (const TConversionError &) {
        Dialogs().Error({QStringLiteral("Fehler beim Vergleichen der Versionsnummern (OV-0059)!")});
        return -1;
    }
}

int TOVMain::CompareVersions(const QString &first, const QString &second) const
{
    try {
        const auto a = ParseVersion(first);
        if (!a) {
            Dialogs().Error({QStringLiteral("Fehler beim Vergleichen der Versionsnummern (OV-0060)!"),
                             QStringLiteral("Falsches Format.")});
            return -1;
        }
        const auto b = ParseVersion(second);
        if (!b) {
            Dialogs().Error({QStringLiteral("Fehler beim Vergleichen von 2 Versionsnummern (OV-0060)!"),
                             QStringLiteral("Falsches Format.")});
            return -1;
        }
        // Positive when the second text is the newer one.
        return Clamp(qint64(NormalizeVersion(b->Major, b->Minor, b->Release, b->Build))
                     - NormalizeVersion(a->Major, a->Minor, a->Release, a->Build));
    } catch (const TConversionError &) {
        Dialogs().Error({QStringLiteral("Fehler beim Vergleichen von 2 Versionsnummern (OV-0059)!")});
        return -1;
    }
}

const TTrainType *TOVMain::FindTrainType(const QString &name) const
{
    // Exact, case-sensitive comparison; the first entry with the name wins.
    for (const TTrainType &type : TrainTypes)
        if (type.Name == name)
            return &type;
    return nullptr;
}

int TOVMain::TrainTypeIndex(const QString &name) const
{
    const TTrainType *type = FindTrainType(name);
    return type ? type->Index : -1;
}

TTrainWidths TOVMain::WidthsForType(const QString &type) const
{
    // The widths in the order long, short, short splitter, long splitter; a name missing from the
    // table falls back to the report settings.
    if (const TTrainType *entry = FindTrainType(type))
        return {entry->LongWidth, entry->ShortWidth, entry->ShortSplitter, entry->LongSplitter};
    return {Settings.Real(QStringLiteral("SIZE_Wagon_Long_WIDTH")),
            Settings.Real(QStringLiteral("SIZE_Wagon_Short_WIDTH")),
            Settings.Real(QStringLiteral("TRAINSPLITTER_SHORT")), Settings.Real(QStringLiteral("TRAINSPLITTER_LONG"))};
}

TOVMain &OVMain()
{
    // Created lazily, so after SetOVMain(nullptr) the next call builds a fresh instance from
    // DefaultIniPath().
    if (!processMain)
        processMain = std::make_unique<TOVMain>(TOVMain::DefaultIniPath());
    return *processMain;
}

void SetOVMain(std::unique_ptr<TOVMain> main)
{
    processMain = std::move(main);
}
