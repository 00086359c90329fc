/*
 * Switches the program to German by setting the default locale and installing Qt's German base
 * translation from Qt's translations folder.
 */
#include "translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallQtTranslation(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        // On failure the translator is deleted at once, not left to the application as its parent.
        delete translator;
        return false;
    }
    return true;
}

bool UseGermanLanguage(QCoreApplication &app)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    return InstallQtTranslation(app);
}
