/*
 * Creates the editing screen from the storyboard and sets it up through the PromptEditor
 * interface, without naming the class behind it.
 */
#include "shell/widgets/PromptEditor.h"

#include "shell/widgets/AppStoryboard.h"

ViewController *PromptEditor::make(const StabilityAiData &stabilityAIData,
    const std::optional<StyleDataModel> &style, EditPromptDataDelegate *delegate)
{
    ViewController *screen = AppStoryboard(AppStoryboard::main).instantiate(storyboardIdentifier());
    // A cross-cast between unrelated bases, resolved at run time. It also gives null for a null
    // screen, and deleting null is harmless.
    auto *editor = dynamic_cast<PromptEditor *>(screen);
    if (!editor) {
        delete screen;
        return nullptr;
    }
    editor->editResult(stabilityAIData, style, delegate);
    return screen;
}

QString PromptEditor::storyboardIdentifier()
{
    return QStringLiteral("CreateStyleViewController");
}
