#include "core/api/APIManager.h"
#include "core/model/ParameterType.h"
#include "platform/DeploymentConfig.h"
#include "platform/HttpSession.h"
#include "support/FixedReachability.h"
#include "support/ScriptedHttpServer.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>

Q_DECLARE_METATYPE(HttpResponse)

namespace {

// Loopback socket buffers on both sides and Qt's own read buffer: what a client that stops
// reading can still be sent before the server's writes block. A client without a bound reads
// on into its memory instead, many times this.
constexpr qint64 inFlightBytes = 16 * 1024 * 1024;

// The main thread busy for a while (a screen being built, a picture decoded): Qt's network
// thread goes on reading meanwhile, as far as the read bound lets it.
void busyMainThread()
{
    QThread::msleep(700);
}

} // namespace

// A server that answers with a chunked body that never ends: the client gives up at its limit
// having been sent at most the limit and what fits into the buffers on the way, whatever the
// request carried (the generation request carries its form as a file).
class TestEndlessReply : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void sessionStopsReadingAtItsLimit_data();
    void sessionStopsReadingAtItsLimit();
    void generationRequestStopsReadingAtItsLimit();
};

void TestEndlessReply::initTestCase()
{
    qRegisterMetaType<HttpResponse>();
}

void TestEndlessReply::sessionStopsReadingAtItsLimit_data()
{
    QTest::addColumn<QString>("body");
    QTest::newRow("GET without a body") << "none";
    QTest::newRow("POST of a body in memory") << "memory";
    QTest::newRow("POST of a body from a file, as the generation form") << "file";
}

void TestEndlessReply::sessionStopsReadingAtItsLimit()
{
    QFETCH(QString, body);
    constexpr qint64 limit = 4 * 1024 * 1024;

    ScriptedHttpServer server;
    server.enqueue(ScriptedReply::endless());
    HttpSession session;
    session.setMaximumReplyBytes(limit);
    QNetworkRequest request(server.baseUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));

    const QByteArray form(64 * 1024, 'f');
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(form);
    file.seek(0);
    HttpTask *task = body == QLatin1String("none") ? session.send("GET", request)
        : body == QLatin1String("memory")          ? session.send("POST", request, form)
                                                   : session.send("POST", request, &file);
    QSignalSpy finished(task, &HttpTask::finished);
    QTRY_VERIFY(server.chunkedBytesSent() > 0);
    busyMainThread();
    // A fast machine may have ended it already, while the first bytes were awaited: wait() would
    // then wait for a second end that never comes.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 30'000);

    const auto response = finished.first().first().value<HttpResponse>();
    QCOMPARE(response.transportError, QNetworkReply::UnknownContentError);
    QCOMPARE(response.transportErrorDescription, HttpTask::tooLargeDescription(limit));
    QVERIFY(response.body.isEmpty());
    QVERIFY2(server.chunkedBytesSent() <= limit + inFlightBytes,
        qPrintable(QStringLiteral("%1 bytes were sent for a limit of %2")
                       .arg(server.chunkedBytesSent())
                       .arg(limit)));
}

void TestEndlessReply::generationRequestStopsReadingAtItsLimit()
{
    ScriptedHttpServer server;
    server.enqueue(QStringLiteral("/generate/v2/prompt"), ScriptedReply::endless());
    DeploymentConfig config = DeploymentConfig::current();
    config.backendBaseUrl = server.baseUrl();
    DeploymentConfig::setCurrent(config);
    APIManager::shared().setReachability(std::make_shared<FixedReachability>(true));

    StabilityAiData data;
    const ParameterType parameters = ParameterType::textWithImage(QStringLiteral("a red fox No Style"), data);
    int failures = 0;
    QString message;
    APIManager::shared().uploadGeneration(
        parameters.prompt(), parameters.parameters(), std::nullopt, nullptr, {},
        [](const std::optional<CutOutModel> &) { QFAIL("an endless reply is no result"); },
        [&](const ErrorObject &error) {
            ++failures;
            message = error.message.value_or(QString());
        });
    QTRY_VERIFY(server.chunkedBytesSent() > 0);
    busyMainThread();
    QTRY_COMPARE_WITH_TIMEOUT(failures, 1, 30'000);

    const qint64 limit = HttpSession::defaultMaximumReplyBytes;
    QCOMPARE(message, HttpTask::tooLargeDescription(limit));
    QVERIFY2(server.chunkedBytesSent() <= limit + inFlightBytes,
        qPrintable(QStringLiteral("%1 bytes were sent for a limit of %2")
                       .arg(server.chunkedBytesSent())
                       .arg(limit)));
}

QTEST_GUILESS_MAIN(TestEndlessReply)
#include "tst_EndlessReply.moc"
