#include "screens/create/CreateStyleViewController.h"

#include "core/AIArtGeneratorViewModel.h"
#include "core/RandomPromptList.h"
#include "platform/AlertPresenter.h"
#include "platform/MainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverPresentationController.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "screens/create/AIStyleCollectionCell.h"
#include "screens/create/CreateStyleView.h"
#include "screens/create/CreateWithImagesView.h"
#include "screens/create/CustomAspectRatioView.h"
#include "screens/create/ExpertModeView.h"
#include "screens/create/IdeasGridView.h"
#include "screens/create/NamedImage.h"
#include "screens/create/NumberOfImagesPopUpViewController.h"
#include "screens/create/PromptFieldRules.h"
#include "screens/create/PromptTextView.h"
#include "screens/create/StyleStripView.h"
#include "screens/create/SuggestedStyleCollectionCell.h"
#include "screens/library/ModifiersListViewController.h"
#include "screens/library/MyProjectsViewController.h"
#include "screens/library/PromptHistoryViewController.h"
#include "screens/library/PromptStyleListViewController.h"
#include "screens/library/SaveShareMediaViewController.h"
#include "screens/library/TryTheseIdeasViewController.h"
#include "screens/library/WelcomeScreenVC.h"
#include "shell/AppColor.h"
#include "shell/CustomLoader.h"
#include "shell/CustomSwitch.h"
#include "shell/Spotlight.h"
#include "shell/ThemeManager.h"
#include "shell/Toast.h"
#include "store/Helper.h"
#include "store/LocalDataManager.h"
#include "store/PreferenceKeys.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr double promptLayoutSeconds = 0.5;
constexpr double bottomBarSlideSeconds = 0.3;
constexpr double expertLayoutSeconds = 0.2;
constexpr double scrollToTopSeconds = 0.3;

bool isNoneStyle(const StyleDataModel &style)
{
    return style.name == StyleDataModel::noneStyle().name;
}

// The picker's entry for a stored count; a count the picker does not offer reads as one.
NumberOfOutputImages numberOfOutputImagesFor(int count)
{
    for (NumberOfOutputImages value : NumberOfOutputImagesCatalogue::allCases()) {
        if (NumberOfOutputImagesCatalogue::count(value) == count)
            return value;
    }
    return NumberOfOutputImages::one;
}

} // namespace

CreateStyleViewController::CreateStyleViewController(QWidget *keeper)
    : ViewController(keeper)
    , aiArtGeneratorVM(new AIArtGeneratorViewModel(this))
{
    setObjectName(QStringLiteral("CreateStyleViewController"));
}

CreateStyleViewController::~CreateStyleViewController() = default;

// ---------------------------------------------------------------------------------------------
// Start-up

void CreateStyleViewController::viewDidLoad()
{
    m_view = new CreateStyleView(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->contentView->installEventFilter(this);
    m_view->promptTopSpacer->installEventFilter(this);

    buildKeyboardBar();
    if (!Helper::boolForKey(PreferenceKeys::appTourCompleted))
        presentWelcomeTour();
    showPlaceholder();
    m_view->applyLook();
    configureExpertSwitch();
    setUpForMode();
    if (aiArtGeneratorVM->createStyleType == CreateStyleType::edit)
        prefillForEditing();

    m_view->mostPopularPromptCollectionView->setCellConfigurator(
        [this](AIStyleCollectionCell *cell, int index) { configureStyleCell(cell, index); });
    m_view->preDefinedIdeasCollectionView->setCellConfigurator(
        [this](SuggestedStyleCollectionCell *cell, int index) { configureIdeaCell(cell, index); });
    m_view->preDefinedIdeasCollectionView->setHeightForItem(
        [this](int index, double columnWidth) { return ideaHeight(index, columnWidth); });
    connectActions();

    aiArtGeneratorVM->delegate = this;

    // The catalogues read from the caches before the delegate was set are drawn now.
    m_view->mostPopularPromptCollectionView->reloadData(int(aiArtGeneratorVM->styleDataModel().size()));
    if (aiArtGeneratorVM->createStyleType == CreateStyleType::new_)
        m_view->preDefinedIdeasCollectionView->reloadData(int(aiArtGeneratorVM->promtIdeasData().size()));
}

void CreateStyleViewController::buildKeyboardBar()
{
    auto *bar = new CreateWithImagesView(this);
    bar->setObjectName(QStringLiteral("createViewAsInputAccessoryView"));
    bar->delagate = this;
    bar->createStyleType = aiArtGeneratorVM->createStyleType;
    bar->numberOfImages = aiArtGeneratorVM->stabilityAIData.numberOfImages;
    bar->refreshTitles();
    bar->showKeyboardFace();
    bar->hide();
    createViewAsInputAccessoryView = bar;
}

void CreateStyleViewController::configureExpertSwitch()
{
    exportModeCustomSwitch = new CustomSwitch(m_view->exportModeSwitchHolder);
    exportModeCustomSwitch->setObjectName(QStringLiteral("exportModeCustomSwitch"));
    exportModeCustomSwitch->setGeometry(m_view->exportModeSwitchHolder->rect());
    exportModeCustomSwitch->setIsOn(false);
    applySwitchColours();
    exportModeCustomSwitch->setCornerRadius(0.5);
    exportModeCustomSwitch->setThumbCornerRadius(0.5);
    exportModeCustomSwitch->setThumbTintColor(Qt::transparent);
    exportModeCustomSwitch->setThumbImage(NamedImage::named(QStringLiteral("Ellipse 20")));
    exportModeCustomSwitch->setThumbImageAspectFit(true);
    exportModeCustomSwitch->setAnimationDuration(0.25);
    connect(
        exportModeCustomSwitch, &CustomSwitch::valueChanged, this, [this] { showAdvancedswitchAction(); });
}

void CreateStyleViewController::applySwitchColours()
{
    // Looked up by name, with the system's colours when the catalogue lacks them.
    exportModeCustomSwitch->setOnTintColor(
        AppColor::named(QStringLiteral("appBlueColor"), this).value_or(QColor(0, 122, 255)));
    exportModeCustomSwitch->setOffTintColor(
        AppColor::named(QStringLiteral("appTextUltraLightGray"), this).value_or(QColor(Qt::lightGray)));
}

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
    if (data.isExpertModeOn)
        showAdvancedswitchAction();
    if (data.prompt) {
        applyPromptText(*data.prompt);
        m_view->prompTextView->setFocus(Qt::OtherFocusReason);
    }
    setNumberOfImagesOnBars(data.numberOfImages);
    m_view->editPromptTopView->show();
    m_view->editPromptTopView->setGeometry(m_view->topAreaView->rect());
    m_view->editPromptTopView->raise();
    m_view->simpleModeEditingOptionsStackView->hide();
}

void CreateStyleViewController::connectActions()
{
    CreateStyleView *v = m_view;
    connect(v->promptHistoryButton, &QPushButton::clicked, this, [this] { promptHistoryAction(); });
    connect(v->settingButton, &QPushButton::clicked, this, [this] { settingButtonAction(); });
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
    connect(v->mostPopularPromptCollectionView, &StyleStripView::didSelectItem, this,
        [this](int index) { didSelectStripItem(index); });
    connect(v->preDefinedIdeasCollectionView, &IdeasGridView::didSelectItem, this,
        [this](int index) { didSelectIdea(index); });
    connect(
        v->preDefinedIdeasCollectionView, &IdeasGridView::didLayout, this, [this] { updateIdeasHeight(); });
}

// ---------------------------------------------------------------------------------------------
// Appearance

void CreateStyleViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    applyCurrentTheme();
    if (artSavedPopup) {
        showToast();
        artSavedPopup = false;
    }
}

void CreateStyleViewController::viewDidLayoutSubviews()
{
    placeBars();
    if (m_view && m_view->editPromptTopView->isVisible())
        m_view->editPromptTopView->setGeometry(m_view->topAreaView->rect());
}

void CreateStyleViewController::traitCollectionDidChange()
{
    if (!m_view)
        return;
    m_view->applyLook();
    setPromptTextColor(m_promptTextColour);
    createViewAsInputAccessoryView->applyLook();
    if (m_bottomBar)
        m_bottomBar->applyLook();
    applySwitchColours();
    m_view->mostPopularPromptCollectionView->reloadData(int(aiArtGeneratorVM->styleDataModel().size()));
    if (aiArtGeneratorVM->createStyleType == CreateStyleType::new_)
        m_view->preDefinedIdeasCollectionView->reloadData(int(aiArtGeneratorVM->promtIdeasData().size()));
}

bool CreateStyleViewController::eventFilter(QObject *watched, QEvent *event)
{
    // A touch on the page's background ends editing, as it closes the keyboard on the phone.
    if (event->type() == QEvent::MouseButtonPress && m_view
        && (watched == m_view->contentView || watched == m_view->promptTopSpacer))
        endEditing();
    return ViewController::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// The prompt field

void CreateStyleViewController::showPlaceholder()
{
    m_promptTextColour = AppColor::appTextPlaceholder;
    m_view->prompTextView->showPlaceholder(AppColor::color(m_promptTextColour, this),
        QPixmap::fromImage(NamedImage::named(QStringLiteral("smile"))));
}

void CreateStyleViewController::setPromptTextColor(AppColor::Name colour)
{
    m_promptTextColour = colour;
    m_view->prompTextView->setTextColor(AppColor::color(colour, this));
}

void CreateStyleViewController::promptEditingBegan()
{
    PromptTextView *field = m_view->prompTextView;
    if (field->promptText() == PromptFieldRules::placeholder()) {
        field->setPromptText({});
        setPromptTextColor(AppColor::txtViewTitleColor);
        field->removePlaceholderIcon();
        createViewAsInputAccessoryView->setKeyboardCreateEnabled(false);
    }
    updateKeyboardBarVisibility();
}

void CreateStyleViewController::promptEditingEnded()
{
    if (m_view->prompTextView->promptText().isEmpty())
        showPlaceholder();
    updateKeyboardBarVisibility();
}

void CreateStyleViewController::applyPromptText(const QString &text)
{
    if (!isViewLoaded())
        loadViewIfNeeded();
    PromptTextView *field = m_view->prompTextView;
    field->removePlaceholderIcon();
    field->setPromptText(text);
    setPromptTextColor(AppColor::appTextPlaceholder);

    const double height = PromptFieldRules::clampedHeight(field->measuredTextHeight());
    if (std::abs(height - m_view->promptFieldHeight()) > 0.5)
        setPromptGeometry(height, PromptFieldRules::topDistanceForHeight(height), true);

    if (aiArtGeneratorVM->isShowAdvancedOption)
        handPromptToExpertPanel(field->promptText());
    refreshPrompt();
}

void CreateStyleViewController::refreshPrompt()
{
    PromptTextView *field = m_view->prompTextView;
    if (PromptFieldRules::isEmptyPrompt(field->promptText())) {
        aiArtGeneratorVM->promtText.clear();
        aiArtGeneratorVM->currentAIStyle = StyleDataModel::noneStyle();
        m_view->clearPrompTextButton->hide();
        showBottomBar(false);
        createViewAsInputAccessoryView->setKeyboardCreateEnabled(false);
    } else {
        field->removePlaceholderIcon();
        m_view->clearPrompTextButton->show();
        showBottomBar(true);
        createViewAsInputAccessoryView->setKeyboardCreateEnabled(true);
        aiArtGeneratorVM->promtText = field->promptText();
    }
    m_view->textCountButton->setText(PromptFieldRules::counterText(aiArtGeneratorVM->promtText));
}

void CreateStyleViewController::setPromptGeometry(double fieldHeight, double topDistance, bool animated)
{
    if (m_promptAnimation)
        m_promptAnimation->stop();
    const double startHeight = m_view->promptFieldHeight();
    const double startDistance = m_view->promptTopDistance();
    if (!animated) {
        m_view->setPromptGeometry(fieldHeight, topDistance);
        return;
    }
    m_promptAnimation = ViewAnimation::animate(this, promptLayoutSeconds,
        [this, startHeight, startDistance, fieldHeight, topDistance](double progress) {
            m_view->setPromptGeometry(startHeight + (fieldHeight - startHeight) * progress,
                startDistance + (topDistance - startDistance) * progress);
        });
}

void CreateStyleViewController::endEditing()
{
    QWidget *focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused))
        focused->clearFocus();
}

void CreateStyleViewController::clearRromtTextAction()
{
    showPlaceholder();
    setPromptGeometry(PromptFieldRules::minimumHeight, PromptFieldRules::restingTopDistance, true);
    endEditing();
    refreshPrompt();
    m_view->mostPopularPromptCollectionView->reloadData(int(aiArtGeneratorVM->styleDataModel().size()));
    m_view->setStyleButtonHighlighted(false);
}

void CreateStyleViewController::randomPromtAction()
{
    endEditing();
    if (const auto prompt = RandomPromptList::randomEntry())
        applyPromptText(*prompt);
}

// ---------------------------------------------------------------------------------------------
// Styles and ideas

void CreateStyleViewController::configureStyleCell(AIStyleCollectionCell *cell, int index) const
{
    const QList<StyleDataModel> &styles = aiArtGeneratorVM->styleDataModel();
    if (index < 0 || index >= styles.size())
        return;
    cell->configure(styles.at(index), aiArtGeneratorVM->isStyleSelected(index));
}

void CreateStyleViewController::configureIdeaCell(SuggestedStyleCollectionCell *cell, int index) const
{
    const QList<PromptStabilityData> &ideas = aiArtGeneratorVM->promtIdeasData();
    if (index < 0 || index >= ideas.size())
        return;
    cell->setPictureOnly(true);
    const PromptStabilityData &idea = ideas.at(index);
    if (!idea.resultImages.isEmpty()) {
        const ResultImage &first = idea.resultImages.first();
        if (first.imageName)
            cell->setPicture(*first.imageName, false, 10.0);
        else if (first.url)
            cell->setPicture(*first.url, true, 10.0);
    }
    cell->setCornerRadius(10.0);
}

double CreateStyleViewController::ideaHeight(int index, double columnWidth) const
{
    const QList<PromptStabilityData> &ideas = aiArtGeneratorVM->promtIdeasData();
    if (index < 0 || index >= ideas.size())
        return columnWidth;
    const PromptStabilityData &idea = ideas.at(index);
    // An idea without a width has no proportion to follow: it is shown square.
    if (idea.width <= 0 || idea.height <= 0)
        return columnWidth;
    return columnWidth * double(idea.height) / double(idea.width);
}

void CreateStyleViewController::didSelectStripItem(int index)
{
    const QList<StyleDataModel> &styles = aiArtGeneratorVM->styleDataModel();
    if (index < 0 || index >= styles.size())
        return;
    const StyleDataModel style = styles.at(index);
    aiArtGeneratorVM->currentAIStyle = style;
    m_view->mostPopularPromptCollectionView->reloadData(int(styles.size()));
    m_view->mostPopularPromptCollectionView->scrollToItemCentered(index, true);
    applyStyleButtonLook(style);
}

void CreateStyleViewController::applyStyleButtonLook(const StyleDataModel &style)
{
    m_view->setStyleButtonHighlighted(!isNoneStyle(style));
}

int CreateStyleViewController::stripIndexForPrompt(const QString &prompt) const
{
    const QList<StyleDataModel> &styles = aiArtGeneratorVM->styleDataModel();
    for (int index = 0; index < styles.size(); ++index) {
        if (styles.at(index).prompt == prompt)
            return index;
    }
    return -1;
}

void CreateStyleViewController::didSelectStyle(const StyleDataModel &style)
{
    aiArtGeneratorVM->currentAIStyle = style;
    showStyleOnExpertPanel(style);
    applyStyleButtonLook(style);
    StyleStripView *strip = m_view->mostPopularPromptCollectionView;
    strip->reloadData(int(aiArtGeneratorVM->styleDataModel().size()));
    strip->scrollToItemCentered(stripIndexForPrompt(style.prompt), false);

    if (aiArtGeneratorVM->isShowAdvancedOption && isNoneStyle(style)) {
        PromptTextView *field = m_view->prompTextView;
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
    scrollContentToTop();
}

void CreateStyleViewController::updateIdeasHeight()
{
    IdeasGridView *grid = m_view->preDefinedIdeasCollectionView;
    if (aiArtGeneratorVM->createStyleType == CreateStyleType::edit)
        return;
    const int height = int(std::ceil(grid->contentHeight()));
    if (grid->height() != height)
        grid->setFixedHeight(height);
}

void CreateStyleViewController::stylesLoaded()
{
    MainQueue::shared().async(this, [this] {
        m_view->mostPopularPromptCollectionView->reloadData(int(aiArtGeneratorVM->styleDataModel().size()));
    });
}

void CreateStyleViewController::ideasLoaded()
{
    MainQueue::shared().async(this, [this] {
        if (aiArtGeneratorVM->createStyleType == CreateStyleType::edit)
            return;
        m_view->preDefinedIdeasCollectionView->reloadData(int(aiArtGeneratorVM->promtIdeasData().size()));
        MainQueue::shared().asyncAfter(0.1, this, [this] { updateIdeasHeight(); });
    });
}

void CreateStyleViewController::scrollContentToTop()
{
    QScrollBar *bar = m_view->contentScrollView->verticalScrollBar();
    if (m_scrollAnimation)
        m_scrollAnimation->stop();
    const int start = bar->value();
    m_scrollAnimation = ViewAnimation::animate(
        this, scrollToTopSeconds,
        [bar, start](double progress) { bar->setValue(int(std::lround(start * (1 - progress)))); }, {},
        QEasingCurve::OutQuad);
}

// ---------------------------------------------------------------------------------------------
// Create bars

CreateWithImagesView *CreateStyleViewController::createWithImagesView()
{
    if (!m_bottomBar) {
        m_bottomBar = new CreateWithImagesView(this);
        m_bottomBar->delagate = this;
        m_bottomBar->createStyleType = aiArtGeneratorVM->createStyleType;
        // The bar shows the count the request will ask for from the start.
        m_bottomBar->numberOfImages = aiArtGeneratorVM->stabilityAIData.numberOfImages;
        m_bottomBar->refreshTitles();
        m_bottomBar->showFullFace();
        m_bottomBar->hide();
    }
    return m_bottomBar;
}

void CreateStyleViewController::showBottomBar(bool shown)
{
    if (shown == m_bottomBarShown)
        return;
    m_bottomBarShown = shown;
    CreateWithImagesView *bar = createWithImagesView();
    if (shown) {
        bar->show();
        bar->raise();
        if (createViewAsInputAccessoryView->isVisible())
            createViewAsInputAccessoryView->raise();
    }
    if (m_bottomBarAnimation)
        m_bottomBarAnimation->stop();
    const double start = m_bottomBarOffset;
    const double target = shown ? 0.0 : 1.0;
    m_bottomBarAnimation = ViewAnimation::animate(
        this, bottomBarSlideSeconds,
        [this, start, target](double progress) {
            m_bottomBarOffset = start + (target - start) * progress;
            placeBars();
        },
        [this, shown] {
            if (!shown && m_bottomBar)
                m_bottomBar->hide();
        });
}

void CreateStyleViewController::placeBars()
{
    const int barHeight = CreateWithImagesView::fixedHeight;
    if (m_bottomBar) {
        const int y = height() - barHeight + int(std::lround(m_bottomBarOffset * barHeight));
        m_bottomBar->setGeometry(0, y, width(), barHeight);
    }
    if (createViewAsInputAccessoryView)
        createViewAsInputAccessoryView->setGeometry(0, height() - barHeight, width(), barHeight);
}

void CreateStyleViewController::updateKeyboardBarVisibility()
{
    // There is no on-screen keyboard here: the keyboard bar takes the keyboard's place at the
    // bottom edge while the prompt field is being edited.
    const bool editing = m_view->prompTextView->hasFocus();
    createViewAsInputAccessoryView->setVisible(editing);
    if (editing)
        createViewAsInputAccessoryView->raise();
    placeBars();
}

void CreateStyleViewController::refreshBarTitles()
{
    createWithImagesView()->refreshTitles();
    createViewAsInputAccessoryView->refreshTitles();
}

void CreateStyleViewController::setNumberOfImagesOnBars(int count)
{
    createWithImagesView()->numberOfImages = count;
    createViewAsInputAccessoryView->numberOfImages = count;
    refreshBarTitles();
}

void CreateStyleViewController::didSelectNumberOfImagesForOutput(NumberOfOutputImages numberOfImage)
{
    const int count = NumberOfOutputImagesCatalogue::count(numberOfImage);
    setNumberOfImagesOnBars(count);
    aiArtGeneratorVM->stabilityAIData.numberOfImages = count;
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
    showLoader();
    aiArtGeneratorVM->generate();
    CustomLoader::shared().follow(aiArtGeneratorVM->currentGeneration());
    LocalDataManager::shared().savePromptToHistory(aiArtGeneratorVM->promptForHistory());
}

void CreateStyleViewController::generationFailed(const QString &message)
{
    MainQueue::shared().async(this, [message] {
        hideLoader();
        PlatformServices::alerts().present(AlertRequest {QStringLiteral("Error"), message,
            {AlertAction {QStringLiteral("ok"), AlertAction::Style::Default, {}}}});
    });
}

void CreateStyleViewController::generationCancelled()
{
    // The user asked for it: no alert, and the prompt stays as it was.
    MainQueue::shared().async(this, [] { hideLoader(); });
}

void CreateStyleViewController::generationFinished(const CutOutModel &reply)
{
    MainQueue::shared().async(this, [this, reply] {
        hideLoader();
        Helper::shared().imageCreationCountPerAppSession += 1;
        aiArtGeneratorVM->stabilityAIData.prompt = aiArtGeneratorVM->promtText;
        if (aiArtGeneratorVM->createStyleType == CreateStyleType::new_) {
            presentResult(reply);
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

// ---------------------------------------------------------------------------------------------
// Expert mode

void CreateStyleViewController::showAdvancedswitchAction()
{
    const bool on = exportModeCustomSwitch->isOn();
    aiArtGeneratorVM->isShowAdvancedOption = on;
    aiArtGeneratorVM->stabilityAIData.isExpertModeOn = on;
    int containerHeight = CreateStyleView::collapsedExpertHeight;
    if (on) {
        containerHeight = showExpertPanel();
    } else {
        aiArtGeneratorVM->stabilityAIData = StabilityAiData();
        discardExpertPanel();
        // The bars follow the reset count, so that what they read is what Create asks for.
        setNumberOfImagesOnBars(aiArtGeneratorVM->stabilityAIData.numberOfImages);
    }
    m_view->showAdvancedLabel->setText(
        on ? QStringLiteral("Expert mode") : QStringLiteral("Turn on for more options"));
    m_view->randomContainerView->setVisible(on);
    animateExpertContainer(containerHeight);
}

void CreateStyleViewController::animateExpertContainer(int targetHeight)
{
    if (m_expertAnimation)
        m_expertAnimation->stop();
    const int start = m_view->expertModeContainerView->height();
    m_expertAnimation
        = ViewAnimation::animate(this, expertLayoutSeconds, [this, start, targetHeight](double progress) {
              m_view->setExpertContainerHeight(int(std::lround(start + (targetHeight - start) * progress)));
          });
}

void CreateStyleViewController::didSelectAspectSize(const AIArtDataModel::AspectRatio &aspectSize)
{
    if (aspectSize.kind() == AIArtDataModel::AspectRatio::Kind::custom) {
        presentCustomAspectSheet();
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
    aiArtGeneratorVM->stabilityAIData.inputImage = image;
}

void CreateStyleViewController::didSelectStableEngine(AIArtDataModel::AIStabileEngine engine)
{
    aiArtGeneratorVM->stabilityAIData.inferenceEngineModel = engine;
}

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
    Toast::show(QString::fromLatin1(toastMessage), QRect(width() - 185, 45, 120, 50), this);
}

void CreateStyleViewController::applyCurrentTheme()
{
    ThemeManager::applyCurrentTheme(this);
}

// ---------------------------------------------------------------------------------------------
// The expert panel

ExpertModeView *CreateStyleViewController::expertModeCustomView()
{
    if (!m_expertModeCustomView) {
        m_expertModeCustomView = ExpertModeView::build(m_view->expertModeContainerView, this, this,
            aiArtGeneratorVM->currentAIStyle, aiArtGeneratorVM->stabilityAIData);
        m_expertModeCustomView->modifierDelegate = this;
    }
    return m_expertModeCustomView;
}

ExpertModeView *CreateStyleViewController::existingExpertModeView() const
{
    return m_expertModeCustomView;
}

int CreateStyleViewController::showExpertPanel()
{
    ExpertModeView *panel = expertModeCustomView();
    panel->currentPromptText = aiArtGeneratorVM->promptForHistory();
    panel->setShouldHide(false);
    const QMargins margins = m_view->expertModeContainerView->contentsMargins();
    return panel->height() + margins.top() + margins.bottom();
}

void CreateStyleViewController::discardExpertPanel()
{
    if (!m_expertModeCustomView)
        return;
    // The next panel starts from the parameters in force when it is built.
    ExpertModeView *panel = m_expertModeCustomView;
    m_expertModeCustomView.clear();
    panel->hide();
    panel->deleteLater();
}

void CreateStyleViewController::handPromptToExpertPanel(const QString &text)
{
    if (m_expertModeCustomView)
        m_expertModeCustomView->currentPromptText = text;
}

void CreateStyleViewController::showStyleOnExpertPanel(const StyleDataModel &style)
{
    // Built now when missing, so that expert mode turned on later shows the chosen style; it stays
    // invisible while expert mode is off.
    expertModeCustomView()->setCurrentAIStyle(style);
}

void CreateStyleViewController::presentCustomAspectSheet()
{
    const StabilityAiData &data = aiArtGeneratorVM->stabilityAIData;
    CustomAspectRatioView::present(this, this, QSizeF(data.width, data.height));
}

// ---------------------------------------------------------------------------------------------
// Number of images

NumberOfImagesPopUpViewController *CreateStyleViewController::numberOfImagesPopUpVC()
{
    if (!m_numberOfImagesPopUpVC) {
        // Kept by this screen, so that it survives being dismissed and keeps its current entry.
        auto *picker = new NumberOfImagesPopUpViewController(this);
        picker->delegate = this;
        picker->setModalPresentationStyle(ModalPresentationStyle::Popover);
        picker->setPreferredContentSize(NumberOfImagesPopUpViewController::contentSize);
        // Taken once: the picker keeps its own current entry from then on.
        picker->currentNumberOfOutputImages
            = numberOfOutputImagesFor(aiArtGeneratorVM->stabilityAIData.numberOfImages);
        m_numberOfImagesPopUpVC = picker;
    }
    return m_numberOfImagesPopUpVC;
}

void CreateStyleViewController::didOptionImageCountSelectionViewPopUp(QAbstractButton *sender)
{
    ViewController *top = Window::topMostViewController();
    if (!top || !sender)
        return;
    NumberOfImagesPopUpViewController *picker = numberOfImagesPopUpVC();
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
    popover->setPermittedArrowDirections(PopoverPresentationController::ArrowDown);
    popover->setDelegate(this);
    top->present(picker, true);
}

// ---------------------------------------------------------------------------------------------
// Result and ideas

void CreateStyleViewController::presentResult(const CutOutModel &reply)
{
    auto *result = AppStoryboard(AppStoryboard::main).instantiate<SaveShareMediaViewController>();
    if (!result)
        return;
    result->saveShareMediaVM.stabilityResponseModel = reply;
    result->savedDelegate = this;
    result->saveShareMediaVM.stabilityAIData = aiArtGeneratorVM->stabilityAIData;
    result->saveShareMediaVM.currentAIStyle = aiArtGeneratorVM->currentAIStyle;
    auto *navigation = new NavigationController(result);
    navigation->setNavigationBarHidden(true);
    navigation->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    present(navigation, true);
}

void CreateStyleViewController::didSelectIdea(int index)
{
    const QList<PromptStabilityData> &ideas = aiArtGeneratorVM->promtIdeasData();
    if (index < 0 || index >= ideas.size())
        return;
    auto *sheet = AppStoryboard(AppStoryboard::exportMode).instantiate<TryTheseIdeasViewController>();
    if (!sheet)
        return;
    sheet->promptStabilityData = ideas.at(index);
    sheet->delegate = this;
    sheet->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    present(sheet, false);
}

// ---------------------------------------------------------------------------------------------
// Library screens

void CreateStyleViewController::presentWelcomeTour()
{
    // The screen loads before it is in a window; the tour goes up once it is.
    MainQueue::shared().async(this, [this] {
        if (presentedViewController())
            return;
        auto *tour = AppStoryboard(AppStoryboard::main).instantiate<WelcomeScreenVC>();
        if (!tour)
            return;
        tour->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
        present(tour, true);
    });
}

void CreateStyleViewController::promptHistoryAction()
{
    auto *history = AppStoryboard(AppStoryboard::main).instantiate<PromptHistoryViewController>();
    if (!history)
        return;
    history->delegate = static_cast<PromptHistoryDelegate *>(this);
    history->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    present(history, false);
}

void CreateStyleViewController::settingButtonAction()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *projects = AppStoryboard(AppStoryboard::profile).instantiate<MyProjectsViewController>();
    if (!projects)
        return;
    navigation->pushViewController(projects, true);
}

void CreateStyleViewController::showEnhanceViewAction()
{
    endEditing();
    auto *modifiers = AppStoryboard(AppStoryboard::exportMode).instantiate<ModifiersListViewController>();
    if (!modifiers)
        return;
    const QString prompt = aiArtGeneratorVM->promptForHistory();
    if (!prompt.isEmpty())
        modifiers->modifiersArray.append(prompt);
    modifiers->delegate = static_cast<ModifierListDelegate *>(this);
    modifiers->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    ViewController *presenter = navigationController();
    (presenter ? presenter : this)->present(modifiers, true);
}

void CreateStyleViewController::showStyleAction()
{
    auto *styles = AppStoryboard(AppStoryboard::exportMode).instantiate<PromptStyleListViewController>();
    if (!styles)
        return;
    styles->aiStyleArr = aiArtGeneratorVM->styleDataModel();
    styles->currentAIStyle = aiArtGeneratorVM->currentAIStyle.value_or(StyleDataModel::noneStyle());
    styles->delegate = static_cast<ModifierListDelegate *>(this);
    styles->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    present(styles, true);
}
