#include "platform/MainQueue.h"
#include "platform/ManualMainQueue.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "screens/library/SavedPreviewViewController.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class tst_SavedPreview : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<ManualMainQueue> m_queue;
    std::unique_ptr<Window> m_window;
    QPointer<ViewController> m_root;

    QPointer<SavedPreviewViewController> presentHint(const QString &resource)
    {
        auto *hint = AppStoryboard(AppStoryboard::main).instantiate<SavedPreviewViewController>();
        hint->animationResource = resource;
        m_root->present(hint, true);
        return hint;
    }

private slots:
    void init()
    {
        m_queue = std::make_shared<ManualMainQueue>();
        MainQueue::setShared(m_queue);
        ViewAnimation::setAnimationsEnabled(false);
        m_window = std::make_unique<Window>();
        m_root = new ViewController;
        m_window->setRootViewController(m_root);
        m_window->makeKeyAndVisible();
    }

    void cleanup()
    {
        m_window.reset();
        MainQueue::setShared(nullptr);
    }

    void closesItselfFiveSecondsAfterLoading()
    {
        const auto hint = presentHint(SavedPreviewViewController::defaultAnimationResource());
        QVERIFY(hint->isShowingAnimation());
        QVERIFY(hint->gifImageView->movie());

        m_queue->advance(4.9);
        QCOMPARE(m_root->presentedViewController(), hint.data());
        m_queue->advance(0.1);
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
        m_queue->advance(6.0);
        QCOMPARE(m_root->presentedViewController(), next);
    }

    void missingAnimationShowsNothingAndStaysOpen()
    {
        const auto hint = presentHint(QStringLiteral(":/images/results/no-such-animation.gif"));
        QVERIFY(!hint->isShowingAnimation());
        QVERIFY(!hint->gifImageView->movie());
        QCOMPARE(m_queue->pendingCount(), 0);
        m_queue->advance(10.0);
        QCOMPARE(m_root->presentedViewController(), hint.data());
    }
};

QTEST_MAIN(tst_SavedPreview)
#include "tst_SavedPreview.moc"
