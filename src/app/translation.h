#pragma once

class QCoreApplication;

// Loads Qt's own German texts into `app`, so that Qt's buttons and its file,
// print and message dialogs speak German like the rest of the program. False
// when the translation (Debian package qt6-translations-l10n) is missing; the
// program then runs on with Qt's English texts.
bool InstallQtTranslation(QCoreApplication &app);
