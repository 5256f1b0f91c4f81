/*
 * Builds the screens and pop-ups reached from the create screen, fills them from its view model
 * and shows them. A storyboard route instantiates its controller, gives up quietly if that yields
 * nothing, and sets what the controller needs before showing it. Where a controller has answers to
 * give, the create screen is set as its delegate, so they do not pass through this class. The
 * number picker is the one controller kept between calls; the storyboard screens are made anew
 * each time.
 */
#include "screens/create/CreateScreenRoutes.h"

#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "platform/MainQueue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverPresentationController.h"
#include "platform/ui/Window.h"
#include "screens/create/CreateStyleViewController.h"
#include "screens/create/CustomAspectRatioView.h"
#include "screens/create/NumberOfImagesPopUpViewController.h"
#include "screens/library/GenerationJobsViewController.h"
#include "screens/library/ModifiersListViewController.h"
#include "screens/library/MyProjectsViewController.h"
#include "screens/library/PromptHistoryViewController.h"
#include "screens/library/PromptStyleListViewController.h"
#include "screens/library/SaveShareMediaViewController.h"
#include "screens/library/TryTheseIdeasViewController.h"
#include "screens/library/WelcomeScreenVC.h"
#include "shell/widgets/AppStoryboard.h"
#include "shell/widgets/Spotlight.h"

#include <QAbstractButton>

using ModalPresentationStyle = ViewController::ModalPresentationStyle;

namespace {

// The picker's entry for a stored count; a count the picker does not offer reads as one.
NumberOfOutputImages numberOfOutputImagesFor(int count)
{
    // If the picker offered 1, 2 and 4, a stored count of 3 would match nothing in this loop and
    // come out as one.
    for (NumberOfOutputImages value : NumberOfOutputImagesCatalogue::allCases()) {
        if (NumberOfOutputImagesCatalogue::count(value) == count)
            return value;
    }
    return NumberOfOutputImages::one;
}

} // namespace

CreateScreenRoutes::CreateScreenRoutes(CreateStyleViewController *screen)
    : m_screen(screen)
{
}

// ---------------------------------------------------------------------------------------------
// Pop-ups

NumberOfImagesPopUpViewController *CreateScreenRoutes::numberOfImagesPicker()
{
    // One picker serves every opening. Code that changes the count in the view model after the
    // first call has to update the picker's entry itself.
    if (!m_numberOfImagesPicker) {
        auto *picker = new NumberOfImagesPopUpViewController(m_screen);
        picker->delegate = m_screen;
        picker->setModalPresentationStyle(ModalPresentationStyle::Popover);
        picker->setPreferredContentSize(NumberOfImagesPopUpViewController::contentSize);
        // Taken once: the picker keeps its own current entry from then on.
        picker->currentNumberOfOutputImages
            = numberOfOutputImagesFor(m_screen->aiArtGeneratorVM->stabilityAIData.numberOfImages);
        m_numberOfImagesPicker = picker;
    }
    return m_numberOfImagesPicker;
}

void CreateScreenRoutes::openNumberOfImagesPicker(QAbstractButton *sender)
{
    ViewController *top = Window::topMostViewController();
    if (!top || !sender)
        return;
    // The checks on the picker come before the spotlight, so that a second click while it is open
    // does not put up another spotlight with no popover to go with it.
    NumberOfImagesPopUpViewController *picker = numberOfImagesPicker();
    if (!picker || picker->presentingViewController())
        return;
    // The button sits in a rounded container: the spotlight leaves exactly that container lit.
    QWidget *container = sender->parentWidget() ? sender->parentWidget() : sender;
    // A bar under another screen (a tour or a sheet still on top) has nothing to anchor to.
    if (!Spotlight::show(container, container->height() / 2.0, top))
        return;

    PopoverPresentationController *popover = picker->popoverPresentationController();
    popover->setSourceView(sender);
    popover->setSourceRect(QRect());
    // The arrow points down at the button, so the popover sits above it, where a bar on the bottom
    // edge leaves room.
    popover->setPermittedArrowDirections(PopoverPresentationController::ArrowDown);
    popover->setDelegate(m_screen);
    // The picker goes over the topmost controller, the one the spotlight was shown for, which need
    // not be the create screen.
    top->present(picker, true);
}

void CreateScreenRoutes::presentCustomAspectSheet()
{
    // The sheet starts from the size now in the settings, width first.
    const StabilityAiData &data = m_screen->aiArtGeneratorVM->stabilityAIData;
    CustomAspectRatioView::present(m_screen, m_screen, QSizeF(data.width, data.height));
}

// ---------------------------------------------------------------------------------------------
// Result and ideas

void CreateScreenRoutes::presentResult(const CutOutModel &reply)
{
    auto *result = AppStoryboard(AppStoryboard::main).instantiate<SaveShareMediaViewController>();
    if (!result)
        return;
    // Settings and style are read when the result is presented, not when the request was made, so
    // they have to be unchanged since then if the result is to show what it was made with.
    const AIArtGeneratorViewModel *viewModel = m_screen->aiArtGeneratorVM;
    result->saveShareMediaVM.stabilityResponseModel = reply;
    result->savedDelegate = m_screen;
    result->saveShareMediaVM.stabilityAIData = viewModel->stabilityAIData;
    result->saveShareMediaVM.currentAIStyle = viewModel->currentAIStyle;
    // The result becomes the root of its own navigation stack, so screens pushed from it do not
    // land on the create screen's stack.
    auto *navigation = new NavigationController(result);
    navigation->setNavigationBarHidden(true);
    navigation->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    m_screen->present(navigation, true);
}

void CreateScreenRoutes::presentIdea(int index)
{
    const QList<PromptStabilityData> &ideas = m_screen->aiArtGeneratorVM->promtIdeasData();
    // The index may be older than the list it points into; one that no longer fits opens nothing.
    if (index < 0 || index >= ideas.size())
        return;
    auto *sheet = AppStoryboard(AppStoryboard::exportMode).instantiate<TryTheseIdeasViewController>();
    if (!sheet)
        return;
    sheet->promptStabilityData = ideas.at(index);
    sheet->delegate = m_screen;
    sheet->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    m_screen->present(sheet, false);
}

// ---------------------------------------------------------------------------------------------
// Library screens

void CreateScreenRoutes::presentWelcomeTour()
{
    // The screen loads before it is in a window; the tour goes up once it is.
    CreateStyleViewController *screen = m_screen;
    // The task works on the local screen pointer, so it does not depend on this object when it
    // runs.
    MainQueue::shared().async(screen, [screen] {
        // Checked when the queued task runs rather than when it is queued: a screen presented in
        // between stays, and the tour is skipped.
        if (screen->presentedViewController())
            return;
        auto *tour = AppStoryboard(AppStoryboard::main).instantiate<WelcomeScreenVC>();
        if (!tour)
            return;
        tour->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
        screen->present(tour, true);
    });
}

void CreateScreenRoutes::presentPromptHistory()
{
    auto *history = AppStoryboard(AppStoryboard::main).instantiate<PromptHistoryViewController>();
    if (!history)
        return;
    // The screen implements several delegate interfaces; the cast names the one meant here.
    history->delegate = static_cast<PromptHistoryDelegate *>(m_screen);
    history->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    m_screen->present(history, false);
}

void CreateScreenRoutes::pushMyProjects()
{
    // Pushing needs a navigation stack, so a screen outside one ignores the call.
    NavigationController *navigation = m_screen->navigationController();
    if (!navigation)
        return;
    auto *projects = AppStoryboard(AppStoryboard::profile).instantiate<MyProjectsViewController>();
    if (!projects)
        return;
    navigation->pushViewController(projects, true);
}

void CreateScreenRoutes::presentModifiers(const QString &prompt)
{
    auto *modifiers = AppStoryboard(AppStoryboard::exportMode).instantiate<ModifiersListViewController>();
    if (!modifiers)
        return;
    // An empty prompt adds no entry, so the list does not start with a blank one.
    if (!prompt.isEmpty())
        modifiers->modifiersArray.append(prompt);
    modifiers->delegate = static_cast<ModifierListDelegate *>(m_screen);
    modifiers->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    ViewController *presenter = m_screen->navigationController();
    (presenter ? presenter : m_screen)->present(modifiers, true);
}

void CreateScreenRoutes::presentStyleList()
{
    auto *styles = AppStoryboard(AppStoryboard::exportMode).instantiate<PromptStyleListViewController>();
    if (!styles)
        return;
    const AIArtGeneratorViewModel *viewModel = m_screen->aiArtGeneratorVM;
    styles->aiStyleArr = viewModel->styleDataModel();
    // With no style chosen the list is given the none style, so its current style is set in both
    // cases.
    styles->currentAIStyle = viewModel->currentAIStyle.value_or(StyleDataModel::noneStyle());
    // The same interface as for the modifiers list, so the screen's handlers serve both lists.
    styles->delegate = static_cast<ModifierListDelegate *>(m_screen);
    styles->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    m_screen->present(styles, true);
}

void CreateScreenRoutes::presentJobs()
{
    auto *jobs = AppStoryboard(AppStoryboard::main).instantiate<GenerationJobsViewController>();
    if (!jobs)
        return;
    // The jobs screen holds this callback and may call it later. A QPointer turns null when the
    // create screen is destroyed, and the check inside then drops the project.
    QPointer<CreateStyleViewController> screen(m_screen);
    jobs->openProject = [screen](const PromptStabilityData &project) {
        if (!screen)
            return;
        auto *detail = AppStoryboard(AppStoryboard::exportMode).instantiate<TryTheseIdeasViewController>();
        if (!detail)
            return;
        // This is the sheet presentIdea opens, here given a project instead of a catalogue entry.
        detail->promptStabilityData = project;
        detail->delegate = screen.data();
        screen->present(detail, false);
    };
    m_screen->present(jobs, true);
}
