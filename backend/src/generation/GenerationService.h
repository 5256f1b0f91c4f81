#pragma once

#include "generation/EngineMap.h"
#include "generation/FormFields.h"
#include "generation/GenerationJob.h"
#include "generation/GenerationRequest.h"
#include "generation/GenerationSettings.h"
#include "generation/JobProgress.h"
#include "generation/PictureMaker.h"
#include "paint/StyleLooks.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

class PictureStore;

// Makes the pictures of generation requests (here, or on the configured diffusion servers),
// stores them and writes the reply: a CutOutModel listing one image per picture, or success false
// with the reason.
//
// Requests wait in one queue, first come first served. Each maker has lanes that take the next
// job: one per diffusion server, `maxRunningGenerations` for this machine's painter. A server that
// fails is skipped for a while and its job goes to another server; the job fails only when no
// server is left to take it.
class GenerationService
{
public:
    using Reply = GenerationJob::Reply;

    // `looks`: the styles' texts, which this machine's painter takes for looks, not things to draw.
    GenerationService(const GenerationSettings &settings, PictureStore &store, const StyleLooks &looks = {});
    ~GenerationService();

    GenerationService(const GenerationService &) = delete;
    GenerationService &operator=(const GenerationService &) = delete;

    // Checks the form and queues its job under `jobId` (a client-chosen id for the progress and
    // cancel calls; empty, or not a valid id: one is made up). A refusal is the reply to send.
    std::variant<Reply, std::shared_ptr<GenerationJob>> submit(
        const FormFields &form, const QString &base, const QString &jobId = {});
    std::variant<Reply, std::shared_ptr<GenerationJob>> submit(
        const GenerationRequest &request, const QString &base, const QString &jobId = {});

    // Queues the request and waits for its reply.
    Reply generate(const FormFields &form, const QString &base);
    Reply generate(const GenerationRequest &request, const QString &base);

    // Where the job of this id stands; nothing when no such job is known (any more).
    std::optional<JobProgress> progress(const QString &jobId) const;
    // Cancels the job of this id; false when there is none or it can no longer be cancelled.
    bool cancel(const QString &jobId);
    // Cancels this job and frees its place in the queue at once.
    bool cancel(const std::shared_ptr<GenerationJob> &job);

    // Job ids are 8 to 64 letters, digits and dashes.
    static bool isValidJobId(const QString &id);
    static QByteArray failure(const QString &reason);

    // Jobs waiting for a lane now.
    int waiting() const;

private:
    struct Maker
    {
        std::unique_ptr<PictureMaker> maker;
        int lanes = 1;
        int busy = 0;
        std::chrono::steady_clock::time_point skippedUntil;
    };

    void runLane(int maker);
    void complete(const std::shared_ptr<GenerationJob> &job, int maker, GenerationOutcome outcome);
    Reply stored(GenerationJob &job, const QList<GeneratedPicture> &pictures, bool *made);
    // Under m_mutex: the next queued job this maker may take.
    std::shared_ptr<GenerationJob> takeFor(int maker);
    // Under m_mutex: whether a maker other than those that failed it can still take the job.
    bool anyMakerLeftFor(const GenerationJob &job) const;
    void forgetOldJobs();
    std::optional<double> queuedSecondsLeft(int position) const;

    PictureStore &m_store;
    std::unique_ptr<EngineMap> m_engines;
    const int m_maxQueued;
    const std::chrono::milliseconds m_skipFor;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Maker> m_makers;
    std::deque<std::shared_ptr<GenerationJob>> m_queue;
    QHash<QString, std::shared_ptr<GenerationJob>> m_jobs;
    int m_idleLanes = 0;
    double m_averageRunSeconds = 0.0;
    bool m_stopping = false;
    std::vector<std::thread> m_lanes;
};
