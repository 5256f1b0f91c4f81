/*
 * Checks how the saved hint closes: by its own timer after 5 seconds, by its button, or not at all
 * when its animation is missing. Each case presents the hint over a plain root controller and
 * moves the fixture's manual queue, so no real time passes. Several cases open something else as
 * well, since a late timer must close the hint and nothing more.
 */
#include "platform/MainQueue.h"
#include "platform/ManualMainQueue.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "screens/library/SavedPreviewViewController.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class tst_SavedPreview : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_fixture;
    QPointer<ViewController> m_root;

    QPointer<SavedPreviewViewController> presentHint(const QString &resource)
    {
        auto *hint = AppStoryboard(AppStoryboard::main).instantiate<SavedPreviewViewController>();
        // Set before the hint is presented, because the animation is loaded, and its timer
        // started, on the way to the screen.
        hint->animationResource = resource;
        m_root->present(hint, true);
        return hint;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<ScreenFixture>();
        m_root = m_fixture->show(new ViewController);
    }

    void cleanup() { m_fixture.reset(); }

    void closesItselfFiveSecondsAfterLoading()
    {
        const auto hint = presentHint(SavedPreviewViewController::defaultAnimationResource());
        QVERIFY(hint->isShowingAnimation());
        QVERIFY(hint->gifImageView->movie());

        // Stops just short of the 5 seconds; the next step of 0.1 completes them.
        m_fixture->queue().advance(4.9);
        QCOMPARE(m_root->presentedViewController(), hint.data());
        m_fixture->queue().advance(0.1);
        QVERIFY(!m_root->presentedViewController());
    }

    void closeButtonClosesEarlyAndTheTimerThenDoesNothing()
    {
        const auto hint = presentHint(SavedPreviewViewController::defaultAnimationResource());
        QTest::mouseClick(hint->closeBtn, Qt::LeftButton);
        QVERIFY(!m_root->presentedViewController());

        // Whatever the user opens next must not be closed by the hint's timer.
        auto *next = new ViewController;
        m_root->present(next, false);
        // Six seconds take the clock past the time at which the closed hint's timer was due.
        m_fixture->queue().advance(6.0);
        QCOMPARE(m_root->presentedViewController(), next);
    }

    void theTimerClosesTheHintOnlyAndNotWhatCameOverIt()
    {
        const auto hint = presentHint(SavedPreviewViewController::defaultAnimationResource());
        QPointer<ViewController> card = new ViewController;
        hint->present(card, false);

        // The timer falls due while a card lies over the hint. Both then have to be in place: the
        // card on the hint and the hint on the root.
        m_fixture->queue().advance(6.0);
        QVERIFY(card);
        QCOMPARE(hint->presentedViewController(), card.data());
        QCOMPARE(m_root->presentedViewController(), hint.data());

        // Once the card is gone the hint still closes as its user asks.
        card->dismiss(false);
        QTest::mouseClick(hint->closeBtn, Qt::LeftButton);
        QVERIFY(!m_root->presentedViewController());
    }

    void missingAnimationShowsNothingAndStaysOpen()
    {
        const auto hint = presentHint(QStringLiteral(":/images/results/no-such-animation.gif"));
        QVERIFY(!hint->isShowingAnimation());
        QVERIFY(!hint->gifImageView->movie());
        // Without an animation no timer is queued at all, which is why even 10 seconds later the
        // hint is still open.
        QCOMPARE(m_fixture->queue().pendingCount(), 0);
        m_fixture->queue().advance(10.0);
        QCOMPARE(m_root->presentedViewController(), hint.data());
    }
};

QTEST_MAIN(tst_SavedPreview)
#include "tst_SavedPreview.moc"
