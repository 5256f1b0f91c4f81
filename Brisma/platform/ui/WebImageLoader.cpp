#include "platform/ui/WebImageLoader.h"

#include "platform/AddressRule.h"
#include "platform/DeploymentConfig.h"
#include "platform/HttpSession.h"
#include "platform/ui/ImageView.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent>

namespace {

const char *const urlProperty = "brismaWebImageUrl";
const char *const tokenProperty = "brismaWebImageToken";

// Decoded pictures kept in memory, in kilobytes.
constexpr int memoryBudgetKilobytes = 192 * 1024;

std::shared_ptr<WebImageLoader> &sharedLoader()
{
    static std::shared_ptr<WebImageLoader> loader;
    return loader;
}

} // namespace

WebImageLoader::WebImageLoader(const QString &diskCacheFolder, QObject *parent)
    : QObject(parent)
    , m_folder(diskCacheFolder.isEmpty() ? defaultDiskCacheFolder() : diskCacheFolder)
    , m_session(new HttpSession(this))
    , m_memory(memoryBudgetKilobytes)
{
    m_session->setMaximumReplyBytes(HttpSession::maximumPictureReplyBytes);
}

WebImageLoader::~WebImageLoader() = default;

WebImageLoader &WebImageLoader::shared()
{
    auto &loader = sharedLoader();
    if (!loader)
        loader = std::make_shared<WebImageLoader>();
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

QString WebImageLoader::diskCachePath(const QUrl &url) const
{
    const QByteArray hash
        = QCryptographicHash::hash(cacheKey(url).toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(m_folder).filePath(QString::fromLatin1(hash));
}

void WebImageLoader::setImage(
    ImageView *view, const QUrl &url, const QImage &placeholder, Completion completion)
{
    if (!view)
        return;
    const quint64 token = m_nextToken++;
    view->setProperty(urlProperty, url);
    view->setProperty(tokenProperty, token);

    if (m_memory.contains(cacheKey(url))) {
        const WebImage image = *m_memory.object(cacheKey(url));
        if (image.isAnimated()) {
            view->setAnimationImages(image.frames, 0, image.delays);
            view->startAnimating();
        } else {
            view->setImage(image.image());
        }
        if (completion)
            completion(image, std::nullopt);
        return;
    }

    view->setImage(placeholder);
    QPointer<ImageView> guard(view);
    load(url, view, [guard, token, completion](const WebImage &image, const std::optional<QString> &error) {
        // A view given another address since then keeps what it shows now.
        if (!guard || guard->property(tokenProperty).toULongLong() != token)
            return;
        if (!error) {
            if (image.isAnimated()) {
                guard->setAnimationImages(image.frames, 0, image.delays);
                guard->startAnimating();
            } else {
                guard->setImage(image.image());
            }
        }
        if (completion)
            completion(image, error);
    });
}

void WebImageLoader::cancel(ImageView *view)
{
    if (view)
        view->setProperty(tokenProperty, m_nextToken++);
}

void WebImageLoader::load(const QUrl &url, QObject *context, Completion completion)
{
    if (!url.isValid() || url.isEmpty()) {
        if (completion)
            completion({}, QStringLiteral("The picture has no valid address."));
        return;
    }
    if (const auto refusal = AddressRule::refusalOf(url)) {
        if (completion)
            completion({}, *refusal);
        return;
    }
    const QString key = cacheKey(url);
    if (m_memory.contains(key)) {
        if (completion)
            completion(*m_memory.object(key), std::nullopt);
        return;
    }
    const bool first = !m_waiting.contains(key);
    m_waiting[key].append({context, context != nullptr, std::move(completion)});
    if (first)
        fetch(url);
}

void WebImageLoader::fetch(const QUrl &url)
{
    // From the disk cache when it is there, else from the network.
    const QString path = diskCachePath(url);
    auto *watcher = new QFutureWatcher<WebImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, url] {
        const WebImage image = watcher->result();
        watcher->deleteLater();
        if (!image.isNull()) {
            deliver(url, image, std::nullopt);
            return;
        }
        fetchFromNetwork(url);
    });
    watcher->setFuture(QtConcurrent::run([path]() -> WebImage {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return WebImage::decode(file.readAll());
    }));
}

void WebImageLoader::fetchFromNetwork(const QUrl &url)
{
    Q_EMIT networkRequestStarted(url);
    HttpTask *task = m_session->send("GET", QNetworkRequest(url));
    connect(task, &HttpTask::finished, this, [this, url](const HttpResponse &response) {
        if (response.hasTransportError()) {
            deliver(url, {},
                QStringLiteral("The picture could not be loaded: %1")
                    .arg(response.transportErrorDescription));
            return;
        }
        if (response.statusCode < 200 || response.statusCode > 299) {
            deliver(url, {},
                QStringLiteral("The picture could not be loaded: the server answered with status %1.")
                    .arg(response.statusCode));
            return;
        }
        const QByteArray bytes = response.body;
        const QString cachePath = diskCachePath(url);
        const QString folder = m_folder;
        auto *watcher = new QFutureWatcher<WebImage>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, url] {
            const WebImage image = watcher->result();
            watcher->deleteLater();
            if (image.isNull())
                deliver(url, image, QStringLiteral("The address does not hold a picture."));
            else
                deliver(url, image, std::nullopt);
        });
        watcher->setFuture(QtConcurrent::run([bytes, cachePath, folder] {
            WebImage image = WebImage::decode(bytes);
            if (!image.isNull() && QDir().mkpath(folder)) {
                QSaveFile file(cachePath);
                if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
                    file.commit();
            }
            return image;
        }));
    });
}

void WebImageLoader::deliver(const QUrl &url, const WebImage &image, const std::optional<QString> &error)
{
    const QString key = cacheKey(url);
    if (!error && !image.isNull())
        m_memory.insert(
            key, new WebImage(image), static_cast<int>(std::max<qsizetype>(1, image.byteCost() / 1024)));
    const QList<Waiter> waiting = m_waiting.take(key);
    Q_EMIT loadFinished(url, !error && !image.isNull());
    for (const Waiter &waiter : waiting) {
        if (waiter.hadContext && !waiter.context)
            continue;
        if (waiter.completion)
            waiter.completion(image, error);
    }
}
