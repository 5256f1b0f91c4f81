/*
 * Counts running and waiting callers under one mutex: enter takes a slot, blocks for a turn or
 * gives nothing, and a destroyed Slot hands its place back through release, which wakes one
 * waiter.
 */
#include "generation/GenerationLimiter.h"

#include <algorithm>

GenerationLimiter::GenerationLimiter(int running, int queued)
    : m_maxRunning(std::max(1, running))
    , m_maxQueued(std::max(0, queued))
{
}

std::optional<GenerationLimiter::Slot> GenerationLimiter::enter()
{
    std::unique_lock lock(m_mutex);
    if (m_running < m_maxRunning) {
        ++m_running;
        return Slot(this);
    }
    if (m_waiting >= m_maxQueued)
        return std::nullopt;
    ++m_waiting;
    // Checked again after waking, since a newcomer may have taken the freed slot first.
    m_turn.wait(lock, [this] { return m_running < m_maxRunning; });
    --m_waiting;
    ++m_running;
    return Slot(this);
}

void GenerationLimiter::release()
{
    {
        std::lock_guard lock(m_mutex);
        --m_running;
    }
    m_turn.notify_one();
}

int GenerationLimiter::running() const
{
    std::lock_guard lock(m_mutex);
    return m_running;
}

int GenerationLimiter::waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_waiting;
}
