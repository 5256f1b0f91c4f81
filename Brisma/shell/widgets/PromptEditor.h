#pragma once

#include "core/model/StabilityAiData.h"
#include "shell/widgets/EditPromptDataDelegate.h"

#include <QString>

class ViewController;

// A screen that changes the prompt behind a shown result and hands the new result back. The
// result screen opens one through this interface and the storyboard, so it never depends on the
// create screen that implements it.
class PromptEditor
{
public:
    virtual ~PromptEditor() = default;

    // Sets the screen up to edit a copy of `stabilityAIData`; the new result goes to `delegate`.
    virtual void editResult(const StabilityAiData &stabilityAIData, EditPromptDataDelegate *delegate) = 0;

    // A new editor from the main storyboard, set up to edit; null when the package holds none.
    static ViewController *make(const StabilityAiData &stabilityAIData, EditPromptDataDelegate *delegate);

    // The screen the main storyboard holds as the editor.
    static QString storyboardIdentifier();
};
