#pragma once

#include "support/ReceivedRequest.h"
#include "support/ScriptedReply.h"

#include <QString>
#include <QUrl>
#include <memory>

// An HTTP server on 127.0.0.1 (a free port, its own threads) that answers what a test scripts
// and records what it received. It listens from construction to destruction.
//
//     ScriptedHttpServer server;
//     server.enqueue("/api/data/styles", ScriptedReply::json(R"([{"name":"Oil"}])"));
//     config.backendBaseUrl = server.baseUrl();           // "http://127.0.0.1:<port>/"
//     ... start the request ...
//     QTRY_COMPARE(server.receivedCount(), 1);
//     QCOMPARE(server.received().first().method, "GET");
//
// A request takes the first reply queued for its path, else the first reply queued for any path,
// else the fallback reply (404 with an empty JSON object unless set). Methods answered: GET, POST,
// PUT, PATCH, DELETE. All members are safe to call from the test's thread while requests run.
class ScriptedHttpServer
{
public:
    // Port 0: a free one. A given port (a backend coming back where it was) must be free.
    explicit ScriptedHttpServer(int port = 0);
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer &) = delete;
    ScriptedHttpServer &operator=(const ScriptedHttpServer &) = delete;

    QUrl baseUrl() const;
    int port() const;

    // For the next request on any path.
    void enqueue(const ScriptedReply &reply);
    // For the next request on exactly this path (leading slash, no query).
    void enqueue(const QString &path, const ScriptedReply &reply);
    void setFallbackReply(const ScriptedReply &reply);

    QList<ReceivedRequest> received() const;
    int receivedCount() const;
    // The body bytes of chunked replies handed to the connections so far: how much a client was
    // sent, whatever it kept.
    qint64 chunkedBytesSent() const;
    // Requests currently waiting on a held reply.
    int heldCount() const;
    void releaseHeldReplies();

private:
    class Private;
    std::unique_ptr<Private> d;
};
