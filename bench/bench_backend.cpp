// Generation latency of the reference backend, end to end over loopback HTTP: the multipart
// request, painting on every core, PNG encoding, storing and the JSON reply.
#include "server/BackendServer.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <memory>
#include <sys/resource.h>

namespace {

// A spread of prompts and looks, as users send them (the style's text at the end).
const char *const kPrompts[] = {
    "majestic mountains at sunset No Style",
    "a lighthouse on the coast at night, oil painting on canvas, thick impasto brush strokes",
    "misty pine forest at dawn, watercolor painting, soft washes, textured paper",
    "cyberpunk city at night, neon punk, glowing neon lines, magenta and cyan",
    "a ringed planet in a purple nebula, fantasy art, ethereal glow",
    "flower meadow with a lone tree, pixel art, 16 bit, limited palette",
    "desert dunes at golden hour, cinematic film still, anamorphic lens",
    "castle on a lake, reflection, photograph, 35mm lens, natural light",
};

struct Backend
{
    QTemporaryDir dir;
    std::unique_ptr<BackendServer> server;
    std::unique_ptr<httplib::Client> client;

    Backend()
    {
        BackendConfig config;
        config.port = 0;
        config.dataDir = dir.path();
        server = std::make_unique<BackendServer>(config);
        if (!server->start())
            qFatal("%s", qPrintable(server->errorString()));
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        client->set_read_timeout(120, 0);
    }
};

// Processor time of the whole process (the server's threads included): unlike the wall clock it
// does not grow when other programs share the machine.
double processMilliseconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 + usage.ru_stime.tv_sec * 1000.0
        + usage.ru_stime.tv_usec / 1000.0;
}

Backend &backend()
{
    static Backend instance;
    return instance;
}

void generate(benchmark::State &state, int size, int samples)
{
    Backend &b = backend();
    static int round = 0;
    double processor = 0;
    for (auto _ : state) {
        const double before = processMilliseconds();
        const int index = round++;
        httplib::MultipartFormDataItems form = {
            {"prompt", kPrompts[index % std::size(kPrompts)], "", ""},
            {"engine", "stable-diffusion-v1-5", "", ""},
            {"width", std::to_string(size), "", ""},
            {"height", std::to_string(size), "", ""},
            {"steps", "30", "", ""},
            {"samples", std::to_string(samples), "", ""},
            {"cfg_scale", "7", "", ""},
            {"sampler", "Automatic", "", ""},
            {"seed", std::to_string(1000 + index), "", ""},
        };
        const auto result = b.client->Post("/generate/v2/prompt", form);
        if (!result || result->status != 200 || result->body.find("\"success\":true") == std::string::npos) {
            state.SkipWithError("generation failed");
            break;
        }
        processor += processMilliseconds() - before;
    }
    state.counters["cpu_ms"] = benchmark::Counter(processor, benchmark::Counter::kAvgIterations);
}

void BM_Generate2At512(benchmark::State &state)
{
    generate(state, 512, 2);
}

void BM_Generate8At1024(benchmark::State &state)
{
    generate(state, 1024, 8);
}

void BM_Generate1At512(benchmark::State &state)
{
    generate(state, 512, 1);
}

} // namespace

// One request per repetition, many repetitions: the median is the figure (the machine is shared).
BENCHMARK(BM_Generate2At512)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(24)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Generate8At1024)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(8)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Generate1At512)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(16)
    ->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
