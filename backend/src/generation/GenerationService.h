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

class JobStore;
class PictureStore;
struct StoredJob;

// Makes the pictures of generation requests (here, or on the configured diffusion servers),
// stores them and writes the reply: a CutOutModel listing one image per picture, or success false
// with the reason.
//
// Every accepted request is a job in the job store before anything is answered. Each maker has
// lanes that take the next waiting job from the store: one per diffusion server,
// `maxRunningGenerations` for this machine's painter. While a lane works, the service renews the
// job's lease and writes its progress; it reads cancels that arrived on other backends at the same
// time. A server that fails is skipped for a while and its job goes to another server here; the
// job fails only when no server is left to take it.
class GenerationService
{
public:
    using Reply = GenerationJob::Reply;

    // `looks`: the styles' texts, which this machine's painter takes for looks, not things to draw.
    GenerationService(
        const GenerationSettings &settings, PictureStore &store, JobStore &jobs, const StyleLooks &looks = {});
    ~GenerationService();

    GenerationService(const GenerationService &) = delete;
    GenerationService &operator=(const GenerationService &) = delete;

    // Checks the form and queues its job under `jobId` (a client-chosen id for the progress and
    // cancel calls; empty, or not a valid id: one is made up). A refusal is the reply to send.
    std::variant<Reply, std::shared_ptr<GenerationJob>> submit(
        const FormFields &form, const QString &base, const QString &jobId = {});
    std::variant<Reply, std::shared_ptr<GenerationJob>> submit(
        const GenerationRequest &request, const QString &base, const QString &jobId = {});

    // Waits up to `timeout` for a job submitted here to be over, wherever it runs; true when it is
    // (its reply is then in the job).
    bool waitUntilOver(const std::shared_ptr<GenerationJob> &job, std::chrono::milliseconds timeout);

    // Queues the request and waits for its reply.
    Reply generate(const FormFields &form, const QString &base);
    Reply generate(const GenerationRequest &request, const QString &base);

    // Where the job of this id stands; nothing when no such job is known (any more).
    std::optional<JobProgress> progress(const QString &jobId) const;
    // The reply of a job that is over (status 200), or its progress while it waits or runs
    // (status 202); nothing when no such job is known (any more).
    std::optional<Reply> result(const QString &jobId) const;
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
    void keepLeases();
    void renewHeld();
    // Under m_mutex: the job object for a job taken from the store, the one its waiter here holds
    // when there is one; nothing when the stored request cannot be read (the job then fails).
    std::shared_ptr<GenerationJob> adopt(const StoredJob &stored);
    void complete(const std::shared_ptr<GenerationJob> &job, int maker, int run, GenerationOutcome outcome);
    void endHere(const std::shared_ptr<GenerationJob> &job, const QString &state, const Reply &reply, bool made);
    Reply stored(GenerationJob &job, const QList<GeneratedPicture> &pictures, bool *made);
    // Under m_mutex: the next job that failed on another maker here and that this maker may take.
    std::shared_ptr<GenerationJob> takeRetryFor(int maker);
    // Under m_mutex: whether a maker other than those that failed it can still take the job.
    bool anyMakerLeftFor(const GenerationJob &job) const;
    JobProgress progressOf(const StoredJob &stored) const;
    std::optional<double> queuedSecondsLeft(int position) const;

    PictureStore &m_store;
    JobStore &m_jobs;
    std::unique_ptr<EngineMap> m_engines;
    const int m_maxQueued;
    const std::chrono::milliseconds m_skipFor;
    const std::chrono::milliseconds m_poll;
    const std::chrono::milliseconds m_renewEvery;
    const std::chrono::milliseconds m_keepResults;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    quint64 m_wakes = 0; // counts the reasons to look for work again, so a lane misses none
    std::vector<Maker> m_makers;
    // Jobs whose lease this backend holds: running in a lane, or waiting in m_retry.
    QHash<QString, std::shared_ptr<GenerationJob>> m_held;
    std::deque<std::shared_ptr<GenerationJob>> m_retry;
    // Jobs submitted here, for as long as their client waits for them.
    QHash<QString, std::weak_ptr<GenerationJob>> m_waiters;
    int m_idleLanes = 0;
    double m_averageRunSeconds = 0.0;
    bool m_stopping = false;
    std::vector<std::thread> m_lanes;
    std::thread m_keeper;
};
