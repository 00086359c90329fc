#pragma once

class QCoreApplication;

// Loads Qt's own German texts into `app`, so that Qt's buttons and its file,
// print and message dialogs speak German like the rest of the program. False
// when the translation (Debian package qt6-translations-l10n) is missing; the
// program then runs on with Qt's English texts.
bool InstallQtTranslation(QCoreApplication &app);

// German for everything Qt shows: the program's default locale (month and day
// names of calendars, dates in file dialogs, numbers), whatever the
// environment's LANG says, and Qt's own texts (InstallQtTranslation). Called
// once at start, before any window exists.
bool UseGermanLanguage(QCoreApplication &app);
