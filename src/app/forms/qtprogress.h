#pragma once

#include "model/progress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

// Progress of long steps in a QProgressDialog that appears only when the step
// has run for half a second, so short imports show nothing. A cancel button
// is offered only for steps that lose nothing when stopped.
class TQtProgress : public TProgress {
public:
    explicit TQtProgress(QWidget *parent = nullptr);
    ~TQtProgress() override;

    void SetParent(QWidget *parent) { Parent = parent; }

    void Begin(const QString &text, int total, bool cancellable) override;
    bool Advance(int done) override;
    void End() override;

private:
    QPointer<QWidget> Parent;
    std::unique_ptr<QProgressDialog> Dialog; // made once the step runs long
    QString Text;
    int Total = 1;
    bool Cancellable = false;
    QElapsedTimer SinceBegin;
    QElapsedTimer SinceUpdate;
};
