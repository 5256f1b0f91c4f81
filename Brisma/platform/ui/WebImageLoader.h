#pragma once

#include "platform/HttpSession.h"
#include "platform/ui/WebImage.h"

#include <QCache>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class DiskCache;
class ImageView;
class QTimer;

// The one way pictures reach the screens. Every address passes one check, then the picture comes
// from the memory cache, the disk cache or the network, decoded on a worker thread: whole for the
// viewers, or no wider than a grid's tile for thumbnails. Pictures fetched from the web are kept
// in a bounded disk cache (the whole picture and each thumbnail made from it), so what was seen
// once stays viewable offline. An owner (a view, a tile) shows one picture at a time: asking for
// another replaces the earlier one, whose late arrival is dropped, and a picture that could not be
// fetched because the backend was away is fetched again by itself when it is back.
class WebImageLoader : public QObject
{
    Q_OBJECT

public:
    using Completion = std::function<void(const WebImage &image, const std::optional<QString> &error)>;

    static constexpr qint64 defaultDiskCacheBytes = 256LL * 1024 * 1024;
    static constexpr qint64 defaultMemoryCacheBytes = 48LL * 1024 * 1024;

    // Empty folder: the default one (the deployment's data folder, else the cache location).
    explicit WebImageLoader(const QString &diskCacheFolder = {}, QObject *parent = nullptr,
        qint64 diskCacheBytes = defaultDiskCacheBytes, qint64 memoryCacheBytes = defaultMemoryCacheBytes);
    ~WebImageLoader() override;

    static WebImageLoader &shared();
    // Tests install a loader with a folder of their own; nullptr brings a default one back.
    static void setShared(std::shared_ptr<WebImageLoader> loader);

    // Why a picture address is not loaded, or nothing when it may be. The one check every
    // address passes before anything is read or fetched.
    static std::optional<QString> refusalOf(const QUrl &url);

    // The picture `owner` shows from now on, whole (width 0) or as a thumbnail no wider than
    // `width` pixels. The completion runs at once for a picture in memory, else later on the main
    // thread; after a failure to reach the backend it runs again with the picture once the backend
    // answers. It never runs after `owner` is gone or has asked for another picture.
    void request(QObject *owner, const QUrl &url, int width, Completion completion);
    // `owner` no longer waits for its picture.
    void forget(QObject *owner);

    void setImage(
        ImageView *view, const QUrl &url, const QImage &placeholder = {}, Completion completion = {});
    // Stops setting `view` from the address it was last given.
    void cancel(ImageView *view);
    // Loads the whole picture once, without an owner; the completion runs later (at once for a
    // picture in memory) and is dropped when `context` is gone by then.
    void load(const QUrl &url, QObject *context, Completion completion);

    QString diskCacheFolder() const;
    DiskCache &diskCache() const { return *m_disk; }
    QString diskCachePath(const QUrl &url) const;
    // The disk cache's name for the picture at `url`, whole (0) or as the thumbnail of a width.
    static QString diskCacheName(const QUrl &url, int width = 0);
    bool isInMemory(const QUrl &url, int width = 0) const
    {
        return m_memory.contains(requestKey(url, width));
    }
    void clearMemory() { m_memory.clear(); }
    // How long to wait before asking again for pictures the backend did not give.
    void setRetryInterval(int milliseconds);
    // The largest picture accepted from the network (tests lower it).
    void setMaximumReplyBytes(qint64 bytes) { m_maximumReplyBytes = bytes; }

    static QString defaultDiskCacheFolder();
    // The width a thumbnail of at least `width` pixels is decoded at: tiles of nearly the same
    // width share one thumbnail.
    static int thumbnailWidth(int width);

Q_SIGNALS:
    // A load from the network started (not for memory or disk hits).
    void networkRequestStarted(const QUrl &url);
    // A load of an address ended, with or without a picture.
    void loadFinished(const QUrl &url, bool succeeded);

private:
    struct Waiter
    {
        QPointer<QObject> context;
        bool hadContext = false;
        quint64 token = 0; // the owner's request it answers; 0 for a one-time load
        Completion completion;
        bool retry = false; // asks again after a failure that was reported already
    };
    struct Binding
    {
        QUrl url;
        int width = 0;
        quint64 token = 0;
        Completion completion;
        bool failedToReach = false;
    };
    struct Job
    {
        QUrl url;
        int width = 0;
        std::shared_ptr<std::atomic_bool> abandoned;
    };
    struct Outcome;

    static QString requestKey(const QUrl &url, int width);
    void start(const QString &key, const QUrl &url, int width, Waiter waiter);
    bool isAwaited(const QString &key) const;
    void abandonIfUnawaited(const QString &key);
    void readFromDisk(const QString &key);
    void fetchFromNetwork(const QString &key);
    enum class Source { device, network, backendAway };
    void deliver(const QString &key, const WebImage &image, const std::optional<QString> &error,
        Source source = Source::device);
    void retryUnreached();

    std::shared_ptr<DiskCache> m_disk;
    qint64 m_maximumReplyBytes = HttpSession::maximumPictureReplyBytes;
    HttpSession *m_session = nullptr; // made on the first fetch: start-up does not pay for it
    QTimer *m_retryTimer;
    QCache<QString, WebImage> m_memory; // costs in kilobytes
    QHash<QString, QList<Waiter>> m_waiting;
    QHash<QString, Job> m_jobs;
    QHash<QObject *, Binding> m_bindings;
    QSet<QObject *> m_watchedOwners;
    quint64 m_nextToken = 1;
};
