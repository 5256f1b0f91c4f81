/*
 * Turns a web address into a decoded picture in three steps: the address is checked, the bytes are
 * fetched through one shared session, and a worker thread decodes them. Each step that fails ends
 * in the completion with no value. The context object ties the steps together: it receives every
 * signal and queued call, so once it is destroyed the completion is not run.
 */
#include "shell/ImageLoader.h"

#include "platform/AddressRule.h"
#include "platform/Diagnostics.h"
#include "platform/HttpSession.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

HttpSession &pictureSession()
{
    static HttpSession *session = [] {
        auto *made = new HttpSession(QCoreApplication::instance());
        made->setMaximumReplyBytes(HttpSession::maximumPictureReplyBytes);
        return made;
    }();
    return *session;
}

void decodeLater(const QByteArray &content, QObject *context, ImageLoader::Completion completion)
{
    // The watcher brings the result back from the worker to the context's thread. It is the
    // context's child, so it is freed even if it never finishes.
    auto *watcher = new QFutureWatcher<std::optional<QImage>>(context);
    QObject::connect(watcher, &QFutureWatcher<std::optional<QImage>>::finished, context,
        [watcher, completion = std::move(completion)] {
            completion(watcher->result());
            watcher->deleteLater();
        });
    // The bytes are captured by value, so they outlive the reply and the context while the worker
    // reads them.
    watcher->setFuture(QtConcurrent::run([content]() -> std::optional<QImage> {
        QImage image;
        if (!image.loadFromData(content))
            return std::nullopt;
        return image;
    }));
}

} // namespace

void ImageLoader::loadImage(const QUrl &address, QObject *context, Completion completion)
{
    if (const auto refusal = AddressRule::refusalOf(address)) {
        qCDebug(lcDiagnostics).noquote() << "Picture refused:" << *refusal;
        // Queued, so that a refused address does not run the completion before loadImage has
        // returned.
        QMetaObject::invokeMethod(
            context, [completion = std::move(completion)] { completion(std::nullopt); },
            Qt::QueuedConnection);
        return;
    }
    HttpTask *task = pictureSession().send("GET", QNetworkRequest(address));
    const QPointer<QObject> guard(context);
    QObject::connect(task, &HttpTask::finished, context,
        [guard, completion = std::move(completion)](const HttpResponse &response) {
            if (!guard)
                return;
            // Only 200 to 299 counts as loaded; a 404 that carries a picture as its body still
            // gives nothing.
            if (response.hasTransportError() || response.statusCode < 200 || response.statusCode > 299) {
                qCDebug(lcDiagnostics).noquote()
                    << "Picture not loaded:" << response.transportErrorDescription << response.statusCode;
                completion(std::nullopt);
                return;
            }
            decodeLater(response.body, guard, completion);
        });
}
