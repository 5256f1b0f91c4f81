/*
 * Runs an httplib server whose handlers record each request and then answer it from the replies a
 * test has queued. Handlers run on httplib's worker threads while the test calls the public
 * methods, so the queues, the recorded requests and the hold state share one mutex. A request is
 * recorded before its reply is chosen, so a test can see it as received while its reply is still
 * held. Held requests sleep on a condition variable until a release or the destructor wakes them.
 */
#include "support/ScriptedHttpServer.h"

#include <QHash>
#include <QList>
#include <atomic>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <thread>

class ScriptedHttpServer::Private
{
public:
    httplib::Server server;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable releaseCondition;
    QList<ScriptedReply> anyPathReplies;
    QHash<QString, QList<ScriptedReply>> pathReplies;
    ScriptedReply fallback = ScriptedReply::json("{}", 404);
    QList<ReceivedRequest> received;
    int held = 0;
    // A counter rather than a flag, so that a release frees the requests already waiting and no
    // later ones: a request that begins to wait at 1 stays until the value moves on to 2.
    quint64 releaseGeneration = 0;
    bool stopping = false;
    // Atomic because the chunk provider adds to it without taking the mutex.
    std::atomic<qint64> chunkedBytesSent = 0;

    // The caller must hold the mutex, since this removes entries from the shared queues.
    ScriptedReply takeReply(const QString &path)
    {
        // A path whose replies are used up keeps its empty list in the hash, hence the emptiness
        // check before taking from it.
        auto forPath = pathReplies.find(path);
        if (forPath != pathReplies.end() && !forPath->isEmpty())
            return forPath->takeFirst();
        if (!anyPathReplies.isEmpty())
            return anyPathReplies.takeFirst();
        // Copied, not consumed, so it can answer any number of requests.
        return fallback;
    }

    void record(const httplib::Request &request, ReceivedRequest received)
    {
        received.method = QByteArray::fromStdString(request.method);
        received.path = QString::fromStdString(request.path);
        for (const auto &[key, value] : request.headers)
            received.headers.append({QByteArray::fromStdString(key), QByteArray::fromStdString(value)});
        std::unique_lock lock(mutex);
        this->received.append(std::move(received));
    }

    void answer(const httplib::Request &request, httplib::Response &response)
    {
        ScriptedReply reply;
        {
            std::unique_lock lock(mutex);
            reply = takeReply(QString::fromStdString(request.path));
            if (reply.held) {
                ++held;
                const quint64 generation = releaseGeneration;
                // Waiting gives up the mutex, so other requests and the test's calls go on
                // meanwhile. The condition is checked again at each wake-up, and once stopping is
                // set a held reply no longer waits at all.
                releaseCondition.wait(lock, [&] { return stopping || releaseGeneration != generation; });
                --held;
            }
        }
        response.status = reply.status;
        for (const auto &[key, value] : reply.headers)
            response.set_header(key.toStdString(), value.toStdString());
        if (reply.chunkedBytes > 0) {
            response.set_chunked_content_provider(reply.contentType.toStdString(),
                [this, remaining = reply.chunkedBytes](size_t, httplib::DataSink &sink) mutable {
                    static const std::string filler(64 * 1024, ' ');
                    const auto size = std::min<qint64>(remaining, qint64(filler.size()));
                    if (size > 0 && !sink.write(filler.data(), size_t(size)))
                        return false;
                    chunkedBytesSent += size;
                    remaining -= size;
                    if (remaining == 0)
                        sink.done();
                    return true;
                });
        } else if (!reply.body.isEmpty()) {
            response.set_content(reply.body.toStdString(), reply.contentType.toStdString());
        }
    }

    void handleWithContent(const httplib::Request &request, httplib::Response &response,
        const httplib::ContentReader &contentReader)
    {
        ReceivedRequest received;
        if (request.is_multipart_form_data()) {
            received.isMultipart = true;
            // The first callback opens a part and the second appends to the latest one, as a
            // part's content can arrive in several pieces after its header.
            contentReader(
                [&](const httplib::MultipartFormData &header) {
                    received.parts.append(
                        {QString::fromStdString(header.name), QString::fromStdString(header.filename),
                            QString::fromStdString(header.content_type), QByteArray()});
                    return true;
                },
                [&](const char *data, size_t length) {
                    received.parts.last().content.append(data, qsizetype(length));
                    return true;
                });
        } else {
            contentReader([&](const char *data, size_t length) {
                received.body.append(data, qsizetype(length));
                return true;
            });
        }
        // Recording has to come first, because answering may block on a held reply.
        record(request, std::move(received));
        answer(request, response);
    }
};

ScriptedHttpServer::ScriptedHttpServer(int port)
    : d(std::make_unique<Private>())
{
    const auto withContent
        = [this](const httplib::Request &request, httplib::Response &response,
              const httplib::ContentReader &reader) { d->handleWithContent(request, response, reader); };
    const auto withoutContent = [this](const httplib::Request &request, httplib::Response &response) {
        ReceivedRequest received;
        received.body = QByteArray::fromStdString(request.body);
        d->record(request, std::move(received));
        d->answer(request, response);
    };
    d->server.Get(".*", withoutContent);
    d->server.Delete(".*", withoutContent);
    d->server.Post(".*", withContent);
    d->server.Put(".*", withContent);
    d->server.Patch(".*", withContent);

    // One request per connection: an idle kept-alive connection would hold up stop() for the
    // whole keep-alive time-out.
    d->server.set_keep_alive_max_count(1);
    // A failed bind leaves a port of -1; then no thread starts and the destructor has none to
    // join.
    if (port == 0)
        d->port = d->server.bind_to_any_port("127.0.0.1");
    else
        d->port = d->server.bind_to_port("127.0.0.1", port) ? port : -1;
    if (d->port > 0) {
        d->thread = std::thread([this] { d->server.listen_after_bind(); });
        // stop() only reaches a server that is already accepting; wait for that moment so that
        // destruction never races the start.
        while (!d->server.is_running())
            std::this_thread::yield();
    }
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    {
        // Held handlers must be let go before the join, which would otherwise wait on them without
        // end. Setting the flag under the mutex keeps a handler from missing the wake-up between
        // its check and its sleep.
        std::unique_lock lock(d->mutex);
        d->stopping = true;
    }
    d->releaseCondition.notify_all();
    d->server.stop();
    if (d->thread.joinable())
        d->thread.join();
}

QUrl ScriptedHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(d->port));
}

int ScriptedHttpServer::port() const
{
    return d->port;
}

void ScriptedHttpServer::enqueue(const ScriptedReply &reply)
{
    std::unique_lock lock(d->mutex);
    d->anyPathReplies.append(reply);
}

void ScriptedHttpServer::enqueue(const QString &path, const ScriptedReply &reply)
{
    std::unique_lock lock(d->mutex);
    d->pathReplies[path].append(reply);
}

void ScriptedHttpServer::setFallbackReply(const ScriptedReply &reply)
{
    std::unique_lock lock(d->mutex);
    d->fallback = reply;
}

QList<ReceivedRequest> ScriptedHttpServer::received() const
{
    // The list is copied under the lock, so the caller can walk it while new requests arrive.
    std::unique_lock lock(d->mutex);
    return d->received;
}

int ScriptedHttpServer::receivedCount() const
{
    std::unique_lock lock(d->mutex);
    return int(d->received.size());
}

qint64 ScriptedHttpServer::chunkedBytesSent() const
{
    return d->chunkedBytesSent;
}

int ScriptedHttpServer::heldCount() const
{
    std::unique_lock lock(d->mutex);
    return d->held;
}

void ScriptedHttpServer::releaseHeldReplies()
{
    {
        // Replies still in a queue are unaffected: a held one taken after this waits for the next
        // release.
        std::unique_lock lock(d->mutex);
        ++d->releaseGeneration;
    }
    d->releaseCondition.notify_all();
}
