#pragma once

#include "SaveShareMediaViewModel.h"
#include "core/viewmodel/AIArtGeneratorDelegate.h"
#include "platform/WeakDelegate.h"
#include "platform/ui/ViewController.h"
#include "screens/library/SavedInMyProject.h"
#include "shell/widgets/AppStoryboard.h"
#include "shell/widgets/EditPromptDataDelegate.h"

#include <QImage>
#include <optional>

class CustomPageControl;
class ImageStripView;
class QLabel;
class QPushButton;
class QToolButton;
class TailTruncatedLabel;

// The result screen: the pictures of a finished generation in a pager, the prompt that made
// them, and the actions on them: full view, edit the prompt, create again, save and share.
class SaveShareMediaViewController : public ViewController,
                                     public AIArtGeneratorDelegate,
                                     public EditPromptDataDelegate
{
    Q_OBJECT

public:
    explicit SaveShareMediaViewController(QWidget *keeper = nullptr);

    SaveShareMediaViewModel saveShareMediaVM;
    WeakDelegate<SavedInMyProject> savedDelegate;

    QToolButton *backButton = nullptr;
    QToolButton *fullViewButton = nullptr;
    ImageStripView *resultImagesCollectionView = nullptr;
    CustomPageControl *resultImagesPageControl = nullptr;
    QWidget *shareMediaPopUpView = nullptr;
    QWidget *mediaContainerView = nullptr;
    QWidget *recreateContainerView = nullptr;
    QPushButton *reCreateTitleBtn = nullptr;
    QWidget *editPromptContainerView = nullptr;
    QLabel *editPromptTitleLabel = nullptr;
    TailTruncatedLabel *promptTextLabel = nullptr;
    QPushButton *saveWithLogoTitleBtn = nullptr;
    QPushButton *shareTitleBtn = nullptr;
    // Stars the picture shown in the library (once the result is kept as a project).
    QPushButton *starPictureButton = nullptr;

    // AIArtGeneratorDelegate
    void generationFailed(const QString &message) override;
    void generationFinished(const CutOutModel &reply) override;
    void generationCancelled() override;

    // EditPromptDataDelegate
    void editedResultReady(const StabilityAiData &stabilityAIData, const CutOutModel &result,
        const StyleDataModel &style) override;

    // The page the pager shows: its horizontal offset divided by its width, truncated.
    std::optional<int> currentPage() const;
    // The current page's picture as saved and shared; null when there is none to render.
    QImage renderedCurrentImage() const;

Q_SIGNALS:
    // A new result (made again, or from the edited prompt) took the place of the one shown: the
    // screen stays where it was, so nothing else tells that it has something new.
    void resultReplaced();

public Q_SLOTS:
    void fullViewAction();
    void editPromptAction();
    void reCreateAIAction();
    void saveWithLogo();
    void shareMediaAction();
    void dismissViewAction();

protected:
    void viewDidLoad() override;
    void traitCollectionDidChange() override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Left and Right turn the pages of the result; Escape closes it as its close button does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The short "Copied" note after the share sheet's Copy.
    void showCopiedNotice();
    int numberOfPages();
    void reloadPager();
    void pagerDidScroll();
    void showPrompt();
    void presentSavedPreview();
    // Stores the shown result and tells the user when it could not be kept; then asks for a rating
    // once nothing else is showing.
    void storeResult();
    // saveImage:didFinishSavingWithError:contextInfo:
    void saveImageDidFinishSaving(const std::optional<QString> &error);
    void applyColours();

    bool m_savedHintComing = false;
};

BRISMA_STORYBOARD_SCREEN(main, SaveShareMediaViewController)
