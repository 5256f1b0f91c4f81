/*
 * Sends requests through HttpSession, mostly to a scripted server on this machine, and checks what
 * the HttpTask reports when it ends. The usual path is to enqueue a ScriptedReply, call exchange()
 * and examine the one HttpResponse that the finished signal carries. The tests keep two outcomes
 * apart: a status sent by the server, whatever its value, and a transport failure with its own
 * error and description. Replies are enqueued before the request that is to receive them, and
 * waiting runs the event loop, without which no task would end.
 */
#include "platform/HttpSession.h"
#include "support/ScriptedHttpServer.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTest>

// Both types travel inside a QVariant: HttpResponse as a signal argument recorded by QSignalSpy,
// ScriptedReply as a column of test data.
Q_DECLARE_METATYPE(HttpResponse)
Q_DECLARE_METATYPE(ScriptedReply)

class TestHttpSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void statusBodyAndHeadersPassThrough_data();
    void statusBodyAndHeadersPassThrough();
    void refusedRequestIsNeverSentAndEndsLater();
    void redirectToARemotePlainHttpHostIsRefused();
    void redirectWithinTheLocalServerIsFollowed();
    void closedPortIsATransportFailure();
    void idleRequestTimesOut();
    void uploadReportsProgressAndBody();
    void repliesLargerThanTheLimitFail_data();
    void repliesLargerThanTheLimitFail();

private:
    // Sends and waits (through the event loop) for the one finished response.
    static std::optional<HttpResponse> exchange(
        HttpSession &session, const QByteArray &method, const QUrl &url, QIODevice *body = nullptr);
};

void TestHttpSession::initTestCase()
{
    // Done before the first spy is made, so that spies can store the argument of finished.
    qRegisterMetaType<HttpResponse>();
}

std::optional<HttpResponse> TestHttpSession::exchange(
    HttpSession &session, const QByteArray &method, const QUrl &url, QIODevice *body)
{
    HttpTask *task = session.send(method, QNetworkRequest(url), body);
    // The spy is attached after send() has returned, which works because a task does not end
    // inside the call that started it; refusedRequestIsNeverSentAndEndsLater checks that rule. An
    // end reported from within send() would be missed here and look like a timeout.
    QSignalSpy finished(task, &HttpTask::finished);
    // Gives nullopt when nothing ended within ten seconds or when more than one end was recorded,
    // so callers verify the optional before they use it.
    if (!finished.wait(10'000) || finished.size() != 1)
        return std::nullopt;
    return finished.first().first().value<HttpResponse>();
}

void TestHttpSession::statusBodyAndHeadersPassThrough_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("200 with JSON") << 200 << QByteArray(R"([{"name":"Oil"}])");
    QTest::newRow("201 created") << 201 << QByteArray("{}");
    QTest::newRow("204 without body") << 204 << QByteArray();
    QTest::newRow("400 with JSON") << 400 << QByteArray(R"({"error":"bad"})");
    QTest::newRow("404 with JSON") << 404 << QByteArray("{}");
    QTest::newRow("500 with JSON") << 500 << QByteArray(R"({"error":"down"})");
    QTest::newRow("503 without body") << 503 << QByteArray();
}

// A status the server sends, success or not, is the caller's to judge: never a transport failure.
void TestHttpSession::statusBodyAndHeadersPassThrough()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);

    ScriptedHttpServer server;
    server.enqueue(QStringLiteral("/api/data/styles"),
        ScriptedReply::json(body, status).withHeader("X-Request-Id", "abc"));
    HttpSession session;

    const auto response = exchange(session, "GET", server.baseUrl().resolved(QUrl("api/data/styles")));
    QVERIFY(response);
    QVERIFY2(!response->hasTransportError(), qPrintable(response->transportErrorDescription));
    QCOMPARE(response->statusCode, status);
    QCOMPARE(response->body, body);
    // The reply was scripted with "X-Request-Id" and is asked for in lower case: header names
    // compare without regard to case.
    QCOMPARE(response->header("x-request-id"), QByteArray("abc"));

    const ReceivedRequest received = server.received().first();
    QCOMPARE(received.method, QByteArray("GET"));
    QCOMPARE(received.path, QStringLiteral("/api/data/styles"));
    QVERIFY(received.header("User-Agent")->startsWith("Brisma"));
    // Polled rather than compared at once, since the task may still be counted when finished is
    // delivered.
    QTRY_COMPARE(session.activeTaskCount(), 0);
}

void TestHttpSession::refusedRequestIsNeverSentAndEndsLater()
{
    HttpSession session;
    HttpTask *task = session.send("GET", QNetworkRequest(QUrl("http://api.example.com/api/data/styles")));
    QSignalSpy finished(task, &HttpTask::finished);
    QCOMPARE(finished.size(), 0); // not inside the call that started it
    // A refused request counts as active like any other until its end has been delivered.
    QCOMPARE(session.activeTaskCount(), 1);
    QTRY_COMPARE(finished.size(), 1);
    const auto response = finished.first().first().value<HttpResponse>();
    QVERIFY(response.hasTransportError());
    // Status 0 stands for no HTTP answer at all.
    QCOMPARE(response.statusCode, 0);
    QVERIFY(response.transportErrorDescription.contains(QLatin1String("api.example.com")));
    QTRY_COMPARE(session.activeTaskCount(), 0);
}

void TestHttpSession::redirectToARemotePlainHttpHostIsRefused()
{
    ScriptedHttpServer server;
    // The first address is the local server and is allowed, so the refusal has to come from
    // checking the target of the redirect as well.
    server.enqueue(ScriptedReply::redirect(302, "http://api.example.com/steal"));
    HttpSession session;

    const auto response = exchange(session, "GET", server.baseUrl());
    QVERIFY(response);
    QCOMPARE(response->transportError, QNetworkReply::InsecureRedirectError);
    QVERIFY(response->transportErrorDescription.contains(QLatin1String("api.example.com")));
}

void TestHttpSession::redirectWithinTheLocalServerIsFollowed()
{
    ScriptedHttpServer server;
    server.enqueue(QStringLiteral("/old"), ScriptedReply::redirect(301, "/new"));
    server.enqueue(QStringLiteral("/new"), ScriptedReply::json("[]"));
    HttpSession session;

    const auto response = exchange(session, "GET", server.baseUrl().resolved(QUrl("old")));
    QVERIFY(response);
    // The caller sees the final answer, 200 from /new, and not the 301 that led there.
    QCOMPARE(response->statusCode, 200);
    QCOMPARE(response->body, QByteArray("[]"));
    // The server receives two requests, /old and then /new, hence last().
    QCOMPARE(server.received().last().path, QStringLiteral("/new"));
}

void TestHttpSession::closedPortIsATransportFailure()
{
    QUrl closed;
    {
        // The server lives just long enough to hand out an address. Once it is destroyed nothing
        // listens on that port, so the connection is refused.
        ScriptedHttpServer server;
        closed = server.baseUrl();
    }
    HttpSession session;
    const auto response = exchange(session, "GET", closed);
    QVERIFY(response);
    QCOMPARE(response->transportError, QNetworkReply::ConnectionRefusedError);
    QCOMPARE(response->statusCode, 0);
    QCOMPARE(response->transportErrorDescription, QStringLiteral("Could not connect to the server."));
}

void TestHttpSession::idleRequestTimesOut()
{
    ScriptedHttpServer server;
    server.enqueue(ScriptedReply::json("{}").heldUntilReleased());
    HttpSession session;
    // This has to stay well below the ten seconds that exchange() waits; otherwise exchange()
    // would give up first and return nullopt instead of the timeout response.
    session.setIdleTimeout(300);

    const auto response = exchange(session, "GET", server.baseUrl());
    // Released ahead of the checks, because a failing QVERIFY returns from the function and would
    // skip it.
    server.releaseHeldReplies();
    QVERIFY(response);
    QVERIFY(response->hasTransportError());
    QCOMPARE(response->transportErrorDescription, QStringLiteral("The request timed out."));
}

void TestHttpSession::uploadReportsProgressAndBody()
{
    ScriptedHttpServer server;
    server.enqueue(ScriptedReply::json("{}"));
    HttpSession session;
    QByteArray payload(3 * 1024 * 1024, 'x');
    // QBuffer works on payload itself and not on a copy, so both have to stay alive and unchanged
    // until the upload has finished.
    QBuffer body(&payload);
    body.open(QIODevice::ReadOnly);

    QNetworkRequest request(server.baseUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    // Sent without exchange(), because the progress spy must be attached to the task before the
    // event loop runs.
    HttpTask *task = session.send("POST", request, &body);
    QSignalSpy progress(task, &HttpTask::uploadProgress);
    QSignalSpy finished(task, &HttpTask::finished);
    QVERIFY(finished.wait(10'000));

    QVERIFY(!progress.isEmpty());
    // The last report must show the whole upload: 3 * 1024 * 1024 = 3145728 bytes, both as sent
    // and as total.
    QCOMPARE(progress.last().at(0).toLongLong(), payload.size());
    QCOMPARE(progress.last().at(1).toLongLong(), payload.size());
    QCOMPARE(server.received().first().body.size(), payload.size());
}

void TestHttpSession::repliesLargerThanTheLimitFail_data()
{
    QTest::addColumn<ScriptedReply>("reply");

    // 300 KiB is 307200 bytes against the limit of 262144 set in the test.
    QTest::newRow("announced length over the limit") << ScriptedReply::json(QByteArray(300 * 1024, ' '));
    // Without an announced length the limit can be noticed only by counting what arrives; 64 MiB
    // is 256 times the limit.
    QTest::newRow("chunked, no length, far over the limit") << ScriptedReply::chunked(64 * 1024 * 1024);
}

// A hostile or broken server cannot make the client buffer without end.
void TestHttpSession::repliesLargerThanTheLimitFail()
{
    QFETCH(ScriptedReply, reply);

    ScriptedHttpServer server;
    server.enqueue(reply);
    HttpSession session;
    session.setMaximumReplyBytes(256 * 1024);

    const auto response = exchange(session, "GET", server.baseUrl());
    QVERIFY(response);
    // A reply that breaks the limit is dropped as a whole: the caller gets neither its status nor
    // the part already read.
    QCOMPARE(response->statusCode, 0);
    QVERIFY(response->body.isEmpty());
    QCOMPARE(response->transportError, QNetworkReply::UnknownContentError);
    QCOMPARE(response->transportErrorDescription,
        QStringLiteral("The server's reply is too large (over 256 KiB) and was not accepted."));

    // Just under the limit still arrives whole.
    server.enqueue(ScriptedReply::chunked(255 * 1024));
    // 255 KiB is 261120 bytes, 1024 below the limit. The same session is used again, so a rejected
    // reply must not spoil the next request.
    const auto small = exchange(session, "GET", server.baseUrl());
    QVERIFY(small);
    QVERIFY2(!small->hasTransportError(), qPrintable(small->transportErrorDescription));
    QCOMPARE(small->body.size(), 255 * 1024);
}

QTEST_GUILESS_MAIN(TestHttpSession)
#include "tst_HttpSession.moc"
