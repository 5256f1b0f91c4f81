/*
 * Shows the pictures of one generated result in a pager, with its prompt and buttons to save,
 * share, star, edit or create again. The state sits in saveShareMediaVM, which the pager's
 * callbacks read on demand. A fresh result arrives through generationFinished() or
 * editedResultReady(); both put it into the view model, return the pager to its start, reload it,
 * store the result as a project and emit resultReplaced. What depends on the visible picture asks
 * currentPage() for its index, and saving and sharing both take their image from
 * renderedCurrentImage().
 */
#include "screens/library/SaveShareMediaViewController.h"

#include "core/model/PictureRecipeFile.h"
#include "core/viewmodel/AIArtGeneratorViewModel.h"
#include "core/viewmodel/GenerationProgressText.h"
#include "platform/AlertPresenter.h"
#include "platform/MainQueue.h"
#include "platform/PlatformServices.h"
#include "platform/ui/AccessibleAnnouncer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/ReadableColumn.h"
#include "platform/ui/ShareSheetController.h"
#include "platform/ui/UiServices.h"
#include "screens/library/FullMediaPreviewViewController.h"
#include "screens/library/ImageStripView.h"
#include "screens/library/ResultImageRenderer.h"
#include "screens/library/ResultImageTile.h"
#include "screens/library/ResultScreenIcons.h"
#include "screens/library/ResultScreenTheme.h"
#include "screens/library/SavedPreviewViewController.h"
#include "screens/library/TailTruncatedLabel.h"
#include "shell/theme/ThemeRoles.h"
#include "shell/widgets/BlurView.h"
#include "shell/widgets/CustomLoader.h"
#include "shell/widgets/CustomPageControl.h"
#include "shell/widgets/PromptEditor.h"
#include "shell/widgets/SaveFailureAlert.h"
#include "shell/widgets/Toast.h"
#include "store/Helper.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Half of this, 24, is the corner radius of both the Create again container and the blur inside
// it, so their outlines coincide.
constexpr int buttonHeight = 48;
constexpr int sidePadding = 16;

} // namespace

SaveShareMediaViewController::SaveShareMediaViewController(QWidget *keeper)
    : ViewController(keeper)
{
    setObjectName(QStringLiteral("SaveShareMediaViewController"));
}

// Builds the widgets first, because applyColours(), showPrompt() and reloadPager() use them
// without a null check. The delegate and reloadPopView are set before storeResult(), so that they
// are in place when the first result is stored.
void SaveShareMediaViewController::viewDidLoad()
{
    ReadableColumn::install(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 24);
    layout->setSpacing(12);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(8, 0, 8, 0);
    backButton = new QToolButton(this);
    backButton->setObjectName(QStringLiteral("backButton"));
    backButton->setAccessibleName(tr("Close"));
    fullViewButton = new QToolButton(this);
    fullViewButton->setObjectName(QStringLiteral("fullViewButton"));
    fullViewButton->setAccessibleName(tr("Full view"));
    for (QToolButton *button : {backButton, fullViewButton}) {
        button->setFixedSize(44, 44);
        button->setIconSize(QSize(24, 24));
        button->setCursor(Qt::PointingHandCursor);
    }
    connect(backButton, &QToolButton::clicked, this, &SaveShareMediaViewController::dismissViewAction);
    connect(fullViewButton, &QToolButton::clicked, this, &SaveShareMediaViewController::fullViewAction);
    auto *title = new QLabel(tr("Your art"), this);
    title->setObjectName(QStringLiteral("resultTitleLabel"));
    title->setAlignment(Qt::AlignCenter);
    top->addWidget(backButton);
    // Takes the width left over. With a 44-wide button and the same margin on either side, the
    // title stays centred on the screen.
    top->addWidget(title, 1);
    top->addWidget(fullViewButton);
    layout->addLayout(top);

    // 1. The pager of result pictures.
    mediaContainerView = new QWidget(this);
    mediaContainerView->setObjectName(QStringLiteral("mediaContainerView"));
    auto *media = new QVBoxLayout(mediaContainerView);
    media->setContentsMargins(sidePadding, 0, sidePadding, 0);
    media->setSpacing(10);
    resultImagesCollectionView = new ImageStripView(ImageStripView::Mode::Paging, mediaContainerView);
    resultImagesCollectionView->setObjectName(QStringLiteral("resultImagesCollectionView"));
    // The callbacks read the view model each time they are called, so a new result needs no new
    // callbacks, just a reload.
    resultImagesCollectionView->numberOfItems = [this] { return numberOfPages(); };
    resultImagesCollectionView->configureTile = [this](ResultImageTile *tile, int index) {
        const int count = numberOfPages();
        // An index past the end wraps round: with 4 pictures, index 5 shows the picture at index
        // 1. With no pictures the index is passed on as it is, which avoids a division by zero.
        const StabilityImages image = saveShareMediaVM.resultImage(count > 0 ? index % count : index);
        tile->setContentMode(ResultImageTile::ContentMode::AspectFit);
        // A picture without a url gives the tile an empty QUrl.
        tile->setImageUrl(QUrl(image.url.value_or(QString())));
    };
    resultImagesCollectionView->setAccessibleName(tr("Pictures"));
    // Indexes start at 0 but the spoken number at 1, so index 0 of 4 reads "Picture 1 of 4". The
    // seed is added when the picture has data with a non-empty seed.
    resultImagesCollectionView->itemName = [this](int index) {
        const int count = numberOfPages();
        const StabilityImages image = saveShareMediaVM.resultImage(index);
        const QString seed = image.data ? image.data->seed.value_or(QString()) : QString();
        return seed.isEmpty() ? tr("Picture %1 of %2").arg(index + 1).arg(count)
                              : tr("Picture %1 of %2, seed %3").arg(index + 1).arg(count).arg(seed);
    };
    // Scrolling moves the dots; the connection on the page control below goes the other way and
    // scrolls the pager to the chosen page.
    connect(resultImagesCollectionView, &ImageStripView::didScroll, this,
        &SaveShareMediaViewController::pagerDidScroll);
    media->addWidget(resultImagesCollectionView, 1);
    resultImagesPageControl = new CustomPageControl(mediaContainerView);
    resultImagesPageControl->setObjectName(QStringLiteral("resultImagesPageControl"));
    resultImagesPageControl->setHidesForSinglePage(true);
    connect(resultImagesPageControl, &CustomPageControl::valueChanged, this,
        [this](int page) { resultImagesCollectionView->scrollToItem(page, true); });
    media->addWidget(resultImagesPageControl, 0, Qt::AlignHCenter);
    // The stretch gives the pager the height that the title row and the action panel leave over.
    layout->addWidget(mediaContainerView, 1);

    // The prompt box and the actions.
    shareMediaPopUpView = new QWidget(this);
    shareMediaPopUpView->setObjectName(QStringLiteral("shareMediaPopUpView"));
    auto *actions = new QVBoxLayout(shareMediaPopUpView);
    actions->setContentsMargins(sidePadding, 0, sidePadding, 0);
    actions->setSpacing(12);

    editPromptContainerView = new QWidget(shareMediaPopUpView);
    editPromptContainerView->setObjectName(QStringLiteral("editPromptContainerView"));
    editPromptContainerView->setAttribute(Qt::WA_StyledBackground);
    editPromptContainerView->setCursor(Qt::PointingHandCursor);
    // The prompt box is a plain widget without a clicked signal, so eventFilter() watches its
    // mouse releases and opens the editor.
    editPromptContainerView->installEventFilter(this);
    auto *prompt = new QVBoxLayout(editPromptContainerView);
    prompt->setContentsMargins(14, 12, 14, 12);
    prompt->setSpacing(6);
    auto *caption = new QHBoxLayout;
    editPromptTitleLabel = new QLabel(tr("Prompt"), editPromptContainerView);
    editPromptTitleLabel->setObjectName(QStringLiteral("editPromptTitleLabel"));
    auto *editIcon = new QLabel(editPromptContainerView);
    editIcon->setObjectName(QStringLiteral("editPromptIcon"));
    caption->addWidget(editPromptTitleLabel, 1);
    caption->addWidget(editIcon);
    prompt->addLayout(caption);
    promptTextLabel = new TailTruncatedLabel(editPromptContainerView);
    promptTextLabel->setObjectName(QStringLiteral("promptTextLabel"));
    promptTextLabel->setMaximumLines(3);
    prompt->addWidget(promptTextLabel);
    actions->addWidget(editPromptContainerView);

    recreateContainerView = new QWidget(shareMediaPopUpView);
    recreateContainerView->setObjectName(QStringLiteral("recreateContainerView"));
    auto *recreate = new QVBoxLayout(recreateContainerView);
    recreate->setContentsMargins(0, 0, 0, 0);
    reCreateTitleBtn = new QPushButton(tr("Create again"), recreateContainerView);
    reCreateTitleBtn->setObjectName(QStringLiteral("reCreateTitleBtn"));
    reCreateTitleBtn->setCursor(Qt::PointingHandCursor);
    reCreateTitleBtn->setFixedHeight(buttonHeight);
    connect(reCreateTitleBtn, &QPushButton::clicked, this, &SaveShareMediaViewController::reCreateAIAction);
    recreate->addWidget(reCreateTitleBtn);
    recreateContainerView->setFixedHeight(buttonHeight);
    actions->addWidget(recreateContainerView);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    saveWithLogoTitleBtn = new QPushButton(tr("Save"), shareMediaPopUpView);
    saveWithLogoTitleBtn->setObjectName(QStringLiteral("saveWithLogoTitleBtn"));
    shareTitleBtn = new QPushButton(tr("Share"), shareMediaPopUpView);
    shareTitleBtn->setObjectName(QStringLiteral("shareTitleBtn"));
    for (QPushButton *button : {saveWithLogoTitleBtn, shareTitleBtn}) {
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button, 1);
    }
    connect(saveWithLogoTitleBtn, &QPushButton::clicked, this, &SaveShareMediaViewController::saveWithLogo);
    connect(shareTitleBtn, &QPushButton::clicked, this, &SaveShareMediaViewController::shareMediaAction);
    starPictureButton = new QPushButton(shareMediaPopUpView);
    starPictureButton->setObjectName(QStringLiteral("starPictureButton"));
    starPictureButton->setCheckable(true);
    starPictureButton->setCursor(Qt::PointingHandCursor);
    // Reads the star of the visible page from the view model, or that of page 0 when the pager
    // reports no page. A star belongs to a stored project, so the button is disabled as long as
    // there is none.
    const auto showStar = [this] {
        const bool starred = saveShareMediaVM.isPictureStarred(currentPage().value_or(0));
        starPictureButton->setChecked(starred);
        starPictureButton->setText(starred ? QStringLiteral("\u2605") : QStringLiteral("\u2606"));
        starPictureButton->setAccessibleName(starred ? tr("Unstar this picture") : tr("Star this picture"));
        starPictureButton->setEnabled(saveShareMediaVM.storedProject().has_value());
    };
    // A checkable button has already flipped itself when clicked arrives. The new value is
    // therefore worked out from the view model and not from the button, and showStar() afterwards
    // puts back the recorded state if the change could not be stored.
    connect(starPictureButton, &QPushButton::clicked, this, [this, showStar] {
        const int page = currentPage().value_or(0);
        if (!saveShareMediaVM.setPictureStarred(page, !saveShareMediaVM.isPictureStarred(page)))
            Helper::showErrorAlert(saveShareMediaVM.storeFailureMessage());
        showStar();
    });
    // Pictures are starred one by one, so a change of page has to refresh the button.
    connect(resultImagesPageControl, &CustomPageControl::valueChanged, this, showStar);
    row->addWidget(starPictureButton);
    actions->addLayout(row);
    // Runs before storeResult(): if the view model has no project yet, the star starts disabled
    // and reloadPopView enables it later.
    showStar();
    layout->addWidget(shareMediaPopUpView);

    // 2. Styling, with the prompt as it was typed.
    BlurView::addBlurBackground(recreateContainerView, 0.7, 0.0);
    // Has to follow addBlurBackground(): applyColours() calls traitCollectionDidChange(), which
    // looks for the blur among the children of the container.
    applyColours();
    showPrompt();
    reloadPager();

    // 3. to 6.
    saveShareMediaVM.delegate = this;
    // QPointer turns null when the screen is destroyed, so a callback that runs late does nothing
    // instead of reaching a dead object.
    QPointer<SaveShareMediaViewController> self(this);
    saveShareMediaVM.reloadPopView = [self](bool stored) {
        // When nothing was stored, the star stays as it is and no hint is asked for.
        if (!self || !stored)
            return;
        // Kept as a project now: its pictures can be starred.
        self->starPictureButton->setEnabled(true);
        self->starPictureButton->setChecked(false);
        self->starPictureButton->setText(QStringLiteral("\u2606"));
        Helper::shared().presentSavedPreviewIfFirst(stored, [self] {
            if (self)
                self->presentSavedPreview();
        });
    };
    storeResult();
}

// Runs for the first result and again for each one that replaces it. The flag is cleared before
// storing because reloadPopView may set it again through presentSavedPreview(); left over from an
// earlier result, it would hold back the rating request. The test at the end sees the flag if that
// callback ran during the store call.
void SaveShareMediaViewController::storeResult()
{
    m_savedHintComing = false;
    saveShareMediaVM.storeResultAsProject();
    const QString failure = saveShareMediaVM.storeFailureMessage();
    // A non-empty message is the sign that storing failed.
    if (!failure.isEmpty()) {
        // Up once the screen is in place, as the saved hint is.
        MainQueue::shared().async(this, [failure] {
            PlatformServices::alerts().present(AlertRequest {QStringLiteral("Not saved"),
                QStringLiteral("This result could not be kept in My Projects. %1").arg(failure),
                {AlertAction {QStringLiteral("OK"), AlertAction::Style::Default, {}}}});
        });
        // A failed store ends here, so no rating request follows it.
        return;
    }
    // The rating request waits for the saved hint to close: the two never share the screen.
    if (!m_savedHintComing)
        Helper::shared().requestReviewIfQualified();
}

// Sets the flag at once but leaves the hint to a queued call. storeResult() tests the flag as soon
// as storing returns, so setting it inside the queued call would be too late.
void SaveShareMediaViewController::presentSavedPreview()
{
    m_savedHintComing = true;
    // The result is stored while the screen is still being presented; the hint goes up once the
    // screen is in place.
    MainQueue::shared().async(this, [this] {
        auto *hint = AppStoryboard(AppStoryboard::main).instantiate<SavedPreviewViewController>();
        // Without a hint there is no didClose to wait for, so the rating request that
        // storeResult() left out is made here.
        if (!hint) {
            Helper::shared().requestReviewIfQualified();
            return;
        }
        hint->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
        hint->didClose = [] { Helper::shared().requestReviewIfQualified(); };
        present(hint, true);
    });
}

// Gives 0 when there is no response or the response has no picture list. It also brings the page
// control up to date, so asking for the count has a side effect.
int SaveShareMediaViewController::numberOfPages()
{
    const auto &result = saveShareMediaVM.stabilityResponseModel;
    const int count = result && result->images ? int(result->images->size()) : 0;
    // The strip is given this callback before the page control is created, hence the null check. A
    // count of 0 is not passed on, and the control keeps the number it had.
    if (count > 0 && resultImagesPageControl)
        resultImagesPageControl->setNumberOfPages(count);
    return count;
}

// Takes no data: the strip's callbacks read saveShareMediaVM, so that has to hold the new result
// before this is called.
void SaveShareMediaViewController::reloadPager()
{
    resultImagesCollectionView->reloadData();
}

// Empty while the strip does not exist or has no page for its offset. The star and the full view
// then fall back to page 0, whereas saving and sharing get no picture.
std::optional<int> SaveShareMediaViewController::currentPage() const
{
    return resultImagesCollectionView ? resultImagesCollectionView->pageAtOffset() : std::nullopt;
}

void SaveShareMediaViewController::pagerDidScroll()
{
    const std::optional<int> page = currentPage();
    // Leaves the dots alone while they already show this page, since didScroll can report many
    // positions within one page.
    if (page && *page != resultImagesPageControl->currentPage())
        resultImagesPageControl->setCurrentPage(*page);
}

// A missing prompt gives an empty label. Call this again whenever stabilityAIData is replaced, as
// editedResultReady() does; the label does not follow the view model by itself.
void SaveShareMediaViewController::showPrompt()
{
    promptTextLabel->setText(saveShareMediaVM.stabilityAIData.prompt.value_or(QString()));
}

// A null image means there is nothing to hand out yet: no current page, no tile for it, or a tile
// without its picture. Callers have to test isNull() before using the result.
QImage SaveShareMediaViewController::renderedCurrentImage() const
{
    const std::optional<int> page = currentPage();
    if (!page)
        return {};
    const ResultImageTile *tile = resultImagesCollectionView->visibleTile(*page);
    // The placeholder is not the picture: nothing is saved or shared until the picture is in.
    if (!tile || tile->isShowingPlaceholder() || tile->image().isNull())
        return {};
    // Rendering comes first and the recipe goes onto its outcome, so the recipe is attached to the
    // very image that is handed out.
    QImage picture = ResultImageRenderer::render(tile->image());
    // Saved, shared or copied, the picture carries what it was made with.
    if (const auto recipe = saveShareMediaVM.pictureRecipe(*page))
        PictureRecipeFile::attach(*recipe, picture);
    return picture;
}

void SaveShareMediaViewController::fullViewAction()
{
    auto *viewer = AppStoryboard(AppStoryboard::main).instantiate<FullMediaPreviewViewController>();
    if (!viewer)
        return;
    // The viewer has a view model of its own, so the result, the generation data and the style are
    // handed over before it is presented.
    viewer->fullMediaPreviewVM.stabilityResponseModel = saveShareMediaVM.stabilityResponseModel;
    viewer->fullMediaPreviewVM.stabilityAIData = saveShareMediaVM.stabilityAIData;
    viewer->fullMediaPreviewVM.currentAIStyle = saveShareMediaVM.currentAIStyle;
    // It opens at the picture that was shown here.
    viewer->fullMediaPreviewVM.currentSelectedMedia = currentPage().value_or(0);
    viewer->setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
    present(viewer, true);
}

// Reached by a click on the prompt box. The editor starts from the generation data and style of
// the result on show; if make() returns null, nothing is presented.
void SaveShareMediaViewController::editPromptAction()
{
    ViewController *editor
        = PromptEditor::make(saveShareMediaVM.stabilityAIData, saveShareMediaVM.currentAIStyle, this);
    if (!editor)
        return;
    editor->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    present(editor, true);
}

void SaveShareMediaViewController::reCreateAIAction()
{
    // Showing the loader is queued before the generation is started. The handlers for finished,
    // failed and cancelled queue their hiding as well, so even a very quick reply cannot get its
    // hide call in ahead of this one.
    MainQueue::shared().async(this, [] { CustomLoader::shared().showLoader(); });
    CustomLoader::shared().follow(saveShareMediaVM.generateAgain());
}

void SaveShareMediaViewController::saveWithLogo()
{
    const QImage picture = renderedCurrentImage();
    // The alert is for a page that exists but has no picture yet. With no page or an empty result
    // the method ends without a message.
    if (picture.isNull()) {
        // A page whose picture has not arrived yet: a Save that did nothing would leave the user
        // believing it saved (a screen reader user has no other sign).
        if (currentPage() && numberOfPages() > 0)
            PlatformServices::alerts().present(AlertRequest {QStringLiteral("Save"),
                QStringLiteral("The picture is still loading. Try again in a moment."),
                {AlertAction {QStringLiteral("OK"), AlertAction::Style::Cancel, {}}}});
        return;
    }
    UiServices::photoLibrary().saveImage(
        picture, this, [this](const std::optional<QString> &error) { saveImageDidFinishSaving(error); });
}

void SaveShareMediaViewController::saveImageDidFinishSaving(const std::optional<QString> &error)
{
    // A set optional means that the save failed and carries the reason; an empty one means
    // success.
    if (error) {
        PlatformServices::alerts().present(SaveFailureAlert::request(QStringLiteral("Save"), *error));
        return;
    }
    PlatformServices::alerts().present(
        AlertRequest {QStringLiteral("Save"), UiServices::photoLibrary().savedMessage(),
            {AlertAction {QStringLiteral("OK"), AlertAction::Style::Cancel, {}}}});
}

void SaveShareMediaViewController::shareMediaAction()
{
    const QImage picture = renderedCurrentImage();
    if (picture.isNull())
        return;
    // The answer comes when the share sheet is done, and the screen may be gone by then, so the
    // callback holds a QPointer and not this.
    const QPointer<SaveShareMediaViewController> self(this);
    Helper::shareItems(true, QString(), picture, [self](const QString &activityType, bool completed) {
        // A copy leaves nothing to see: say that it happened.
        if (self && completed && activityType == ShareSheetController::copyToPasteboard)
            self->showCopiedNotice();
    });
}

void SaveShareMediaViewController::showCopiedNotice()
{
    const QSize size(120, 44);
    // Centred across, with 140 left free below. On a screen of 400 by 800 that gives x = (400 -
    // 120) / 2 = 140 and y = 800 - 44 - 140 = 616.
    const QRect frame(QPoint((width() - size.width()) / 2, height() - size.height() - 140), size);
    Toast::show(QStringLiteral("Copied"), frame, this);
}

void SaveShareMediaViewController::keyPressEvent(QKeyEvent *event)
{
    // A key pressed together with a modifier is not handled here and goes to the base class, as do
    // the keys not named below.
    const bool plain = event->modifiers() == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right))
        resultImagesCollectionView->turnPage(event->key() == Qt::Key_Right ? 1 : -1);
    else if (plain && event->key() == Qt::Key_Escape)
        dismissViewAction();
    else
        ViewController::keyPressEvent(event);
}

void SaveShareMediaViewController::dismissViewAction()
{
    // The delegate is optional. It is told whether the art was saved before the dismissal starts.
    if (savedDelegate)
        savedDelegate->setArtSavedPopup(saveShareMediaVM.artSaved);
    // The screen sits in a navigation container presented full screen: closing takes both.
    ViewController *presented
        = navigationController() ? static_cast<ViewController *>(navigationController()) : this;
    presented->dismiss(true);
}

// Works in two queued steps: the first hides the loader, and the alert is queued from inside it,
// so the alert comes up in a later turn, after the hide call. The message is captured by value
// because both steps can run after the caller has returned.
void SaveShareMediaViewController::generationFailed(const QString &message)
{
    MainQueue::shared().async(this, [this, message] {
        CustomLoader::shared().hideLoader();
        MainQueue::shared().async(this, [message] {
            PlatformServices::alerts().present(AlertRequest {QStringLiteral("Error"), message,
                {AlertAction {QStringLiteral("ok"), AlertAction::Style::Default, {}}}});
        });
    });
}

void SaveShareMediaViewController::generationCancelled()
{
    // The user asked for it: the shown result stays, with no alert.
    MainQueue::shared().async(this, [this] {
        CustomLoader::shared().hideLoader();
        AccessibleAnnouncer::announce(this, GenerationProgressText::cancelled());
    });
}

void SaveShareMediaViewController::generationFinished(const CutOutModel &reply)
{
    // The reply is copied into the closures, as the caller's reference may be gone when they run.
    // The loader is hidden in the first step and the result replaced in a second one queued from
    // there.
    MainQueue::shared().async(this, [this, reply] {
        CustomLoader::shared().hideLoader();
        // A reply without a picture list counts as 0 pictures.
        AccessibleAnnouncer::announce(
            this, GenerationProgressText::finished(int(reply.images.value_or(QList<StabilityImages>()).size())));
        MainQueue::shared().async(this, [this, reply] {
            // Has to come before reloadPager(), whose callbacks read it. The generation data and
            // the style stay as they were, so the prompt label needs no refresh here.
            saveShareMediaVM.stabilityResponseModel = reply;
            // Without this the pager would keep the offset reached in the old result; the new one
            // is to open at its first picture.
            resultImagesCollectionView->setContentOffsetX(0);
            reloadPager();
            // Stored before resultReplaced is emitted, so listeners hear of the new result after
            // the attempt to keep it, whether or not that succeeded.
            storeResult();
            emit resultReplaced();
        });
    });
}

// Replaces the generation data, the result and the style together, since an edit can change them
// all, and therefore refreshes the prompt label too. Unlike generationFinished() it works at once,
// without the queue, and leaves the loader alone.
void SaveShareMediaViewController::editedResultReady(
    const StabilityAiData &stabilityAIData, const CutOutModel &result, const StyleDataModel &style)
{
    saveShareMediaVM.stabilityAIData = stabilityAIData;
    saveShareMediaVM.stabilityResponseModel = result;
    saveShareMediaVM.currentAIStyle = style;
    resultImagesCollectionView->setContentOffsetX(0);
    reloadPager();
    showPrompt();
    // A new result like any other: kept as a project of its own, or it is lost with the screen.
    storeResult();
    emit resultReplaced();
}

bool SaveShareMediaViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Makes a click out of a left-button release within the box. Whoever presses and drags off the
    // box before letting go opens nothing.
    if (watched == editPromptContainerView && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton
            && editPromptContainerView->rect().contains(mouse->position().toPoint())) {
            editPromptAction();
            // Marks the release as handled, so the box itself does not receive it.
            return true;
        }
    }
    return ViewController::eventFilter(watched, event);
}

// Also called by applyColours() to set the first state. The early return covers a call made before
// the view is loaded, when recreateContainerView may still be null.
void SaveShareMediaViewController::traitCollectionDidChange()
{
    // A blur of a light screen comes out mid-grey, on which the title of Create again no longer
    // reads: in the light theme the pill is filled instead of frosted.
    if (!isViewLoaded())
        return;
    const bool lightTheme = effectiveUserInterfaceStyle() == UserInterfaceStyle::Light;
    // Visibility goes hand in hand with the two sheets that applyColours() gives the container:
    // filled with the blur hidden in the light theme, transparent with the blur showing in the
    // dark one.
    if (auto *blur = recreateContainerView->findChild<BlurView *>()) {
        blur->setCornerRadius(buttonHeight / 2.0);
        blur->setVisible(!lightTheme);
    }
}

// Hands colours to ThemeRoles by name where they depend on the theme. Fonts and the white button
// icons are set directly, as they are the same in both themes. All the widgets must exist before
// this runs.
void SaveShareMediaViewController::applyColours()
{
    using T = ResultScreenTheme;
    using Glyph = ResultScreenIcons::Glyph;
    // Yields a function from colour to icon instead of a finished icon, so that ThemeRoles can
    // supply the colour.
    const auto glyph = [](Glyph which, int side = 24) {
        return [which, side](const QColor &colour) { return ResultScreenIcons::icon(which, colour, side); };
    };

    ThemeRoles::setIcon(backButton, {AppColor::appTextTitleColor}, glyph(Glyph::close));
    ThemeRoles::setIcon(fullViewButton, {AppColor::appTextTitleColor}, glyph(Glyph::expand));
    for (QToolButton *button : {backButton, fullViewButton})
        button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // viewDidLoad() keeps this label in a local variable, so it is found by its object name, as is
    // the edit icon below. If the name changes in one place alone, the null check skips the
    // styling without a word.
    if (auto *heading = findChild<QLabel *>(QStringLiteral("resultTitleLabel")))
        T::styleLabel(heading, AppColor::appTextTitleColor, T::font(StandardSize::h2, true));

    ThemeRoles::setStyleSheet(editPromptContainerView,
        QStringLiteral("#editPromptContainerView { background: @txtViewBgColor; border-radius: 15px; }"));
    T::styleLabel(editPromptTitleLabel, AppColor::appTextPlaceholder, T::font(StandardSize::h5, true));
    if (auto *icon = findChild<QLabel *>(QStringLiteral("editPromptIcon")))
        ThemeRoles::setPixmap(icon, {AppColor::appTextPlaceholder}, [](const QColor &colour) {
            return ResultScreenIcons::icon(Glyph::edit, colour, 16).pixmap(16, 16);
        });
    promptTextLabel->setFont(T::font(StandardSize::h4));
    ThemeRoles::setTextColor(promptTextLabel, {AppColor::appTextPlaceholder});

    // Create again: a frosted pill with a thin border, its title in the theme font; filled like
    // the prompt box in the light theme.
    const QString recreate = QStringLiteral("#recreateContainerView { background: %1; border: 1px solid "
                                            "@startImageBorderColor; border-radius: %2px; }");
    // The light sheet comes first, then the dark one. The radius works out at 48 / 2 = 24.
    ThemeRoles::setStyleSheet(recreateContainerView,
        recreate.arg(QStringLiteral("@txtViewBgColor")).arg(buttonHeight / 2),
        recreate.arg(QStringLiteral("transparent")).arg(buttonHeight / 2));
    ThemeRoles::setStyleSheet(reCreateTitleBtn,
        QStringLiteral("QPushButton { color: @appTextLightGray; background: transparent; border: none; }"));
    reCreateTitleBtn->setFont(T::font(StandardSize::h3, true));
    // Called directly, with no change of theme, to give the blur its radius and visibility for the
    // theme in force now.
    traitCollectionDidChange();

    // The titles stay white in both themes, so the pills get fills of their own.
    T::stylePillButton(saveWithLogoTitleBtn, QStringLiteral("white"),
        QStringLiteral("@startImageBorderColor"), QStringLiteral("@startImageBGColor"), buttonHeight);
    saveWithLogoTitleBtn->setIcon(ResultScreenIcons::icon(Glyph::save, Qt::white, 20));
    // The one pill in this row with a separate fill for the dark theme; Save and the star use the
    // same fill in both.
    T::stylePillButton(shareTitleBtn, QStringLiteral("white"), QStringLiteral("@appBlueColor"),
        QStringLiteral("@appBlueColor"), buttonHeight, QStringLiteral("@appBlueColor*145"));
    shareTitleBtn->setIcon(ResultScreenIcons::icon(Glyph::share, Qt::white, 20));
    for (QPushButton *button : {saveWithLogoTitleBtn, shareTitleBtn})
        button->setFont(T::font(StandardSize::h3, true));
    // The star is a pill of the same row, as wide as its glyph and the pill's padding need.
    T::stylePillButton(starPictureButton, QStringLiteral("white"), QStringLiteral("@startImageBorderColor"),
        QStringLiteral("@startImageBGColor"), buttonHeight);
    // 48 * 3 / 2 = 72. The width is fixed, so Save and Share, with equal stretch, divide the rest
    // of the row between them.
    starPictureButton->setFixedWidth(buttonHeight * 3 / 2);
    starPictureButton->setFont(T::font(StandardSize::h2, true));
}

void SaveShareMediaViewController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The colour is looked up at each paint, so after a change of theme the next repaint brings
    // the right background.
    painter.fillRect(rect(), ResultScreenTheme::colour(this, AppColor::appBackground));
}
