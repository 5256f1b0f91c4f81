#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/ViewController.h"
#include "shell/widgets/AppStoryboard.h"

class CustomPageControl;

// The welcome tour, shown full screen over the create screen until the user has finished it
// once. Finishing it asks for permission to send notifications.
class WelcomeScreenVC : public ViewController,
                        public CollectionViewDataSource,
                        public CollectionViewDelegateFlowLayout
{
    Q_OBJECT

public:
    static constexpr int numberOfPages = 1;

    explicit WelcomeScreenVC(QWidget *keeper = nullptr);

    CustomPageControl *pageController = nullptr;
    CollectionView *collectionView = nullptr;

    // CollectionViewDataSource
    int numberOfItemsInSection(CollectionView *view, int section) override;
    CollectionViewCell *cellForItemAt(CollectionView *view, const IndexPath &indexPath) override;
    // CollectionViewDelegateFlowLayout
    std::optional<QSizeF> sizeForItemAt(
        CollectionView *view, CollectionViewFlowLayout *layout, const IndexPath &indexPath) override;
    std::optional<double> minimumLineSpacingForSectionAt(
        CollectionView *view, CollectionViewFlowLayout *layout, int section) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;

public Q_SLOTS:
    // The page's button: marks the tour completed (asking once for notification permission)
    // and closes the tour.
    void continueButtonAction();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placePageControl();

    // The video starts once the tour is on screen: the frame that shows it does not wait for
    // the media framework.
    bool m_onScreen = false;
};

BRISMA_STORYBOARD_SCREEN(main, WelcomeScreenVC)
