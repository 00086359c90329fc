#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// The copy of the window's unsaved work that outlives a crash, a killed
// session or a power cut: where it lies, when it is due, and which copies a
// run that ended without closing left behind. Each run writes its own pair
// of files, named after its process, so two windows at once never overwrite
// each other's copy and a running window's copy is never offered to another.
class TRecovery {
public:
    // Steps of the history after which a copy is written before its time.
    static constexpr int EditsPerCopy = 20;

    explicit TRecovery(const QString &folder);

    // The folder of the copies (the user's state folder of the program).
    QString Folder;
    // The id of this run's process.
    qint64 Pid;
    // Whether a process runs; tests replace it.
    std::function<bool(qint64 pid)> Alive;

    // This run's copy of the data set and the file naming its transfer file.
    QString CopyPath() const;
    QString OriginPath() const;

    // A step of the history (or a new data set) since the last copy; true
    // when it is the EditsPerCopy-th, so that a copy is due now.
    bool CountEdit();
    // Whether anything changed since the last copy.
    bool Pending() const { return Edits > 0; }
    // Writes this run's copy: the transfer file it belongs to (empty for data
    // never saved), then the data set through `write`, a whole-file save to
    // the path given. False when either failed; the previous copy then stays.
    bool Write(const QString &origin, const std::function<bool(const QString &path)> &write);
    // Removes this run's copy: the work was saved, discarded or replaced.
    void Remove();

    struct TLeftover {
        QString Copy;
        QString Origin; // the transfer file; empty for data never saved
        QDateTime Written;
    };
    // The copies of runs that are over and that are newer than their transfer
    // file, newest first. A copy older than its transfer file was overtaken
    // by a save elsewhere and is removed here; copies of running processes
    // stay untouched.
    QList<TLeftover> Leftovers() const;
    static void Discard(const TLeftover &leftover);
    // "Es gibt ungesicherte Änderungen vom 14.12.2026 03:40 . Wiederherstellen?"
    static QString Question(const QDateTime &written);

private:
    QString PathFor(qint64 pid, const char *suffix) const;
    int Edits = 0;
};
