// Colour entries of the configuration: "C-M-Y-K" percentages or "R-G-B"
// values, optionally two of them joined by "/".
#include "dialogs.h"

#include "blanks.h"
#include "ovmain.h"

namespace {

const QString ColorSection = QStringLiteral("CMYK_RGB_COLORS");

// Splits "a-b-c[-d]" into `count` decimal integers; false on any malformed part.
bool ParseComponents(const QString &value, int count, int *out)
{
    const QStringList parts = value.split(QLatin1Char('-'));
    if (parts.size() < count)
        return false;
    for (int i = 0; i < count; ++i) {
        // The last component takes the rest of the text, so "1-2-3-4-5" is malformed.
        const QString part = i == count - 1 ? QStringList(parts.mid(i)).join(QLatin1Char('-')) : parts[i];
        bool ok = false;
        out[i] = TrimText(part).toInt(&ok, 10);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

TColor TOVMain::LoadColor(const TIniFile &ini, const QString &key, int valueNo)
{
    // Components that the entry does not define stay grey.
    int red = 128, green = 128, blue = 128;
    const TIniFile::TStatus status = ini.Status();
    if (status != TIniFile::TStatus::Ok) {
        Dialogs().Information(
            {QStringLiteral("Funktion:"),
             QStringLiteral("TOVMain::LoadColor(TIniFile *ATVXIni, AnsiString "
                            "CMYK_Color_Description, int ValueNo)"),
             QString(), QStringLiteral("Fehler:"),
             QStringLiteral("CMYK-Farbe \"%1\" konnte nicht aus \"%2\" ausgelesen oder berechnet werden")
                 .arg(key, ini.FileName())});
        return RgbColor(red, green, blue);
    }
    const QString colorType = ini.ReadString(ColorSection, QStringLiteral("ColorType"), QString());
    const bool cmyk = colorType == QLatin1String("CMYK");
    if (!cmyk && colorType != QLatin1String("RGB"))
        return RgbColor(red, green, blue);

    QString value = TrimText(ini.ReadString(ColorSection, key, QString()));
    if (value.isEmpty())
        return RgbColor(red, green, blue);
    const int slash = value.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        value = TrimText(valueNo == 2 ? value.mid(slash + 1) : value.left(slash));

    if (cmyk) {
        int p[4];
        if (!ParseComponents(value, 4, p))
            return RgbColor(red, green, blue);
        const int c = p[0] * 255 / 100, m = p[1] * 255 / 100, y = p[2] * 255 / 100, k = p[3] * 255 / 100;
        red = c + k < 255 ? 255 - (c + k) : 0;
        green = m + k < 255 ? 255 - (m + k) : 0;
        blue = y + k < 255 ? 255 - (y + k) : 0;
    } else {
        int p[3];
        if (!ParseComponents(value, 3, p))
            return RgbColor(red, green, blue);
        red = p[0];
        green = p[1];
        blue = p[2];
    }
    // An RGB value above 255 would spill into the next component of the
    // packed colour.
    return RgbColor(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
}
