/*
 * Collects the prompt texts in reply order, keeping duplicates and empty strings as they come.
 */
#include "core/model/RandomPrompts.h"

QStringList RandomPrompts::promptTexts(const QList<StringDictionary> &reply)
{
    QStringList prompts;
    for (const StringDictionary &entry : reply) {
        const auto found = entry.constFind(QStringLiteral("prompt"));
        if (found != entry.constEnd())
            prompts.append(*found);
    }
    return prompts;
}
