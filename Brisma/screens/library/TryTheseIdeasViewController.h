#pragma once

#include "core/model/PromptStabilityData.h"
#include "platform/ui/ViewController.h"
#include "platform/WeakDelegate.h"
#include "screens/library/DeletedDraftModel.h"
#include "screens/library/SuggestedStyleDelegate.h"
#include "shell/widgets/AppStoryboard.h"

#include <QPointer>
#include <optional>

class ImageStripView;
class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVariantAnimation;

// The detail sheet of an example idea or of a stored project: its pictures, its prompt and its
// parameters, with copy, use, share and (for projects) delete. It slides up over its opener.
class TryTheseIdeasViewController : public ViewController
{
    Q_OBJECT

public:
    static constexpr double slideDistance = 900.0;
    static constexpr double slideSeconds = 0.5;
    static constexpr double copiedSwapSeconds = 1.0;

    explicit TryTheseIdeasViewController(QWidget *keeper = nullptr);

    std::optional<PromptStabilityData> promptStabilityData;
    int currentImageIndex = 0;
    WeakDelegate<SuggestedStyleDelegate> delegate;
    WeakDelegate<DeletedDraftModel> draftDelegate;

    QWidget *backgroundTintView = nullptr;
    QScrollArea *promptDetailScrollView = nullptr;
    QWidget *fullImageContainerView = nullptr;
    ImageStripView *fullPreviewCollectionView = nullptr;
    ImageStripView *imageListCollectionView = nullptr;
    QToolButton *closeButton = nullptr;
    QLabel *promtTextLabel = nullptr;
    QWidget *copyPromptContainerView = nullptr;
    QPushButton *copyPromptButton = nullptr;
    QPushButton *copiedPromptButton = nullptr;
    QPushButton *deleteImageButton = nullptr;
    QPushButton *shareButton = nullptr;
    // Projects only: a star for the project, and one for the picture shown.
    QPushButton *starProjectButton = nullptr;
    QPushButton *starPictureButton = nullptr;
    QWidget *usePromptContainerView = nullptr;
    QPushButton *usePromptButton = nullptr;
    QLabel *aiEngineTitleLabel = nullptr;
    QLabel *aiEngineLabel = nullptr;
    QLabel *cfgScaleTitleLabel = nullptr;
    QLabel *cfgScaleLabel = nullptr;
    QLabel *dimensionTitleLabel = nullptr;
    QLabel *dimensionsLabel = nullptr;
    QLabel *seedTitleLabel = nullptr;
    QLabel *seedValueLabel = nullptr;
    QLabel *stepsTitleLabel = nullptr;
    QLabel *stepsValueLabel = nullptr;
    QLabel *samplerTitleLabel = nullptr;
    QLabel *samplerValueLabel = nullptr;

    // The height the large pager gets (fullImagePreviewConstraintHeight).
    int fullImagePreviewHeight() const;
    // How far the sheet's content sits below its resting place (0 at rest, 900 hidden).
    double sheetOffset() const { return m_sheetOffset; }
    double backgroundTintAlpha() const { return m_tintAlpha; }
    // Side of a thumbnail and the centring inset of the strip.
    static int thumbnailSide(int stripHeight) { return stripHeight; }
    static int thumbnailInset(int stripWidth, int count, int side);

public Q_SLOTS:
    void copyPromptAction();
    void usePromptAction();
    void deleteImageAction();
    void starProjectAction();
    void starPictureAction();
    void shareButtonAction();
    void closeButtonAction();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void traitCollectionDidChange() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *addParameter(QWidget *parameters, const QString &title, const QString &name, QLabel **titleLabel);
    // The parameters, captions over values, in reading order across `columns`.
    void arrangeParameters(int columns);
    // The stars beside the other actions, or on a line of their own below them.
    void arrangeStars(bool besideTheActions);
    void fillLabels();
    void showSeed(int index);
    void showStars();
    int imageCount() const;
    void configureImageTile(class ResultImageTile *tile, int index, bool thumbnail);
    void didSelectThumbnail(int index);
    void didEndSwipe();
    void reloadCollections();
    void closeSheet(bool notifyDraftDelegate);
    void slide(double toOffset, double toTintAlpha, std::function<void()> completion);
    void setSheetOffset(double offset);
    void setTintAlpha(double alpha);
    void setSheetBackground(bool filled);
    void continueShare(const ResultImage &image, const QString &link);
    void finishShare(const std::optional<QImage> &picture, const QString &link);
    void applyColours();

    QGridLayout *m_parameterGrid = nullptr;
    QBoxLayout *m_actionRow = nullptr;
    QBoxLayout *m_starRow = nullptr;
    int m_parameterColumns = 0;
    QWidget *m_sheet = nullptr;
    QWidget *m_sheetContent = nullptr;
    double m_sheetOffset = slideDistance;
    double m_tintAlpha = 0.0;
    bool m_sheetFilled = false;
    bool m_closing = false;
    bool m_slidIn = false;
    QPointer<QVariantAnimation> m_slideAnimation;
};

BRISMA_STORYBOARD_SCREEN(exportMode, TryTheseIdeasViewController)
