/*
 * Runs queued jobs on threads whose number follows the load. enqueue adds a job and starts a
 * thread when too few are idle; work takes jobs in order and leaves after an idle spell if the
 * pool is above its minimum. A thread cannot join itself, so it leaves its id in m_ended for the
 * next enqueue to join. One mutex guards all the changing state.
 */
#include "server/ElasticThreadPool.h"

ElasticThreadPool::ElasticThreadPool(size_t minimum, size_t maximum, std::chrono::milliseconds idleTime)
    : m_minimum(std::max<size_t>(1, minimum))
    , m_maximum(std::max(maximum, std::max<size_t>(1, minimum)))
    , m_idleTime(idleTime)
{
    std::unique_lock lock(m_mutex);
    while (m_alive < m_minimum)
        spawnLocked();
}

ElasticThreadPool::~ElasticThreadPool()
{
    shutdown();
}

void ElasticThreadPool::enqueue(std::function<void()> job)
{
    std::unique_lock lock(m_mutex);
    reapLocked();
    m_jobs.push_back(std::move(job));
    // Every waiting job needs a waiting worker; when none is left, a new one starts.
    if (m_jobs.size() > m_idle && m_alive < m_maximum)
        spawnLocked();
    m_wake.notify_one();
}

void ElasticThreadPool::shutdown()
{
    // The threads are moved out so that they are joined without the lock, which workers need to
    // finish; a second call finds none.
    std::map<std::thread::id, std::thread> threads;
    {
        std::unique_lock lock(m_mutex);
        m_stopping = true;
        threads.swap(m_threads);
        m_ended.clear();
    }
    m_wake.notify_all();
    for (auto &[id, thread] : threads) {
        if (thread.joinable())
            thread.join();
    }
}

size_t ElasticThreadPool::workerCount() const
{
    std::unique_lock lock(m_mutex);
    return m_alive;
}

void ElasticThreadPool::spawnLocked()
{
    ++m_alive;
    // The new thread blocks on the mutex the caller holds, so its entry is in m_threads before it
    // can end.
    std::thread thread([this] { work(); });
    const std::thread::id id = thread.get_id();
    m_threads.emplace(id, std::move(thread));
}

void ElasticThreadPool::reapLocked()
{
    for (const std::thread::id id : m_ended) {
        const auto found = m_threads.find(id);
        if (found == m_threads.end())
            continue;
        found->second.join();
        m_threads.erase(found);
    }
    m_ended.clear();
}

void ElasticThreadPool::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        ++m_idle;
        const bool woken
            = m_wake.wait_for(lock, m_idleTime, [this] { return m_stopping || !m_jobs.empty(); });
        --m_idle;
        // Jobs are checked before m_stopping, so the queue is drained before a worker leaves.
        if (m_jobs.empty()) {
            if (m_stopping || (!woken && m_alive > m_minimum))
                break;
            continue;
        }
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
    --m_alive;
    if (!m_stopping)
        m_ended.push_back(std::this_thread::get_id());
}
