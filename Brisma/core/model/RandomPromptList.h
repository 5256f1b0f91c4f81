#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The random prompts of the whole process: one list, empty at start, replaced whole by each
// successful catalogue load (cache or backend). Read and written on the main thread only.
class RandomPromptList
{
public:
    static const QStringList &entries();
    static void replace(const QStringList &prompts);
    // One entry picked uniformly at random; nothing while the list is empty.
    static std::optional<QString> randomEntry();
};
