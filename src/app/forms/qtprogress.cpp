#include "qtprogress.h"

#include <QProgressDialog>

namespace {

// A step that ends sooner shows nothing; edits that rebuild a short track
// thus never see the dialog.
constexpr qint64 ShowAfterMs = 500;
// The dialog is redrawn at most this often; a step may advance per train.
constexpr qint64 UpdateIntervalMs = 40;

} // namespace

TQtProgress::TQtProgress(QWidget *parent) : Parent(parent)
{
}

TQtProgress::~TQtProgress() = default;

void TQtProgress::Begin(const QString &text, int total, bool cancellable)
{
    Dialog.reset();
    Text = text;
    Total = std::max(total, 1);
    Cancellable = cancellable;
    SinceBegin.start();
    SinceUpdate.start();
}

bool TQtProgress::Advance(int done)
{
    if (!SinceBegin.isValid())
        return true;
    if (!Dialog) {
        if (SinceBegin.elapsed() < ShowAfterMs)
            return true;
        Dialog = std::make_unique<QProgressDialog>(Text, QString(), 0, Total, Parent);
        Dialog->setWindowTitle(QStringLiteral("Tavolex"));
        Dialog->setWindowModality(Qt::WindowModal);
        Dialog->setMinimumDuration(0);
        Dialog->setAutoClose(false);
        Dialog->setAutoReset(false);
        if (Cancellable)
            Dialog->setCancelButtonText(QStringLiteral("Abbrechen"));
        Dialog->setValue(std::min(done, Total));
        SinceUpdate.restart();
    } else if (SinceUpdate.elapsed() >= UpdateIntervalMs) {
        Dialog->setValue(std::min(done, Total));
        SinceUpdate.restart();
    }
    return !Dialog->wasCanceled();
}

void TQtProgress::End()
{
    Dialog.reset();
    SinceBegin.invalidate();
}
