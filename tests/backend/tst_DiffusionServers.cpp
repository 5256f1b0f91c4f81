/*
 * Runs a BackendServer in the test process against FakeDiffusionServer objects and checks both
 * ends: the HTTP reply a client gets and what the fakes counted or received. A typical test sets
 * the pace or mode of its fakes, puts their URLs in a BackendConfig and hands that to start(),
 * which fills in address, data folder and progress interval. Generations that must overlap are
 * sent from Background threads, and their replies are read only after the scope holding those
 * threads has closed. In between, the main thread orders events by waiting on a fake or by polling
 * the backend's progress. The engine map and sampler checks call EngineMap and DiffusionUpstream
 * directly, without a backend.
 */
#include "BackendTestClient.h"
#include "FakeDiffusionServer.h"
#include "generation/DiffusionUpstream.h"
#include "generation/EngineMap.h"
#include "generation/Engines.h"
#include "server/BackendServer.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <thread>

// The backend in front of fake diffusion servers, in test time: slow generations kept alive by
// heartbeats, progress, cancelling, engines mapped to models, and work spread over several servers.
class TestDiffusionServers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the slot of the same name plus `_data` and runs the test once per
    // row, so the two must be renamed together.
    void heartbeatsKeepASlowGenerationAlive_data();
    void heartbeatsKeepASlowGenerationAlive();
    void progressTellsThePlaceInTheQueueThenThePicture();
    void cancelInterruptsTheServerAndStoresNothing_data();
    void cancelInterruptsTheServerAndStoresNothing();
    void cancelledWaitingJobFreesItsPlaceAtOnce();
    void enginesRunOnTheirMappedModel();
    void unmappedEngineIsRefusedByName();
    void engineMapIsChecked_data();
    void engineMapIsChecked();
    void everyCatalogueSamplerHasAnUpstreamName();
    void twoServersShareFourJobs();
    void failingServerIsRoutedAroundAndTriedAgainLater();
    void withNoServerLeftTheFailureIsReported();
    void refusedRequestIsNotTriedElsewhere();

private:
    // Takes the config by value because it overwrites several fields. Returns null when the server
    // does not start, so callers check the pointer before using it. The fakes have to exist first,
    // since their URLs go into the config; declared before the server, they also outlive it.
    std::unique_ptr<BackendServer> start(BackendConfig config);
    // Needs an earlier start(), which creates the folder it looks in.
    int storedPictures() const;

    // Data folder of the latest start(). It is a member so that it outlives the server, which is a
    // local of the test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// The fields are the same for every job apart from the number of pictures, so differences between
// replies do not come from the request.
QMap<QString, QString> generation(int samples = 1)
{
    return BackendTestClient::generation(QStringLiteral("a red barn"), 64, 64, samples, 7);
}

// Runs `work` on a thread of its own and joins it when it goes.
class Background
{
public:
    // The work begins during construction. It usually captures locals of the test by reference, so
    // those must be declared before the Background object and be destroyed after it.
    explicit Background(std::function<void()> work)
        : m_thread(std::move(work))
    {
    }
    // The join makes replies written by the thread readable once the scope has closed. It also
    // runs when a failed QVERIFY returns early; destroying a std::thread that is still joinable
    // would end the whole program.
    ~Background() { m_thread.join(); }

private:
    std::thread m_thread;
};

// Asks until `done` holds, for up to ten seconds.
bool eventually(const std::function<bool()> &done)
{
    // 1000 tries with a 10 ms sleep after a failed one give the ten seconds; time spent inside
    // `done` comes on top.
    for (int i = 0; i < 1000; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A reply that may not have come: the test threads fill these in.
using Reply = std::optional<httplib::Result>;

// A transfer that failed gives an empty object. Looking up "success" there yields an undefined
// value, which equals neither true nor false, so a comparison fails cleanly instead of
// dereferencing a missing response.
QJsonObject json(const httplib::Result &result)
{
    return result ? BackendTestClient::json(result).object() : QJsonObject();
}

// Adds the second way to have no answer: a thread that never filled in its Reply also gives an
// empty object.
QJsonObject json(const Reply &reply)
{
    return reply ? json(*reply) : QJsonObject();
}

} // namespace

std::unique_ptr<BackendServer> TestDiffusionServers::start(BackendConfig config)
{
    // Replacing the pointer deletes the folder of the previous start(), so pictures of an earlier
    // test or data row are never counted.
    m_dir = std::make_unique<QTemporaryDir>();
    config.host = QStringLiteral("127.0.0.1");
    // Port 0 lets the system pick a free port, so tests do not collide with other programs;
    // clients get the real address from baseUrl().
    config.port = 0;
    config.dataDir = m_dir->path();
    // Short next to the 40 to 60 ms a step that the paced tests use, so that reported progress can
    // keep up with the fake.
    config.progressIntervalMilliseconds = 10;
    auto server = std::make_unique<BackendServer>(config);
    if (!server->start()) {
        qWarning("%s", qPrintable(server->errorString()));
        return nullptr;
    }
    return server;
}

int TestDiffusionServers::storedPictures() const
{
    // A folder that does not exist lists as empty, so 0 is also the answer when nothing was ever
    // written.
    return int(QDir(m_dir->filePath(QStringLiteral("images"))).entryList({QStringLiteral("*.png")}).size());
}

void TestDiffusionServers::heartbeatsKeepASlowGenerationAlive_data()
{
    QTest::addColumn<int>("heartbeatMilliseconds");
    QTest::addColumn<bool>("arrives");
    // The client gives up after 300 ms of silence; the pictures take about 600 ms.
    QTest::newRow("a space every 40 ms") << 40 << true;
    // A minute is far longer than the whole generation, so no heartbeat falls due before the
    // client loses patience.
    QTest::newRow("silent until done") << 60000 << false;
}

void TestDiffusionServers::heartbeatsKeepASlowGenerationAlive()
{
    QFETCH(int, heartbeatMilliseconds);
    QFETCH(bool, arrives);
    FakeDiffusionServer upstream;
    // 6 steps of 50 ms make 300 ms a picture, so the two pictures asked for below take about 600
    // ms, twice the client's limit.
    upstream.setPace(6, 50);
    BackendConfig config;
    config.diffusionServers = {upstream.url()};
    config.heartbeatMilliseconds = heartbeatMilliseconds;
    auto server = start(config);
    QVERIFY(server);

    BackendTestClient client(server->baseUrl());
    // The arguments are seconds and microseconds: 300'000 µs is 300 ms. The limit applies to each
    // wait for data, not to the whole transfer, so every space that arrives starts it afresh.
    client.http().set_read_timeout(0, 300'000);
    const auto result = client.generate(generation(2));
    if (!arrives) {
        QVERIFY(!result);
        // A read error shows that the connection was made and then stayed silent, as opposed to a
        // connection that failed.
        QCOMPARE(result.error(), httplib::Error::Read);
        return;
    }
    QVERIFY2(result, httplib::to_string(result.error()).c_str());
    // The status line has to go out before the first space, so it cannot depend on how the
    // generation ends; the body's "success" field carries that.
    QCOMPARE(result->status, 200);
    // Spaces first, then the reply, which parses as it is.
    QVERIFY(result->body.front() == ' ');
    const QJsonObject reply = json(result);
    QCOMPARE(reply.value(QStringLiteral("success")), QJsonValue(true));
    QCOMPARE(reply.value(QStringLiteral("images")).toArray().size(), 2);
}

void TestDiffusionServers::progressTellsThePlaceInTheQueueThenThePicture()
{
    FakeDiffusionServer upstream;
    // 5 steps of 60 ms make 300 ms a picture. The first job paints two, which leaves about 600 ms
    // to see the second job queued and then the first at its second picture.
    upstream.setPace(5, 60);
    BackendConfig config;
    config.diffusionServers = {upstream.url()};
    config.heartbeatMilliseconds = 50;
    auto server = start(config);
    QVERIFY(server);
    BackendTestClient client(server->baseUrl());

    Reply first;
    Reply second;
    {
        Background running([&] {
            first.emplace(BackendTestClient(server->baseUrl()).generate(generation(2), {}, "job-first"));
        });
        // The first job must hold the only server before the second is sent, otherwise either of
        // them could be the one that waits.
        QVERIFY(upstream.waitForRequests(1));
        Background waiting([&] {
            second.emplace(BackendTestClient(server->baseUrl()).generate(generation(), {}, "job-second"));
        });

        // Polled because the second request travels on its own thread and may not have reached the
        // backend yet.
        QVERIFY(eventually([&] {
            return client.progress("job-second").value(QStringLiteral("state")).toString()
                == QLatin1String("queued");
        }));
        const QJsonObject queued = client.progress("job-second");
        // Positions count from 1 and leave out the running job: one running and one waiting gives
        // 1.
        QCOMPARE(queued.value(QStringLiteral("queuePosition")).toInt(), 1);

        // The fake counts pictures from 0, so index 1 here is the picture that the backend reports
        // as 2 below.
        QVERIFY(upstream.waitForStep(1, 1));
        QVERIFY(eventually(
            [&] { return client.progress("job-first").value(QStringLiteral("picture")).toInt() == 2; }));
        const QJsonObject midway = client.progress("job-first");
        QCOMPARE(midway.value(QStringLiteral("state")).toString(), QStringLiteral("running"));
        QCOMPARE(midway.value(QStringLiteral("pictures")).toInt(), 2);
        // One of two pictures is done, so the share is at least 1/2; the second is still being
        // painted, so it stays below 1.
        QVERIFY(midway.value(QStringLiteral("progress")).toDouble() >= 0.5);
        QVERIFY(midway.value(QStringLiteral("progress")).toDouble() < 1.0);
        // The server's own estimate.
        QCOMPARE(midway.value(QStringLiteral("secondsLeft")).toDouble(), 12.5);
    }
    QCOMPARE(json(first).value(QStringLiteral("success")), QJsonValue(true));
    QCOMPARE(json(second).value(QStringLiteral("success")), QJsonValue(true));
    // A job can still be looked up after its reply has been delivered, unlike an id that was never
    // used, which gets a 404 below.
    const QJsonObject finished = client.progress("job-first");
    QCOMPARE(finished.value(QStringLiteral("state")).toString(), QStringLiteral("finished"));
    QCOMPARE(finished.value(QStringLiteral("progress")).toDouble(), 1.0);

    const auto unknown = client.http().Get("/generate/v2/progress/no-such-job");
    QCOMPARE(unknown->status, 404);
}

void TestDiffusionServers::cancelInterruptsTheServerAndStoresNothing_data()
{
    QTest::addColumn<bool>("clientGoesAway");
    QTest::newRow("cancel call") << false;
    QTest::newRow("client goes away") << true;
}

void TestDiffusionServers::cancelInterruptsTheServerAndStoresNothing()
{
    QFETCH(bool, clientGoesAway);
    FakeDiffusionServer upstream;
    upstream.setPace(50, 40); // two seconds a picture: far longer than the test waits
    BackendConfig config;
    config.diffusionServers = {upstream.url()};
    config.heartbeatMilliseconds = 20;
    auto server = start(config);
    QVERIFY(server);

    // Declared outside the thread because the client that is blocked in generate() is the one
    // whose connection has to be stopped from here.
    BackendTestClient generating(server->baseUrl());
    Reply result;
    {
        Background running([&] { result.emplace(generating.generate(generation(4), {}, "job-to-cancel")); });
        // Waits for the first step of the first picture, so the cancel hits a job that is being
        // painted and not one still on its way to the server.
        QVERIFY(upstream.waitForStep(0, 1));
        BackendTestClient client(server->baseUrl());
        if (clientGoesAway)
            generating.http().stop();
        else
            QVERIFY(client.cancel("job-to-cancel"));
        // Both counts are needed: the interrupt has arrived, and the fake has really ended its
        // job. They are polled since the interrupt reaches the fake on another thread.
        QVERIFY(eventually([&] { return upstream.interrupts() == 1 && upstream.finishedJobs() == 1; }));
        QCOMPARE(client.progress("job-to-cancel").value(QStringLiteral("state")).toString(),
            QStringLiteral("cancelled"));
    }
    // A client that has gone away has no reply to check.
    if (!clientGoesAway) {
        const QJsonObject reply = json(result);
        QCOMPARE(reply.value(QStringLiteral("success")), QJsonValue(false));
        QVERIFY(reply.value(QStringLiteral("error")).toString().contains(QLatin1String("cancelled")));
    }
    QCOMPARE(storedPictures(), 0);
    // The server is free for the next one at once.
    upstream.setPace(1, 0);
    QCOMPARE(
        json(BackendTestClient(server->baseUrl()).generate(generation())).value(QStringLiteral("success")),
        QJsonValue(true));
}

void TestDiffusionServers::cancelledWaitingJobFreesItsPlaceAtOnce()
{
    FakeDiffusionServer upstream;
    // Hold keeps the request open until release(), so the running job lasts as long as the test
    // needs and does not depend on timing.
    upstream.setMode(FakeDiffusionServer::Mode::Hold);
    BackendConfig config;
    config.diffusionServers = {upstream.url()};
    // One place besides the running job: job-running is on the server, job-waiting takes the
    // place, and the next request finds the queue full.
    config.maxQueuedGenerations = 1;
    config.heartbeatMilliseconds = 20;
    config.diffusionRetryMilliseconds = 50; // the held request ends in an error status
    auto server = start(config);
    QVERIFY(server);
    BackendTestClient client(server->baseUrl());

    Reply running;
    Reply cancelled;
    Reply third;
    {
        Background one([&] {
            running.emplace(BackendTestClient(server->baseUrl()).generate(generation(), {}, "job-running"));
        });
        QVERIFY(upstream.waitForRequests(1));
        Background two([&] {
            cancelled.emplace(BackendTestClient(server->baseUrl()).generate(generation(), {}, "job-waiting"));
        });
        QVERIFY(eventually([&] {
            return client.progress("job-waiting").value(QStringLiteral("state")).toString()
                == QLatin1String("queued");
        }));
        // A full queue shows in the status itself, whereas a generation that fails after being
        // accepted is reported inside a 200 reply.
        QCOMPARE(BackendTestClient(server->baseUrl()).generate(generation())->status, 503);

        QVERIFY(client.cancel("job-waiting"));
        Background three([&] {
            third.emplace(BackendTestClient(server->baseUrl()).generate(generation(), {}, "job-third"));
        });
        // Position 1 while job-running still holds the server proves that the cancelled job gave
        // up its place without waiting for the server.
        QVERIFY(eventually([&] {
            return client.progress("job-third").value(QStringLiteral("queuePosition")).toInt() == 1;
        }));
        // The mode changes before the release, otherwise job-third could reach the fake while it
        // still holds requests and never be answered. Both calls must come before the closing
        // brace, where the threads are joined.
        upstream.setMode(FakeDiffusionServer::Mode::Pictures);
        upstream.release();
    }
    // The reply in `running` is left unchecked, as its held request ends in an error.
    QVERIFY(json(cancelled).value(QStringLiteral("error")).toString().contains(QLatin1String("cancelled")));
    QCOMPARE(json(third).value(QStringLiteral("success")), QJsonValue(true));
}

void TestDiffusionServers::enginesRunOnTheirMappedModel()
{
    FakeDiffusionServer upstream;
    QString problem;
    // Shows both forms of an entry: an object with a model and defaults, and a plain string that
    // is just the model.
    const auto map = EngineMap::fromJson(R"({
        "stable-diffusion-v1-5": {"model": "v15.safetensors",
            "defaults": {"negative_prompt": "blurry", "steps": 99, "sampler_name": "DPM++ 2M Karras"}},
        "stable-diffusion-512-v2-1": "v21.safetensors"})",
        &problem);
    QVERIFY2(map, qPrintable(problem));
    BackendConfig config;
    config.diffusionServers = {upstream.url()};
    config.engineMap = map;
    auto server = start(config);
    QVERIFY(server);
    BackendTestClient client(server->baseUrl());

    QCOMPARE(json(client.generate(generation())).value(QStringLiteral("success")), QJsonValue(true));
    QJsonObject sent = upstream.lastBody();
    // The model travels inside the generation request as an override, so no separate call to
    // switch it is needed.
    QCOMPARE(sent.value(QStringLiteral("override_settings"))
                 .toObject()
                 .value(QStringLiteral("sd_model_checkpoint")),
        QJsonValue(QStringLiteral("v15.safetensors")));
    QCOMPARE(sent.value(QStringLiteral("negative_prompt")), QJsonValue(QStringLiteral("blurry")));
    // The user's own choices win over the engine's defaults; "Automatic" takes the default sampler.
    QCOMPARE(sent.value(QStringLiteral("steps")).toInt(), 30);
    QCOMPARE(sent.value(QStringLiteral("sampler_name")), QJsonValue(QStringLiteral("DPM++ 2M Karras")));
    // lastBody() shows what was sent, model() what the fake took from it.
    QCOMPARE(upstream.model(), QStringLiteral("v15.safetensors"));

    auto fields = generation();
    fields[QStringLiteral("engine")] = QStringLiteral("stable-diffusion-512-v2-1");
    // An explicit choice is translated from the catalogue's id to the server's name: k_euler
    // arrives as "Euler".
    fields[QStringLiteral("sampler")] = QStringLiteral("k_euler");
    QCOMPARE(json(client.generate(fields)).value(QStringLiteral("success")), QJsonValue(true));
    sent = upstream.lastBody();
    QCOMPARE(upstream.model(), QStringLiteral("v21.safetensors"));
    QCOMPARE(sent.value(QStringLiteral("sampler_name")), QJsonValue(QStringLiteral("Euler")));
    // This engine's entry has no defaults. The field must be absent, which shows that nothing
    // carries over from the other engine's entry.
    QVERIFY(!sent.contains(QStringLiteral("negative_prompt")));
}

void TestDiffusionServers::unmappedEngineIsRefusedByName()
{
    FakeDiffusionServer upstream;
    QString problem;
    BackendConfig config;
    config.diffusionServers = {upstream.url()};
    config.engineMap = EngineMap::fromJson(R"({"stable-diffusion-v1-5": "v15.safetensors"})", &problem);
    auto server = start(config);
    QVERIFY(server);

    auto fields = generation();
    fields[QStringLiteral("engine")] = QStringLiteral("stable-diffusion-768-v2-0");
    const auto result = BackendTestClient(server->baseUrl()).generate(fields);
    QCOMPARE(result->status, 200);
    const QJsonObject reply = json(result);
    QCOMPARE(reply.value(QStringLiteral("success")), QJsonValue(false));
    const QString error = reply.value(QStringLiteral("error")).toString();
    // The message must give the readable name and the id of the refused engine, and further down
    // also an engine that is mapped, so the user sees what to pick instead.
    QVERIFY2(error.contains(QLatin1String("Stable Diffusion v2.0-768 (stable-diffusion-768-v2-0)")),
        qPrintable(error));
    QVERIFY2(error.contains(QLatin1String("stable-diffusion-v1-5")), qPrintable(error));
    // The refusal comes before any server is asked.
    QCOMPARE(upstream.requests(), 0);
}

void TestDiffusionServers::engineMapIsChecked_data()
{
    QTest::addColumn<QByteArray>("json");
    // Only a fragment of the message is compared, so the wording around it may change.
    QTest::addColumn<QString>("mentions");
    QTest::newRow("no JSON") << QByteArray("engine=model") << "not valid JSON";
    QTest::newRow("a list") << QByteArray(R"(["stable-diffusion-v1-5"])") << "JSON object";
    QTest::newRow("unknown engine") << QByteArray(R"({"dall-e": "x"})") << "\"dall-e\" is not an engine";
    QTest::newRow("no model") << QByteArray(R"({"stable-diffusion-v1-5": {"defaults": {}}})")
                              << "needs a model name";
    // A name made only of spaces counts as missing.
    QTest::newRow("blank model") << QByteArray(R"({"stable-diffusion-v1-5": "  "})") << "needs a model name";
    QTest::newRow("defaults not an object")
        << QByteArray(R"({"stable-diffusion-v1-5": {"model": "m", "defaults": 3}})") << "defaults";
    // Valid JSON, yet refused: a map without engines could not run anything.
    QTest::newRow("empty") << QByteArray("{}") << "maps no engine";
}

void TestDiffusionServers::engineMapIsChecked()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, mentions);
    QString problem;
    QVERIFY(!EngineMap::fromJson(json, &problem));
    QVERIFY2(problem.contains(mentions), qPrintable(problem));
}

void TestDiffusionServers::everyCatalogueSamplerHasAnUpstreamName()
{
    QSet<QString> names;
    for (const QString &sampler : Engines::samplers()) {
        const QString name = DiffusionUpstream::samplerName(sampler);
        QVERIFY2(!name.isEmpty(), qPrintable(sampler));
        // The set drops duplicates, which makes shared names visible in its size: if two more
        // samplers shared a name, the set would be smaller than the count expected below.
        names.insert(name);
    }
    // "Automatic" shares its name with one sampler; every other sampler has a name of its own.
    QCOMPARE(names.size(), Engines::samplers().size() - 1);
    QVERIFY(DiffusionUpstream::samplerName(QStringLiteral("k_unknown")).isEmpty());
}

void TestDiffusionServers::twoServersShareFourJobs()
{
    FakeDiffusionServer first;
    FakeDiffusionServer second;
    // 4 steps of 40 ms keep a server busy for about 160 ms a job. Without a pace, one server could
    // finish all four jobs before the other got any.
    first.setPace(4, 40);
    second.setPace(4, 40);
    BackendConfig config;
    config.diffusionServers = {first.url(), second.url()};
    config.heartbeatMilliseconds = 50;
    auto server = start(config);
    QVERIFY(server);

    // A fixed array, so the references that the threads hold to its elements stay valid.
    std::array<Reply, 4> results;
    {
        // Held by pointer because Background can be neither copied nor moved, which a growing
        // vector would require. Destroying the vector joins all four threads.
        std::vector<std::unique_ptr<Background>> jobs;
        for (Reply &result : results)
            jobs.push_back(std::make_unique<Background>(
                [&] { result.emplace(BackendTestClient(server->baseUrl()).generate(generation())); }));
        // Both servers paint at the same time.
        QVERIFY(first.waitForStep(0, 1));
        QVERIFY(second.waitForStep(0, 1));
    }
    QSet<QString> pictures;
    for (const Reply &result : results) {
        const QJsonObject reply = json(result);
        QCOMPARE(reply.value(QStringLiteral("success")), QJsonValue(true));
        pictures.insert(reply.value(QStringLiteral("images"))
                            .toArray()
                            .first()
                            .toObject()
                            .value(QStringLiteral("url"))
                            .toString());
    }
    // Four identical requests must still give four different addresses, so no job returns
    // another's picture.
    QCOMPARE(pictures.size(), 4);
    // Only the sum is fixed; how the jobs split between the servers depends on timing. A total of
    // 4 shows that none was painted twice.
    QCOMPARE(first.finishedJobs() + second.finishedJobs(), 4);
}

void TestDiffusionServers::failingServerIsRoutedAroundAndTriedAgainLater()
{
    FakeDiffusionServer broken;
    FakeDiffusionServer working;
    broken.setMode(FakeDiffusionServer::Mode::ServerError);
    working.setPace(2, 50);
    BackendConfig config;
    config.diffusionServers = {broken.url(), working.url()};
    // Long enough for the second pair to run while the broken server is skipped: at 2 steps of 50
    // ms, four jobs on the working server take about 400 ms.
    config.diffusionRetryMilliseconds = 3000;
    config.heartbeatMilliseconds = 50;
    auto server = start(config);
    QVERIFY(server);

    // Two at once: one of them lands on the broken server, fails there and moves over.
    auto twoAtOnce = [&] {
        std::array<Reply, 2> results;
        {
            Background a(
                [&] { results[0].emplace(BackendTestClient(server->baseUrl()).generate(generation())); });
            Background b(
                [&] { results[1].emplace(BackendTestClient(server->baseUrl()).generate(generation())); });
        }
        return json(results[0]).value(QStringLiteral("success")).toBool()
            && json(results[1]).value(QStringLiteral("success")).toBool();
    };
    // Both succeed although one server fails, because the failed job is repeated on the other. The
    // single request counted below shows that one failure is enough to stop further work going
    // there.
    QVERIFY(twoAtOnce());
    QCOMPARE(broken.requests(), 1);
    // While it is skipped, it gets nothing.
    QVERIFY(twoAtOnce());
    QCOMPARE(broken.requests(), 1);

    // Repaired; after the pause it takes work again.
    broken.setMode(FakeDiffusionServer::Mode::Pictures);
    broken.setPace(2, 50);
    // Slightly more than the 3000 ms pause, which began earlier, at the failure itself.
    QTest::qWait(3100);
    QVERIFY(twoAtOnce());
    QCOMPARE(broken.finishedJobs(), 1);
}

void TestDiffusionServers::withNoServerLeftTheFailureIsReported()
{
    FakeDiffusionServer first;
    FakeDiffusionServer second;
    first.setMode(FakeDiffusionServer::Mode::ServerError);
    // An answer without usable pictures counts as a server failure, just like an error status.
    second.setMode(FakeDiffusionServer::Mode::Garbage);
    BackendConfig config;
    // Leaves the retry pause at its default, which has to outlast the gap between the two requests
    // below.
    config.diffusionServers = {first.url(), second.url()};
    auto server = start(config);
    QVERIFY(server);
    BackendTestClient client(server->baseUrl());

    const QJsonObject failed = json(client.generate(generation()));
    QCOMPARE(failed.value(QStringLiteral("success")), QJsonValue(false));
    // One job, two requests: each server is tried once and then the job gives up.
    QCOMPARE(first.requests() + second.requests(), 2);
    const QString reason = failed.value(QStringLiteral("error")).toString();
    // Either reason will do, since the test does not fix which server is tried last.
    QVERIFY2(reason.contains(QLatin1String("HTTP status 500"))
            || reason.contains(QLatin1String("sent no pictures")),
        qPrintable(reason));

    // Both are skipped now: the next one is told at once, and neither is asked.
    const QJsonObject refused = json(client.generate(generation()));
    QVERIFY(refused.value(QStringLiteral("error")).toString().contains(QLatin1String("No diffusion server")));
    QCOMPARE(first.requests() + second.requests(), 2);
}

// A server that refuses the request itself (an unknown model, say) is not broken: the next server
// would refuse it too, so the reason goes straight to the user and no server is skipped.
void TestDiffusionServers::refusedRequestIsNotTriedElsewhere()
{
    FakeDiffusionServer first;
    FakeDiffusionServer second;
    // Both refuse, so the outcome is the same whichever server gets the request.
    first.setMode(FakeDiffusionServer::Mode::Refusal);
    second.setMode(FakeDiffusionServer::Mode::Refusal);
    BackendConfig config;
    config.diffusionServers = {first.url(), second.url()};
    auto server = start(config);
    QVERIFY(server);
    BackendTestClient client(server->baseUrl());

    // The total grows by one per attempt: 1 after the first, 2 after the second. Passing a refused
    // request on to the other server would already make it 2 after the first.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const QString error = json(client.generate(generation())).value(QStringLiteral("error")).toString();
        QVERIFY2(error.contains(QLatin1String("refused the request (HTTP status 422)")), qPrintable(error));
        QCOMPARE(first.requests() + second.requests(), attempt);
    }
}

// The guiless main creates a QCoreApplication, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDiffusionServers)
#include "tst_DiffusionServers.moc"
