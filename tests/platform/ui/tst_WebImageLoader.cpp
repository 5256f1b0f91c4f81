/*
 * Follows a picture from its address to a view, through the address rule, the memory cache, the
 * disk cache and the network, and checks the size bound of the disk cache by itself. PictureServer
 * answers on the loopback address from its own threads, while the tests wait with calls that keep
 * the event loop running, as the loader's answers need it. A second loader over the same cache
 * folder plays a later run of the application: its memory is empty but the disk is filled. Server
 * hits and the networkRequestStarted spy tell which source gave the answer.
 */
#include "platform/AddressRule.h"
#include "platform/DiskCache.h"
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

// PNG is lossless, so a solid colour comes back exactly and colorOf() can be compared for
// equality, unlike the JPEG thumbnails further down.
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

// An empty view gives an invalid colour, which equals none of the colours the tests expect.
QColor colorOf(const ImageView &view)
{
    return view.image().isNull() ? QColor() : view.image().pixelColor(0, 0);
}

// A picture server on the loopback address. "/slow.png" answers only once released.
class PictureServer
{
public:
    // Port 0: any free one.
    explicit PictureServer(int port = 0)
    {
        // Handlers run on the server's threads while the tests read the counter on theirs, which
        // is why it is atomic.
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
            // A promise gives out its future once, so a test may let only one request for this
            // path reach a server; a second get_future() throws. The loader's memory cache has to
            // answer later requests for it.
            m_release.get_future().wait();
            response.set_content(png(Qt::green).toStdString(), "image/png");
        });
        // Endless: chunks of filler until the client hangs up.
        m_server.Get("/huge.png", [](const httplib::Request &, httplib::Response &response) {
            // A chunked reply announces no length, so the client cannot refuse it up front and has
            // to count the bytes as they come. sink.write() returns false once the client is gone,
            // which ends the reply.
            response.set_chunked_content_provider("image/png", [](size_t, httplib::DataSink &sink) {
                static const std::string filler(256 * 1024, '\0');
                return sink.write(filler.data(), filler.size());
            });
        });
        m_server.Get("/text", [this](const httplib::Request &, httplib::Response &response) {
            ++hits;
            response.set_content("not a picture", "text/plain");
        });
        m_server.Get("/big.png", [this](const httplib::Request &, httplib::Response &response) {
            ++hits;
            response.set_content(png(Qt::magenta, QSize(640, 480)).toStdString(), "image/png");
        });
        // Binding is done before the thread starts, so port() and url() are right as soon as the
        // constructor returns. A fixed port lets a server come back at an address handed out
        // earlier.
        if (port == 0)
            m_port = m_server.bind_to_any_port("127.0.0.1");
        else if (m_server.bind_to_port("127.0.0.1", port))
            m_port = port;
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // Without this wait a first request could come too early, and the destructor could call
        // stop() on a server that is not yet running.
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~PictureServer()
    {
        // Releasing comes first: a handler still waiting for the slow picture would keep the
        // server from finishing, and join() would then block.
        release();
        m_server.stop();
        m_thread.join();
    }

    int port() const { return m_port; }
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }
    void release()
    {
        // exchange() returns the old value, so set_value() runs once even though a test and later
        // the destructor both call release(). A second set_value() would throw.
        if (!m_released.exchange(true))
            m_release.set_value();
    }

    // Requests that reached a counting handler. The endless picture and unknown paths are not
    // counted.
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
    void aCacheHitAvoidsTheNetwork_data();
    void aCacheHitAvoidsTheNetwork();
    void aDamagedCacheFileIsDroppedAndFetchedAgain_data();
    void aDamagedCacheFileIsDroppedAndFetchedAgain();
    void theDiskCacheStaysWithinItsBound();
    void picturesTheBackendDidNotGiveReloadWhenItIsBack();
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
            // Set ahead of the checks, because a failing QVERIFY leaves just this lambda and the
            // wait below would then run into its timeout.
            completed = true;
            QVERIFY(!error);
            QCOMPARE(image.image().size(), QSize(8, 6));
        });
    // The event loop has not run since setImage(), so no reply can have been delivered yet.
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
    // The spy counts what the loader starts and server.hits what arrives, so together they show
    // that no request was sent twice.
    QSignalSpy network(&loader, &WebImageLoader::networkRequestStarted);

    // Two views asking at once share one request.
    ImageView first;
    ImageView second;
    loader.setImage(&first, server.url(QStringLiteral("/red.png")));
    loader.setImage(&second, server.url(QStringLiteral("/red.png")));
    QTRY_COMPARE(colorOf(second), QColor(Qt::red));
    // Checked without waiting: the one reply serves both views, so the first must be red as soon
    // as the second is.
    QCOMPARE(colorOf(first), QColor(Qt::red));

    ImageView third;
    // With an empty placeholder, a red view straight after the call can come only from the picture
    // itself.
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
        // The port is part of the address, so the address is kept outside the block for use after
        // the server has gone.
        address = server.url(QStringLiteral("/blue.png"));
        WebImageLoader loader(cache.path());
        ImageView view;
        loader.setImage(&view, address);
        QTRY_COMPARE(colorOf(view), QColor(Qt::blue));
        // The view may show the picture before its file is written, so the file is awaited too
        // before the loader is destroyed.
        QTRY_VERIFY(QFile::exists(loader.diskCachePath(address)));
    }
    // The server is gone and a new start has nothing in memory.
    WebImageLoader loader(cache.path());
    QSignalSpy network(&loader, &WebImageLoader::networkRequestStarted);
    ImageView view;
    loader.setImage(&view, address);
    QTRY_COMPARE(colorOf(view), QColor(Qt::blue));
    // Zero requests means the disk answered directly, not after a failed attempt on the network.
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
    // The request is under way when the view moves on (one still waiting would be dropped).
    QTRY_COMPARE(server.hits.load(), 1);
    loader.setImage(&cell, server.url(QStringLiteral("/red.png")), placeholder);
    QTRY_COMPARE(colorOf(cell), QColor(Qt::red));

    server.release();
    // Two loads finish, red first and then the released green one. The second argument of the
    // second signal must be true: the load succeeds although no view wants it any more.
    QTRY_COMPARE(finished.count(), 2);
    QVERIFY(finished.at(1).at(1).toBool());
    QCOMPARE(colorOf(cell), QColor(Qt::red));
    QVERIFY2(!slowCompletionRan, "the view's earlier request is dropped");
    QVERIFY2(loader.isInMemory(server.url(QStringLiteral("/slow.png"))), "the late picture is still cached");

    // Reused for an address already in memory, after a load was started: the same rule. Another
    // view waits for that load, so it does arrive.
    ImageView other;
    loader.setImage(&other, server.url(QStringLiteral("/blue.png")), placeholder);
    loader.setImage(&cell, server.url(QStringLiteral("/blue.png")), placeholder);
    // The cell asks for blue and then at once for the slow picture, which is already in memory and
    // shows green immediately. Blue, arriving later for the other view, must not replace it.
    loader.setImage(&cell, server.url(QStringLiteral("/slow.png")), placeholder);
    QCOMPARE(colorOf(cell), QColor(Qt::green));
    // Waiting for the other view makes sure blue has arrived; without this the last check could
    // pass before there was anything to overwrite the cell.
    QTRY_COMPARE(colorOf(other), QColor(Qt::blue));
    QCOMPARE(colorOf(cell), QColor(Qt::green));
}

void TestWebImageLoader::failuresKeepThePlaceholder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error");

    // No handler exists for this path, so the server itself answers with 404.
    QTest::newRow("missing") << "/missing.png"
                             << "The picture could not be loaded";
    // This request succeeds as HTTP, so the failure has to come from decoding the body.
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
    // Only the start is compared, so a row need not spell out any detail that follows it.
    QVERIFY2(reported->startsWith(error), qPrintable(*reported));
    QCOMPARE(colorOf(view), QColor(Qt::gray));
    // A bad answer kept on disk would be found again by later runs in place of a fresh request.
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
    // The local file and the inline data both hold a valid picture, so a loader that read them
    // would turn the view yellow instead of failing to decode.
    file.write(png(Qt::yellow));
    file.close();
    const QUrl url = kind == QLatin1String("file") ? QUrl::fromLocalFile(path)
        : kind == QLatin1String("data")
        ? QUrl(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(Qt::yellow).toBase64()))
        : QUrl(QStringLiteral("http://pictures.example.com/private.png"));
    // The expected text comes from the rule itself, so its wording lives in one place. The check
    // that follows is needed because two empty optionals compare equal, and the test would then
    // pass with no refusal at all.
    const std::optional<QString> expected = AddressRule::refusalOf(url);
    QVERIFY(expected);

    // The cache gets a subfolder of its own, apart from the picture file beside it.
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
    // Refusing must happen before a request starts; an attempt that merely fails would be counted
    // here.
    QCOMPARE(network.count(), 0);
}

namespace {

// Asks `loader` for a picture on behalf of `owner` and waits for the answer.
std::optional<QImage> requested(WebImageLoader &loader, QObject *owner, const QUrl &url, int width)
{
    // Stays empty both on an error and when no answer comes, so callers need just one check of the
    // result.
    std::optional<QImage> picture;
    bool answered = false;
    loader.request(owner, url, width, [&](const WebImage &image, const std::optional<QString> &error) {
        answered = true;
        if (!error)
            picture = image.image();
    });
    // qWaitFor() runs the event loop that delivers the answer. After 5000 ms a warning names the
    // address, and the caller's check then fails on the empty result.
    if (!QTest::qWaitFor([&] { return answered; }, 5000))
        qWarning("no answer for %s", qPrintable(url.toString()));
    return picture;
}

} // namespace

void TestWebImageLoader::aCacheHitAvoidsTheNetwork_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("expected");

    // A width of 0 asks for the picture in its full size.
    QTest::newRow("the whole picture, for a viewer") << 0 << QSize(640, 480);
    // The thumbnail may be larger than asked for: a width of 150 gives 192, and the height follows
    // the shape of the picture, 480 * 192 / 640 = 144.
    QTest::newRow("a thumbnail, for a grid") << 150 << QSize(192, 144);
}

void TestWebImageLoader::aCacheHitAvoidsTheNetwork()
{
    QFETCH(int, width);
    QFETCH(QSize, expected);

    PictureServer server;
    QTemporaryDir cache;
    const QUrl address = server.url(QStringLiteral("/big.png"));
    QObject owner;
    {
        // The end of this block destroys the loader and its memory cache. Picture and thumbnail
        // must be on disk by then, as the second loader may not use the network.
        WebImageLoader first(cache.path());
        const std::optional<QImage> fetched = requested(first, &owner, address, width);
        QVERIFY(fetched);
        QCOMPARE(fetched->size(), expected);
    }
    QCOMPARE(server.hits.load(), 1);

    // A later run: nothing in memory, everything on disk.
    WebImageLoader loader(cache.path());
    QSignalSpy network(&loader, &WebImageLoader::networkRequestStarted);
    const std::optional<QImage> cached = requested(loader, &owner, address, width);
    QVERIFY(cached);
    QCOMPARE(cached->size(), expected);
    // Thumbnails are kept as JPEG: the colour comes back within a step.
    const QColor middle = cached->pixelColor(cached->width() / 2, cached->height() / 2);
    // The picture is pure magenta, 255, 0, 255, so red and blue may drop to 252 and green may rise
    // to 3.
    QVERIFY2(qAbs(middle.red() - 255) <= 3 && middle.green() <= 3 && qAbs(middle.blue() - 255) <= 3,
        qPrintable(middle.name()));
    // A tile of another width gets its thumbnail from the whole picture on disk.
    const std::optional<QImage> other = requested(loader, &owner, address, 64);
    QVERIFY(other);
    QCOMPARE(other->width(), 64);
    QCOMPARE(network.count(), 0);
    // Still the one hit of the first run: neither the repeated width nor the new one reached the
    // server.
    QCOMPARE(server.hits.load(), 1);
}

void TestWebImageLoader::aDamagedCacheFileIsDroppedAndFetchedAgain_data()
{
    QTest::addColumn<bool>("damageThumbnail");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("expectedHits");

    // The thumbnail is made again from the whole picture; a damaged whole picture is fetched.
    QTest::newRow("damaged thumbnail") << true << 128 << 1;
    // The first run makes one hit and fetching the damaged picture again makes the second. Width 0
    // asks for the whole picture, which the intact thumbnail cannot replace.
    QTest::newRow("damaged whole picture") << false << 0 << 2;
}

void TestWebImageLoader::aDamagedCacheFileIsDroppedAndFetchedAgain()
{
    QFETCH(bool, damageThumbnail);
    QFETCH(int, width);
    QFETCH(int, expectedHits);

    PictureServer server;
    QTemporaryDir cache;
    const QUrl address = server.url(QStringLiteral("/big.png"));
    QObject owner;
    {
        WebImageLoader first(cache.path());
        QVERIFY(requested(first, &owner, address, 128));
    }
    // diskCachePath() names the file of the whole picture, so the other file in the folder must be
    // the thumbnail.
    const QString whole = QFileInfo(WebImageLoader(cache.path()).diskCachePath(address)).fileName();
    QDir folder(cache.path());
    const QStringList files = folder.entryList(QDir::Files);
    QCOMPARE(files.size(), 2); // the picture and its thumbnail
    for (const QString &name : files) {
        // Skips the file that stays intact. With damageThumbnail true, the whole picture matches
        // and is skipped, so the thumbnail is overwritten; with false it is the other way round.
        if ((name == whole) == damageThumbnail)
            continue;
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The content begins like a real PNG, so a look at the first bytes is not enough and the
        // damage shows when the picture is decoded.
        file.write("\x89PNG\r\n\x1a\n cut short");
    }

    WebImageLoader loader(cache.path());
    const std::optional<QImage> picture = requested(loader, &owner, address, width);
    QVERIFY(picture);
    const QColor corner = picture->pixelColor(10, 10);
    QVERIFY2(qAbs(corner.red() - 255) <= 3 && corner.green() <= 3 && qAbs(corner.blue() - 255) <= 3,
        qPrintable(corner.name()));
    // The view of the hits comes after the picture was checked, so a repair from disk and a new
    // fetch are told apart by the count alone.
    QCOMPARE(server.hits.load(), expectedHits);

    // What was damaged has been written again: the next run reads it without the network.
    WebImageLoader next(cache.path());
    QSignalSpy network(&next, &WebImageLoader::networkRequestStarted);
    QVERIFY(requested(next, &owner, address, 128));
    // Both forms are asked for, since the repair must leave the thumbnail and the whole picture
    // readable, whichever was damaged.
    QVERIFY(requested(next, &owner, address, 0));
    QCOMPARE(network.count(), 0);
}

void TestWebImageLoader::theDiskCacheStaysWithinItsBound()
{
    QTemporaryDir folder;
    // With entries of 1024 bytes at most 20 fit: the favourite and no more than 19 pictures, so
    // picture0 has to be dropped long before picture99 is written.
    constexpr qint64 bound = 20 * 1024;
    const QByteArray kilobyte(1024, 'x');
    {
        DiskCache cache(folder.path(), bound);
        QVERIFY(cache.write(QStringLiteral("favourite"), kilobyte));
        for (int index = 0; index < 100; ++index) {
            QVERIFY(cache.write(QStringLiteral("picture%1").arg(index), kilobyte));
            // The favourite is the oldest write and would be the first to go if age alone decided.
            // Each read counts as use and keeps it in.
            QVERIFY(cache.read(QStringLiteral("favourite"))); // kept in use all along
            QVERIFY(cache.totalBytes() <= bound);
        }
        QVERIFY(cache.contains(QStringLiteral("favourite")));
        QVERIFY(cache.contains(QStringLiteral("picture99")));
        QVERIFY(!cache.contains(QStringLiteral("picture0")));
        QVERIFY(!QFile::exists(cache.path(QStringLiteral("picture0"))));
        // 20 * 1024 + 1 = 20481 bytes would not fit even into an empty cache, so the write has to
        // report failure.
        QVERIFY2(!cache.write(QStringLiteral("huge"), QByteArray(bound + 1, 'x')), "larger than the bound");
    }
    // Adds up the files themselves, so the bound is checked without relying on the cache's own
    // total.
    qint64 onDisk = 0;
    for (const QFileInfo &file : QDir(folder.path()).entryInfoList(QDir::Files))
        onDisk += file.size();
    QVERIFY(onDisk <= bound);

    // A later run over a folder grown past a smaller bound, with a write a crash cut short.
    QFile leftover(QDir(folder.path()).filePath(QStringLiteral("picture5.aBcDeF")));
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.write(kilobyte);
    leftover.close();
    // The constructor alone must trim the folder and delete the leftover, as nothing is read or
    // written before the checks. At most five entries of 1024 bytes can remain, with the newest
    // picture among them.
    DiskCache smaller(folder.path(), 5 * 1024);
    QVERIFY(smaller.totalBytes() <= 5 * 1024);
    QVERIFY(!leftover.exists());
    QVERIFY(smaller.contains(QStringLiteral("picture99")));
    QVERIFY(!smaller.contains(QStringLiteral("picture80")));
}

void TestWebImageLoader::picturesTheBackendDidNotGiveReloadWhenItIsBack()
{
    QTemporaryDir cache;
    int port = 0;
    {
        PictureServer probe; // finds a free port, then leaves it closed
        port = probe.port();
    }
    const QUrl address = QUrl(QStringLiteral("http://127.0.0.1:%1/red.png").arg(port));
    WebImageLoader loader(cache.path());
    // At 50 ms between retries, several of them fit into the 200 ms wait below.
    loader.setRetryInterval(50);
    ImageView view;
    QImage placeholder(4, 4, QImage::Format_RGB32);
    placeholder.fill(Qt::gray);
    // One entry for each callback, true for success. The first failure is reported, failed retries
    // add nothing, and the retry that succeeds reports once more.
    QList<bool> answers;
    loader.setImage(&view, address, placeholder,
        [&](const WebImage &, const std::optional<QString> &error) { answers.append(!error); });
    QTRY_COMPARE(answers, QList<bool> {false});
    QCOMPARE(colorOf(view), QColor(Qt::gray));
    QTest::qWait(200); // retries while the backend is away change nothing
    QCOMPARE(colorOf(view), QColor(Qt::gray));

    // The server has to return on the same port, because the view's address contains it; the next
    // check makes sure that the port could be bound again.
    PictureServer back(port);
    QCOMPARE(back.port(), port);
    QTRY_COMPARE(colorOf(view), QColor(Qt::red));
    QCOMPARE(answers, (QList<bool> {false, true}));
    // The earlier attempts reached no server, so the one hit is the retry that brought the
    // picture.
    QCOMPARE(back.hits.load(), 1);
}

void TestWebImageLoader::picturesOverTheSizeLimitAreRefused()
{
    PictureServer server;
    QTemporaryDir cache;
    WebImageLoader loader(cache.path());
    // The endless reply passes a small limit quickly; the real one is tens of megabytes.
    constexpr qint64 limit = 1024 * 1024;
    // The limit has to be in place before the load starts. Four chunks of 256 KiB reach it exactly
    // and the fifth goes past it.
    loader.setMaximumReplyBytes(limit);
    std::optional<QString> reported;
    bool done = false;
    // load() takes no view, just an owner for the callback; the test object serves as one because
    // it outlives the loader.
    loader.load(server.url(QStringLiteral("/huge.png")), this,
        [&](const WebImage &, const std::optional<QString> &e) {
            reported = e;
            done = true;
        });
    // The server keeps sending until the connection closes, so the load can end only when the
    // loader gives up on it.
    QTRY_VERIFY_WITH_TIMEOUT(done, 20'000);
    QVERIFY(reported);
    // The expected text is built from the same limit, so the message must report the value set
    // here and not the default.
    QVERIFY2(reported->contains(HttpTask::tooLargeDescription(limit)),
        qPrintable(*reported));
}

QTEST_MAIN(TestWebImageLoader)
#include "tst_WebImageLoader.moc"
