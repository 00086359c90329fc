#pragma once

#include <QChar>
#include <QIcon>

class QListWidget;
class QString;

// The glyph of a symbol or locomotive letter in the pictogram font, as the
// icon that the dialogs' lists show beside each text.
QIcon PictogramIcon(QChar letter);
// Appends an item with the text, the letter's glyph and the letter as data.
void AddPictogramItem(QListWidget &list, const QString &text, QChar letter);
// The letter stored with an item of such a list.
QChar PictogramLetter(const QListWidget &list, int row);
