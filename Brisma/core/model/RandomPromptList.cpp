/*
 * Holds the list in a function-local static, created on first use, so callers need no set-up
 * order.
 */
#include "core/model/RandomPromptList.h"

#include <QRandomGenerator>

namespace {

QStringList &storage()
{
    static QStringList prompts;
    return prompts;
}

} // namespace

const QStringList &RandomPromptList::entries()
{
    return storage();
}

void RandomPromptList::replace(const QStringList &prompts)
{
    storage() = prompts;
}

std::optional<QString> RandomPromptList::randomEntry()
{
    const QStringList &prompts = storage();
    // An empty list has no valid index to draw.
    if (prompts.isEmpty())
        return std::nullopt;
    return prompts.at(QRandomGenerator::global()->bounded(prompts.size()));
}
