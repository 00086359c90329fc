#pragma once

#include <QList>
#include <QString>

// The grid and the posters draw every amenity, locomotive head and poster mark
// as one character of the pictogram font "Vireo" and set their texts in the
// customer's corporate fonts. Where those are not installed, the program's own
// pictogram font stands in for "Vireo", Roboto Condensed (Debian's
// fonts-roboto-unhinted) for the condensed text fonts and Liberation Sans for
// Arial; without Roboto Condensed, Liberation Sans stands in for all.

// The condensed face that stands in for the corporate text fonts.
inline const QString CondensedFontFamily = QStringLiteral("Roboto Condensed");

struct TTextFontStandIn {
    QString Family;  // as the configuration and the layout name it
    QString StandIn; // the installed face drawn in its place
};
// Every text font the program names, with the face that stands in for it.
const QList<TTextFontStandIn> &TextFontStandIns();

// Family name of the program's own pictogram font.
inline const QString PictogramFontFamily = QStringLiteral("Tavolex Piktogramme");
// The family the program's markup and labels name.
inline const QString PictogramFontName = QStringLiteral("Vireo");
// File name of the font in the folder "fonts" beside the executable.
inline const QString PictogramFontFile = QStringLiteral("TavolexPiktogramme.ttf");

// Loads the pictogram font from `fontFolder` (default: the folder "fonts"
// beside the executable) and installs the font substitutions. Needs a
// QGuiApplication. Calling it again does no harm. Returns false when the
// pictogram font could not be loaded; the text-font substitutions are set
// all the same.
bool RegisterPictogramFont(const QString &fontFolder = QString());
