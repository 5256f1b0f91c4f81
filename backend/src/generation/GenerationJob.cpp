/*
 * Keeps the state of one generation behind a single mutex, so that the maker, the waiting client
 * and the cancelling thread agree on it. A job goes from queued over running and storing to
 * finished or failed; cancel ends it before storing, and abandon or backToQueue return it to
 * queued. The run number from markRunning tells a late result of a given-up run from that of the
 * current one.
 */
#include "generation/GenerationJob.h"

#include "generation/GenerationService.h"

#include <algorithm>

// Members are initialised in the order of their declaration, so m_seeds is already filled when the
// picture count is taken from it.
GenerationJob::GenerationJob(QString id, GenerationRequest request, QList<qint64> seeds, QString base)
    : m_id(std::move(id))
    , m_request(std::move(request))
    , m_seeds(std::move(seeds))
    , m_base(std::move(base))
    , m_pictures(int(m_seeds.size()))
{
}

int GenerationJob::markRunning()
{
    std::lock_guard lock(m_mutex);
    // A job cancelled before its lane got here stays cancelled; it still gets a run number, and
    // shouldStop tells the maker.
    if (m_state == State::queued) {
        m_state = State::running;
        m_started = Clock::now();
    }
    // Forgets an earlier abandon, or the new run would stop at once. The old run stays
    // recognisable by its number: after a second start, isCurrentRun(1) is false and
    // isCurrentRun(2) true.
    m_abandoned = false;
    return ++m_run;
}

void GenerationJob::abandon()
{
    // Taken out under the lock but called after it: the hook may call back into the job, and the
    // mutex is not recursive.
    std::function<void()> interrupt;
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::running && m_state != State::storing && m_state != State::queued)
            return;
        m_abandoned = true;
        m_state = State::queued;
        m_fraction = 0.0;
        m_picture = 0;
        m_makerSecondsLeft.reset();
        interrupt = std::move(m_interrupt);
        m_interrupt = nullptr;
    }
    if (interrupt)
        interrupt();
}

bool GenerationJob::isCurrentRun(int run) const
{
    std::lock_guard lock(m_mutex);
    return run == m_run && !m_abandoned;
}

bool GenerationJob::shouldStop() const
{
    std::lock_guard lock(m_mutex);
    return m_state == State::cancelled || m_abandoned;
}

// Clears the failed maker's progress; otherwise the maximum in reportProgress would hold the next
// maker at the old fraction.
void GenerationJob::backToQueue()
{
    std::lock_guard lock(m_mutex);
    if (m_state == State::running) {
        m_state = State::queued;
        m_fraction = 0.0;
        m_picture = 0;
        m_makerSecondsLeft.reset();
    }
}

void GenerationJob::reportProgress(
    double fraction, int picture, int pictures, std::optional<double> secondsLeft)
{
    std::lock_guard lock(m_mutex);
    // Servers restart their count between pictures; what the user sees never goes backwards.
    m_fraction = std::clamp(std::max(m_fraction, fraction), 0.0, 1.0);
    if (pictures > 0)
        m_pictures = pictures;
    // The count is updated first because it is the upper bound here: with 4 pictures, a report of
    // 5 is kept as 4. The inner maximum keeps the bounds in order when the count is 0.
    m_picture = std::clamp(std::max(m_picture, picture), 0, std::max(1, m_pictures));
    m_makerSecondsLeft = secondsLeft;
}

JobProgress GenerationJob::progress(int queuePosition) const
{
    std::lock_guard lock(m_mutex);
    JobProgress progress;
    progress.pictures = m_pictures;
    progress.fraction = m_fraction;
    switch (m_state) {
    case State::queued:
        progress.state = QStringLiteral("queued");
        progress.queuePosition = queuePosition;
        return progress;
    case State::running:
    case State::storing: {
        progress.state = QStringLiteral("running");
        progress.picture = std::max(1, m_picture);
        if (m_makerSecondsLeft && *m_makerSecondsLeft >= 0) {
            progress.secondsLeft = *m_makerSecondsLeft;
        } else if (m_fraction > 0.0) {
            // Assumes a steady pace: 30 seconds for a fraction of 0.25 leave 30 * 0.75 / 0.25 = 90
            // seconds.
            const double elapsed = std::chrono::duration<double>(Clock::now() - m_started).count();
            progress.secondsLeft = elapsed * (1.0 - m_fraction) / m_fraction;
        }
        return progress;
    }
    case State::finished:
        progress.state = QStringLiteral("finished");
        progress.fraction = 1.0;
        progress.picture = m_pictures;
        return progress;
    case State::failed:
        progress.state = QStringLiteral("failed");
        return progress;
    case State::cancelled:
        progress.state = QStringLiteral("cancelled");
        return progress;
    }
    return progress;
}

std::optional<double> GenerationJob::runSeconds() const
{
    std::lock_guard lock(m_mutex);
    if (m_state != State::finished)
        return std::nullopt;
    // Measures the last run alone, since markRunning sets the start again after a return to the
    // queue.
    return std::chrono::duration<double>(m_ended - m_started).count();
}

bool GenerationJob::cancel()
{
    std::function<void()> interrupt;
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::queued && m_state != State::running)
            return false;
        m_state = State::cancelled;
        m_ended = Clock::now();
        m_reply = {200, GenerationService::failure(QStringLiteral("The generation was cancelled."))};
        interrupt = std::move(m_interrupt);
        m_interrupt = nullptr;
    }
    m_over.notify_all();
    if (interrupt)
        interrupt();
    return true;
}

bool GenerationJob::isCancelled() const
{
    std::lock_guard lock(m_mutex);
    return m_state == State::cancelled;
}

void GenerationJob::setInterrupt(std::function<void()> interrupt)
{
    std::lock_guard lock(m_mutex);
    m_interrupt = std::move(interrupt);
}

// Shares the mutex with cancel, so whichever comes first wins: a cancel makes this return false,
// and a job that is storing makes cancel return false.
bool GenerationJob::beginStoring()
{
    std::lock_guard lock(m_mutex);
    if (m_state == State::cancelled)
        return false;
    m_state = State::storing;
    return true;
}

void GenerationJob::finish(Reply reply, bool made)
{
    {
        std::lock_guard lock(m_mutex);
        // The first ending stands; a later one changes neither state nor reply.
        if (m_state == State::cancelled || m_state == State::finished || m_state == State::failed)
            return;
        m_state = made ? State::finished : State::failed;
        m_ended = Clock::now();
        m_reply = std::move(reply);
    }
    m_over.notify_all();
}

bool GenerationJob::isOver() const
{
    std::lock_guard lock(m_mutex);
    return m_state == State::finished || m_state == State::failed || m_state == State::cancelled;
}

bool GenerationJob::waitUntilOver(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // Tests the state directly because the lock is already held here and isOver would lock it
    // again.
    return m_over.wait_for(lock, timeout, [this] {
        return m_state == State::finished || m_state == State::failed || m_state == State::cancelled;
    });
}

GenerationJob::Reply GenerationJob::reply() const
{
    std::lock_guard lock(m_mutex);
    return m_reply;
}

GenerationJob::Clock::time_point GenerationJob::overAt() const
{
    std::lock_guard lock(m_mutex);
    return m_ended;
}
