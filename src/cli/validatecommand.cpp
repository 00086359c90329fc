#include "validatecommand.h"

#include "commandline.h"
#include "transfer/xmlhandle.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

int RunValidate(const TCliContext &, const TCommandLine &line)
{
    QString schema = line.Value(QStringLiteral("schema"));
    const QString path = line.Arguments().first();
    if (schema.isEmpty())
        schema = QFileInfo(path).dir().filePath(QStringLiteral("tavoform.xsd"));
    QStringList errors;
    const bool valid = ValidateTransferFile(path, schema, &errors);
    for (const QString &error : std::as_const(errors))
        std::printf("%s: %s\n", QDir::toNativeSeparators(path).toUtf8().constData(), error.toUtf8().constData());
    if (valid)
        std::printf("%s: gültig\n", QDir::toNativeSeparators(path).toUtf8().constData());
    return valid ? 0 : 1;
}

} // namespace

const TCliCommand &ValidateCommand()
{
    static const TCliCommand command{
        QStringLiteral("validate"),
        {QStringLiteral("DATEI.xml [--schema XSD]")},
        QStringLiteral("prüft eine Transferdatei gegen das tavoform.xsd neben ihr (oder XSD)\n"
                       "und gibt jeden Fehler mit seiner Zeile aus; Code 1, wenn sie ungültig ist"),
        {QStringLiteral("DATEI.xml")},
        {QCommandLineOption(QStringLiteral("schema"), QStringLiteral("das Schema statt tavoform.xsd neben der Datei"),
                            QStringLiteral("XSD"))},
        {},
        RunValidate};
    return command;
}
