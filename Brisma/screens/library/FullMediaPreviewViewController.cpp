/*
 * Shows the pictures of one result in two linked strips, a large pager and a row of thumbnails,
 * both filled from the same view model through callbacks. A tapped thumbnail or an arrow key goes
 * through didSelectThumbnail, which moves the pager; a pager that comes to rest by itself goes
 * through pagerSettled, which moves the mark in the thumbnails. Both paths meet in
 * currentSelectedMedia, and the thumbnails must be reloaded after it changes, since the border is
 * drawn from it. m_openedAtSelection keeps the pager's first, unplaced page from overwriting the
 * picture asked for.
 */
#include "screens/library/FullMediaPreviewViewController.h"

#include "platform/ui/AdaptiveColumns.h"
#include "screens/library/ImageStripView.h"
#include "screens/library/PictureZoom.h"
#include "screens/library/ResultImageTile.h"
#include "screens/library/ResultScreenIcons.h"
#include "screens/library/ResultScreenTheme.h"
#include "shell/theme/ThemeRoles.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

FullMediaPreviewViewController::FullMediaPreviewViewController(QWidget *keeper)
    : ViewController(keeper)
{
    setObjectName(QStringLiteral("FullMediaPreviewViewController"));
    setModalPresentationStyle(ModalPresentationStyle::OverCurrentContext);
}

void FullMediaPreviewViewController::viewDidLoad()
{
    fullMediaPreviewVM.delegate = this;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 24);
    layout->setSpacing(16);

    backButton = new QToolButton(this);
    backButton->setObjectName(QStringLiteral("backButton"));
    backButton->setAccessibleName(tr("Back"));
    backButton->setFixedSize(44, 44);
    backButton->setIconSize(QSize(24, 24));
    backButton->setCursor(Qt::PointingHandCursor);
    connect(backButton, &QToolButton::clicked, this, &FullMediaPreviewViewController::backButtonAction);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(8, 0, 8, 0);
    top->addWidget(backButton);
    top->addStretch(1);
    layout->addLayout(top);

    previewFullImageCollectionView = new ImageStripView(ImageStripView::Mode::Paging, this);
    previewFullImageCollectionView->setObjectName(QStringLiteral("previewFullImageCollectionView"));
    // The strips ask for the count and for each tile's content again on every reloadData, so these
    // callbacks must be set before the first reload at the end of this method.
    previewFullImageCollectionView->numberOfItems = [this] { return numberOfImages(); };
    previewFullImageCollectionView->configureTile = [this](ResultImageTile *tile, int index) {
        const StabilityImages image = fullMediaPreviewVM.resultImage(index);
        tile->setContentMode(ResultImageTile::ContentMode::AspectFit);
        // A picture without a url gives its tile an empty QUrl.
        tile->setImageUrl(QUrl(image.url.value_or(QString())));
    };
    layout->addWidget(previewFullImageCollectionView, 1);
    // The zoom works on the pager, and keyPressEvent offers it each key before paging.
    m_zoom = new PictureZoom(previewFullImageCollectionView);

    resultImagesCollectionView = new ImageStripView(ImageStripView::Mode::Strip, this);
    resultImagesCollectionView->setObjectName(QStringLiteral("resultImagesCollectionView"));
    resultImagesCollectionView->spacing = 10;
    resultImagesCollectionView->itemSize = [](const QSize &bounds) {
        // The 70 taken off in thumbnailSide is two edges of 20 and three gaps of 10, so four
        // thumbnails fill a narrow strip: a width of 390 gives (390 - 70) / 4 = 80.
        const int side = int(thumbnailSide(bounds.width()));
        return QSize(side, side);
    };
    resultImagesCollectionView->insets = [this](const QSize &bounds, int count) {
        constexpr int edge = 20;
        // Under a picture shown in the middle of a wide window the row sits in the middle too.
        if (!AdaptiveColumns::isRegular(bounds.width()))
            return QMargins(edge, 0, edge, 0);
        const int side = int(thumbnailSide(bounds.width()));
        // With three pictures in a regular width of 1000 the side is 132, the row 3 * 132 + 2 * 10
        // = 416 and the room on each side 292. Ten pictures make a row of 1410, wider than the
        // strip, so the room falls back to the edge of 20 and the row scrolls.
        const int row = count * side + std::max(0, count - 1) * resultImagesCollectionView->spacing;
        const int room = std::max(edge, (bounds.width() - row) / 2);
        return QMargins(room, 0, room, 0);
    };
    resultImagesCollectionView->numberOfItems = [this] { return numberOfImages(); };
    resultImagesCollectionView->configureTile = [this](ResultImageTile *tile, int index) {
        const int count = numberOfImages();
        // The test on count keeps the remainder from dividing by zero.
        const StabilityImages image = fullMediaPreviewVM.resultImage(count > 0 ? index % count : index);
        tile->setContentMode(ResultImageTile::ContentMode::AspectFill);
        tile->setCornerRadius(8);
        tile->setImageUrl(QUrl(image.url.value_or(QString())));
        if (index == fullMediaPreviewVM.currentSelectedMedia)
            tile->setBorder(ResultScreenTheme::colour(this, AppColor::appBlueColor), 1.0);
        else
            tile->setBorder(Qt::transparent, 0.0);
    };
    connect(resultImagesCollectionView, &ImageStripView::itemTapped, this,
        &FullMediaPreviewViewController::didSelectThumbnail);
    connect(previewFullImageCollectionView, &ImageStripView::didEndDecelerating, this,
        &FullMediaPreviewViewController::pagerSettled);
    layout->addWidget(resultImagesCollectionView);

    applyColours();
    previewFullImageCollectionView->reloadData();
    resultImagesCollectionView->reloadData();
}

// A result that has not been set and one without a list of images both count as no pictures.
int FullMediaPreviewViewController::numberOfImages() const
{
    const auto &result = fullMediaPreviewVM.stabilityResponseModel;
    return result && result->images ? int(result->images->size()) : 0;
}

// The one place that moves both strips to a picture. The index is not checked here, so callers
// pass one that is in range. Scrolling the pager without animation emits no didEndDecelerating, so
// this does not come back through pagerSettled.
void FullMediaPreviewViewController::didSelectThumbnail(int index)
{
    m_openedAtSelection = true;
    previewFullImageCollectionView->scrollToItem(index, false);
    fullMediaPreviewVM.currentSelectedMedia = index;
    // Comes after the new selection is stored, because configureTile compares each index with it
    // to move the border.
    resultImagesCollectionView->reloadData();
    resultImagesCollectionView->scrollToItem(index, false);
}

void FullMediaPreviewViewController::pagerSettled()
{
    // Before the pager has been turned to where the viewer opened, its page means nothing yet.
    if (!m_openedAtSelection)
        return;
    // There is no page while the pager has no width, and resting on the page already selected
    // needs no reload.
    const std::optional<int> page = previewFullImageCollectionView->pageAtOffset();
    if (!page || *page == fullMediaPreviewVM.currentSelectedMedia)
        return;
    fullMediaPreviewVM.currentSelectedMedia = *page;
    resultImagesCollectionView->reloadData();
    resultImagesCollectionView->scrollToItem(*page, true);
}

void FullMediaPreviewViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    if (m_openedAtSelection)
        return;
    // Once in place and laid out, the pager turns to the picture the viewer was opened at.
    QTimer::singleShot(0, this, [this] {
        if (m_openedAtSelection)
            return; // the user chose a picture first
        // The count is tested first because std::clamp needs its lower bound not to exceed the
        // upper one. A stored selection of 5 among three pictures opens the last, index 2.
        const int count = numberOfImages();
        if (count > 0)
            didSelectThumbnail(std::clamp(fullMediaPreviewVM.currentSelectedMedia, 0, count - 1));
    });
}

void FullMediaPreviewViewController::keyPressEvent(QKeyEvent *event)
{
    if (m_zoom && m_zoom->handleKey(event))
        return;
    // Left and Right page only without modifiers; other keys go on to the base class.
    const int step = event->key() == Qt::Key_Right ? 1 : (event->key() == Qt::Key_Left ? -1 : 0);
    if (step == 0 || event->modifiers() != Qt::NoModifier) {
        ViewController::keyPressEvent(event);
        return;
    }
    // Steps from the page on show and falls back on the stored selection when the pager has no
    // width. Paging does not wrap: Right on the last of three pictures gives 3, which is out of
    // range, and nothing moves.
    const int page
        = previewFullImageCollectionView->pageAtOffset().value_or(fullMediaPreviewVM.currentSelectedMedia)
        + step;
    if (page >= 0 && page < numberOfImages())
        didSelectThumbnail(page);
}

void FullMediaPreviewViewController::backButtonAction()
{
    // A second click while the viewer is already closing must not start another dismissal.
    if (!isBeingDismissed())
        dismiss(true);
}

void FullMediaPreviewViewController::traitCollectionDidChange()
{
    // The strips do not exist before viewDidLoad.
    if (!isViewLoaded())
        return;
    // The thumbnail border is handed over as a finished colour, so the tiles have to be configured
    // again to pick up the new one.
    resultImagesCollectionView->reloadData();
    update();
}

void FullMediaPreviewViewController::applyColours()
{
    ThemeRoles::setIcon(backButton, {AppColor::appTextTitleColor},
        [](const QColor &colour) { return ResultScreenIcons::icon(ResultScreenIcons::Glyph::back, colour); });
    backButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
}

void FullMediaPreviewViewController::resizeEvent(QResizeEvent *event)
{
    // A resize can come before viewDidLoad has made the strip, hence the null test below. The
    // layout has no side margins, so width() is also the strip's width. Very narrow windows give a
    // negative side (a width of 60 gives -2.5), which is raised to 1.
    ViewController::resizeEvent(event);
    // The strip is as tall as its thumbnails.
    if (resultImagesCollectionView)
        resultImagesCollectionView->setFixedHeight(qMax(1, int(thumbnailSide(width()))));
}

void FullMediaPreviewViewController::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), ResultScreenTheme::colour(this, AppColor::appBackground));
}
