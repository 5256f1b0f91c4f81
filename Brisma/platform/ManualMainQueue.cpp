/*
 * Keeps posted work in an unsorted list; advance() repeatedly takes the earliest entry within its
 * window, moves the clock to that entry's due time and runs it. With advance(3), work due at 1
 * that posts a 1 s delay sees that run too, at 2.
 */
#include "platform/ManualMainQueue.h"

#include <algorithm>

void ManualMainQueue::async(QObject *context, Work work)
{
    asyncAfter(0.0, context, std::move(work));
}

void ManualMainQueue::asyncAfter(double seconds, QObject *context, Work work)
{
    m_entries.append(
        {m_now + std::max(0.0, seconds), m_nextOrder++, context, context != nullptr, std::move(work)});
}

void ManualMainQueue::advance(double seconds)
{
    const double target = m_now + std::max(0.0, seconds);
    for (;;) {
        auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const Entry &a, const Entry &b) {
            return a.due < b.due || (a.due == b.due && a.order < b.order);
        });
        if (next == m_entries.end() || next->due > target)
            break;
        // Taken off the list before it runs, because the work may post more and invalidate the
        // iterator.
        Entry entry = std::move(*next);
        m_entries.erase(next);
        m_now = std::max(m_now, entry.due);
        // A context that was null from the start does not cancel the work; a destroyed one does.
        if (entry.hadContext && !entry.context)
            continue;
        entry.work();
    }
    m_now = target;
}

int ManualMainQueue::pendingCount() const
{
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(),
        [](const Entry &entry) { return !entry.hadContext || entry.context; }));
}
