#include "screens/library/WelcomeScreenVC.h"

#include "platform/Diagnostics.h"
#include "platform/sdk/OutsideSdks.h"
#include "platform/sdk/PushNotificationSdk.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "screens/library/WelcomeScreenCVCell.h"
#include "shell/widgets/CustomPageControl.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"

#include <QPushButton>
#include <cmath>

WelcomeScreenVC::WelcomeScreenVC(QWidget *keeper)
    : ViewController(keeper)
{
    setObjectName(QStringLiteral("WelcomeScreenVC"));
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    // The tour has its own look whatever the theme.
    setOverrideUserInterfaceStyle(UserInterfaceStyle::Light);
}

void WelcomeScreenVC::viewDidLoad()
{
    auto *layout = new CollectionViewFlowLayout;
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    collectionView = new CollectionView(layout, this);
    collectionView->setAccessibleName(tr("Welcome"));
    collectionView->setObjectName(QStringLiteral("collectionView"));
    collectionView->setDataSource(this);
    collectionView->setDelegate(this);
    collectionView->registerCell<WelcomeScreenCVCell>(WelcomeScreenCVCell::identifier);
    collectionView->setPagingEnabled(true);
    collectionView->setShowsScrollIndicators(false);
    collectionView->setGeometry(rect());

    pageController = new CustomPageControl(this);
    pageController->setObjectName(QStringLiteral("pageController"));
    pageController->setNumberOfPages(numberOfPages);
    pageController->setCurrentPage(0);
    pageController->setAttribute(Qt::WA_TransparentForMouseEvents);
    pageController->updateDots();

    collectionView->reloadData();
    placePageControl();
}

int WelcomeScreenVC::numberOfItemsInSection(CollectionView *, int)
{
    return numberOfPages;
}

CollectionViewCell *WelcomeScreenVC::cellForItemAt(CollectionView *view, const IndexPath &indexPath)
{
    auto *cell = view->dequeueReusableCell<WelcomeScreenCVCell>(WelcomeScreenCVCell::identifier, indexPath);
    if (m_onScreen)
        cell->prepareVideo();
    connect(cell->continueBtn, &QPushButton::clicked, this, &WelcomeScreenVC::continueButtonAction,
        Qt::UniqueConnection);
    return cell;
}

std::optional<QSizeF> WelcomeScreenVC::sizeForItemAt(
    CollectionView *view, CollectionViewFlowLayout *, const IndexPath &)
{
    return QSizeF(view->size());
}

std::optional<double> WelcomeScreenVC::minimumLineSpacingForSectionAt(
    CollectionView *, CollectionViewFlowLayout *, int)
{
    return 0.0;
}

void WelcomeScreenVC::scrollViewDidEndDecelerating(ScrollView *scrollView)
{
    const int pageWidth = scrollView->width();
    if (pageWidth <= 0)
        return;
    pageController->setCurrentPage(int(std::lround(scrollView->contentOffset().x() / pageWidth)));
}

void WelcomeScreenVC::continueButtonAction()
{
    qCDebug(lcDiagnostics) << "last cell";
    if (Helper::boolForKey(PreferenceKeys::appTourCompleted)) {
        dismiss(true);
        return;
    }
    Helper::setValue(true, PreferenceKeys::appTourCompleted);
    // Closing first puts the permission question over the screen below, not over this one,
    // which is on its way out.
    dismiss(true);
    OutsideSdks::push().promptForPushNotifications([](bool accepted) {
        qCDebug(lcDiagnostics).nospace() << "User accepted notifications: " << accepted;
    });
}

void WelcomeScreenVC::viewDidAppear(bool)
{
    if (m_onScreen)
        return;
    m_onScreen = true;
    for (CollectionViewCell *cell : collectionView->visibleCells()) {
        if (auto *page = qobject_cast<WelcomeScreenCVCell *>(cell))
            page->prepareVideo();
    }
    // The tour has one thing to do: Enter does it, without a Tab first.
    if (auto *page = qobject_cast<WelcomeScreenCVCell *>(
            collectionView->cellForItem(IndexPath::forItem(pageController->currentPage()))))
        page->continueBtn->setFocus(Qt::OtherFocusReason);
}

void WelcomeScreenVC::viewWillDisappear(bool)
{
    // Tearing down a player that is still playing can corrupt the media framework's memory; a
    // stopped one winds down by the time the tour is released.
    for (CollectionViewCell *cell : collectionView->visibleCells()) {
        if (auto *page = qobject_cast<WelcomeScreenCVCell *>(cell))
            page->stopVideo();
    }
}

void WelcomeScreenVC::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    if (!isViewLoaded())
        return;
    // The collection lays its page out again at the new size; the page keeps its video.
    collectionView->setGeometry(rect());
    placePageControl();
}

void WelcomeScreenVC::placePageControl()
{
    const QSize hint = pageController->sizeHint();
    // Between the page's text and its button.
    pageController->setGeometry(
        (width() - hint.width()) / 2, height() - 40 - 54 - 30, hint.width(), hint.height());
    pageController->raise();
}
