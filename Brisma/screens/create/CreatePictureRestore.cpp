#include "screens/create/CreatePictureRestore.h"

#include "core/model/PictureRecipeFile.h"
#include "core/model/RecipeRestorer.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "platform/AlertPresenter.h"
#include "platform/PlatformServices.h"
#include "screens/create/CreateStyleViewController.h"
#include "screens/create/PictureDropTarget.h"
#include "shell/widgets/CustomSwitch.h"

CreatePictureRestore::CreatePictureRestore(CreateStyleViewController *screen)
    : QObject(screen)
    , m_screen(screen)
{
    new PictureDropTarget(screen, [this](const QString &path) { open(path); });
}

void CreatePictureRestore::open(const QString &path)
{
    const PictureRecipeFile::Opened picture = PictureRecipeFile::open(path);
    if (!picture.ok()) {
        PlatformServices::alerts().present({QStringLiteral("Cannot Open Picture"), picture.error,
            {AlertAction {QStringLiteral("OK"), AlertAction::Style::Default, {}}}});
        return;
    }

    AIArtGeneratorViewModel *viewModel = m_screen->aiArtGeneratorVM;
    CustomSwitch *expertSwitch = m_screen->exportModeCustomSwitch;
    // A panel shows the settings it was built with (one is built for a chosen style even while
    // expert mode is off): expert mode goes off, which resets the settings and drops the panel,
    // and on again with the restored ones.
    StabilityAiData data = viewModel->stabilityAIData;
    if (expertSwitch->isOn() || m_screen->existingExpertModeView()) {
        expertSwitch->setIsOn(false);
        m_screen->showAdvancedswitchAction();
        data.numberOfImages = viewModel->stabilityAIData.numberOfImages;
    }
    const RecipeRestorer::Outcome outcome = RecipeRestorer::restore(picture, data);
    viewModel->stabilityAIData = data;
    expertSwitch->setIsOn(true);
    m_screen->showAdvancedswitchAction();
    if (outcome.prompt) {
        // The recipe's prompt already holds the text of the style it was made with.
        m_screen->didSelectStyle(StyleDataModel::noneStyle());
        m_screen->applyPromptText(*outcome.prompt);
    }

    if (!outcome.leftOut.isEmpty())
        PlatformServices::alerts().present(
            {QStringLiteral("Some Settings Left Out"), RecipeRestorer::leftOutMessage(outcome.leftOut),
                {AlertAction {QStringLiteral("OK"), AlertAction::Style::Default, {}}}});
}
