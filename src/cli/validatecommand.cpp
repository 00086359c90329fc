/*
 * Runs the "validate" command: it checks a transfer file against the given schema or the program's
 * own one and prints each error prefixed by the file's path, then "gültig" when the file passes;
 * the exit code is 0 for valid, 1 otherwise.
 */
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
    QStringList errors;
    // Without --schema the program's schema is used, and a note from SchemaBesideNote about the
    // file's folder, if any, is printed before the errors.
    if (schema.isEmpty()) {
        schema = ProgramSchemaPath();
        if (const QString note = SchemaBesideNote(QFileInfo(path).absolutePath()); !note.isEmpty())
            errors.append(note);
    }
    const bool valid = ValidateTransferFile(path, schema, &errors);
    // Errors go to stdout with the native path, for example "C:\data\x.xml: ...", so they can be
    // redirected with the verdict.
    for (const QString &error : std::as_const(errors))
        std::printf("%s: %s\n", QDir::toNativeSeparators(path).toUtf8().constData(), error.toUtf8().constData());
    if (valid)
        std::printf("%s: gültig\n", QDir::toNativeSeparators(path).toUtf8().constData());
    // A note alone does not make the file invalid; only the validation result decides.
    return valid ? 0 : 1;
}

} // namespace

const TCliCommand &ValidateCommand()
{
    static const TCliCommand command{
        QStringLiteral("validate"),
        {QStringLiteral("DATEI.xml [--schema XSD]")},
        QStringLiteral("prüft eine Transferdatei gegen das Schema des Programms (oder XSD)\n"
                       "und gibt jeden Fehler mit seiner Zeile aus; Code 1, wenn sie ungültig ist"),
        {QStringLiteral("DATEI.xml")},
        {QCommandLineOption(QStringLiteral("schema"), QStringLiteral("das Schema statt des Schemas des Programms"),
                            QStringLiteral("XSD"))},
        {},
        RunValidate};
    return command;
}
