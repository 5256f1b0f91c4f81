/*
 * Builds the expert panel, keeps its rows in step with the user's choices and passes those choices
 * on. build wires the delegates, fills the rows through configure and leaves the panel hidden at
 * alpha 0 until setShouldHide(false) fades it in. A tap on a row either changes it directly or
 * opens a pop-up whose answer comes back through the did... methods; both update the row first and
 * then report to delegate or popUpViewDelegate, skipping the report when no receiver is set. The
 * style and modifier lists bypass the panel and answer modifierDelegate. Colours are reapplied
 * through applyLook, which guards against its own palette events.
 */
#include "screens/create/ExpertModeView.h"

#include "core/model/CommonRecipeFormat.h"
#include "core/model/RandomPromptList.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/ViewAlpha.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "screens/create/ExpertPanelLook.h"
#include "screens/create/ExpertPanelPopUps.h"
#include "screens/create/ExpertPanelRows.h"
#include "screens/create/FrostedContainerView.h"
#include "screens/create/PopUpListViewController.h"
#include "screens/library/ModifiersListViewController.h"
#include "screens/library/PromptStyleListViewController.h"
#include "shell/theme/AppColor.h"
#include "shell/widgets/AppStoryboard.h"
#include "shell/widgets/CustomSwitch.h"
#include "shell/widgets/TileImageView.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using AIArtDataModel::AIStabileEngine;
using AIArtDataModel::AspectRatio;
using AIArtDataModel::SamplerEngine;

// ---------------------------------------------------------------------------------------------
// Building

ExpertModeView *ExpertModeView::build(QWidget *container, ExpertModeViewDelegate *delegate,
    PopUpDataDelegate *popUpViewDelegate, const std::optional<StyleDataModel> &style,
    const StabilityAiData &data)
{
    // The constructor has made every row and switch by the time it returns, so the style and the
    // parameters can be written straight into them.
    auto *panel = new ExpertModeView;
    panel->delegate.reset(delegate);
    panel->popUpViewDelegate.reset(popUpViewDelegate);
    panel->currentAIStyle = style;
    panel->refreshStyleRow();
    panel->configure(data);

    // Transparent until the create screen asks it to show itself.
    ViewAlpha::setAlpha(panel, 0.0);
    // shouldHide starts as true, so alpha 0 and the hide() below match the state that showOrHide
    // expects to fade from.
    panel->setFixedHeight(fullHeight);
    // A container with a layout places the panel itself. Without one the panel sits at the top
    // left and takes the width the container has at this moment. With no container at all the
    // panel stays parentless and the caller owns it.
    if (container) {
        if (QLayout *layout = container->layout()) {
            panel->setParent(container);
            layout->addWidget(panel);
        } else {
            panel->setParent(container);
            panel->setGeometry(0, 0, container->width(), fullHeight);
        }
    }
    // An explicit hide also keeps Qt from showing the panel together with the container it was
    // just added to.
    panel->hide();
    return panel;
}

ExpertModeView::ExpertModeView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExpertModeView"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(fullHeight);
    // The stretch after the rows takes up the height they leave free, so they stay packed at the
    // top of the fixed 640 pixels (624 inside the margins).
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(14, 8, 14, 8);
    rows->setSpacing(10);
    ExpertPanelRows::build(this, rows);
    rows->addStretch(1);
    // The order matters from here: connectActions needs the buttons made by
    // ExpertPanelRows::build, and the sampler switch's handler reaches into m_popUps, so both must
    // exist before the switches are connected.
    m_popUps = std::make_unique<ExpertPanelPopUps>(this);
    connectActions();
    setUpAfterLoading();
}

// Defaulted here and not in the header, because the unique_ptr needs the complete
// ExpertPanelPopUps type to delete it and the header only declares that class.
ExpertModeView::~ExpertModeView() = default;

void ExpertModeView::connectActions()
{
    connect(promptStyleButton, &QPushButton::clicked, this, [this] { promptStyleAction(); });
    connect(listOfPromptButton, &QPushButton::clicked, this, [this] { listOfPromptAction(); });
    connect(randomPromptButton, &QPushButton::clicked, this, [this] { randomPromptAction(); });
    connect(
        stableEngineButton, &QPushButton::clicked, this, [this] { stableEngineAction(stableEngineButton); });
    connect(samplingEngineButton, &QPushButton::clicked, this,
        [this] { selectSamplingEngineAction(samplingEngineButton); });
    connect(stepsButton, &QPushButton::clicked, this, [this] { setpsButtonAction(stepsButton); });
    connect(cgfScaleButton, &QPushButton::clicked, this, [this] { cgfScaleAction(cgfScaleButton); });
    connect(selectInputImageButton, &QPushButton::clicked, this,
        [this] { selectInputImageAction(selectInputImageButton); });
    // The button is captured by value, so each connection passes its own ratio button to the
    // shared handler.
    for (QPushButton *button : ratioButtonsCollection)
        connect(button, &QPushButton::clicked, this, [this, button] { changeSizeOfImageAction(button); });
    connect(seedNumberTextField, &QLineEdit::editingFinished, this, [this] { seedFieldDidEndEditing(); });
    // A desktop user can reach Create without ending the edit first; the seed in force always
    // follows the field.
    connect(seedNumberTextField, &QLineEdit::textEdited, this, [this] { seedFieldDidEndEditing(); });
}

// The moment the panel has loaded from its layout.
void ExpertModeView::setUpAfterLoading()
{
    // Both switches get their starting value before they are connected, so these calls cannot run
    // the handlers, which would clear the seed, reset the sampler and report to the delegates. On
    // means automatic: the matching field or button starts disabled.
    seedCustomSwitch = new CustomSwitch(seedSwitchContainerView);
    seedCustomSwitch->setObjectName(QStringLiteral("seedCustomSwitch"));
    seedCustomSwitch->setAccessibleName(QStringLiteral("Random seed"));
    seedCustomSwitch->setGeometry(seedSwitchContainerView->rect());
    seedCustomSwitch->setIsOn(true);
    sampleEngineCustomSwitch = new CustomSwitch(clipGuidanceSwitchContainerView);
    sampleEngineCustomSwitch->setObjectName(QStringLiteral("sampleEngineCustomSwitch"));
    sampleEngineCustomSwitch->setAccessibleName(QStringLiteral("Automatic sampler"));
    sampleEngineCustomSwitch->setGeometry(clipGuidanceSwitchContainerView->rect());
    sampleEngineCustomSwitch->setIsOn(true);
    connect(seedCustomSwitch, &CustomSwitch::valueChanged, this, [this] { onSeedForLatentNoiseAction(); });
    connect(
        sampleEngineCustomSwitch, &CustomSwitch::valueChanged, this, [this] { enableSmaplerEngineAction(); });

    // Only lights the button: setChecked does not emit clicked, so changeSizeOfImageAction does
    // not run and no ratio is reported.
    selectRatioButton(ratioButton_1_1);
    samplingEngineButton->setEnabled(false);
    seedNumberTextField->setEnabled(false);
    applyLook();
}

void ExpertModeView::configure(const StabilityAiData &data)
{
    stabilityAIData = data;
    stableEngineButton->setText(data.inferenceEngineModel.displayName());

    // A seed above 0 is a fixed one: 42 turns the random switch off, enables the field and shows
    // "42". Any other value leaves the switch alone and shows "0". The text is written after the
    // switch is set because the switch's handler clears the field, and setText does not emit
    // textEdited, so filling it reports no seed.
    if (data.seed > 0) {
        seedCustomSwitch->setIsOn(false);
        seedNumberTextField->setEnabled(true);
        seedNumberTextField->setText(QString::number(data.seed));
    } else {
        seedNumberTextField->setText(QStringLiteral("0"));
    }

    // Any sampler but Automatic means the user chose one, so the automatic switch goes off and the
    // list button becomes usable. The label is written afterwards, since the switch's handler puts
    // the first list entry there.
    if (data.samplingEngine.rawValue() != SamplerEngine(SamplerEngine::Automatic).rawValue()) {
        sampleEngineCustomSwitch->setIsOn(false);
        samplingEngineButton->setEnabled(true);
    }
    samplerEngineLabel->setText(CommonRecipeFormat::commonSamplerName(data.samplingEngine.rawValue()));

    // A custom ratio lights its button here without asking for the custom-size sheet, because only
    // a click goes through changeSizeOfImageAction.
    switch (data.aspectRatioSize.kind()) {
    case AspectRatio::Kind::square:
        selectRatioButton(ratioButton_1_1);
        break;
    case AspectRatio::Kind::ratio2_3:
        selectRatioButton(ratioButton_2_3);
        break;
    case AspectRatio::Kind::ratio3_2:
        selectRatioButton(ratioButton_3_2);
        break;
    case AspectRatio::Kind::custom:
        selectRatioButton(ratioCustomButton);
        break;
    }

    showInputImage(data.inputImage);
    showSliderTitles();
    applyLook();
}

// ---------------------------------------------------------------------------------------------
// Calls from the create screen

void ExpertModeView::setCurrentAIStyle(const StyleDataModel &style)
{
    currentAIStyle = style;
    refreshStyleRow();
}

void ExpertModeView::refreshStyleRow()
{
    // No style and the "none" style look the same: a frosted row titled "Style". They are told
    // apart from a real style by name, so the text must match noneStyle() exactly.
    const bool isNone = !currentAIStyle || currentAIStyle->name == StyleDataModel::noneStyle().name;
    if (isNone) {
        promptStyleContainerView->setFrosted(true);
        promptStyleContainerView->setBackgroundColor(Qt::transparent);
        promptStyleButton->setText(QStringLiteral("Style"));
    } else {
        QColor blue = AppColor::color(AppColor::appBlueColor, this);
        // Half transparency lets the background show through the tint; the frosting is switched
        // off so that the two effects do not add up.
        blue.setAlphaF(0.5f);
        promptStyleContainerView->setFrosted(false);
        promptStyleContainerView->setBackgroundColor(blue);
        promptStyleContainerView->setCornerRadius(rowCornerRadius);
        promptStyleButton->setText(currentAIStyle->name);
    }
}

void ExpertModeView::setShouldHide(bool hide)
{
    shouldHide = hide;
    showOrHide();
}

void ExpertModeView::showOrHide()
{
    // The panel must be visible before it fades in, or the rising alpha would have nothing to
    // show. Hiding works the other way round: hide() waits for the end of the fade.
    if (!shouldHide) {
        showSliderTitles();
        show();
    }
    // Starting from the present alpha avoids a jump when the direction changes halfway. Hiding at
    // alpha 0.4 runs from 0.4 to 0, so half the progress gives 0.4 + (0 - 0.4) * 0.5 = 0.2.
    const double from = ViewAlpha::alpha(this);
    const double to = shouldHide ? 0.0 : 1.0;
    const bool hiding = shouldHide;
    // The end handler checks both the direction this fade was started with and the current
    // shouldHide, so a fade-out that ends after the panel was asked to show again does not hide
    // it.
    ViewAnimation::animate(
        this, fadeSeconds,
        [this, from, to](double progress) { ViewAlpha::setAlpha(this, from + (to - from) * progress); },
        [this, hiding] {
            // A faded-out panel takes no taps.
            if (hiding && shouldHide)
                hide();
        });
}

void ExpertModeView::showSliderTitles()
{
    // Without a copy of the parameters the titles show the defaults of a fresh StabilityAiData.
    const StabilityAiData data = stabilityAIData.value_or(StabilityAiData());
    stepsButton->setText(stepsTitle(data.steps));
    cgfScaleButton->setText(cfgScaleTitle(data.cfgScale));
}

QString ExpertModeView::stepsTitle(int steps)
{
    return QStringLiteral("Steps - ") + QString::number(steps);
}

QString ExpertModeView::cfgScaleTitle(int cfgScale)
{
    return QStringLiteral("CFG Scale - ") + QString::number(cfgScale);
}

// ---------------------------------------------------------------------------------------------
// Style, modifiers and random prompt

void ExpertModeView::promptStyleAction()
{
    ViewController *top = Window::topMostViewController();
    if (!top)
        return;
    auto *list = AppStoryboard(AppStoryboard::exportMode).instantiate<PromptStyleListViewController>();
    if (!list)
        return;
    // The list reads the style catalogue itself; it only needs to know which style to mark.
    list->currentAIStyle = currentAIStyle;
    // The choice goes to the create screen and not to the panel; the style row changes only once
    // setCurrentAIStyle is called.
    list->delegate.reset(modifierDelegate.get());
    list->setModalPresentationStyle(ViewController::ModalPresentationStyle::FullScreen);
    top->present(list, true);
}

void ExpertModeView::listOfPromptAction()
{
    ViewController *top = Window::topMostViewController();
    if (!top)
        return;
    auto *list = AppStoryboard(AppStoryboard::exportMode).instantiate<ModifiersListViewController>();
    if (!list)
        return;
    list->delegate.reset(modifierDelegate.get());
    // The prompt text becomes one entry of the list. The check keeps an empty prompt from adding a
    // blank entry.
    if (!currentPromptText.isEmpty())
        list->modifiersArray.append(currentPromptText);
    list->setModalPresentationStyle(ViewController::ModalPresentationStyle::FullScreen);
    top->present(list, true);
}

void ExpertModeView::randomPromptAction()
{
    // As the create screen's own random button: the keyboard closes first.
    if (QWidget *focused = QApplication::focusWidget(); focused && window()->isAncestorOf(focused))
        focused->clearFocus();
    // The focus is cleared even when there is no receiver. After that a missing receiver, or a
    // random list that yields no entry, leaves the prompt as it is.
    auto *receiver = modifierDelegate.get();
    if (!receiver)
        return;
    if (const auto prompt = RandomPromptList::randomEntry())
        receiver->applyPromptText(*prompt);
}

// ---------------------------------------------------------------------------------------------
// Pop-ups

PopUpListViewController *ExpertModeView::popUp(PopUpListType type)
{
    return m_popUps->popUp(type);
}

void ExpertModeView::stableEngineAction(QAbstractButton *sender)
{
    m_popUps->open(PopUpListType::engine, stableEngineContainerView, sender);
}

void ExpertModeView::selectSamplingEngineAction(QAbstractButton *sender)
{
    m_popUps->open(PopUpListType::sampler, samplerContainerView, sender);
}

void ExpertModeView::setpsButtonAction(QAbstractButton *sender)
{
    m_popUps->open(PopUpListType::steps, stepsContainerView, sender);
}

void ExpertModeView::cgfScaleAction(QAbstractButton *sender)
{
    m_popUps->open(PopUpListType::cfgScale, cgfScaleContainerView, sender);
}

void ExpertModeView::didSelectStableEngine(AIStabileEngine engine)
{
    stableEngineButton->setText(engine.displayName());
    if (auto *receiver = popUpViewDelegate.get())
        receiver->didSelectStableEngine(engine);
}

void ExpertModeView::didChangeSteps(PopUpListType type, int steps, TouchPhase event)
{
    // One callback serves both slider pop-ups, so `steps` holds the CFG scale when the type is
    // cfgScale: 7 then gives "CFG Scale - 7". Another type changes neither title but is still
    // forwarded, together with the touch phase.
    if (type == PopUpListType::steps)
        stepsButton->setText(stepsTitle(steps));
    else if (type == PopUpListType::cfgScale)
        cgfScaleButton->setText(cfgScaleTitle(steps));
    if (auto *receiver = popUpViewDelegate.get())
        receiver->didChangeSteps(type, steps, event);
}

void ExpertModeView::didSelectSamplerEngine(SamplerEngine sampler)
{
    samplerEngineLabel->setText(CommonRecipeFormat::commonSamplerName(sampler.rawValue()));
    if (auto *receiver = popUpViewDelegate.get())
        receiver->didSelectSamplerEngine(sampler);
}

void ExpertModeView::didDismissPopUp()
{
    m_popUps->clearRowHighlights();
    if (auto *receiver = popUpViewDelegate.get())
        receiver->didDismissPopUp();
}

ViewController::ModalPresentationStyle ExpertModeView::adaptivePresentationStyle(
    PopoverPresentationController *controller)
{
    Q_UNUSED(controller);
    return ViewController::ModalPresentationStyle::None;
}

void ExpertModeView::presentationControllerDidDismiss(PopoverPresentationController *controller)
{
    Q_UNUSED(controller);
    // A pop-up dismissed by the presentation controller takes the same path as one that reports
    // its own dismissal, so the row highlights are cleared and the create screen is told either
    // way.
    didDismissPopUp();
}

// ---------------------------------------------------------------------------------------------
// Seed and sampler switches

void ExpertModeView::onSeedForLatentNoiseAction()
{
    // Runs for both directions of the switch. Clearing the field in code emits no textEdited, so
    // the 0 is reported explicitly; after switching to a fixed seed, 0 stays in force until the
    // user types a number.
    seedNumberTextField->clear();
    seedNumberTextField->setEnabled(!seedCustomSwitch->isOn());
    applyLook();
    if (auto *receiver = delegate.get())
        receiver->didEnterSeedValue(0);
}

qint64 ExpertModeView::seedValue(const QString &text)
{
    bool ok = false;
    // Spaces around the number are ignored, so " 42 " gives 42. Empty text, "12a" and numbers too
    // large for 64 bits fail to parse and give 0, which stands for no fixed seed.
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? value : 0;
}

void ExpertModeView::seedFieldDidEndEditing()
{
    // Runs on each keystroke and again when editing finishes, so typing 42 reports 4 and then 42,
    // and the receiver must accept the same seed twice.
    if (auto *receiver = delegate.get())
        receiver->didEnterSeedValue(seedValue(seedNumberTextField->text()));
}

void ExpertModeView::enableSmaplerEngineAction()
{
    samplingEngineButton->setEnabled(!sampleEngineCustomSwitch->isOn());
    // Turning the switch either way goes back to the first sampler of the list, or to Automatic
    // when the list is empty. popUp makes the list if it has not been opened yet. The list's
    // current entry, the label and the receiver all get the same value; leaving one out would let
    // them disagree.
    PopUpListViewController *samplerList = popUp(PopUpListType::sampler);
    const SamplerEngine first
        = samplerList->popUpDataVM.samplerEngineLists.value(0, SamplerEngine::Automatic);
    samplerList->popUpDataVM.currentSamplerEngine = first;
    samplerEngineLabel->setText(CommonRecipeFormat::commonSamplerName(first.rawValue()));
    applyLook();
    if (auto *receiver = popUpViewDelegate.get())
        receiver->didSelectSamplerEngine(first);
}

// ---------------------------------------------------------------------------------------------
// Aspect ratio

void ExpertModeView::selectRatioButton(QAbstractButton *button)
{
    m_selectedRatioButton = button;
    // Checks one button and unchecks the others, so exactly one ratio is lit as long as the button
    // is in the collection. The colours are applied afterwards because they follow the new
    // selection.
    for (QPushButton *ratioButton : ratioButtonsCollection)
        ratioButton->setChecked(ratioButton == button);
    ExpertPanelLook::applyToRatioButtons(this);
}

void ExpertModeView::changeSizeOfImageAction(QAbstractButton *sender)
{
    auto *button = qobject_cast<QPushButton *>(sender);
    if (button && ratioButtonsCollection.contains(button))
        selectRatioButton(button);
    else
        selectRatioButton(ratioButton_1_1);
    // Square is both the answer for the 1:1 button and the fallback for an unknown sender,
    // matching the button lit above. The 2:3 button, for example, lights itself and reports
    // ratio2_3.
    AspectRatio ratio = AspectRatio::square();
    if (sender == ratioButton_2_3)
        ratio = AspectRatio::ratio2_3();
    else if (sender == ratioButton_3_2)
        ratio = AspectRatio::ratio3_2();
    else if (sender == ratioCustomButton)
        ratio = AspectRatio::custom(QSizeF(512, 512));
    if (auto *receiver = delegate.get())
        receiver->didSelectAspectSize(ratio);
}

// ---------------------------------------------------------------------------------------------
// Input image

void ExpertModeView::showInputImage(const std::optional<QImage> &image)
{
    // A null QImage counts as no image. The view, the add icon and the caption all follow this one
    // flag, and selectInputImageAction later asks the view whether an image is set.
    const bool hasImage = image && !image->isNull();
    inputImageView->setImage(hasImage ? *image : QImage());
    inputImageView->setVisible(hasImage);
    // The icon has no member of its own and is found by object name; if the name changes where the
    // row is built, it is silently left as it is.
    if (auto *addIcon = imputImageContainerView->findChild<QLabel *>(QStringLiteral("inputImageAddIcon")))
        addIcon->setVisible(!hasImage);
    inputImageLabel->setText(hasImage ? QStringLiteral("Tap to replace or remove")
                                      : QStringLiteral("Start from a picture of your own"));
}

void ExpertModeView::selectInputImageAction(QAbstractButton *sender)
{
    // Without an image there is nothing to replace or remove, so the picker opens directly.
    // Otherwise the pop-up asks first and answers through didChooseReplaceImage or
    // didChooseRemoveImage.
    if (!inputImageView->hasImage()) {
        openImagePicker();
        return;
    }
    m_popUps->open(PopUpListType::imageSelection, imputImageContainerView, sender);
}

void ExpertModeView::didChooseReplaceImage()
{
    openImagePicker();
}

void ExpertModeView::didChooseRemoveImage()
{
    showInputImage(std::nullopt);
    if (auto *receiver = delegate.get())
        receiver->didSelectInputImage(std::nullopt);
}

void ExpertModeView::openImagePicker()
{
    ViewController *top = Window::topMostViewController();
    if (!top)
        return;
    UiServices::imagePicker().present(
        top, ImagePickerSource::PhotoLibrary, this, [this](const ImagePickerResult &result) {
            // Cancelled, refused or unreadable: the panel stays as it was.
            if (result.cancelled || result.image.isNull())
                return;
            showInputImage(result.image);
            if (auto *receiver = delegate.get())
                receiver->didSelectInputImage(result.image);
        });
}

// ---------------------------------------------------------------------------------------------
// Look

void ExpertModeView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // ParentChange covers the moment build puts the finished panel into its container, after
    // configure has already styled it once.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyLook();
}

void ExpertModeView::applyLook()
{
    // Restyling a row sends the panel palette changes of its own.
    static thread_local bool applying = false;
    // Palette events can arrive while the constructor is still building the rows; seedCustomSwitch
    // is null until they exist, so it serves as the sign that styling may start. The flag stops
    // the recursion changeEvent would otherwise cause.
    if (applying || !seedCustomSwitch)
        return;
    applying = true;
    ExpertPanelLook::apply(this);
    // Comes after the general look so that the style row's own tint or frosting has the last word.
    refreshStyleRow();
    applying = false;
}
