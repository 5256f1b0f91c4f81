/*
 * Checks the sharing helpers: the share request they build, the error alert, the text for an idea
 * and the shortening of links. Recording presenters are installed through PlatformServices before
 * each test, so what a helper would show ends up in a list the test can read. Link shortening
 * mostly talks to a small HTTP server on the loopback interface, and its result comes back through
 * the Qt event loop, where a signal spy waits for it. A test that uses the server sets the answer
 * and puts the server's address into the current DeploymentConfig before it calls the helper.
 */
#include "platform/AlertPresenter.h"
#include "platform/DeploymentConfig.h"
#include "platform/PlatformServices.h"
#include "platform/SharePresenter.h"
#include "store/Helper.h"

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <future>
#include <httplib.h>
#include <mutex>
#include <thread>

namespace {

// Keeps the requests in the order they came and shows nothing, so a test can check both how many
// alerts there were and what each one said.
class RecordingAlerts : public AlertPresenter
{
public:
    void present(const AlertRequest &request) override { shown.append(request); }
    QList<AlertRequest> shown;
};

// Stores a copy of each request, so the test can still look at it after the helper has returned.
class RecordingShareSheet : public SharePresenter
{
public:
    void present(const ShareRequest &request) override { shown.append(request); }
    QList<ShareRequest> shown;
};

// A link shortener on a loopback port that records the "url" value and the raw target of each
// request, and answers as the test says. A test can hold the answer until it releases it.
class ShortenerServer
{
public:
    // The route handler runs on the server's threads while the test goes on in its own, so the two
    // lists of recorded values are shared between threads and guarded by m_mutex.
    ShortenerServer()
    {
        m_server.Get("/api-create.php", [this](const httplib::Request &request, httplib::Response &response) {
            {
                // The lock ends with this block, before the wait below. If it were held during the
                // wait, urls() would block a test that polls for the request while the answer is
                // held back.
                std::lock_guard lock(m_mutex);
                m_targets.append(QString::fromStdString(request.target));
                m_urls.append(QString::fromStdString(request.get_param_value("url")));
            }
            // A promise hands out its future only once, so a server on hold can serve a single
            // request.
            if (m_hold)
                m_release.get_future().wait();
            response.status = m_status;
            response.set_content(m_body.toStdString(), "text/plain");
        });
        // The system picks a free port. Binding here rather than in the thread means m_port is
        // known, and endpoint() usable, as soon as the constructor returns.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }

    ~ShortenerServer()
    {
        // A handler still waiting for its release would keep the listening loop from ending, and
        // the join below would then hang. So the order is release, stop, join.
        release();
        m_server.stop();
        m_thread.join();
    }

    QUrl endpoint() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/api-create.php").arg(m_port)); }

    // Call it before the request goes out: the handler reads both values when the request arrives.
    void answer(int status, const QString &body)
    {
        m_status = status;
        m_body = body;
    }
    void hold() { m_hold = true; }
    void release()
    {
        // Setting a promise twice throws. The flag lets a test release the answer itself and the
        // destructor call release() again.
        if (m_hold && !m_released) {
            m_released = true;
            m_release.set_value();
        }
    }

    // Returns a copy made under the lock, so the caller can go through it while requests are still
    // coming in.
    QStringList urls() const
    {
        std::lock_guard lock(m_mutex);
        return m_urls;
    }
    QStringList targets() const
    {
        std::lock_guard lock(m_mutex);
        return m_targets;
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    int m_status = 200;
    QString m_body;
    bool m_hold = false;
    bool m_released = false;
    std::promise<void> m_release;
    // Mutable so that the const readers can lock it.
    mutable std::mutex m_mutex;
    QStringList m_targets;
    QStringList m_urls;
};

// Collects what a completion receives.
class Receiver : public QObject
{
    Q_OBJECT

public:
    // Turns the plain callback into a signal, because QSignalSpy can wait only for signals.
    void take(const QString &link) { Q_EMIT received(link); }

Q_SIGNALS:
    void received(const QString &link);
};

} // namespace

class TestHelperSharing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void shareItems_data();
    void shareItems();
    void errorAlertHasOneOkButton();
    void ideaShareText_data();
    void ideaShareText();

    void shortenLinkGivesTheServicesLink();
    void shortenLinkPercentEncodesTheLongLink();
    void failedShorteningAlertsAndGivesTheLongLink_data();
    void failedShorteningAlertsAndGivesTheLongLink();
    void invalidShortenerAddressAlertsAndStops();
    void plainHttpToARemoteShortenerIsRefused();
    void completionIsDroppedWhenItsContextIsGone();

private:
    void useShortener(const QUrl &endpoint);

    std::shared_ptr<RecordingAlerts> m_alerts;
    std::shared_ptr<RecordingShareSheet> m_shareSheet;
};

// Runs before each test and each data row. The configuration is built anew, so a shortener address
// set by an earlier test does not carry over.
void TestHelperSharing::init()
{
    m_alerts = std::make_shared<RecordingAlerts>();
    m_shareSheet = std::make_shared<RecordingShareSheet>();
    PlatformServices::setAlerts(m_alerts);
    PlatformServices::setShareSheet(m_shareSheet);
    DeploymentConfig config;
    config.storePageUrl = QUrl(QStringLiteral("https://tolvane.example/app"));
    DeploymentConfig::setCurrent(config);
}

void TestHelperSharing::cleanup()
{
    PlatformServices::setAlerts(nullptr);
    PlatformServices::setShareSheet(nullptr);
}

// Changes a copy of the current configuration, which keeps the store page address from init().
void TestHelperSharing::useShortener(const QUrl &endpoint)
{
    DeploymentConfig config = DeploymentConfig::current();
    config.linkShortenerUrl = endpoint;
    DeploymentConfig::setCurrent(config);
}

void TestHelperSharing::shareItems_data()
{
    QTest::addColumn<bool>("isImage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sharesPicture");
    QTest::addColumn<bool>("sharesText");

    // An empty text has to leave the request's text unset, not set to an empty string.
    QTest::newRow("picture with empty text: the picture alone") << true << QString() << true << false;
    QTest::newRow("picture with text: picture then text") << true << "Made with Tolvane" << true << true;
    QTest::newRow("no picture: the text alone") << false << "Made with Tolvane" << false << true;
}

void TestHelperSharing::shareItems()
{
    QFETCH(bool, isImage);
    QFETCH(QString, text);
    QFETCH(bool, sharesPicture);
    QFETCH(bool, sharesText);

    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    Helper::shareItems(isImage, text, picture);

    QCOMPARE(m_shareSheet->shown.size(), 1);
    const ShareRequest &request = m_shareSheet->shown.first();
    // A failed comparison leaves the test function, so the dereference below is reached only when
    // the image is there.
    QCOMPARE(request.image.has_value(), sharesPicture);
    if (sharesPicture)
        QCOMPARE(*request.image, picture);
    QCOMPARE(request.text.has_value(), sharesText);
    if (sharesText)
        QCOMPARE(*request.text, text);
    // Compares the order as well as the entries, and expects the same list whether or not a
    // picture is shared.
    QCOMPARE(request.excludedActivityTypes,
        QStringList({"print", "postToWeibo", "addToReadingList", "postToVimeo"}));
}

void TestHelperSharing::errorAlertHasOneOkButton()
{
    Helper::showErrorAlert(QStringLiteral("The disk is full."));
    // The count comes first: first() on an empty list is not allowed.
    QCOMPARE(m_alerts->shown.size(), 1);
    const AlertRequest &alert = m_alerts->shown.first();
    QCOMPARE(alert.title, QStringLiteral("Error"));
    QCOMPARE(alert.message, QStringLiteral("The disk is full."));
    QCOMPARE(alert.actions.size(), 1);
    QCOMPARE(alert.actions.first().title, QStringLiteral("OK"));
    QCOMPARE(alert.actions.first().style, AlertAction::Style::Default);
}

void TestHelperSharing::ideaShareText_data()
{
    QTest::addColumn<std::optional<QString>>("link");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short link") << std::optional<QString>(QStringLiteral("https://s.example/x1"))
                                << "Made with Tolvane\nhttps://s.example/x1";
    // Without a link the expected second line is the storePageUrl that init() configured.
    QTest::newRow("no link: the store page")
        << std::optional<QString>() << "Made with Tolvane\nhttps://tolvane.example/app";
}

void TestHelperSharing::ideaShareText()
{
    QFETCH(std::optional<QString>, link);
    QFETCH(QString, expected);
    QCOMPARE(Helper::ideaShareText(link), expected);
}

void TestHelperSharing::shortenLinkGivesTheServicesLink()
{
    ShortenerServer server;
    // The answer ends in a line break and the expected link does not, so the helper has to strip
    // it.
    server.answer(200, QStringLiteral("https://s.example/Ab3\n"));
    useShortener(server.endpoint());

    Receiver receiver;
    // The spy has to exist before the helper is called, or it could miss the signal.
    QSignalSpy received(&receiver, &Receiver::received);
    Helper::shortenLink(QStringLiteral("https://tolvane.example/app"), &receiver,
        [&receiver](const QString &link) { receiver.take(link); });
    // Succeeds only if the signal comes while wait() runs the event loop. A completion called
    // directly from within shortenLink() would fail here.
    QVERIFY(received.wait());
    QCOMPARE(received.first().first().toString(), QStringLiteral("https://s.example/Ab3"));
    QVERIFY(m_alerts->shown.isEmpty());
}

void TestHelperSharing::shortenLinkPercentEncodesTheLongLink()
{
    ShortenerServer server;
    server.answer(200, QStringLiteral("https://s.example/q"));
    useShortener(server.endpoint());

    // Each special character would do harm unencoded: "&" would split off "lang" as a query item
    // of its own, "#" would cut off the rest as a fragment, and "+" would be read back as a space.
    const QString longLink = QStringLiteral("https://tolvane.example/app?ref=share&lang=de#top x+y");
    Receiver receiver;
    QSignalSpy received(&receiver, &Receiver::received);
    Helper::shortenLink(longLink, &receiver, [&receiver](const QString &link) { receiver.take(link); });
    QVERIFY(received.wait());

    // The service sees exactly one query item, holding the whole long link.
    QCOMPARE(server.urls(), QStringList {longLink});
    const QString target = server.targets().first();
    // The decoded value alone does not show how the link travelled, so the raw target is checked
    // for leftover characters too.
    QVERIFY2(!target.contains(QLatin1String("&lang")) && !target.contains(QLatin1Char('#'))
            && !target.contains(QLatin1Char('+')) && !target.contains(QLatin1Char(' ')),
        qPrintable(target));
}

void TestHelperSharing::failedShorteningAlertsAndGivesTheLongLink_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expectedInAlert");
    QTest::newRow("status 500") << 500 << "Internal error"
                                << "status 500";
    // A success status is not enough: the body has to be a link as well.
    QTest::newRow("success status but no link") << 200 << "Error"
                                                << "did not answer with a link";
    QTest::newRow("empty answer") << 200 << ""
                                  << "did not answer with a link";
}

void TestHelperSharing::failedShorteningAlertsAndGivesTheLongLink()
{
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QString, expectedInAlert);

    ShortenerServer server;
    server.answer(status, body);
    useShortener(server.endpoint());

    const QString longLink = QStringLiteral("https://tolvane.example/app");
    Receiver receiver;
    QSignalSpy received(&receiver, &Receiver::received);
    Helper::shortenLink(longLink, &receiver, [&receiver](const QString &link) { receiver.take(link); });
    QVERIFY(received.wait());
    // A failed shortening still completes, with the long link, so the share can go on.
    QCOMPARE(received.first().first().toString(), longLink);
    QCOMPARE(m_alerts->shown.size(), 1);
    QCOMPARE(m_alerts->shown.first().title, QStringLiteral("Error"));
    QVERIFY2(m_alerts->shown.first().message.contains(expectedInAlert),
        qPrintable(m_alerts->shown.first().message));
}

void TestHelperSharing::invalidShortenerAddressAlertsAndStops()
{
    // A relative address, with neither scheme nor host.
    useShortener(QUrl(QStringLiteral("api-create.php")));
    bool called = false;
    Helper::shortenLink(QStringLiteral("https://tolvane.example/app"), nullptr,
        [&called](const QString &) { called = true; });

    QCOMPARE(m_alerts->shown.size(), 1);
    QCOMPARE(m_alerts->shown.first().message, QStringLiteral("Error: doesn't seem to be a valid URL"));
    // Delivers a completion that might have been posted to the event loop, so the check below
    // would notice it.
    QCoreApplication::processEvents();
    QVERIFY(!called);
}

void TestHelperSharing::plainHttpToARemoteShortenerIsRefused()
{
    // Nothing may travel unencrypted beyond this device and its network; the share goes on.
    useShortener(QUrl(QStringLiteral("http://shortener.example/api-create.php")));
    const QString longLink = QStringLiteral("https://tolvane.example/app");
    Receiver receiver;
    QSignalSpy received(&receiver, &Receiver::received);
    Helper::shortenLink(longLink, &receiver, [&receiver](const QString &link) { receiver.take(link); });
    // The refusal also has to arrive through the event loop, like an answer from the service.
    QVERIFY(received.wait());
    QCOMPARE(received.first().first().toString(), longLink);
    QCOMPARE(m_alerts->shown.size(), 1);
    QVERIFY2(m_alerts->shown.first().message.contains(QLatin1String("HTTPS")),
        qPrintable(m_alerts->shown.first().message));
}

void TestHelperSharing::completionIsDroppedWhenItsContextIsGone()
{
    ShortenerServer server;
    // A status of 500 would normally raise an alert, so the empty alert list at the end shows that
    // the alert is dropped along with the completion.
    server.answer(500, QStringLiteral("down"));
    server.hold();
    useShortener(server.endpoint());

    bool called = false;
    auto context = std::make_unique<QObject>();
    Helper::shortenLink(QStringLiteral("https://tolvane.example/app"), context.get(),
        [&called](const QString &) { called = true; });
    // Waits until the request has reached the server. The context is then destroyed while the
    // answer is still outstanding.
    QTRY_COMPARE(server.urls().size(), 1);
    context.reset();
    server.release();

    // The worker posts its answer before it ends; running the posted work then drops it.
    QTRY_COMPARE(QThreadPool::globalInstance()->activeThreadCount(), 0);
    QCoreApplication::processEvents();
    QVERIFY(!called);
    QVERIFY(m_alerts->shown.isEmpty());
}

// Runs with a QCoreApplication, which provides the event loop the spies need without a display.
QTEST_GUILESS_MAIN(TestHelperSharing)
#include "tst_HelperSharing.moc"
