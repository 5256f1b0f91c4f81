/*
 * Shows one project or idea in a sheet that slides up over the screen that opened it: a large
 * pager, a thumbnail strip, the prompt, its parameters and the actions. The held
 * promptStabilityData and currentImageIndex are what the strips, labels and actions read. isDraft
 * decides the rest: a draft loads its pictures by address and can be starred or deleted, an idea
 * prefers pictures from the resources. Changes go to the store first, then to the held object,
 * then to draftDelegate. The object has to be set before the view loads, because viewDidLoad fills
 * the labels.
 */
#include "screens/library/TryTheseIdeasViewController.h"

#include "core/model/PictureRecipeFile.h"
#include "platform/DeploymentConfig.h"
#include "platform/MainQueue.h"
#include "platform/ui/AdaptiveColumns.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/UrlOpener.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/WebImageLoader.h"
#include "screens/library/ImageStripView.h"
#include "screens/library/ProjectImageRemoval.h"
#include "screens/library/ResultImageTile.h"
#include "screens/library/ResultScreenIcons.h"
#include "screens/library/ResultScreenTheme.h"
#include "screens/library/UndoToast.h"
#include "shell/theme/ThemeRoles.h"
#include "store/DBManager.h"
#include "store/Helper.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int sheetTopMargin = 56;
constexpr int sheetCornerRadius = 20;
constexpr int sidePadding = 16;
constexpr int thumbnailSpacing = 6;
constexpr int thumbnailStripHeight = 56;
constexpr int buttonHeight = 44;
// The least the large pager gives way to the details in a window wider than a phone.
constexpr int minimumFittedPagerHeight = 200;
constexpr int compactParameterColumns = 2;
constexpr int regularParameterColumns = 3;

// A picture of the application's resources by its asset name.
std::optional<QImage> resourceImage(const QString &name)
{
    // The name is tried as it stands, then with each extension: "sunset" looks for
    // :/images/sunset, then sunset.png, then sunset.jpg. A file that exists but cannot be decoded
    // does not end the search.
    for (const QString &candidate : {QStringLiteral(":/images/%1").arg(name),
             QStringLiteral(":/images/%1.png").arg(name), QStringLiteral(":/images/%1.jpg").arg(name)}) {
        if (QFile::exists(candidate)) {
            QImage image(candidate);
            if (!image.isNull())
                return image;
        }
    }
    return std::nullopt;
}

} // namespace

TryTheseIdeasViewController::TryTheseIdeasViewController(QWidget *keeper)
    : ViewController(keeper)
{
    setObjectName(QStringLiteral("TryTheseIdeasViewController"));
    // The opening screen stays in view behind the sheet, which is what the tint darkens and the
    // sheet slides over.
    setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
}

// Every thumbnail is counted together with one gap. In a strip 400 wide, 4 thumbnails of 50 take 4
// * 56 = 224 and leave an inset of 88; 8 of them take 448, and the negative result is raised to 0.
int TryTheseIdeasViewController::thumbnailInset(int stripWidth, int count, int side)
{
    // Centres the row; a row wider than the strip starts at its left edge.
    return qMax(0, (stripWidth - count * (side + thumbnailSpacing)) / 2);
}

// Gives 0 until viewDidLoad has made the container.
int TryTheseIdeasViewController::fullImagePreviewHeight() const
{
    return fullImageContainerView ? fullImageContainerView->height() : 0;
}

// Builds the widget tree from top to bottom, then fills and colours it, and leaves the sheet out
// of place for viewDidAppear to slide in. The labels, buttons and both strips must exist before
// the calls at the end, which use them without checking.
void TryTheseIdeasViewController::viewDidLoad()
{
    backgroundTintView = new QWidget(this);
    backgroundTintView->setObjectName(QStringLiteral("backgroundTintView"));
    backgroundTintView->setAttribute(Qt::WA_StyledBackground);

    promptDetailScrollView = new QScrollArea(this);
    promptDetailScrollView->setAccessibleName(tr("Prompt and details"));
    promptDetailScrollView->setObjectName(QStringLiteral("promptDetailScrollView"));
    promptDetailScrollView->setFrameShape(QFrame::NoFrame);
    promptDetailScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As on a phone: the content scrolls with the wheel or a drag, without a bar taking width.
    promptDetailScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content takes the viewport's width, the same width viewDidLayoutSubviews uses to work
    // out the pager's height.
    promptDetailScrollView->setWidgetResizable(true);
    // The viewport must not paint a ground of its own, or it would fill the corners that the
    // content's rounded background leaves open.
    promptDetailScrollView->viewport()->setAutoFillBackground(false);
    promptDetailScrollView->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));

    m_sheetContent = new QWidget;
    m_sheetContent->setObjectName(QStringLiteral("sheetContent"));
    m_sheetContent->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(m_sheetContent);
    column->setContentsMargins(0, 0, 0, 32);
    column->setSpacing(16);

    // The large pager, as wide as the sheet and as tall as the object's aspect ratio asks.
    fullImageContainerView = new QWidget(m_sheetContent);
    fullImageContainerView->setObjectName(QStringLiteral("fullImageContainerView"));
    auto *stack = new QStackedLayout(fullImageContainerView);
    stack->setStackingMode(QStackedLayout::StackAll);
    fullPreviewCollectionView = new ImageStripView(ImageStripView::Mode::Paging, fullImageContainerView);
    fullPreviewCollectionView->setObjectName(QStringLiteral("fullPreviewCollectionView"));
    // The strips ask for the count and the tiles through these callbacks, so after the held object
    // changes a reloadData is enough and no second list has to be kept in step.
    fullPreviewCollectionView->numberOfItems = [this] { return imageCount(); };
    fullPreviewCollectionView->configureTile
        = [this](ResultImageTile *tile, int index) { configureImageTile(tile, index, false); };
    connect(fullPreviewCollectionView, &ImageStripView::didEndDecelerating, this,
        &TryTheseIdeasViewController::didEndSwipe);
    // The pager is the one widget given to the stack, which stretches it over the container. The
    // close button is just a child, so it keeps its fixed size and can be moved by hand.
    stack->addWidget(fullPreviewCollectionView);
    // Floats over the pager's top-right corner; placed on every layout.
    closeButton = new QToolButton(fullImageContainerView);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    closeButton->setAccessibleName(tr("Close"));
    closeButton->setFixedSize(36, 36);
    closeButton->setIconSize(QSize(20, 20));
    closeButton->setCursor(Qt::PointingHandCursor);
    connect(closeButton, &QToolButton::clicked, this, &TryTheseIdeasViewController::closeButtonAction);
    column->addWidget(fullImageContainerView);

    imageListCollectionView = new ImageStripView(ImageStripView::Mode::Strip, m_sheetContent);

    imageListCollectionView->setAccessibleName(tr("Pictures of the project"));
    imageListCollectionView->setObjectName(QStringLiteral("imageListCollectionView"));
    imageListCollectionView->setFixedHeight(thumbnailStripHeight);
    imageListCollectionView->spacing = thumbnailSpacing;
    // The thumbnails are squares sized from the strip's height. The insets below call the same
    // thumbnailSide, so the centring is worked out from the size the tiles really have.
    imageListCollectionView->itemSize = [](const QSize &bounds) {
        const int side = thumbnailSide(bounds.height());
        return QSize(side, side);
    };
    imageListCollectionView->insets = [](const QSize &bounds, int count) {
        const int inset = thumbnailInset(bounds.width(), count, thumbnailSide(bounds.height()));
        return QMargins(inset, 0, inset, 0);
    };
    imageListCollectionView->numberOfItems = [this] { return imageCount(); };
    imageListCollectionView->configureTile
        = [this](ResultImageTile *tile, int index) { configureImageTile(tile, index, true); };
    connect(imageListCollectionView, &ImageStripView::itemTapped, this,
        &TryTheseIdeasViewController::didSelectThumbnail);
    column->addWidget(imageListCollectionView);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(sidePadding, 0, sidePadding, 0);
    body->setSpacing(16);

    promtTextLabel = new QLabel(m_sheetContent);
    promtTextLabel->setObjectName(QStringLiteral("promtTextLabel"));
    promtTextLabel->setWordWrap(true);
    promtTextLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->addWidget(promtTextLabel);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    copyPromptContainerView = new QWidget(m_sheetContent);
    copyPromptContainerView->setObjectName(QStringLiteral("copyPromptContainerView"));
    // Both buttons lie in the same place in the row and one is hidden while the other shows, so
    // the swap after copying happens on the spot.
    auto *copyStack = new QStackedLayout(copyPromptContainerView);
    copyStack->setStackingMode(QStackedLayout::StackAll);
    copyPromptButton = new QPushButton(tr("Copy prompt"), copyPromptContainerView);
    copyPromptButton->setObjectName(QStringLiteral("copyPromptButton"));
    copiedPromptButton = new QPushButton(tr("Copied"), copyPromptContainerView);
    copiedPromptButton->setObjectName(QStringLiteral("copiedPromptButton"));
    copiedPromptButton->hide();
    copyStack->addWidget(copyPromptButton);
    copyStack->addWidget(copiedPromptButton);
    connect(copyPromptButton, &QPushButton::clicked, this, &TryTheseIdeasViewController::copyPromptAction);
    actions->addWidget(copyPromptContainerView, 1);

    shareButton = new QPushButton(tr("Share"), m_sheetContent);
    shareButton->setObjectName(QStringLiteral("shareButton"));
    connect(shareButton, &QPushButton::clicked, this, &TryTheseIdeasViewController::shareButtonAction);
    actions->addWidget(shareButton);

    deleteImageButton = new QPushButton(m_sheetContent);
    deleteImageButton->setObjectName(QStringLiteral("deleteImageButton"));
    deleteImageButton->setAccessibleName(tr("Delete image"));
    deleteImageButton->setFixedSize(buttonHeight, buttonHeight);
    deleteImageButton->setIconSize(QSize(22, 22));
    // Stays hidden until viewDidLayoutSubviews finds that the object is a draft.
    deleteImageButton->hide();
    connect(deleteImageButton, &QPushButton::clicked, this, &TryTheseIdeasViewController::deleteImageAction);
    starProjectButton = new QPushButton(m_sheetContent);
    starProjectButton->setObjectName(QStringLiteral("starProjectButton"));
    starPictureButton = new QPushButton(m_sheetContent);
    starPictureButton->setObjectName(QStringLiteral("starPictureButton"));
    // Both stars start hidden; showStars decides later which of them the object allows.
    for (QPushButton *star : {starProjectButton, starPictureButton}) {
        star->setCheckable(true);
        star->setMinimumHeight(buttonHeight);
        star->setCursor(Qt::PointingHandCursor);
        star->hide();
    }
    connect(starProjectButton, &QPushButton::clicked, this, &TryTheseIdeasViewController::starProjectAction);
    connect(starPictureButton, &QPushButton::clicked, this, &TryTheseIdeasViewController::starPictureAction);
    actions->addWidget(deleteImageButton);
    for (QPushButton *button : {copyPromptButton, copiedPromptButton, shareButton})
        button->setCursor(Qt::PointingHandCursor);
    body->addLayout(actions);
    m_actionRow = actions;
    m_starRow = new QHBoxLayout;
    m_starRow->setSpacing(10);
    body->addLayout(m_starRow);
    // Neither row holds the stars yet, so this first call places them, in the arrangement for a
    // narrow sheet. Both rows must have been assigned by now.
    arrangeStars(false);

    auto *parameters = new QWidget(m_sheetContent);
    parameters->setObjectName(QStringLiteral("parametersView"));
    parameters->setAttribute(Qt::WA_StyledBackground);
    auto *grid = new QGridLayout(parameters);
    m_parameterGrid = grid;
    grid->setContentsMargins(16, 14, 16, 14);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);
    // addParameter makes the two labels but does not put them in the grid; arrangeParameters does
    // that below, once all six pairs exist.
    aiEngineLabel
        = addParameter(parameters, tr("AI Engine"), QStringLiteral("aiEngine"), &aiEngineTitleLabel);
    samplerValueLabel
        = addParameter(parameters, tr("Sampler"), QStringLiteral("sampler"), &samplerTitleLabel);
    dimensionsLabel
        = addParameter(parameters, tr("Dimensions"), QStringLiteral("dimension"), &dimensionTitleLabel);
    stepsValueLabel = addParameter(parameters, tr("Steps"), QStringLiteral("steps"), &stepsTitleLabel);
    cfgScaleLabel
        = addParameter(parameters, tr("CFG Scale"), QStringLiteral("cfgScale"), &cfgScaleTitleLabel);
    seedValueLabel = addParameter(parameters, tr("Seed"), QStringLiteral("seed"), &seedTitleLabel);
    // The names of the value labels are those the screens are known by.
    aiEngineLabel->setObjectName(QStringLiteral("aiEngineLabel"));
    samplerValueLabel->setObjectName(QStringLiteral("samplerValueLabel"));
    dimensionsLabel->setObjectName(QStringLiteral("dimensionsLabel"));
    stepsValueLabel->setObjectName(QStringLiteral("stepsValueLabel"));
    cfgScaleLabel->setObjectName(QStringLiteral("cfgScaleLabel"));
    seedValueLabel->setObjectName(QStringLiteral("seedValueLabel"));
    arrangeParameters(compactParameterColumns);
    body->addWidget(parameters);

    usePromptContainerView = new QWidget(m_sheetContent);
    usePromptContainerView->setObjectName(QStringLiteral("usePromptContainerView"));
    usePromptContainerView->setAttribute(Qt::WA_StyledBackground);
    auto *useLayout = new QVBoxLayout(usePromptContainerView);
    useLayout->setContentsMargins(0, 0, 0, 0);
    usePromptButton = new QPushButton(tr("Use this prompt"), usePromptContainerView);
    usePromptButton->setObjectName(QStringLiteral("usePromptButton"));
    usePromptButton->setCursor(Qt::PointingHandCursor);
    usePromptButton->setFixedHeight(buttonHeight + 6);
    connect(usePromptButton, &QPushButton::clicked, this, &TryTheseIdeasViewController::usePromptAction);
    useLayout->addWidget(usePromptButton);
    body->addWidget(usePromptContainerView);

    column->addLayout(body);
    column->addStretch(1);
    promptDetailScrollView->setWidget(m_sheetContent);

    fillLabels();
    applyColours();
    reloadCollections();
    // Parks the sheet lower down with a clear tint. Both values are the starting point of the
    // first slide, so they are set before viewDidAppear can run.
    setSheetOffset(slideDistance);
    setTintAlpha(0.0);
}

// Returns the label for the value and hands the caption back through titleLabel, which must not be
// null. The name is used for the caption alone: "sampler" gives the object name
// "samplerTitleLabel".
QLabel *TryTheseIdeasViewController::addParameter(
    QWidget *parameters, const QString &title, const QString &name, QLabel **titleLabel)
{
    auto *caption = new QLabel(title, parameters);
    caption->setObjectName(name + QStringLiteral("TitleLabel"));
    auto *value = new QLabel(parameters);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    *titleLabel = caption;
    return value;
}

void TryTheseIdeasViewController::arrangeParameters(int columns)
{
    // This is called on every layout pass. Leaving early when the number is unchanged keeps a pass
    // from taking the grid apart and so asking for yet another layout.
    if (columns == m_parameterColumns)
        return;
    m_parameterColumns = columns;
    const QList<QPair<QLabel *, QLabel *>> shown {{aiEngineTitleLabel, aiEngineLabel},
        {samplerTitleLabel, samplerValueLabel}, {dimensionTitleLabel, dimensionsLabel},
        {stepsTitleLabel, stepsValueLabel}, {cfgScaleTitleLabel, cfgScaleLabel},
        {seedTitleLabel, seedValueLabel}};
    // A row's minimum height outlives the widgets in it. Going from 2 columns to 3, the captions
    // leave row 4, and its old minimum of 28 would stay behind as an empty band.
    for (int row = 0; row < m_parameterGrid->rowCount(); ++row)
        m_parameterGrid->setRowMinimumHeight(row, 0);
    for (const auto &[caption, value] : shown) {
        m_parameterGrid->removeWidget(caption);
        m_parameterGrid->removeWidget(value);
    }
    for (int index = 0; index < shown.size(); ++index) {
        const int row = index / columns * 2;
        m_parameterGrid->addWidget(shown.at(index).first, row, index % columns);
        m_parameterGrid->addWidget(shown.at(index).second, row + 1, index % columns);
        // Air above every line of captions but the first.
        if (row > 0)
            m_parameterGrid->setRowMinimumHeight(row, 28);
    }
}

void TryTheseIdeasViewController::arrangeStars(bool besideTheActions)
{
    QBoxLayout *row = besideTheActions ? m_actionRow : m_starRow;
    // The two stars move together, so finding one in the wanted row means that there is nothing to
    // do. This too is asked on every layout pass.
    if (row->indexOf(starProjectButton) >= 0)
        return;
    for (QPushButton *star : {starProjectButton, starPictureButton}) {
        // Taken out of both rows, whichever holds them, before the position of Delete is looked
        // up; a star still in the action row could shift that position.
        m_actionRow->removeWidget(star);
        m_starRow->removeWidget(star);
    }
    // Beside the others, before Delete; on a line of their own, sharing it.
    const int at = besideTheActions ? m_actionRow->indexOf(deleteImageButton) : 0;
    // With Copy at 0, Share at 1 and Delete at 2, the stars go in at 2 and 3 and push Delete to 4.
    // They get no stretch there, so the copy button keeps the spare width; on their own line a
    // stretch of 1 each splits it evenly.
    row->insertWidget(at, starProjectButton, besideTheActions ? 0 : 1);
    row->insertWidget(at + 1, starPictureButton, besideTheActions ? 0 : 1);
}

// Copies the object's fields into the labels. These hold for the whole project, except the seed,
// which belongs to a single picture and is left to showSeed.
void TryTheseIdeasViewController::fillLabels()
{
    if (!promptStabilityData) {
        promtTextLabel->clear();
        return;
    }
    const PromptStabilityData &object = *promptStabilityData;
    promtTextLabel->setText(object.propmt.value_or(QString()));
    aiEngineLabel->setText(object.egine);
    cfgScaleLabel->setText(QString::number(object.cfgScale));
    dimensionsLabel->setText(QStringLiteral("%1x%2").arg(object.width).arg(object.height));
    stepsValueLabel->setText(QString::number(object.steps));
    samplerValueLabel->setText(object.sampler);
    showSeed(currentImageIndex);
}

// Shows the seed of the picture at index. An index outside the list, or no object at all, clears
// the label instead, so callers need not check the range first.
void TryTheseIdeasViewController::showSeed(int index)
{
    if (!promptStabilityData || index < 0 || index >= promptStabilityData->resultImages.size()) {
        seedValueLabel->clear();
        return;
    }
    const ResultImage &image = promptStabilityData->resultImages.at(index);
    // A picture may come without a known seed, and its number would then mislead, so a word is
    // shown in its place.
    seedValueLabel->setText(image.hasKnownSeed() ? QString::number(image.seed) : QStringLiteral("Unknown"));
    showStars();
}

void TryTheseIdeasViewController::showStars()
{
    // The stars may not have been made yet, and everything below uses them.
    if (!starProjectButton)
        return;
    // Drafts alone can be starred. The picture's star further needs an index inside the list, and
    // the && further down relies on that: at() is reached only when picture is true.
    const bool project = promptStabilityData && promptStabilityData->isDraft;
    const bool picture = project && currentImageIndex >= 0 && currentImageIndex < imageCount();
    starProjectButton->setVisible(project);
    starPictureButton->setVisible(picture);
    const bool projectStarred = project && promptStabilityData->isFavourite;
    const bool pictureStarred = picture && promptStabilityData->resultImages.at(currentImageIndex).isFavourite;
    // The buttons are checkable and flip themselves when clicked, so the checked state is set from
    // the object every time rather than left to the click.
    starProjectButton->setChecked(projectStarred);
    starProjectButton->setText(projectStarred ? tr("\u2605 Project") : tr("\u2606 Project"));
    starProjectButton->setAccessibleName(projectStarred ? tr("Unstar the project") : tr("Star the project"));
    starPictureButton->setChecked(pictureStarred);
    starPictureButton->setText(pictureStarred ? tr("\u2605 Picture") : tr("\u2606 Picture"));
    starPictureButton->setAccessibleName(pictureStarred ? tr("Unstar this picture") : tr("Star this picture"));
}

void TryTheseIdeasViewController::starProjectAction()
{
    ObjectStore *store = DBManager::shared().localDB();
    if (!store || !promptStabilityData || !promptStabilityData->isDraft)
        return;
    // The new state is the opposite of the object's, not the button's: the click has already
    // flipped the button.
    const bool starred = !promptStabilityData->isFavourite;
    const QUuid id = promptStabilityData->_id;
    if (const StoreResult saved = store->write([&] { return store->setFavourite({id}, starred); }); !saved) {
        Helper::showErrorAlert(saved.errorMessage());
        // The write failed and the object is unchanged, so this turns the button back to the state
        // it had before the click.
        showStars();
        return;
    }
    promptStabilityData->isFavourite = starred;
    showStars();
    // Told after the held object has its new value, because the delegate is handed that object.
    if (draftDelegate)
        draftDelegate->draftChanged(*promptStabilityData);
}

void TryTheseIdeasViewController::starPictureAction()
{
    ObjectStore *store = DBManager::shared().localDB();
    if (!store || !promptStabilityData || !promptStabilityData->isDraft || currentImageIndex < 0
        || currentImageIndex >= imageCount())
        return;
    // A reference into the held list, not a copy: setting isFavourite after the write changes
    // promptStabilityData itself, which is then passed to the delegate. The list must not be
    // changed while the reference is in use.
    ResultImage &picture = promptStabilityData->resultImages[currentImageIndex];
    const bool starred = !picture.isFavourite;
    const QUuid id = picture._id;
    if (const StoreResult saved = store->write([&] { return store->setPictureFavourite(id, starred); }); !saved) {
        Helper::showErrorAlert(saved.errorMessage());
        showStars();
        return;
    }
    picture.isFavourite = starred;
    showStars();
    if (draftDelegate)
        draftDelegate->draftChanged(*promptStabilityData);
}

// Without an object the count is 0, so range checks against it fail and the strips are empty.
int TryTheseIdeasViewController::imageCount() const
{
    return promptStabilityData ? int(promptStabilityData->resultImages.size()) : 0;
}

// Sets up a tile for either strip; the thumbnail flag chooses corners, border, fill and picture
// width. A tile can be set up more than once, so the plain border is set as explicitly as the blue
// one, or an earlier mark would remain.
void TryTheseIdeasViewController::configureImageTile(ResultImageTile *tile, int index, bool thumbnail)
{
    // On a phone the picture fills the page's width; wider, it is shown whole and at most at its
    // own pixels.
    tile->setContentMode(thumbnail || !AdaptiveColumns::isRegular(width()) ? ResultImageTile::ContentMode::AspectFill
                                                                            : ResultImageTile::ContentMode::AspectFit);
    tile->setCornerRadius(thumbnail ? 8 : 0);
    tile->setBackgroundColour(ResultScreenTheme::colour(this, AppColor::appGrayBackground));
    if (thumbnail && index == currentImageIndex)
        tile->setBorder(ResultScreenTheme::colour(this, AppColor::appBlueColor), 1.0);
    else
        tile->setBorder(Qt::transparent, 0.0);
    // Checked after the look has been set, so a tile without a picture still has its ground,
    // corners and border.
    if (!promptStabilityData || index >= promptStabilityData->resultImages.size())
        return;

    const ResultImage &image = promptStabilityData->resultImages.at(index);
    // A draft's picture is known by its address, an idea's by the name of a resource. An idea
    // without a name gets past the next block and falls back to its address.
    const std::optional<QString> picture = promptStabilityData->isDraft ? image.url : image.imageName;
    if (picture && !promptStabilityData->isDraft) {
        // An idea's own picture, from the application's resources.
        const std::optional<QImage> bundled = resourceImage(*picture);
        // A name that leads to no readable resource shows the placeholder.
        tile->setImage(bundled.value_or(ResultImageTile::placeholderImage()));
        return;
    }
    const QString address = picture.value_or(image.url.value_or(QString()));
    // Strict parsing turns a malformed address into an invalid URL, and the tile is then given an
    // empty one. A missing address ends up the same way.
    const QUrl url(address, QUrl::StrictMode);
    // A square thumbnail filled by a landscape picture needs it wider than the square.
    tile->setThumbnailWidth(thumbnail ? int(2 * thumbnailStripHeight * tile->devicePixelRatioF()) : 0);
    // Given after the thumbnail width, which the tile may need as soon as it has an address. At a
    // pixel ratio of 2 that width is 2 * 56 * 2 = 224.
    tile->setImageUrl(url.isValid() ? url : QUrl());
}

void TryTheseIdeasViewController::reloadCollections()
{
    fullPreviewCollectionView->reloadData();
    imageListCollectionView->reloadData();
}

void TryTheseIdeasViewController::didSelectThumbnail(int index)
{
    showSeed(index);
    currentImageIndex = index;
    // If this scroll ends in didEndSwipe, the page found there is already the current index and
    // the method returns without doing the work again.
    fullPreviewCollectionView->scrollToItem(index, true);
    // Reloading is what moves the blue border: configureImageTile compares each thumbnail's index
    // with currentImageIndex.
    imageListCollectionView->reloadData();
}

void TryTheseIdeasViewController::didEndSwipe()
{
    const std::optional<int> page = fullPreviewCollectionView->pageAtOffset();
    // A swipe that springs back to the same page, or an offset that matches no page, changes
    // nothing.
    if (!page || *page == currentImageIndex)
        return;
    // Stored before showSeed, which ends in showStars, and that reads currentImageIndex.
    currentImageIndex = *page;
    showSeed(currentImageIndex);
    imageListCollectionView->reloadData();
}

void TryTheseIdeasViewController::copyPromptAction()
{
    if (!promptStabilityData)
        return;
    // A missing prompt is copied as an empty text, which replaces what was on the pasteboard.
    UiServices::pasteboard().setString(promptStabilityData->propmt.value_or(QString()));
    copyPromptButton->hide();
    copiedPromptButton->show();
    // The confirmation gives way to the copy button after copiedSwapSeconds. The sheet is passed
    // along as the context because the callback uses its buttons.
    MainQueue::shared().asyncAfter(copiedSwapSeconds, this, [this] {
        copiedPromptButton->hide();
        copyPromptButton->show();
    });
}

void TryTheseIdeasViewController::usePromptAction()
{
    if (!promptStabilityData)
        return;
    // The prompt is handed over before the sheet starts to close. Without a prompt or a delegate
    // the sheet just closes.
    if (promptStabilityData->propmt && delegate)
        delegate->didUsePrompt(*promptStabilityData->propmt, QImage());
    // The user has taken the prompt elsewhere, so draftDelegate is not told of this closing.
    closeSheet(false);
}

void TryTheseIdeasViewController::closeButtonAction()
{
    closeSheet(true);
}

void TryTheseIdeasViewController::closeSheet(bool notifyDraftDelegate)
{
    // The sheet stays on screen while it slides out. A second tap in that time would restart the
    // slide and tell the delegate twice.
    if (m_closing)
        return;
    m_closing = true;
    // The false says that nothing was deleted; the same call with true is made when the whole
    // project goes to the Trash.
    if (notifyDraftDelegate && promptStabilityData && draftDelegate)
        draftDelegate->draftDeleted(*promptStabilityData, false);
    setSheetBackground(false);
    // The sheet is dismissed when the slide is over, not before, or it would vanish at once. The
    // dismissal is not animated because the slide has already done that.
    slide(slideDistance, 0.0, [this] { dismiss(false); });
}

// Moves the shown picture to the Trash, or the whole project when the plan says so. Both ways
// write to the store first and leave the sheet as it is if that fails.
void TryTheseIdeasViewController::deleteImageAction()
{
    if (!promptStabilityData || !promptStabilityData->isDraft)
        return;
    QList<std::optional<QString>> urls;
    for (const ResultImage &image : std::as_const(promptStabilityData->resultImages))
        urls.append(image.url);
    // The plan works from the addresses and the shown index. It tells which position to remove,
    // which index to show next and whether the project goes too, or gives nothing when there is
    // nothing to remove.
    const std::optional<ProjectImageRemoval> removal = ProjectImageRemoval::plan(urls, currentImageIndex);
    ObjectStore *store = DBManager::shared().localDB();
    if (!removal || !store)
        return;

    // Nothing is deleted beyond recall: the picture, or the project with its last picture, goes to
    // the Trash, and an Undo is offered.
    const QDateTime now = DBManager::shared().now();
    if (removal->removesProject) {
        // A copy, because promptStabilityData is reset below while the delegate call and the Undo
        // still need the project.
        const PromptStabilityData project = *promptStabilityData;
        const StoreResult deleted = store->write([&] { return store->trashProjects({project._id}, now); });
        if (!deleted) {
            Helper::showErrorAlert(deleted.errorMessage());
            return;
        }
        // The projects screen drops the project from its list; the sheet closes with it.
        if (draftDelegate)
            draftDelegate->draftDeleted(project, true);
        // Copied out of the sheet so that the Undo does not reach back into it: by the time it is
        // pressed the sheet may be gone. The reference is weak, so the opener is checked again
        // before use.
        const WeakDelegate<DeletedDraftModel> opener = draftDelegate;
        // Shown on the screen beneath, since this sheet is about to be dismissed and would take
        // the message with it.
        UndoToast::show(presentingViewController(), tr("Moved the project to the Trash"), [project, opener] {
            ObjectStore *store = DBManager::shared().localDB();
            if (!store)
                return;
            // The batch holds project ids first and picture ids second; here the second list is
            // empty.
            if (const StoreResult restored = store->write([&] { return store->restore(TrashBatch {{project._id}, {}}); });
                !restored) {
                Helper::showErrorAlert(restored.errorMessage());
                return;
            }
            // As after closing the sheet: the projects screen reads its list again.
            if (opener)
                opener->draftDeleted(project, false);
        });
        promptStabilityData.reset();
        // Marks the sheet as closing, so a tap on Close during the dismissal does not start
        // another slide.
        m_closing = true;
        dismiss(true);
        return;
    }

    // The store is given a copy, which replaces the held object only after the write has
    // succeeded; a failure leaves the sheet's own object untouched.
    PromptStabilityData project = *promptStabilityData;
    // Read before the removal, while the position still points at this picture. The Undo needs the
    // id because positions shift afterwards.
    const QUuid pictureId = project.resultImages.at(removal->position)._id;
    const StoreResult removed
        = store->write([&] { return store->trashResultImage(project, removal->position, now); });
    if (!removed) {
        Helper::showErrorAlert(removed.errorMessage());
        return;
    }
    promptStabilityData = project;
    // Set before the refresh below: showSeed, the thumbnail border and the scroll all use the new
    // index.
    currentImageIndex = removal->nextImageIndex;
    showSeed(currentImageIndex);
    reloadCollections();
    // The list itself has changed, so the pager jumps to its page instead of animating past other
    // pictures.
    fullPreviewCollectionView->scrollToItem(currentImageIndex, false);
    // The projects screen shows the project's new first picture at once.
    if (draftDelegate)
        draftDelegate->draftChanged(project);
    // The Undo can be pressed after the sheet has been destroyed. The picture is restored in the
    // store either way, and this pointer decides whether there is still a sheet to refresh.
    const QPointer<TryTheseIdeasViewController> sheet(this);
    UndoToast::show(this, tr("Moved the picture to the Trash"), [sheet, pictureId, projectId = project._id] {
        ObjectStore *store = DBManager::shared().localDB();
        if (!store)
            return;
        if (const StoreResult restored = store->write([&] { return store->restore(TrashBatch {{}, {pictureId}}); });
            !restored) {
            Helper::showErrorAlert(restored.errorMessage());
            return;
        }
        // Read from the store again instead of putting back an old copy, so changes made since the
        // deletion, such as a star, are kept.
        const auto back = store->promptStabilityData(projectId);
        // The sheet can still exist with its object reset, when the project itself has been moved
        // to the Trash in the meantime; it must not be filled again then.
        if (!sheet || !back || !sheet->promptStabilityData)
            return;
        sheet->promptStabilityData = *back;
        sheet->showSeed(sheet->currentImageIndex);
        sheet->reloadCollections();
        if (sheet->draftDelegate)
            sheet->draftDelegate->draftChanged(*back);
    });
}

// Starts a chain that runs through callbacks: the store link is shortened, continueShare finds the
// picture, and finishShare opens the share panel.
void TryTheseIdeasViewController::shareButtonAction()
{
    if (!promptStabilityData || currentImageIndex < 0 || currentImageIndex >= imageCount())
        return;
    // Held by value, because the link and the picture can arrive after this method has returned.
    const ResultImage image = promptStabilityData->resultImages.at(currentImageIndex);
    // Off until finishShare turns it on again, so a second tap cannot start a second chain.
    shareButton->setEnabled(false);

    const QUrl storePage = DeploymentConfig::current().storePageUrl;
    const QString address = storePage.toString();
    if (storePage.isValid() && !storePage.isEmpty() && UiServices::urlOpener().canOpenUrl(storePage)) {
        Helper::shortenLink(
            address, this, [this, image](const QString &link) { continueShare(image, link); });
        return;
    }
    // An unusable store page is reported but does not stop the sharing, which goes on with the
    // address as it is.
    Helper::showErrorAlert(address + QStringLiteral(" doesn't seem to be a valid URL or is blank"));
    continueShare(image, address);
}

void TryTheseIdeasViewController::continueShare(const ResultImage &image, const QString &link)
{
    if (!promptStabilityData)
        return;
    // A resource is read on the spot, so an idea with a named picture needs no loading.
    if (!promptStabilityData->isDraft && image.imageName) {
        finishShare(resourceImage(*image.imageName), link);
        return;
    }
    const QUrl url(image.url.value_or(QString()), QUrl::StrictMode);
    if (!url.isValid() || url.isEmpty()) {
        // Called even though there is no picture, because finishShare is what turns the Share
        // button on again.
        finishShare(std::nullopt, link);
        return;
    }
    WebImageLoader::shared().load(
        url, this, [this, link](const WebImage &picture, const std::optional<QString> &error) {
            // An error and an empty picture are treated alike: both reach finishShare as no
            // picture.
            finishShare(
                error || picture.isNull() ? std::nullopt : std::optional<QImage>(picture.image()), link);
        });
}

void TryTheseIdeasViewController::finishShare(const std::optional<QImage> &picture, const QString &link)
{
    // Comes before the check, so the button recovers when no picture was found and nothing is
    // shared.
    shareButton->setEnabled(true);
    if (!picture || picture->isNull())
        return;
    // A copy of its own, since the recipe is attached to the image and the one passed in is const.
    QImage shared = *picture;
    // A project's picture carries what it was made with; an idea's seed is not known.
    if (promptStabilityData && promptStabilityData->isDraft && currentImageIndex >= 0
        && currentImageIndex < imageCount())
        PictureRecipeFile::attach(
            PictureRecipe::of(*promptStabilityData, promptStabilityData->resultImages.at(currentImageIndex)),
            shared);
    Helper::shareItems(true, Helper::ideaShareText(link), shared);
}

void TryTheseIdeasViewController::viewDidAppear(bool)
{
    // The view can appear more than once, for example after something shown over it closes, but
    // the sheet slides in just the first time.
    if (m_slidIn)
        return;
    m_slidIn = true;
    // The tint goes to half black. The sheet's fill is switched on when the slide has ended; until
    // then the content is transparent.
    slide(0.0, 0.5, [this] { setSheetBackground(true); });
}

void TryTheseIdeasViewController::slide(double toOffset, double toTintAlpha, std::function<void()> completion)
{
    // Two slides at once would both set the offset and the tint, so a running one is stopped
    // first.
    if (m_slideAnimation)
        m_slideAnimation->stop();
    // Starts from where the sheet is now, not from a fixed end, so closing it halfway through the
    // opening does not make it jump.
    const double fromOffset = m_sheetOffset;
    const double fromAlpha = m_tintAlpha;
    m_slideAnimation = ViewAnimation::animate(
        this, slideSeconds,
        [=, this](double progress) {
            // Straight interpolation between the ends: from 400 to 0, a progress of 0.25 gives 400
            // - 400 * 0.25 = 300. The easing curve has already shaped the progress.
            setSheetOffset(fromOffset + (toOffset - fromOffset) * progress);
            setTintAlpha(fromAlpha + (toTintAlpha - fromAlpha) * progress);
        },
        std::move(completion), QEasingCurve::OutCubic);
}

void TryTheseIdeasViewController::setSheetOffset(double offset)
{
    // Kept even when there is no scroll view yet, because slide starts from it and resizeEvent
    // applies it again.
    m_sheetOffset = offset;
    // Wider than a phone, the sheet keeps a readable width in the middle.
    const int sheetWidth = std::min(width(), int(AdaptiveColumns::readableWidth));
    // A positive offset moves the sheet down without changing its size, so its content is not laid
    // out anew at every step. In a window 1000 wide, a sheet of 600 starts at (1000 - 600) / 2 =
    // 200.
    if (promptDetailScrollView)
        promptDetailScrollView->setGeometry((width() - sheetWidth) / 2, sheetTopMargin + int(offset),
            sheetWidth, qMax(0, height() - sheetTopMargin));
}

void TryTheseIdeasViewController::setTintAlpha(double alpha)
{
    // Kept as given, since the stylesheet holds a rounded whole number: 0.5 becomes int(127.5) =
    // 127. The next slide starts from the exact value.
    m_tintAlpha = alpha;
    if (backgroundTintView)
        backgroundTintView->setStyleSheet(
            QStringLiteral("#backgroundTintView { background: rgba(0, 0, 0, %1); }").arg(int(alpha * 255)));
}

void TryTheseIdeasViewController::setSheetBackground(bool filled)
{
    m_sheetFilled = filled;
    // The fill is part of the content's stylesheet, so the colours are applied again for the flag
    // to show.
    applyColours();
}

void TryTheseIdeasViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    // A resize can come before viewDidLoad, when the tint view does not exist yet.
    if (!isViewLoaded())
        return;
    backgroundTintView->setGeometry(rect());
    // Same offset, new window size: this centres the sheet again and fits its height, also in the
    // middle of a slide.
    setSheetOffset(m_sheetOffset);
}

// Sizes the pager and everything that depends on its size. The order matters: the parameters and
// stars are arranged before the content is measured, and the mask and the close button use the
// final height.
void TryTheseIdeasViewController::viewDidLayoutSubviews()
{
    if (!isViewLoaded())
        return;
    // The large pager takes the object's aspect ratio.
    const int sheetWidth = promptDetailScrollView->viewport()->width();
    // A square is the fallback when there is no object or one of its sides is 0. Otherwise a sheet
    // 600 wide with an object of 1024 by 512 has a ratio of 2 and a pager 300 high.
    int pagerHeight = sheetWidth;
    if (promptStabilityData && promptStabilityData->height != 0) {
        const double ratio = double(promptStabilityData->width) / double(promptStabilityData->height);
        if (ratio != 0)
            pagerHeight = int(sheetWidth / ratio);
    }
    pagerHeight = qMax(1, pagerHeight);
    // Set here as well as after the fitting, because the measurement below has to include the
    // pager at a known height.
    fullImageContainerView->setFixedHeight(pagerHeight);
    const bool regular = AdaptiveColumns::isRegular(width());
    // A wider sheet holds the parameters on fewer lines, and the stars beside the other actions;
    // a phone's is too narrow for all the actions on one line.
    arrangeParameters(regular ? regularParameterColumns : compactParameterColumns);
    arrangeStars(regular);
    if (regular) {
        // Wider than a phone the picture is fitted whole into its area, so the area can give way
        // to the details below rather than push them out of a window that has room for both. A
        // window too short even so scrolls, over a picture that stays large enough to see.
        QLayout *column = m_sheetContent->layout();
        // Brings the layout up to date with the new pager height and the rearranged rows; without
        // it the size asked for next could be an old one.
        column->activate();
        const int content = column->hasHeightForWidth() ? column->totalHeightForWidth(sheetWidth)
                                                        : column->totalSizeHint().height();
        // What is left for the pager once everything else has its height. With 700 visible, a
        // content of 1000 and a pager of 600, the rest takes 400 and the room is 300.
        const int room = promptDetailScrollView->height() - (content - pagerHeight);
        // A room of 300 is used as it is; a room of 100 is raised to 200 and the sheet scrolls. A
        // pager that wanted just 150 keeps 150: the inner min stops the lower bound from passing
        // the upper one, which clamp does not allow.
        pagerHeight = std::clamp(room, std::min(minimumFittedPagerHeight, pagerHeight), pagerHeight);
        fullImageContainerView->setFixedHeight(pagerHeight);
    }
    const QRect bounds(0, 0, sheetWidth, pagerHeight);
    QRegion mask(bounds);
    const int r = sheetCornerRadius;
    // Round the top-left and top-right corners only.
    mask -= QRegion(0, 0, r, r);
    mask -= QRegion(bounds.width() - r, 0, r, r);
    // With a radius of 20, a square of 20 has been cut from the corner; a circle 40 across laid
    // into the same corner puts back all but the part outside its curve.
    mask += QRegion(0, 0, 2 * r, 2 * r, QRegion::Ellipse);
    mask += QRegion(bounds.width() - 2 * r, 0, 2 * r, 2 * r, QRegion::Ellipse);
    fullImageContainerView->setMask(mask);
    // Follows the sheet's width, 10 in from the top and the right: in a sheet 600 wide the button
    // of 36 starts at 554. It is raised because the pager covers the same area.
    closeButton->move(bounds.width() - closeButton->width() - 10, 10);
    closeButton->raise();
    deleteImageButton->setVisible(promptStabilityData && promptStabilityData->isDraft);
    showStars();
}

void TryTheseIdeasViewController::traitCollectionDidChange()
{
    // The picture tiles' fills and borders are drawn from the theme when the cells are set up.
    if (isViewLoaded())
        reloadCollections();
}

// Styles every part from the theme. It runs on loading and again whenever the sheet's fill is
// switched, so it must be able to run repeatedly over its own result.
void TryTheseIdeasViewController::applyColours()
{
    using T = ResultScreenTheme;
    using Glyph = ResultScreenIcons::Glyph;
    // Gives back a function that draws the glyph in whatever colour it is handed, so ThemeRoles
    // supplies the colour of the role and no fixed colour is stored here.
    const auto glyph = [](Glyph which, int side) {
        return [which, side](const QColor &colour) { return ResultScreenIcons::icon(which, colour, side); };
    };

    // The @ names are left in the text for ThemeRoles to replace. The rounded top matches the mask
    // cut into the pager, as both use sheetCornerRadius.
    ThemeRoles::setStyleSheet(m_sheetContent,
        QStringLiteral(
            "#sheetContent { background: %1; border-top-left-radius: %2px; border-top-right-radius: %2px; }")
            .arg(m_sheetFilled ? QStringLiteral("@appBackground") : QStringLiteral("transparent"))
            .arg(sheetCornerRadius));

    T::styleLabel(promtTextLabel, AppColor::appTextPlaceholder, T::font(StandardSize::h3));
    for (QLabel *caption : {aiEngineTitleLabel, cfgScaleTitleLabel, dimensionTitleLabel, seedTitleLabel,
             stepsTitleLabel, samplerTitleLabel})
        T::styleLabel(caption, AppColor::appTextPlaceholder, T::font(StandardSize::h5));
    for (QLabel *value :
        {aiEngineLabel, cfgScaleLabel, dimensionsLabel, seedValueLabel, stepsValueLabel, samplerValueLabel})
        T::styleLabel(value, AppColor::appTextLightGray, T::font(StandardSize::h4, true));
    // The value labels were made as children of the parameters box, so the box is reached through
    // one of them.
    if (QWidget *parameters = aiEngineLabel->parentWidget())
        ThemeRoles::setStyleSheet(parameters,
            QStringLiteral("#parametersView { background: @appGrayBackground; border-radius: 14px; }"));

    const QString title = QStringLiteral("@appTextTitleColor");
    const QString border = QStringLiteral("@startImageBorderColor");
    // Dark text needs a light fill: the frosted grey of the dark theme is too dark for it.
    T::stylePillButton(copyPromptButton, title, border, QStringLiteral("@appGrayBackground/70"), buttonHeight,
        QStringLiteral("@startImageBGColor/70"));
    T::stylePillButton(copiedPromptButton, title, border, QStringLiteral("@appGrayBackground"), buttonHeight,
        QStringLiteral("@startImageBGColor"));
    ThemeRoles::setIcon(copyPromptButton, {AppColor::appTextTitleColor}, glyph(Glyph::copy, 18));
    ThemeRoles::setIcon(copiedPromptButton, {AppColor::appTextTitleColor}, glyph(Glyph::check, 18));
    T::stylePillButton(shareButton, title, border, QStringLiteral("transparent"), buttonHeight);
    ThemeRoles::setIcon(shareButton, {AppColor::appTextTitleColor}, glyph(Glyph::share, 18));
    T::stylePillButton(
        deleteImageButton, QStringLiteral("@appRed"), border, QStringLiteral("transparent"), buttonHeight);
    ThemeRoles::setIcon(deleteImageButton, {AppColor::appRed}, glyph(Glyph::trash, 20));
    for (QPushButton *star : {starProjectButton, starPictureButton})
        T::stylePillButton(star, title, border, QStringLiteral("transparent"), buttonHeight);
    for (QPushButton *button :
        {copyPromptButton, copiedPromptButton, shareButton, starProjectButton, starPictureButton})
        button->setFont(T::font(StandardSize::h4, true));

    // White on the theme's blue: solid in the light theme, where half of it over the light sheet
    // would be too pale for white text; half over the dark sheet in the dark theme.
    const QString usePrompt = QStringLiteral(
        "#usePromptContainerView { background: %1; border: 1px solid @appBlueColor; border-radius: %2px; }");
    // The radius is half the button's height: (44 + 6) / 2 = 25, which rounds the ends fully. The
    // border and fill belong to the container, and the button inside is left transparent.
    ThemeRoles::setStyleSheet(usePromptContainerView,
        usePrompt.arg(QStringLiteral("@appBlueColor")).arg((buttonHeight + 6) / 2),
        usePrompt.arg(QStringLiteral("@appBlueColor/50")).arg((buttonHeight + 6) / 2));
    usePromptButton->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: transparent; border: none; }"));
    usePromptButton->setFont(T::font(StandardSize::h3, true));

    // White on translucent black in either theme, because the button lies on a picture and not on
    // a themed ground. Its radius of 18 is half of its fixed 36, which makes it a circle.
    closeButton->setIcon(ResultScreenIcons::icon(Glyph::close, Qt::white, 20));
    closeButton->setStyleSheet(
        QStringLiteral("QToolButton { background: rgba(0, 0, 0, 110); border: none; border-radius: 18px; }"));
}
