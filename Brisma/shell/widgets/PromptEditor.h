#pragma once

#include "core/model/StabilityAiData.h"
#include "core/model/StyleDataModel.h"
#include "shell/widgets/EditPromptDataDelegate.h"

#include <QString>
#include <optional>

class ViewController;

// A screen that changes the prompt behind a shown result and hands the new result back. The
// result screen opens one through this interface and the storyboard, so it never depends on the
// create screen that implements it.
class PromptEditor
{
public:
    virtual ~PromptEditor() = default;

    // Sets the screen up to edit a copy of `stabilityAIData` made in `style`; the new result goes
    // to `delegate`.
    virtual void editResult(const StabilityAiData &stabilityAIData,
        const std::optional<StyleDataModel> &style, EditPromptDataDelegate *delegate)
        = 0;

    // A new editor from the main storyboard, set up to edit; null when the package holds none.
    static ViewController *make(const StabilityAiData &stabilityAIData,
        const std::optional<StyleDataModel> &style, EditPromptDataDelegate *delegate);

    // The screen the main storyboard holds as the editor.
    static QString storyboardIdentifier();
};
