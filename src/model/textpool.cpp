/*
 * Keeps a single process-wide pointer to the set of the outermost open pool, and each Shared call
 * finds or inserts its text in that set.
 */
#include "textpool.h"

namespace {

QSet<QString> *OpenTexts = nullptr;

} // namespace

// A pool takes over only when no pool is active, so an inner pool neither replaces the pointer nor
// clears it in its destructor.
TTextPool::TTextPool() : Opened(!OpenTexts)
{
    if (Opened)
        OpenTexts = &Texts;
}

TTextPool::~TTextPool()
{
    if (Opened)
        OpenTexts = nullptr;
}

QString TTextPool::Shared(const QString &text)
{
    return OpenTexts && !text.isEmpty() ? *OpenTexts->insert(text) : text;
}

QString TTextPool::Shared(QStringView text)
{
    if (!OpenTexts || text.isEmpty())
        return text.toString();
    // The key borrows the characters for the look-up.
    const auto found = OpenTexts->constFind(QString::fromRawData(text.data(), text.size()));
    return found != OpenTexts->cend() ? *found : *OpenTexts->insert(text.toString());
}
