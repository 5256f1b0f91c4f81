// A generation always ends in exactly one of three ways, a result, an error alert or a cancel,
// whatever the user presses or closes while it runs; the loader never outlives it.

#include "core/api/APIManager.h"
#include "core/viewmodel/GenerationRun.h"
#include "platform/DeploymentConfig.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScriptedAlertPresenter.h"
#include "platform/ui/Window.h"
#include "screens/library/ImageStripView.h"
#include "screens/library/SaveShareMediaViewController.h"
#include "shell/widgets/AppStoryboard.h"
#include "shell/widgets/CustomLoader.h"
#include "shell/widgets/CustomPageControl.h"
#include "store/DBManager.h"
#include "store/Helper.h"
#include "support/FixedReachability.h"
#include "support/ResultScreen.h"
#include "support/ScreenFixture.h"
#include "support/ScriptedHttpServer.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

class tst_GenerationEnding : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScreenFixture> m_fixture;
    std::unique_ptr<ScriptedHttpServer> m_server;
    QPointer<ViewController> m_root;
    int m_interval = 0;

    static CutOutModel shownResult()
    {
        CutOutModel result;
        result.success = true;
        StabilityImages image;
        image.url = QStringLiteral("http://127.0.0.1:9/shown.png");
        result.images = QList<StabilityImages> {image, image};
        return result;
    }

    QPointer<SaveShareMediaViewController> openResult()
    {
        auto *screen = makeResultScreen(shownResult(), QStringLiteral("a lighthouse on a cliff at night"), 2);
        presentResultScreen(m_root, screen, true);
        m_fixture->queue().runDue();
        return screen;
    }

    // Create again against a backend that takes its time: the loader follows the generation.
    void createAgainAndWaitForTheLoader(SaveShareMediaViewController *screen)
    {
        m_server->enqueue(QStringLiteral("/generate/v2/prompt"),
            ScriptedReply::json(R"({"success":true,"images":[]})").heldUntilReleased());
        m_server->setFallbackReply(ScriptedReply::json(
            R"({"success":true,"state":"running","progress":0.1,"pictures":2,"picture":1,"secondsLeft":36})"));
        QTest::mouseClick(screen->reCreateTitleBtn, Qt::LeftButton);
        QTRY_VERIFY((m_fixture->queue().runDue(), CustomLoader::shared().isShowing()));
        QVERIFY(CustomLoader::shared().cancelButton()->isVisible());
    }

    int cancelsReceived() const
    {
        int count = 0;
        for (const ReceivedRequest &request : m_server->received())
            count += request.path.startsWith(QLatin1String("/generate/v2/cancel/")) ? 1 : 0;
        return count;
    }

    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : m_fixture->window(), key, modifiers);
    }

private slots:
    void initTestCase()
    {
        APIManager::shared().setReachability(std::make_shared<FixedReachability>(true));
        m_interval = GenerationRun::progressInterval();
        GenerationRun::setProgressInterval(20);
    }

    void cleanupTestCase() { GenerationRun::setProgressInterval(m_interval); }

    void init()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        m_fixture->configure(
            [this](DeploymentConfig &config) { config.backendBaseUrl = m_server->baseUrl(); });
        QVERIFY(m_fixture->openProjectStore());
        Helper::shared().imageCreationCountPerAppSession = 1;
        m_root = m_fixture->show(new ViewController);
    }

    void cleanup()
    {
        m_server->releaseHeldReplies();
        CustomLoader::shared().hideLoader();
        m_fixture.reset();
        m_server.reset();
    }

    // Escape while the loader is up does what Cancel does: the result screen stays, the backend
    // is told, the loader goes, nothing is alerted.
    void escapeOnTheLoaderCancels()
    {
        const auto screen = openResult();
        createAgainAndWaitForTheLoader(screen);

        pressKey(Qt::Key_Escape);
        QTRY_VERIFY((m_fixture->queue().runDue(), !CustomLoader::shared().isShowing()));
        QVERIFY(screen);
        QVERIFY(m_root->presentedViewController());
        QTRY_COMPARE(cancelsReceived(), 1);
        m_server->releaseHeldReplies();
        m_fixture->queue().advance(3.0);
        QCOMPARE(screen->resultImagesCollectionView->count(), 2);
        QCOMPARE(m_fixture->alerts().presented().size(), 0);
    }

    // The keys of the screens below never reach them while the loader is up: Tab stays on the
    // loader's Cancel, and the result's own keys (the arrows) do nothing.
    void keysStayOnTheLoader()
    {
        const auto screen = openResult();
        createAgainAndWaitForTheLoader(screen);
        QPushButton *cancel = CustomLoader::shared().cancelButton();
        for (int press = 0; press < 3; ++press) {
            pressKey(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), cancel);
        }
        pressKey(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), cancel);
        const int page = screen->resultImagesPageControl->currentPage();
        pressKey(Qt::Key_Right);
        QCOMPARE(screen->resultImagesPageControl->currentPage(), page);
        QVERIFY(CustomLoader::shared().isShowing());
    }

    // A screen that goes while its generation runs takes the loader with it and the backend
    // hears a cancel: nothing is left waiting for an outcome nobody will report.
    void aScreenThatClosesEndsItsGeneration()
    {
        const auto screen = openResult();
        createAgainAndWaitForTheLoader(screen);

        screen->dismissViewAction();
        m_fixture->queue().advance(1.0);
        QTRY_VERIFY(!screen);
        QTRY_VERIFY(!CustomLoader::shared().isShowing());
        QTRY_COMPARE(cancelsReceived(), 1);
        QCOMPARE(m_fixture->alerts().presented().size(), 0);
    }
};

QTEST_MAIN(tst_GenerationEnding)
#include "tst_GenerationEnding.moc"
