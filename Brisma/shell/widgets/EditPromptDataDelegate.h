#pragma once

#include "core/model/CutOutModel.h"
#include "core/model/StabilityAiData.h"
#include "core/model/StyleDataModel.h"

// How a create screen opened to edit a shown result hands the new result back to the screen
// that opened it. The values are copies: the receiver keeps them, the create screen closes.
class EditPromptDataDelegate
{
public:
    virtual ~EditPromptDataDelegate() = default;

    virtual void editedResultReady(
        const StabilityAiData &stabilityAIData, const CutOutModel &result, const StyleDataModel &style)
        = 0;
};
