#include "platform/AddressRule.h"
#include "platform/HttpSession.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/WebImageLoader.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <future>
#include <httplib.h>
#include <thread>

namespace {

QByteArray png(const QColor &color, const QSize &size = QSize(8, 6))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QColor colorOf(const ImageView &view)
{
    return view.image().isNull() ? QColor() : view.image().pixelColor(0, 0);
}

// A picture server on the loopback address. "/slow.png" answers only once released.
class PictureServer
{
public:
    PictureServer()
    {
        m_server.Get("/red.png", [this](const httplib::Request &, httplib::Response &response) {
            ++hits;
            response.set_content(png(Qt::red).toStdString(), "image/png");
        });
        m_server.Get("/blue.png", [this](const httplib::Request &, httplib::Response &response) {
            ++hits;
            response.set_content(png(Qt::blue).toStdString(), "image/png");
        });
        m_server.Get("/slow.png", [this](const httplib::Request &, httplib::Response &response) {
            ++hits;
            m_release.get_future().wait();
            response.set_content(png(Qt::green).toStdString(), "image/png");
        });
        // Endless: chunks of filler until the client hangs up.
        m_server.Get("/huge.png", [](const httplib::Request &, httplib::Response &response) {
            response.set_chunked_content_provider("image/png", [](size_t, httplib::DataSink &sink) {
                static const std::string filler(256 * 1024, '\0');
                return sink.write(filler.data(), filler.size());
            });
        });
        m_server.Get("/text", [this](const httplib::Request &, httplib::Response &response) {
            ++hits;
            response.set_content("not a picture", "text/plain");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~PictureServer()
    {
        release();
        m_server.stop();
        m_thread.join();
    }

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }
    void release()
    {
        if (!m_released.exchange(true))
            m_release.set_value();
    }

    std::atomic<int> hits {0};

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::promise<void> m_release;
    std::atomic<bool> m_released {false};
};

} // namespace

class TestWebImageLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeholderShowsUntilThePictureArrives();
    void aSecondViewOfTheSameAddressIsAMemoryHit();
    void picturesSeenOnceAreViewableOffline();
    void aReusedViewNeverShowsTheEarlierAddress();
    void failuresKeepThePlaceholder_data();
    void failuresKeepThePlaceholder();
    void refusedAddressesAreNeverRead_data();
    void refusedAddressesAreNeverRead();
    void picturesOverTheSizeLimitAreRefused();
};

void TestWebImageLoader::placeholderShowsUntilThePictureArrives()
{
    PictureServer server;
    QTemporaryDir cache;
    WebImageLoader loader(cache.path());
    ImageView view;
    QImage placeholder(4, 4, QImage::Format_RGB32);
    placeholder.fill(Qt::gray);

    bool completed = false;
    loader.setImage(&view, server.url(QStringLiteral("/red.png")), placeholder,
        [&](const WebImage &image, const std::optional<QString> &error) {
            completed = true;
            QVERIFY(!error);
            QCOMPARE(image.image().size(), QSize(8, 6));
        });
    QCOMPARE(colorOf(view), QColor(Qt::gray));
    QTRY_VERIFY(completed);
    QCOMPARE(colorOf(view), QColor(Qt::red));
    QCOMPARE(server.hits.load(), 1);
}

void TestWebImageLoader::aSecondViewOfTheSameAddressIsAMemoryHit()
{
    PictureServer server;
    QTemporaryDir cache;
    WebImageLoader loader(cache.path());
    QSignalSpy network(&loader, &WebImageLoader::networkRequestStarted);

    // Two views asking at once share one request.
    ImageView first;
    ImageView second;
    loader.setImage(&first, server.url(QStringLiteral("/red.png")));
    loader.setImage(&second, server.url(QStringLiteral("/red.png")));
    QTRY_COMPARE(colorOf(second), QColor(Qt::red));
    QCOMPARE(colorOf(first), QColor(Qt::red));

    ImageView third;
    loader.setImage(&third, server.url(QStringLiteral("/red.png")), QImage());
    QCOMPARE(colorOf(third), QColor(Qt::red)); // at once, from memory
    QCOMPARE(network.count(), 1);
    QCOMPARE(server.hits.load(), 1);
}

void TestWebImageLoader::picturesSeenOnceAreViewableOffline()
{
    QTemporaryDir cache;
    QUrl address;
    {
        PictureServer server;
        address = server.url(QStringLiteral("/blue.png"));
        WebImageLoader loader(cache.path());
        ImageView view;
        loader.setImage(&view, address);
        QTRY_COMPARE(colorOf(view), QColor(Qt::blue));
        QTRY_VERIFY(QFile::exists(loader.diskCachePath(address)));
    }
    // The server is gone and a new start has nothing in memory.
    WebImageLoader loader(cache.path());
    QSignalSpy network(&loader, &WebImageLoader::networkRequestStarted);
    ImageView view;
    loader.setImage(&view, address);
    QTRY_COMPARE(colorOf(view), QColor(Qt::blue));
    QCOMPARE(network.count(), 0);
}

void TestWebImageLoader::aReusedViewNeverShowsTheEarlierAddress()
{
    PictureServer server;
    QTemporaryDir cache;
    WebImageLoader loader(cache.path());
    QSignalSpy finished(&loader, &WebImageLoader::loadFinished);
    ImageView cell;
    QImage placeholder(4, 4, QImage::Format_RGB32);
    placeholder.fill(Qt::gray);

    bool slowCompletionRan = false;
    loader.setImage(&cell, server.url(QStringLiteral("/slow.png")), placeholder,
        [&](const WebImage &, const std::optional<QString> &) { slowCompletionRan = true; });
    loader.setImage(&cell, server.url(QStringLiteral("/red.png")), placeholder);
    QTRY_COMPARE(colorOf(cell), QColor(Qt::red));

    server.release();
    QTRY_COMPARE(finished.count(), 2);
    QVERIFY(finished.at(1).at(1).toBool());
    QCOMPARE(colorOf(cell), QColor(Qt::red));
    QVERIFY2(!slowCompletionRan, "the view's earlier request is dropped");
    QVERIFY2(loader.isInMemory(server.url(QStringLiteral("/slow.png"))), "the late picture is still cached");

    // Reused for an address already in memory, after a load was started: the same rule.
    loader.setImage(&cell, server.url(QStringLiteral("/blue.png")), placeholder);
    loader.setImage(&cell, server.url(QStringLiteral("/slow.png")), placeholder);
    QCOMPARE(colorOf(cell), QColor(Qt::green));
    QTRY_COMPARE(finished.count(), 3);
    QCOMPARE(colorOf(cell), QColor(Qt::green));
}

void TestWebImageLoader::failuresKeepThePlaceholder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");

    QTest::newRow("missing") << "/missing.png"
                             << "The picture could not be loaded";
    QTest::newRow("not a picture") << "/text"
                                   << "The address does not hold a picture.";
}

void TestWebImageLoader::failuresKeepThePlaceholder()
{
    QFETCH(QString, path);
    QFETCH(QString, error);

    PictureServer server;
    QTemporaryDir cache;
    WebImageLoader loader(cache.path());
    ImageView view;
    QImage placeholder(4, 4, QImage::Format_RGB32);
    placeholder.fill(Qt::gray);
    std::optional<QString> reported;
    bool done = false;
    loader.setImage(
        &view, server.url(path), placeholder, [&](const WebImage &, const std::optional<QString> &e) {
            reported = e;
            done = true;
        });
    QTRY_VERIFY(done);
    QVERIFY(reported);
    QVERIFY2(reported->startsWith(error), qPrintable(*reported));
    QCOMPARE(colorOf(view), QColor(Qt::gray));
    QVERIFY(!QFile::exists(loader.diskCachePath(server.url(path))));
}

void TestWebImageLoader::refusedAddressesAreNeverRead_data()
{
    QTest::addColumn<QString>("kind");

    QTest::newRow("a local file") << "file";
    QTest::newRow("inline data") << "data";
    QTest::newRow("plain http to a public host") << "public";
}

// A picture address comes from a server: it must not read the user's files, and must keep the
// transport rule of the service client. A refused address is never even looked up.
void TestWebImageLoader::refusedAddressesAreNeverRead()
{
    QFETCH(QString, kind);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("private.png"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(png(Qt::yellow));
    file.close();
    const QUrl url = kind == QLatin1String("file") ? QUrl::fromLocalFile(path)
        : kind == QLatin1String("data")
        ? QUrl(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(Qt::yellow).toBase64()))
        : QUrl(QStringLiteral("http://pictures.example.com/private.png"));
    const std::optional<QString> expected = AddressRule::refusalOf(url);
    QVERIFY(expected);

    WebImageLoader loader(folder.filePath(QStringLiteral("cache")));
    QSignalSpy network(&loader, &WebImageLoader::networkRequestStarted);
    ImageView view;
    QImage placeholder(4, 4, QImage::Format_RGB32);
    placeholder.fill(Qt::gray);
    std::optional<QString> reported;
    bool done = false;
    loader.setImage(&view, url, placeholder, [&](const WebImage &image, const std::optional<QString> &error) {
        QVERIFY(image.isNull());
        reported = error;
        done = true;
    });
    QTRY_VERIFY(done);
    QCOMPARE(reported, expected);
    QCOMPARE(colorOf(view), QColor(Qt::gray));
    QCOMPARE(network.count(), 0);
}

void TestWebImageLoader::picturesOverTheSizeLimitAreRefused()
{
    PictureServer server;
    QTemporaryDir cache;
    WebImageLoader loader(cache.path());
    std::optional<QString> reported;
    bool done = false;
    loader.load(server.url(QStringLiteral("/huge.png")), this,
        [&](const WebImage &, const std::optional<QString> &e) {
            reported = e;
            done = true;
        });
    QTRY_VERIFY_WITH_TIMEOUT(done, 20'000);
    QVERIFY(reported);
    QVERIFY2(reported->contains(HttpTask::tooLargeDescription(HttpSession::maximumPictureReplyBytes)),
        qPrintable(*reported));
}

QTEST_MAIN(TestWebImageLoader)
#include "tst_WebImageLoader.moc"
