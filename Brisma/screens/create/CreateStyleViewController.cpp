/*
 * Runs the create screen: it keeps the prompt field, the chosen style and the settings in step
 * with the view model, starts a generation and deals with its outcome. Prompt text set from
 * typing, a random pick or another screen goes through applyPromptText into refreshPrompt, which
 * updates the view model, the create bars, the counter and the expert panel from the field. Style
 * choices go through showChosenStyle. The same class serves new pictures and edits of a shown
 * result; editResult has to select editing before the view loads, because viewDidLoad reads the
 * mode. Generation callbacks are posted to the main queue before they touch the screen.
 */
#include "screens/create/CreateStyleViewController.h"

#include "core/model/RandomPromptList.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "core/viewmodel/GenerationProgressText.h"
#include "core/viewmodel/GenerationQueue.h"
#include "platform/AlertPresenter.h"
#include "platform/MainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/ui/AccessibleAnnouncer.h"
#include "platform/ui/ViewAnimation.h"
#include "screens/create/CreateBars.h"
#include "screens/create/CreateCatalogues.h"
#include "screens/create/CreatePictureRestore.h"
#include "screens/create/CreatePromptArea.h"
#include "screens/create/CreateScreenRoutes.h"
#include "screens/create/CreateStyleView.h"
#include "screens/create/CreateWithImagesView.h"
#include "screens/create/ExpertModeView.h"
#include "screens/create/ExpertPanelHost.h"
#include "screens/create/IdeasGridView.h"
#include "screens/create/PromptFieldRules.h"
#include "screens/create/PromptTextView.h"
#include "screens/create/StyleStripView.h"
#include "shell/theme/AppColor.h"
#include "shell/theme/ThemeManager.h"
#include "shell/widgets/CustomLoader.h"
#include "shell/widgets/CustomSwitch.h"
#include "shell/widgets/FocusInSight.h"
#include "shell/widgets/JobsButton.h"
#include "shell/widgets/NamedImage.h"
#include "shell/widgets/Spotlight.h"
#include "shell/widgets/Toast.h"
#include "store/Helper.h"
#include "store/LocalDataManager.h"
#include "store/PreferenceKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr double scrollToTopSeconds = 0.3;

// Compares names only, so a style that differs from the none style in other fields but shares its
// name counts as none.
bool isNoneStyle(const StyleDataModel &style)
{
    return style.name == StyleDataModel::noneStyle().name;
}

} // namespace

// Only the view model and the routes exist from here on. The view, the bars and the panel host are
// made in viewDidLoad, so methods that can be called earlier load the view first or check for
// null.
CreateStyleViewController::CreateStyleViewController(QWidget *keeper)
    : ViewController(keeper)
    , aiArtGeneratorVM(new AIArtGeneratorViewModel(this))
    , m_routes(std::make_unique<CreateScreenRoutes>(this))
{
    setObjectName(QStringLiteral("CreateStyleViewController"));
}

// Defined here because destroying the unique_ptr members needs their complete types, which the
// headers included above supply.
CreateStyleViewController::~CreateStyleViewController() = default;

// ---------------------------------------------------------------------------------------------
// Start-up

void CreateStyleViewController::viewDidLoad()
{
    // The order below matters. The helpers are given m_view, so it comes first; refreshPrompt uses
    // the bars and the panel host, and prefillForEditing also uses the switch, so all of these are
    // made before the mode is applied.
    m_view = new CreateStyleView(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->contentView->installEventFilter(this);
    m_view->promptTopSpacer->installEventFilter(this);
    m_prompt = std::make_unique<CreatePromptArea>(this, m_view);
    m_catalogues = std::make_unique<CreateCatalogues>(m_view, aiArtGeneratorVM);
    m_expertPanel = std::make_unique<ExpertPanelHost>(this, this, this, this, m_view, aiArtGeneratorVM);
    new CreatePictureRestore(this);

    // The bars take the mode and the number of images as they are now, which is one reason why
    // editResult has to come before loading.
    m_bars = std::make_unique<CreateBars>(
        this, this, aiArtGeneratorVM->createStyleType, aiArtGeneratorVM->stabilityAIData.numberOfImages);
    createViewAsInputAccessoryView = m_bars->keyboardBar();
    // A control the keyboard reaches is never left under the floating Create bar.
    new FocusInSight(m_view->contentScrollView, [this] {
        const QScrollArea *area = m_view->contentScrollView;
        const int areaBottom = area->mapTo(this, QPoint(0, area->height())).y();
        // How much of the scroll area's lower end the bar covers. On a screen 800 px high with the
        // area ending at 780, a bar covering 100 px hides 100 - (800 - 780) = 80 px of the area.
        return m_bars->coveredHeight() - (height() - areaBottom);
    });
    // The bottom bar is frosted: what scrolls under it is blurred again once it rests.
    connect(m_view->contentScrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_bars->isBottomBarShown())
            m_bars->bottomBar()->backdropChanged();
    });
    if (!Helper::boolForKey(PreferenceKeys::appTourCompleted))
        m_routes->presentWelcomeTour();
    // The field has to hold its starting text before refreshPrompt or the prefill below reads or
    // replaces it.
    m_prompt->showPlaceholder();
    m_view->applyLook();
    configureExpertSwitch();
    setUpForMode();
    // The prefill reaches refreshPrompt through applyPromptText when the result has a prompt, so
    // only the new-picture mode calls it directly.
    if (aiArtGeneratorVM->createStyleType == CreateStyleType::edit)
        prefillForEditing();
    else
        refreshPrompt();

    m_catalogues->install();
    connectActions();

    aiArtGeneratorVM->delegate = this;

    // The catalogues read from the caches before the delegate was set are drawn now.
    m_catalogues->reloadStyles();
    m_catalogues->reloadIdeas();
}

void CreateStyleViewController::configureExpertSwitch()
{
    exportModeCustomSwitch = new CustomSwitch(m_view->exportModeSwitchHolder);
    exportModeCustomSwitch->setObjectName(QStringLiteral("exportModeCustomSwitch"));
    exportModeCustomSwitch->setAccessibleName(QStringLiteral("Expert mode"));
    // Placed by hand, as the holder has no layout. Its fixed size makes the rect valid already at
    // this point.
    exportModeCustomSwitch->setGeometry(m_view->exportModeSwitchHolder->rect());
    exportModeCustomSwitch->setIsOn(false);
    applySwitchColours();
    exportModeCustomSwitch->setCornerRadius(0.5);
    exportModeCustomSwitch->setThumbCornerRadius(0.5);
    exportModeCustomSwitch->setThumbTintColor(Qt::transparent);
    exportModeCustomSwitch->setThumbImage(NamedImage::named(QStringLiteral("Ellipse 20")));
    exportModeCustomSwitch->setThumbImageAspectFit(true);
    exportModeCustomSwitch->setAnimationDuration(0.25);
    // Connected after the switch has been set up, so that none of the calls above can run the
    // handler, which resets settings when the switch is off.
    connect(
        exportModeCustomSwitch, &CustomSwitch::valueChanged, this, [this] { showAdvancedswitchAction(); });
}

// Expects exportModeCustomSwitch to exist: configureExpertSwitch makes it first, and the theme
// change handler returns early while there is no view.
void CreateStyleViewController::applySwitchColours()
{
    // Looked up by name, with the system's colours when the catalogue lacks them.
    exportModeCustomSwitch->setOnTintColor(
        AppColor::named(QStringLiteral("appBlueColor"), this).value_or(QColor(0, 122, 255)));
    exportModeCustomSwitch->setOffTintColor(
        AppColor::named(QStringLiteral("appTextUltraLightGray"), this).value_or(QColor(Qt::lightGray)));
}

// For a new picture only the back button is hidden. For an edit the catalogues go too, and hiding
// the ideas grid has a second effect: CreateStyleView checks it and keeps to one pane however wide
// the window is.
void CreateStyleViewController::setUpForMode()
{
    const bool editing = aiArtGeneratorVM->createStyleType == CreateStyleType::edit;
    m_view->backButton->setVisible(editing);
    if (editing) {
        m_view->mostPopularPromptCollectionView->setFixedHeight(0);
        m_view->mostPopularPromptCollectionView->hide();
        m_view->mostPopularLabel->hide();
        m_view->preDefinedIdeasCollectionView->setFixedHeight(0);
        m_view->preDefinedIdeasCollectionView->hide();
        m_view->tryTheseIdeaLabel->hide();
    }
}

void CreateStyleViewController::prefillForEditing()
{
    const StabilityAiData &data = aiArtGeneratorVM->stabilityAIData;
    exportModeCustomSwitch->setIsOn(data.isExpertModeOn);
    // Run only for expert mode. With the switch off the handler replaces stabilityAIData with a
    // default one, which would wipe the prompt and the image count that this function is about to
    // read.
    if (data.isExpertModeOn)
        showAdvancedswitchAction();
    if (data.prompt)
        applyPromptText(*data.prompt);
    setNumberOfImagesOnBars(data.numberOfImages);
    m_view->editPromptTopView->show();
    // The edit title is in no layout, so it is stretched over the top area here and again in
    // viewDidLayoutSubviews, and raised because it shares its parent with the title and buttons it
    // covers.
    m_view->editPromptTopView->setGeometry(m_view->topAreaView->rect());
    m_view->editPromptTopView->raise();
    m_view->simpleModeEditingOptionsStackView->hide();
}

void CreateStyleViewController::connectActions()
{
    CreateStyleView *v = m_view;
    connect(v->promptHistoryButton, &QPushButton::clicked, this, [this] { promptHistoryAction(); });
    connect(v->settingButton, &QPushButton::clicked, this, [this] { settingButtonAction(); });
    connect(v->jobsButton, &QPushButton::clicked, this, [this] { jobsButtonAction(); });
    GenerationQueue &queue = GenerationQueue::shared();
    // The queue is shared, so its signals are tied to this screen as receiver; Qt drops the
    // connections when the screen is destroyed.
    connect(&queue, &GenerationQueue::listChanged, this, &CreateStyleViewController::showJobCounts);
    connect(&queue, &GenerationQueue::jobEnded, this, &CreateStyleViewController::showJobCounts);
    // The signals report later changes only. This call shows the jobs that were in the list before
    // the screen opened.
    showJobCounts();
    connect(v->backButton, &QPushButton::clicked, this, [this] { backButtonAction(); });
    connect(v->clearPrompTextButton, &QPushButton::clicked, this, [this] { clearRromtTextAction(); });
    connect(v->styleButton, &QPushButton::clicked, this, [this] { showStyleAction(); });
    connect(v->enhanceButton, &QPushButton::clicked, this, [this] { showEnhanceViewAction(); });
    connect(v->randomInSimpleModeButton, &QPushButton::clicked, this, [this] { randomPromtAction(); });
    connect(v->randomButton, &QPushButton::clicked, this, [this] { randomPromtAction(); });
    connect(v->prompTextView, &PromptTextView::editingBegan, this, [this] { promptEditingBegan(); });
    connect(v->prompTextView, &PromptTextView::editingEnded, this, [this] { promptEditingEnded(); });
    connect(v->prompTextView, &PromptTextView::textEdited, this,
        [this](const QString &text) { applyPromptText(text); });
    // Text set before the screen was laid out was measured at another width.
    connect(
        v->prompTextView, &PromptTextView::widthChanged, this, [this] { m_prompt->fitHeightToText(false); });
    connect(v->mostPopularPromptCollectionView, &StyleStripView::didSelectItem, this,
        [this](int index) { didSelectStripItem(index); });
    connect(v->preDefinedIdeasCollectionView, &IdeasGridView::didSelectItem, this,
        [this](int index) { didSelectIdea(index); });
    // The grid starts with no height, and its needed height is known only once it has arranged its
    // cells, so it is fitted after each layout.
    connect(v->preDefinedIdeasCollectionView, &IdeasGridView::didLayout, this,
        [this] { m_catalogues->fitIdeasHeight(); });
}

// ---------------------------------------------------------------------------------------------
// Appearance

void CreateStyleViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    applyCurrentTheme();
    // A one-time flag, set for the next appearance and cleared here, so coming back to the screen
    // again does not repeat the toast.
    if (artSavedPopup) {
        showToast();
        artSavedPopup = false;
    }
}

void CreateStyleViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // The edit screen opens ready for typing. A widget takes the focus only once it is shown.
    if (aiArtGeneratorVM->createStyleType == CreateStyleType::edit && !m_focusedForEditing) {
        // Remembered so that only the first appearance takes the focus; returning from a screen
        // opened on top leaves the focus and cursor alone.
        m_focusedForEditing = true;
        PromptTextView *field = m_view->prompTextView;
        field->setFocus(Qt::OtherFocusReason);
        field->moveCursor(QTextCursor::End);
    }
}

// Ctrl+Enter, on either Enter key, starts a creation as the Create button does. Other keys go to
// the base class. With an empty prompt the shortcut does nothing and is not passed on.
void CreateStyleViewController::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || !(event->modifiers() & Qt::ControlModifier)) {
        ViewController::keyPressEvent(event);
        return;
    }
    if (m_view && !PromptFieldRules::isEmptyPrompt(m_view->prompTextView->promptText()))
        willCreateImageAction(nullptr);
}

void CreateStyleViewController::viewDidLayoutSubviews()
{
    // Layout can run before viewDidLoad has made the bars and the view, hence the checks.
    if (m_bars && m_view) {
        const auto [left, width] = m_view->controlsLane();
        // controlsLane counts from the view's left edge and the bars are children of the screen,
        // so the view's own x is added. The lane is set before place(), which positions the bars
        // by it.
        m_bars->setLane(m_view->x() + left, width);
        m_bars->place();
    }
    if (m_view && m_view->editPromptTopView->isVisible())
        m_view->editPromptTopView->setGeometry(m_view->topAreaView->rect());
}

void CreateStyleViewController::traitCollectionDidChange()
{
    if (!m_view)
        return;
    // Colours follow by themselves; the switch and the catalogues' cells draw theirs.
    applySwitchColours();
    m_catalogues->reloadStyles();
    m_catalogues->reloadIdeas();
}

bool CreateStyleViewController::eventFilter(QObject *watched, QEvent *event)
{
    // A touch on the page's background ends editing, as it closes the keyboard on the phone.
    if (event->type() == QEvent::MouseButtonPress && m_view
        && (watched == m_view->contentView || watched == m_view->promptTopSpacer))
        endEditing();
    // The press goes on to the base filter and is not consumed here, so ending the edit does not
    // take the click away from the page.
    return ViewController::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// The prompt field

void CreateStyleViewController::promptEditingBegan()
{
    // When the placeholder has just been cleared the field is empty, so the keyboard bar's Create
    // stays off until refreshPrompt sees some text.
    if (m_prompt->clearPlaceholderForTyping())
        m_bars->setKeyboardCreateEnabled(false);
    updateKeyboardBarVisibility();
}

void CreateStyleViewController::promptEditingEnded()
{
    // Tests for no characters at all, so a prompt of spaces is left as typed instead of being
    // replaced by the placeholder.
    if (m_view->prompTextView->promptText().isEmpty())
        m_prompt->showPlaceholder();
    updateKeyboardBarVisibility();
}

// The way in for prompt text from typing, random picks, history, styles and the edit prefill. It
// can be called before the screen was shown and loads the view then. The height is fitted after
// the text is in, and refreshPrompt comes last because it reads the field, not the argument.
void CreateStyleViewController::applyPromptText(const QString &text)
{
    if (!isViewLoaded())
        loadViewIfNeeded();
    PromptTextView *field = m_view->prompTextView;
    field->removePlaceholderIcon();
    field->setPromptText(text);
    m_prompt->fitHeightToText();
    refreshPrompt();
}

// Takes the field as the source and brings everything else into line with it; call it after each
// change to the field's text. Emptying the prompt also drops the chosen style, while a non-empty
// prompt leaves the style as it is.
void CreateStyleViewController::refreshPrompt()
{
    PromptTextView *field = m_view->prompTextView;
    const bool empty = PromptFieldRules::isEmptyPrompt(field->promptText());
    if (empty) {
        aiArtGeneratorVM->promtText.clear();
        // An empty prompt has no style: everything that shows the style says so.
        if (!aiArtGeneratorVM->currentAIStyle || !isNoneStyle(*aiArtGeneratorVM->currentAIStyle))
            showChosenStyle(StyleDataModel::noneStyle());
        m_view->clearPrompTextButton->hide();
    } else {
        field->removePlaceholderIcon();
        // The user's words, however they came (typed, pasted, picked, restored), read as text,
        // never in the placeholder's grey.
        if (m_prompt->textColour() != AppColor::txtViewTitleColor)
            m_prompt->setTextColour(AppColor::txtViewTitleColor);
        m_view->clearPrompTextButton->show();
        aiArtGeneratorVM->promtText = field->promptText();
    }
    m_bars->showBottomBar(!empty);
    m_bars->setKeyboardCreateEnabled(!empty);
    // Counts the view model's text, not the field's: it was cleared above for an empty prompt, so
    // the placeholder's characters are not counted.
    m_view->textCountButton->setText(PromptFieldRules::counterText(aiArtGeneratorVM->promtText));
    // The expert panel's modifiers start from the prompt alone: the style is added on Create.
    m_expertPanel->handPrompt(modifierStartText());
}

QString CreateStyleViewController::modifierStartText() const
{
    // The prompt without its outer blanks and without the chosen style, used both for the expert
    // panel and for the modifiers screen so that the two start from the same words.
    return aiArtGeneratorVM->promtText.trimmed();
}

void CreateStyleViewController::endEditing()
{
    // Takes the focus away only from a widget inside this screen; a field in another window or in
    // a screen that does not belong to this one keeps it.
    QWidget *focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused))
        focused->clearFocus();
}

void CreateStyleViewController::clearRromtTextAction()
{
    m_prompt->showPlaceholder();
    m_prompt->restHeight();
    endEditing();
    // Last, so that it reads the field with the placeholder back in it and empties the view
    // model's prompt, the style and the counter along with it.
    refreshPrompt();
}

void CreateStyleViewController::randomPromtAction()
{
    endEditing();
    // When no random entry comes back, the present prompt stays.
    if (const auto prompt = RandomPromptList::randomEntry())
        applyPromptText(*prompt);
}

void CreateStyleViewController::scrollContentToTop()
{
    QScrollBar *bar = m_view->contentScrollView->verticalScrollBar();
    // An earlier run is stopped first, or two animations would set the same scroll bar in turn.
    if (m_scrollAnimation)
        m_scrollAnimation->stop();
    const int start = bar->value();
    m_scrollAnimation = ViewAnimation::animate(
        this, scrollToTopSeconds,
        [bar, start](double progress) { bar->setValue(int(std::lround(start * (1 - progress)))); }, {},
        QEasingCurve::OutQuad);
}

// ---------------------------------------------------------------------------------------------
// Styles and ideas

void CreateStyleViewController::didSelectStripItem(int index)
{
    const QList<StyleDataModel> &styles = aiArtGeneratorVM->styleDataModel();
    // An index outside the present list is ignored, since at() must not be called with one.
    if (index < 0 || index >= styles.size())
        return;
    const StyleDataModel style = styles.at(index);
    showChosenStyle(style);
    // Scrolled after showChosenStyle, because that reloads the strip.
    m_view->mostPopularPromptCollectionView->scrollToItemCentered(index, true);
}

// Shows a style in each place that has one. The view model is set first, as the strip is redrawn
// for the current style. existingPanel() is used so that a missing expert panel is simply passed
// over. It does not touch the prompt, which lets refreshPrompt call it.
void CreateStyleViewController::showChosenStyle(const StyleDataModel &style)
{
    aiArtGeneratorVM->currentAIStyle = style;
    m_view->setStyleButtonHighlighted(!isNoneStyle(style));
    m_catalogues->reloadStyles();
    if (ExpertModeView *panel = m_expertPanel->existingPanel())
        panel->setCurrentAIStyle(style);
}

void CreateStyleViewController::didSelectStyle(const StyleDataModel &style)
{
    m_expertPanel->showStyle(style);
    showChosenStyle(style);
    // The strip finds the style by its prompt, since the choice comes as a style and not as a
    // position in the strip.
    m_view->mostPopularPromptCollectionView->scrollToItemCentered(
        m_catalogues->stripIndexForPrompt(style.prompt), false);

    // Choosing no style in expert mode also rewrites the field from promptWithStyle(). This comes
    // after showChosenStyle, so the view model already holds the new style when the text is put
    // together.
    if (aiArtGeneratorVM->isShowAdvancedOption && isNoneStyle(style)) {
        PromptTextView *field = m_view->prompTextView;
        // The placeholder is real text in the field, so it has to be recognised and removed, or it
        // would be taken for the user's words.
        if (field->promptText() == PromptFieldRules::placeholder()) {
            field->setPromptText({});
            aiArtGeneratorVM->promtText.clear();
        }
        const QString text = aiArtGeneratorVM->promptWithStyle();
        applyPromptText(text);
        scrollContentToTop();
        field->moveCursor(QTextCursor::End);
        field->ensureCursorVisible();
        applyPromptText(text);
    }
}

void CreateStyleViewController::didUsePrompt(const QString &prompt, const QImage &image)
{
    Q_UNUSED(image);
    applyPromptText(prompt);
    // The page may be scrolled down to the catalogues; this brings the prompt that was just filled
    // in back into view.
    scrollContentToTop();
}

void CreateStyleViewController::didSelectIdea(int index)
{
    m_routes->presentIdea(index);
}

void CreateStyleViewController::stylesLoaded()
{
    // Posted with this screen as context, so the strip is redrawn on the main queue and not inside
    // the view model's own call.
    MainQueue::shared().async(this, [this] { m_catalogues->reloadStyles(); });
}

void CreateStyleViewController::ideasLoaded()
{
    MainQueue::shared().async(this, [this] {
        // Checked when the posted block runs: an edit screen keeps its ideas hidden, and giving
        // the grid cells and a height would serve nothing.
        if (aiArtGeneratorVM->createStyleType == CreateStyleType::edit)
            return;
        m_catalogues->reloadIdeas();
        // Fitted once more after a short wait, which gives the reloaded grid time to lay itself
        // out before its height is read.
        MainQueue::shared().asyncAfter(0.1, this, [this] { m_catalogues->fitIdeasHeight(); });
    });
}

// ---------------------------------------------------------------------------------------------
// Create bars

CreateWithImagesView *CreateStyleViewController::createWithImagesView()
{
    // The bars are made in viewDidLoad, so the view has to be loaded before m_bars can be used.
    loadViewIfNeeded();
    return m_bars->bottomBar();
}

bool CreateStyleViewController::isBottomBarShown() const
{
    // Answers false before the view is loaded and does not load it just to be asked.
    return m_bars && m_bars->isBottomBarShown();
}

void CreateStyleViewController::updateKeyboardBarVisibility()
{
    // Asks the field itself instead of taking an argument, so the calls at the beginning and at
    // the end of editing can be the same.
    m_bars->showKeyboardBar(m_view->prompTextView->hasFocus());
}

// Changes only what the bars show. The number sent with a request is
// stabilityAIData.numberOfImages, so callers have to keep the two equal.
void CreateStyleViewController::setNumberOfImagesOnBars(int count)
{
    m_bars->setNumberOfImages(count);
}

void CreateStyleViewController::didSelectNumberOfImagesForOutput(NumberOfOutputImages numberOfImage)
{
    const int count = NumberOfOutputImagesCatalogue::count(numberOfImage);
    setNumberOfImagesOnBars(count);
    aiArtGeneratorVM->stabilityAIData.numberOfImages = count;
}

NumberOfImagesPopUpViewController *CreateStyleViewController::numberOfImagesPopUpVC()
{
    return m_routes->numberOfImagesPicker();
}

void CreateStyleViewController::didOptionImageCountSelectionViewPopUp(QAbstractButton *sender)
{
    m_routes->openNumberOfImagesPicker(sender);
}

ViewController::ModalPresentationStyle CreateStyleViewController::adaptivePresentationStyle(
    PopoverPresentationController *controller)
{
    Q_UNUSED(controller);
    return ModalPresentationStyle::None;
}

void CreateStyleViewController::presentationControllerWillDismiss(PopoverPresentationController *controller)
{
    Q_UNUSED(controller);
    Spotlight::remove(this);
}

// Has to be called before the view loads: viewDidLoad reads the mode, the image count and the
// settings once and would not pick up a later change.
void CreateStyleViewController::editResult(const StabilityAiData &stabilityAIData,
    const std::optional<StyleDataModel> &style, EditPromptDataDelegate *delegate)
{
    aiArtGeneratorVM->createStyleType = CreateStyleType::edit;
    aiArtGeneratorVM->stabilityAIData = stabilityAIData;
    // The result was made in this style; Recreate makes the edited prompt in it too.
    aiArtGeneratorVM->currentAIStyle = style;
    this->delegate = delegate;
}

// ---------------------------------------------------------------------------------------------
// Create and its outcome

void CreateStyleViewController::willCreateImageAction(QAbstractButton *sender)
{
    Q_UNUSED(sender);
    endEditing();
    createStyleAction();
}

void CreateStyleViewController::createStyleAction()
{
    // Asked for before the generation starts, so that it is posted ahead of any outcome, whose
    // hideLoader is posted as well.
    showLoader();
    if (aiArtGeneratorVM->createStyleType == CreateStyleType::edit) {
        // The edited result goes back to the result screen that asked for it: it is waited for.
        aiArtGeneratorVM->generate();
        // currentGeneration() is read after generate(), so that the loader follows the generation
        // just started and not an earlier one.
        CustomLoader::shared().follow(aiArtGeneratorVM->currentGeneration());
    } else {
        // The callback may run much later, when the job or this screen is gone, so both are held
        // as QPointers. Without the job there is nothing left to do; without the screen the job is
        // still told to keep working and only the toast is left out.
        const QPointer<QueuedGeneration> job = aiArtGeneratorVM->queueGeneration();
        const QPointer<CreateStyleViewController> self(this);
        CustomLoader::shared().follow(aiArtGeneratorVM->currentGeneration(), [job, self] {
            if (!job)
                return;
            job->keepWorking();
            if (self)
                self->showKeptWorkingToast();
        });
    }
    // Saved for both modes as soon as the work has been asked for, so the prompt is in the history
    // even if the generation fails or is cancelled.
    LocalDataManager::shared().savePromptToHistory(aiArtGeneratorVM->promptForHistory());
}

void CreateStyleViewController::jobsButtonAction()
{
    m_routes->presentJobs();
}

void CreateStyleViewController::showJobCounts()
{
    const GenerationQueue &queue = GenerationQueue::shared();
    // Passes two numbers, the unfinished jobs and the whole list. The widget pointer is used
    // unchecked, so this runs only after viewDidLoad has made the view.
    m_view->jobsButton->setCounts(queue.unfinishedCount(), int(queue.jobs().size()));
}

void CreateStyleViewController::showKeptWorkingToast()
{
    // Under the jobs control, where the job went.
    const QWidget *jobs = m_view->jobsButton;
    const QRect control(jobs->mapTo(this, QPoint()), jobs->size());
    const QSize size(190, 40);
    QRect frame(QPoint(), size);
    // Right-aligned with the control but at least 8 px from the screen's edge. On a screen 400 px
    // wide with the control ending at 395, the right edge becomes min(392, 395) = 392 and the left
    // 203; a control whose bottom is 47 puts the top at 55.
    frame.moveTopRight(QPoint(std::min(width() - 8, control.right()), control.bottom() + 8));
    Toast::show(QStringLiteral("Added to your jobs"), frame, this);
}

void CreateStyleViewController::generationFailed(const QString &message)
{
    MainQueue::shared().async(this, [message] {
        // The loader goes first, so that it does not stay over the alert.
        hideLoader();
        PlatformServices::alerts().present(AlertRequest {QStringLiteral("Error"), message,
            {AlertAction {QStringLiteral("ok"), AlertAction::Style::Default, {}}}});
    });
}

void CreateStyleViewController::generationCancelled()
{
    // The user asked for it: no alert, and the prompt stays as it was.
    MainQueue::shared().async(this, [this] {
        hideLoader();
        AccessibleAnnouncer::announce(this, GenerationProgressText::cancelled());
    });
}

void CreateStyleViewController::generationFinished(const CutOutModel &reply)
{
    // The reply is captured by value, because the reference may no longer be valid when the posted
    // block runs.
    MainQueue::shared().async(this, [this, reply] {
        hideLoader();
        AccessibleAnnouncer::announce(
            this, GenerationProgressText::finished(int(reply.images.value_or(QList<StabilityImages>()).size())));
        // Counts finished generations, not pictures: a reply with four images adds one.
        Helper::shared().imageCreationCountPerAppSession += 1;
        // The settings take along the prompt without its style. A later edit is prefilled from
        // this field, so the user gets back the words as typed.
        aiArtGeneratorVM->stabilityAIData.prompt = aiArtGeneratorVM->promtText;
        // A new picture opens the result on top and this screen stays. An edit hands the reply to
        // whoever asked for it and closes, and it closes even when that receiver no longer exists.
        if (aiArtGeneratorVM->createStyleType == CreateStyleType::new_) {
            m_routes->presentResult(reply);
            return;
        }
        if (auto *receiver = delegate.get()) {
            receiver->editedResultReady(aiArtGeneratorVM->stabilityAIData, reply,
                aiArtGeneratorVM->currentAIStyle.value_or(StyleDataModel::noneStyle()));
        }
        dismiss(true);
    });
}

// ---------------------------------------------------------------------------------------------
// Other screens

void CreateStyleViewController::backButtonAction()
{
    dismiss(true);
}

void CreateStyleViewController::promptHistoryAction()
{
    m_routes->presentPromptHistory();
}

void CreateStyleViewController::settingButtonAction()
{
    m_routes->pushMyProjects();
}

void CreateStyleViewController::showEnhanceViewAction()
{
    // Ends editing first, so the keyboard bar is not left up behind the modifiers screen.
    endEditing();
    m_routes->presentModifiers(modifierStartText());
}

void CreateStyleViewController::showStyleAction()
{
    m_routes->presentStyleList();
}

// ---------------------------------------------------------------------------------------------
// Expert mode

void CreateStyleViewController::showAdvancedswitchAction()
{
    // Reads the switch instead of taking a value, so the prefill can call it too after setting the
    // switch.
    const bool on = exportModeCustomSwitch->isOn();
    aiArtGeneratorVM->isShowAdvancedOption = on;
    aiArtGeneratorVM->stabilityAIData.isExpertModeOn = on;
    int containerHeight = CreateStyleView::collapsedExpertHeight;
    if (on) {
        // show() returns the height the container has to reach for the panel; switched off, the
        // height stays at the collapsed 14 px.
        containerHeight = m_expertPanel->show();
        // The panel needs the present prompt at once, since refreshPrompt would hand it over only
        // at the next change of text.
        m_expertPanel->handPrompt(modifierStartText());
    } else {
        // Switching off drops every setting made in expert mode, such as the seed, the steps, the
        // aspect ratio and the input image. The prompt text and the chosen style live elsewhere in
        // the view model and stay.
        aiArtGeneratorVM->stabilityAIData = StabilityAiData();
        m_expertPanel->discard();
        // The bars follow the reset count, so that what they read is what Create asks for.
        setNumberOfImagesOnBars(aiArtGeneratorVM->stabilityAIData.numberOfImages);
    }
    m_view->showAdvancedLabel->setText(
        on ? QStringLiteral("Expert mode") : QStringLiteral("Turn on for more options"));
    // The expert panel has its own style, modifiers and random rows beside the settings they go
    // with: the simple-mode tools and the expert row's random button would show each a second
    // (and a third) time.
    m_view->randomContainerView->hide();
    // Shown only for a new picture with the switch off; an edit screen keeps them hidden in both
    // positions.
    m_view->simpleModeEditingOptionsStackView->setVisible(
        !on && aiArtGeneratorVM->createStyleType != CreateStyleType::edit);
    m_expertPanel->animateContainer(containerHeight);
}

ExpertModeView *CreateStyleViewController::expertModeCustomView()
{
    return m_expertPanel->panel();
}

ExpertModeView *CreateStyleViewController::existingExpertModeView() const
{
    // Returns null before viewDidLoad has made the panel host, so it can be asked at any time.
    return m_expertPanel ? m_expertPanel->existingPanel() : nullptr;
}

void CreateStyleViewController::didSelectAspectSize(const AIArtDataModel::AspectRatio &aspectSize)
{
    // Opening the sheet changes nothing yet: the earlier ratio stays stored until
    // didChangeCustomAspectSize brings a size, so leaving the sheet without one keeps it.
    if (aspectSize.kind() == AIArtDataModel::AspectRatio::Kind::custom) {
        m_routes->presentCustomAspectSheet();
        return;
    }
    aiArtGeneratorVM->stabilityAIData.setAspectRatio(aspectSize);
}

void CreateStyleViewController::didChangeCustomAspectSize(const QSizeF &size)
{
    aiArtGeneratorVM->stabilityAIData.setAspectRatio(AIArtDataModel::AspectRatio::custom(size));
}

void CreateStyleViewController::didEnterSeedValue(qint64 seed)
{
    aiArtGeneratorVM->stabilityAIData.seed = seed;
}

void CreateStyleViewController::didSelectInputImage(const std::optional<QImage> &image)
{
    // An empty optional is stored as well, which is how a picked image is removed again.
    aiArtGeneratorVM->stabilityAIData.inputImage = image;
}

void CreateStyleViewController::didSelectStableEngine(AIArtDataModel::AIStabileEngine engine)
{
    aiArtGeneratorVM->stabilityAIData.inferenceEngineModel = engine;
}

// One callback for two sliders, told apart by type; other types are ignored. The touch phase is
// not looked at, so values are stored while the thumb is still moving and the last one stays.
void CreateStyleViewController::didChangeSteps(PopUpListType type, int steps, TouchPhase event)
{
    Q_UNUSED(event);
    if (type == PopUpListType::steps)
        aiArtGeneratorVM->stabilityAIData.steps = steps;
    else if (type == PopUpListType::cfgScale)
        aiArtGeneratorVM->stabilityAIData.cfgScale = steps;
}

void CreateStyleViewController::didSelectSamplerEngine(AIArtDataModel::SamplerEngine sampler)
{
    aiArtGeneratorVM->stabilityAIData.samplingEngine = sampler;
}

void CreateStyleViewController::didDismissPopUp()
{
    Spotlight::remove(this);
}

// ---------------------------------------------------------------------------------------------
// Loader, toast, theme

void CreateStyleViewController::showLoader()
{
    // Posted, so that the loader appears once the tap that asked for it has been handled.
    MainQueue::shared().async(&CustomLoader::shared(), [] { CustomLoader::shared().showLoader(); });
}

void CreateStyleViewController::hideLoader()
{
    CustomLoader::shared().hideLoader();
}

void CreateStyleViewController::showToast()
{
    // In the top bar, just before its buttons, pointing the way to the projects: a tall prompt
    // reaches up to the bar but never into it.
    const QWidget *history = m_view->promptHistoryButton;
    const QRect buttons(history->mapTo(this, QPoint()), history->size());
    const QSize size(120, 50);
    const QRect frame(
        QPoint(buttons.left() - 8 - size.width(), buttons.center().y() - size.height() / 2), size);
    Toast::show(QString::fromLatin1(toastMessage), frame, this);
}

void CreateStyleViewController::applyCurrentTheme()
{
    ThemeManager::applyCurrentTheme(this);
}
