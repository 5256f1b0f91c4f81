#pragma once

#include "core/model/CutOutModel.h"
#include "core/model/StyleDataModel.h"
#include "platform/ui/NavigationController.h"
#include "screens/library/SaveShareMediaViewController.h"
#include "shell/widgets/AppStoryboard.h"

// The result screen of `result` for `prompt`, from the storyboard, not yet shown.
inline SaveShareMediaViewController *makeResultScreen(const CutOutModel &result, const QString &prompt,
    int pictures, const StyleDataModel &style = StyleDataModel::noneStyle())
{
    auto *screen = AppStoryboard(AppStoryboard::main).instantiate<SaveShareMediaViewController>();
    screen->saveShareMediaVM.stabilityResponseModel = result;
    screen->saveShareMediaVM.stabilityAIData.prompt = prompt;
    screen->saveShareMediaVM.stabilityAIData.numberOfImages = pictures;
    screen->saveShareMediaVM.currentAIStyle = style;
    return screen;
}

// As the create screen presents a result: full screen over `root`, inside a navigation container
// with its bar hidden.
inline void presentResultScreen(ViewController *root, SaveShareMediaViewController *screen, bool animated)
{
    auto *navigation = new NavigationController(screen);
    navigation->setNavigationBarHidden(true);
    navigation->setModalPresentationStyle(ViewController::ModalPresentationStyle::FullScreen);
    root->present(navigation, animated);
}
