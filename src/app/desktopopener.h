#pragma once

#include <QObject>
#include <QUrl>

class QProcess;

// Opens a file or page with the desktop's program through xdg-open and says
// when xdg-open reports that it could not: xdg-open also starts, and ends with
// an error, where no browser or no program for the file's type is set up, and
// starting it is all QDesktopServices reports.
class TDesktopOpener : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // xdg-open ends when the program it started has taken the file, or in
    // some desktops only when that program ends: a running one is left to
    // its work when the opener goes.
    ~TDesktopOpener() override;
    // False when nothing could be started (Failed has been sent then).
    bool Open(const QUrl &url);

signals:
    // xdg-open ended with an error or could not be started.
    void Failed(const QUrl &url);
    // xdg-open ended, with or without an error.
    void Finished(const QUrl &url);
};
