#include "validatecommand.h"

#include "clioptions.h"
#include "transfer/xmlhandle.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

int RunValidateCommand(const QStringList &arguments)
{
    QStringList args = arguments;
    QString schema;
    if (!TakeOption(args, QStringLiteral("--schema"), &schema) || args.size() != 1) {
        std::fputs("Verwendung: tavolex-cli validate DATEI.xml [--schema XSD]\n", stderr);
        return 2;
    }
    const QString path = args.first();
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
