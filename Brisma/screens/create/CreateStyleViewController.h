#pragma once

#include "core/model/NumberOfOutputImages.h"
#include "core/model/StyleDataModel.h"
#include "core/viewmodel/AIArtGeneratorDelegate.h"
#include "platform/WeakDelegate.h"
#include "platform/ui/AdaptivePresentationControllerDelegate.h"
#include "platform/ui/ViewController.h"
#include "screens/create/CreateWithImageDelegate.h"
#include "screens/create/CustomAspectRatioDelegate.h"
#include "screens/create/ExpertModeViewDelegate.h"
#include "screens/create/NumberOfImageCountDelegate.h"
#include "screens/create/PopUpDataDelegate.h"
#include "screens/library/ModifierListDelegate.h"
#include "screens/library/PromptHistoryDelegate.h"
#include "screens/library/SavedInMyProject.h"
#include "screens/library/SuggestedStyleDelegate.h"
#include "shell/theme/AppColor.h"
#include "shell/widgets/AppStoryboard.h"
#include "shell/widgets/EditPromptDataDelegate.h"
#include "shell/widgets/PromptEditor.h"

#include <QPointer>
#include <memory>

class AIArtGeneratorViewModel;
class CreateBars;
class CreateCatalogues;
class CreatePromptArea;
class CreateScreenRoutes;
class CreateStyleView;
class CreateWithImagesView;
class CustomSwitch;
class ExpertModeView;
class ExpertPanelHost;
class NumberOfImagesPopUpViewController;
class QVariantAnimation;

// The create screen, also the home screen: the user writes a prompt, picks a style, modifiers,
// a number of images and, in expert mode, the expert settings, and starts a generation. In mode
// `new` it is the root of the navigation stack; the result screen opens a second instance in
// mode `edit` to change the prompt behind a result and hand the new result back.
//
// Every value that reaches the request is written into the view model the moment the user
// changes it; the screen itself keeps only presentation state. The screen wires its regions
// together: the prompt area, the catalogues, the create bars, the expert panel's place and the
// screens and pop-ups it opens each live in a part of their own.
class CreateStyleViewController : public ViewController,
                                  public AIArtGeneratorDelegate,
                                  public CreateWithImageDelegate,
                                  public ExpertModeViewDelegate,
                                  public PopUpDataDelegate,
                                  public CustomAspectRatioDelegate,
                                  public NumberOfImageCountDelegate,
                                  public SavedInMyProject,
                                  public SuggestedStyleDelegate,
                                  public ModifierListDelegate,
                                  public PromptHistoryDelegate,
                                  public AdaptivePresentationControllerDelegate,
                                  public PromptEditor
{
    Q_OBJECT

public:
    explicit CreateStyleViewController(QWidget *keeper = nullptr);
    ~CreateStyleViewController() override;

    // Made together with the screen. The opener of an edit screen sets its createStyleType and
    // stabilityAIData before the screen is shown.
    AIArtGeneratorViewModel *const aiArtGeneratorVM;
    // The result screen that opened this screen in edit mode; empty in mode `new`.
    WeakDelegate<EditPromptDataDelegate> delegate;
    // Set by the result screen when it closes: whether its result was stored as a project.
    bool artSavedPopup = false;

    CustomSwitch *exportModeCustomSwitch = nullptr;
    CreateWithImagesView *createViewAsInputAccessoryView = nullptr;
    // The bar at the bottom edge, made the first time it is needed.
    CreateWithImagesView *createWithImagesView();
    bool isBottomBarShown() const;

    CreateStyleView *contentView() const { return m_view; }

    // Replaces the prompt text and everything that depends on it (history, modifiers, random).
    void applyPromptText(const QString &text) override;
    // A style chosen in the style list.
    void didSelectStyle(const StyleDataModel &style) override;

    // The expert panel, built the first time it is asked for (expert mode on, or a style chosen
    // from the style list); discarded when expert mode is turned off.
    ExpertModeView *expertModeCustomView();
    ExpertModeView *existingExpertModeView() const;
    // The number-of-images picker, made the first time a create bar opens it.
    NumberOfImagesPopUpViewController *numberOfImagesPopUpVC();

    // Actions
    void promptHistoryAction();
    void settingButtonAction();
    void showEnhanceViewAction();
    void showStyleAction();
    void backButtonAction();
    void clearRromtTextAction();
    void randomPromtAction();
    void showAdvancedswitchAction();
    void createStyleAction();
    // Opens the jobs list.
    void jobsButtonAction();
    // A tap on the idea tile at index: the ideas sheet opens over this screen.
    void didSelectIdea(int index);

    // CreateWithImageDelegate
    void didOptionImageCountSelectionViewPopUp(QAbstractButton *sender) override;
    void willCreateImageAction(QAbstractButton *sender) override;

    // AIArtGeneratorDelegate
    void generationFailed(const QString &message) override;
    void generationFinished(const CutOutModel &reply) override;
    void generationCancelled() override;
    void stylesLoaded() override;
    void ideasLoaded() override;

    // Expert panel, its pop-ups, the custom-size sheet and the number-of-images picker: each
    // choice goes straight into the view model's parameters.
    void didSelectAspectSize(const AIArtDataModel::AspectRatio &aspectSize) override;
    void didEnterSeedValue(qint64 seed) override;
    void didSelectInputImage(const std::optional<QImage> &image) override;
    void didSelectStableEngine(AIArtDataModel::AIStabileEngine engine) override;
    void didChangeSteps(PopUpListType type, int steps, TouchPhase event) override;
    void didSelectSamplerEngine(AIArtDataModel::SamplerEngine sampler) override;
    void didDismissPopUp() override;
    void didChangeCustomAspectSize(const QSizeF &size) override;
    void didSelectNumberOfImagesForOutput(NumberOfOutputImages numberOfImage) override;

    // SavedInMyProject
    void setArtSavedPopup(bool saved) override { artSavedPopup = saved; }
    // SuggestedStyleDelegate
    void didUsePrompt(const QString &prompt, const QImage &image) override;

    // AdaptivePresentationControllerDelegate (the number-of-images popover)
    ModalPresentationStyle adaptivePresentationStyle(PopoverPresentationController *controller) override;
    void presentationControllerWillDismiss(PopoverPresentationController *controller) override;

    // PromptEditor
    void editResult(const StabilityAiData &stabilityAIData, const std::optional<StyleDataModel> &style,
        EditPromptDataDelegate *delegate) override;

    static constexpr const char *toastMessage = "Your art is here";

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void traitCollectionDidChange() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Ctrl+Enter creates, as the Create button does, once there is a prompt.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void configureExpertSwitch();
    void applySwitchColours();
    void setUpForMode();
    void prefillForEditing();
    void connectActions();

    // The prompt field
    void promptEditingBegan();
    void promptEditingEnded();
    void refreshPrompt();
    void endEditing();

    void didSelectStripItem(int index);
    // The style in force, shown on the strip, the style button and the expert panel alike.
    void showChosenStyle(const StyleDataModel &style);
    QString modifierStartText() const;
    void updateKeyboardBarVisibility();
    void setNumberOfImagesOnBars(int count);

    void scrollContentToTop();
    void showToast();
    void showJobCounts();
    void showKeptWorkingToast();
    void applyCurrentTheme();
    static void showLoader();
    static void hideLoader();

    CreateStyleView *m_view = nullptr;
    std::unique_ptr<CreatePromptArea> m_prompt;
    std::unique_ptr<CreateCatalogues> m_catalogues;
    std::unique_ptr<CreateBars> m_bars;
    std::unique_ptr<ExpertPanelHost> m_expertPanel;
    std::unique_ptr<CreateScreenRoutes> m_routes;
    QPointer<QVariantAnimation> m_scrollAnimation;
    bool m_focusedForEditing = false;
};

BRISMA_STORYBOARD_SCREEN(main, CreateStyleViewController)
