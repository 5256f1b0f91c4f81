#pragma once

#include "core/model/CutOutModel.h"
#include "core/model/PromptStabilityData.h"

#include <QString>
#include <optional>

// Keeps a generation's result as a new project in the project store, as every result is kept:
// a draft with the prompt the user wrote (and the style's words), trying a second time when the
// first write fails.
class ResultProject
{
public:
    struct Outcome
    {
        std::optional<PromptStabilityData> project; // as stored, with its id; absent on failure
        QString failureMessage; // why nothing was stored; empty after a success
    };

    // `projectPrompt`, when given, replaces the wire's prompt the reply echoes.
    static Outcome store(const CutOutModel &reply, const std::optional<QString> &projectPrompt);
};
