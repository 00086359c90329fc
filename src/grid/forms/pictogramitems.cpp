/*
 * Makes list icons by drawing a single letter of the pictogram font onto a transparent pixmap. The
 * same letter is stored on the list item as user data, so the chosen entry's letter can be read
 * back from its row.
 */
#include "pictogramitems.h"

#include "config/pictofont.h"

#include <QFont>
#include <QGuiApplication>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

QIcon PictogramIcon(QChar letter)
{
    // A null letter gives an empty icon, and the item is then stored without letter data.
    if (letter.isNull())
        return {};
    // Drawn at twice the size so that a scaled screen shows it sharp.
    const int side = 48;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font(PictogramFontName);
    // A glyph three quarters of the side, so it fits inside the square with room to spare.
    font.setPixelSize(side * 3 / 4);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(letter));
    painter.end();
    return QIcon(pixmap);
}

void AddPictogramItem(QListWidget &list, const QString &text, QChar letter)
{
    auto *item = new QListWidgetItem(PictogramIcon(letter), text, &list);
    item->setData(Qt::UserRole, letter.isNull() ? QVariant() : QVariant(QString(letter)));
}

QChar PictogramLetter(const QListWidget &list, int row)
{
    const QListWidgetItem *item = list.item(row);
    const QString letter = item ? item->data(Qt::UserRole).toString() : QString();
    // Rows out of range and items without a letter both give a null QChar.
    return letter.isEmpty() ? QChar() : letter.at(0);
}
