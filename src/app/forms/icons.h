#pragma once

#include <QIcon>
#include <QString>

// Makes the Breeze icon theme the program's theme, also without a desktop
// that names one. Safe to call more than once.
void SetUpIconTheme();
// The image of a command (by action name), from the theme by its
// freedesktop name or from the program's own images; null when it has none.
QIcon CommandIcon(const QString &command);
// The image of status panel 2.
QIcon CensusIcon();
