/*
 * Fills the main object's TrainTypes from the INI file's "TRAINTYPES" section, one entry per key,
 * with the key's value as the long name. For each type it also reads four widths from
 * "AlternateTrainDisplay", falling back to the wagon and splitter values in the settings.
 */
#include "traintypes.h"

#include "configuration.h"

#include "model/ovmain.h"

bool LoadTrainTypes(TOVMain &main)
{
    const TIniFile &ini = main.IniFile();
    const TSettings &s = main.Settings;
    const QString section = QStringLiteral("AlternateTrainDisplay");
    main.TrainTypes.clear();
    const QStringList names = ini.ReadSection(QStringLiteral("TRAINTYPES"));
    // Walking the names backwards puts the list in reverse file order while Index keeps the file
    // position: with keys A, B, C, the first entry is C with Index 2.
    for (int n = names.size() - 1; n >= 0; --n) {
        TTrainType type;
        type.Index = n;
        type.Name = names[n];
        type.LongName = ini.ReadString(QStringLiteral("TRAINTYPES"), names[n], QStringLiteral("0"));
        // An entry whose value is empty gets "0", the same as a missing one.
        if (type.LongName.isEmpty())
            type.LongName = QStringLiteral("0");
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
            // The default is the setting formatted as config text, so a missing key and a stored
            // one go through the same parser.
            const QString text = ini.ReadString(section, names[n] + QLatin1String(width.suffix),
                                                FormatConfigReal(s.Real(QLatin1String(width.defaultKey))));
            // A width that does not parse ends the reading with false; the types appended before
            // it stay in TrainTypes.
            if (!ParseConfigReal(text, width.field))
                return false;
        }
        main.TrainTypes.append(type);
    }
    return true;
}
