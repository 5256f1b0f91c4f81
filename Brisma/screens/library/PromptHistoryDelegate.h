#pragma once

#include <QString>

// Implemented by the create screen: the history sheet hands back the prompt the user tapped.
class PromptHistoryDelegate
{
public:
    virtual ~PromptHistoryDelegate() = default;

    virtual void applyPromptText(const QString &text) = 0;
};
