#include "core/api/APIManager.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "screens/create/CreateStyleViewController.h"
#include "screens/create/CreateWithImagesView.h"
#include "screens/library/ImageStripView.h"
#include "screens/library/SaveShareMediaViewController.h"
#include "shell/app/DesktopNotifier.h"
#include "shell/app/ResultNotice.h"
#include "store/Helper.h"
#include "store/PreferenceKeys.h"
#include "support/FakeNotifications.h"
#include "support/FixedReachability.h"
#include "support/PrivateSessionBus.h"
#include "support/ResultScreen.h"
#include "support/ScreenFixture.h"
#include "support/ScriptedHttpServer.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

namespace {

const QByteArray newResult = R"({"success":true,"images":[{"url":"http://127.0.0.1:9/b.png","seed":8},)"
                             R"({"url":"http://127.0.0.1:9/c.png","seed":9}]})";
const QByteArray failed = R"({"success":false,"error":"The engine x is not set up on this server."})";

// The result shown first: one picture.
CutOutModel firstResult()
{
    StabilityImages picture;
    picture.url = QStringLiteral("http://127.0.0.1:9/a.png");
    CutOutModel result;
    result.success = true;
    result.images = QList<StabilityImages> {picture};
    return result;
}

// How the result screen came by a new result.
enum class Remade { again, fromTheEditScreen };

} // namespace

Q_DECLARE_METATYPE(Remade)

// A result that takes the place of the one a result screen shows (Create again, or Recreate on the
// edit screen opened from it) is announced to the desktop like a result on a screen of its own,
// while the window is in the background; a click on it asks for the window.
class tst_ResultNotice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!PrivateSessionBus::isInstalled())
            QSKIP("dbus-daemon is not installed");
        const QString failure = m_bus.start();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        APIManager::shared().setReachability(std::make_shared<FixedReachability>(true));
    }
    void init()
    {
        m_server = std::make_unique<ScriptedHttpServer>();
        m_fixture = std::make_unique<ScreenFixture>();
        QVERIFY(m_fixture->isValid());
        m_fixture->configure(
            [this](DeploymentConfig &config) { config.backendBaseUrl = m_server->baseUrl(); });
        QVERIFY(m_fixture->openProjectStore());
        Helper::setValue(true, PreferenceKeys::appTourCompleted);
        // The hint that points at My projects has been seen: nothing goes up over the result.
        Helper::setValue(true, PreferenceKeys::showSavedPreview);
        Helper::shared().imageCreationCountPerAppSession = 0;
        m_notifications = std::make_unique<FakeNotifications>();
        QVERIFY(m_notifications->registerOnSessionBus());
    }
    void cleanup()
    {
        m_elsewhere.reset();
        m_fixture.reset();
        m_server.reset();
        m_notifications.reset();
    }

    void aResultMadeInPlaceIsAnnouncedFromTheBackground_data();
    void aResultMadeInPlaceIsAnnouncedFromTheBackground();

private:
    // As the create screen opens it: inside a navigation container with its bar hidden.
    SaveShareMediaViewController *openResult(ViewController *root)
    {
        auto *screen = makeResultScreen(firstResult(), QStringLiteral("a red fox in the snow"), 1);
        presentResultScreen(root, screen, false);
        m_fixture->runMainQueue();
        return screen;
    }

    int generationRequests() const
    {
        const QList<ReceivedRequest> received = m_server->received();
        return int(std::count_if(received.cbegin(), received.cend(), [](const ReceivedRequest &request) {
            return request.path == QStringLiteral("/generate/v2/prompt");
        }));
    }

    // Another application's window takes the focus.
    void goElsewhere()
    {
        m_elsewhere = std::make_unique<QWidget>();
        m_elsewhere->setGeometry(600, 0, 200, 100);
        m_elsewhere->show();
        m_elsewhere->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_elsewhere.get()));
        QTRY_VERIFY(!m_fixture->window()->isActiveWindow());
    }

    void remake(SaveShareMediaViewController *screen, Remade how)
    {
        if (how == Remade::again) {
            QTest::mouseClick(screen->reCreateTitleBtn, Qt::LeftButton);
            return;
        }
        // The edit screen, as the result screen opens it, makes the edited prompt and closes.
        screen->editPromptAction();
        m_fixture->runMainQueue();
        auto *editor = qobject_cast<CreateStyleViewController *>(screen->presentedViewController());
        QVERIFY(editor);
        QTest::mouseClick(editor->createWithImagesView()->createButton, Qt::LeftButton);
        QTRY_VERIFY((m_fixture->runMainQueue(), !screen->presentedViewController()));
    }

    PrivateSessionBus m_bus;
    std::unique_ptr<FakeNotifications> m_notifications;
    std::unique_ptr<ScreenFixture> m_fixture;
    std::unique_ptr<ScriptedHttpServer> m_server;
    std::unique_ptr<QWidget> m_elsewhere;
};

void tst_ResultNotice::aResultMadeInPlaceIsAnnouncedFromTheBackground_data()
{
    QTest::addColumn<Remade>("how");
    QTest::addColumn<bool>("inTheBackground");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("announced");

    QTest::newRow("made again, window in the background") << Remade::again << true << newResult << 1;
    QTest::newRow("made from the edit screen, window in the background")
        << Remade::fromTheEditScreen << true << newResult << 1;
    QTest::newRow("made again, window active") << Remade::again << false << newResult << 0;
    QTest::newRow("made from the edit screen, window active")
        << Remade::fromTheEditScreen << false << newResult << 0;
    QTest::newRow("made again but failed, window in the background") << Remade::again << true << failed << 0;
}

void tst_ResultNotice::aResultMadeInPlaceIsAnnouncedFromTheBackground()
{
    QFETCH(Remade, how);
    QFETCH(bool, inTheBackground);
    QFETCH(QByteArray, reply);
    QFETCH(int, announced);

    ViewController *root = m_fixture->show(new ViewController);
    DesktopNotifier notifier;
    ResultNotice *notice = ResultNotice::install(m_fixture->window(), &notifier);
    QSignalSpy bringForward(notice, &ResultNotice::bringForwardRequested);
    QSignalSpy sent(&notifier, &DesktopNotifier::sent);
    // The first result arrives while the user looks on: nothing to announce.
    SaveShareMediaViewController *screen = openResult(root);
    QVERIFY(screen->isVisible());
    QCOMPARE(screen->resultImagesCollectionView->count(), 1);

    if (inTheBackground)
        goElsewhere();
    m_server->enqueue(QStringLiteral("/generate/v2/prompt"), ScriptedReply::json(reply));
    remake(screen, how);
    if (announced == 0) {
        QTRY_VERIFY((m_fixture->runMainQueue(), generationRequests() == 1));
        QTest::qWait(300);
        m_fixture->runMainQueue();
        QCOMPARE(m_notifications->summaries, QStringList());
        return;
    }
    QTRY_COMPARE((m_fixture->runMainQueue(), screen->resultImagesCollectionView->count()), 2);
    QTRY_COMPARE(sent.size(), 1);
    QCOMPARE(m_notifications->summaries, QStringList {QStringLiteral("Your pictures are ready")});
    QVERIFY(m_notifications->actions.contains(QStringLiteral("default")));

    // A click on it asks for the window, where the new result is what shows.
    QVERIFY(m_notifications->invoke(notifier.lastId(), QStringLiteral("default")));
    QTRY_COMPARE(bringForward.size(), 1);
    QVERIFY(screen->isVisible());
    QVERIFY(!screen->presentedViewController());
}

QTEST_MAIN(tst_ResultNotice)
#include "tst_ResultNotice.moc"
