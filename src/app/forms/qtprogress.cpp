#include "qtprogress.h"

#include <QProgressDialog>

namespace {

// The dialog is redrawn at most this often; a step may advance per train.
constexpr qint64 UpdateIntervalMs = 40;

} // namespace

TQtProgress::TQtProgress(QWidget *parent)
    : Parent(parent)
{
}

TQtProgress::~TQtProgress() = default;

void TQtProgress::Begin(const QString &text, int total, bool cancellable)
{
    Dialog = std::make_unique<QProgressDialog>(text, QString(), 0, std::max(total, 1), Parent);
    Dialog->setWindowTitle(QStringLiteral("Tavolex"));
    Dialog->setWindowModality(Qt::WindowModal);
    Dialog->setMinimumDuration(500);
    Dialog->setAutoClose(false);
    Dialog->setAutoReset(false);
    if (cancellable)
        Dialog->setCancelButtonText(QStringLiteral("Abbrechen"));
    Dialog->setValue(0);
    SinceUpdate.start();
}

bool TQtProgress::Advance(int done)
{
    if (!Dialog)
        return true;
    if (SinceUpdate.elapsed() >= UpdateIntervalMs) {
        Dialog->setValue(std::min(done, Dialog->maximum()));
        SinceUpdate.restart();
    }
    return !Dialog->wasCanceled();
}

void TQtProgress::End()
{
    Dialog.reset();
}
