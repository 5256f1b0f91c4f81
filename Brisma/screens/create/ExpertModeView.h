#pragma once

#include "core/model/PopUpListType.h"
#include "core/model/StabilityAiData.h"
#include "core/model/StyleDataModel.h"
#include "platform/ui/AdaptivePresentationControllerDelegate.h"
#include "platform/WeakDelegate.h"
#include "screens/create/ExpertModeViewDelegate.h"
#include "screens/create/ImageSelectionPopUpDelegate.h"
#include "screens/create/PopUpDataDelegate.h"
#include "screens/library/ModifierListDelegate.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class CustomSwitch;
class ExpertPanelPopUps;
class FrostedContainerView;
class PopUpListViewController;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class TileImageView;

// The expert-mode panel of the create screen: rows for the engine, the input image, the steps,
// the CFG scale, the aspect ratio, the seed and the sampler, plus the style, modifiers and random
// prompt tools. The panel never talks to the service: every choice goes to the create screen,
// which writes it into its generation parameters. The panel's own copy of those parameters only
// fills the rows and the pop-ups' starting values when it is built.
class ExpertModeView : public QWidget,
                       public PopUpDataDelegate,
                       public ImageSelectionPopUpDelegate,
                       public AdaptivePresentationControllerDelegate
{
    Q_OBJECT

public:
    static constexpr int fullHeight = 640;
    static constexpr double fadeSeconds = 0.3;
    static constexpr double rowCornerRadius = 15.0;

    // Builds a panel for the create screen: the three delegates, the style and a copy of the
    // parameters, filled in without reporting anything, transparent, in `container`.
    static ExpertModeView *build(QWidget *container, ExpertModeViewDelegate *delegate,
        PopUpDataDelegate *popUpViewDelegate, const std::optional<StyleDataModel> &style,
        const StabilityAiData &data);

    explicit ExpertModeView(QWidget *parent = nullptr);
    ~ExpertModeView() override;

    WeakDelegate<ExpertModeViewDelegate> delegate;
    WeakDelegate<PopUpDataDelegate> popUpViewDelegate;
    // The create screen: the style and modifier lists hand their choice to it, and the random
    // prompt row applies its pick through it.
    WeakDelegate<ModifierListDelegate> modifierDelegate;
    QString currentPromptText;
    std::optional<StabilityAiData> stabilityAIData;
    std::optional<StyleDataModel> currentAIStyle;
    bool shouldHide = true;

    // Fills the rows from a copy of the parameters without reporting anything.
    void configure(const StabilityAiData &data);
    void setCurrentAIStyle(const StyleDataModel &style);
    void refreshStyleRow();
    // Sets shouldHide, then fades the panel in (false) or out (true).
    void setShouldHide(bool hide);
    void showOrHide();

    // The pop-up of a row, made on first use with its starting value; kept for the panel's life.
    PopUpListViewController *popUp(PopUpListType type);
    QPointer<PopUpListViewController> stableEngineListVC;
    QPointer<PopUpListViewController> samplerEngineListVC;
    QPointer<PopUpListViewController> stepsPopUpVC;
    QPointer<PopUpListViewController> cfgScalePopUpVC;
    QPointer<PopUpListViewController> selectImagePopUpVC;

    // Style, modifiers and random prompt
    FrostedContainerView *promptStyleContainerView = nullptr;
    QPushButton *promptStyleButton = nullptr;
    FrostedContainerView *listOfPromptContainerView = nullptr;
    QPushButton *listOfPromptButton = nullptr;
    FrostedContainerView *randomPromptContainerView = nullptr;
    QPushButton *randomPromptButton = nullptr;
    // Engine
    FrostedContainerView *stableEngineContainerView = nullptr;
    QPushButton *stableEngineButton = nullptr;
    // Input image
    FrostedContainerView *imputImageContainerView = nullptr;
    TileImageView *inputImageView = nullptr;
    QLabel *inputImageLabel = nullptr;
    QPushButton *selectInputImageButton = nullptr;
    // Steps and CFG scale
    FrostedContainerView *stepsContainerView = nullptr;
    QPushButton *stepsButton = nullptr;
    FrostedContainerView *cgfScaleContainerView = nullptr;
    QPushButton *cgfScaleButton = nullptr;
    // Aspect ratio
    FrostedContainerView *aspectRatioContainerView = nullptr;
    QPushButton *ratioButton_1_1 = nullptr;
    QPushButton *ratioButton_2_3 = nullptr;
    QPushButton *ratioButton_3_2 = nullptr;
    QPushButton *ratioCustomButton = nullptr;
    QList<QPushButton *> ratioButtonsCollection;
    // Seed
    FrostedContainerView *seedContainerView = nullptr;
    QLabel *seedTitleLabel = nullptr;
    QLabel *randomSeedLabel = nullptr;
    QLineEdit *seedNumberTextField = nullptr;
    QWidget *seedSwitchContainerView = nullptr;
    CustomSwitch *seedCustomSwitch = nullptr;
    // Sampler
    FrostedContainerView *samplerContainerView = nullptr;
    QWidget *samplerEngineListButtonView = nullptr;
    QLabel *samplerTitleLabel = nullptr;
    QLabel *samplerEngineLabel = nullptr;
    QPushButton *samplingEngineButton = nullptr;
    QLabel *clipGuidanceLabel = nullptr;
    QWidget *clipGuidanceSwitchContainerView = nullptr;
    CustomSwitch *sampleEngineCustomSwitch = nullptr;

    // Actions
    void promptStyleAction();
    void listOfPromptAction();
    void randomPromptAction();
    void stableEngineAction(QAbstractButton *sender);
    void selectSamplingEngineAction(QAbstractButton *sender);
    void setpsButtonAction(QAbstractButton *sender);
    void cgfScaleAction(QAbstractButton *sender);
    void selectInputImageAction(QAbstractButton *sender);
    void changeSizeOfImageAction(QAbstractButton *sender);
    void onSeedForLatentNoiseAction();
    void enableSmaplerEngineAction();
    void seedFieldDidEndEditing();

    // PopUpDataDelegate
    void didSelectStableEngine(AIArtDataModel::AIStabileEngine engine) override;
    void didChangeSteps(PopUpListType type, int steps, TouchPhase event) override;
    void didSelectSamplerEngine(AIArtDataModel::SamplerEngine sampler) override;
    void didDismissPopUp() override;
    // ImageSelectionPopUpDelegate
    void didChooseReplaceImage() override;
    void didChooseRemoveImage() override;
    // AdaptivePresentationControllerDelegate: the pop-ups stay popovers on a phone-sized window.
    ViewController::ModalPresentationStyle adaptivePresentationStyle(
        PopoverPresentationController *controller) override;
    void presentationControllerDidDismiss(PopoverPresentationController *controller) override;

    // The text a slider row shows, e.g. "Steps - 30".
    static QString stepsTitle(int steps);
    static QString cfgScaleTitle(int cfgScale);
    // The seed a field text stands for: a decimal number, 0 when empty or unreadable.
    static qint64 seedValue(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    void connectActions();
    void setUpAfterLoading();

    void selectRatioButton(QAbstractButton *button);
    void openImagePicker();
    void showInputImage(const std::optional<QImage> &image);
    void showSliderTitles();
    void applyLook();

    std::unique_ptr<ExpertPanelPopUps> m_popUps;
    QAbstractButton *m_selectedRatioButton = nullptr;
};
