#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <httplib.h>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// The HTTP server's workers: every connection holds one while it is served, so a fixed pool lets a
// few dozen slow clients keep everyone else waiting. This pool starts a new worker whenever a
// connection would otherwise wait, up to `maximum`; workers above `minimum` end after `idleTime`
// without work.
class ElasticThreadPool : public httplib::TaskQueue
{
public:
    ElasticThreadPool(size_t minimum, size_t maximum, std::chrono::milliseconds idleTime);
    ~ElasticThreadPool() override;

    void enqueue(std::function<void()> job) override;
    // Runs what is queued, then ends every worker and waits for them.
    void shutdown() override;

    size_t workerCount() const;

private:
    void work();
    void spawnLocked();
    // Joins workers that have ended; called with the lock held.
    void reapLocked();

    const size_t m_minimum;
    const size_t m_maximum;
    const std::chrono::milliseconds m_idleTime;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    std::map<std::thread::id, std::thread> m_threads;
    std::vector<std::thread::id> m_ended;
    size_t m_alive = 0;
    size_t m_idle = 0;
    bool m_stopping = false;
};
