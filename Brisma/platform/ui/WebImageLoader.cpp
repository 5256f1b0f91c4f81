/*
 * Collects callers waiting for pictures and answers them when one job per key is done. start()
 * queues a waiter under a key made of address and rounded width, so tiles wanting the same
 * thumbnail share one decode. The job runs through readFromDisk, goes on to fetchFromNetwork when
 * the disk holds nothing usable, and ends in deliver, which fills the memory cache and calls the
 * waiters. Bindings record what each owner wants now, and their tokens decide whether an answer
 * still counts. Worker lambdas never touch the hash tables: they get copies, the shared disk cache
 * and an atomic flag.
 */
#include "platform/ui/WebImageLoader.h"

#include "platform/AddressRule.h"
#include "platform/DeploymentConfig.h"
#include "platform/DiskCache.h"
#include "platform/HttpSession.h"
#include "platform/ui/ImageView.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QStandardPaths>
#include <QTimer>
#include <QtConcurrent>

namespace {

constexpr int defaultRetryMilliseconds = 5000;
// Thumbnails are made in steps of this many pixels, so that tiles of nearly the same width share
// one file and one decoded picture.
constexpr int thumbnailStep = 64;

// The fully encoded form holds no spaces, which requestKey relies on for its separator.
QString addressKey(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

// Hashing gives a name of 40 hex digits however long the address is, with no characters a file
// system would refuse.
QString fileName(const QUrl &url)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(addressKey(url).toUtf8(), QCryptographicHash::Sha1).toHex());
}

// Expects a width already rounded by thumbnailWidth; an unrounded one would name a file that the
// loading path never writes.
QString thumbnailName(const QUrl &url, int width)
{
    return fileName(url) + QLatin1Char('-') + QString::number(width);
}

// Width 0 means the whole picture with its animation; a thumbnail has one frame.
WebImage decoded(const QByteArray &bytes, int width)
{
    return width > 0 ? WebImage::decodeThumbnail(bytes, width) : WebImage::decode(bytes);
}

// JPEG cannot hold transparency, so pictures with an alpha channel are kept as PNG. Encoding goes
// to memory first, so a failed save writes nothing to the disk cache.
void keepThumbnail(DiskCache &disk, const QString &name, const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.save(&buffer, image.hasAlphaChannel() ? "PNG" : "JPEG", 90))
        disk.write(name, bytes);
}

// Failures that say nothing about the picture, only that the backend could not be reached now.
bool meansBackendAway(const HttpResponse &response)
{
    // Qt numbers connection and proxy errors below ContentAccessDenied and errors about the
    // content from there on. A refused connection therefore counts as away, while a missing page
    // does not.
    if (response.hasTransportError())
        return response.transportError < QNetworkReply::ContentAccessDenied;
    return response.statusCode >= 500;
}

std::shared_ptr<WebImageLoader> &sharedLoader()
{
    static std::shared_ptr<WebImageLoader> loader;
    return loader;
}

} // namespace

// What the disk step hands back to the loader's thread: a picture, a request to go on to the
// network, or word that the job stopped before doing any work.
struct WebImageLoader::Outcome
{
    WebImage image;
    std::optional<QString> error;
    bool needsNetwork = false;
    bool abandoned = false;
};

// The memory cache counts in kilobytes so that its limit fits an int: the default 48 MB becomes
// 49152. At least 1 is kept for very small limits.
WebImageLoader::WebImageLoader(
    const QString &diskCacheFolder, QObject *parent, qint64 diskCacheBytes, qint64 memoryCacheBytes)
    : QObject(parent)
    , m_disk(std::make_shared<DiskCache>(
          diskCacheFolder.isEmpty() ? defaultDiskCacheFolder() : diskCacheFolder, diskCacheBytes))
    , m_retryTimer(new QTimer(this))
    , m_memory(int(std::max<qint64>(1, memoryCacheBytes / 1024)))
{
    m_retryTimer->setSingleShot(true);
    m_retryTimer->setInterval(defaultRetryMilliseconds);
    connect(m_retryTimer, &QTimer::timeout, this, &WebImageLoader::retryUnreached);
}

WebImageLoader::~WebImageLoader()
{
    // Jobs still running on worker threads find nobody waiting and stop early.
    for (const Job &job : std::as_const(m_jobs))
        *job.abandoned = true;
}

WebImageLoader &WebImageLoader::shared()
{
    auto &loader = sharedLoader();
    if (!loader) {
        loader = std::make_shared<WebImageLoader>();
        // Its network access goes with the application, not with the process's static objects.
        if (QCoreApplication *application = QCoreApplication::instance())
            QObject::connect(application, &QObject::destroyed, [] { sharedLoader().reset(); });
    }
    return *loader;
}

void WebImageLoader::setShared(std::shared_ptr<WebImageLoader> loader)
{
    sharedLoader() = std::move(loader);
}

QString WebImageLoader::defaultDiskCacheFolder()
{
    const QString dataDir = DeploymentConfig::current().dataDir;
    const QString base
        = dataDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) : dataDir;
    return QDir(base).filePath(QStringLiteral("WebImageCache"));
}

// Rounds up to the next multiple of 64: 200 becomes (200 + 63) / 64 * 64 = 256, and 256 stays 256.
// Zero or less means the whole picture.
int WebImageLoader::thumbnailWidth(int width)
{
    return width <= 0 ? 0 : (width + thumbnailStep - 1) / thumbnailStep * thumbnailStep;
}

QString WebImageLoader::diskCacheFolder() const
{
    return m_disk->folder();
}

QString WebImageLoader::diskCacheName(const QUrl &url, int width)
{
    width = thumbnailWidth(width);
    return width > 0 ? thumbnailName(url, width) : fileName(url);
}

QString WebImageLoader::diskCachePath(const QUrl &url) const
{
    return m_disk->path(fileName(url));
}

void WebImageLoader::setRetryInterval(int milliseconds)
{
    m_retryTimer->setInterval(milliseconds);
}

std::optional<QString> WebImageLoader::refusalOf(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return QStringLiteral("The picture has no valid address.");
    // Picture addresses come from a server: they never read this device's files.
    return AddressRule::refusalOf(url);
}

// Does not round the width itself; request passes a rounded one, so a lookup has to use the same
// rounded width to find the entry.
QString WebImageLoader::requestKey(const QUrl &url, int width)
{
    return width > 0 ? addressKey(url) + QLatin1Char(' ') + QString::number(width) : addressKey(url);
}

void WebImageLoader::request(QObject *owner, const QUrl &url, int width, Completion completion)
{
    if (!owner)
        return;
    // The earlier binding goes before the address is checked, so an owner given a refused address
    // does not receive its previous picture later.
    forget(owner);
    if (const std::optional<QString> refusal = refusalOf(url)) {
        if (completion)
            completion({}, refusal);
        return;
    }
    width = thumbnailWidth(width);
    const QString key = requestKey(url, width);
    // One destroyed connection per owner is enough, however many pictures it asks for. It removes
    // the raw pointer from both tables before another object can be created at the same address.
    if (!m_watchedOwners.contains(owner)) {
        m_watchedOwners.insert(owner);
        connect(owner, &QObject::destroyed, this, [this, owner] {
            m_watchedOwners.remove(owner);
            forget(owner);
        });
    }
    // Each request gets a fresh token, starting at 1 because 0 marks a one-time load. An older
    // waiter of this owner no longer matches the binding and is skipped.
    const quint64 token = m_nextToken++;
    m_bindings.insert(owner, {url, width, token, completion});
    if (const WebImage *cached = m_memory.object(key)) {
        // A copy is taken because the completion may ask for other pictures or clear the memory,
        // which would delete the cached object.
        const WebImage image = *cached;
        if (completion)
            completion(image, std::nullopt);
        return;
    }
    start(key, url, width, {owner, true, token, std::move(completion)});
}

void WebImageLoader::forget(QObject *owner)
{
    const auto found = m_bindings.find(owner);
    if (found == m_bindings.end())
        return;
    // The key is built before the erase, which invalidates the iterator, and the job is judged
    // after it, so that this owner no longer counts as waiting.
    const QString key = requestKey(found->url, found->width);
    m_bindings.erase(found);
    abandonIfUnawaited(key);
}

void WebImageLoader::setImage(
    ImageView *view, const QUrl &url, const QImage &placeholder, Completion completion)
{
    if (!view)
        return;
    // The placeholder is skipped for a picture in memory, since the real one is set within this
    // same call. After an error the placeholder stays.
    if (!m_memory.contains(requestKey(url, 0)))
        view->setImage(placeholder);
    // The plain view pointer is enough here: the view is also the owner, and deliver skips waiters
    // whose owner is gone.
    request(view, url, 0, [view, completion](const WebImage &image, const std::optional<QString> &error) {
        if (!error) {
            if (image.isAnimated()) {
                view->setAnimationImages(image.frames, 0, image.delays);
                view->startAnimating();
            } else {
                view->setImage(image.image());
            }
        }
        if (completion)
            completion(image, error);
    });
}

void WebImageLoader::cancel(ImageView *view)
{
    forget(view);
}

void WebImageLoader::load(const QUrl &url, QObject *context, Completion completion)
{
    if (const std::optional<QString> refusal = refusalOf(url)) {
        if (completion)
            completion({}, refusal);
        return;
    }
    const QString key = requestKey(url, 0);
    if (const WebImage *cached = m_memory.object(key)) {
        if (completion)
            completion(*cached, std::nullopt);
        return;
    }
    // Token 0 ties the waiter to no binding, so only the end of its context can drop it, and it is
    // not asked for again after a failure.
    start(key, url, 0, {context, context != nullptr, 0, std::move(completion)});
}

// Joins a running job for the same key or starts one. Clearing the flag revives a job that was
// given up; if its worker has already stopped, the finished handler in readFromDisk sees the new
// waiter and runs it again.
void WebImageLoader::start(const QString &key, const QUrl &url, int width, Waiter waiter)
{
    m_waiting[key].append(std::move(waiter));
    if (const auto job = m_jobs.constFind(key); job != m_jobs.constEnd()) {
        *job->abandoned = false;
        return;
    }
    m_jobs.insert(key, {url, width, std::make_shared<std::atomic_bool>(false)});
    readFromDisk(key);
}

// A one-time load counts while its context lives, or always when it was given none. An owner's
// waiter counts only while the binding still carries its token, so outdated waiters left in the
// list do not keep a job going.
bool WebImageLoader::isAwaited(const QString &key) const
{
    for (const Waiter &waiter : m_waiting.value(key)) {
        if (waiter.token == 0) {
            if (!waiter.hadContext || waiter.context)
                return true;
            continue;
        }
        const auto binding = m_bindings.constFind(waiter.context.data());
        if (waiter.context && binding != m_bindings.constEnd() && binding->token == waiter.token)
            return true;
    }
    return false;
}

void WebImageLoader::abandonIfUnawaited(const QString &key)
{
    // A tile scrolled out of sight no longer needs its picture: a job that has not reached the
    // disk or the network yet stops, and the worker threads go to the tiles now in sight.
    const auto job = m_jobs.constFind(key);
    if (job != m_jobs.constEnd() && !isAwaited(key))
        *job->abandoned = true;
}

// Looks for the picture on a worker thread and acts on the outcome back on the loader's thread.
// The worker holds the disk cache by shared pointer and does not use the loader, so it can finish
// after the loader is gone.
void WebImageLoader::readFromDisk(const QString &key)
{
    const Job job = m_jobs.value(key);
    const QString full = fileName(job.url);
    const QString thumbnail = thumbnailName(job.url, job.width);
    const int width = job.width;
    auto *watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, key] {
        const Outcome outcome = watcher->result();
        watcher->deleteLater();
        if (outcome.abandoned) {
            // Someone may have asked for it again since the job stopped.
            if (isAwaited(key)) {
                *m_jobs.value(key).abandoned = false;
                readFromDisk(key);
            } else {
                m_jobs.remove(key);
                m_waiting.remove(key);
            }
            return;
        }
        if (outcome.needsNetwork)
            fetchFromNetwork(key);
        else
            deliver(key, outcome.image, outcome.error);
    });
    watcher->setFuture(QtConcurrent::run(
        [disk = m_disk, abandoned = job.abandoned, full, thumbnail, width]() -> Outcome {
            // The flag is read once, before any file is opened; work past this point runs to its
            // end.
            if (*abandoned)
                return {{}, std::nullopt, false, true};
            // The thumbnail file is tried first as the cheaper one to decode. Without it the
            // thumbnail is made from the whole picture and kept for next time.
            if (width > 0) {
                if (const std::optional<QByteArray> bytes = disk->read(thumbnail)) {
                    WebImage image = WebImage::decodeThumbnail(*bytes, width);
                    if (!image.isNull())
                        return {image, std::nullopt};
                    disk->remove(thumbnail);
                }
            }
            if (const std::optional<QByteArray> bytes = disk->read(full)) {
                WebImage image = decoded(*bytes, width);
                if (!image.isNull()) {
                    if (width > 0)
                        keepThumbnail(*disk, thumbnail, image.image());
                    return {image, std::nullopt};
                }
                // A damaged file is dropped and the picture fetched again.
                disk->remove(full);
            }
            return {{}, std::nullopt, true};
        }));
}

void WebImageLoader::fetchFromNetwork(const QString &key)
{
    // The owner may have moved on during the disk read. This is the last check before the
    // download; once sent, it is completed and cached even if nobody waits any more.
    if (!isAwaited(key)) {
        m_jobs.remove(key);
        m_waiting.remove(key);
        return;
    }
    const Job job = m_jobs.value(key);
    // The size limit is handed over when the session is made, so setMaximumReplyBytes has to be
    // called before the first fetch.
    if (!m_session) {
        m_session = new HttpSession(this);
        m_session->setMaximumReplyBytes(m_maximumReplyBytes);
    }
    Q_EMIT networkRequestStarted(job.url);
    HttpTask *task = m_session->send("GET", QNetworkRequest(job.url));
    connect(task, &HttpTask::finished, this, [this, key, job](const HttpResponse &response) {
        // Only a 2xx answer is decoded. A 503 marks the owners' requests for another try, while a
        // 404 is reported and left at that.
        if (response.hasTransportError() || response.statusCode < 200 || response.statusCode >= 300) {
            const QString reason = response.hasTransportError()
                ? response.transportErrorDescription
                : QStringLiteral("the server answered %1.").arg(response.statusCode);
            deliver(key, {}, QStringLiteral("The picture could not be loaded: %1").arg(reason),
                meansBackendAway(response) ? Source::backendAway : Source::network);
            return;
        }
        auto *watcher = new QFutureWatcher<WebImage>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, key] {
            const WebImage image = watcher->result();
            watcher->deleteLater();
            if (image.isNull())
                deliver(key, image, QStringLiteral("The address does not hold a picture."), Source::network);
            else
                deliver(key, image, std::nullopt, Source::network);
        });
        watcher->setFuture(
            QtConcurrent::run([disk = m_disk, bytes = response.body, full = fileName(job.url),
                                  thumbnail = thumbnailName(job.url, job.width), width = job.width] {
                WebImage image = decoded(bytes, width);
                // Only bytes that decode reach the disk, so an error page sent with status 200 is
                // not stored as a picture. The whole picture is kept even when a thumbnail was
                // asked for, and other widths can be made from it offline.
                if (!image.isNull()) {
                    disk->write(full, bytes);
                    if (width > 0)
                        keepThumbnail(*disk, thumbnail, image.image());
                }
                return image;
            }));
    });
}

// Ends the job for a key: remembers the picture, tells the waiters and plans retries.
void WebImageLoader::deliver(
    const QString &key, const WebImage &image, const std::optional<QString> &error, Source source)
{
    const bool backendAway = source == Source::backendAway;
    // Job and waiters leave the tables before any signal or completion runs, so a completion that
    // asks for the same address again starts a new job instead of joining this finished one.
    const Job job = m_jobs.take(key);
    const bool succeeded = !error && !image.isNull();
    // The cache gets its own copy because it may delete an entry at once when it costs more than
    // the whole limit. Pictures under 1 KB still cost 1.
    if (succeeded)
        m_memory.insert(key, new WebImage(image), int(std::max<qsizetype>(1, image.byteCost() / 1024)));
    const QList<Waiter> waiting = m_waiting.take(key);
    Q_EMIT loadFinished(job.url, succeeded);
    bool anyUnreached = false;
    for (const Waiter &waiter : waiting) {
        if (waiter.hadContext && !waiter.context)
            continue;
        if (waiter.token != 0) {
            const auto binding = m_bindings.find(waiter.context.data());
            if (binding == m_bindings.end() || binding->token != waiter.token)
                continue;
            // Set before the completion runs, because the completion may replace or remove this
            // binding. Any other result clears the mark.
            binding->failedToReach = backendAway;
            anyUnreached = anyUnreached || backendAway;
            // The owner heard of the first failure already; a failed retry stays silent and only a
            // picture is reported.
            if (waiter.retry && !succeeded)
                continue;
        }
        if (waiter.completion)
            waiter.completion(image, error);
    }
    // The timer fires once per start. If the backend is still away, the failed retries come back
    // here and start it again.
    if (anyUnreached && !m_retryTimer->isActive())
        m_retryTimer->start();
    // The backend answered: what it could not give a moment ago is asked for again now.
    if (succeeded && source == Source::network)
        QTimer::singleShot(0, this, &WebImageLoader::retryUnreached);
}

// Starts a new job for each binding marked as unreached. The mark is cleared first, so a second
// call does not queue the same owner twice. start() runs no completion itself, so the bindings do
// not change under this loop.
void WebImageLoader::retryUnreached()
{
    for (auto binding = m_bindings.begin(); binding != m_bindings.end(); ++binding) {
        if (!binding->failedToReach)
            continue;
        binding->failedToReach = false;
        start(requestKey(binding->url, binding->width), binding->url, binding->width,
            {binding.key(), true, binding->token, binding->completion, true});
    }
}
