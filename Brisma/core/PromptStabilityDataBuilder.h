#pragma once

#include "core/CutOutModel.h"
#include "core/StabilityIdeasFromAPIModel.h"
#include "store/PromptStabilityData.h"

// Makes the project-shaped record from what the backend sent: a generation reply (a result to
// store) or an example idea (shown and cached, never stored). Neither is stored here.
class PromptStabilityDataBuilder
{
public:
    // Parameters from the first picture's data record (defaults where missing or no number),
    // then one ResultImage per picture, in order.
    static PromptStabilityData fromReply(const CutOutModel &reply);
    // The idea's parameters and its example picture; the sampler is always "Automatic".
    static PromptStabilityData fromIdea(const StabilityIdeasFromAPIModel &idea);
};
