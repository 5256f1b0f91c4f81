/*
 * Queues generations in the job store and makes them on lanes, threads that are each bound to one
 * maker. submit writes a job to the store; a lane claims it, adopt puts it into m_held, the maker
 * works on it, and complete stores the pictures, hands the job to another maker or records its
 * end. Meanwhile a keeper thread renews the leases of the held jobs. m_mutex guards the maps, the
 * retry list, the counters and the makers' skip times; it is let go before each call to the store
 * or to a maker's make, and may be held while a job's own mutex is taken.
 */
#include "generation/GenerationService.h"

#include "generation/DiffusionUpstream.h"
#include "generation/Engines.h"
#include "generation/LocalGenerator.h"
#include "generation/SeedPlan.h"
#include "generation/StoredRequest.h"
#include "jobs/JobStore.h"
#include "storage/PictureStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>

namespace {

const QString kCancelled = QStringLiteral("The generation was cancelled.");

// Housekeeping in the store (jobs out of attempts, results past their time) runs this often.
constexpr auto sweepEvery = std::chrono::seconds(30);

} // namespace

// Out-of-range settings are raised to usable minimums here. The renewal interval is a third of the
// lease within limits: a lease of 600 ms is renewed every 200 ms, one of 60000 ms every 1000 ms.
GenerationService::GenerationService(
    const GenerationSettings &settings, PictureStore &store, JobStore &jobs, const StyleLooks &looks)
    : m_store(store)
    , m_jobs(jobs)
    , m_maxQueued(std::max(0, settings.maxQueuedGenerations))
    , m_skipFor(std::max(1, settings.diffusionRetryMilliseconds))
    , m_poll(std::max(1, settings.jobPollMilliseconds))
    // Often enough that a lease never runs out under a live backend, and that progress and cancels
    // travel between backends within a second.
    , m_renewEvery(std::clamp(settings.jobLeaseMilliseconds / 3, 1, 1000))
    , m_keepResults(std::chrono::seconds(std::max<qint64>(1, settings.keepResultsSeconds)))
{
    // Set before the makers are built, because each upstream receives a pointer to this map.
    if (settings.engineMap)
        m_engines = std::make_unique<EngineMap>(*settings.engineMap);
    for (const QUrl &server : settings.diffusionServers) {
        if (!server.isValid() || server.isEmpty())
            continue;
        DiffusionUpstream::Timing timing;
        timing.timeoutSeconds = settings.diffusionTimeoutSeconds;
        timing.progressIntervalMilliseconds = settings.progressIntervalMilliseconds;
        timing.stallMilliseconds = settings.diffusionStallMilliseconds;
        // One lane per server, so each server gets one job at a time from this backend. The empty
        // skip time lies in the past, which makes the server usable at once.
        m_makers.push_back({std::make_unique<DiffusionUpstream>(server, timing, m_engines.get()), 1, 0, {}});
    }
    // The local painter steps in only when no valid server address was configured; the two kinds
    // are never mixed, which submit relies on.
    if (m_makers.empty()) {
        m_engines.reset(); // the painter has every engine
        m_makers.push_back(
            {std::make_unique<LocalGenerator>(looks), std::max(1, settings.maxRunningGenerations), 0, {}});
    }
    // Threads start once the list of makers is complete: lanes keep references into it, and
    // growing it would move the elements.
    for (int maker = 0; maker < int(m_makers.size()); ++maker) {
        for (int lane = 0; lane < m_makers[maker].lanes; ++lane)
            m_lanes.emplace_back([this, maker] { runLane(maker); });
    }
    m_keeper = std::thread([this] { keepLeases(); });
}

GenerationService::~GenerationService()
{
    std::vector<std::shared_ptr<GenerationJob>> held;
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so a lane that has just checked the flag and is about to wait cannot
        // miss the wake-up below.
        m_stopping = true;
        // Jobs waiting for a retry are in m_held as well, so they are still released below.
        m_retry.clear();
        for (const auto &job : std::as_const(m_held))
            held.push_back(job);
    }
    m_wake.notify_all();
    // The jobs go back to the queue, for this backend's next start or for another backend.
    for (const auto &job : held) {
        // Abandoned before the release: from then on complete drops the run's result instead of
        // writing to a job that another backend may already have claimed.
        job->abandon();
        m_jobs.release(job->id());
    }
    // The threads use the members of this object, so they must have ended before it is destroyed;
    // destroying a thread that was not joined would also terminate the program.
    for (std::thread &lane : m_lanes)
        lane.join();
    m_keeper.join();
}

QByteArray GenerationService::failure(const QString &reason)
{
    return QJsonDocument(QJsonObject {{QStringLiteral("success"), false}, {QStringLiteral("error"), reason}})
        .toJson(QJsonDocument::Compact);
}

// Restricts what a client may choose as an id; the UUIDs made by submit, 36 characters without
// braces, fit the same rule.
bool GenerationService::isValidJobId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]{8,64}$"));
    return pattern.match(id).hasMatch();
}

std::variant<GenerationService::Reply, std::shared_ptr<GenerationJob>> GenerationService::submit(
    const FormFields &form, const QString &base, const QString &jobId)
{
    auto parsed = GenerationRequest::fromForm(form);
    // Refusals about the request itself carry status 200 with success false; 503 is used when the
    // queue is full or cannot be written.
    if (const QString *error = std::get_if<QString>(&parsed))
        return Reply {200, failure(*error)};
    return submit(std::get<GenerationRequest>(parsed), base, jobId);
}

std::variant<GenerationService::Reply, std::shared_ptr<GenerationJob>> GenerationService::submit(
    const GenerationRequest &request, const QString &base, const QString &jobId)
{
    // Without an engine map there is nothing to check: either the painter is in use or no map was
    // configured.
    if (m_engines && !m_engines->find(request.engine)) {
        const Engines::Engine *engine = Engines::find(request.engine);
        return Reply {200,
            failure(QStringLiteral("The engine %1 (%2) is not set up on this server's diffusion servers. "
                                   "Please choose one of %3.")
                        .arg(engine ? engine->displayName : request.engine, request.engine,
                            m_engines->engines().join(QStringLiteral(", "))))};
    }
    // Looking at the first maker is enough, since the list holds either servers alone or the one
    // painter.
    if (!dynamic_cast<LocalGenerator *>(m_makers.front().maker.get())
        && DiffusionUpstream::samplerName(request.sampler).isEmpty()) {
        return Reply {200,
            failure(QStringLiteral("The sampler %1 has no counterpart on the diffusion servers. Please "
                                   "choose another sampler.")
                        .arg(request.sampler))};
    }

    // A missing or malformed id is replaced by a new one instead of being refused.
    const QString id = isValidJobId(jobId) ? jobId : QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Fixed now and stored with the request, so whichever maker or backend takes the job works
    // from the same seeds.
    const QList<qint64> seeds = SeedPlan::seeds(request.seed, request.samples);
    auto job = std::make_shared<GenerationJob>(id, request, seeds, base);
    int idleLanes = 0;
    {
        std::lock_guard lock(m_mutex);
        const auto now = std::chrono::steady_clock::now();
        // Refuses at once when every maker is being skipped after a fault, instead of queueing a
        // job that no lane here would claim yet.
        const bool usable = std::any_of(
            m_makers.begin(), m_makers.end(), [&](const Maker &maker) { return now >= maker.skippedUntil; });
        if (!usable) {
            return Reply {200,
                failure(QStringLiteral("No diffusion server can take the generation now. Please try again "
                                       "later."))};
        }
        idleLanes = m_idleLanes;
    }

    JobStore::NewJob stored;
    stored.id = id;
    stored.engine = request.engine;
    stored.request = StoredRequest::encode(request, seeds);
    stored.startImage = StoredRequest::encodeStartImage(request);
    stored.base = base;
    stored.pictures = request.samples;
    QString problem;
    // Idle lanes are added to the limit because they will soon take jobs off the queue: with 5
    // allowed to wait and 2 lanes idle, the limit passed is 7. Even with none allowed to wait, an
    // idle lane leaves room for one job.
    switch (m_jobs.add(stored, m_maxQueued + idleLanes, &problem)) {
    case JobStore::Added::added:
        break;
    case JobStore::Added::duplicate:
        return Reply {200, failure(QStringLiteral("A generation with this id was already sent."))};
    case JobStore::Added::full:
        return Reply {503,
            failure(QStringLiteral("The server is busy making other pictures. Please try again in a moment."))};
    case JobStore::Added::failed:
        qWarning("brisma-backend: a generation could not be queued: %s", qPrintable(problem));
        return Reply {503,
            failure(QStringLiteral("The server cannot take generations at the moment. Please try again "
                                   "later."))};
    }
    {
        std::lock_guard lock(m_mutex);
        // Entries whose client has gone are dropped on each submit, so the map does not grow with
        // every job ever sent.
        for (auto it = m_waiters.begin(); it != m_waiters.end();) {
            if (it.value().expired())
                it = m_waiters.erase(it);
            else
                ++it;
        }
        // Entered after the job is in the store, so a lane may claim it first and work on an
        // object of its own; waitUntilOver then finds the end in the store.
        m_waiters.insert(id, job);
        ++m_wakes;
    }
    m_wake.notify_all();
    return job;
}

// Waits in slices of at most m_poll, because a job that ends on another backend cannot notify this
// object. Between slices it looks the job up in the store, unless a lane here holds it.
bool GenerationService::waitUntilOver(const std::shared_ptr<GenerationJob> &job, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        // Past the deadline the remaining time is negative and is clamped to 0, which still checks
        // the state once without waiting.
        if (job->waitUntilOver(std::clamp(left, std::chrono::milliseconds(0), m_poll)))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        {
            std::lock_guard lock(m_mutex);
            if (m_held.contains(job->id()))
                continue; // running here: the lane tells the job itself
        }
        // Waiting in the store, or running on another backend: its end is read from the store.
        const auto stored = m_jobs.find(job->id());
        if (!stored || !stored->isOver())
            continue;
        // Carries the stored end over to the client's own object, so that reply() then answers as
        // if the job had run here.
        if (stored->state == QLatin1String("cancelled"))
            job->cancel();
        else
            job->finish({200, stored->reply}, stored->state == QLatin1String("finished"));
        return true;
    }
}

GenerationService::Reply GenerationService::generate(const FormFields &form, const QString &base)
{
    auto submitted = submit(form, base);
    if (const Reply *refusal = std::get_if<Reply>(&submitted))
        return *refusal;
    const auto job = std::get<std::shared_ptr<GenerationJob>>(submitted);
    // The hour is no limit: the loop goes on until the job is over.
    while (!waitUntilOver(job, std::chrono::hours(1))) { }
    return job->reply();
}

GenerationService::Reply GenerationService::generate(const GenerationRequest &request, const QString &base)
{
    auto submitted = submit(request, base);
    if (const Reply *refusal = std::get_if<Reply>(&submitted))
        return *refusal;
    const auto job = std::get<std::shared_ptr<GenerationJob>>(submitted);
    while (!waitUntilOver(job, std::chrono::hours(1))) { }
    return job->reply();
}

std::optional<JobProgress> GenerationService::progress(const QString &jobId) const
{
    {
        std::lock_guard lock(m_mutex);
        if (const auto held = m_held.value(jobId)) {
            // Fresher here than in the store. A job waiting for another maker here is next.
            const bool retrying = std::find(m_retry.begin(), m_retry.end(), held) != m_retry.end();
            JobProgress progress = held->progress(retrying ? 1 : 0);
            if (retrying)
                progress.secondsLeft = queuedSecondsLeft(1);
            return progress;
        }
    }
    const auto stored = m_jobs.find(jobId);
    if (!stored)
        return std::nullopt;
    return progressOf(*stored);
}

// Takes m_mutex itself for the estimate, so callers must not hold it.
JobProgress GenerationService::progressOf(const StoredJob &stored) const
{
    JobProgress progress;
    progress.pictures = stored.pictures;
    progress.fraction = stored.fraction;
    // A requested cancel already shows as cancelled, even while the backend that runs the job has
    // yet to stop.
    if (stored.cancelRequested || stored.state == QLatin1String("cancelled")) {
        progress.state = QStringLiteral("cancelled");
    } else if (stored.state == QLatin1String("queued")) {
        progress.state = stored.state;
        progress.queuePosition = std::max(1, stored.queuePosition);
        std::lock_guard lock(m_mutex);
        progress.secondsLeft = queuedSecondsLeft(progress.queuePosition);
    } else if (stored.state == QLatin1String("running")) {
        progress.state = stored.state;
        progress.picture = std::max(1, stored.picture);
        progress.secondsLeft = stored.secondsLeft;
    } else if (stored.state == QLatin1String("finished")) {
        progress.state = stored.state;
        progress.fraction = 1.0;
        progress.picture = stored.pictures;
    } else {
        progress.state = stored.state;
    }
    return progress;
}

std::optional<GenerationService::Reply> GenerationService::result(const QString &jobId) const
{
    const auto stored = m_jobs.find(jobId);
    if (!stored)
        return std::nullopt;
    if (stored->isOver())
        return Reply {200, stored->reply};
    const auto now = progress(jobId);
    // Status 202 says the job is still under way, with its progress as the body. Should the job be
    // gone by the second lookup, the copy read above is used.
    return Reply {202, QJsonDocument((now ? *now : progressOf(*stored)).toJson()).toJson(QJsonDocument::Compact)};
}

// Marks the job in the store first, which reaches it in the queue or on another backend, then
// stops what this backend holds. True when either succeeded.
bool GenerationService::cancel(const QString &jobId)
{
    const JobStore::Cancelled inStore = m_jobs.cancel(jobId, failure(kCancelled));
    std::shared_ptr<GenerationJob> held;
    std::shared_ptr<GenerationJob> waiter;
    bool retrying = false;
    {
        std::lock_guard lock(m_mutex);
        held = m_held.value(jobId);
        waiter = m_waiters.value(jobId).lock();
        const auto queued = std::find(m_retry.begin(), m_retry.end(), held);
        // No lane is working on a job that waits for a retry, so none would record its end; it is
        // taken off both lists here and finished in the store below.
        if (held && queued != m_retry.end()) {
            m_retry.erase(queued);
            m_held.remove(jobId);
            retrying = true;
        }
    }
    // Below, held->cancel() stands first in its expression so that || cannot skip it when the
    // store has already said yes.
    bool cancelled = inStore != JobStore::Cancelled::no;
    if (held) {
        // A lane here makes it: stopping it now is quicker than waiting for the next renewal. The
        // lane records the cancel in the store when it lets go.
        cancelled = held->cancel() || cancelled;
        if (retrying)
            m_jobs.finish(jobId, QStringLiteral("cancelled"), failure(kCancelled));
    }
    if (waiter && waiter != held && cancelled)
        waiter->cancel(); // its client hears at once, wherever the job ran
    return cancelled;
}

bool GenerationService::cancel(const std::shared_ptr<GenerationJob> &job)
{
    return cancel(job->id());
}

int GenerationService::waiting() const
{
    return m_jobs.waiting();
}

// Call with m_mutex held. Reuses the waiting client's object when there is one that is not over,
// so the client is told directly by the run; otherwise a new object is built from the stored
// request. Gives null, and holds nothing, when the request cannot be decoded.
std::shared_ptr<GenerationJob> GenerationService::adopt(const StoredJob &stored)
{
    const auto decoded = StoredRequest::decode(stored.request, stored.startImage);
    if (!decoded)
        return nullptr;
    std::shared_ptr<GenerationJob> job = m_waiters.value(stored.id).lock();
    if (!job || job->isOver())
        job = std::make_shared<GenerationJob>(stored.id, decoded->request, decoded->seeds, stored.base);
    // From here on renewHeld keeps the lease, until endHere, cancel or a lost lease takes the job
    // out.
    m_held.insert(stored.id, job);
    return job;
}

// Holds m_mutex except while it claims, makes, completes or writes to the store. Each round
// prefers a retry over a new claim, because a retried job is already held by this backend and its
// client has waited longer.
void GenerationService::runLane(int index)
{
    std::unique_lock lock(m_mutex);
    ++m_idleLanes;
    while (!m_stopping) {
        Maker &maker = m_makers[size_t(index)];
        // A maker at fault claims nothing until its pause is over, which leaves the queue to the
        // other lanes. After any wake-up the time is checked again.
        if (std::chrono::steady_clock::now() < maker.skippedUntil) {
            m_wake.wait_until(lock, maker.skippedUntil);
            continue;
        }
        std::shared_ptr<GenerationJob> job = takeRetryFor(index);
        if (!job) {
            // Read before unlocking: if submit raises the counter from 7 to 8 during the claim,
            // the wait below sees a value other than 7 and returns at once instead of sleeping
            // through the new job.
            const quint64 seen = m_wakes;
            lock.unlock();
            const auto stored = m_jobs.claim(m_engines ? m_engines->engines() : QStringList());
            lock.lock();
            if (!stored) {
                // The timeout matters as well: jobs queued by other backends do not wake this
                // process and are found only by polling.
                m_wake.wait_for(lock, m_poll, [&] { return m_stopping || m_wakes != seen; });
                continue;
            }
            job = adopt(*stored);
            if (!job) {
                lock.unlock();
                m_jobs.finish(stored->id, QStringLiteral("failed"),
                    failure(QStringLiteral("The generation could not be read back from the queue.")));
                lock.lock();
                continue;
            }
            // Shutdown may have begun during the claim, after the destructor had copied m_held, so
            // this lane must give the job back itself.
            if (m_stopping) {
                m_held.remove(stored->id);
                lock.unlock();
                m_jobs.release(stored->id);
                lock.lock();
                break;
            }
        }
        --m_idleLanes;
        ++maker.busy;
        // Done while m_mutex is still held, so an abandon by the destructor or renewHeld comes
        // after it; the other way round, markRunning would wipe out the abandon and the run would
        // go on.
        const int run = job->markRunning();
        lock.unlock();
        GenerationOutcome outcome = maker.maker->make(*job);
        complete(job, index, run, std::move(outcome));
        lock.lock();
        --maker.busy;
        ++m_idleLanes;
        ++m_wakes;
        m_wake.notify_all();
    }
    --m_idleLanes;
}

// Call with m_mutex held. Gives the first waiting job that this maker has not failed yet, which
// keeps a job from returning to the same maker.
std::shared_ptr<GenerationJob> GenerationService::takeRetryFor(int maker)
{
    for (auto it = m_retry.begin(); it != m_retry.end(); ++it) {
        if (!(*it)->failedOn.contains(maker)) {
            // Copied before the erase, which destroys the list's own pointer.
            std::shared_ptr<GenerationJob> job = *it;
            m_retry.erase(it);
            return job;
        }
    }
    return nullptr;
}

// Call with m_mutex held, which also guards failedOn. A maker that is being skipped does not
// count, even if its pause ends soon.
bool GenerationService::anyMakerLeftFor(const GenerationJob &job) const
{
    const auto now = std::chrono::steady_clock::now();
    for (int maker = 0; maker < int(m_makers.size()); ++maker) {
        if (!job.failedOn.contains(maker) && now >= m_makers[size_t(maker)].skippedUntil)
            return true;
    }
    return false;
}

void GenerationService::endHere(
    const std::shared_ptr<GenerationJob> &job, const QString &state, const Reply &reply, bool made)
{
    // Written before the waiting client hears: whatever it asks next, on any backend, agrees.
    // Should another backend have taken the job meanwhile, its outcome counts in the store; the
    // client here still gets these pictures, which are stored and valid.
    m_jobs.finish(job->id(), state, reply.json);
    {
        std::lock_guard lock(m_mutex);
        m_held.remove(job->id());
    }
    // A cancelled job is already over and its client has been told, so only the store needed the
    // entry.
    if (state != QLatin1String("cancelled"))
        job->finish(reply, made);
}

// Decides what becomes of a finished run. The order matters: a run that was given up must write
// nothing, a cancel outranks whatever the maker returned, and only then do faults, failures and
// pictures count. Call without m_mutex, which is taken inside.
void GenerationService::complete(
    const std::shared_ptr<GenerationJob> &job, int maker, int run, GenerationOutcome outcome)
{
    if (!job->isCurrentRun(run))
        return; // given up here: another backend has it, or it went back to the queue
    if (job->isCancelled()) {
        endHere(job, QStringLiteral("cancelled"), job->reply(), false);
        return;
    }
    if (!outcome.ok() && outcome.serverFault) {
        std::unique_lock lock(m_mutex);
        // Pauses the whole maker, not just this job, so the next jobs do not run into the same
        // fault.
        m_makers[size_t(maker)].skippedUntil = std::chrono::steady_clock::now() + m_skipFor;
        job->failedOn.insert(maker);
        // Without another usable maker the code falls through and the job fails with this maker's
        // error. Otherwise it stays in m_held while it waits, so its lease is still renewed.
        if (!m_stopping && anyMakerLeftFor(*job)) {
            job->backToQueue();
            m_retry.push_front(job);
            ++m_wakes;
            lock.unlock();
            m_wake.notify_all();
            return;
        }
    }
    if (!outcome.ok()) {
        endHere(job, QStringLiteral("failed"), {200, failure(outcome.error)}, false);
        return;
    }
    // A cancel can still arrive after the check above; this call settles which of the two came
    // first.
    if (!job->beginStoring()) {
        endHere(job, QStringLiteral("cancelled"), job->reply(), false);
        return;
    }
    bool made = false;
    const Reply reply = stored(*job, outcome.pictures, &made);
    endHere(job, made ? QStringLiteral("finished") : QStringLiteral("failed"), reply, made);
    // Has a value only for finished jobs, so failures, which may end early, do not distort the
    // average. The first run sets it; later ones move it by a fifth: an average of 10 seconds and
    // a run of 20 give 12.
    if (const auto seconds = job->runSeconds()) {
        std::lock_guard lock(m_mutex);
        m_averageRunSeconds
            = m_averageRunSeconds == 0.0 ? *seconds : 0.8 * m_averageRunSeconds + 0.2 * *seconds;
    }
}

// Stores the pictures one by one and builds the success reply. The first picture that cannot be
// stored fails the job with the store's error; made then keeps the false its caller gave it.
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
        // Numbers are sent as text; for the seed this also keeps every digit, since many JSON
        // readers use doubles, which are exact only up to 2^53.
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
        // The path is appended directly, so the base has to end in a slash.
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

void GenerationService::keepLeases()
{
    // Due immediately, so the first round also sweeps what was left from before the start.
    auto nextSweep = std::chrono::steady_clock::now();
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        // Wake-ups meant for the lanes do not shorten the interval, since the condition looks at
        // m_stopping alone.
        m_wake.wait_for(lock, m_renewEvery, [this] { return m_stopping; });
        if (m_stopping)
            break;
        // renewHeld locks m_mutex itself, and so does the cancel it may call.
        lock.unlock();
        renewHeld();
        if (std::chrono::steady_clock::now() >= nextSweep) {
            m_jobs.sweep(m_keepResults,
                failure(QStringLiteral("The generation was interrupted too often and was given up.")),
                failure(kCancelled));
            nextSweep = std::chrono::steady_clock::now() + sweepEvery;
        }
        lock.lock();
    }
}

void GenerationService::renewHeld()
{
    // Works on a copy, so the store calls run without the lock; a job may leave m_held in the
    // meantime.
    QList<std::shared_ptr<GenerationJob>> held;
    {
        std::lock_guard lock(m_mutex);
        held = m_held.values();
    }
    for (const auto &job : held) {
        const JobProgress now = job->progress(0);
        // The renewal also carries the progress, which is how other backends can report on a job
        // that runs here.
        switch (m_jobs.renew(job->id(), now.fraction, now.picture, now.pictures, now.secondsLeft)) {
        case JobStore::Renewal::kept:
        case JobStore::Renewal::failed: // the database did not answer: the lease is long enough to try again
            break;
        case JobStore::Renewal::cancelRequested:
            cancel(job->id()); // asked on another backend
            break;
        case JobStore::Renewal::lost: {
            // This backend was too slow to renew, and another took the job: it must not run twice.
            {
                std::lock_guard lock(m_mutex);
                m_held.remove(job->id());
                // Taken off the retry list too, or a lane here would start the job again.
                const auto queued = std::find(m_retry.begin(), m_retry.end(), job);
                if (queued != m_retry.end())
                    m_retry.erase(queued);
            }
            // Stops the maker and makes the run outdated, so complete returns without touching the
            // store.
            job->abandon();
            break;
        }
        }
    }
}

// Call with m_mutex held. Gives nothing until a first run has been timed.
std::optional<double> GenerationService::queuedSecondsLeft(int position) const
{
    if (m_averageRunSeconds <= 0.0)
        return std::nullopt;
    // The jobs ahead leave in rounds of one per lane, then this one runs.
    const int lanes = std::max<int>(1, int(m_lanes.size()));
    // Integer division counts the full rounds ahead: with 2 lanes and an average of 12 seconds,
    // position 2 gives 12 * (1 + 0) = 12 and position 3 gives 12 * (1 + 1) = 24.
    return m_averageRunSeconds * (1 + (position - 1) / lanes);
}
