#include "shell/ImageLoader.h"

#include <QFile>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

std::optional<QImage> decode(const std::optional<QByteArray> &content)
{
    if (!content)
        return std::nullopt;
    QImage image;
    if (!image.loadFromData(*content))
        return std::nullopt;
    return image;
}

QNetworkAccessManager &network()
{
    static auto *manager = new QNetworkAccessManager;
    return *manager;
}

} // namespace

void ImageLoader::loadImage(const QUrl &address, QObject *context, Completion completion)
{
    if (address.isLocalFile() || address.scheme().isEmpty() || address.scheme() == QLatin1String("qrc")) {
        const QString path = address.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + address.path()
            : address.isLocalFile()                                   ? address.toLocalFile()
                                                                      : address.toString();
        auto *watcher = new QFutureWatcher<std::optional<QByteArray>>(context);
        QObject::connect(watcher, &QFutureWatcher<std::optional<QByteArray>>::finished, context,
            [watcher, completion = std::move(completion)] {
                completion(decode(watcher->result()));
                watcher->deleteLater();
            });
        watcher->setFuture(QtConcurrent::run([path]() -> std::optional<QByteArray> {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return std::nullopt;
            return file.readAll();
        }));
        return;
    }

    QNetworkReply *reply = network().get(QNetworkRequest(address));
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, completion = std::move(completion)] {
        reply->deleteLater();
        completion(decode(
            reply->error() == QNetworkReply::NoError ? std::optional(reply->readAll()) : std::nullopt));
    });
    // A reply whose context went away is still cleaned up.
    QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}
