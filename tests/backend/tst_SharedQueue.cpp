/*
 * Runs backend servers inside the test process, gives them fake diffusion servers to make the
 * pictures, and talks to them over HTTP as a client does. A typical test creates a fresh database,
 * starts backends on it with start(), sends work to one and asks another about it, then looks at
 * the fakes to see who did the work. The PostgreSQL server is brought up in initTestCase() before
 * the tests. Requests that block until their pictures are done run on a thread of their own when
 * the test has to act meanwhile, and eventually() waits for changes that take time to arrive.
 */
#include "BackendTestClient.h"
#include "FakeDiffusionServer.h"
#include "PostgresServer.h"
#include "server/BackendServer.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <thread>

// Backends that share their queue, progress, cancels, results and short links through one
// database: several on a real PostgreSQL started here, and one on SQLite for the results kept by
// id. No backend routes anything to another; the database alone connects them.
class TestSharedQueue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void resultIsKeptAndFetchedById_data();
    void resultIsKeptAndFetchedById();
    void progressAndCancelWorkOnAnotherBackend();
    void aJobQueuedOnOneBackendRunsOnAnotherWithAFreeServer();
    void linksMadeOnOneBackendResolveOnAnother();
    void threeBackendsRunEveryJobOnce();

private:
    // Returns null when the backend does not start, after printing its error, so callers check the
    // pointer before using it.
    std::unique_ptr<BackendServer> start(const QString &database, const QList<QUrl> &servers);

    // Belongs to the test object and so outlives the backends, which are local to each test.
    std::unique_ptr<PostgresServer> m_postgres;
    QTemporaryDir m_shared; // the pictures folder every backend shares
    // Raised before each new database is named, giving shared1, shared2 and so on, so no test
    // finds jobs or links left by an earlier one.
    int m_databases = 0;
};

namespace {

QMap<QString, QString> generation(const QString &prompt, int samples = 1)
{
    return BackendTestClient::generation(prompt, 64, 64, samples, 7);
}

// Tries the condition every 10 milliseconds, 1000 times by default; time spent in the condition
// itself comes on top. The condition may run many times, so it should only ask and not change
// anything.
bool eventually(const std::function<bool()> &done, int seconds = 10)
{
    for (int i = 0; i < seconds * 100; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A request that got no response gives an empty object, so the check on its fields fails instead
// of reading a missing response.
QJsonObject json(const httplib::Result &result)
{
    return result ? BackendTestClient::json(result).object() : QJsonObject();
}

// Sends a generation that does not wait on the connection: the id comes back at once.
httplib::Result submitAsync(BackendTestClient &client, const QMap<QString, QString> &fields, const std::string &id)
{
    httplib::Headers headers {{"X-Generation-Id", id}, {"Prefer", "respond-async"}};
    return client.http().Post("/generate/v2/prompt", headers, BackendTestClient::form(fields));
}

httplib::Result result(BackendTestClient &client, const std::string &id)
{
    return client.http().Get(("/generate/v2/result/" + id).c_str());
}

} // namespace

void TestSharedQueue::initTestCase()
{
    m_postgres = std::make_unique<PostgresServer>();
    // A machine without PostgreSQL skips the whole class, the SQLite row included. An installed
    // server that does not run is a failure.
    if (!m_postgres->isInstalled())
        QSKIP(qPrintable(m_postgres->problem()));
    QVERIFY2(m_postgres->isRunning(), qPrintable(m_postgres->problem()));
}

std::unique_ptr<BackendServer> TestSharedQueue::start(const QString &database, const QList<QUrl> &servers)
{
    BackendConfig config;
    config.host = QStringLiteral("127.0.0.1");
    // Port 0 lets the system choose a free port, so several backends can run side by side. Clients
    // take the address from baseUrl() after the start.
    config.port = 0;
    config.dataDir = m_shared.path();
    config.database = database;
    config.diffusionServers = servers;
    config.progressIntervalMilliseconds = 20;
    config.heartbeatMilliseconds = 50;
    config.jobLeaseMilliseconds = 3000;
    config.jobPollMilliseconds = 50;
    // Leaves room for the 18 jobs that threeBackendsRunEveryJobOnce() sends without waiting for
    // any to finish.
    config.maxQueuedGenerations = 32;
    auto server = std::make_unique<BackendServer>(config);
    if (!server->start()) {
        qWarning("%s", qPrintable(server->errorString()));
        return nullptr;
    }
    return server;
}

void TestSharedQueue::resultIsKeptAndFetchedById_data()
{
    QTest::addColumn<bool>("postgres");
    QTest::newRow("sqlite") << false;
    QTest::newRow("postgres") << true;
}

void TestSharedQueue::resultIsKeptAndFetchedById()
{
    QFETCH(bool, postgres);
    // The fake server and the folder are declared before the backend, so they are destroyed after
    // it and stay available for as long as it runs.
    FakeDiffusionServer upstream;
    // Five steps of 40 milliseconds make 200 for a picture and 400 for the two asked for, which
    // leaves time to see the job unfinished.
    upstream.setPace(5, 40);
    QTemporaryDir own;
    std::unique_ptr<BackendServer> server;
    if (postgres) {
        server = start(m_postgres->createDatabase(QStringLiteral("shared%1").arg(++m_databases)), {upstream.url()});
    } else {
        // SQLite lives in the data folder, which only one backend may use.
        BackendConfig config;
        config.port = 0;
        config.dataDir = own.path();
        config.diffusionServers = {upstream.url()};
        config.progressIntervalMilliseconds = 20;
        server = std::make_unique<BackendServer>(config);
        QVERIFY2(server->start(), qPrintable(server->errorString()));
    }
    QVERIFY(server);
    BackendTestClient client(server->baseUrl());

    const auto accepted = submitAsync(client, generation(QStringLiteral("a kept result"), 2), "job-kept-01");
    QCOMPARE(accepted->status, 202);
    QCOMPARE(accepted->get_header_value("X-Generation-Id"), std::string("job-kept-01"));
    QCOMPARE(json(accepted).value(QStringLiteral("id")).toString(), QStringLiteral("job-kept-01"));
    // Not over yet: the result says so, with the progress.
    const auto pending = result(client, "job-kept-01");
    QCOMPARE(pending->status, 202);
    // Whether the job is still queued or already running depends on timing, so only "finished" is
    // ruled out.
    QVERIFY(json(pending).value(QStringLiteral("state")).toString() != QLatin1String("finished"));

    QVERIFY(eventually([&] { return result(client, "job-kept-01")->status == 200; }));
    const QJsonObject reply = json(result(client, "job-kept-01"));
    QCOMPARE(reply.value(QStringLiteral("success")), QJsonValue(true));
    const QJsonArray images = reply.value(QStringLiteral("images")).toArray();
    QCOMPARE(images.size(), 2);
    const auto picture = client.fetch(images.first().toObject().value(QStringLiteral("url")).toString());
    QCOMPARE(picture->status, 200);
    // Both pictures came from a single request to the diffusion server.
    QCOMPARE(upstream.requests(), 1);
    // Asked again, the same reply: it is stored, not made again.
    QCOMPARE(json(result(client, "job-kept-01")), reply);
    // An unknown id answers 404, which a client can tell from the 202 of a job that is still under
    // way.
    QCOMPARE(result(client, "job-never-sent")->status, 404);
    // The id is taken for good.
    const auto again = submitAsync(client, generation(QStringLiteral("again")), "job-kept-01");
    QVERIFY(json(again).value(QStringLiteral("error")).toString().contains(QLatin1String("already sent")));
}

void TestSharedQueue::progressAndCancelWorkOnAnotherBackend()
{
    const QString database = m_postgres->createDatabase(QStringLiteral("shared%1").arg(++m_databases));
    FakeDiffusionServer upstream;
    upstream.setPace(40, 50); // two seconds a picture
    auto first = start(database, {upstream.url()});
    QVERIFY(first);

    std::optional<httplib::Result> reply;
    // generate() returns only when the job is over, so it runs on its own thread with its own
    // client while this thread watches through the other backend. The reply is not read until that
    // thread has been joined.
    std::thread waiting([&] {
        BackendTestClient own(first->baseUrl());
        reply.emplace(own.generate(generation(QStringLiteral("followed elsewhere"), 2), {}, "job-elsewhere"));
    });
    QVERIFY(upstream.waitForStep(0, 2));
    // The second backend starts once the first runs the job, so the job is surely the first's.
    FakeDiffusionServer idle;
    auto second = start(database, {idle.url()});
    QVERIFY(second);
    BackendTestClient other(second->baseUrl());

    // The second backend did not run the job, so a progress above zero must have reached it
    // through the database.
    QVERIFY(eventually([&] {
        const QJsonObject progress = other.progress("job-elsewhere");
        return progress.value(QStringLiteral("state")).toString() == QLatin1String("running")
            && progress.value(QStringLiteral("progress")).toDouble() > 0.0;
    }));
    QCOMPARE(other.progress("job-elsewhere").value(QStringLiteral("pictures")).toInt(), 2);

    QVERIFY(other.cancel("job-elsewhere"));
    // The state is checked straight after the cancel, without waiting for the interrupt to reach
    // the running server.
    QCOMPARE(other.progress("job-elsewhere").value(QStringLiteral("state")).toString(), QStringLiteral("cancelled"));
    // The backend that runs it hears of the cancel and interrupts its server.
    QVERIFY(eventually([&] { return upstream.interrupts() == 1; }));
    waiting.join();
    // The first part asks that the thread stored a result, the second that this result holds a
    // response and not a connection error.
    QVERIFY(reply && *reply);
    QVERIFY(json(*reply).value(QStringLiteral("error")).toString().contains(QLatin1String("cancelled")));
    QCOMPARE(BackendTestClient(first->baseUrl()).progress("job-elsewhere").value(QStringLiteral("state")).toString(),
        QStringLiteral("cancelled"));
    // The cancelled job must not have been handed to the second backend's server.
    QCOMPARE(idle.requests(), 0);
}

void TestSharedQueue::aJobQueuedOnOneBackendRunsOnAnotherWithAFreeServer()
{
    const QString database = m_postgres->createDatabase(QStringLiteral("shared%1").arg(++m_databases));
    FakeDiffusionServer busy;
    busy.setMode(FakeDiffusionServer::Mode::Hold);
    FakeDiffusionServer free;
    auto first = start(database, {busy.url()});
    QVERIFY(first);
    std::thread holding([&] {
        BackendTestClient(first->baseUrl()).generate(generation(QStringLiteral("holds the first")), {}, "job-holding");
    });
    // The first job must occupy the busy server before the second backend exists; otherwise the
    // free server could take that job, and the one below would have no reason to move.
    QVERIFY(busy.waitForRequests(1));
    auto second = start(database, {free.url()});
    QVERIFY(second);

    // Sent to the busy backend, which keeps the connection; the free one makes the pictures.
    BackendTestClient client(first->baseUrl());
    // This call blocks, and the first backend's only server is still held, so it can succeed only
    // if the second backend takes the job.
    const QJsonObject reply = json(client.generate(generation(QStringLiteral("moves over")), {}, "job-moves-over"));
    QCOMPARE(reply.value(QStringLiteral("success")), QJsonValue(true));
    QCOMPARE(free.prompts(), QStringList {QStringLiteral("moves over")});
    // Its pictures are in the shared folder, so the first backend serves them too.
    const QString url = reply.value(QStringLiteral("images")).toArray().first().toObject().value(QStringLiteral("url")).toString();
    // The link points to the backend that was asked, not to the one that made the picture.
    QVERIFY2(url.startsWith(first->baseUrl().toString()), qPrintable(url));
    QCOMPARE(client.fetch(url)->status, 200);

    busy.setMode(FakeDiffusionServer::Mode::Pictures);
    // The held request must be released before the join, because the thread ends only when its
    // reply arrives.
    busy.release();
    holding.join();
}

void TestSharedQueue::linksMadeOnOneBackendResolveOnAnother()
{
    const QString database = m_postgres->createDatabase(QStringLiteral("shared%1").arg(++m_databases));
    // Short links need no pictures, so both backends run without a diffusion server.
    auto first = start(database, {});
    auto second = start(database, {});
    QVERIFY(first && second);
    BackendTestClient one(first->baseUrl());
    BackendTestClient two(second->baseUrl());
    const auto made = one.http().Get("/api-create.php?url=https%3A%2F%2Ftolvane.ai%2Fapp%3Fref%3Dshared");
    QCOMPARE(made->status, 200);
    // The reply is a full address on the first backend. Only its path is kept, so that the same
    // code can be asked of the second one.
    const QString code = QUrl(QString::fromStdString(made->body)).path();
    const auto followed = two.http().Get(code.toStdString());
    QCOMPARE(followed->status, 302);
    QCOMPARE(followed->get_header_value("Location"), std::string("https://tolvane.ai/app?ref=shared"));
    // The same link asked of the other backend keeps its code.
    const auto again = two.http().Get("/api-create.php?url=https%3A%2F%2Ftolvane.ai%2Fapp%3Fref%3Dshared");
    QCOMPARE(QUrl(QString::fromStdString(again->body)).path(), code);
}

void TestSharedQueue::threeBackendsRunEveryJobOnce()
{
    const QString database = m_postgres->createDatabase(QStringLiteral("shared%1").arg(++m_databases));
    // Declared before the backends so that each fake outlives the backend that uses it.
    std::vector<std::unique_ptr<FakeDiffusionServer>> fakes;
    std::vector<std::unique_ptr<BackendServer>> backends;
    for (int i = 0; i < 3; ++i) {
        fakes.push_back(std::make_unique<FakeDiffusionServer>());
        fakes.back()->setPace(2, 20);
        backends.push_back(start(database, {fakes.back()->url()}));
        QVERIFY(backends.back());
    }
    // Round robin, as a plain proxy would send them.
    constexpr int jobs = 18;
    // Job 0 goes to the first backend, job 1 to the second, job 2 to the third, then round again,
    // six jobs for each.
    for (int i = 0; i < jobs; ++i) {
        BackendTestClient client(backends[size_t(i % 3)]->baseUrl());
        const std::string id = "job-spread-" + std::to_string(100 + i);
        QCOMPARE(submitAsync(client, generation(QStringLiteral("spread %1").arg(i)), id)->status, 202);
    }
    // Shifting by one asks a different backend from the one the job was sent to: job 0 was sent to
    // the first and is asked of the second.
    for (int i = 0; i < jobs; ++i) {
        // Any backend answers for any job.
        BackendTestClient client(backends[size_t((i + 1) % 3)]->baseUrl());
        const std::string id = "job-spread-" + std::to_string(100 + i);
        QVERIFY(eventually([&] { return result(client, id)->status == 200; }, 30));
        QCOMPARE(json(result(client, id)).value(QStringLiteral("success")), QJsonValue(true));
    }
    QStringList prompts;
    for (const auto &fake : fakes) {
        prompts += fake->prompts();
        QVERIFY2(fake->requests() > 0, "every backend takes a share");
    }
    // The two counts work together. A job run twice makes 19 prompts and fails here; one lost
    // while another ran twice still makes 18, but only 17 remain once duplicates are removed.
    QCOMPARE(prompts.size(), jobs);
    prompts.removeDuplicates();
    QCOMPARE(prompts.size(), jobs);
}

QTEST_GUILESS_MAIN(TestSharedQueue)
#include "tst_SharedQueue.moc"
