// Feeds arbitrary bytes to the configuration reader: the profile file, every
// setting, the colours, the symbol priorities and the train types.
#include "config/configuration.h"
#include "model/inifile.h"
#include "model/ovmain.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // The reading creates the import and export folders it is given; an
    // input naming folders could create them anywhere. No key holding "path"
    // is left to name one.
    const QByteArray lower = bytes.toLower();
    for (qsizetype at = lower.indexOf("path"); at >= 0; at = lower.indexOf("path", at + 1))
        bytes[at + 1] = 'x';
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Kantorix.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();

    TOVMain main(path);
    main.GetVersion();
    LoadConfiguration(main);
    // Whatever the file holds, the label pool starts inside its range.
    const int labels = main.Settings.Integer(QStringLiteral("DYN_LABEL_COUNT"));
    if (main.Settings.Integers.contains(QStringLiteral("DYN_LABEL_COUNT"))
        && (labels < MinDynLabelCount || labels > MaxDynLabelCount))
        std::abort();
    // A write either reaches the file or leaves it as it was.
    TIniFile &ini = main.IniFile();
    const bool written = ini.WriteString(QStringLiteral("FUZZ"), QStringLiteral("Key"), QStringLiteral("Wert"));
    if (written && ini.ReadString(QStringLiteral("FUZZ"), QStringLiteral("Key"), QString()) != QLatin1String("Wert"))
        std::abort();
    QFile after(path);
    if (!written && (!after.open(QIODevice::ReadOnly) || after.readAll() != bytes))
        std::abort();
    return 0;
}
