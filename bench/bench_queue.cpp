// The durable job queue: how many jobs a second go through it with diffusion servers that answer
// at once (SQLite; PostgreSQL with one and with three backends), what keeping a job in the
// database costs one generation, and how long a dead backend's job waits before another backend
// takes it over, against the lease.
#include "backend/FakeDiffusionServer.h"
#include "backend/PostgresServer.h"
#include "jobs/JobStore.h"
#include "jobs/SqliteBackendDatabase.h"
#include "server/BackendServer.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

httplib::MultipartFormDataItems form(int seed)
{
    return {{"prompt", "a red barn", "", ""}, {"engine", "stable-diffusion-v1-5", "", ""},
        {"height", "64", "", ""}, {"width", "64", "", ""}, {"steps", "30", "", ""}, {"samples", "1", "", ""},
        {"cfg_scale", "7", "", ""}, {"sampler", "Automatic", "", ""}, {"seed", std::to_string(seed), "", ""}};
}

PostgresServer &postgres()
{
    static PostgresServer server;
    if (!server.isRunning())
        qFatal("PostgreSQL did not start: %s", qPrintable(server.problem()));
    return server;
}

QString freshDatabase()
{
    static int count = 0;
    return postgres().createDatabase(QStringLiteral("bench%1").arg(++count));
}

std::unique_ptr<BackendServer> startBackend(const QString &dataDir, const QString &database, QList<QUrl> servers,
    int leaseMilliseconds = 30'000)
{
    BackendConfig config;
    config.port = 0;
    config.dataDir = dataDir;
    config.database = database;
    config.diffusionServers = std::move(servers);
    config.maxQueuedGenerations = 256;
    config.workerThreads = 128;
    config.jobLeaseMilliseconds = leaseMilliseconds;
    config.progressIntervalMilliseconds = 1000;
    auto server = std::make_unique<BackendServer>(config);
    if (!server->start())
        qFatal("%s", qPrintable(server->errorString()));
    return server;
}

// Jobs through the queue: 8 clients send 96 generations in all, round robin over the backends;
// every backend has two diffusion servers that answer at once. Arg 0: SQLite, one backend;
// arg N > 0: N backends on one PostgreSQL.
void BM_QueueThroughput(benchmark::State &state)
{
    const int backends = std::max<int>(1, int(state.range(0)));
    const bool sqlite = state.range(0) == 0;
    QTemporaryDir dir;
    const QString database = sqlite ? QString() : freshDatabase();
    std::vector<std::unique_ptr<FakeDiffusionServer>> fakes;
    std::vector<std::unique_ptr<BackendServer>> servers;
    for (int b = 0; b < backends; ++b) {
        QList<QUrl> urls;
        for (int i = 0; i < 2; ++i) {
            fakes.push_back(std::make_unique<FakeDiffusionServer>());
            urls.append(fakes.back()->url());
        }
        servers.push_back(startBackend(dir.path(), database, urls));
    }
    constexpr int clients = 8;
    constexpr int jobs = 96;
    int seed = 1;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c, first = seed] {
                for (int j = c; j < jobs; j += clients) {
                    httplib::Client client("127.0.0.1", servers[size_t(j % backends)]->port());
                    client.set_read_timeout(60, 0);
                    const auto result = client.Post("/generate/v2/prompt", form(first + j));
                    if (!result || result->body.find("\"success\":true") == std::string::npos)
                        qFatal("a generation failed");
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        seed += jobs;
    }
    state.SetItemsProcessed(state.iterations() * jobs);
}
BENCHMARK(BM_QueueThroughput)
    ->ArgName("backends_on_postgres")
    ->Arg(0)
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2)
    ->Repetitions(3);

// One generation at a time through one backend, the whole way (form, queue, server, picture,
// reply): arg 0 on SQLite, 1 on PostgreSQL. Compare with BM_JobBookkeeping and with the direct
// upstream call of bench_diffusion.
void BM_OneGeneration(benchmark::State &state)
{
    FakeDiffusionServer fake;
    QTemporaryDir dir;
    auto backend = startBackend(dir.path(), state.range(0) == 0 ? QString() : freshDatabase(), {fake.url()});
    httplib::Client client("127.0.0.1", backend->port());
    int seed = 1;
    for (auto _ : state) {
        const auto result = client.Post("/generate/v2/prompt", form(seed++));
        if (!result || result->body.find("\"success\":true") == std::string::npos)
            qFatal("a generation failed");
    }
}
BENCHMARK(BM_OneGeneration)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// What persistence adds to one generation: the statements its job goes through on the way
// (queued, taken, one lease renewal with progress, finished with its reply), on SQLite (arg 0)
// and on PostgreSQL (arg 1).
void BM_JobBookkeeping(benchmark::State &state)
{
    QTemporaryDir dir;
    QString error;
    std::unique_ptr<BackendDatabase> db = state.range(0) == 0
        ? std::unique_ptr<BackendDatabase>(SqliteBackendDatabase::open(dir.filePath(QStringLiteral("bench.sqlite")), &error))
        : std::unique_ptr<BackendDatabase>(PostgresBackendDatabase::open(freshDatabase(), &error));
    if (!db)
        qFatal("%s", qPrintable(error));
    JobStore store(*db, QStringLiteral("bench"), std::chrono::seconds(30));
    if (!store.open(false, &error))
        qFatal("%s", qPrintable(error));
    const QByteArray request(300, 'r');
    const QByteArray reply(600, 'x');
    int n = 0;
    for (auto _ : state) {
        JobStore::NewJob job;
        job.id = QStringLiteral("bench-job-%1").arg(++n);
        job.engine = QStringLiteral("stable-diffusion-v1-5");
        job.request = request;
        job.base = QStringLiteral("http://127.0.0.1/");
        if (store.add(job, 1000) != JobStore::Added::added || !store.claim({}))
            qFatal("the queue failed");
        store.renew(job.id, 0.5, 1, 1, 1.0);
        if (!store.finish(job.id, QStringLiteral("finished"), reply))
            qFatal("the queue failed");
    }
}
BENCHMARK(BM_JobBookkeeping)->ArgName("postgres")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5);

// A backend took a job and died at once (its lease was just renewed: the longest wait). Another
// backend on the same PostgreSQL, started right after, takes it over when the lease runs out: the
// time from the death to the job reaching the survivor's diffusion server, against the lease
// (milliseconds, the arg).
void BM_TakeoverAfterDeath(benchmark::State &state)
{
    const int lease = int(state.range(0));
    QTemporaryDir dir;
    const QString database = freshDatabase();
    auto db = PostgresBackendDatabase::open(database, nullptr);
    JobStore dead(*db, QStringLiteral("dead-backend"), std::chrono::milliseconds(lease));
    dead.open(false, nullptr);
    int n = 0;
    for (auto _ : state) {
        JobStore::NewJob job;
        job.id = QStringLiteral("takeover-%1").arg(++n);
        job.engine = QStringLiteral("stable-diffusion-v1-5");
        job.request = QByteArray("{\"prompt\":\"taken over\",\"engine\":\"stable-diffusion-v1-5\",\"sampler\":\"Automatic\","
                                 "\"width\":64,\"height\":64,\"steps\":30,\"samples\":1,\"cfgScale\":7,\"seed\":\"1\","
                                 "\"seeds\":[\"1\"]}");
        job.base = QStringLiteral("http://127.0.0.1/");
        if (dead.add(job, 1000) != JobStore::Added::added)
            qFatal("the queue failed");
        const auto taken = dead.claim({});
        if (!taken || taken->id != job.id)
            qFatal("the dying backend did not get the job");
        const auto died = std::chrono::steady_clock::now();
        FakeDiffusionServer survivorServer;
        auto survivor = startBackend(dir.path(), database, {survivorServer.url()}, lease);
        while (!survivorServer.waitForRequests(1)) { }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - died).count();
        if (std::getenv("BRISMA_BENCH_VERBOSE"))
            std::fprintf(stderr, "taken over after %.0f ms\n", seconds * 1000);
        state.SetIterationTime(seconds);
        // Let the survivor finish, so that it does not give the job back when it stops.
        while (dead.find(job.id)->state != QLatin1String("finished"))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    state.counters["lease_ms"] = lease;
}
BENCHMARK(BM_TakeoverAfterDeath)
    ->ArgName("lease_ms")
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
