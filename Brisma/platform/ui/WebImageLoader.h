#pragma once

#include "platform/ui/WebImage.h"

#include <QCache>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class ImageView;
class HttpSession;

// Sets image views from web addresses: the placeholder at once, then the picture from the memory
// cache, the disk cache or the network. Every address must pass AddressRule first: a picture
// address comes from a server, and must not read local files or reach past the transport rule. Pictures
// fetched from the web are kept on disk, so what was seen once stays viewable offline. A view that is given
// another address (a reused cell) never shows the picture of the address it was given before.
class WebImageLoader : public QObject
{
    Q_OBJECT

public:
    using Completion = std::function<void(const WebImage &image, const std::optional<QString> &error)>;

    // Empty folder: the default one (the deployment's data folder, else the cache location).
    explicit WebImageLoader(const QString &diskCacheFolder = {}, QObject *parent = nullptr);
    ~WebImageLoader() override;

    static WebImageLoader &shared();
    // Tests install a loader with a folder of their own; nullptr brings a default one back.
    static void setShared(std::shared_ptr<WebImageLoader> loader);

    void setImage(
        ImageView *view, const QUrl &url, const QImage &placeholder = {}, Completion completion = {});
    // Stops setting `view` from the address it was last given.
    void cancel(ImageView *view);
    // Loads without a view; the completion runs later (at once for a picture in memory).
    void load(const QUrl &url, QObject *context, Completion completion);

    QString diskCacheFolder() const { return m_folder; }
    QString diskCachePath(const QUrl &url) const;
    bool isInMemory(const QUrl &url) const { return m_memory.contains(cacheKey(url)); }
    void clearMemory() { m_memory.clear(); }

    static QString defaultDiskCacheFolder();

Q_SIGNALS:
    // A load from the network started (not for memory or disk hits).
    void networkRequestStarted(const QUrl &url);
    // A load of an address ended, with or without a picture.
    void loadFinished(const QUrl &url, bool succeeded);

private:
    struct Waiter
    {
        QPointer<QObject> context;
        bool hadContext;
        Completion completion;
    };

    static QString cacheKey(const QUrl &url) { return url.toString(QUrl::FullyEncoded); }
    void fetch(const QUrl &url);
    void fetchFromNetwork(const QUrl &url);
    void deliver(const QUrl &url, const WebImage &image, const std::optional<QString> &error);

    QString m_folder;
    HttpSession *m_session;
    QCache<QString, WebImage> m_memory;
    QHash<QString, QList<Waiter>> m_waiting;
    quint64 m_nextToken = 1;
};
