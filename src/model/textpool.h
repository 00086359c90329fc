#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

// Equal texts made while something large is built (a file read, a track's
// grid written) share one copy: types, classes, stations and cell markup
// recur from train to train. A pool opened on the stack serves everything
// made until it closes; the texts stay shared after that. Without an open
// pool a text stays as it is. Pools nest: an inner one leaves the outer open.
class TTextPool {
public:
    TTextPool();
    ~TTextPool();
    TTextPool(const TTextPool &) = delete;
    TTextPool &operator=(const TTextPool &) = delete;

    // The pool's copy of `text`, or `text` when no pool is open.
    static QString Shared(const QString &text);
    // The same for characters that are not yet a text of their own: a copy is
    // made only when the pool does not hold them yet.
    static QString Shared(QStringView text);

private:
    QSet<QString> Texts;
    bool Opened;
};
