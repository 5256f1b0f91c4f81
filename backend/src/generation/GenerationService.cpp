#include "generation/GenerationService.h"

#include "generation/DiffusionUpstream.h"
#include "generation/Engines.h"
#include "generation/LocalGenerator.h"
#include "generation/SeedPlan.h"
#include "storage/PictureStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>

namespace {

// How long the outcome of a finished job can still be asked for.
constexpr auto keepOverJobs = std::chrono::seconds(60);

} // namespace

GenerationService::GenerationService(
    const GenerationSettings &settings, PictureStore &store, const StyleLooks &looks)
    : m_store(store)
    , m_maxQueued(std::max(0, settings.maxQueuedGenerations))
    , m_skipFor(std::max(1, settings.diffusionRetryMilliseconds))
{
    if (settings.engineMap)
        m_engines = std::make_unique<EngineMap>(*settings.engineMap);
    for (const QUrl &server : settings.diffusionServers) {
        if (!server.isValid() || server.isEmpty())
            continue;
        DiffusionUpstream::Timing timing;
        timing.timeoutSeconds = settings.diffusionTimeoutSeconds;
        timing.progressIntervalMilliseconds = settings.progressIntervalMilliseconds;
        timing.stallMilliseconds = settings.diffusionStallMilliseconds;
        m_makers.push_back({std::make_unique<DiffusionUpstream>(server, timing, m_engines.get()), 1, 0, {}});
    }
    if (m_makers.empty()) {
        m_engines.reset(); // the painter has every engine
        m_makers.push_back(
            {std::make_unique<LocalGenerator>(looks), std::max(1, settings.maxRunningGenerations), 0, {}});
    }
    for (int maker = 0; maker < int(m_makers.size()); ++maker) {
        for (int lane = 0; lane < m_makers[maker].lanes; ++lane)
            m_lanes.emplace_back([this, maker] { runLane(maker); });
    }
}

GenerationService::~GenerationService()
{
    std::vector<std::shared_ptr<GenerationJob>> jobs;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
        for (const auto &job : std::as_const(m_jobs))
            jobs.push_back(job);
    }
    m_wake.notify_all();
    for (const auto &job : jobs)
        job->cancel();
    for (std::thread &lane : m_lanes)
        lane.join();
}

QByteArray GenerationService::failure(const QString &reason)
{
    return QJsonDocument(QJsonObject {{QStringLiteral("success"), false}, {QStringLiteral("error"), reason}})
        .toJson(QJsonDocument::Compact);
}

bool GenerationService::isValidJobId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]{8,64}$"));
    return pattern.match(id).hasMatch();
}

std::variant<GenerationService::Reply, std::shared_ptr<GenerationJob>> GenerationService::submit(
    const FormFields &form, const QString &base, const QString &jobId)
{
    auto parsed = GenerationRequest::fromForm(form);
    if (const QString *error = std::get_if<QString>(&parsed))
        return Reply {200, failure(*error)};
    return submit(std::get<GenerationRequest>(parsed), base, jobId);
}

std::variant<GenerationService::Reply, std::shared_ptr<GenerationJob>> GenerationService::submit(
    const GenerationRequest &request, const QString &base, const QString &jobId)
{
    if (m_engines && !m_engines->find(request.engine)) {
        const Engines::Engine *engine = Engines::find(request.engine);
        return Reply {200,
            failure(QStringLiteral("The engine %1 (%2) is not set up on this server's diffusion servers. "
                                   "Please choose one of %3.")
                        .arg(engine ? engine->displayName : request.engine, request.engine,
                            m_engines->engines().join(QStringLiteral(", "))))};
    }
    if (!dynamic_cast<LocalGenerator *>(m_makers.front().maker.get())
        && DiffusionUpstream::samplerName(request.sampler).isEmpty()) {
        return Reply {200,
            failure(QStringLiteral("The sampler %1 has no counterpart on the diffusion servers. Please "
                                   "choose another sampler.")
                        .arg(request.sampler))};
    }

    const QString id = isValidJobId(jobId) ? jobId : QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto job
        = std::make_shared<GenerationJob>(id, request, SeedPlan::seeds(request.seed, request.samples), base);
    {
        std::lock_guard lock(m_mutex);
        forgetOldJobs();
        if (m_jobs.contains(id))
            return Reply {200, failure(QStringLiteral("A generation with this id was already sent."))};
        const auto now = std::chrono::steady_clock::now();
        const Maker *usable = nullptr;
        for (const Maker &maker : m_makers) {
            if (now >= maker.skippedUntil)
                usable = &maker;
        }
        if (!usable) {
            return Reply {200,
                failure(QStringLiteral("No diffusion server can take the generation now. Please try again "
                                       "later."))};
        }
        if (qsizetype(m_queue.size()) >= m_maxQueued + m_idleLanes) {
            return Reply {503,
                failure(QStringLiteral("The server is busy making other pictures. Please try again in a "
                                       "moment."))};
        }
        m_queue.push_back(job);
        m_jobs.insert(id, job);
    }
    m_wake.notify_all();
    return job;
}

GenerationService::Reply GenerationService::generate(const FormFields &form, const QString &base)
{
    auto submitted = submit(form, base);
    if (const Reply *refusal = std::get_if<Reply>(&submitted))
        return *refusal;
    const auto job = std::get<std::shared_ptr<GenerationJob>>(submitted);
    while (!job->waitUntilOver(std::chrono::hours(1))) { }
    return job->reply();
}

GenerationService::Reply GenerationService::generate(const GenerationRequest &request, const QString &base)
{
    auto submitted = submit(request, base);
    if (const Reply *refusal = std::get_if<Reply>(&submitted))
        return *refusal;
    const auto job = std::get<std::shared_ptr<GenerationJob>>(submitted);
    while (!job->waitUntilOver(std::chrono::hours(1))) { }
    return job->reply();
}

std::optional<JobProgress> GenerationService::progress(const QString &jobId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_jobs.constFind(jobId);
    if (found == m_jobs.constEnd())
        return std::nullopt;
    const auto queued = std::find(m_queue.begin(), m_queue.end(), found.value());
    const int position = queued == m_queue.end() ? 0 : int(queued - m_queue.begin()) + 1;
    JobProgress progress = found.value()->progress(position);
    if (position > 0)
        progress.secondsLeft = queuedSecondsLeft(position);
    return progress;
}

bool GenerationService::cancel(const QString &jobId)
{
    std::shared_ptr<GenerationJob> job;
    {
        std::lock_guard lock(m_mutex);
        job = m_jobs.value(jobId);
    }
    return job && cancel(job);
}

bool GenerationService::cancel(const std::shared_ptr<GenerationJob> &job)
{
    {
        std::lock_guard lock(m_mutex);
        const auto queued = std::find(m_queue.begin(), m_queue.end(), job);
        if (queued != m_queue.end())
            m_queue.erase(queued);
    }
    return job->cancel();
}

int GenerationService::waiting() const
{
    std::lock_guard lock(m_mutex);
    return int(m_queue.size());
}

void GenerationService::runLane(int index)
{
    std::unique_lock lock(m_mutex);
    ++m_idleLanes;
    while (!m_stopping) {
        Maker &maker = m_makers[size_t(index)];
        if (std::chrono::steady_clock::now() < maker.skippedUntil) {
            m_wake.wait_until(lock, maker.skippedUntil);
            continue;
        }
        const std::shared_ptr<GenerationJob> job = takeFor(index);
        if (!job) {
            m_wake.wait(lock);
            continue;
        }
        --m_idleLanes;
        ++maker.busy;
        job->markRunning();
        lock.unlock();
        GenerationOutcome outcome = maker.maker->make(*job);
        complete(job, index, std::move(outcome));
        lock.lock();
        --maker.busy;
        ++m_idleLanes;
        m_wake.notify_all();
    }
    --m_idleLanes;
}

std::shared_ptr<GenerationJob> GenerationService::takeFor(int maker)
{
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (!(*it)->failedOn.contains(maker)) {
            std::shared_ptr<GenerationJob> job = *it;
            m_queue.erase(it);
            return job;
        }
    }
    return nullptr;
}

bool GenerationService::anyMakerLeftFor(const GenerationJob &job) const
{
    const auto now = std::chrono::steady_clock::now();
    for (int maker = 0; maker < int(m_makers.size()); ++maker) {
        if (!job.failedOn.contains(maker) && now >= m_makers[size_t(maker)].skippedUntil)
            return true;
    }
    return false;
}

void GenerationService::complete(
    const std::shared_ptr<GenerationJob> &job, int maker, GenerationOutcome outcome)
{
    if (job->isCancelled())
        return; // its reply went out when it was cancelled; nothing is stored
    if (!outcome.ok() && outcome.serverFault) {
        std::unique_lock lock(m_mutex);
        m_makers[size_t(maker)].skippedUntil = std::chrono::steady_clock::now() + m_skipFor;
        job->failedOn.insert(maker);
        if (!m_stopping && anyMakerLeftFor(*job)) {
            job->backToQueue();
            m_queue.push_front(job);
            lock.unlock();
            m_wake.notify_all();
            return;
        }
    }
    if (!outcome.ok()) {
        job->finish({200, failure(outcome.error)}, false);
        return;
    }
    if (!job->beginStoring())
        return;
    bool made = false;
    Reply reply = stored(*job, outcome.pictures, &made);
    job->finish(std::move(reply), made);
    if (const auto seconds = job->runSeconds()) {
        std::lock_guard lock(m_mutex);
        m_averageRunSeconds
            = m_averageRunSeconds == 0.0 ? *seconds : 0.8 * m_averageRunSeconds + 0.2 * *seconds;
    }
}

GenerationService::Reply GenerationService::stored(
    GenerationJob &job, const QList<GeneratedPicture> &pictures, bool *made)
{
    const GenerationRequest &request = job.request();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QJsonArray images;
    for (const GeneratedPicture &picture : pictures) {
        QString error;
        const auto name = m_store.add(picture.png, &error);
        if (!name)
            return {200, failure(error)};
        const QJsonObject data {
            {QStringLiteral("height"), QString::number(request.height)},
            {QStringLiteral("width"), QString::number(request.width)},
            {QStringLiteral("cfg_scale"), request.cfgScaleText()},
            {QStringLiteral("samples"), QString::number(request.samples)},
            {QStringLiteral("seed"), QString::number(picture.seed)},
            {QStringLiteral("engine"), request.engine},
            {QStringLiteral("sampler"), request.sampler},
            {QStringLiteral("steps"), QString::number(request.steps)},
            {QStringLiteral("prompt"), request.prompt},
        };
        images.append(QJsonObject {
            {QStringLiteral("url"), job.base() + QStringLiteral("images/") + *name + QStringLiteral(".png")},
            {QStringLiteral("date"), now},
            {QStringLiteral("data"), data},
        });
    }
    const QJsonObject reply {
        {QStringLiteral("success"), true},
        {QStringLiteral("code"), 200},
        {QStringLiteral("msg"), QStringLiteral("OK")},
        {QStringLiteral("time"), now},
        {QStringLiteral("data"), int(images.size())},
        {QStringLiteral("images"), images},
    };
    *made = true;
    return {200, QJsonDocument(reply).toJson(QJsonDocument::Compact)};
}

void GenerationService::forgetOldJobs()
{
    const auto cutoff = std::chrono::steady_clock::now() - keepOverJobs;
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        if (it.value()->isOver() && it.value()->overAt() < cutoff)
            it = m_jobs.erase(it);
        else
            ++it;
    }
}

std::optional<double> GenerationService::queuedSecondsLeft(int position) const
{
    if (m_averageRunSeconds <= 0.0)
        return std::nullopt;
    // The jobs ahead leave in rounds of one per lane, then this one runs.
    const int lanes = std::max<int>(1, int(m_lanes.size()));
    return m_averageRunSeconds * (1 + (position - 1) / lanes);
}
