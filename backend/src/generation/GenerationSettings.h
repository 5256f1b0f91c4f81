#pragma once

#include "generation/EngineMap.h"

#include <QList>
#include <QUrl>
#include <optional>

// What the generation service is started with: where pictures are made and how many at once.
// The server's own configuration extends it, so the service never needs to know the server.
struct GenerationSettings
{
    // Self-hosted diffusion servers to forward generations to, each taking one at a time. None:
    // paint them here.
    QList<QUrl> diffusionServers;
    int diffusionTimeoutSeconds = 1800; // the longest one generation may take upstream
    // A server that failed is left alone this long before it gets another job.
    int diffusionRetryMilliseconds = 30'000;
    // A server whose progress endpoint stays silent this long while it works has stopped.
    int diffusionStallMilliseconds = 60'000;
    // Which upstream model each engine runs on. None: whatever model the servers have loaded.
    std::optional<EngineMap> engineMap;

    // How often the diffusion servers' progress is read.
    int progressIntervalMilliseconds = 1000;

    int maxRunningGenerations = 2;
    int maxQueuedGenerations = 8;

    // A job this backend runs is its own for this long after each renewal; a backend that dies
    // loses its jobs to the others (or to itself, started again) when the lease runs out.
    int jobLeaseMilliseconds = 30'000;
    // How often an idle backend looks for waiting jobs that another backend queued, and a client
    // waiting here for a job that runs elsewhere looks for its end.
    int jobPollMilliseconds = 250;
    // How long a finished job's reply can be fetched again.
    qint64 keepResultsSeconds = 7 * 24 * 3600;
};
