/*
 * Creates and presents the popovers of the expert panel. Opening goes from a type to its slot in
 * the panel, through creation on demand with values from the panel's data, to the spotlight and
 * the row highlight, and last to the presentation on the topmost view controller. The panel is
 * delegate of both the controller and its popover and holds the pointers to the pop-ups, so this
 * class stores nothing but the panel pointer.
 */
#include "screens/create/ExpertPanelPopUps.h"

#include "platform/ui/PopoverPresentationController.h"
#include "platform/ui/Window.h"
#include "screens/create/ExpertModeView.h"
#include "screens/create/FrostedContainerView.h"
#include "screens/create/PopUpListViewController.h"
#include "shell/theme/AppColor.h"
#include "shell/widgets/Spotlight.h"

#include <QAbstractButton>

ExpertPanelPopUps::ExpertPanelPopUps(ExpertModeView *panel)
    : m_panel(panel)
{
}

// Returns a reference to the panel's own pointer, so that popUp() can both test it and fill it.
// The image selection leaves the switch and takes the last return.
QPointer<PopUpListViewController> &ExpertPanelPopUps::slot(PopUpListType type)
{
    switch (type) {
    case PopUpListType::engine:
        return m_panel->stableEngineListVC;
    case PopUpListType::sampler:
        return m_panel->samplerEngineListVC;
    case PopUpListType::steps:
        return m_panel->stepsPopUpVC;
    case PopUpListType::cfgScale:
        return m_panel->cfgScalePopUpVC;
    case PopUpListType::imageSelection:
        break;
    }
    return m_panel->selectImagePopUpVC;
}

PopUpListViewController *ExpertPanelPopUps::popUp(PopUpListType type)
{
    QPointer<PopUpListViewController> &kept = slot(type);
    // A QPointer turns null when its object is destroyed, so a pop-up deleted elsewhere is made
    // anew here instead of being used after its end.
    if (kept)
        return kept;
    auto *popUp = new PopUpListViewController(m_panel);
    popUp->popUpDataVM.popUpListType = type;
    // Without data in the panel the pop-up starts from a default-constructed StabilityAiData.
    const StabilityAiData data = m_panel->stabilityAIData.value_or(StabilityAiData());
    switch (type) {
    case PopUpListType::engine:
        popUp->popUpDataVM.currentStabileEngine = data.inferenceEngineModel;
        break;
    case PopUpListType::sampler:
        popUp->popUpDataVM.currentSamplerEngine = data.samplingEngine;
        break;
    case PopUpListType::steps:
        popUp->popUpDataVM.stepsValue = data.steps;
        break;
    case PopUpListType::cfgScale:
        popUp->popUpDataVM.cfgScaleValue = data.cfgScale;
        popUp->enableStep = true;
        break;
    case PopUpListType::imageSelection:
        popUp->imageDelegate.reset(m_panel);
        break;
    }
    popUp->delegate.reset(m_panel);
    popUp->setModalPresentationStyle(ViewController::ModalPresentationStyle::Popover);
    popUp->setPreferredContentSize(PopUpListViewController::preferredSize(type));
    kept = popUp;
    return popUp;
}

void ExpertPanelPopUps::open(PopUpListType type, FrostedContainerView *row, QAbstractButton *anchor)
{
    ViewController *top = Window::topMostViewController();
    if (!top)
        return;
    PopUpListViewController *controller = popUp(type);
    // A presenting controller means the pop-up is already on screen; leaving here keeps a second
    // click from presenting it twice.
    if (controller->presentingViewController())
        return;
    // A panel under another screen (a tour or a sheet still on top) has nothing to anchor to.
    if (!Spotlight::show(row, 0.0, top))
        return;
    // The image actions leave their row as it is; a list pop-up lights its row.
    if (type != PopUpListType::imageSelection)
        row->setBackgroundColor(AppColor::color(AppColor::startImageBorderColor, m_panel));
    PopoverPresentationController *popover = controller->popoverPresentationController();
    popover->setSourceView(anchor);
    // An empty rectangle names no special part of the anchor.
    popover->setSourceRect(QRect());
    popover->setDelegate(m_panel);
    popover->setBackgroundColor(AppColor::color(AppColor::bottomViewBgColor, m_panel));
    top->present(controller, true);
}

void ExpertPanelPopUps::clearRowHighlights()
{
    // Transparent has alpha 0, which is the state of a row without highlight. The input image row
    // is left out because open() doesn't colour a row for the image selection.
    for (FrostedContainerView *row : {m_panel->stableEngineContainerView, m_panel->samplerContainerView,
             m_panel->stepsContainerView, m_panel->cgfScaleContainerView})
        row->setBackgroundColor(Qt::transparent);
}
