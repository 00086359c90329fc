#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The lines of a text as views into one shared copy of it, so a large file's
// lines cost no text of their own. Copies share that copy, and the views stay
// valid as long as any copy lives.
class TTextLines {
public:
    TTextLines() = default;
    // `text` split at CR LF, LF or a lone CR; a final line end gives no extra
    // empty line.
    explicit TTextLines(const QString &text);
    // Lines given one by one, kept exactly as they are.
    TTextLines(const QStringList &lines);

    qsizetype size() const { return Lines.size(); }
    QStringView operator[](qsizetype i) const { return Lines[i]; }
    const QList<QStringView> &Views() const { return Lines; }

    friend bool operator==(const TTextLines &a, const TTextLines &b) { return a.Lines == b.Lines; }

private:
    QString Text;
    QList<QStringView> Lines;
};
