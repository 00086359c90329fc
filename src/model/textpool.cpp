#include "textpool.h"

namespace {

QSet<QString> *OpenTexts = nullptr;

} // namespace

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
