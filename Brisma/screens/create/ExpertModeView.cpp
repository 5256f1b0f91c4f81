#include "screens/create/ExpertModeView.h"

#include "core/RandomPromptList.h"
#include "platform/ui/ImagePicker.h"
#include "platform/ui/PopoverPresentationController.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/ViewAlpha.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "screens/create/CreateScreenIcons.h"
#include "screens/create/ExpertPanelIcons.h"
#include "screens/create/ExpertSwitchLook.h"
#include "screens/create/FieldBoxView.h"
#include "screens/create/FrostedContainerView.h"
#include "screens/create/PopUpListViewController.h"
#include "screens/create/TileImageView.h"
#include "screens/library/ModifiersListViewController.h"
#include "screens/library/PromptStyleListViewController.h"
#include "shell/AppColor.h"
#include "shell/AppStoryboard.h"
#include "shell/CustomSwitch.h"
#include "shell/Font.h"
#include "shell/Spotlight.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using AIArtDataModel::AIStabileEngine;
using AIArtDataModel::AspectRatio;
using AIArtDataModel::SamplerEngine;

namespace {

constexpr double rowCornerRadius = 15.0;
constexpr int toolRowHeight = 48;
constexpr int thumbnailSide = 44;
constexpr QSize switchSize {51, 31};

const QString seedCaption = QStringLiteral("Seed");
const QString seedDescription = QStringLiteral(" - The seed used to generate your image");
const QString samplerCaption = QStringLiteral("Sampler");
const QString samplerDescription = QStringLiteral(
    " - Enabling CLIP Guidance can help to\n improve image results for complex prompts or\n larger "
    "resolutions. It can also make images look\n more realistic.");

QString rgba(const QColor &colour)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha());
}

FrostedContainerView *makeRow(const QString &objectName, QWidget *parent)
{
    auto *row = new FrostedContainerView(parent, rowCornerRadius);
    row->setObjectName(objectName);
    return row;
}

QLabel *makeLabel(const QString &objectName, const QString &text, int pixelSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

QPushButton *makeButton(const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    button->setFlat(true);
    return button;
}

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// "Caption - description" with the caption stronger than its explanation.
QString captionText(const QString &caption, const QString &description, const QColor &captionColour,
    const QColor &descriptionColour)
{
    QString body = description.toHtmlEscaped();
    body.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<span style=\"color:%1; font-size:16px; font-weight:600\">%2</span>"
                          "<span style=\"color:%3; font-size:12px\">%4</span>")
        .arg(captionColour.name(QColor::HexArgb), caption.toHtmlEscaped(),
            descriptionColour.name(QColor::HexArgb), body);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Building

ExpertModeView *ExpertModeView::build(QWidget *container, ExpertModeViewDelegate *delegate,
    PopUpDataDelegate *popUpViewDelegate, const std::optional<StyleDataModel> &style,
    const StabilityAiData &data)
{
    auto *panel = new ExpertModeView;
    panel->delegate.reset(delegate);
    panel->popUpViewDelegate.reset(popUpViewDelegate);
    panel->currentAIStyle = style;
    panel->refreshStyleRow();
    panel->configure(data);

    // Transparent until the create screen asks it to show itself.
    ViewAlpha::setAlpha(panel, 0.0);
    panel->setFixedHeight(fullHeight);
    if (container) {
        if (QLayout *layout = container->layout()) {
            panel->setParent(container);
            layout->addWidget(panel);
        } else {
            panel->setParent(container);
            panel->setGeometry(0, 0, container->width(), fullHeight);
        }
    }
    panel->hide();
    return panel;
}

ExpertModeView::ExpertModeView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExpertModeView"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(fullHeight);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(14, 8, 14, 8);
    rows->setSpacing(10);
    buildToolsRow(rows);
    buildEngineRow(rows);
    buildInputImageRow(rows);
    buildSliderRows(rows);
    buildAspectRatioRow(rows);
    buildSeedRow(rows);
    buildSamplerRow(rows);
    rows->addStretch(1);
    connectActions();
    setUpAfterLoading();
}

ExpertModeView::~ExpertModeView() = default;

void ExpertModeView::buildToolsRow(QVBoxLayout *rows)
{
    auto *tools = new QHBoxLayout;
    tools->setSpacing(10);
    auto tool = [this, tools](const QString &container, const QString &button, const QString &title,
                    FrostedContainerView *&containerView, QPushButton *&buttonView) {
        containerView = makeRow(container, this);
        containerView->setFixedHeight(toolRowHeight);
        auto *layout = new QHBoxLayout(containerView);
        layout->setContentsMargins(4, 0, 4, 0);
        buttonView = makeButton(button, containerView);
        buttonView->setText(title);
        buttonView->setIconSize(QSize(18, 18));
        buttonView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(buttonView);
        tools->addWidget(containerView, 1);
    };
    tool(QStringLiteral("promptStyleContainerView"), QStringLiteral("promptStyleButton"),
        QStringLiteral("Style"), promptStyleContainerView, promptStyleButton);
    tool(QStringLiteral("listOfPromptContainerView"), QStringLiteral("listOfPromptButton"),
        QStringLiteral("Modifiers"), listOfPromptContainerView, listOfPromptButton);
    tool(QStringLiteral("randomPromptContainerView"), QStringLiteral("randomPromptButton"),
        QStringLiteral("Random"), randomPromptContainerView, randomPromptButton);
    rows->addLayout(tools);
}

void ExpertModeView::buildEngineRow(QVBoxLayout *rows)
{
    stableEngineContainerView = makeRow(QStringLiteral("stableEngineContainerView"), this);
    stableEngineContainerView->setFixedHeight(52);
    auto *grid = new QGridLayout(stableEngineContainerView);
    grid->setContentsMargins(16, 0, 10, 0);
    auto *caption = makeLabel(
        QStringLiteral("stableEngineTitleLabel"), QStringLiteral("Engine"), 15, stableEngineContainerView);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    stableEngineButton = makeButton(QStringLiteral("stableEngineButton"), stableEngineContainerView);
    stableEngineButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The chevron after the engine's name, drawn over the button's trailing padding.
    auto *chevron = new QLabel(stableEngineContainerView);
    chevron->setObjectName(QStringLiteral("stableEngineChevronIcon"));
    chevron->setFixedSize(16, 16);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    grid->addWidget(caption, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(stableEngineButton, 0, 0);
    grid->addWidget(chevron, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    rows->addWidget(stableEngineContainerView);
}

void ExpertModeView::buildInputImageRow(QVBoxLayout *rows)
{
    imputImageContainerView = makeRow(QStringLiteral("imputImageContainerView"), this);
    imputImageContainerView->setFixedHeight(64);
    auto *grid = new QGridLayout(imputImageContainerView);
    grid->setContentsMargins(0, 0, 0, 0);

    auto *content = new QWidget(imputImageContainerView);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(12);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        makeLabel(QStringLiteral("inputImageTitleLabel"), QStringLiteral("Input image"), 15, content));
    inputImageLabel = makeLabel(QStringLiteral("inputImageLabel"), QString(), 12, content);
    texts->addWidget(inputImageLabel);
    layout->addLayout(texts, 1);
    auto *addIcon = new QLabel(content);
    addIcon->setObjectName(QStringLiteral("inputImageAddIcon"));
    addIcon->setFixedSize(thumbnailSide, thumbnailSide);
    addIcon->setAlignment(Qt::AlignCenter);
    layout->addWidget(addIcon);
    inputImageView = new TileImageView(content);
    inputImageView->setObjectName(QStringLiteral("inputImageView"));
    inputImageView->setFixedSize(thumbnailSide, thumbnailSide);
    inputImageView->setCornerRadius(8);
    inputImageView->setContentMode(TileImageView::ContentMode::aspectFill);
    inputImageView->hide();
    layout->addWidget(inputImageView);

    selectInputImageButton = makeButton(QStringLiteral("selectInputImageButton"), imputImageContainerView);
    selectInputImageButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    selectInputImageButton->setAccessibleName(QStringLiteral("Input image"));
    grid->addWidget(content, 0, 0);
    grid->addWidget(selectInputImageButton, 0, 0);
    rows->addWidget(imputImageContainerView);
}

void ExpertModeView::buildSliderRows(QVBoxLayout *rows)
{
    auto *pair = new QHBoxLayout;
    pair->setSpacing(10);
    auto tile = [this, pair](const QString &container, const QString &button,
                    FrostedContainerView *&containerView, QPushButton *&buttonView) {
        containerView = makeRow(container, this);
        containerView->setFixedHeight(toolRowHeight);
        auto *layout = new QHBoxLayout(containerView);
        layout->setContentsMargins(4, 0, 4, 0);
        buttonView = makeButton(button, containerView);
        buttonView->setLayoutDirection(Qt::RightToLeft);
        buttonView->setIconSize(QSize(16, 16));
        buttonView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(buttonView);
        pair->addWidget(containerView, 1);
    };
    tile(
        QStringLiteral("stepsContainerView"), QStringLiteral("stepsButton"), stepsContainerView, stepsButton);
    tile(QStringLiteral("cgfScaleContainerView"), QStringLiteral("cgfScaleButton"), cgfScaleContainerView,
        cgfScaleButton);
    rows->addLayout(pair);
}

void ExpertModeView::buildAspectRatioRow(QVBoxLayout *rows)
{
    aspectRatioContainerView = makeRow(QStringLiteral("aspectRatioContainerView"), this);
    aspectRatioContainerView->setFixedHeight(96);
    auto *layout = new QVBoxLayout(aspectRatioContainerView);
    layout->setContentsMargins(16, 10, 12, 10);
    layout->setSpacing(4);
    layout->addWidget(makeLabel(QStringLiteral("aspectRatioTitleLabel"), QStringLiteral("Aspect ratio"), 15,
        aspectRatioContainerView));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto ratio = [this, buttons](const QString &objectName, const QString &title) {
        QPushButton *button = makeButton(objectName, aspectRatioContainerView);
        button->setText(title);
        button->setCheckable(true);
        button->setFixedHeight(40);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        buttons->addWidget(button, 1);
        ratioButtonsCollection.append(button);
        return button;
    };
    ratioButton_1_1 = ratio(QStringLiteral("ratioButton_1_1"), QStringLiteral("1:1"));
    ratioButton_2_3 = ratio(QStringLiteral("ratioButton_2_3"), QStringLiteral("2:3"));
    ratioButton_3_2 = ratio(QStringLiteral("ratioButton_3_2"), QStringLiteral("3:2"));
    ratioCustomButton = ratio(QStringLiteral("ratioCustomButton"), QStringLiteral("Custom"));
    layout->addLayout(buttons);
    rows->addWidget(aspectRatioContainerView);
}

void ExpertModeView::buildSeedRow(QVBoxLayout *rows)
{
    seedContainerView = makeRow(QStringLiteral("seedContainerView"), this);
    seedContainerView->setFixedHeight(104);
    auto *layout = new QVBoxLayout(seedContainerView);
    layout->setContentsMargins(16, 12, 14, 12);
    layout->setSpacing(10);
    seedTitleLabel = makeLabel(QStringLiteral("seedTitleLabel"), QString(), 15, seedContainerView);
    seedTitleLabel->setTextFormat(Qt::RichText);
    layout->addWidget(seedTitleLabel);

    auto *line = new QHBoxLayout;
    line->setSpacing(10);
    seedNumberTextField = new QLineEdit(seedContainerView);
    seedNumberTextField->setObjectName(QStringLiteral("seedNumberTextField"));
    seedNumberTextField->setFixedHeight(40);
    // Seeds are whole numbers; 18 digits always fit a signed 64-bit value.
    seedNumberTextField->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,18}")), seedNumberTextField));
    seedNumberTextField->setInputMethodHints(Qt::ImhDigitsOnly);
    seedNumberTextField->setAccessibleName(QStringLiteral("Seed"));
    line->addWidget(seedNumberTextField, 1);
    randomSeedLabel
        = makeLabel(QStringLiteral("randomSeedLabel"), QStringLiteral("Random"), 14, seedContainerView);
    line->addWidget(randomSeedLabel);
    seedSwitchContainerView = new QWidget(seedContainerView);
    seedSwitchContainerView->setObjectName(QStringLiteral("seedSwitchContainerView"));
    seedSwitchContainerView->setFixedSize(switchSize);
    line->addWidget(seedSwitchContainerView);
    layout->addLayout(line);
    rows->addWidget(seedContainerView);
}

void ExpertModeView::buildSamplerRow(QVBoxLayout *rows)
{
    samplerContainerView = makeRow(QStringLiteral("samplerContainerView"), this);
    samplerContainerView->setFixedHeight(146);
    auto *layout = new QVBoxLayout(samplerContainerView);
    layout->setContentsMargins(16, 12, 14, 12);
    layout->setSpacing(10);
    samplerTitleLabel = makeLabel(QStringLiteral("samplerTitleLabel"), QString(), 15, samplerContainerView);
    samplerTitleLabel->setTextFormat(Qt::RichText);
    samplerTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(samplerTitleLabel, 1);

    auto *line = new QHBoxLayout;
    line->setSpacing(10);
    samplerEngineListButtonView = new FieldBoxView(samplerContainerView);
    samplerEngineListButtonView->setObjectName(QStringLiteral("samplerEngineListButtonView"));
    samplerEngineListButtonView->setFixedHeight(40);
    auto *grid = new QGridLayout(samplerEngineListButtonView);
    grid->setContentsMargins(12, 0, 12, 0);
    samplerEngineLabel
        = makeLabel(QStringLiteral("samplerEngineLabel"), QString(), 15, samplerEngineListButtonView);
    samplerEngineLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *chevron = new QLabel(samplerEngineListButtonView);
    chevron->setObjectName(QStringLiteral("samplerChevronIcon"));
    chevron->setFixedSize(16, 16);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The whole box is the button; the name and the chevron are drawn under it.
    samplingEngineButton = makeButton(QStringLiteral("samplingEngineButton"), samplerEngineListButtonView);
    samplingEngineButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    samplingEngineButton->setAccessibleName(QStringLiteral("Sampler"));
    grid->addWidget(samplerEngineLabel, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(chevron, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(samplingEngineButton, 0, 0);
    line->addWidget(samplerEngineListButtonView, 1);
    clipGuidanceLabel = makeLabel(
        QStringLiteral("clipGuidanceLabel"), QStringLiteral("Automatic"), 14, samplerContainerView);
    line->addWidget(clipGuidanceLabel);
    clipGuidanceSwitchContainerView = new QWidget(samplerContainerView);
    clipGuidanceSwitchContainerView->setObjectName(QStringLiteral("clipGuidanceSwitchContainerView"));
    clipGuidanceSwitchContainerView->setFixedSize(switchSize);
    line->addWidget(clipGuidanceSwitchContainerView);
    layout->addLayout(line);
    rows->addWidget(samplerContainerView);
}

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
    seedCustomSwitch = new CustomSwitch(seedSwitchContainerView);
    seedCustomSwitch->setObjectName(QStringLiteral("seedCustomSwitch"));
    seedCustomSwitch->setGeometry(QRect(QPoint(), switchSize));
    seedCustomSwitch->setIsOn(true);
    sampleEngineCustomSwitch = new CustomSwitch(clipGuidanceSwitchContainerView);
    sampleEngineCustomSwitch->setObjectName(QStringLiteral("sampleEngineCustomSwitch"));
    sampleEngineCustomSwitch->setGeometry(QRect(QPoint(), switchSize));
    sampleEngineCustomSwitch->setIsOn(true);
    connect(seedCustomSwitch, &CustomSwitch::valueChanged, this, [this] { onSeedForLatentNoiseAction(); });
    connect(
        sampleEngineCustomSwitch, &CustomSwitch::valueChanged, this, [this] { enableSmaplerEngineAction(); });

    selectRatioButton(ratioButton_1_1);
    samplingEngineButton->setEnabled(false);
    seedNumberTextField->setEnabled(false);
    applyLook();
}

void ExpertModeView::configure(const StabilityAiData &data)
{
    stabilityAIData = data;
    stableEngineButton->setText(data.inferenceEngineModel.serviceId());

    if (data.seed > 0) {
        seedCustomSwitch->setIsOn(false);
        seedNumberTextField->setEnabled(true);
        seedNumberTextField->setText(QString::number(data.seed));
    } else {
        seedNumberTextField->setText(QStringLiteral("0"));
    }

    if (data.samplingEngine.rawValue() != SamplerEngine(SamplerEngine::Automatic).rawValue()) {
        sampleEngineCustomSwitch->setIsOn(false);
        samplingEngineButton->setEnabled(true);
    }
    samplerEngineLabel->setText(data.samplingEngine.rawValue());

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
    const bool isNone = !currentAIStyle || currentAIStyle->name == StyleDataModel::noneStyle().name;
    if (isNone) {
        promptStyleContainerView->setFrosted(true);
        promptStyleContainerView->setBackgroundColor(Qt::transparent);
        promptStyleButton->setText(QStringLiteral("Style"));
    } else {
        QColor blue = AppColor::color(AppColor::appBlueColor, this);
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
    if (!shouldHide) {
        showSliderTitles();
        show();
    }
    const double from = ViewAlpha::alpha(this);
    const double to = shouldHide ? 0.0 : 1.0;
    const bool hiding = shouldHide;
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
    auto *receiver = modifierDelegate.get();
    if (!receiver)
        return;
    if (const auto prompt = RandomPromptList::randomEntry())
        receiver->applyPromptText(*prompt);
}

// ---------------------------------------------------------------------------------------------
// Pop-ups

QPointer<PopUpListViewController> &ExpertModeView::popUpSlot(PopUpListType type)
{
    switch (type) {
    case PopUpListType::engine:
        return stableEngineListVC;
    case PopUpListType::sampler:
        return samplerEngineListVC;
    case PopUpListType::steps:
        return stepsPopUpVC;
    case PopUpListType::cfgScale:
        return cfgScalePopUpVC;
    case PopUpListType::imageSelection:
        break;
    }
    return selectImagePopUpVC;
}

PopUpListViewController *ExpertModeView::popUp(PopUpListType type)
{
    QPointer<PopUpListViewController> &slot = popUpSlot(type);
    if (slot)
        return slot;
    // The panel keeps its pop-ups, so each keeps its current entry or value between openings.
    auto *popUp = new PopUpListViewController(this);
    popUp->popUpDataVM.popUpListType = type;
    const StabilityAiData data = stabilityAIData.value_or(StabilityAiData());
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
        popUp->imageDelegate.reset(this);
        break;
    }
    popUp->delegate.reset(this);
    popUp->setModalPresentationStyle(ViewController::ModalPresentationStyle::Popover);
    popUp->setPreferredContentSize(PopUpListViewController::preferredSize(type));
    slot = popUp;
    return popUp;
}

void ExpertModeView::openPopUp(PopUpListType type, FrostedContainerView *container, QAbstractButton *anchor)
{
    ViewController *top = Window::topMostViewController();
    if (!top)
        return;
    PopUpListViewController *controller = popUp(type);
    if (controller->presentingViewController())
        return;
    // A panel under another screen (a tour or a sheet still on top) has nothing to anchor to.
    if (!Spotlight::show(container, 0.0, top))
        return;
    container->setBackgroundColor(AppColor::color(AppColor::startImageBorderColor, this));
    presentPopover(controller, top, anchor);
}

void ExpertModeView::presentPopover(
    PopUpListViewController *popUp, QWidget *presenter, QAbstractButton *anchor)
{
    auto *top = qobject_cast<ViewController *>(presenter);
    if (!top)
        return;
    PopoverPresentationController *popover = popUp->popoverPresentationController();
    popover->setSourceView(anchor);
    popover->setSourceRect(QRect());
    popover->setDelegate(this);
    popover->setBackgroundColor(AppColor::color(AppColor::bottomViewBgColor, this));
    top->present(popUp, true);
}

void ExpertModeView::stableEngineAction(QAbstractButton *sender)
{
    openPopUp(PopUpListType::engine, stableEngineContainerView, sender);
}

void ExpertModeView::selectSamplingEngineAction(QAbstractButton *sender)
{
    openPopUp(PopUpListType::sampler, samplerContainerView, sender);
}

void ExpertModeView::setpsButtonAction(QAbstractButton *sender)
{
    openPopUp(PopUpListType::steps, stepsContainerView, sender);
}

void ExpertModeView::cgfScaleAction(QAbstractButton *sender)
{
    openPopUp(PopUpListType::cfgScale, cgfScaleContainerView, sender);
}

void ExpertModeView::clearPopUpRowBackgrounds()
{
    for (FrostedContainerView *row :
        {stableEngineContainerView, samplerContainerView, stepsContainerView, cgfScaleContainerView})
        row->setBackgroundColor(Qt::transparent);
}

void ExpertModeView::didSelectStableEngine(AIStabileEngine engine)
{
    stableEngineButton->setText(engine.displayName());
    if (auto *receiver = popUpViewDelegate.get())
        receiver->didSelectStableEngine(engine);
}

void ExpertModeView::didChangeSteps(PopUpListType type, int steps, TouchPhase event)
{
    if (type == PopUpListType::steps)
        stepsButton->setText(stepsTitle(steps));
    else if (type == PopUpListType::cfgScale)
        cgfScaleButton->setText(cfgScaleTitle(steps));
    if (auto *receiver = popUpViewDelegate.get())
        receiver->didChangeSteps(type, steps, event);
}

void ExpertModeView::didSelectSamplerEngine(SamplerEngine sampler)
{
    samplerEngineLabel->setText(sampler.rawValue());
    if (auto *receiver = popUpViewDelegate.get())
        receiver->didSelectSamplerEngine(sampler);
}

void ExpertModeView::didDismissPopUp()
{
    clearPopUpRowBackgrounds();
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
    didDismissPopUp();
}

// ---------------------------------------------------------------------------------------------
// Seed and sampler switches

void ExpertModeView::onSeedForLatentNoiseAction()
{
    seedNumberTextField->clear();
    seedNumberTextField->setEnabled(!seedCustomSwitch->isOn());
    applyLook();
    if (auto *receiver = delegate.get())
        receiver->didEnterSeedValue(0);
}

qint64 ExpertModeView::seedValue(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? value : 0;
}

void ExpertModeView::seedFieldDidEndEditing()
{
    if (auto *receiver = delegate.get())
        receiver->didEnterSeedValue(seedValue(seedNumberTextField->text()));
}

void ExpertModeView::enableSmaplerEngineAction()
{
    samplingEngineButton->setEnabled(!sampleEngineCustomSwitch->isOn());
    PopUpListViewController *samplerList = popUp(PopUpListType::sampler);
    const SamplerEngine first
        = samplerList->popUpDataVM.samplerEngineLists.value(0, SamplerEngine::Automatic);
    samplerList->popUpDataVM.currentSamplerEngine = first;
    samplerEngineLabel->setText(first.rawValue());
    applyLook();
    if (auto *receiver = popUpViewDelegate.get())
        receiver->didSelectSamplerEngine(first);
}

// ---------------------------------------------------------------------------------------------
// Aspect ratio

void ExpertModeView::selectRatioButton(QAbstractButton *button)
{
    m_selectedRatioButton = button;
    for (QPushButton *ratioButton : ratioButtonsCollection)
        ratioButton->setChecked(ratioButton == button);
    restyleRatioTitles();
}

void ExpertModeView::restyleRatioTitles()
{
    const QFont font = Font {FontType::installed(FontName::PadaukRegular), FontSize::custom(18)}.instance();
    const QColor selected = AppColor::color(AppColor::appBlueColor, this);
    const QColor other = AppColor::color(AppColor::appTextLightGray, this);
    QColor selectedFill = selected;
    selectedFill.setAlphaF(0.16f);
    QColor outline = AppColor::color(AppColor::startImageBorderColor, this);
    for (QPushButton *button : ratioButtonsCollection) {
        const bool isSelected = button->isChecked();
        button->setFont(font);
        button->setStyleSheet(QStringLiteral(
            "QPushButton { color: %1; background: %2; border: 1px solid %3; border-radius: 12px;"
            " padding: 0; }")
                                  .arg(rgba(isSelected ? selected : other),
                                      rgba(isSelected ? selectedFill : QColor(Qt::transparent)),
                                      rgba(isSelected ? selected : outline)));
    }
}

void ExpertModeView::changeSizeOfImageAction(QAbstractButton *sender)
{
    auto *button = qobject_cast<QPushButton *>(sender);
    if (button && ratioButtonsCollection.contains(button))
        selectRatioButton(button);
    else
        selectRatioButton(ratioButton_1_1);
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
    const bool hasImage = image && !image->isNull();
    inputImageView->setImage(hasImage ? *image : QImage());
    inputImageView->setVisible(hasImage);
    if (auto *addIcon = imputImageContainerView->findChild<QLabel *>(QStringLiteral("inputImageAddIcon")))
        addIcon->setVisible(!hasImage);
    inputImageLabel->setText(hasImage ? QStringLiteral("Tap to replace or remove")
                                      : QStringLiteral("Start from a picture of your own"));
}

void ExpertModeView::selectInputImageAction(QAbstractButton *sender)
{
    if (!inputImageView->hasImage()) {
        openImagePicker();
        return;
    }
    ViewController *top = Window::topMostViewController();
    if (!top)
        return;
    PopUpListViewController *actions = popUp(PopUpListType::imageSelection);
    if (actions->presentingViewController())
        return;
    // A panel under another screen (a tour or a sheet still on top) has nothing to anchor to.
    if (!Spotlight::show(imputImageContainerView, 0.0, top))
        return;
    presentPopover(actions, top, sender);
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
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyLook();
}

void ExpertModeView::applyLook()
{
    static thread_local bool applying = false;
    if (applying || !seedCustomSwitch)
        return;
    applying = true;
    const QColor strong = AppColor::color(AppColor::appTextWhiteColor, this);
    const QColor lightGray = AppColor::color(AppColor::appTextLightGray, this);
    const QColor placeholder = AppColor::color(AppColor::appTextPlaceholder, this);
    const QColor fieldFill = AppColor::color(AppColor::txtViewBgColor, this);
    const QColor outline = AppColor::color(AppColor::startImageBorderColor, this);

    for (QLabel *label : findChildren<QLabel *>()) {
        if (label->objectName().endsWith(QLatin1String("TitleLabel")) && label->textFormat() != Qt::RichText)
            setTextColour(label, lightGray);
    }
    setTextColour(inputImageLabel, placeholder);
    setTextColour(randomSeedLabel, lightGray);
    setTextColour(clipGuidanceLabel, lightGray);
    setTextColour(samplerEngineLabel, samplingEngineButton->isEnabled() ? strong : placeholder);
    seedTitleLabel->setText(captionText(seedCaption, seedDescription, strong, lightGray));
    samplerTitleLabel->setText(captionText(samplerCaption, samplerDescription, strong, lightGray));

    stableEngineButton->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; background: transparent; border: none; font-size: 15px;"
                       " text-align: right; padding: 0 24px 0 90px; }")
            .arg(rgba(lightGray)));
    samplingEngineButton->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; }"));
    const QString tileButton = QStringLiteral("QPushButton { color: %1; background: transparent; border: "
                                              "none; font-size: 15px; font-weight: 600; }");
    for (QPushButton *button :
        {promptStyleButton, listOfPromptButton, randomPromptButton, stepsButton, cgfScaleButton})
        button->setStyleSheet(tileButton.arg(rgba(lightGray)));
    selectInputImageButton->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; }"));

    const QIcon chevron = ExpertPanelIcons::icon(ExpertPanelIcons::Kind::chevronDown, lightGray, 16);
    for (QPushButton *button : {stepsButton, cgfScaleButton})
        button->setIcon(chevron);
    if (auto *engineChevron
        = stableEngineContainerView->findChild<QLabel *>(QStringLiteral("stableEngineChevronIcon")))
        engineChevron->setPixmap(chevron.pixmap(16, 16));
    if (auto *samplerChevron
        = samplerEngineListButtonView->findChild<QLabel *>(QStringLiteral("samplerChevronIcon")))
        samplerChevron->setPixmap(ExpertPanelIcons::icon(ExpertPanelIcons::Kind::chevronDown,
            samplingEngineButton->isEnabled() ? lightGray : placeholder, 16)
                                      .pixmap(16, 16));
    promptStyleButton->setIcon(CreateScreenIcons::icon(CreateScreenIcons::Kind::style, lightGray, 18));
    listOfPromptButton->setIcon(CreateScreenIcons::icon(CreateScreenIcons::Kind::modifiers, lightGray, 18));
    randomPromptButton->setIcon(CreateScreenIcons::icon(CreateScreenIcons::Kind::random, lightGray, 18));
    if (auto *addIcon = imputImageContainerView->findChild<QLabel *>(QStringLiteral("inputImageAddIcon")))
        addIcon->setPixmap(
            ExpertPanelIcons::icon(ExpertPanelIcons::Kind::addPhoto, lightGray, 28).pixmap(28, 28));

    samplerEngineListButtonView->update();
    seedNumberTextField->setStyleSheet(
        QStringLiteral("QLineEdit { color: %1; background: %2; border: 1px solid %3; border-radius: 12px;"
                       " padding: 0 12px; font-size: 15px; }"
                       "QLineEdit:focus { border-color: %4; }"
                       "QLineEdit:disabled { color: %5; }")
            .arg(rgba(strong), rgba(fieldFill), rgba(outline),
                rgba(AppColor::color(AppColor::appBlueColor, this)), rgba(placeholder)));
    seedNumberTextField->setPlaceholderText(
        seedNumberTextField->isEnabled() ? QStringLiteral("Enter a seed") : QStringLiteral("Random"));

    ExpertSwitchLook::apply(seedCustomSwitch, this);
    ExpertSwitchLook::apply(sampleEngineCustomSwitch, this);
    restyleRatioTitles();
    refreshStyleRow();
    applying = false;
}
