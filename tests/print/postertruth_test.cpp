/*
 * Builds posters from the sample exports and from a generated export full of irregular cells, then
 * checks them against their own legend. Each fill colour in a row must have a legend swatch, and
 * each swatch a fill. Each pictogram letter drawn must have a legend key, unless the preflight
 * names it as lacking text. No legend text may be blank, no sheet may draw a preflight refusal,
 * and each sheet carries exactly one location marker when a location is set. A second test gives a
 * bus train a wagon with one pictogram and checks that the untexted key "Bus" is left out of the
 * legend and named by the preflight.
 */
#include "posterfixture.h"

#include "config/pictofont.h"
#include "print/graphiccontainer.h"
#include "print/posterprint.h"
#include "print/preflight.h"

#include <QDir>
#include <QSet>
#include <QStringEncoder>

#include <ostream>

namespace {

// An export as they come from the field: destination text slid into the
// symbol cells, classes and train types nobody configured, remarks of six
// lines, destinations longer than their column, wagons of their own
// destination side by side.
QByteArray MessyExport(int trains)
{
    // Indexed by t % 8, so each train of the 45-, 60- and 80-train exports takes one of these
    // eight types in turn.
    static const char *const types[] = {"ICE", "IC", "ICE -S", "Bus", "CNL", "RE", "EC", "S"};
    // Each cell is one wagon's lines; "%1" takes a wagon number. Indexed by (t + w) % 12, so each
    // train starts the sequence one cell further on than the train before it.
    static const char *const wagons[] = {
        "fk\n2. Kl %1\n",
        "F\xfcrth(Bay)Hbf|Kurswagen\n1. Kl %1\n",
        "Z\ni. Kl\n",
        "hZ\nh. Kl %1\n",
        "\nx. Kl %1\n",
        "Ap\n4. Kl %1\n",
        "Karlsruhe-Durlach|XX\nfC\n3. Kl %1\n",
        "Kehl|XX\n\n2. Kl %1\n",
        "U\nk %1\n",
        "nD\n7. Kl %1\n",
        "\nd %1\n",
        "oi\n2i %1\n",
    };
    // The title row carries the validity period. The second row places sector letters A to F over
    // the columns.
    QString text = QStringLiteral("Wagenreihungsplan;Jahresfahrplan 2027;Prüfstadt Hbf;gültig vom 13.12.2026 bis "
                                  "11.12.2027;Stand 02.11.2026\n;;;;;;A;;;;B;;;;C;;;;D;;;;E;;;;F;;;\n");
    for (int t = 0; t < trains; ++t) {
        // Times run from 05.00 in quarter hours, four trains to the hour: t = 5 gives '06.15'.
        text += QStringLiteral("\"1\";'%1.%2';").arg(5 + t / 4, 2, 10, QLatin1Char('0')).arg(t % 4 * 15, 2, 10,
                                                                                              QLatin1Char('0'));
        // The number is 1000 + 7 t, so t = 3 gives "1021".
        text += QStringLiteral("\"%1\n%2\n\";").arg(QLatin1String(types[t % 8])).arg(1000 + t * 7);
        // Every third train gets the "Sprinter|" prefix and all six remark lines. The others get t
        // % 2 lines: t = 1 gets one line, and t = 2 and t = 4 get none.
        QString remarks = t % 3 == 0 ? QStringLiteral("Sprinter|") : QStringLiteral("|");
        const int lines = t % 3 == 0 ? 6 : t % 2;
        for (int l = 0; l < lines; ++l)
            remarks += QStringList{QStringLiteral("Zuschlag 4,50 € für Reisende ohne Reservierung"),
                                   QStringLiteral("ca. 5‰ Steigung bis Lüneburg"),
                                   QStringLiteral("verkehrt nicht an Feiertagen"), QStringLiteral("Bordrestaurant"),
                                   QStringLiteral("Fahrradmitnahme reservierungspflichtig"),
                                   QStringLiteral("Zugteilung in Hamm (Westf)")}[l]
                + QLatin1Char('\n');
        text += QLatin1Char('"') + remarks + QStringLiteral("\";");
        // A destination far longer than its column, with a second and third line.
        text += QStringLiteral("\"Frankfurt (Main) Flughafen Fernbahnhof über Mannheim Hbf|X\n"
                               "Amsterdam Centraal Zürich HB Basel SBB Interlaken Ost\nKöln Hbf\n\";\"q\";");
        // Nine wagon cells per train, each written as a quoted field.
        for (int w = 0; w < 9; ++w) {
            // A wagon without a number ("i. Kl") takes none.
            QString wagon = QString::fromLatin1(wagons[(t + w) % 12]);
            // The wagon number is 10 t + w: t = 2, w = 3 gives 23.
            if (wagon.contains(QLatin1String("%1")))
                wagon = wagon.arg(t * 10 + w);
            text += QLatin1Char('"') + wagon + QStringLiteral("\";");
        }
        // "rZugende" ends every train row.
        text += QStringLiteral("\"rZugende\n");
    }
    // The text is encoded in windows-1252, so €, ‰ and the umlauts reach the loader in that code
    // page.
    QStringEncoder encode("windows-1252");
    return encode(text);
}

// File null means the export is generated with Trains trains. Language counts from 1, and an empty
// Standort means no pin.
struct TTruthCase {
    const char *Name;
    const char *File; // a sample below the test data, or none for a generated export
    int Trains;       // of the generated export
    int Language;
    const char *Standort;
};

void PrintTo(const TTruthCase &c, std::ostream *os)
{
    *os << c.Name;
}

class PosterTruth : public PosterTest, public ::testing::WithParamInterface<TTruthCase> {
protected:
    // Returns the last track that is neither the train store nor the fixture's empty "Gleis 1", so
    // it returns the track the export added. It returns nullptr when the load added none.
    TOVTrack *Load(const QString &path)
    {
        EXPECT_TRUE(Main->LoadRawData(path)) << path.toStdString();
        TOVTrack *loaded = nullptr;
        for (TOVTrack *track : Main->DataSet.Tracks())
            if (track != Main->DataSet.TrainStore() && track != Track)
                loaded = track;
        return loaded;
    }
    // Collects, over all sheets, the brush colours of items with one of the given names that draw
    // a fill.
    static QSet<TColor> Brushes(const TDisplayList &list, const QStringList &names)
    {
        QSet<TColor> colors;
        for (const TDisplaySheet &sheet : list.Sheets)
            for (const TDisplayItem &item : sheet.Items)
                if (names.contains(item.Name) && item.HasBrush)
                    colors.insert(item.Brush);
        return colors;
    }
    // An empty family accepts any font. Otherwise only texts set in that family count.
    static QSet<QString> Texts(const TDisplayList &list, const QStringList &names, const QString &family = {})
    {
        QSet<QString> texts;
        for (const TDisplaySheet &sheet : list.Sheets)
            for (const TDisplayItem &item : sheet.Items)
                if (names.contains(item.Name) && (family.isEmpty() || item.Font.Family == family))
                    texts.insert(item.Text);
        return texts;
    }
};

// What the legend says is what the rows show, and what the rows print stays
// in its row, for the samples and for exports as messy as they come.
TEST_P(PosterTruth, TheLegendExplainsExactlyWhatIsDrawnAndEveryTextStaysInItsRow)
{
    const TTruthCase &c = GetParam();
    QString path;
    if (c.File) {
        path = TestDataPath(QString::fromLatin1(c.File));
    } else {
        // The generated export goes into the fixture's temporary directory.
        path = Dir.filePath(QStringLiteral("messy.csv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(MessyExport(c.Trains));
        // The README's pictures of a messy export are printed from this file.
        const QString keep = qEnvironmentVariable("TAVOLEX_KEEP_EXPORT");
        // Only the 60-train export is copied to the path the environment variable names, replacing
        // any file already there.
        if (!keep.isEmpty() && c.Trains == 60) {
            QFile::remove(keep);
            QFile::copy(path, keep);
        }
    }
    TOVTrack *track = Load(path);
    ASSERT_NE(track, nullptr);
    // Set before the sheets are built, so the pin is placed on them.
    track->Standort = QString::fromLatin1(c.Standort);
    TPrintOptions options;
    // The case counts languages from 1 and the options count from 0: 4 becomes 3.
    options.Language = c.Language - 1;
    const TDisplayList list = BuildPosterSheets(*Main, *track, options);
    ASSERT_FALSE(list.Sheets.isEmpty());

    using G = TOVGraphicContainer;
    // Set equality: a fill without a swatch fails, and so does a swatch without a fill.
    const QSet<TColor> fills = Brushes(list, {G::BodyName, G::RegioFillName});
    const QSet<TColor> swatches = Brushes(list, {QStringLiteral("legendSwatch")});
    EXPECT_EQ(fills, swatches);

    // Every pictogram letter drawn is explained, or named for want of its
    // text; every pictogram key is drawn.
    QSet<QString> drawn = Texts(list, {G::SymbolName, G::NumberIconName});
    // Only keys set in "Vireo" count as pictogram keys.
    const QSet<QString> keys = Texts(list, {QStringLiteral("legendKey")}, QStringLiteral("Vireo"));
    const QStringList notes = Preflight(list).filter(QStringLiteral("hat keinen Legendentext"));
    // Loops over a copy, since letters are removed from drawn inside the loop.
    for (const QString &letter : QSet<QString>(drawn))
        if (notes.contains(QStringLiteral("Symbol '%1' hat keinen Legendentext").arg(letter)))
            drawn.remove(letter);
    EXPECT_EQ(drawn, keys);

    // A legend text made only of slashes and blanks fails.
    for (const QString &text : Texts(list, {QStringLiteral("legendText")})) {
        QString rest = text;
        rest.remove(QLatin1Char('/'));
        EXPECT_FALSE(rest.trimmed().isEmpty()) << '"' << text.toStdString() << '"';
    }

    // The sheet index is passed along with each sheet.
    for (int s = 0; s < list.Sheets.size(); ++s)
        EXPECT_EQ(PreflightRefusals(list.Sheets[s], s), QStringList());

    // "C", "D" and "B+12,5" pin the poster; "" does not.
    const bool pinned = *c.Standort != '\0';
    for (const TDisplaySheet &sheet : list.Sheets) {
        // A pinned poster has exactly one marker and one location text on every sheet; an unpinned
        // one has none.
        EXPECT_EQ(Named(sheet, QStringLiteral("standortMarker")).size(), pinned ? 1 : 0);
        EXPECT_EQ(Named(sheet, QStringLiteral("qrlStandortText")).size(), pinned ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Posters, PosterTruth,
    ::testing::Values(TTruthCase{"SampleGerman", "../../examples/karlsruhe-hbf.csv", 0, 1, ""},
                      TTruthCase{"SampleFourLanguagesWithPin", "../../examples/karlsruhe-hbf.csv", 0, 4, "C"},
                      TTruthCase{"RegionalGerman", "../../examples/musterstadt-regio.csv", 0, 1, "B+12,5"},
                      TTruthCase{"RegionalFourLanguages", "../../examples/musterstadt-regio.csv", 0, 4, ""},
                      TTruthCase{"Messy45German", nullptr, 45, 1, ""},
                      TTruthCase{"Messy60FourLanguagesWithPin", nullptr, 60, 4, "D"},
                      TTruthCase{"Messy80FourLanguages", nullptr, 80, 4, ""}),
    [](const auto &info) { return std::string(info.param.Name); });

// A key without text leaves no empty entry and is said before printing.
TEST_F(PosterTest, AKeyWithoutTextIsLeftOutAndNamedByThePreflight)
{
    // A bus train with one second-class wagon carrying pictogram "f".
    TOVTrain *train = AddTrain(QStringLiteral("06.05"), QStringLiteral("Bus"), QStringLiteral("7"));
    auto wagon = std::make_unique<TOVWaggon>(train);
    wagon->IsWaggon = true;
    wagon->Type = QStringLiteral("2. Kl");
    wagon->Symbols = QStringLiteral("f");
    wagon->Length = 2;
    train->Waggons.Append(std::move(wagon));
    const TDisplayList list = BuildPosterSheets(*Main, *Track, {});
    ASSERT_FALSE(list.Sheets.isEmpty());
    QStringList keys;
    for (const TDisplayItem &item : Named(list.Sheets[0], QStringLiteral("legendKey")))
        keys << item.Text;
    // "f" keeps its key and "Bus" has none. The preflight's legend warnings are exactly the one
    // naming 'Bus'.
    EXPECT_FALSE(keys.contains(QStringLiteral("Bus")));
    EXPECT_TRUE(keys.contains(QStringLiteral("f")));
    const QStringList warnings = Preflight(list);
    EXPECT_EQ(warnings.filter(QStringLiteral("Legendentext")),
              QStringList({QStringLiteral("Symbol 'Bus' hat keinen Legendentext")}));
}

} // namespace
