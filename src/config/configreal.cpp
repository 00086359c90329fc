/*
 * Reads and writes reals in the configuration's decimal-comma format.
 */
#include "configreal.h"

#include "model/blanks.h"

#include <QRegularExpression>

bool ParseConfigReal(const QString &text, double *value)
{
    // Accepts "12,5", ",5", "-3", "1,2e3" and surrounding blanks; rejects "12.5", "" and
    // "1.000,5".
    static const QRegularExpression format(QStringLiteral("^\\s*[+-]?(\\d+(,\\d*)?|,\\d+)([eE][+-]?\\d+)?\\s*$"));
    if (!format.match(text).hasMatch())
        return false;
    QString c = TrimText(text);
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    *value = c.toDouble(&ok);
    return ok;
}

QString FormatConfigReal(double value)
{
    // Fifteen significant digits with a comma, so 0.1 gives "0,1" and 2000 gives "2000".
    return QString::number(value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}
