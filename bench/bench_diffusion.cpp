// The reference backend in front of fake diffusion servers: how the work spreads over several
// servers, what the backend adds to one generation, and what waiting generations cost in memory.
#include "backend/FakeDiffusionServer.h"
#include "server/BackendServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Each entry is name, content, file name and content type; the last two stay empty for plain
// fields. The memory benchmark reads only name and content from it to build its body by hand.
httplib::MultipartFormDataItems form()
{
    return {{"prompt", "a red barn", "", ""}, {"engine", "stable-diffusion-v1-5", "", ""},
        {"height", "64", "", ""}, {"width", "64", "", ""}, {"steps", "30", "", ""}, {"samples", "1", "", ""},
        {"cfg_scale", "7", "", ""}, {"sampler", "Automatic", "", ""}, {"seed", "1", "", ""}};
}

// Returns a backend that is already listening, since a failed start ends the process. Callers
// declare `dir` and the fake servers before the result, so the backend is destroyed before the
// folder and servers it uses.
std::unique_ptr<BackendServer> startBackend(const QTemporaryDir &dir, QList<QUrl> servers, int queued = 64)
{
    BackendConfig config;
    // Port 0 lets the system pick a free port, so callers must ask `port()` after the start.
    config.port = 0;
    config.dataDir = dir.path();
    config.diffusionServers = std::move(servers);
    config.maxQueuedGenerations = queued;
    // The thread count grows with the queue: 100 queued gives 148 threads, more than the 101 posts
    // the memory benchmark leaves unanswered, with room for its progress requests.
    config.workerThreads = queued + 48;
    auto server = std::make_unique<BackendServer>(config);
    if (!server->start())
        qFatal("%s", qPrintable(server->errorString()));
    return server;
}

// Takes the number out of a line such as "VmRSS:   20480 kB": the label's six characters are cut,
// the padding trimmed and the first word, 20480, returned. Without such a line the result is 0.
qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// Twelve generations sent at once, each taking 100 ms on a server: with N servers they take
// about 12 / N rounds.
void BM_Throughput(benchmark::State &state)
{
    const int serverCount = int(state.range(0));
    std::vector<std::unique_ptr<FakeDiffusionServer>> fakes;
    QList<QUrl> urls;
    for (int i = 0; i < serverCount; ++i) {
        fakes.push_back(std::make_unique<FakeDiffusionServer>());
        fakes.back()->setPace(1, 100);
        urls.append(fakes.back()->url());
    }
    QTemporaryDir dir;
    auto backend = startBackend(dir, urls);
    constexpr int jobs = 12;
    for (auto _ : state) {
        // One thread and one client per job, because `Post` blocks until its reply. Joining them
        // all inside the iteration makes its time that of the slowest job: about 1200 ms with one
        // server and 400 ms with three.
        std::vector<std::thread> clients;
        for (int i = 0; i < jobs; ++i) {
            clients.emplace_back([&] {
                httplib::Client client("127.0.0.1", backend->port());
                client.set_read_timeout(60, 0);
                const auto result = client.Post("/generate/v2/prompt", form());
                // The check looks for this exact text, so it depends on the reply's JSON having no
                // space after the colon.
                if (!result || result->body.find("\"success\":true") == std::string::npos)
                    qFatal("a generation failed");
            });
        }
        for (std::thread &client : clients)
            client.join();
    }
    state.SetItemsProcessed(state.iterations() * jobs);
}
// Wall time is what counts here: the measuring thread mostly sleeps in `join`, so its CPU time
// would say little.
BENCHMARK(BM_Throughput)
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(3);

// One picture straight from the server, the way the backend asks for it...
void BM_DirectUpstream(benchmark::State &state)
{
    FakeDiffusionServer fake;
    httplib::Client client("127.0.0.1", fake.port());
    // Prompt, size, steps, scale and seed match `form()`, and both fake servers keep their default
    // pace, so the gap between this time and that of `BM_ThroughBackend` is what the backend adds.
    const std::string body = R"({"prompt":"a red barn","steps":30,"cfg_scale":7,"width":64,"height":64,)"
                             R"("seed":1,"batch_size":1,"n_iter":1,"sampler_name":"Euler a"})";
    for (auto _ : state) {
        const auto result = client.Post("/sdapi/v1/txt2img", body, "application/json");
        if (!result || result->status != 200)
            qFatal("the fake server failed");
    }
}
BENCHMARK(BM_DirectUpstream)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// ...and through the backend: the form, the queue, the upstream call, storing the PNG and the reply.
void BM_ThroughBackend(benchmark::State &state)
{
    FakeDiffusionServer fake;
    QTemporaryDir dir;
    auto backend = startBackend(dir, {fake.url()});
    httplib::Client client("127.0.0.1", backend->port());
    for (auto _ : state) {
        const auto result = client.Post("/generate/v2/prompt", form());
        if (!result || result->body.find("\"success\":true") == std::string::npos)
            qFatal("a generation failed");
    }
}
BENCHMARK(BM_ThroughBackend)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5);

// The backend's resident memory with 100 generations waiting behind one that the server holds.
// The clients are plain sockets on this thread, so only the backend's own cost is counted.
void BM_MemoryOf100Waiting(benchmark::State &state)
{
    for (auto _ : state) {
        FakeDiffusionServer fake;
        fake.setMode(FakeDiffusionServer::Mode::Hold);
        QTemporaryDir dir;
        // A queue of 100 fits the 101 posts below exactly: one is held by the server and 100 wait.
        auto backend = startBackend(dir, {fake.url()}, 100);
        httplib::Client warm("127.0.0.1", backend->port());
        // One request before the first reading puts the cost of serving a first request into the
        // baseline instead of into the waiting generations.
        warm.Get("/api/data/prompts");
        const qint64 before = residentKilobytes();

        std::string body;
        const std::string boundary = "benchboundary";
        for (const auto &item : form())
            body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + item.name + "\"\r\n\r\n"
                + item.content + "\r\n";
        body += "--" + boundary + "--\r\n";
        // Ids run from 1000 to 1100, always four digits, so all requests have the same length. The
        // same ids are used below to ask for progress.
        auto jobId = [](int i) { return "bench-job-" + std::to_string(1000 + i); };
        std::vector<int> sockets;
        for (int i = 0; i < 101; ++i) {
            const std::string request = "POST /generate/v2/prompt HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                        "X-Generation-Id: "
                + jobId(i) + "\r\nContent-Type: multipart/form-data; boundary=" + boundary
                + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address {};
            address.sin_family = AF_INET;
            address.sin_port = htons(quint16(backend->port()));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
                qFatal("cannot connect");
            if (::send(fd, request.data(), request.size(), 0) != ssize_t(request.size()))
                qFatal("cannot send");
            // The sockets stay open and unread until the second reading is done, so every client
            // is still connected while memory is measured.
            sockets.push_back(fd);
        }
        if (!fake.waitForRequests(1))
            qFatal("the first generation never reached the server");
        // Until all 100 wait in the queue.
        httplib::Client probe("127.0.0.1", backend->port());
        for (int i = 0; i < 101; ++i) {
            // Sending only hands bytes to the kernel, so each id is polled until the backend knows
            // it. A thousand pauses of 5 ms allow at least 5 seconds per id before giving up.
            for (int attempt = 0;; ++attempt) {
                const auto reply = probe.Get(("/generate/v2/progress/" + jobId(i)).c_str());
                if (reply && reply->status == 200)
                    break;
                if (attempt == 1000)
                    qFatal("a generation never arrived");
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        // Read before `release()`, while the generations are still pending.
        const qint64 after = residentKilobytes();
        state.counters["rss_idle_kib"] = double(before);
        state.counters["rss_100_waiting_kib"] = double(after);
        // Growth from 20000 to 24000 KiB, for example, gives 40 KiB per waiting generation.
        state.counters["kib_per_waiting"] = double(after - before) / 100.0;
        fake.release();
        for (int fd : sockets)
            ::close(fd);
    }
}
// The result is in the counters, which each iteration overwrites, so one iteration is enough; the
// reported time is mostly setup and polling.
BENCHMARK(BM_MemoryOf100Waiting)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
